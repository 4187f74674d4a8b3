// One chart, which is one module: its model, module name, declaration tables,
// states, transitions, the action texts they refer to and the connected
// components of its state graph. It owns everything by value. Every element is
// identified by its position in its table; deleting an element renumbers the
// elements behind it and every reference to them.
//
// The table accessors give direct access to the tables (the chart view reads and
// replaces them); whoever edits a table directly keeps the invariants below:
// - every transition's source and target are -1 or a state identifier;
// - every state's outgoing / incoming list holds exactly the transitions leaving /
//   entering it, in increasing order (raj_pre_post_transitions rebuilds them);
// - every action identifier of a state or transition indexes the action table;
// - every run identifier of a state is -1 or indexes the run table;
// - in models 1, 2 and 3 the components partition the states
//   (update_simple_connexite recomputes them).
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "model/declarations.hpp"
#include "model/plx_tpen_etat.hpp"
#include "model/plx_tpen_transition.hpp"
#include "model/warning_sink.hpp"
#include "util/strings.hpp"

namespace pellox {
class chart_history;
}

class plx_tpen_fichier {
public:
  // Models.
  static constexpr int model_none = -1;
  static constexpr int model_basic = 0;
  static constexpr int model_parallel = 1;
  static constexpr int model_light_esterel = 2;
  static constexpr int model_synccharts = 3;
  // Room of the transition table of a new chart.
  static constexpr int initial_transition_capacity = 8;

  // An empty chart without model; takes a change stamp.
  plx_tpen_fichier();
  // For the chart file reader: the tables are built from the lists, in list
  // order. Note the order: sensors come before outputs. No states or transitions
  // yet (parse_etats, parse_transitions add them); takes a change stamp.
  plx_tpen_fichier(const String& module, int model, const std::list<String>& types,
                   const std::list<plx_declaration_variables>& inputs,
                   const std::list<plx_declaration_variables>& sensors,
                   const std::list<plx_declaration_variables>& outputs,
                   const std::list<plx_declaration_variables>& locals,
                   const std::list<plx_declaration_variables>& variables,
                   const std::list<plx_declaration_progs>& runs,
                   const std::list<plx_declaration_functions>& functions,
                   const std::list<plx_declaration_constants>& constants,
                   const std::list<plx_declaration_pres>& pres, const std::list<String>& actions);
  // Deep copies, the change stamp and the transition capacity included.
  plx_tpen_fichier(const plx_tpen_fichier&) = default;
  plx_tpen_fichier& operator=(const plx_tpen_fichier&) = default;
  plx_tpen_fichier(plx_tpen_fichier&&) = default;
  plx_tpen_fichier& operator=(plx_tpen_fichier&&) = default;
  virtual ~plx_tpen_fichier() = default;

  // -1 none chosen yet, 0 Basic Automaton, 1 Parallel Automata, 2 Light Esterel,
  // 3 SyncCharts.
  virtual int mon_modele() const { return modele_; }
  // Sets the model and drops or merges the tables the model does not use; does not
  // recompute the components.
  virtual void def_modele(int model);

  const String& mon_nom_module() const { return nom_module_; }
  // The chart file this chart was read from or last saved to; "" for a chart never
  // saved. The relative folders of its runs start from that file's folder.
  const String& chart_file() const { return chart_file_; }
  void set_chart_file(const String& file) { chart_file_ = file; }
  void def_nom_module(const String& name);
  // 1 when read from an interface-only file; never cleared once set.
  int encapsulated() const { return encapsulation_; }
  void set_encapsulation() { encapsulation_ = 1; }
  // Changes at every modification; only equality of stamps means anything.
  int modif_signature() const { return signature_; }
  void change_modif_signature();

  // Declaration tables.
  int nbr_types() const { return static_cast<int>(types_.size()); }
  std::vector<String>& ma_table_types() { return types_; }
  const std::vector<String>& ma_table_types() const { return types_; }
  int nbr_inputs() const { return static_cast<int>(inputs_.size()); }
  std::vector<plx_declaration_variables>& ma_table_inputs() { return inputs_; }
  const std::vector<plx_declaration_variables>& ma_table_inputs() const { return inputs_; }
  int nbr_outputs() const { return static_cast<int>(outputs_.size()); }
  std::vector<plx_declaration_variables>& ma_table_outputs() { return outputs_; }
  const std::vector<plx_declaration_variables>& ma_table_outputs() const { return outputs_; }
  int nbr_sensors() const { return static_cast<int>(sensors_.size()); }
  std::vector<plx_declaration_variables>& ma_table_sensors() { return sensors_; }
  const std::vector<plx_declaration_variables>& ma_table_sensors() const { return sensors_; }
  int nbr_locals() const { return static_cast<int>(locals_.size()); }
  std::vector<plx_declaration_variables>& ma_table_locals() { return locals_; }
  const std::vector<plx_declaration_variables>& ma_table_locals() const { return locals_; }
  int nbr_variables() const { return static_cast<int>(variables_.size()); }
  std::vector<plx_declaration_variables>& ma_table_variables() { return variables_; }
  const std::vector<plx_declaration_variables>& ma_table_variables() const { return variables_; }
  int nbr_progs_externes() const { return static_cast<int>(progs_.size()); }
  std::vector<plx_declaration_progs>& ma_table_progs_externes() { return progs_; }
  const std::vector<plx_declaration_progs>& ma_table_progs_externes() const { return progs_; }
  int nbr_functions() const { return static_cast<int>(functions_.size()); }
  std::vector<plx_declaration_functions>& ma_table_functions() { return functions_; }
  const std::vector<plx_declaration_functions>& ma_table_functions() const { return functions_; }
  int nbr_constants() const { return static_cast<int>(constants_.size()); }
  std::vector<plx_declaration_constants>& ma_table_constants() { return constants_; }
  const std::vector<plx_declaration_constants>& ma_table_constants() const { return constants_; }
  int nbr_pres() const { return static_cast<int>(pres_.size()); }
  std::vector<plx_declaration_pres>& ma_table_pres() { return pres_; }
  const std::vector<plx_declaration_pres>& ma_table_pres() const { return pres_; }
  // What uses the type `type`, one name each, in declaration order: "input A",
  // "constant ZERO", "function incr", "pre preA" (a pre through its signal).
  std::vector<String> type_users(const String& type) const;
  // Action texts; states and transitions hold identifiers into this table.
  int nbr_actions() const { return static_cast<int>(actions_.size()); }
  std::vector<String>& ma_table_actions() { return actions_; }
  const std::vector<String>& ma_table_actions() const { return actions_; }

  // States and transitions. The transition table's size is the transition count;
  // capacite_transitions is the room the table keeps (8 for a new chart,
  // doubling when full).
  int nbr_etats() const { return static_cast<int>(etats_.size()); }
  std::vector<plx_tpen_etat>& ma_table_etats() { return etats_; }
  const std::vector<plx_tpen_etat>& ma_table_etats() const { return etats_; }
  int nbr_transitions() const { return static_cast<int>(transitions_.size()); }
  std::vector<plx_tpen_transition>& ma_table_transitions() { return transitions_; }
  const std::vector<plx_tpen_transition>& ma_table_transitions() const { return transitions_; }
  int capacite_transitions() const { return capacite_transitions_; }

  // The generator the chart's new states draw their generated names from: the one
  // it was given, shared with its copies, or else the process-wide one. Pass it to
  // the state constructors.
  plx_name_generator& name_generator() const {
    return names_ != nullptr ? *names_ : plx_name_generator::process();
  }
  void set_name_generator(std::shared_ptr<plx_name_generator> names) { names_ = std::move(names); }

  // Connected components: lists of state identifiers, in the order
  // update_simple_connexite gives.
  const std::vector<std::vector<int>>& mes_composantes() const { return composantes_; }

  // Appends the type unless one of that name exists; takes a new stamp in every case.
  void add_type(const char* name);
  void add_type(const String& name);
  // Appends a copy of the state and the one-state component {its identifier}.
  void add_fin_etat(const plx_tpen_etat& state);
  // Appends a copy, lists it in its states' transition lists, recomputes the
  // components.
  void add_fin_transition(const plx_tpen_transition& transition);
  // Appends the text (duplicates allowed).
  plx_tpen_fichier& add_fin_action(const String& text);
  // Deletes the state and every transition that touches it; renumbers. An
  // identifier out of range changes nothing and is reported in one line to the
  // sink (by default on std::cerr).
  void sup_etat(int state, const plx_warning_sink& warn = plx_warning_sink_cerr());
  void sup_transition(int transition, const plx_warning_sink& warn = plx_warning_sink_cerr());
  // Deletes one action text and renumbers the identifiers above it. References
  // to the deleted action itself are not removed.
  void sup_action(int action);
  // Deletes every action that no state and no transition refers to.
  void internal_raj_actions();
  // Rebuilds the outgoing and incoming lists of all states.
  void raj_pre_post_transitions();
  // For the chart file reader: replace the state / transition table.
  void parse_etats(const std::list<plx_tpen_etat>& states);
  void parse_transitions(const std::list<plx_tpen_transition>& transitions);
  // The same, taking the tables the reader built instead of copying them: a large
  // chart's records are then never copied.
  void adopt_etats(std::vector<plx_tpen_etat>&& states);
  void adopt_transitions(std::vector<plx_tpen_transition>&& transitions);

  // Checks that every identifier held by the chart designates an element: the
  // source and target of every transition (-1 or a state), every action of the
  // states and transitions, every run of the states (-1 or a run). On failure
  // `why` (when not null) receives one line naming the element and the bad
  // identifier, and the result is false.
  bool identifiers_valid(String* why = nullptr) const;

  // Connectivity and layout.
  // Recomputes the components (models 1, 2 and 3; nothing for 0 and -1).
  void update_simple_connexite();
  // The components update_simple_connexite would give, whatever the model.
  std::vector<std::vector<int>> connected_parts() const;
  // Box of each component, in component order, with a 0.5 margin; one side
  // each (pellox::component_boxes gives the four at once).
  std::vector<double> SC_xmin() const;
  std::vector<double> SC_ymin() const;
  std::vector<double> SC_xmax() const;
  std::vector<double> SC_ymax() const;
  // Diameters after reading: 1.0, or room for the module name of the run.
  void normalise_diametre_etats();
  // The diameter of a state that runs `module`: room for the name drawn inside the
  // circle, never below 1.
  static double diameter_for_run(const String& module);
  // Spreads the self-loops of the state evenly around it.
  // A loop with fewer than two points is reported to the sink.
  void homogenise_boucles_etat(int state, const plx_warning_sink& warn = plx_warning_sink_cerr());

  // Chart file writer (src/chartfile). Writes nothing and fails for model -1.
  bool put_plx(const String& file, const String& module, String* why = nullptr) const;
  // Exporters (src/export); warnings go through the sink, which by default prints
  // each text as one line on std::cerr.
  bool put_le(const String& file, const String& module,
              const plx_warning_sink& warn = plx_warning_sink_cerr(), String* why = nullptr) const;
  bool put_xfig(const String& file, const String& module, String* why = nullptr) const;
  // Checks (src/checks): fill the report and return 1 when nothing was found.
  // The condition parser's reasons go to `reasons` (one line each, every reason
  // just before its transition's parsing-error line enters the report); the
  // first form prints them on the standard error stream.
  int test_determinisme(String& report) const;
  int test_determinisme(String& report, const plx_warning_sink& reasons) const;
  int test_exclusion_ES_et_coherence_type_definition_pre(String& report) const;
  // The runs' charts are read with their progress lines on the standard output
  // and the reasons a chart cannot be read on the standard error stream...
  int test_external_progs_io(String& report) const;
  // ... or given to the sinks (an empty sink drops them).
  int test_external_progs_io(String& report, const plx_warning_sink& progress,
                             const plx_warning_sink& messages) const;

private:
  // Undo and redo set the fields a change touched back as they were, stamp and
  // transition capacity included, without the side effects of the setters.
  friend class pellox::chart_history;

  // The transition capacity once the table holds `count` transitions read.
  void make_room_for_transitions(int count);

  int modele_ = model_none;
  String nom_module_;
  String chart_file_;
  int encapsulation_ = 0;
  int signature_ = 0;
  std::vector<plx_tpen_etat> etats_;
  std::vector<plx_tpen_transition> transitions_;
  int capacite_transitions_ = initial_transition_capacity;
  std::vector<std::vector<int>> composantes_;
  std::vector<String> types_;
  std::vector<plx_declaration_variables> inputs_;
  std::vector<plx_declaration_variables> outputs_;
  std::vector<String> actions_;
  std::vector<plx_declaration_variables> locals_;
  std::vector<plx_declaration_variables> variables_;
  std::vector<plx_declaration_variables> sensors_;
  std::vector<plx_declaration_progs> progs_;
  std::vector<plx_declaration_functions> functions_;
  std::vector<plx_declaration_constants> constants_;
  std::vector<plx_declaration_pres> pres_;
  std::shared_ptr<plx_name_generator> names_;
};
