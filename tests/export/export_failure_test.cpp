// Both exporters fail cleanly: the result is false, the reason names the file,
// and no file (nor any temporary) is left behind; an existing file is kept.
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "export_support.hpp"
#include "test_chart.hpp"

namespace {

using namespace export_test;
using namespace test_chart;
namespace fs = std::filesystem;

using exporter = std::function<bool(const plx_tpen_fichier&, const String&, String*)>;

// Pairs a label, used only in failure messages, with a call that runs one exporter through a
// common signature, so that each test below loops over the LE and the FIG exporter alike.
struct exporter_case {
  const char* name;
  exporter run;
};

// Both calls export under the module name "M"; the LE one passes a sink that drops every warning,
// since these tests look only at the result, the reason and the files left on disk.
const exporter_case exporters[] = {
    {"le",
     [](const plx_tpen_fichier& c, const String& f, String* why) {
       return c.put_le(
           f, "M", [](const String&) {}, why);
     }},
    {"fig", [](const plx_tpen_fichier& c, const String& f,
               String* why) { return c.put_xfig(f, "M", why); }},
};

// Two states and two transitions, the first coming from no state (-1) into state 0. Callers build
// a fresh chart for each export, so a spoiled copy never leaks into the next case.
plx_tpen_fichier small_chart() {
  declarations d;
  return make_chart(d, {{"a", 0, 0}, {"b", 1, 0}}, {{-1, 0, 0, 0, ""}, {0, 1, 1, 0, "x"}});
}

// Lists the names directly inside the folder in directory_iterator order, which is unspecified;
// callers therefore compare only emptiness, a count or a one-element list.
std::vector<String> folder_entries(const fs::path& folder) {
  std::vector<String> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(ExportFailure, UnwritablePlaces) {
  for (const exporter_case& e : exporters) {
    temp_dir dir;
    fs::create_directory(dir / "folder");
    // A file under a parent folder that does not exist, a path that is itself a folder, and a file
    // under /proc, where creating a new file fails.
    std::vector<String> paths = {dir / "missing/chart.out", dir / "folder",
                                 "/proc/pellox-chart.out"};
    // The super-user bypasses permission bits, so the locked folder is tested only for other
    // users.
    if (::geteuid() != 0) {
      // A folder the user may not write into (the super-user may).
      fs::create_directory(dir / "locked");
      // Read and search without write: entries can be listed, but no file can be created inside.
      fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
      paths.push_back(dir / "locked/chart.out");
    }
    for (const String& path : paths) {
      String why;
      EXPECT_FALSE(e.run(small_chart(), path, &why)) << e.name << " " << path;
      EXPECT_NE(why.find("\"" + path + "\""), String::npos) << e.name << ": " << why;
    }
    // The exporter must not create the missing parent folder on its way to failing.
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(folder_entries(dir / "folder").empty()) << e.name;
    if (fs::exists(dir / "locked")) {
      EXPECT_TRUE(folder_entries(dir / "locked").empty()) << e.name;
    }
    // The temporary folder holds only "folder" and, when made, "locked": no stray or temporary
    // file was left beside them.
    EXPECT_EQ(folder_entries(dir.path()).size(), fs::exists(dir / "locked") ? 2u : 1u) << e.name;
  }
}

// Each case spoils one identifier: transition 1 gets target state 5 while only states 0 and 1
// exist, state 0 gets action 3 when no action is declared, and state 1 gets run 0 when no run is
// declared. The reason must name the file in quotes and the faulty record.
TEST(ExportFailure, BadIdentifierIsRefusedAndTheOldFileKept) {
  for (const exporter_case& e : exporters) {
    temp_dir dir;
    const String path = dir / "chart.out";
    std::ofstream(path) << "previous text\n";
    struct {
      const char* what;
      std::function<void(plx_tpen_fichier&)> spoil;
      String reason;
    } cases[] = {
        {"target",
         [](plx_tpen_fichier& c) { c.ma_table_transitions()[1].modif_ident_etat_aval(5); },
         "transition 1: target state 5"},
        {"action", [](plx_tpen_fichier& c) { c.ma_table_etats()[0].add_action(3); },
         "state 0: action 3"},
        {"run", [](plx_tpen_fichier& c) { c.ma_table_etats()[1].change_ident_run(0); },
         "state 1: run 0"},
    };
    for (const auto& c : cases) {
      plx_tpen_fichier chart = small_chart();
      c.spoil(chart);
      String why;
      EXPECT_FALSE(e.run(chart, path, &why)) << e.name << " " << c.what;
      EXPECT_NE(why.find("\"" + path + "\""), String::npos) << why;
      EXPECT_NE(why.find(c.reason), String::npos) << why;
      // The refused export leaves the earlier file byte for byte and creates nothing next to it.
      EXPECT_EQ(read_file(path), "previous text\n") << e.name << " " << c.what;
      EXPECT_EQ(folder_entries(dir.path()), std::vector<String>{"chart.out"});
    }
  }
}

// A null reason pointer is accepted on failure and on success alike.
TEST(ExportFailure, ReasonIsOptional) {
  for (const exporter_case& e : exporters) {
    temp_dir dir;
    EXPECT_FALSE(e.run(small_chart(), dir / "missing/x", nullptr)) << e.name;
    EXPECT_TRUE(e.run(small_chart(), dir / "ok", nullptr)) << e.name;
  }
}

} // namespace
