// "-sim" through the real program: the output trace alone on the standard output,
// one line on the standard error stream for what cannot run, and the statuses.
#include "run_pellox.hpp"

#include <gtest/gtest.h>

namespace {

const fs::path data = fs::path(PELLOX_TEST_DATA);
const fs::path examples = fs::path(PELLOX_SOURCE_DIR) / "examples";
// The .esi files are input traces given to -sim. Each .eso file is the exact standard output
// expected for the .esi file of the same name.
const fs::path traces = data / "sim" / "data";

// put takes a whole target path, so a chart can be copied under another name or into a subfolder.
void put(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

TEST(SimBatch, TheLiftRunsOnATraceFile) {
  temp_dir here;
  put(examples / "lift.plx", here.path() / "lift.plx");
  // The trace path is absolute because the program runs in here, not where the fixtures are.
  const run_result r =
      run_pellox({"lift.plx", "-sim", (traces / "lift.esi").string()}, here.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, read_file(traces / "lift.eso"));
  EXPECT_EQ(r.err, "");
}

TEST(SimBatch, TheTraceComesFromTheStandardInputWithADash) {
  temp_dir here;
  put(examples / "lift.plx", here.path() / "lift.plx");
  // "-" makes -sim read the trace from standard input, which run_pellox opens on lift.esi.
  const run_result r =
      run_pellox({"lift", "-sim", "-"}, here.path(), (traces / "lift.esi").string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, read_file(traces / "lift.eso"));
}

TEST(SimBatch, ARunIsFoundBesideTheChartThatDeclaresIt) {
  temp_dir here;
  fs::create_directory(here.path() / "charts");
  // The chart and its run are both in charts/ while the program runs in the folder above it, so
  // the run must be looked for beside uses_run.plx.
  put(examples / "uses_run.plx", here.path() / "charts/uses_run.plx");
  put(examples / "lift.plx", here.path() / "charts/lift.plx");
  const run_result r =
      run_pellox({"charts/uses_run.plx", "-sim", (traces / "uses_run.esi").string()}, here.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, read_file(traces / "uses_run.eso"));
}

TEST(SimBatch, AnInstantThatFailsEndsTheTraceWithStatus3) {
  temp_dir here;
  put(data / "entry/data/findings.plx", here.path() / "door.plx");
  // The lambda writes t.esi before run_pellox opens it as standard input: an empty instant, then
  // open and close together, then close.
  const run_result r = run_pellox({"door", "-sim", "-"}, here.path(), [&] {
    test_files::write_file(here / "t.esi", ";\nopen close;\nclose;\n");
    return here / "t.esi";
  }());
  EXPECT_EQ(r.status, 3);
  // The first instant gives its trace record. In the second, transitions 1 and 2 both fire in
  // Shut, so an Error line ends the trace and the third instant never appears. Status 3, with
  // nothing on the error stream.
  EXPECT_EQ(r.out, "\n% Output:\n% State: Shut\n% Fired: 0\n;\n"
                   "% Error: several transitions can fire in state Shut: 1, 2\n");
  EXPECT_EQ(r.err, "");
}

struct refusal {
  // An empty chart leaves c.plx absent, which gives the FILE NOT FOUND case.
  std::string chart; // copied as c.plx, or "" for none
  std::string trace; // the trace file's text
  std::string err;   // the whole standard error
};

TEST(SimBatch, RefusalsAreOneLineWithStatus2AndNoOutput) {
  // Each refusal is a single line on the error stream. Trace faults carry the trace name and line
  // number, such as t.esi:3 for floor, and a last instant without ';' is refused, not run.
  const std::vector<refusal> cases = {
      {"", ";\n", "\"c.plx\" cannot be read: FILE NOT FOUND !\n"},
      {(data / "entry/data/no_model.plx").string(), ";\n",
       "\"c.plx\": a chart without model cannot be simulated\n"},
      {(examples / "lift.plx").string(), ";\ncall;\nfloor;\n",
       "t.esi:3: \"floor\" is not an input of the chart\n"},
      {(examples / "lift.plx").string(), "call; call call;",
       "t.esi:1: \"call\" is given twice in one instant\n"},
      {(examples / "lift.plx").string(), "call;\ncall",
       "t.esi:2: \"call\" follows the last ';': "
       "end every instant with ';'\n"},
  };
  for (const refusal& c : cases) {
    temp_dir here;
    if (!c.chart.empty()) {
      put(c.chart, here.path() / "c.plx");
    }
    test_files::write_file(here / "t.esi", c.trace);
    const run_result r = run_pellox({"c", "-sim", "t.esi"}, here.path());
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(SimBatch, AMissingTraceIsNamed) {
  temp_dir here;
  put(examples / "lift.plx", here.path() / "lift.plx");
  const run_result r = run_pellox({"lift", "-sim", "absent.esi"}, here.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "the input trace \"absent.esi\" cannot be read\n");
}

// -sim must be followed by exactly one trace, with no other option before or after it. Breaking
// this gives status 1 and leaves the folder untouched, not even a log.
TEST(SimBatch, SimTakesOneTraceAndNoOtherOption) {
  temp_dir here;
  put(examples / "lift.plx", here.path() / "lift.plx");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"lift", "-sim"},
                                               {"lift", "-sim", "t.esi", "-le"},
                                               {"lift", "-le", "-sim", "t.esi"}}) {
    const run_result r = run_pellox(args, here.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("-sim takes the input trace"), std::string::npos) << r.err;
  }
  EXPECT_EQ(names_in(here.path()), std::set<std::string>{"lift.plx"});
}

} // namespace
