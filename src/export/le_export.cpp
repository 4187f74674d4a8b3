/*
 * Writes a chart as Light Esterel text. An optional data block of types, methods and constants
 * comes first, then the module header with its inputs, outputs, locals, pres and runs, then the
 * automata. A chart with fewer than two components becomes one automaton over every state and
 * transition. Otherwise sub_modules buckets the transitions by component and indexes the signal
 * words found in conditions and action texts. Each component then becomes its own module, whose
 * interface is derived from the words its texts use, and the main module runs them in parallel.
 * Warnings go through tell to an optional sink.
 */
#include "export/le_export.hpp"

#include <ranges>
#include <set>
#include <unordered_map>
#include <vector>

#include "chartfile/number_format.hpp"
#include "export/export_file.hpp"
#include "export/le_words.hpp"
#include "export/text_out.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "model/table_entry.hpp"

namespace {

using signal_set = std::set<plx_declaration_variables>;
using pellox::text_out;

void tell(const plx_warning_sink& warn, const String& text) {
  // An empty sink is allowed: the warning is then dropped.
  if (warn) {
    warn(text);
  }
}

// An identifier that indexes nothing (the chart container refuses such charts
// before exporting) is shown as "?" rather than read out of bounds.
using pellox::table_entry;

// A missing identifier yields a reference to a static "?", so the result outlives the call either
// way.
const String& action_text(const std::vector<String>& actions, int id) {
  static const String unknown = "?";
  const String* text = table_entry(actions, id);
  return text != nullptr ? *text : unknown;
}

const String& state_name(const std::vector<plx_tpen_etat>& states, int id) {
  static const String unknown = "?";
  const plx_tpen_etat* state = table_entry(states, id);
  return state != nullptr ? state->un_nom() : unknown;
}

// Texts are joined by commas without spaces: ids {2, 0} give "text2,text0".
void write_actions(text_out& out, const std::list<int>& ids, const std::vector<String>& actions) {
  bool first = true;
  for (int id : ids) {
    if (!first) {
      out << ',';
    }
    first = false;
    out << action_text(actions, id);
  }
}

void write_le(text_out& out, const plx_declaration_functions& function) {
  out << function.result() << ' ' << function.name() << '(';
  bool first = true;
  for (const String& argument : function.arguments()) {
    if (!first) {
      out << ',';
    }
    first = false;
    out << argument;
  }
  out << ')';
}

void write_le(text_out& out, const plx_declaration_variables& signal) {
  out << signal.nom();
  // A pure signal is written by name alone; any other type follows a colon, as in "S: T".
  if (signal.typev() != "pure") {
    out << ": " << signal.typev();
  }
}

void write_le(text_out& out, const plx_declaration_pres& pre) {
  out << pre.prename() << " : " << pre.actualname();
  // An initial name of "---" is left out; any other follows " $ ".
  if (pre.initialname() != "---") {
    out << " $ " << pre.initialname();
  }
}

void write_le(text_out& out, const plx_declaration_progs& run) {
  // Written as "path": file: module, the path quoted.
  out << '"' << run.chemin() << "\": " << run.nom_fichier() << ": " << run.nom_module();
}

void write_le(text_out& out, const plx_declaration_constants& constant,
              const plx_warning_sink& warn) {
  using constants = plx_declaration_constants;
  // A constant lacking a type or name writes nothing and only warns; write_data_block still adds
  // its "  " and ";", so that entry's line holds just those.
  if (constant.typev().empty() || constant.name().empty()) {
    tell(warn, "internal definition constant error: \"" + constant.typev() + "\",\"" +
                   constant.name() + "\"");
    return;
  }
  const auto& values = constant.values();
  out << constant.typev() << ' ' << constant.name();
  bool other_languages = false;
  // other_languages is true once any value from value_c on is set; it decides whether the default
  // value is written with its name.
  for (int i = constants::value_c; i < constants::nbr_values; ++i) {
    other_languages = other_languages || !values[i].empty();
  }
  // With only the default value set, the output is " := "v""; with another value set too, each
  // value set is written with its name from value_names.
  for (int i = 0; i < constants::nbr_values; ++i) {
    if (values[i].empty()) {
      continue;
    }
    // The default value alone is assigned without a name.
    out << " :"
        << (i != constants::value_default || other_languages ? constants::value_names[i] : "")
        << "= \"" << values[i] << '"';
  }
}

// A coordinate as "%g" writes it.
void write_g(text_out& out, double value) {
  // plx_format_g fills the buffer and returns the length written, which bounds the view.
  char text[64];
  out << std::string_view(text, plx_format_g(text, value));
}

void write_le(text_out& out, const plx_tpen_etat& state,
              const std::vector<plx_declaration_progs>& runs, const std::vector<String>& actions) {
  // Example: "state: S final run M[r] / a,b geometry: <3.0,4.0> 1.0;".
  out << "state: " << state.un_nom();
  if (state.mon_type() == plx_tpen_etat::kind_final) {
    out << " final";
  }
  // -1 means no run at all; any other identifier that designates nothing is written as "run ?".
  if (state.mon_ident_run() != -1) {
    const plx_declaration_progs* run = table_entry(runs, state.mon_ident_run());
    out << " run " << (run != nullptr ? std::string_view(run->nom_module()) : "?");
    if (!state.mes_renomages_param_run().empty()) {
      out << '[' << state.mes_renomages_param_run() << ']';
    }
  }
  if (!state.mes_actions().empty()) {
    out << " / ";
    write_actions(out, state.mes_actions(), actions);
  }
  out << " geometry: <";
  write_g(out, state.ma_posx());
  // The ".0" follows the %g text, so 3 is written as "3.0".
  out << ".0,";
  write_g(out, state.ma_posy());
  out << ".0> 1.0;";
}

void write_le(text_out& out, const plx_tpen_transition& transition,
              const std::vector<plx_tpen_etat>& states, const std::vector<String>& actions,
              const plx_warning_sink& warn) {
  const int source = transition.mon_ident_etat_amont();
  const int target = transition.mon_ident_etat_aval();
  const int priority = transition.ma_priorite();
  const String& condition = transition.ma_receptivite();
  // A negative source writes "initial-> " and a negative target writes "final-> ", both in that
  // order when both are negative; neither end is then named.
  if (source < 0) {
    out << "initial-> ";
  }
  if (target < 0) {
    out << "final-> ";
  }
  if (source >= 0) {
    out << state_name(states, source) << ' ';
  }
  // priority_default writes "other", priority_none writes nothing, and any other priority writes
  // its number.
  if (priority == plx_tpen_transition::priority_default) {
    out << "other ";
  } else if (priority != plx_tpen_transition::priority_none) {
    out << priority << ' ';
  }
  // Both forms start and end with a space, so after a source name the text holds two spaces: "S
  // [c] ".
  if (data_LE_expression(condition)) {
    out << " [value:" << condition << "] ";
  } else {
    out << " [" << condition << "] ";
  }
  if (!transition.mes_actions().empty()) {
    out << "/ ";
    write_actions(out, transition.mes_actions(), actions);
  }
  if (target >= 0) {
    // The condition already ends with a space; the actions do not.
    if (!transition.mes_actions().empty()) {
      out << ' ';
    }
    // A suspend transition is written as a plain arrow with a warning; any other unknown kind
    // writes "->" with no space before the target and warns too.
    switch (transition.mon_type_trans()) {
    case plx_tpen_transition::kind_weak:
      out << "weak-> ";
      break;
    case plx_tpen_transition::kind_strong:
      out << "strong-> ";
      break;
    case plx_tpen_transition::kind_normal_termination:
      out << "normalterm-> ";
      break;
    case plx_tpen_transition::kind_suspend:
      out << "-> ";
      tell(warn, pellox::le_warning_suspend);
      break;
    default:
      out << "->";
      tell(warn, pellox::le_warning_abnormal);
      break;
    }
    out << state_name(states, target);
  }
  // Transition geometry gets no ".0" suffix and no size: "<2.5,4>;".
  out << " geometry: <";
  write_g(out, transition.posx_receptivite());
  out << ",";
  write_g(out, transition.posy_receptivite());
  out << ">;";
}

// One record per line, every line but the last ended by `separator`.
template <typename T>
void write_lines(text_out& out, const std::vector<T>& records, const char* separator) {
  // With separator ",", records a and b give "a,\nb\n".
  for (std::size_t i = 0; i < records.size(); ++i) {
    write_le(out, records[i]);
    if (i + 1 < records.size()) {
      out << separator;
    }
    out << '\n';
  }
}

void write_data_block(text_out& out, const plx_tpen_fichier& chart, const plx_warning_sink& warn) {
  const auto& types = chart.ma_table_types();
  const auto& functions = chart.ma_table_functions();
  const auto& constants = chart.ma_table_constants();
  // A chart with no types, functions or constants writes no data block at all.
  if (types.empty() && functions.empty() && constants.empty()) {
    return;
  }
  out << "data:\n";
  if (!types.empty()) {
    out << "Type: ";
    for (std::size_t i = 0; i < types.size(); ++i) {
      out << (i > 0 ? ", " : "") << types[i];
    }
    out << ";\n";
  }
  if (!functions.empty()) {
    out << "Method:\n";
    for (std::size_t i = 0; i < functions.size(); ++i) {
      out << "  ";
      write_le(out, functions[i]);
      // Every method line but the last ends with "; " before its newline.
      out << (i + 1 < functions.size() ? "; \n" : ";\n");
    }
  }
  if (!constants.empty()) {
    out << "Constant:\n";
    for (const plx_declaration_constants& constant : constants) {
      out << "  ";
      write_le(out, constant, warn);
      out << ";\n";
    }
  }
  out << "end data\n\n";
}

void write_runs(text_out& out, const plx_tpen_fichier& chart) {
  const auto& runs = chart.ma_table_progs_externes();
  if (runs.empty()) {
    return;
  }
  // write_lines puts ";" between the records; the last record's ";" comes on its own line after
  // the list.
  out << "Run:\n";
  write_lines(out, runs, ";");
  out << ";\n";
}

void write_interface(text_out& out, const plx_tpen_fichier& chart) {
  // A section appears only when its count is positive; Local and Pre keep a space after the
  // keyword and end with a blank line.
  if (chart.nbr_inputs() > 0) {
    out << "Input:\n";
    write_lines(out, chart.ma_table_inputs(), ",");
    out << ";\n";
  }
  if (chart.nbr_outputs() > 0) {
    out << "Output:\n";
    write_lines(out, chart.ma_table_outputs(), ",");
    out << ";\n";
  }
  if (chart.nbr_locals() > 0) {
    out << "Local: \n";
    write_lines(out, chart.ma_table_locals(), ",");
    out << ";\n\n";
  }
  if (chart.nbr_pres() > 0) {
    out << "Pre: \n";
    write_lines(out, chart.ma_table_pres(), ",");
    out << ";\n\n";
  }
  write_runs(out, chart);
}

// One automaton: the states, then the transitions given by identifier, each in
// the order given; true when one of the transitions is initial. Identifiers that
// designate nothing are skipped.
template <typename StateIds, typename TransitionIds>
bool write_automaton(text_out& out, const plx_tpen_fichier& chart, const StateIds& state_ids,
                     const TransitionIds& transition_ids, const plx_warning_sink& warn) {
  const auto& states = chart.ma_table_etats();
  const auto& transitions = chart.ma_table_transitions();
  const auto& actions = chart.ma_table_actions();
  out << "automaton\n";
  // State identifiers come from the caller, so an identifier out of the table's range is skipped
  // rather than read.
  for (const auto s : state_ids) {
    if (const plx_tpen_etat* state = table_entry(states, static_cast<int>(s))) {
      write_le(out, *state, chart.ma_table_progs_externes(), actions);
      // Each state and transition line ends with " \n".
      out << " \n";
    }
  }
  out << "\ntransition:\n";
  bool initial_found = false;
  for (const auto t : transition_ids) {
    if (const plx_tpen_transition* transition = table_entry(transitions, static_cast<int>(t))) {
      write_le(out, *transition, states, actions, warn);
      out << " \n";
      // Only the transitions actually written can make the result true.
      initial_found = initial_found || transition->est_initiale();
    }
  }
  out << "end\n\n";
  return initial_found;
}

// The whole chart as one automaton.
void write_single_automaton(text_out& out, const plx_tpen_fichier& chart,
                            const plx_warning_sink& warn) {
  // iota(0, n) visits every state and transition in table order; this path warns with the plain
  // no-initial text, not the per-component list.
  if (!write_automaton(out, chart, std::views::iota(0, chart.nbr_etats()),
                       std::views::iota(0, chart.nbr_transitions()), warn)) {
    tell(warn, pellox::le_warning_no_initial);
  }
}

// What the sub-modules share: the components' transitions, and the indexes of
// the declarations their interfaces are derived from.
class sub_modules {
public:
  // bucket_transitions runs first, then both word indexes are filled, then the per-action lookups.
  // input_seen_ and output_seen_ are sized last, once the indexes hold every declaration.
  explicit sub_modules(const plx_tpen_fichier& chart) : chart_(chart) {
    bucket_transitions();
    for (const plx_declaration_variables& local : chart.ma_table_locals()) {
      // A local enters both indexes, since conditions and action texts may each name it.
      condition_names_.add(local);
      action_names_.add(local);
    }
    for (const plx_declaration_variables& input : chart.ma_table_inputs()) {
      condition_names_.add(input);
    }
    for (const plx_declaration_variables& output : chart.ma_table_outputs()) {
      action_names_.add(output);
    }
    // A pre takes the type of the output it follows (the last one of that name).
    std::unordered_map<String, String> output_types;
    for (const plx_declaration_variables& output : chart.ma_table_outputs()) {
      // A later output of the same name overwrites an earlier one, hence the last one's type.
      output_types[output.nom()] = output.typev();
    }
    for (const plx_declaration_pres& pre : chart.ma_table_pres()) {
      const auto found = output_types.find(pre.actualname());
      // A pre with no output of its actual name gets an empty type; its name is the prename.
      pres_.emplace_back(found != output_types.end() ? found->second : String(), pre.prename());
    }
    // An action text is met once per state and transition that emits it: its
    // words are looked up once.
    const auto& actions = chart.ma_table_actions();
    action_outputs_.resize(actions.size());
    for (std::size_t id = 0; id < actions.size(); ++id) {
      // action_outputs_[id] holds the action_names_ positions found in the text of action id.
      action_names_.find(actions[id], action_outputs_[id]);
    }
    // The lookup of the "?" that action_text gives for -1 serves every action identifier with no
    // text.
    action_names_.find(action_text(actions, -1), unknown_action_outputs_);
    // Zero means no component has found the declaration yet, since marks start at 1.
    input_seen_.assign(condition_names_.size(), 0);
    output_seen_.assign(action_names_.size(), 0);
  }

  // Example, module M with three components: "run M_run0", "||", "run M_run1", "||", "run M_run2",
  // "end", then the three modules in order.
  void write(text_out& out, const String& module, const plx_warning_sink& warn) const {
    const auto& components = chart_.mes_composantes();
    for (std::size_t j = 0; j < components.size(); ++j) {
      if (j > 0) {
        out << "||\n";
      }
      out << "run " << module << "_run" << j << '\n';
    }
    out << "end\n\n";
    // One warning for them all, after the text: a user saving a chart of many
    // automata is told once, and learns which ones.
    std::vector<String> without_initial;
    for (std::size_t j = 0; j < components.size(); ++j) {
      if (!write_one(out, module, j, warn)) {
        // A component with no states, or whose first state designates nothing, is named without a
        // first state.
        const plx_tpen_etat* first = components[j].empty()
                                         ? nullptr
                                         : table_entry(chart_.ma_table_etats(), components[j][0]);
        without_initial.push_back(
            pellox::le_automaton_name(module, j, first != nullptr ? first->mon_nom() : String()));
      }
    }
    if (!without_initial.empty()) {
      tell(warn, pellox::le_warning_no_initial_components(without_initial));
    }
  }

private:
  // The transitions touching each component, in transition table order, found in
  // one pass over the table.
  void bucket_transitions() {
    const auto& components = chart_.mes_composantes();
    const std::size_t nbr_states = chart_.ma_table_etats().size();
    // components_of_state[s] lists the components that hold state s; the back() check drops
    // repeats of s within one component, since component j's entries are pushed only during its
    // own pass.
    std::vector<std::vector<std::size_t>> components_of_state(nbr_states);
    for (std::size_t j = 0; j < components.size(); ++j) {
      for (int s : components[j]) {
        // Out-of-range state identifiers fall in no bucket.
        if (s < 0 || static_cast<std::size_t>(s) >= nbr_states) {
          continue;
        }
        auto& of = components_of_state[static_cast<std::size_t>(s)];
        if (of.empty() || of.back() != j) {
          of.push_back(j);
        }
      }
    }
    transitions_.assign(components.size(), {});
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    // last_added[j] is the last transition put in component j's list, so a transition with both
    // ends in j, a self loop for example, is added once.
    std::vector<std::size_t> last_added(components.size(), none);
    const auto& transitions = chart_.ma_table_transitions();
    for (std::size_t t = 0; t < transitions.size(); ++t) {
      for (int end :
           {transitions[t].mon_ident_etat_amont(), transitions[t].mon_ident_etat_aval()}) {
        if (end < 0 || static_cast<std::size_t>(end) >= nbr_states) {
          continue;
        }
        for (std::size_t j : components_of_state[static_cast<std::size_t>(end)]) {
          if (last_added[j] != t) {
            last_added[j] = t;
            transitions_[j].push_back(t);
          }
        }
      }
    }
  }

  // The outputs found in the text of action `id`.
  const std::vector<std::size_t>& outputs_of_action(int id) const {
    // An action identifier with no text maps to the positions found in "?".
    return table_entry(chart_.ma_table_actions(), id) != nullptr
               ? action_outputs_[static_cast<std::size_t>(id)]
               : unknown_action_outputs_;
  }

  // The declarations found go into the sets once each: a component's texts name
  // the same few signals over and over, and a set insertion compares names.
  void derive_interface(std::size_t j, signal_set& inputs, signal_set& outputs) const {
    const auto& transitions = chart_.ma_table_transitions();
    // Every pre is declared by a component that has at least one transition.
    if (!transitions_[j].empty()) {
      inputs.insert(pres_.begin(), pres_.end());
    }
    // The components are written one after the other: j + 1 marks this one's.
    const std::size_t mark = j + 1;
    std::vector<std::size_t> found_inputs;
    std::vector<std::size_t> found_outputs;
    std::vector<std::size_t> found;
    // take appends each position not yet marked with this component's mark, in first-found order.
    // A signal named by three transitions of component 0 is marked 1 once and listed once.
    const auto take = [mark](const std::vector<std::size_t>& positions,
                             std::vector<std::size_t>& seen, std::vector<std::size_t>& into) {
      for (std::size_t p : positions) {
        if (seen[p] != mark) {
          seen[p] = mark;
          into.push_back(p);
        }
      }
    };
    for (std::size_t t : transitions_[j]) {
      const plx_tpen_transition& transition = transitions[t];
      found.clear();
      // found is cleared before each lookup, and only the locals and inputs are searched in a
      // condition.
      condition_names_.find(transition.ma_receptivite(), found);
      take(found, input_seen_, found_inputs);
      for (int id : transition.mes_actions()) {
        take(outputs_of_action(id), output_seen_, found_outputs);
      }
    }
    const auto& states = chart_.ma_table_etats();
    const auto& runs = chart_.ma_table_progs_externes();
    // States that run the same module with the same renaming add the same signals.
    std::set<std::pair<int, std::string_view>> runs_added;
    // The component's states are visited in its list's order; their actions add outputs just as
    // the transitions' actions do.
    for (int s : chart_.mes_composantes()[j]) {
      const plx_tpen_etat* state = table_entry(states, s);
      if (state == nullptr) {
        continue;
      }
      for (int id : state->mes_actions()) {
        take(outputs_of_action(id), output_seen_, found_outputs);
      }
      const plx_declaration_progs* run = table_entry(runs, state->mon_ident_run());
      // runs_added keys on the run identifier and the renaming text. A repeated pair is skipped,
      // while the same module under another renaming adds its signals again under the new names.
      if (run == nullptr ||
          !runs_added.emplace(state->mon_ident_run(), state->mes_renomages_param_run()).second) {
        continue;
      }
      for (const plx_declaration_variables& signal : run->my_inputs_list()) {
        // Each run signal keeps its declared type and takes the name renaming_signal_run_instance
        // gives it for this state.
        inputs.emplace(signal.typev(), state->renaming_signal_run_instance(signal.nom()));
      }
      for (const plx_declaration_variables& signal : run->my_outputs_list()) {
        outputs.emplace(signal.typev(), state->renaming_signal_run_instance(signal.nom()));
      }
    }
    // Positions become records only here; the std::set keeps one of any records that compare
    // equal, including one already added from a run.
    for (std::size_t p : found_inputs) {
      inputs.insert(condition_names_.record(p));
    }
    for (std::size_t p : found_outputs) {
      outputs.insert(action_names_.record(p));
    }
  }

  // Signals come out in the set's order, not in the order found, separated by ",\n"; an empty set
  // writes no section.
  static void write_set(text_out& out, const char* keyword, const signal_set& signals) {
    if (signals.empty()) {
      return;
    }
    out << keyword << '\n';
    bool first = true;
    for (const plx_declaration_variables& signal : signals) {
      if (!first) {
        out << ",\n";
      }
      first = false;
      write_le(out, signal);
    }
    out << ";\n\n";
  }

  // True when the automaton has an initial transition.
  bool write_one(text_out& out, const String& module, std::size_t j,
                 const plx_warning_sink& warn) const {
    // Every sub-module repeats the chart's whole Run section, not only the runs its own states
    // use.
    out << "module " << module << "_run" << j << " : \n";
    signal_set inputs;
    signal_set outputs;
    derive_interface(j, inputs, outputs);
    write_set(out, "Input:", inputs);
    write_set(out, "Output:", outputs);
    write_runs(out, chart_);

    // The component's state list and its transition bucket are both given as identifiers;
    // write_automaton skips those that designate nothing.
    return write_automaton(out, chart_, chart_.mes_composantes()[j], transitions_[j], warn);
  }

  // Held by reference: the chart must outlive this object, which le_write_chart builds as a
  // temporary.
  const plx_tpen_fichier& chart_;
  // transitions_[j]: positions in the transition table of the transitions with an end in component
  // j.
  std::vector<std::vector<std::size_t>> transitions_;
  pellox::le_word_index condition_names_; // locals and inputs
  pellox::le_word_index action_names_;    // locals and outputs
  std::vector<plx_declaration_variables> pres_;
  std::vector<std::vector<std::size_t>> action_outputs_; // by action identifier
  std::vector<std::size_t> unknown_action_outputs_;      // of the text shown for no action
  // For each declaration of the indexes, the last component (its number + 1)
  // that found it.
  mutable std::vector<std::size_t> input_seen_;
  // Mutable because the const derive_interface marks what it finds. The marks need no reset
  // between components, since each component uses its own value j + 1.
  mutable std::vector<std::size_t> output_seen_;
};

} // namespace

std::ostream& operator<<(std::ostream& out, const plx_declaration_functions& function) {
  text_out text(out);
  write_le(text, function);
  return out;
}

bool data_LE_expression(const String& condition) {
  // "<=", ">=" contain "<" or ">"; they are listed for what they mean.
  for (const char* test : {"#", "<", ">", "<=", ">=", "==", "!="}) {
    // Example: "x<3" matches "<"; "a and b" matches none.
    if (condition.find(test) != String::npos) {
      return true;
    }
  }
  return false;
}

// Each member put_le wraps the stream in a text_out and defers to the matching write_le.
void plx_declaration_variables::put_le(std::ostream& out) const {
  text_out text(out);
  write_le(text, *this);
}

void plx_declaration_pres::put_le(std::ostream& out) const {
  text_out text(out);
  write_le(text, *this);
}

void plx_declaration_progs::put_le(std::ostream& out) const {
  text_out text(out);
  write_le(text, *this);
}

void plx_declaration_constants::put_le(std::ostream& out, const plx_warning_sink& warn) const {
  text_out text(out);
  write_le(text, *this, warn);
}

void plx_tpen_etat::put_le(std::ostream& out, const std::vector<plx_declaration_progs>& runs,
                           const std::vector<String>& actions) const {
  text_out text(out);
  write_le(text, *this, runs, actions);
}

void plx_tpen_transition::put_le(std::ostream& out, const std::vector<plx_tpen_etat>& states,
                                 const std::vector<String>& actions,
                                 const plx_warning_sink& warn) const {
  text_out text(out);
  write_le(text, *this, states, actions, warn);
}

namespace pellox {

String le_warning_no_initial_components(const std::vector<String>& automata) {
  String text = "WARNING: No initial transition found about one of automata at least!\n"
                "Without an initial transition:\n";
  // Each automaton name goes on its own line, indented by two spaces; a blank line precedes the
  // closing sentence.
  for (const String& automaton : automata) {
    text += "  " + automaton + "\n";
  }
  return text + "\nle code generation will be incomplete ...";
}

// Example: module M, component 1 and first state Quiet give "M_run1 (first state "Quiet")"; an
// empty state name leaves the parenthesis out.
String le_automaton_name(const String& module, std::size_t component, const String& first_state) {
  String name = module + "_run" + std::to_string(component);
  if (!first_state.empty()) {
    name += " (first state \"" + first_state + "\")";
  }
  return name;
}

void le_write_chart(std::ostream& stream, const plx_tpen_fichier& chart, const String& module,
                    const plx_warning_sink& warn) {
  text_out out(stream);
  write_data_block(out, chart, warn);
  out << "module " << module << " : \n";
  write_interface(out, chart);
  // Fewer than two components, zero included, writes one automaton over the whole chart.
  if (chart.mes_composantes().size() < 2) {
    write_single_automaton(out, chart, warn);
  } else {
    // The temporary holds a reference to the chart and lives only for this statement.
    sub_modules(chart).write(out, module, warn);
  }
}

} // namespace pellox

// Identifier errors return through why before any text is written; only warnings from the writing
// reach the sink.
bool plx_tpen_fichier::put_le(const String& file, const String& module,
                              const plx_warning_sink& warn, String* why) const {
  return pellox::export_chart_file(
      *this, file, [&](std::ostream& out) { pellox::le_write_chart(out, *this, module, warn); },
      why);
}
