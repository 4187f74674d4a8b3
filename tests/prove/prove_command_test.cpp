// "pellox CHART -prove": the report of every example chart, the lift with a state
// made unreachable and a property that fails, a chart that can fail, and what is
// refused (with its message and status, and nothing written).
#include <algorithm>

#include <gtest/gtest.h>

#include "../entry/run_pellox.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "test_chart.hpp"

namespace {

// Holds the expected reports and traces, and the charts made for these tests.
const fs::path data = fs::path(PELLOX_TEST_DATA) / "prove" / "data";
const fs::path examples = fs::path(PELLOX_SOURCE_DIR) / "examples";

// Every example chart into a fresh folder (a run's chart lies beside its user).
void copy_examples(const fs::path& to) {
  // Only .plx files are copied; copy_file fails on a name already present, so the folder must be
  // fresh.
  for (const auto& entry : fs::directory_iterator(examples)) {
    if (entry.path().extension() == ".plx") {
      fs::copy_file(entry.path(), to / entry.path().filename());
    }
  }
}

TEST(ProveCommand, EveryExampleChartGivesItsExpectedReport) {
  std::vector<fs::path> charts;
  for (const auto& entry : fs::directory_iterator(examples)) {
    if (entry.path().extension() == ".plx") {
      charts.push_back(entry.path());
    }
  }
  // Sorted so charts are run in a fixed order; at least four examples are expected.
  std::sort(charts.begin(), charts.end());
  ASSERT_GE(charts.size(), 4u);
  for (const fs::path& chart : charts) {
    const std::string name = chart.stem().string();
    const fs::path expected = data / "examples" / (name + ".prove");
    ASSERT_TRUE(fs::exists(expected)) << "no expected report for " << chart;
    // A fresh folder for each chart, holding all the examples, so a chart that runs another finds
    // it beside it.
    temp_dir dir;
    copy_examples(dir.path());
    const auto before = names_in(dir.path());
    const run_result r = run_pellox({name + ".plx", "-prove"}, dir.path());
    EXPECT_EQ(r.status, 0) << name << "\n" << r.err;
    EXPECT_EQ(r.out, read_file(expected)) << name;
    EXPECT_EQ(r.err, "");
    // A successful proof writes only to standard output: the folder's names are unchanged.
    EXPECT_EQ(names_in(dir.path()), before) << name << ": nothing but the report";
  }
}

TEST(ProveCommand, TheLiftWithAnUnreachableStateAndAViolatedPropertyGivesItsTrace) {
  temp_dir dir;
  fs::copy_file(data / "lift_halted.plx", dir / "lift_halted.plx");
  // Two -never properties on lift_halted: a violation gives status 3, the expected report and a
  // single trace file, prove1.esi.
  const run_result r = run_pellox({"lift_halted.plx", "-prove", "-never",
                                   "open_door and close_door", "-never", "motor_up and motor_down"},
                                  dir.path());
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.out, read_file(data / "lift_halted.prove"));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(names_in(dir.path()),
            (std::set<std::string>{"lift_halted.plx", "lift_halted.prove1.esi"}));
  EXPECT_EQ(read_file(dir / "lift_halted.prove1.esi"), read_file(data / "lift_halted.prove1.esi"));
  // The trace replays to the instant found: its last block has both outputs.
  const run_result sim =
      run_pellox({"lift_halted.plx", "-sim", "lift_halted.prove1.esi"}, dir.path());
  EXPECT_EQ(sim.status, 0) << sim.err;
  // The output ends in ";\n", so searching from size - 3 finds the terminator before it; + 2 skips
  // it, leaving the last block.
  const std::string last = sim.out.substr(sim.out.rfind(";\n", sim.out.size() - 3) + 2);
  EXPECT_EQ(last, "door_closed\n% Output: motor_stop open_door close_door\n% State: "
                  "Opening\n% Fired: 5\n;\n");
}

TEST(ProveCommand, EveryFailureGetsATraceThatEndsInItsError) {
  temp_dir dir;
  fs::copy_file(data / "conflict.plx", dir / "conflict.plx");
  // An older trace of that name is replaced.
  test_files::write_file(dir / "conflict.prove2.esi", "old;\n");
  const run_result r = run_pellox({"conflict.plx", "-prove"}, dir.path());
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.out, read_file(data / "conflict.prove"));
  for (const char* n : {"1", "2"}) {
    const std::string trace = std::string("conflict.prove") + n + ".esi";
    EXPECT_EQ(read_file(dir / trace), read_file(data / trace));
    const run_result sim = run_pellox({"conflict.plx", "-sim", trace}, dir.path());
    EXPECT_EQ(sim.status, 3);
    // The last "% Error: " line of the replay; substr(9, size - 10) drops that 9-character prefix
    // and the final newline, leaving the message the report must quote with its trace's name.
    const std::string error = sim.out.substr(sim.out.rfind("% Error: "));
    EXPECT_NE(r.out.find("can fail: " + error.substr(9, error.size() - 10) + " (trace " + trace),
              std::string::npos)
        << error;
  }
}

// A chart whose one state reads 25 inputs in one condition.
plx_tpen_fichier wide_chart() {
  // Two states: an initial transition into A, then A to B on i0 and i1 and ... i24, which puts 25
  // inputs in one condition, one more than the 24 whose combinations the proof tries.
  test_chart::declarations d;
  d.module = "wide";
  d.model = plx_tpen_fichier::model_synccharts;
  String all;
  for (int i = 0; i < 25; ++i) {
    d.inputs.push_back(test_chart::sig("i" + std::to_string(i)));
    // The " and " goes only between names, since all is empty before the first.
    all += (all.empty() ? "" : " and ") + ("i" + std::to_string(i));
  }
  return test_chart::make_chart(
      d, {{"A"}, {"B", 2}},
      {{.source = -1, .target = 0}, {.source = 0, .target = 1, .condition = all}});
}

// One refused command: its arguments, its exit status and the exact standard error expected.
struct refusal {
  std::vector<std::string> arguments;
  int status;
  std::string message; // the whole standard error
};

TEST(ProveCommand, RefusalsSayWhyWithTheirStatusAndWriteNothing) {
  // Status 2 for a condition or chart that cannot be read, 4 for a proof left incomplete, 1 for a
  // command line -prove does not accept.
  const refusal cases[] = {
      {{"lift.plx", "-prove", "-never", "motor_up and floor"},
       2,
       "-never \"motor_up and floor\" cannot be read for \"lift.plx\": parsing error in "
       "expression: name \"floor\" not identificated ...\n"},
      {{"lift.plx", "-prove", "-never", "motor_up and ("},
       2,
       "-never \"motor_up and (\" cannot be read for \"lift.plx\": PARSING ERROR about "
       "expression: \"motor_up and (\": bad parenthesing!\n"},
      {{"lift.plx", "-prove", "-never", " "},
       2,
       "-never \" \" cannot be read for \"lift.plx\": the condition is empty\n"},
      {{"broken.plx", "-prove"},
       2,
       "\"broken.plx\": the automaton of the states A has no initial transition\n"},
      {{"missing.plx", "-prove"}, 2, "\"missing.plx\" cannot be read: FILE NOT FOUND !\n"},
      {{"lift.plx", "-prove", "-prove-limit", "5"},
       4,
       "\"lift.plx\": the proof is incomplete: more than 5 configurations are reachable (the "
       "limit; -prove-limit sets it); 5 were reached, up to depth 3\n"},
      {{"wide.plx", "-prove"},
       4,
       "\"wide.plx\": the proof is incomplete: in a configuration reached after 1 instant, 25 "
       "inputs can change the next instant (i0, i1, i2, i3, i4, i5, i6, i7, i8, i9, i10, "
       "i11, i12, i13, i14, i15, i16, i17, i18, i19, i20, i21, i22, i23, i24), more than the 24 "
       "whose combinations can be tried; 1 configuration was reached, up to depth 1\n"},
      {{"lift.plx", "-prove", "-check"},
       1,
       "pellox: -prove takes -never \"COND\" and -prove-limit N and no other option: pellox "
       "<filename> -prove [-never \"COND\"]... [-prove-limit N]\n"},
      {{"lift.plx", "-never", "call"},
       1,
       "pellox: -prove takes -never \"COND\" and -prove-limit N and no other option: pellox "
       "<filename> -prove [-never \"COND\"]... [-prove-limit N]\n"},
      {{"lift.plx", "-prove", "-prove-limit", "0"},
       1,
       "pellox: -prove-limit takes a whole number of configurations from 1 to 4000000000: "
       "pellox <filename> -prove -prove-limit N\n"},
      {{"lift.plx", "-prove", "-never"},
       1,
       "pellox: -never takes a condition: pellox <filename> -prove -never \"COND\"\n"},
  };
  for (const refusal& c : cases) {
    // Each case gets a fresh folder with lift, wide and broken, the last with one state and no
    // transition, so no initial one.
    temp_dir dir;
    fs::copy_file(examples / "lift.plx", dir / "lift.plx");
    ASSERT_TRUE(wide_chart().put_plx(dir / "wide.plx", "wide"));
    test_chart::declarations d;
    d.module = "broken";
    d.model = plx_tpen_fichier::model_synccharts;
    ASSERT_TRUE(test_chart::make_chart(d, {{"A"}}, {}).put_plx(dir / "broken.plx", "broken"));
    const auto before = names_in(dir.path());
    const run_result r = run_pellox(c.arguments, dir.path());
    // The arguments joined by spaces label a failing case.
    String label;
    for (const std::string& a : c.arguments) {
      label += a + " ";
    }
    EXPECT_EQ(r.status, c.status) << label;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
    // A refused command writes nothing to standard output and creates or removes no file.
    EXPECT_EQ(names_in(dir.path()), before);
  }
}

} // namespace
