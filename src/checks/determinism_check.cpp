// The "Determinism" check: for every state, whether its outgoing transitions,
// once their priorities are applied, can fire together (nondeterminism) and, in
// the automaton models, whether at every instant one of them fires
// (completeness). Conditions become BDDs over the inputs, locals and pres;
// findings are printed as sums of products over those signals.

#include <algorithm>
#include <vector>

#include "bdd/bdd.hpp"
#include "model/plx_tpen_fichier.hpp"

namespace {

// The form users read conflicts in: "a and not b or c".
String sum_of_products(bddpp_manager& manager, const bdd& f) {
  return manager.Print_sop_to_String(" or ", " and ", "not ", "", f, 2);
}

// A "Default" transition (-1) ranks after every other transition of the state;
// "No priority" (0) ranks before every numbered one.
void rank_defaults_last(std::vector<int>& priorities) {
  int highest = 0;
  for (int p : priorities) {
    highest = std::max(highest, p);
  }
  for (int& p : priorities) {
    if (p == plx_tpen_transition::priority_default) {
      p = highest + 1;
    }
  }
}

// Each transition fires only when no transition ranked strictly before it can
// (its own condition minus theirs, unmasked). A transition of rank 0 is never
// hidden, and transitions of equal rank do not hide each other.
std::vector<bdd> masked(bddpp_manager& manager, const std::vector<bdd>& conditions,
                        const std::vector<int>& priorities) {
  std::vector<bdd> result;
  result.reserve(conditions.size());
  for (std::size_t l = 0; l < conditions.size(); ++l) {
    bdd f = conditions[l];
    for (std::size_t k = 0; k < conditions.size(); ++k) {
      if (k != l && priorities[k] >= 0 && priorities[k] < priorities[l]) {
        f = manager.Bdd_and(f, manager.Bdd_not(conditions[k]));
      }
    }
    result.push_back(f);
  }
  return result;
}

} // namespace

int plx_tpen_fichier::test_determinisme(String& report) const {
  report = "";
  if (mon_modele() == model_none) {
    report = "Automaton Model undefined ...";
    return 0;
  }
  int result = 1;
  // Created for this run only: nothing is cached between runs or charts.
  bddpp_manager manager;
  // Outputs and other declarations are not variables: a condition naming them
  // names an unknown signal. A name declared twice stays one variable.
  for (const auto& input : ma_table_inputs()) {
    manager.New_var_last(input.nom());
  }
  for (const auto& local : ma_table_locals()) {
    manager.New_var_last(local.nom());
  }
  for (const auto& pre : ma_table_pres()) {
    manager.New_var_last(pre.prename());
  }
  const bool check_completeness = mon_modele() == model_basic || mon_modele() == model_parallel;

  for (int state = 0; state < nbr_etats(); ++state) {
    const String heading = "ERROR: in state " + ma_table_etats()[state].mon_nom() + " :\n";
    std::vector<bdd> conditions;
    std::vector<int> priorities;
    for (const auto& transition : ma_table_transitions()) {
      if (transition.mon_ident_etat_amont() != state) {
        continue;
      }
      // The parser leaves the code alone for an empty text: presetting it makes
      // a newly drawn transition a parsing error.
      int err = 1;
      bdd f = manager.Parse_expression(transition.ma_receptivite(), &err);
      if (err != 0) {
        report += "PARSING ERROR about transition :" + transition.ma_receptivite() + "\n";
        result = 0;
        continue;
      }
      conditions.push_back(f);
      priorities.push_back(transition.ma_priorite());
    }
    if (conditions.empty()) {
      continue;
    }
    rank_defaults_last(priorities);
    const std::vector<bdd> fires = masked(manager, conditions, priorities);

    if (check_completeness) {
      bdd some = manager.Bdd_zero();
      for (const bdd& f : fires) {
        some = manager.Bdd_or(some, f);
      }
      if (!manager.Bdd_is_tautology(some, 1)) {
        report += heading + "  behavior not defined when " +
                  sum_of_products(manager, manager.Bdd_not(some)) + "\n";
        result = 0;
      }
    }
    for (std::size_t l = 0; l < fires.size(); ++l) {
      for (std::size_t k = l + 1; k < fires.size(); ++k) {
        const bdd both = manager.Bdd_and(fires[l], fires[k]);
        if (!manager.Bdd_is_tautology(both, 0)) {
          report += heading + "  several behaviors possible when " +
                    sum_of_products(manager, both) + "\n\n";
          result = 0;
        }
      }
    }
  }
  return result;
}
