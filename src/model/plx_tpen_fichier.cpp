/*
 * Holds a chart: its declaration tables, action texts, states and transitions, with states and
 * transitions identified by their table positions. Each editing method, once its input passes its
 * checks, takes a new signature so that the editor can see that the chart changed. Adding or
 * deleting a state or transition keeps each state's post and pre transition lists in step, and
 * deleting a state also removes the transitions that touch it and moves higher state identifiers
 * down. Deleting actions renumbers the action references in states and transitions. The parse_ and
 * adopt_ loaders replace the tables without touching the signature, the per-state lists or the
 * components.
 */
#include "model/plx_tpen_fichier.hpp"

#include <algorithm>

#include "util/platform.hpp"

namespace {

template <typename T> std::vector<T> to_table(const std::list<T>& l) {
  return std::vector<T>(l.begin(), l.end());
}

// The items of from follow those already in to, and from is left empty.
template <typename T> void append_and_clear(std::vector<T>& to, std::vector<T>& from) {
  to.insert(to.end(), from.begin(), from.end());
  from.clear();
}

// Gives every action identifier of every state and transition its image by
// `renumber`, in place.
template <typename F>
void renumber_actions(std::vector<plx_tpen_etat>& states,
                      std::vector<plx_tpen_transition>& transitions, F renumber) {
  // Builds a new list, because states are given their actions back through clear-and-add rather
  // than by in-place editing.
  const auto renumbered = [&](const std::list<int>& ids) {
    std::list<int> result;
    for (int id : ids) {
      result.push_back(renumber(id));
    }
    return result;
  };
  for (plx_tpen_etat& s : states) {
    // The copy is taken before efface_actions because mes_actions returns a reference to the very
    // list that is cleared next.
    const std::list<int> ids = renumbered(s.mes_actions());
    s.efface_actions();
    for (int id : ids) {
      s.add_action(id);
    }
  }
  for (plx_tpen_transition& t : transitions) {
    t.modif_actions(renumbered(t.mes_actions()));
  }
}

// Example: counted(1, "action", "actions") gives "1 action", and 0 or 2 give "0 actions" or "2
// actions".
String counted(int n, const char* singular, const char* plural) {
  return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

} // namespace

plx_tpen_fichier::plx_tpen_fichier() {
  change_modif_signature();
}

plx_tpen_fichier::plx_tpen_fichier(const String& module, int model, const std::list<String>& types,
                                   const std::list<plx_declaration_variables>& inputs,
                                   const std::list<plx_declaration_variables>& sensors,
                                   const std::list<plx_declaration_variables>& outputs,
                                   const std::list<plx_declaration_variables>& locals,
                                   const std::list<plx_declaration_variables>& variables,
                                   const std::list<plx_declaration_progs>& runs,
                                   const std::list<plx_declaration_functions>& functions,
                                   const std::list<plx_declaration_constants>& constants,
                                   const std::list<plx_declaration_pres>& pres,
                                   const std::list<String>& actions)
    : modele_(model), nom_module_(module), types_(to_table(types)), inputs_(to_table(inputs)),
      outputs_(to_table(outputs)), actions_(to_table(actions)), locals_(to_table(locals)),
      variables_(to_table(variables)), sensors_(to_table(sensors)), progs_(to_table(runs)),
      functions_(to_table(functions)), constants_(to_table(constants)), pres_(to_table(pres)) {
  change_modif_signature();
}

void plx_tpen_fichier::change_modif_signature() {
  int stamp = pellox::change_stamp();
  // Two changes within the same microsecond would read the same clock; the
  // stamp must still differ from the previous one, since only inequality tells
  // the editor that the chart changed.
  if (stamp == signature_) {
    stamp = static_cast<int>(static_cast<unsigned>(stamp) + 1u);
  }
  signature_ = stamp;
}

// The signature changes first. Basic and parallel models drop locals, variables, sensors and pres,
// and synccharts drops pres. Inputs and outputs are always kept, and an unknown model is only
// stored.
void plx_tpen_fichier::def_modele(int model) {
  change_modif_signature();
  modele_ = model;
  switch (model) {
  case model_basic:
  case model_parallel:
    locals_.clear();
    variables_.clear();
    sensors_.clear();
    pres_.clear();
    break;
  case model_light_esterel:
    // Light Esterel knows neither variables nor sensors: they become locals and
    // inputs.
    append_and_clear(locals_, variables_);
    append_and_clear(inputs_, sensors_);
    break;
  case model_synccharts:
    pres_.clear();
    break;
  default:
    break;
  }
}

void plx_tpen_fichier::def_nom_module(const String& name) {
  change_modif_signature();
  nom_module_ = name;
}

// A null pointer is taken as an empty type name.
void plx_tpen_fichier::add_type(const char* name) {
  add_type(String(name != nullptr ? name : ""));
}

void plx_tpen_fichier::add_type(const String& name) {
  // The signature changes even when the name is already present and nothing is added.
  change_modif_signature();
  if (std::find(types_.begin(), types_.end(), name) == types_.end()) {
    types_.push_back(name);
  }
}

void plx_tpen_fichier::add_fin_etat(const plx_tpen_etat& state) {
  change_modif_signature();
  // The new state's identifier is the table size before the push, and the state starts as its own
  // one-member component.
  const int id = nbr_etats();
  etats_.push_back(state);
  composantes_.push_back({id});
}

void plx_tpen_fichier::add_fin_transition(const plx_tpen_transition& transition) {
  change_modif_signature();
  const int id = nbr_transitions();
  // capacite_transitions_ is a count kept by this class, apart from the vector's own capacity.
  // From 0 it becomes 1, and then id 1 makes it 2 and id 2 makes it 4.
  if (capacite_transitions_ < 1) {
    capacite_transitions_ = 1;
  }
  // Doubles when full (more than once only if the table was filled directly).
  while (id >= capacite_transitions_) {
    capacite_transitions_ *= 2;
  }
  transitions_.push_back(transition);
  const int source = transition.mon_ident_etat_amont();
  const int target = transition.mon_ident_etat_aval();
  // Ends outside the state table, such as -1 for a transition with no source or no target, link to
  // no state.
  if (source >= 0 && source < nbr_etats()) {
    etats_[source].add_post_transition(id);
  }
  if (target >= 0 && target < nbr_etats()) {
    etats_[target].add_pre_transition(id);
  }
  // Called last, once the transition and its state links are in place.
  update_simple_connexite();
}

// Returns the chart so that several additions can be chained.
plx_tpen_fichier& plx_tpen_fichier::add_fin_action(const String& text) {
  change_modif_signature();
  actions_.push_back(text);
  return *this;
}

void plx_tpen_fichier::sup_etat(int state, const plx_warning_sink& warn) {
  // Out of range, only a warning is given: no signature and no change.
  if (state < 0 || state >= nbr_etats()) {
    warn("ERROR in plx_tpen_fichier::sup_etat: out of range");
    return;
  }
  change_modif_signature();
  const int count = nbr_transitions();
  if (count > 0) {
    // The transitions to drop are read from the state's own post and pre lists, so those lists
    // must be current. A self-loop appears in both lists and is marked twice, which does no harm.
    std::vector<char> doomed(count, 0);
    for (const std::list<int>* ids :
         {&etats_[state].mes_transitions_post(), &etats_[state].mes_transitions_pre()}) {
      for (int id : *ids) {
        if (id >= 0 && id < count) {
          doomed[id] = 1;
        }
      }
    }
    // The survivors are compacted in order. Example: with 4 transitions and 1 doomed, 0 stays, 2
    // moves to 1 and 3 moves to 2, and the table is cut to 3.
    int kept = 0;
    for (int j = 0; j < count; ++j) {
      if (!doomed[j]) {
        if (kept != j) {
          transitions_[kept] = std::move(transitions_[j]);
        }
        ++kept;
      }
    }
    transitions_.resize(kept);
  }
  // The state is erased only after its transition lists have been read above.
  etats_.erase(etats_.begin() + state);
  // The state identifiers above the deleted one move down by one. Example: deleting state 2 turns
  // 5 into 4, while -1 and identifiers below 2 stay as they are.
  for (plx_tpen_transition& t : transitions_) {
    if (t.mon_ident_etat_amont() > state) {
      t.modif_ident_etat_amont(t.mon_ident_etat_amont() - 1);
    }
    if (t.mon_ident_etat_aval() > state) {
      t.modif_ident_etat_aval(t.mon_ident_etat_aval() - 1);
    }
  }
  // Rebuilt because both the transition positions and the state positions have moved.
  raj_pre_post_transitions();
  update_simple_connexite();
}

void plx_tpen_fichier::sup_transition(int transition, const plx_warning_sink& warn) {
  if (transition < 0 || transition >= nbr_transitions()) {
    warn("ERROR in plx_tpen_fichier::sup_transition: out of range");
    return;
  }
  change_modif_signature();
  // The later transitions shift down by one, so every state's pre and post lists must be rebuilt.
  transitions_.erase(transitions_.begin() + transition);
  raj_pre_post_transitions();
  update_simple_connexite();
}

void plx_tpen_fichier::sup_action(int action) {
  // An out-of-range identifier is ignored silently, with no warning and no signature.
  if (action < 0 || action >= nbr_actions()) {
    return;
  }
  change_modif_signature();
  // Every identifier above the deleted one moves down by one; references to
  // the deleted one itself are left as they are (they now designate the text
  // that followed it).
  const auto renumber = [action](int id) { return id > action ? id - 1 : id; };
  renumber_actions(etats_, transitions_, renumber);
  actions_.erase(actions_.begin() + action);
}

// Removes every action text that no state or transition refers to, and renumbers the references to
// match. An empty table, or one with nothing unused, returns without a new signature.
void plx_tpen_fichier::internal_raj_actions() {
  const int count = nbr_actions();
  if (count == 0) {
    return;
  }
  std::vector<char> used(count, 0);
  const auto mark = [&](const std::list<int>& ids) {
    for (int id : ids) {
      // Identifiers outside the table mark nothing.
      if (id >= 0 && id < count) {
        used[id] = 1;
      }
    }
  };
  for (const plx_tpen_etat& s : etats_) {
    mark(s.mes_actions());
  }
  for (const plx_tpen_transition& t : transitions_) {
    mark(t.mes_actions());
  }
  // unused_below[u]: number of unused actions with an identifier below u. An
  // identifier u moves down by that much, as if the unused actions were deleted
  // one by one from the highest down.
  std::vector<int> unused_below(count + 1, 0);
  for (int a = 0; a < count; ++a) {
    // Example: with used {1,0,1,1}, unused_below becomes {0,0,1,1,1}, so identifier 0 stays 0, 2
    // becomes 1 and 3 becomes 2.
    unused_below[a + 1] = unused_below[a] + (used[a] ? 0 : 1);
  }
  if (unused_below[count] == 0) {
    return;
  }
  change_modif_signature();
  const auto renumber = [&](int id) {
    // Negative identifiers are kept as they are.
    if (id < 0) {
      return id;
    }
    // Identifiers at or beyond count shift down by the total number of unused actions,
    // unused_below[count].
    return id - unused_below[std::min(id, count)];
  };
  renumber_actions(etats_, transitions_, renumber);
  int kept = 0;
  // The kept texts are compacted in their old order, which matches the renumbering above.
  for (int a = 0; a < count; ++a) {
    if (used[a]) {
      if (kept != a) {
        actions_[kept] = std::move(actions_[a]);
      }
      ++kept;
    }
  }
  actions_.resize(kept);
}

// Rebuilt from scratch from each transition's ends, so each list follows transition order, and
// ends outside the state table are skipped.
void plx_tpen_fichier::raj_pre_post_transitions() {
  for (plx_tpen_etat& s : etats_) {
    s.clear_pre_post_transitions();
  }
  const int states = nbr_etats();
  for (int j = 0; j < nbr_transitions(); ++j) {
    const int source = transitions_[j].mon_ident_etat_amont();
    const int target = transitions_[j].mon_ident_etat_aval();
    if (source >= 0 && source < states) {
      etats_[source].add_post_transition(j);
    }
    if (target >= 0 && target < states) {
      etats_[target].add_pre_transition(j);
    }
  }
}

void plx_tpen_fichier::parse_etats(const std::list<plx_tpen_etat>& states) {
  // States are copied as they are, including their stored pre and post lists.
  etats_.assign(states.begin(), states.end());
}

void plx_tpen_fichier::parse_transitions(const std::list<plx_tpen_transition>& transitions) {
  make_room_for_transitions(static_cast<int>(transitions.size()));
  transitions_.assign(transitions.begin(), transitions.end());
}

void plx_tpen_fichier::adopt_etats(std::vector<plx_tpen_etat>&& states) {
  etats_ = std::move(states);
}

void plx_tpen_fichier::adopt_transitions(std::vector<plx_tpen_transition>&& transitions) {
  make_room_for_transitions(static_cast<int>(transitions.size()));
  transitions_ = std::move(transitions);
}

// Example: with a capacity of 8, a count of 5 or 8 leaves 8, and a count of 12 sets it to 12.
void plx_tpen_fichier::make_room_for_transitions(int count) {
  // The table keeps its room when the transitions fit in it; otherwise it is
  // made exactly as large as their number.
  if (count >= capacite_transitions_) {
    capacite_transitions_ = count;
  }
}

// True when every run, state and action identifier is in range, with -1 allowed for a run and for
// a transition's ends. On the first fault found, the text describing it goes to *why when why is
// given.
bool plx_tpen_fichier::identifiers_valid(String* why) const {
  const int states = nbr_etats();
  const int actions = nbr_actions();
  const int runs = nbr_progs_externes();
  // The element is named only once a fault is found: a large chart has many.
  String problem;
  const auto check_actions = [&](const char* kind, int index, const std::list<int>& ids) {
    for (int id : ids) {
      if (id < 0 || id >= actions) {
        problem = String(kind) + " " + std::to_string(index) + ": action " + std::to_string(id) +
                  " does not exist (the chart has " + counted(actions, "action", "actions") + ")";
        return false;
      }
    }
    return true;
  };
  // The loops stop at the first fault through problem.empty(). The return value of check_actions
  // goes unused because the problem text it sets already tells.
  for (int i = 0; i < states && problem.empty(); ++i) {
    const plx_tpen_etat& s = etats_[i];
    const int run = s.mon_ident_run();
    // -1 is the state's mark for running nothing.
    if (run < -1 || run >= runs) {
      problem = "state " + std::to_string(i) + ": run " + std::to_string(run) +
                " does not exist (the chart has " + counted(runs, "run", "runs") + ")";
      break;
    }
    check_actions("state", i, s.mes_actions());
  }
  for (int j = 0; j < nbr_transitions() && problem.empty(); ++j) {
    const plx_tpen_transition& t = transitions_[j];
    const int source = t.mon_ident_etat_amont();
    const int target = t.mon_ident_etat_aval();
    // -1 stands for a transition with no source state, and likewise with no target below.
    if (source < -1 || source >= states) {
      problem = "transition " + std::to_string(j) + ": source state " + std::to_string(source) +
                " does not exist (the chart has " + counted(states, "state", "states") + ")";
      break;
    }
    if (target < -1 || target >= states) {
      problem = "transition " + std::to_string(j) + ": target state " + std::to_string(target) +
                " does not exist (the chart has " + counted(states, "state", "states") + ")";
      break;
    }
    check_actions("transition", j, t.mes_actions());
  }
  if (problem.empty()) {
    return true;
  }
  // why is written only on failure and left as it was on success.
  if (why != nullptr) {
    *why = problem;
  }
  return false;
}

// Lists each declaration that uses the type as a role word and a name, in this order: signals by
// role as in the table, then constants, functions and pres. A function is listed once even when
// the type is both its result and one of its arguments.
std::vector<String> plx_tpen_fichier::type_users(const String& type) const {
  std::vector<String> users;
  const std::pair<const char*, const std::vector<plx_declaration_variables>*> signal_tables[] = {
      {"input ", &inputs_},
      {"output ", &outputs_},
      {"local ", &locals_},
      {"sensor ", &sensors_},
      {"variable ", &variables_}};
  for (const auto& [role, table] : signal_tables) {
    for (const plx_declaration_variables& signal : *table) {
      if (signal.typev() == type) {
        // Each role text ends with a space, giving entries such as "input x".
        users.push_back(role + signal.nom());
      }
    }
  }
  for (const plx_declaration_constants& constant : constants_) {
    if (constant.typev() == type) {
      users.push_back("constant " + constant.name());
    }
  }
  for (const plx_declaration_functions& function : functions_) {
    const auto& arguments = function.arguments();
    if (function.result() == type ||
        std::find(arguments.begin(), arguments.end(), type) != arguments.end()) {
      users.push_back("function " + function.name());
    }
  }
  for (const plx_declaration_pres& pre : pres_) {
    bool uses = false;
    for (const auto& entry : signal_tables) {
      for (const plx_declaration_variables& signal : *entry.second) {
        // A pre uses the type when some signal in any table carries the pre's actual name with
        // that type. The scan goes on after a match, but the pre is still listed only once.
        uses = uses || (signal.nom() == pre.actualname() && signal.typev() == type);
      }
    }
    if (uses) {
      users.push_back("pre " + pre.prename());
    }
  }
  return users;
}
