// A simulation as the editor runs it, with no toolkit: the reactor, the inputs the
// user has pressed for the next instant, the trace of the instants run so far (each
// with the configuration before it, so that "Back" can go any number of instants
// back), and the replay of an input trace whose expected outputs are compared with
// the outputs the chart gives.
//
//   session_load loaded = sim_session::load(chart, "lift.plx");
//   loaded.session->press("call");
//   loaded.session->step();
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "sim/reactor.hpp"
#include "util/strings.hpp"

namespace pellox::sim {

// An input of the root chart as the panel shows it.
struct session_input {
  String name;
  bool valued = false;  // declared with a type: the value text goes with it
  bool pressed = false; // present in the next instant
  bool keep = false;    // stays pressed after the instant
  String value;
};

// One line of the trace: an instant that ran, or "! reset;".
struct trace_entry {
  bool reset = false;
  int number = 0;          // the instant's number since the start or the last reset
  instant_report report;   // what the instant did (empty for a reset)
  reactor_snapshot before; // the configuration before it
  String text;             // the line as the panel lists it
};

// The outcome of replaying an input trace.
struct replay_outcome {
  bool refused = false; // the trace was not read: nothing ran
  bool failed = false;  // an instant failed: the replay stopped there
  // The first instant whose outputs differ from the trace's "% Output:" line, as
  // its place in the trace entries; -1 when they all agree (or none is given).
  int first_difference = -1;
  String message; // one line for the user; empty when all went well
};

class sim_session;

struct session_load {
  std::unique_ptr<sim_session> session;
  String message; // the engine's reason when the chart cannot be simulated
  explicit operator bool() const { return session != nullptr; }
};

class sim_session {
public:
  static session_load load(const plx_tpen_fichier& chart, const String& chart_file);

  std::vector<session_input>& inputs() { return inputs_; }
  const std::vector<session_input>& inputs() const { return inputs_; }
  // The input of that name pressed (with a value text); false when there is none.
  bool press(const String& name, const String& value = "");
  // Each input pressed, or not, with a chance of one half.
  void press_at_random(std::mt19937& random);

  // Runs one instant with the pressed inputs, then lets go of those not kept.
  // On a failure nothing of the instant happened: the trace is unchanged and the
  // failure stays shown until the next step, back or reset.
  const instant_report& step();
  // Back to the configuration before the last trace entry, which is dropped;
  // false when the trace is empty.
  bool back();
  // The chart starts again at instant 1; the trace records "! reset;".
  void reset();

  const std::vector<trace_entry>& trace() const { return trace_; }
  // The failed instant, while it is shown; null otherwise.
  const instant_report* failure() const { return failure_.failed ? &failure_ : nullptr; }
  // The trace entry whose configuration the sheet shows (the last by default, -1
  // before any); show() picks another.
  int shown() const { return shown_; }
  void show(int entry);
  // The number the next instant will have.
  int next_number() const;

  // The trace as an output trace (ESO), as `-sim` writes it.
  String eso_text() const;
  // Starts again and runs the input trace `text` (ESI) named `file_name`,
  // comparing the outputs with its "% Output:" lines when it has them.
  replay_outcome replay(std::string_view text, const String& file_name);

  const reactor& engine() const { return *engine_; }

private:
  explicit sim_session(std::unique_ptr<reactor> engine);
  void append(const instant_report& report, const reactor_snapshot& before);

  std::unique_ptr<reactor> engine_;
  std::vector<session_input> inputs_;
  std::vector<trace_entry> trace_;
  instant_report failure_;
  int shown_ = -1;
};

// The outputs an output trace's "% Output:" lines expect, one per instant or
// "! reset;" of the trace (in the order of the ESI reader's instants): the names
// after "% Output:" joined by one space, or nothing when the instant has no such
// line (there is then nothing to compare).
std::vector<std::optional<String>> expected_outputs(std::string_view text);
// The outputs of an instant as expected_outputs gives them: "a b".
String outputs_text(const reactor& engine, const instant_report& report);

} // namespace pellox::sim
