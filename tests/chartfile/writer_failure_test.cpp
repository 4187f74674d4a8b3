// put_plx refuses rather than writing a file that would not read back, and a
// failed write changes nothing on disk.
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "chartfile/writer.hpp"
#include "test_files.hpp"
#include "writer_charts.hpp"

namespace {

namespace fs = std::filesystem;

using test_files::names_in;
using test_files::read_file;
using test_files::write_file;

// A chart that cannot be written for a reason of its own, and the message.
struct refusal_case {
  const char* what;
  std::function<plx_tpen_fichier()> make;
  const char* why;
};

void PrintTo(const refusal_case& c, std::ostream* out) {
  *out << c.what;
}

class writer_refusal : public ::testing::TestWithParam<refusal_case> {};

TEST_P(writer_refusal, nothing_on_disk_changes) {
  const refusal_case& c = GetParam();
  temp_dir dir;
  const String old_file = dir / "chart.plx";
  write_file(old_file, "old text\n");
  const String new_file = dir / "new.plx";
  const plx_tpen_fichier chart = c.make();
  for (const String& file : {old_file, new_file}) {
    String why;
    EXPECT_FALSE(chart.put_plx(file, chart.mon_nom_module(), &why));
    String expected = c.why;
    const auto at = expected.find("@FILE@");
    if (at != String::npos) {
      expected.replace(at, 6, file);
    }
    EXPECT_EQ(why, expected);
  }
  EXPECT_EQ(read_file(old_file), "old text\n");
  EXPECT_EQ(names_in(dir.path()), std::set<String>{"chart.plx"});
}

INSTANTIATE_TEST_SUITE_P(
    charts, writer_refusal,
    ::testing::Values(
        refusal_case{"no_model",
                     [] {
                       plx_tpen_fichier chart;
                       chart.def_nom_module("m");
                       return chart;
                     },
                     "the chart has no model yet: nothing is written to @FILE@"},
        refusal_case{"unknown_model",
                     [] {
                       plx_tpen_fichier chart;
                       chart.def_nom_module("m");
                       chart.def_modele(4);
                       return chart;
                     },
                     "the chart has an unknown model (4): nothing is written to @FILE@"},
        refusal_case{"double_quote_in_an_action",
                     [] {
                       plx_tpen_fichier chart = writer_charts::lift();
                       chart.ma_table_actions()[0] = "emit \"Stop\"";
                       return chart;
                     },
                     "action text \"emit \"Stop\"\" (action 0) cannot be stored in a chart file: "
                     "a double quote would end the text early"},
        refusal_case{"keyword_signal",
                     [] {
                       plx_tpen_fichier chart = writer_charts::lift();
                       chart.ma_table_outputs().push_back({"boolean", "Pre"});
                       return chart;
                     },
                     "signal \"Pre\" (output 0) cannot be stored in a chart file: it would read "
                     "back as a keyword"},
        refusal_case{"bad_module_name",
                     [] {
                       plx_tpen_fichier chart = writer_charts::lift();
                       chart.def_nom_module("");
                       return chart;
                     },
                     "module name \"\" (header) cannot be stored in a chart file: it is empty"},
        refusal_case{"missing_state",
                     [] {
                       plx_tpen_fichier chart = writer_charts::lift();
                       chart.ma_table_transitions()[1].modif_ident_etat_aval(7);
                       return chart;
                     },
                     "transition 1: target state 7 does not exist (the chart has 2 states): "
                     "nothing is written to @FILE@"}),
    [](const ::testing::TestParamInfo<refusal_case>& info) { return String(info.param.what); });

TEST(writer_failure, missing_folder_creates_nothing) {
  temp_dir dir;
  const String file = dir / "missing/chart.plx";
  const plx_tpen_fichier chart = writer_charts::lift();
  String why;
  EXPECT_FALSE(chart.put_plx(file, "lift", &why));
  EXPECT_NE(why.find(file), String::npos) << why;
  EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(writer_failure, a_good_chart_replaces_the_old_file) {
  temp_dir dir;
  const String file = dir / "chart.plx";
  write_file(file, "old text\n");
  const plx_tpen_fichier chart = writer_charts::lift();
  String why;
  ASSERT_TRUE(chart.put_plx(file, "lift", &why)) << why;
  std::ostringstream expected;
  plx_write_chart(expected, chart, "lift");
  EXPECT_EQ(read_file(file), expected.str());
  EXPECT_EQ(names_in(dir.path()), std::set<String>{"chart.plx"});
}

// Permissions do not bind the super-user: the write then runs in a child process
// that gave up its rights; its exit status says whether it was refused with a
// message naming the file.
bool refused_without_privileges(const std::function<bool()>& attempt) {
  if (::geteuid() != 0) {
    return attempt();
  }
  const pid_t child = ::fork();
  if (child == 0) {
    const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && attempt();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) {
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(writer_failure, unwritable_folder_keeps_the_old_file_and_leaves_no_temporary) {
  temp_dir dir;
  const String file = dir / "chart.plx";
  write_file(file, "old text\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read |
                            fs::perms::others_write);
  // Readable and searchable by everyone, writable by nobody.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const plx_tpen_fichier chart = writer_charts::lift();
  EXPECT_TRUE(refused_without_privileges([&] {
    String why;
    return !chart.put_plx(file, "lift", &why) && why.find(file) != String::npos;
  }));
  EXPECT_EQ(read_file(file), "old text\n");
  EXPECT_EQ(names_in(dir.path()), std::set<String>{"chart.plx"});
}

} // namespace
