// Where a run's chart file is looked for.
#include <gtest/gtest.h>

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

} // namespace
