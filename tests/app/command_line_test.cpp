/*
 * Checks the command-line front in two layers: parse_command_line turns the arguments after the
 * program name into a command_request, and pellox_main parses, prints and dispatches with injected
 * output streams and runner callbacks. The table tests fix the decision order. The argument count
 * comes first: none opens the editor, one is either an exact help or version text or a file, and
 * two or more make a batch. The exact text of each option comes second. run_front builds a real
 * argv with the program name in front and records every request handed to a runner, so the tests
 * see what was dispatched without launching anything. The last test passes no runners and expects
 * the default ones to refuse with status 2.
 */
#include "app/command_line.hpp"

#include <sstream>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "expected_help.hpp"

namespace {

using pellox::command_kind;
using pellox::command_request;

// One row of the table: the arguments after the program name and the request fields the parser
// must yield, with empty strings where the parser leaves a field empty.
struct parse_case {
  std::vector<String> arguments;
  command_kind kind;
  // The first argument as given, even when it looks like an option, as in the batch on a file
  // named "-h". It is empty only for help and version.
  const char* file;
  bool xfig;
  bool le;
  // Set only for a batch: the base name plus ".plx", so "model.txt" gives "model.plx" and
  // "dir/model" gives "dir/model.plx".
  const char* chart_name;
  // Only the first refused argument is reported: "-x", "-y" yields "-x". An empty argument is
  // refused yet reports an empty text.
  const char* bad_option;
};

// In every row with two or more arguments the first one is the file, so "-h -le" is a batch on a
// file called "-h", and a second "-h" is refused as an unknown option.
TEST(ParseCommandLine, DecidesByCountFirstAndTextSecond) {
  const parse_case cases[] = {
      {{}, command_kind::editor, "", false, false, "", ""},
      {{"-h"}, command_kind::help, "", false, false, "", ""},
      {{"-v"}, command_kind::version, "", false, false, "", ""},
      {{"--help"}, command_kind::help, "", false, false, "", ""},
      {{"--version"}, command_kind::version, "", false, false, "", ""},
      // Only the exact long forms: anything near them is a file to open.
      {{"-help"}, command_kind::editor, "-help", false, false, "", ""},
      {{"--HELP"}, command_kind::editor, "--HELP", false, false, "", ""},
      {{"--v"}, command_kind::editor, "--v", false, false, "", ""},
      {{"chart.plx"}, command_kind::editor, "chart.plx", false, false, "", ""},
      {{"chart"}, command_kind::editor, "chart", false, false, "", ""}, // no extension added
      {{"-x"}, command_kind::editor, "-x", false, false, "", ""},
      {{"-h", "-le"}, command_kind::batch, "-h", false, true, "-h.plx", ""},
      {{"-v", "-xfig"}, command_kind::batch, "-v", true, false, "-v.plx", ""},
      {{"--help", "-le"}, command_kind::batch, "--help", false, true, "--help.plx", ""},
      {{"chart", "--version"},
       command_kind::unknown_option,
       "chart",
       false,
       false,
       "",
       "--version"},
      {{"chart.plx", "-le", "-xfig", "-le"},
       command_kind::batch,
       "chart.plx",
       true,
       true,
       "chart.plx",
       ""},
      {{"model.txt", "-xfig"}, command_kind::batch, "model.txt", true, false, "model.plx", ""},
      {{"dir/model", "-le", "-le"},
       command_kind::batch,
       "dir/model",
       false,
       true,
       "dir/model.plx",
       ""},
      {{"chart.plx", "-le", "-x"},
       command_kind::unknown_option,
       "chart.plx",
       false,
       true,
       "",
       "-x"},
      {{"chart.plx", "-x", "-y"},
       command_kind::unknown_option,
       "chart.plx",
       false,
       false,
       "",
       "-x"},
      {{"-h", "-h"}, command_kind::unknown_option, "-h", false, false, "", "-h"},
      {{"chart", "-LE"}, command_kind::unknown_option, "chart", false, false, "", "-LE"},
      {{"chart", ""}, command_kind::unknown_option, "chart", false, false, "", ""},
  };
  for (const auto& c : cases) {
    String shown;
    for (const auto& a : c.arguments) {
      shown += "[" + a + "]";
    }
    // Brackets around each argument keep an empty argument visible in the failure trace as "[]".
    SCOPED_TRACE("arguments " + shown);
    const command_request r = pellox::parse_command_line(c.arguments);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.file, c.file);
    // has_file must be true exactly when some argument was given and it was not taken as help or
    // version, so unknown_option rows have a file too.
    EXPECT_EQ(r.has_file, !c.arguments.empty() && c.kind != command_kind::help &&
                              c.kind != command_kind::version);
    EXPECT_EQ(r.xfig, c.xfig);
    EXPECT_EQ(r.le, c.le);
    EXPECT_EQ(r.chart_name, c.chart_name);
    EXPECT_EQ(r.bad_option, c.bad_option);
  }
}

// The base name drops only the last extension and keeps the directory ("work/lift.sct" gives
// "work/lift"), and every output name appends its own extension to it.
TEST(ParseCommandLine, DerivesTheThreeNamesFromTheBaseName) {
  const command_request r = pellox::parse_command_line({"work/lift.sct", "-le"});
  EXPECT_EQ(r.base_name, "work/lift");
  EXPECT_EQ(r.chart_name, "work/lift.plx");
  EXPECT_EQ(r.fig_name, "work/lift.fig");
  EXPECT_EQ(r.le_name, "work/lift.le");
}

// Runs the front in the process with recording runners.
struct front_run {
  int status = -1;
  std::string out;
  std::string err;
  std::vector<command_request> batch_calls;
  std::vector<command_request> editor_calls;
};

// Prepends "pellox" so argc counts the program name as a real main does: four arguments give argc
// 5. With default_runners the overload without runner callbacks is called, so the program's own
// runners handle the request.
front_run run_front(std::vector<std::string> arguments, bool default_runners = false) {
  arguments.insert(arguments.begin(), "pellox");
  // The pointers point into the strings of `arguments`, so that vector must not change after this
  // loop. The trailing nullptr keeps argv[argc] null as in a real argv.
  std::vector<char*> argv;
  for (auto& a : arguments) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  front_run run;
  std::ostringstream out;
  std::ostringstream err;
  // Each recording runner keeps a copy of the request it is given, ignores the streams and reports
  // success with 0.
  auto record_batch = [&run](const command_request& r, std::ostream&, std::ostream&) {
    run.batch_calls.push_back(r);
    return 0;
  };
  auto record_editor = [&run](const command_request& r, std::ostream&, std::ostream&) {
    run.editor_calls.push_back(r);
    return 0;
  };
  const int argc = static_cast<int>(arguments.size());
  run.status = default_runners
                   ? pellox::pellox_main(argc, argv.data(), out, err)
                   : pellox::pellox_main(argc, argv.data(), out, err, record_batch, record_editor);
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(PelloxMain, HelpAndVersionGoToTheStandardOutput) {
  // The long forms print the same texts as the short ones.
  for (const char* option : {"-h", "--help"}) {
    SCOPED_TRACE(option);
    const front_run help = run_front({option});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, app_test::expected_help);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.batch_calls.empty() && help.editor_calls.empty());
  }
  for (const char* option : {"-v", "--version"}) {
    SCOPED_TRACE(option);
    const front_run version = run_front({option});
    EXPECT_EQ(version.status, 0);
    // The version line goes to the standard output and is followed by a blank line.
    EXPECT_EQ(version.out, "  PELLOX: SyncCharts editor version 3.9.0\n\n");
    EXPECT_EQ(version.err, "");
    EXPECT_TRUE(version.batch_calls.empty() && version.editor_calls.empty());
  }
}

// The refusal happens before any runner is reached, so the valid "-le" ahead of "-x" starts no
// batch. The message goes only to the error stream and the status is 1.
TEST(PelloxMain, UnknownOptionStopsBeforeTheBatchRuns) {
  const front_run run = run_front({"chart.plx", "-le", "-x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "`-x' option inconnue: tapez pellox -h pour en connaitre la liste\n\n");
  EXPECT_TRUE(run.batch_calls.empty());
}

TEST(PelloxMain, BatchAndEditorReachTheirRunners) {
  // A repeated "-le" is not an error. chart_name keeps the ".plx" file as given, and argc still
  // counts the program name.
  const front_run batch = run_front({"lift.plx", "-le", "-xfig", "-le"});
  ASSERT_EQ(batch.batch_calls.size(), 1u);
  EXPECT_TRUE(batch.batch_calls[0].xfig);
  EXPECT_TRUE(batch.batch_calls[0].le);
  EXPECT_EQ(batch.batch_calls[0].chart_name, "lift.plx");
  EXPECT_EQ(batch.batch_calls[0].argc, 5);
  EXPECT_TRUE(batch.editor_calls.empty());

  // A single argument that is neither help nor version opens the editor with that file, unchanged
  // and without an added extension.
  const front_run open = run_front({"lift"});
  ASSERT_EQ(open.editor_calls.size(), 1u);
  EXPECT_TRUE(open.editor_calls[0].has_file);
  EXPECT_EQ(open.editor_calls[0].file, "lift");

  const front_run empty = run_front({});
  ASSERT_EQ(empty.editor_calls.size(), 1u);
  EXPECT_FALSE(empty.editor_calls[0].has_file);
}

// Without injected runners both the editor path and the batch path are expected to report failure
// on one line of the error stream and return 2.
TEST(PelloxMain, UnbuiltPartsSayItOnOneLineAndExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {{}, {"lift.plx"}, {"lift.plx", "-le"}};
  for (const auto& arguments : cases) {
    const front_run run = run_front(arguments, true);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    // The first newline sitting at the last index means the message has exactly one newline, at
    // its end.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("not built yet"), std::string::npos) << run.err;
  }
}

} // namespace

namespace {

// -plx and -check follow the batch rules of -xfig and -le: they may repeat and come in any order.
// A near miss of their text is an unknown option, reported as typed.
TEST(ParseCommandLine, PlxAndCheckAreBatchOptionsLikeTheOthers) {
  struct option_case {
    std::vector<String> arguments;
    bool plx;
    bool check;
  };
  const option_case cases[] = {
      {{"chart", "-plx"}, true, false},
      {{"chart", "-check"}, false, true},
      {{"chart", "-check", "-le", "-plx", "-check"}, true, true},
      {{"chart", "-xfig"}, false, false},
  };
  for (const auto& c : cases) {
    const command_request r = pellox::parse_command_line(c.arguments);
    EXPECT_EQ(r.kind, command_kind::batch);
    EXPECT_EQ(r.plx, c.plx);
    EXPECT_EQ(r.check, c.check);
  }
  // Only the exact texts count.
  for (const String bad : {"-PLX", "-checks", "--check", "plx"}) {
    const command_request r = pellox::parse_command_line({"chart", "-plx", bad});
    EXPECT_EQ(r.kind, command_kind::unknown_option);
    EXPECT_EQ(r.bad_option, bad);
  }
}

} // namespace

namespace {

// -sim takes the next argument as its trace whatever it looks like and allows no other option. A
// missing trace, a trailing option or an option before -sim each refuse "-sim" and put the usage
// line in bad_option_reason.
TEST(ParseCommandLine, SimTakesTheTraceAndNothingElse) {
  const command_request sim = pellox::parse_command_line({"lift.txt", "-sim", "-"});
  EXPECT_EQ(sim.kind, command_kind::batch);
  EXPECT_TRUE(sim.sim);
  EXPECT_EQ(sim.sim_trace, "-");
  // The chart name is derived from the file in sim mode as well: "lift.txt" gives "lift.plx".
  EXPECT_EQ(sim.chart_name, "lift.plx");
  EXPECT_FALSE(sim.xfig || sim.le || sim.plx || sim.check);
  // The trace may look like an option: it is the argument after -sim.
  EXPECT_EQ(pellox::parse_command_line({"lift", "-sim", "-le"}).sim_trace, "-le");
  for (const std::vector<String>& args : {std::vector<String>{"lift", "-sim"},
                                          {"lift", "-sim", "t.esi", "-check"},
                                          {"lift", "-xfig", "-sim", "t.esi"}}) {
    const command_request r = pellox::parse_command_line(args);
    EXPECT_EQ(r.kind, command_kind::unknown_option);
    EXPECT_EQ(r.bad_option, "-sim");
    EXPECT_NE(r.bad_option_reason.find("pellox <filename> -sim <trace>"), String::npos);
  }
}

} // namespace

// -prove, -never and -prove-limit form their own mode. Each -never takes the next argument as a
// condition, and the conditions are kept in order, so the "-check" after a -never is a condition
// and check stays false.
TEST(ParseCommandLine, ProveTakesItsPropertiesAndLimitAndNothingElse) {
  const command_request r = pellox::parse_command_line(
      {"lift.txt", "-never", "a and b", "-prove", "-prove-limit", "42", "-never", "-check"});
  EXPECT_EQ(r.kind, command_kind::batch);
  EXPECT_TRUE(r.prove);
  // A condition may look like an option: it is the argument after -never.
  EXPECT_EQ(r.nevers, (std::vector<String>{"a and b", "-check"}));
  EXPECT_EQ(r.prove_limit, 42u);
  EXPECT_EQ(r.chart_name, "lift.plx");
  EXPECT_FALSE(r.check);
  // Without -prove-limit the limit defaults to 10,000,000, the value the help text states.
  EXPECT_EQ(pellox::parse_command_line({"lift", "-prove"}).prove_limit, 10'000'000u);
  struct row {
    std::vector<String> arguments;
    String bad;
    String reason; // a part of it
  };
  // Mixing a prove option with any other batch option is refused on the prove option, and so is
  // -never or -prove-limit without -prove. A limit must be a plain integer from 1 to 4000000000
  // and is reported with its value, as in "-prove-limit 0"; a missing value reports the option
  // alone.
  const row refused[] = {
      {{"lift", "-prove", "-check"}, "-prove", "no other option"},
      {{"lift", "-svg", "-prove"}, "-prove", "no other option"},
      {{"lift", "-prove", "-scale", "20"}, "-prove", "no other option"},
      {{"lift", "-never", "a"}, "-never", "no other option"},
      {{"lift", "-check", "-prove-limit", "9"}, "-prove-limit", "no other option"},
      {{"lift", "-prove", "-never"}, "-never", "-never takes a condition"},
      {{"lift", "-prove", "-prove-limit"}, "-prove-limit", "from 1 to 4000000000"},
      {{"lift", "-prove", "-prove-limit", "0"}, "-prove-limit 0", "from 1 to 4000000000"},
      {{"lift", "-prove", "-prove-limit", "4000000001"}, "-prove-limit 4000000001", "from 1"},
      {{"lift", "-prove", "-prove-limit", "1e6"}, "-prove-limit 1e6", "from 1"},
  };
  for (const row& c : refused) {
    const command_request bad = pellox::parse_command_line(c.arguments);
    EXPECT_EQ(bad.kind, command_kind::unknown_option) << c.bad;
    EXPECT_EQ(bad.bad_option, c.bad);
    EXPECT_NE(bad.bad_option_reason.find(c.reason), String::npos) << bad.bad_option_reason;
  }
}

// -svg, -pdf and -png are plain batch flags. -scale takes the next argument as an integer from 1
// to 1000, defaults to 30, and alone still makes a batch.
TEST(ParseCommandLine, PictureOptionsAndTheirScale) {
  struct row {
    std::vector<String> arguments;
    command_kind kind;
    bool svg, pdf, png;
    int scale;
    String bad_option;
  };
  // A refused -scale leaves scale at 30 and is reported with its value appended, or as "-scale"
  // alone when the value is missing. Flags parsed before the refusal stay set, as png does in the
  // "-png -scale" row.
  const row cases[] = {
      {{"c", "-svg"}, command_kind::batch, true, false, false, 30, ""},
      {{"c", "-png", "-scale", "15", "-pdf"}, command_kind::batch, false, true, true, 15, ""},
      {{"c", "-scale", "1000", "-svg", "-svg"}, command_kind::batch, true, false, false, 1000, ""},
      {{"c", "-scale", "7"}, command_kind::batch, false, false, false, 7, ""},
      {{"c", "-png", "-scale"}, command_kind::unknown_option, false, false, true, 30, "-scale"},
      {{"c", "-scale", "0"}, command_kind::unknown_option, false, false, false, 30, "-scale 0"},
      {{"c", "-scale", "1001"},
       command_kind::unknown_option,
       false,
       false,
       false,
       30,
       "-scale 1001"},
      {{"c", "-scale", "-png"},
       command_kind::unknown_option,
       false,
       false,
       false,
       30,
       "-scale -png"},
      {{"c", "-SVG"}, command_kind::unknown_option, false, false, false, 30, "-SVG"},
  };
  for (const row& c : cases) {
    const command_request r = pellox::parse_command_line(c.arguments);
    // Every row has at least two arguments, so index 1, the first option, is in range.
    SCOPED_TRACE(c.arguments[1]);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(std::make_tuple(r.svg, r.pdf, r.png, r.scale),
              std::make_tuple(c.svg, c.pdf, c.png, c.scale));
    EXPECT_EQ(r.bad_option, c.bad_option);
  }
  // The picture names follow the same base-name rule as the other outputs: "work/lift.sct" gives
  // "work/lift.svg", ".pdf" and ".png".
  const command_request r = pellox::parse_command_line({"work/lift.sct", "-svg"});
  EXPECT_EQ(std::make_tuple(r.svg_name, r.pdf_name, r.png_name),
            std::make_tuple("work/lift.svg", "work/lift.pdf", "work/lift.png"));
}

namespace {

// -c may repeat and combines with -le and -check. After -sim and its trace it is refused like any
// other option, and case or dash variants of it are unknown.
TEST(ParseCommandLine, CIsABatchOptionThatCombinesWithTheOthersButNotWithSim) {
  const command_request alone = pellox::parse_command_line({"lift.plx", "-c"});
  EXPECT_EQ(alone.kind, command_kind::batch);
  EXPECT_TRUE(alone.c);
  EXPECT_EQ(alone.chart_name, "lift.plx");
  const command_request with = pellox::parse_command_line({"lift", "-le", "-c", "-check", "-c"});
  EXPECT_EQ(with.kind, command_kind::batch);
  EXPECT_TRUE(with.c && with.le && with.check);
  EXPECT_FALSE(pellox::parse_command_line({"lift", "-le"}).c);
  EXPECT_EQ(pellox::parse_command_line({"lift", "-sim", "t.esi", "-c"}).kind,
            command_kind::unknown_option);
  for (const String bad : {"-C", "--c", "-cc"}) {
    EXPECT_EQ(pellox::parse_command_line({"lift", bad}).kind, command_kind::unknown_option);
  }
}

} // namespace
