// The "IO Run" check: each run's remembered interface against its chart file.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <list>
#include <vector>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "stream_recorder.hpp"
#include "test_chart.hpp"

namespace {

using test_chart::chart_of_model;
using test_chart::sig;

using signals = std::list<plx_declaration_variables>;

plx_declaration_progs run(const String& chemin, const String& file, const String& module,
                          const signals& inputs, const signals& outputs) {
  return plx_declaration_progs(chemin, file, module, inputs, {}, outputs);
}

// The fixture charts, copied into a fresh folder that is the current folder
// during the test, so that relative run paths read as a user would write them:
//   lib/timer.plx  input go: integer, no output
//   counter.plx    inputs tick: pure, reset: pure; outputs count: integer, done: pure
//   idle.plx       no input, no output
//   broken.plx     not a chart file
class ExternalRunsCheck : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy(PELLOX_TEST_DATA "/checks/data", dir.path(),
                          std::filesystem::copy_options::recursive);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  plx_tpen_fichier chart_with_runs(const std::vector<plx_declaration_progs>& runs, int model = 2) {
    plx_tpen_fichier chart = chart_of_model(model);
    chart.ma_table_progs_externes() = runs;
    return chart;
  }

  temp_dir dir;
  std::filesystem::path previous;
};

struct runs_case {
  const char* name;
  std::vector<plx_declaration_progs> runs;
  const char* report;
  int result;
};

void PrintTo(const runs_case& c, std::ostream* os) {
  *os << c.name;
}

class ExternalRunsReport : public ExternalRunsCheck,
                           public testing::WithParamInterface<runs_case> {};

TEST_P(ExternalRunsReport, ReportAndResult) {
  const runs_case& c = GetParam();
  const plx_tpen_fichier chart = chart_with_runs(c.runs);
  String report = "left over from an earlier check";
  EXPECT_EQ(chart.test_external_progs_io(report), c.result);
  EXPECT_EQ(report, c.report);
}

const signals counter_inputs = {sig("tick"), sig("reset")};
const signals counter_outputs = {sig("count", "integer"), sig("done")};

const runs_case runs_cases[] = {
    {"NoRuns", {}, "", 1},
    // The run declares "go" pure, its chart file declares it integer: the same name
    // with another type is one finding on each side, the declared one first.
    {"SameNameOtherTypeOnBothSides",
     {run("lib", "timer", "timer", {sig("go")}, {})},
     "Input: \"go\" with type \"pure\"\n"
     " is not defined as such in file:\n"
     "\"lib/timer.plx\"\n"
     "\n"
     "Input: \"go\" with type \"integer\"\n"
     " is defined only in file:\n"
     "\"lib/timer.plx\":\n"
     "\n"
     "You have to probably update the IO/Run section ...",
     0},
    {"SameInterface", {run(".", "counter", "counter", counter_inputs, counter_outputs)}, "", 1},
    {"OrderIsNotCompared",
     {run(".", "counter", "counter", {sig("reset"), sig("tick")},
          {sig("done"), sig("count", "integer")})},
     "",
     1},
    {"DeclaredInputsButNoneInTheFile",
     {run(".", "idle", "idle", {sig("a"), sig("b", "integer")}, {})},
     "Input: \"a\" with type \"pure\"\n is not defined in file:\n\"./idle.plx\"\n\n"
     "Input: \"b\" with type \"integer\"\n is not defined in file:\n\"./idle.plx\"\n\n"
     "You have to probably update the IO/Run section ...",
     0},
    {"NoDeclaredInputButOneInTheFile",
     {run("lib", "timer", "timer", {}, {})},
     "Input: \"go\" with type \"integer\"\n is defined only in file:\n\"lib/timer.plx\":\n\n"
     "You have to probably update the IO/Run section ...",
     0},
    {"NothingOnEitherSide", {run(".", "idle", "idle", {}, {})}, "", 1},
    // All declared-side findings of a direction come before the file-side ones,
    // and inputs before outputs.
    {"OutputsAfterInputsDeclaredSideFirst",
     {run(".", "counter", "counter", {sig("tick"), sig("reset"), sig("start")},
          {sig("extra"), sig("count", "integer")})},
     "Input: \"start\" with type \"pure\"\n is not defined as such in file:\n\"./counter.plx\"\n\n"
     "Output: \"extra\" with type \"pure\"\n is not defined as such in file:\n"
     "\"./counter.plx\"\n\n"
     "Output: \"done\" with type \"pure\"\n is defined only in file:\n\"./counter.plx\":\n\n"
     "You have to probably update the IO/Run section ...",
     0},
    {"DeclaredOutputsButNoneInTheFile",
     {run("lib", "timer", "timer", {sig("go", "integer")}, {sig("ring")})},
     "Output: \"ring\" with type \"pure\"\n is not defined in file:\n\"lib/timer.plx\"\n\n"
     "You have to probably update the IO/Run section ...",
     0},
    {"MissingFile",
     {run("lib", "clock", "Clock", {sig("go")}, {})},
     "used file \"lib/clock.plx\"\nto define \"Clock\" run\nnot found or unreadable...\n\n"
     "You have to probably update the IO/Run section ...",
     0},
    {"TwoMissingFilesOneAdvice",
     {run("lib", "clock", "Clock", {}, {}), run("nowhere", "timer", "T2", {}, {})},
     "used file \"lib/clock.plx\"\nto define \"Clock\" run\nnot found or unreadable...\n\n"
     "used file \"nowhere/timer.plx\"\nto define \"T2\" run\nnot found or unreadable...\n\n"
     "You have to probably update the IO/Run section ...",
     0},
    {"InvalidChartFile",
     {run(".", "broken", "broken", {}, {})},
     "used file \"./broken.plx\"\nto define \"broken\" run\nnot found or unreadable...\n\n"
     "You have to probably update the IO/Run section ...",
     0},
    // A missing run does not stop the check: the runs behind it are compared.
    {"RunsAfterAMissingOneAreStillChecked",
     {run("lib", "clock", "Clock", {}, {}), run("lib", "timer", "timer", {}, {}),
      run(".", "counter", "counter", counter_inputs, counter_outputs)},
     "used file \"lib/clock.plx\"\nto define \"Clock\" run\nnot found or unreadable...\n\n"
     "Input: \"go\" with type \"integer\"\n is defined only in file:\n\"lib/timer.plx\":\n\n"
     "You have to probably update the IO/Run section ...",
     0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExternalRunsReport, testing::ValuesIn(runs_cases),
                         [](const auto& info) { return String(info.param.name); });

TEST_F(ExternalRunsCheck, UndefinedModelReadsNothing) {
  const plx_tpen_fichier chart = chart_with_runs({run("lib", "timer", "timer", {}, {})}, -1);
  String report;
  const test_streams::stream_recorder out(std::cout);
  EXPECT_EQ(chart.test_external_progs_io(report), 0);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(report, "Automaton Model undefined ...");
  EXPECT_FALSE(std::filesystem::exists("lib/timer.plx.log"));
}

// Every run's chart is read the usual way: a "reading" line and a log file each.
TEST_F(ExternalRunsCheck, EachRunIsReadWithTheReadersSideEffects) {
  const plx_tpen_fichier chart =
      chart_with_runs({run("lib", "timer", "timer", {sig("go", "integer")}, {}),
                       run(".", "counter", "counter", counter_inputs, counter_outputs),
                       run("lib", "clock", "Clock", {}, {})});
  String report;
  String out;
  {
    const test_streams::stream_recorder progress(std::cout);
    chart.test_external_progs_io(report);
    out = progress.text();
  }
  const auto first = out.find("reading lib/timer.plx\n");
  const auto second = out.find("reading ./counter.plx\n");
  const auto third = out.find("reading lib/clock.plx\n");
  ASSERT_NE(first, String::npos) << out;
  ASSERT_NE(second, String::npos) << out;
  ASSERT_NE(third, String::npos) << out;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_TRUE(std::filesystem::exists("lib/timer.plx.log"));
  EXPECT_TRUE(std::filesystem::exists("counter.plx.log"));
  EXPECT_TRUE(std::filesystem::exists("lib/clock.plx.log"));
}

// Given sinks, the check writes nothing on the terminal: the reading of the runs'
// charts and the reasons a chart cannot be read go to the sinks, the findings to
// the report.
TEST_F(ExternalRunsCheck, WithSinksNothingReachesTheTerminal) {
  const plx_tpen_fichier chart =
      chart_with_runs({run("lib", "timer", "timer", {sig("go", "integer")}, {}),
                       run("lib", "clock", "Clock", {}, {}), run(".", "broken", "broken", {}, {})});
  std::vector<String> progress;
  std::vector<String> messages;
  String report;
  int result = 0;
  {
    const test_streams::stream_recorder out(std::cout);
    const test_streams::stream_recorder err(std::cerr);
    result = chart.test_external_progs_io(
        report, [&](const String& line) { progress.push_back(line); },
        [&](const String& line) { messages.push_back(line); });
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(err.text(), "");
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(progress, (std::vector<String>{"reading lib/timer.plx", "reading lib/clock.plx",
                                           "reading ./broken.plx"}));
  ASSERT_EQ(messages.size(), 3U);
  EXPECT_EQ(messages[0], "FILE NOT FOUND !");
  EXPECT_EQ(messages[1].rfind("syntax error, unexpected ", 0), 0U) << messages[1];
  EXPECT_EQ(messages[2], "ERROR about loading file : ./broken.plx");
  EXPECT_EQ(report,
            "used file \"lib/clock.plx\"\nto define \"Clock\" run\nnot found or unreadable...\n\n"
            "used file \"./broken.plx\"\nto define \"broken\" run\nnot found or unreadable...\n\n"
            "You have to probably update the IO/Run section ...");
}

// Reading the runs' charts draws no name from the process-wide generator: the
// names of the states made after a check are those they would have had without it.
TEST_F(ExternalRunsCheck, ReadingTheRunsShiftsNoGeneratedName) {
  // A run whose chart has states, which draw generated names when read.
  std::ofstream("stated.plx")
      << "Name: stated : light_esterel_model:; Type: ; Input: ; Sensor: ; Output: ; Local: ; "
         "Variable: ; Run: ; Function: ; Constant: ; Pre: ; Action: ; "
         "Star: NS: \"\" 0 0 : -1 : , NS: \"\" 2 0 : -1 : ; Transition: ;";
  const plx_tpen_fichier chart = chart_with_runs({run(".", "stated", "stated", {}, {})});
  const plx_name_generator before = plx_name_generator::process();
  String report;
  EXPECT_EQ(chart.test_external_progs_io(report, nullptr, nullptr), 1) << report;
  plx_name_generator expected = before;
  EXPECT_EQ(plx_tpen_etat().un_nom(), expected.next());
}

// An empty path is used as stored: the file name then starts with "/", which
// makes the rest of the name a path from the root.
TEST_F(ExternalRunsCheck, EmptyPathLooksFromTheRoot) {
  const String from_root = dir.path().relative_path().string() + "/lib/timer";
  const String file = "/" + from_root + ".plx";
  String report;

  const plx_tpen_fichier matching =
      chart_with_runs({run("", from_root, "timer", {sig("go", "integer")}, {})});
  EXPECT_EQ(matching.test_external_progs_io(report), 1);
  EXPECT_EQ(report, "");

  const plx_tpen_fichier different = chart_with_runs({run("", from_root, "timer", {}, {})});
  EXPECT_EQ(different.test_external_progs_io(report), 0);
  EXPECT_EQ(report, "Input: \"go\" with type \"integer\"\n is defined only in file:\n\"" + file +
                        "\":\n\nYou have to probably update the IO/Run section ...");
}

} // namespace
