// "pellox chart -c" and export_c: the files beside the chart, the charts and
// places refused with nothing left behind, the names made C names, and two
// instances of one module reacting side by side.
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "chartfile/reader.hpp"
#include "codegen_support.hpp"
#include "test_chart.hpp"

namespace {

namespace fs = std::filesystem;
using codegen_test::quote;
using test_chart::sig;

// Path of the pellox command built with the tests, run as a separate process.
const std::string pellox_binary = PELLOX_BINARY;

// A chart of module `module`: S emits o when a, T; inputs and outputs as given.
plx_tpen_fichier small_chart(const String& module, const std::list<String>& inputs = {"a"},
                             bool with_initial = true) {
  test_chart::declarations d;
  d.module = module;
  d.model = plx_tpen_fichier::model_synccharts;
  for (const String& i : inputs) {
    d.inputs.push_back(sig(i));
  }
  d.outputs = {sig("o")};
  d.actions = {"o"};
  std::vector<test_chart::transition_row> transitions;
  if (with_initial) {
    transitions.push_back({.source = -1, .target = 0});
  }
  transitions.push_back(
      {.source = 0, .target = 1, .kind = 0, .condition = inputs.front(), .actions = {0}});
  return test_chart::make_chart(d, {{"S"}, {"T", 2}}, transitions);
}

// File names directly in folder, without recursing.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The names beside the chart once the reader's own log is set aside.
std::set<std::string> written_beside(const fs::path& folder) {
  std::set<std::string> names = names_in(folder);
  for (auto it = names.begin(); it != names.end();) {
    // erase returns the next iterator, so each name is either removed or stepped over exactly
    // once; names ending in ".log" or starting with "std" are dropped.
    it = it->ends_with(".log") || it->starts_with("std") ? names.erase(it) : std::next(it);
  }
  return names;
}

TEST(CodegenExport, TheThreeFilesGoBesideTheChartAndProveThemselves) {
  temp_dir dir;
  // The chart is written with an explicit .plx, but the command is given the path without it.
  ASSERT_TRUE(small_chart("small").put_plx(dir / "small.plx", "small"));
  const codegen_test::run_result r = codegen_test::run_command(
      quote(pellox_binary) + " " + quote(dir / "small") + " -c", "", dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("generation of " + (dir / "small_main.c")), std::string::npos) << r.out;
  // Exactly the chart and the three generated files, nothing else, must be left.
  EXPECT_EQ(written_beside(dir.path()),
            (std::set<std::string>{"small.plx", "small.h", "small.c", "small_main.c"}));
  // The proof the header gives: the driver's trace is -sim's.
  ASSERT_EQ(codegen_test::compile("cc -std=c99 -o " + quote(dir / "small_run") + " " +
                                      quote(dir / "small.c") + " " + quote(dir / "small_main.c"),
                                  dir.path()),
            "");
  const std::string esi = ";\na;\n;\n";
  const codegen_test::run_result sim = codegen_test::run_command(
      quote(pellox_binary) + " " + quote(dir / "small.plx") + " -sim -", esi, dir.path());
  // The whole run result, output, error text and status, must be the same as the simulator's on
  // the same trace.
  EXPECT_EQ(codegen_test::run_command(quote(dir / "small_run"), esi, dir.path()), sim);
  EXPECT_EQ(sim.status, 0);
}

TEST(CodegenExport, AChartTheEngineRefusesIsRefusedInItsWordsWithNothingWritten) {
  temp_dir dir;
  // Written without its initial transition, so the engine refuses it.
  ASSERT_TRUE(small_chart("small", {"a"}, false).put_plx(dir / "small.plx", "small"));
  const codegen_test::run_result c = codegen_test::run_command(
      quote(pellox_binary) + " " + quote(dir / "small.plx") + " -c", "", dir.path());
  const codegen_test::run_result sim = codegen_test::run_command(
      quote(pellox_binary) + " " + quote(dir / "small.plx") + " -sim -", "", dir.path());
  EXPECT_EQ(c.status, 2);
  EXPECT_EQ(sim.status, 2);
  EXPECT_NE(sim.err.find("has no initial transition"), std::string::npos) << sim.err;
  // Both commands exit with status 2 and print the very same error text.
  EXPECT_EQ(c.err, sim.err);
  EXPECT_EQ(written_beside(dir.path()), std::set<std::string>{"small.plx"});
}

TEST(CodegenExport, AModuleNameThatClashesWithTheCLibraryIsRefused) {
  temp_dir dir;
  // Module "main" gives the C prefix "main", which would collide with the driver's main function.
  ASSERT_TRUE(small_chart("main").put_plx(dir / "m.plx", "main"));
  const codegen_test::run_result c = codegen_test::run_command(
      quote(pellox_binary) + " " + quote(dir / "m.plx") + " -c", "", dir.path());
  EXPECT_EQ(c.status, 2);
  EXPECT_EQ(c.err, "\"" + (dir / "m.plx") +
                       "\": the module name \"main\" gives the C prefix \"main\", which clashes "
                       "with the C library's or the driver's \"main\": rename the module\n");
  // The refused export leaves only the chart file.
  EXPECT_EQ(written_beside(dir.path()), std::set<std::string>{"m.plx"});
}

// Permissions do not bind the super-user: the export then runs in a child
// process that gave up its rights; its status says whether it was refused with a
// message naming the file.
bool refused_naming(const std::function<pellox::codegen::c_export()>& attempt,
                    const std::string& named) {
  // The export passes only if it fails and its message contains the given path.
  const auto check = [&]() {
    const pellox::codegen::c_export e = attempt();
    return !e.ok && e.message.find(named) != std::string::npos;
  };
  // An unprivileged process is bound by permissions, so the check runs in place.
  if (::geteuid() != 0) {
    return check();
  }
  // A failed fork returns -1, which makes the result false below.
  const pid_t child = ::fork();
  if (child == 0) {
    // The group is dropped before the user, since after setuid the process can no longer change
    // its group; 65534 is used as an unprivileged id, and _exit ends the child without running the
    // parent's exit handlers.
    const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && check();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  // True only if the child was waited for, exited normally and returned 0.
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

TEST(CodegenExport, AnUnwritableFolderIsReportedAndLeftAsItWas) {
  temp_dir dir;
  const plx_tpen_fichier chart = small_chart("small");
  ASSERT_TRUE(chart.put_plx(dir / "small.plx", "small"));
  test_files::write_file(dir / "small.h", "old header\n");
  // Owner and others may read and enter the folder but not write in it; others need the rights for
  // the unprivileged child.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  EXPECT_TRUE(refused_naming([&] { return pellox::codegen::export_c(chart, dir / "small.plx"); },
                             dir / "small.h"));
  // Full rights are given back before the folder is listed and read.
  fs::permissions(dir.path(), fs::perms::owner_all);
  // The old header must survive untouched and no other file may appear.
  EXPECT_EQ(written_beside(dir.path()), (std::set<std::string>{"small.plx", "small.h"}));
  EXPECT_EQ(test_files::read_file(dir / "small.h"), "old header\n");
}

TEST(CodegenExport, TheFilesGoTogetherOrNotAtAll) {
  // The driver's place is taken by a folder: the header and the module, written
  // first, do not stay either, and the old header is kept.
  temp_dir dir;
  // The chart is never written to disk: export_c takes the chart itself, so small.plx is not in
  // the expected listing.
  const plx_tpen_fichier chart = small_chart("small");
  test_files::write_file(dir / "small.h", "old header\n");
  // A directory named like the driver makes the last of the three writes fail.
  fs::create_directory(dir / "small_main.c");
  const pellox::codegen::c_export e = pellox::codegen::export_c(chart, dir / "small.plx");
  EXPECT_FALSE(e.ok);
  EXPECT_NE(e.message.find(dir / "small_main.c"), std::string::npos) << e.message;
  EXPECT_EQ(written_beside(dir.path()), (std::set<std::string>{"small.h", "small_main.c"}));
  EXPECT_EQ(test_files::read_file(dir / "small.h"), "old header\n");
}

TEST(CodegenExport, NamesThatAreNotCNamesAreMangledAsDocumented) {
  temp_dir dir;
  // Each name is taken apart: "int" and "for" are C keywords, "a-b" is not an identifier, "1x"
  // starts with a digit, "x" is given twice, and "x_value" would meet x's value field.
  const plx_tpen_fichier chart = small_chart("int", {"for", "a-b", "1x", "x", "x", "x_value"});
  const pellox::codegen::c_export e = pellox::codegen::export_c(chart, dir / "odd.plx");
  ASSERT_TRUE(e.ok) << e.message;
  const std::string header = test_files::read_file(dir / "odd.h");
  // For example "for" becomes for_ with value field for__value, the second "x" becomes x_, and
  // "x_value" becomes x_value_; the header must also carry an extern "C" block for C++ callers.
  for (const char* expected :
       {"typedef struct int_ {", "void int__reset(int_ *m);", "#define INT__OK 0", "bool for_;",
        "const char *for__value;", "bool a_b;", "bool x1x;", "bool x;", "bool x_;",
        "bool x_value_;", "extern \"C\""}) {
    EXPECT_NE(header.find(expected), std::string::npos) << expected << "\n" << header;
  }
  ASSERT_EQ(codegen_test::compile("gcc " + codegen_test::strict_c + " -o " + quote(dir / "odd") +
                                      " " + quote(dir / "odd.c") + " " + quote(dir / "odd_main.c"),
                                  dir.path()),
            "");
  const auto loaded = pellox::sim::reactor::load(chart, dir / "odd.plx");
  ASSERT_TRUE(loaded);
  // The traces use the chart's own spellings, which the driver must accept and match to the
  // mangled fields.
  for (const std::string esi : {"; for;\na-b 1x x;", "; x_value x ;", "; x x;"}) {
    EXPECT_EQ(codegen_test::run_command(quote(dir / "odd"), esi, dir.path()),
              codegen_test::engine_run(*loaded.engine, chart, esi))
        << esi;
  }
}

// Two instances of the lift, each on its own trace, instants interleaved: each
// gives what the engine gives for its trace alone.
TEST(CodegenExport, TwoInstancesOfOneModuleReactIndependently) {
  temp_dir dir;
  const std::string lift = dir / "lift.plx";
  fs::copy_file(std::string(PELLOX_SOURCE_DIR) + "/examples/lift.plx", lift);
  plx_read_options quiet;
  quiet.names = std::make_shared<plx_name_generator>();
  const plx_read_result read = parse(lift, quiet);
  ASSERT_TRUE(read) << read.message;
  ASSERT_TRUE(pellox::codegen::export_c(*read.chart, lift).ok);
  // Bit k of a mask sets input k; the engine below is given the same index k, so this list must
  // follow the chart's input order.
  const std::vector<String> inputs = {"call",        "target_above", "target_below", "at_floor",
                                      "door_closed", "door_open",    "alarm"};
  // Seed 7 gives two repeatable traces of 40 masks below 128, one bit for each of the seven
  // inputs.
  std::mt19937 gen(7);
  std::vector<unsigned> traces[2];
  std::string table;
  for (int i = 0; i < 2; ++i) {
    table += i == 0 ? "{" : ", {";
    for (int k = 0; k < 40; ++k) {
      traces[i].push_back(gen() % 128u);
      // The table text reads like "{5u, 98u, ...}, {...}", one brace group per instance.
      table += (k == 0 ? "" : ", ") + std::to_string(traces[i].back()) + "u";
    }
    table += "}";
  }
  std::string set;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    // For k = 2 this writes "in->target_below = (mask & 4u) != 0;" and sets its value to NULL.
    set += "  in->" + inputs[k] + " = (mask & " + std::to_string(1u << k) + "u) != 0;\n  in->" +
           inputs[k] + "_value = NULL;\n";
  }
  // The program resets both instances, then for each instant reacts a then b and prints the
  // instance, status, state text and five output flags.
  test_files::write_file(
      dir / "two.c",
      "#include <stdio.h>\n#include \"lift.h\"\n"
      "static const unsigned traces[2][40] = {" +
          table +
          "};\n"
          "static void set(lift_inputs *in, unsigned mask) {\n" +
          set +
          "}\n"
          "int main(void) {\n"
          "  lift a;\n  lift b;\n  lift *both[2];\n  int k;\n  int i;\n"
          "  char text[LIFT_STATE_TEXT_SIZE];\n"
          "  both[0] = &a;\n  both[1] = &b;\n  lift_reset(&a);\n  lift_reset(&b);\n"
          "  for (k = 0; k < 40; ++k) {\n    for (i = 0; i < 2; ++i) {\n"
          "      lift_inputs in;\n      lift_outputs out;\n      int status;\n"
          "      set(&in, traces[i][k]);\n      status = lift_react(both[i], &in, &out);\n"
          "      lift_state_text(both[i], text, sizeof text);\n"
          "      printf(\"%d %d %s %d%d%d%d%d\\n\", i, status, text, out.motor_up, "
          "out.motor_down, out.motor_stop, out.open_door, out.close_door);\n"
          "    }\n  }\n  return 0;\n}\n");
  ASSERT_EQ(codegen_test::compile("gcc " + codegen_test::strict_c + " -o " + quote(dir / "two") +
                                      " " + quote(dir / "two.c") + " " + quote(dir / "lift.c"),
                                  dir.path()),
            "");
  // The engine, one trace after the other.
  std::vector<std::string> lines[2];
  for (int i = 0; i < 2; ++i) {
    // A fresh engine for each trace, so the first trace's state cannot reach the second.
    const auto loaded = pellox::sim::reactor::load(*read.chart, lift);
    ASSERT_TRUE(loaded);
    for (const unsigned mask : traces[i]) {
      std::vector<pellox::sim::present_input> present;
      for (std::size_t k = 0; k < inputs.size(); ++k) {
        if ((mask & (1u << k)) != 0) {
          present.push_back({static_cast<int>(k), std::nullopt});
        }
      }
      const pellox::sim::instant_report r = loaded.engine->step(present);
      // Each instant must succeed, which is why the expected status below is always "0".
      ASSERT_FALSE(r.failed) << r.failure;
      std::string text;
      for (const auto& c : r.configuration) {
        text += (text.empty() ? "" : " ") + pellox::sim::configuration_text(c);
      }
      std::string outs;
      // Outputs 0 to 4 are taken in the order the program prints motor_up, motor_down, motor_stop,
      // open_door and close_door.
      for (int o = 0; o < 5; ++o) {
        const bool on = std::find(r.present_outputs.begin(), r.present_outputs.end(), o) !=
                        r.present_outputs.end();
        outs += on ? "1" : "0";
      }
      lines[i].push_back(std::to_string(i) + " 0 " + text + " " + outs + "\n");
    }
  }
  std::string expected;
  // Line k of instance 0 then line k of instance 1, as the C program's loops print them.
  for (std::size_t k = 0; k < 40; ++k) {
    expected += lines[0][k] + lines[1][k];
  }
  const codegen_test::run_result got =
      codegen_test::run_command(quote(dir / "two"), "", dir.path());
  EXPECT_EQ(got.out, expected);
  EXPECT_EQ(got.status, 0);
}

} // namespace
