// The editor's simulation without the editor: inputs pressed and kept, steps that
// build the trace, Back and Reset, failures that change nothing, the trace saved
// as `-sim` writes it, and traces replayed with their expected outputs compared.
#include <gtest/gtest.h>

#include "chartfile/reader.hpp"
#include "sim/sim_session.hpp"
#include "sim_support.hpp"
#include "test_chart.hpp"
#include "test_files.hpp"

namespace {

using pellox::sim::sim_session;

// Example charts come from the source tree and the hand-worked traces from the test data folder,
// both given by build definitions.
const std::string examples = std::string(PELLOX_SOURCE_DIR) + "/examples/";
const std::string data = std::string(PELLOX_TEST_DATA) + "/sim/data/";

// Reads examples/lift.plx with its own name generator in the read options; the chart is returned
// by value, so each call gets its own copy.
plx_tpen_fichier lift() {
  plx_read_options quiet;
  quiet.names = std::make_shared<plx_name_generator>();
  const plx_read_result read = parse(examples + "lift.plx", quiet);
  EXPECT_TRUE(read) << read.message;
  return *read.chart;
}

std::unique_ptr<sim_session> lift_session() {
  pellox::sim::session_load loaded = sim_session::load(lift(), examples + "lift.plx");
  EXPECT_TRUE(loaded) << loaded.message;
  return std::move(loaded.session);
}

// Steps with the inputs named, as a user toggles them.
void step_with(sim_session& s, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    ASSERT_TRUE(s.press(name)) << name;
  }
  s.step();
}

// Returns the state index of each configuration entry; for lift, the tests expect one entry, the
// top-level state.
std::vector<int> active(const pellox::sim::instant_report& r) {
  std::vector<int> states;
  for (const auto& c : r.configuration) {
    states.push_back(c.state);
  }
  return states;
}

// The three instants are: none, call, then target_above with door_closed. A trace line reads
// "number: inputs  /  outputs", with "-" for none, and shown() is the index of the displayed
// instant, the last one. The saved text matches simulating the same inputs, even though they are
// listed in another order than pressed.
TEST(SimSession, StepsBuildTheTraceThatSimWritesForTheSameInputs) {
  auto s = lift_session();
  step_with(*s, {});
  step_with(*s, {"call"});
  step_with(*s, {"target_above", "door_closed"});
  ASSERT_EQ(s->trace().size(), 3U);
  EXPECT_EQ(s->trace()[1].text, "2: call  /  close_door");
  EXPECT_EQ(s->trace()[0].text, "1: -  /  -");
  EXPECT_EQ(s->shown(), 2);
  EXPECT_EQ(s->eso_text(), sim_test::simulate(lift(), "; call; door_closed target_above;"));
}

TEST(SimSession, PressedInputsAreLetGoAfterTheInstantUnlessKept) {
  auto s = lift_session();
  // inputs() gives the session's own list, so setting pressed or keep here is what step() reads.
  auto& inputs = s->inputs();
  ASSERT_EQ(inputs.size(), 7U);
  EXPECT_EQ(inputs[0].name, "call");
  EXPECT_FALSE(inputs[0].valued) << "a pure input carries no value";
  inputs[0].pressed = true;
  inputs[1].pressed = true;
  inputs[1].keep = true;
  // After the instant, a pressed input is released unless keep is set.
  s->step();
  EXPECT_FALSE(inputs[0].pressed);
  EXPECT_TRUE(inputs[1].pressed);
  EXPECT_FALSE(s->press("floor")) << "not an input";
}

TEST(SimSession, BackRestoresEachConfigurationBeforeItsInstant) {
  auto s = lift_session();
  step_with(*s, {});
  step_with(*s, {"call"});
  // closing keeps the report of instant 2, to compare with the state reached after going back to
  // the start.
  const auto closing = s->trace().back().report;
  step_with(*s, {"target_above", "door_closed"});
  EXPECT_EQ(active(s->trace().back().report), std::vector<int>{2}) << "MovingUp";
  // back() drops the last instant and restores the configuration before it, so numbering resumes
  // at 3.
  ASSERT_TRUE(s->back());
  EXPECT_EQ(s->trace().size(), 2U);
  EXPECT_EQ(s->next_number(), 3);
  // From Closing again: another way out.
  step_with(*s, {"door_closed"});
  EXPECT_EQ(active(s->trace().back().report), std::vector<int>{4}) << "Opening";
  ASSERT_TRUE(s->back());
  ASSERT_TRUE(s->back());
  ASSERT_TRUE(s->back());
  EXPECT_FALSE(s->back()) << "nothing left to go back over";
  // With the trace empty, nothing is shown (-1).
  EXPECT_EQ(s->shown(), -1);
  // From the start again, two instants reach the same state as before.
  step_with(*s, {"call"});
  step_with(*s, {"call"});
  EXPECT_EQ(active(s->trace().back().report), active(closing));
}

TEST(SimSession, ResetStartsAgainAtInstantOneAndIsWrittenInTheTrace) {
  auto s = lift_session();
  step_with(*s, {});
  step_with(*s, {"call"});
  // Reset sets numbering back to 1 but keeps the earlier instants in the trace, and it is saved as
  // "! reset;" between them.
  s->reset();
  EXPECT_EQ(s->next_number(), 1);
  step_with(*s, {"call"});
  EXPECT_EQ(s->trace().back().number, 1);
  EXPECT_EQ(active(s->trace().back().report), std::vector<int>{0}) << "Idle entered again";
  EXPECT_EQ(s->eso_text(), sim_test::simulate(lift(), "; call; ! reset; call;"));
  // Back over the reset returns to Closing.
  ASSERT_TRUE(s->back());
  ASSERT_TRUE(s->back());
  step_with(*s, {"door_closed", "target_below"});
  EXPECT_EQ(active(s->trace().back().report), std::vector<int>{3}) << "MovingDown";
}

TEST(SimSession, AFailedInstantChangesNothingAndIsShownUntilTheNextCommand) {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_synccharts);
  chart.def_nom_module("overlap");
  chart.ma_table_inputs() = {{"pure", "a"}, {"pure", "b"}};
  test_chart::add_state(chart, "S", 2, 2);
  test_chart::add_state(chart, "T", 6, 2);
  test_chart::add_transition(chart, -1, 0, plx_tpen_transition::kind_strong);
  // There are two transitions from S to T, one on a and one on b; with both pressed, the step
  // fails because both can fire.
  test_chart::add_transition(chart, {.source = 0, .target = 1, .condition = "a"});
  test_chart::add_transition(chart, {.source = 0, .target = 1, .condition = "b"});
  pellox::sim::session_load loaded = sim_session::load(chart, "");
  ASSERT_TRUE(loaded) << loaded.message;
  sim_session& s = *loaded.session;
  // Instant 1 only takes the initial transition into S.
  s.step();
  s.press("a");
  s.press("b");
  const auto& r = s.step();
  ASSERT_TRUE(r.failed);
  ASSERT_NE(s.failure(), nullptr);
  EXPECT_NE(s.failure()->failure.find("several transitions can fire in state S"), std::string::npos)
      << s.failure()->failure;
  EXPECT_EQ(s.trace().size(), 1U) << "the failed instant is not in the trace";
  EXPECT_TRUE(s.inputs()[0].pressed) << "the inputs stay for the user to change";
  // The failed instant used no number, so the next one is still 2.
  EXPECT_EQ(s.next_number(), 2);
  // Releasing b leaves one transition to fire; the successful step clears the failure and enters
  // T, state 1.
  s.inputs()[1].pressed = false;
  s.step();
  EXPECT_EQ(s.failure(), nullptr);
  EXPECT_EQ(active(s.trace().back().report), std::vector<int>{1});
}

TEST(SimSession, AChartTheEngineRefusesGivesTheEnginesMessage) {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_synccharts);
  chart.def_nom_module("lonely");
  // A one-state chart without an initial transition: the session refuses it with the engine's own
  // message.
  test_chart::add_state(chart, "A", 2, 2);
  const pellox::sim::session_load loaded = sim_session::load(chart, "lonely.plx");
  EXPECT_FALSE(loaded);
  EXPECT_EQ(loaded.message, pellox::sim::reactor::load(chart, "lonely.plx").message);
  EXPECT_NE(loaded.message.find("initial"), std::string::npos) << loaded.message;
}

TEST(SimSession, ReplayOfTheHandWorkedTraceGivesItsOutputTraceByteForByte) {
  auto s = lift_session();
  step_with(*s, {"call"}); // forgotten by the replay
  // The replay starts over, dropping the earlier instant on call, and the written trace equals
  // lift.eso exactly; first_difference -1 means no instant differs.
  const auto outcome = s->replay(test_files::read_file(data + "lift.esi"), "lift.esi");
  EXPECT_FALSE(outcome.refused);
  EXPECT_FALSE(outcome.failed);
  EXPECT_EQ(outcome.first_difference, -1);
  EXPECT_EQ(outcome.message, "");
  EXPECT_EQ(s->eso_text(), test_files::read_file(data + "lift.eso"));
}

TEST(SimSession, ReplayOfAnOutputTraceComparesItsOutputs) {
  auto s = lift_session();
  const std::string eso = test_files::read_file(data + "lift.eso");
  EXPECT_EQ(s->replay(eso, "lift.eso").first_difference, -1) << "its own outputs agree";

  // The third instant's outputs changed by hand.
  std::string wrong = eso;
  // Only the third instant's Output line changes; the trailing spaces in its replacement are
  // absent from the reported message.
  const std::string third = "target_above door_closed\n% Output: motor_up\n";
  const auto at = wrong.find(third);
  ASSERT_NE(at, std::string::npos);
  wrong.replace(at, third.size(), "target_above door_closed\n% Output: motor_down  \n");
  const auto outcome = s->replay(wrong, "wrong.eso");
  EXPECT_EQ(outcome.first_difference, 2);
  EXPECT_EQ(s->shown(), 2) << "the sheet shows the instant that differs";
  EXPECT_EQ(outcome.message, "wrong.eso:11: instant 3 differs: the trace expects \"% Output: "
                             "motor_down\", the chart gives \"% Output: motor_up\"");
  EXPECT_EQ(s->trace().size(), 16U) << "the replay runs to the end";
}

TEST(SimSession, ReplayOfARefusedTraceRunsNothing) {
  auto s = lift_session();
  step_with(*s, {"call"});
  const auto outcome = s->replay("call;\nfloor;\n", "bad.esi");
  EXPECT_TRUE(outcome.refused);
  // rfind with position 0 checks that the message starts with the file and line.
  EXPECT_EQ(outcome.message.rfind("bad.esi:2: ", 0), 0U) << outcome.message;
  EXPECT_EQ(s->trace().size(), 1U);
}

TEST(SimSession, ExpectedOutputsFollowTheInstantsOfTheTrace) {
  // There is one entry per instant or reset: the text of its "% Output:" line with spaces
  // collapsed, or nullopt when it has none or is a reset. "% Output:" alone gives an empty string,
  // and a line after the last ';' belongs to no instant.
  const struct {
    const char* text;
    std::vector<std::optional<String>> expected;
  } cases[] = {
      {"", {}},
      {"a;\nb;", {std::nullopt, std::nullopt}},
      {"a\n% Output: x  y\n% State: S\n;\n! reset;\n;\n% Output:\n;",
       {String("x y"), std::nullopt, std::nullopt, String("")}},
      // A comment's ';' ends no instant; a value's '%' starts no comment.
      {"a(1%) % Output: x ; y\n% Output: z\n;", {String("z")}},
      {"a; % Output: q\n", {std::nullopt}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pellox::sim::expected_outputs(c.text), c.expected) << c.text;
  }
}

TEST(SimSession, RandomInputsPressSomeAndNotOthers) {
  auto s = lift_session();
  // A fixed seed makes the draws repeat from run to run. Over 20 draws of 7 inputs the count can
  // range from 0 to 140; the bounds require, on average, more than one pressed input per draw and
  // fewer than six.
  std::mt19937 random(7);
  int pressed = 0;
  for (int k = 0; k < 20; ++k) {
    s->press_at_random(random);
    for (const auto& input : s->inputs()) {
      pressed += input.pressed ? 1 : 0;
    }
  }
  EXPECT_GT(pressed, 20);
  EXPECT_LT(pressed, 120);
}

TEST(SimSession, AValuedInputCarriesTheValueTextTyped) {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_synccharts);
  chart.def_nom_module("speedy");
  chart.ma_table_inputs() = {{"integer", "speed"}, {"pure", "go"}};
  test_chart::add_state(chart, "S", 2, 2);
  test_chart::add_transition(chart, -1, 0, plx_tpen_transition::kind_strong);
  pellox::sim::session_load loaded = sim_session::load(chart, "");
  ASSERT_TRUE(loaded) << loaded.message;
  sim_session& s = *loaded.session;
  EXPECT_TRUE(s.inputs()[0].valued);
  EXPECT_FALSE(s.inputs()[1].valued);
  // speed is declared integer and so carries a value, while go is pure. The text given with a pure
  // input is dropped, and the valued input is written as speed(3) in both the trace line and the
  // saved text.
  s.press("speed", "3");
  s.press("go", "ignored");
  s.step();
  EXPECT_EQ(s.trace().back().text, "1: speed(3) go  /  -");
  // The first 12 characters are the first instant's input line, "speed(3) go", and its newline.
  EXPECT_EQ(s.eso_text().substr(0, 12), "speed(3) go\n");
}

} // namespace
