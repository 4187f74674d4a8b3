// Where a run's chart file is looked for.
#include <gtest/gtest.h>

#include <filesystem>

#include "../util/temp_dir.hpp"
#include "chartfile/run_path.hpp"

namespace {

TEST(RunChartPath, FromTheFolderOfTheDeclaringChart) {
  const auto run = [](const String& folder, const String& file) {
    return plx_declaration_progs(folder, file, "M", {}, {}, {});
  };
  struct row {
    String declaring;
    String folder;
    String expected;
  };
  const std::vector<row> rows = {
      {"charts/building.plx", ".", "charts/lift.plx"},
      {"charts/building.plx", "lib", "charts/lib/lift.plx"},
      {"charts/building.plx", "../lib", "lib/lift.plx"},
      {"/home/u/building.plx", "lib", "/home/u/lib/lift.plx"},
      {"charts/building.plx", "/opt/lib", "/opt/lib/lift.plx"}, // absolute: unchanged
      {"charts/building.plx", "", "/lift.plx"}, // an empty folder is the root, as stored
      {"building.plx", "lib", "lib/lift.plx"},  // the current folder
      {"", "./lib", "./lib/lift.plx"},          // never saved: the current folder
  };
  for (const row& r : rows) {
    EXPECT_EQ(run_chart_path(r.declaring, run(r.folder, "lift")), r.expected)
        << r.declaring << " " << r.folder;
  }
}

// A chart saved into another folder keeps naming the same run chart files.
TEST(MovedRunFolder, NamesTheSameFileFromTheNewFolder) {
  temp_dir root;
  namespace fs = std::filesystem;
  for (const char* folder : {"charts/lib", "charts/deep", "other", "q\"x"}) {
    fs::create_directories(root / folder);
  }
  fs::create_directory_symlink(root / "charts", root / "link");
  const auto run = [](const String& folder) {
    return plx_declaration_progs(folder, "lift", "lift", {}, {}, {});
  };
  struct row {
    const char* from;
    const char* to;
    String folder;
    std::optional<String> expected;
  };
  const std::vector<row> rows = {
      {"charts/uses_run.plx", "other/moved.plx", ".", "../charts"},
      {"charts/uses_run.plx", "other/moved.plx", "lib", "../charts/lib"},
      {"charts/uses_run.plx", "charts/deep/moved.plx", "lib", "../lib"},
      {"charts/deep/uses_run.plx", "charts/moved.plx", "..", "."},
      {"charts/uses_run.plx", "moved.plx", "./lib/", "charts/lib"},
      // Within the folder, or into a link to it, or absolute: unchanged.
      {"charts/uses_run.plx", "charts/renamed.plx", ".", "."},
      {"charts/uses_run.plx", "link/moved.plx", "lib", "lib"},
      {"charts/uses_run.plx", "other/moved.plx", "/opt/lib", "/opt/lib"},
      {"charts/uses_run.plx", "other/moved.plx", "", ""},
      // A folder name a chart file cannot hold between its double quotes.
      {"q\"x/uses_run.plx", "other/moved.plx", ".", std::nullopt},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.from) + " to " + r.to + " with " + r.folder);
    const std::optional<String> moved = moved_run_folder(root / r.from, root / r.to, run(r.folder));
    EXPECT_EQ(moved, r.expected);
    if (moved) {
      // The same file, found from the new place.
      EXPECT_EQ(fs::weakly_canonical(run_chart_path(root / r.to, run(*moved))),
                fs::weakly_canonical(run_chart_path(root / r.from, run(r.folder))));
    }
  }
}

} // namespace
