// Batch mode through the real program: what it reads and writes next to the chart,
// what it prints, and its exit status.
#include "run_pellox.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// PELLOX_TEST_DATA and PELLOX_SOURCE_DIR are macros, so both roots are fixed when the test is
// compiled: data holds fixtures made for the tests, examples the charts kept with the program's
// sources.
const fs::path data = fs::path(PELLOX_TEST_DATA);
const fs::path examples = fs::path(PELLOX_SOURCE_DIR) / "examples";

// Copies a chart into the folder under the given name.
void put_chart(const fs::path& from, const temp_dir& here, const std::string& name) {
  // overwrite_existing makes copy_file replace a file already at the target instead of throwing.
  fs::copy_file(from, here.path() / name, fs::copy_options::overwrite_existing);
}

// -le is typed twice and before -xfig, yet lift.le is generated once and after lift.fig. The
// program settles the order of the exports and drops repeats itself.
TEST(Batch, ExportsNextToTheChartXfigFirst) {
  temp_dir here;
  put_chart(examples / "lift.plx", here, "lift.plx");
  // The chart is named relative to here, the folder the program runs in.
  const run_result r = run_pellox({"lift.plx", "-le", "-xfig", "-le"}, here.path());
  // Streaming r.err into the failure message shows the program's complaint when the status is not
  // the expected one.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "reading lift.plx\ngeneration of lift.fig\ngeneration of lift.le\n");
  EXPECT_EQ(r.err, "");
  // lift.plx.log appears beside the outputs, so the set of names must list it.
  EXPECT_EQ(names_in(here.path()),
            (std::set<std::string>{"lift.plx", "lift.plx.log", "lift.fig", "lift.le"}));
  // rfind with position 0 only looks at the start, so it returns 0 only when the file begins with
  // the FIG header line.
  EXPECT_EQ(read_file(here / "lift.fig").rfind("#FIG 3.2\n", 0), 0u);
  EXPECT_NE(read_file(here / "lift.le").find("module lift : \n"), std::string::npos);
}

// "model.txt" is typed, but model.plx is read and model.fig is written: the typed extension is
// swapped for .plx.
TEST(Batch, TheTypedExtensionIsReplacedByPlx) {
  temp_dir here;
  put_chart(examples / "basic.plx", here, "model.plx");
  const run_result r = run_pellox({"model.txt", "-xfig"}, here.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "reading model.plx\ngeneration of model.fig\n");
  EXPECT_TRUE(fs::exists(here.path() / "model.fig"));
}

// The chart does not exist, yet absent.plx.log is still left behind. Neither export runs, and the
// status is 2.
TEST(Batch, AMissingChartIsAFailureAndStillLeavesItsLog) {
  temp_dir here;
  const run_result r = run_pellox({"absent", "-le", "-xfig"}, here.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "reading absent.plx\n");
  EXPECT_EQ(r.err, "FILE NOT FOUND !\n");
  EXPECT_EQ(names_in(here.path()), std::set<std::string>{"absent.plx.log"});
}

// Both names end in .plx, so only the kind of file can stop them.
TEST(Batch, ANamedPipeOrADeviceIsRefusedUnopened) {
  // Opened, the pipe would block and the device would be read forever.
  temp_dir here;
  // ASSERT ends the test if the FIFO cannot be made, because every check after it would be
  // meaningless.
  ASSERT_EQ(::mkfifo((here / "pipe.plx").c_str(), 0600), 0);
  // The expected message calls zero.plx a device, so the check looks through the symbolic link to
  // what it points at.
  fs::create_symlink("/dev/zero", here.path() / "zero.plx");
  const struct {
    const char* chart;
    const char* err;
  } cases[] = {{"pipe", "pipe.plx is a named pipe, not a chart file: it is not read\n"},
               {"zero", "zero.plx is a device, not a chart file: it is not read\n"}};
  // -check would read the chart, so a status of 2 with the message shows the file was refused
  // before any reading.
  for (const auto& c : cases) {
    const run_result r = run_pellox({c.chart, "-check"}, here.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
  }
  // No .plx.log appears for either name, unlike the missing chart in the test above.
  EXPECT_EQ(names_in(here.path()), (std::set<std::string>{"pipe.plx", "zero.plx"}));
}

TEST(Batch, AChartWithASyntaxErrorWritesNothing) {
  temp_dir here;
  // The text has a Name line and an empty Type section, then stops: too little to load.
  std::ofstream(here / "bad.plx") << "Name: bad : basic_model:;\n\nType:\n;\n";
  // Three exports and a check are asked for, and the failed load stops all of them. Only the log
  // is added to the folder.
  const run_result r = run_pellox({"bad", "-le", "-xfig", "-plx", "-check"}, here.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "reading bad.plx\n");
  // find rather than equality, because the error stream may hold more than this line.
  EXPECT_NE(r.err.find("ERROR about loading file : bad.plx\n"), std::string::npos) << r.err;
  EXPECT_EQ(names_in(here.path()), (std::set<std::string>{"bad.plx", "bad.plx.log"}));
}

TEST(Batch, AnOutputThatCannotBeWrittenIsNamedAndTheOthersAreStillWritten) {
  temp_dir here;
  put_chart(examples / "lift.plx", here, "lift.plx");
  // Putting a folder in the way makes the LE file unwritable without touching any permissions.
  fs::create_directory(here.path() / "lift.le"); // a folder where the LE file should go
  const run_result r = run_pellox({"lift", "-le", "-xfig"}, here.path());
  // lift.fig is written, yet the status is 2: one failed output is enough to fail the run.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "reading lift.plx\ngeneration of lift.fig\n");
  EXPECT_NE(r.err.find("\"lift.le\""), std::string::npos) << r.err;
  // Exactly one newline means the failure takes a single line on the error stream, and that line
  // names "lift.le" in quotes.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // The folder is still there: the program did not remove it to make room for the file.
  EXPECT_TRUE(fs::is_directory(here.path() / "lift.le"));
  EXPECT_TRUE(fs::exists(here.path() / "lift.fig"));
}

// The whole standard output expected for findings.plx, kept as one string so that any change in
// wording or blank lines fails. Signal "open" gets a remark under the IO check, and the
// Determinism check reports three errors across the states Shut and Ajar.
const std::string findings_report = "reading findings.plx\n"
                                    "check: IO and other signals\n"
                                    "\n"
                                    "Signal \"open\" is defined as input and output\n"
                                    "\n"
                                    "check: Determinism\n"
                                    "ERROR: in state Shut :\n"
                                    "  behavior not defined when not open and not close\n"
                                    "ERROR: in state Shut :\n"
                                    "  several behaviors possible when open and close\n"
                                    "\n"
                                    "ERROR: in state Ajar :\n"
                                    "  behavior not defined when not close\n"
                                    "\n";

TEST(Batch, CheckPrintsEachReportAndAnswersThreeOnFindings) {
  temp_dir here;
  put_chart(data / "entry" / "data" / "findings.plx", here, "findings.plx");
  // -check is given twice, yet each report appears once. Status 3 marks findings, apart from the 2
  // given when reading or writing fails.
  const run_result r = run_pellox({"findings", "-check", "-check"}, here.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, findings_report);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(names_in(here.path()), (std::set<std::string>{"findings.plx", "findings.plx.log"}));
}

TEST(Batch, CheckOffersWhatTheCheckMenuOffersForTheModel) {
  struct check_case {
    const char* example;
    std::vector<std::string> headings;
  };
  // basic gets no "IO Run" heading, while two_automata and lift do.
  const check_case cases[] = {
      {"basic", {"IO and other signals", "Determinism"}},
      {"two_automata", {"IO and other signals", "Determinism", "IO Run"}},
      {"lift", {"IO and other signals", "Determinism", "IO Run"}},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE adds the example's name to any failure, since all the cases share one test.
    SCOPED_TRACE(c.example);
    temp_dir here;
    const std::string name = std::string(c.example) + ".plx";
    put_chart(examples / name, here, name);
    const run_result r = run_pellox({c.example, "-check"}, here.path());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    std::string expected = "reading " + name + "\n";
    for (const auto& h : c.headings) {
      // A check with no findings prints this line and then a blank line, and the run exits with 0.
      expected += "check: " + h + "\nNo error detected ...\n\n";
    }
    EXPECT_EQ(r.out, expected);
  }
}

TEST(Batch, ExportsComeBeforeTheChartFileAndTheChecksWhateverTheOrder) {
  temp_dir here;
  put_chart(examples / "basic.plx", here, "basic.plx");
  // The options are typed as -check, -plx, -le, -xfig, but the output below runs fig, le, plx and
  // then the checks.
  const run_result r = run_pellox({"basic", "-check", "-plx", "-le", "-xfig"}, here.path());
  EXPECT_EQ(r.status, 0) << r.err;
  // Only the start of the output is compared, up to the first check heading.
  EXPECT_EQ(r.out.rfind("reading basic.plx\n"
                        "generation of basic.fig\n"
                        "generation of basic.le\n"
                        "generation of basic.plx\n"
                        "check: IO and other signals\n",
                        0),
            0u)
      << r.out;
}

// -plx: a chart the writer wrote is rewritten byte for byte.
TEST(Batch, UpgradeLeavesAChartInTheCurrentSyntaxByteIdentical) {
  // Each of these example charts must come back unchanged from a -plx rewrite.
  for (const char* example : {"lift", "basic", "two_automata", "uses_run"}) {
    SCOPED_TRACE(example);
    temp_dir here;
    const std::string name = std::string(example) + ".plx";
    put_chart(examples / name, here, name);
    const run_result r = run_pellox({example, "-plx"}, here.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "reading " + name + "\ngeneration of " + name + "\n");
    // The comparison is made against the copy still in examples, because the one in here has just
    // been overwritten.
    EXPECT_EQ(read_file(here / name), read_file(examples / name));
    // No backup or temporary file is left beside the rewritten chart.
    EXPECT_EQ(names_in(here.path()), (std::set<std::string>{name, name + ".log"}));
  }
}

// -plx on every older syntax: the upgraded chart exports the same LE as the old one,
// and upgrading it once more changes nothing.
TEST(Batch, UpgradeOfOlderSyntaxesKeepsTheirMeaning) {
  // Each fixture is a chart in one syntax the reader accepts, reader_current among them.
  const fs::path variants = data / "chartfile" / "data";
  for (const fs::path& fixture :
       {variants / "reader_model_number.plx", variants / "reader_no_pre.plx",
        variants / "reader_no_pre_action.plx", data / "entry" / "data" / "old_runs.plx",
        variants / "reader_states_no_run.plx", variants / "reader_transitions_old.plx",
        variants / "reader_v0.plx", variants / "reader_current.plx"}) {
    SCOPED_TRACE(fixture.filename().string());
    temp_dir here;
    put_chart(fixture, here, "old.plx");
    const std::string original = read_file(here / "old.plx");

    // The LE text is exported from the old file first, as the reference, before -plx overwrites
    // the chart.
    ASSERT_EQ(run_pellox({"old", "-le"}, here.path()).status, 0);
    const std::string le_before = read_file(here / "old.le");

    const run_result up = run_pellox({"old", "-plx"}, here.path());
    ASSERT_EQ(up.status, 0) << up.err;
    EXPECT_EQ(up.out, "reading old.plx\ngeneration of old.plx\n");
    const std::string upgraded = read_file(here / "old.plx");
    // The rewritten chart opens with "Name: ", as the chart text further down in this file does.
    EXPECT_EQ(upgraded.rfind("Name: ", 0), 0u);

    ASSERT_EQ(run_pellox({"old", "-le"}, here.path()).status, 0);
    // The same LE text from the upgraded chart shows the upgrade kept the chart's meaning.
    EXPECT_EQ(read_file(here / "old.le"), le_before);

    // A second upgrade must leave the text as it is, byte for byte.
    ASSERT_EQ(run_pellox({"old", "-plx"}, here.path()).status, 0);
    EXPECT_EQ(read_file(here / "old.plx"), upgraded);
  }
}

// Each fixture holds something the rewrite refuses. The run ends with status 2, and the chart file
// is compared with its earlier text.
TEST(Batch, UpgradeRefusalsLeaveTheFileUntouched) {
  struct refusal_case {
    fs::path fixture;
    const char* reason; // a piece of the message
  };
  const refusal_case cases[] = {
      {data / "chartfile" / "data" / "reader_encapsulation.plx", "Encapsulation:"},
      {data / "entry" / "data" / "no_model.plx", "no model"},
      // An old run written as "directory": module without a file name: the current
      // syntax has no form for an empty file name.
      {data / "chartfile" / "data" / "reader_old_runs.plx", "run file name \"\" (run 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture.filename().string());
    temp_dir here;
    put_chart(c.fixture, here, "chart.plx");
    const std::string before = read_file(here / "chart.plx");
    const run_result r = run_pellox({"chart", "-plx"}, here.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "reading chart.plx\n");
    EXPECT_NE(r.err.find("chart.plx"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(read_file(here / "chart.plx"), before);
    // Only the log is added: no partial or temporary copy of the chart is left.
    EXPECT_EQ(names_in(here.path()), (std::set<std::string>{"chart.plx", "chart.plx.log"}));
  }
}

// A chart whose LE text is written with a warning: no initial transition.
const char* const chart_without_initial = "Name: m : light_esterel_model:;\n\n"
                                          "Type:\n;\n\nInput:\n;\n\nSensor:\n;\n\nOutput:\n;\n\n"
                                          "Local:\n;\n\nVariable:\n;\n\nRun:\n;\n\nFunction:\n;\n\n"
                                          "Constant:\n;\n\nPre:\n;\n\nAction:\n;\n\n"
                                          "Star:\nNS: \"A\" 1 1 : -1 :  \n;\n\nTransition:\n;\n";
// The warning for a chart with no initial transition, shared by the two tests below.
const char* const no_initial_warning =
    "WARNING: No initial transition found!\n\nle code generation will be incomplete ...\n";

// The warning goes to the error stream, and the run still exits with 0.
TEST(Batch, LeWarningsGoToTheErrorStream) {
  temp_dir here;
  // No initial transition: the LE text is complete, and the user is told.
  std::ofstream(here / "m.plx") << chart_without_initial;
  const run_result r = run_pellox({"m", "-le"}, here.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "reading m.plx\ngeneration of m.le\n");
  EXPECT_EQ(r.err, "WARNING: No initial transition found!\n\nle code generation will be "
                   "incomplete ...\n");
}

// The drawing and the LE text are written side by side; what the program says
// of them still comes in the order of the work, as one stream shows it: the
// drawing's line (or why it failed) before the LE text's warnings and line.
TEST(Batch, BothExportsReportInTheOrderOfTheWork) {
  // When fig_fails is true, a folder named m.fig blocks the drawing.
  for (const bool fig_fails : {false, true}) {
    SCOPED_TRACE(fig_fails ? "the drawing cannot be written" : "both written");
    temp_dir here;
    std::ofstream(here / "m.plx") << chart_without_initial;
    if (fig_fails) {
      fs::create_directory(here.path() / "m.fig");
    }
    // input is spelled out only to reach one_stream. With true, both streams go into r.out, so the
    // order of the warning among the other lines can be checked.
    const run_result r = run_pellox({"m", "-xfig", "-le"}, here.path(), "/dev/null", true);
    EXPECT_EQ(r.status, fig_fails ? 2 : 0);
    const std::string fig_line =
        fig_fails ? "cannot write \"m.fig\": it is a folder\n" : "generation of m.fig\n";
    EXPECT_EQ(r.out, "reading m.plx\n" + fig_line + no_initial_warning + "generation of m.le\n");
    EXPECT_TRUE(fs::is_regular_file(here.path() / "m.le"));
    // m.fig is a regular file only when writing succeeded. Otherwise the blocking folder is still
    // there.
    EXPECT_EQ(fs::is_regular_file(here.path() / "m.fig"), !fig_fails);
  }
}

} // namespace
