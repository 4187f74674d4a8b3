// The reaction engine: a chart, and the charts its states run, loaded into a reactor
// that reacts one instant at a time to the inputs present in that instant.
//
//   load_result loaded = reactor::load(chart, "lift.plx");
//   if (!loaded) { say(loaded.message); }
//   instant_report r = loaded.engine->step({{index_of_call, {}}});
//
// Every chart the root runs is an instance of its own (a chart run by two states
// gives two instances); instance 0 is the root. States, transitions and signals are
// named by their identifiers in their own chart. The conditions are compiled once
// at load; an instant only evaluates them. The reactor never touches the chart it
// was loaded from: it keeps copies.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/plx_tpen_fichier.hpp"
#include "util/strings.hpp"

namespace pellox::sim {

// A state or a transition of one chart instance.
struct element_ref {
  int instance = 0;
  int id = -1;
  bool operator==(const element_ref&) const = default;
};

// One input of the root chart present in an instant: its identifier in the input
// table and the value text, when one was given (kept for display only).
struct present_input {
  int input = -1;
  std::optional<String> value;
};

// An action text performed in the instant, by a state (reacting or entered) or by a
// transition that fired.
struct performed_action {
  int instance = 0;
  bool by_state = false;
  int element = -1; // the state or the transition
  int action = -1;  // identifier in that chart's action table
  bool operator==(const performed_action&) const = default;
};

// The configuration of one automaton after an instant.
struct automaton_configuration {
  int state = -1;                             // -1: the automaton has terminated
  String name;                                // the state's name (un_nom); "-" when terminated
  int child_instance = -1;                    // the chart the state runs, or -1
  std::vector<automaton_configuration> child; // its automata, in component order
};

struct instant_report {
  // The instant failed: nothing of it happened, the configuration is the one before.
  bool failed = false;
  String failure;
  std::vector<element_ref> failure_states;
  std::vector<element_ref> failure_transitions;

  std::vector<present_input> inputs;     // as given to the step
  std::vector<int> present_outputs;      // root output table identifiers, in table order
  std::vector<int> present_locals;       // root local table identifiers, in table order
  std::vector<performed_action> actions; // in the order they were performed
  std::vector<element_ref> fired;        // every transition taken, child charts' included
  std::vector<automaton_configuration> configuration; // the root's automata
  bool terminated = false;                            // every automaton of the root has
};

// What step() needs to carry on from a given point: taken by snapshot(), given back
// to restore() (the editor's "Back").
struct reactor_snapshot {
  std::vector<int> configuration;
  std::vector<std::uint8_t> previous;
  bool first = true;
};

class reactor;
struct reactor_image;

struct load_result {
  std::unique_ptr<reactor> engine;
  // Why the chart cannot be simulated, in one line naming the file, and the run,
  // state or transition at fault.
  String message;
  explicit operator bool() const { return engine != nullptr; }
};

class reactor {
public:
  // Loads `chart`, declared by the chart file `chart_file` ("" for a chart never
  // saved: the runs are then looked for from the current folder). The runs that
  // some state uses are read from their chart files, each read leaving its log
  // beside the chart unless `logs` is false.
  static load_result load(const plx_tpen_fichier& chart, const String& chart_file,
                          bool logs = true);

  ~reactor();
  reactor(const reactor&) = delete;
  reactor& operator=(const reactor&) = delete;

  // Back to before the first instant.
  void reset();
  // Reacts to one instant; `inputs` lists distinct inputs of the root chart.
  instant_report step(const std::vector<present_input>& inputs);

  reactor_snapshot snapshot() const;
  void restore(const reactor_snapshot& snapshot);

  // For a search over every input sequence (the reachability proof): the inputs of
  // the root chart, as input table identifiers in table order, whose presence in the
  // next instant can change what it does from the current configuration. They are
  // those that the conditions of the candidate transitions of every active state read
  // (of the chart and of the charts it runs, through their bindings), and those a
  // pre follows; any other input may be present or absent alike.
  std::vector<int> inputs_that_matter() const;
  // The positions of reactor_snapshot::previous that some pre reads, in increasing
  // order: the other statuses of the snapshot never change a later instant.
  std::vector<int> remembered_statuses() const;
  // The position in reactor_snapshot::previous of the root chart's input, output,
  // local or pre named `name`, or -1. After an instant that succeeded, a position
  // holds that instant's status: present_before() reads it.
  int status_position(const String& name) const;
  bool present_before(int position) const;
  // The same snapshot into one kept by the caller, its tables reused.
  void snapshot(reactor_snapshot& into) const;
  // With lean reports an instant reports only whether it failed, why, and the
  // transitions fired: no inputs, outputs, locals, actions nor configuration.
  void set_lean_reports(bool lean);

  // The chart of an instance (a copy of the one loaded, or of a run's chart file).
  const plx_tpen_fichier& chart(int instance) const;
  int instance_count() const;
  // The instance and the state that run an instance; -1 for the root.
  int parent_instance(int instance) const;
  int parent_state(int instance) const;
  // The chart file an instance was read from ("" for the root of an unsaved chart).
  const String& chart_file(int instance) const;
  // The automata of an instance's chart, in component order: their states.
  const std::vector<std::vector<int>>& automata(int instance) const;
  // The loaded programs and instances as plain tables (for the C code generator).
  reactor_image image() const;

  struct engine;

private:
  explicit reactor(std::unique_ptr<engine> e);
  std::unique_ptr<engine> e_;
};

} // namespace pellox::sim
