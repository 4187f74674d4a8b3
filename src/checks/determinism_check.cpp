// The "Determinism" check: for every state, whether its outgoing transitions,
// once their priorities are applied, can fire together (nondeterminism) and, in
// the automaton models, whether at every instant one of them fires
// (completeness). Conditions become BDDs over the inputs, locals and pres;
// findings are printed as sums of products over those signals.

#include <pthread.h>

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

// The diagram operations and the prime search recurse once per variable of the
// functions they meet. Up to this many variables the caller's stack (8 MB for a
// program's main thread) holds them; beyond it the check runs on a thread of
// its own whose stack is sized after the number of variables.
constexpr std::size_t variables_on_caller_stack = 2000;
constexpr std::size_t stack_base = std::size_t{16} << 20;
constexpr std::size_t stack_per_variable = std::size_t{4} << 10;

// Runs `body` on a new thread with a stack of `bytes` and waits for it; runs it
// here when no such thread can be made.
template <typename Body> void run_with_stack(std::size_t bytes, Body& body) {
  pthread_attr_t attributes;
  pthread_t thread;
  bool started = false;
  if (pthread_attr_init(&attributes) == 0) {
    auto trampoline = [](void* argument) -> void* {
      (*static_cast<Body*>(argument))();
      return nullptr;
    };
    started = pthread_attr_setstacksize(&attributes, bytes) == 0 &&
              pthread_create(&thread, &attributes, trampoline, &body) == 0;
    pthread_attr_destroy(&attributes);
  }
  if (started) {
    pthread_join(thread, nullptr);
  } else {
    body();
  }
}

// The outgoing transitions of every state, in table order.
std::vector<std::vector<const plx_tpen_transition*>>
transitions_by_source(const plx_tpen_fichier& chart) {
  std::vector<std::vector<const plx_tpen_transition*>> by_source(
      static_cast<std::size_t>(std::max(chart.nbr_etats(), 0)));
  for (const auto& transition : chart.ma_table_transitions()) {
    const int source = transition.mon_ident_etat_amont();
    if (source >= 0 && source < chart.nbr_etats()) {
      by_source[static_cast<std::size_t>(source)].push_back(&transition);
    }
  }
  return by_source;
}

// One run of the check. `reasons` receives the condition parser's diagnostics.
int determinism_run(const plx_tpen_fichier& chart, String& report,
                    const plx_warning_sink& reasons) {
  int result = 1;
  // Created for this run only: nothing is cached between runs or charts.
  bddpp_manager manager;
  // Outputs and other declarations are not variables: a condition naming them
  // names an unknown signal. A name declared twice stays one variable.
  for (const auto& input : chart.ma_table_inputs()) {
    manager.New_var_last(input.nom());
  }
  for (const auto& local : chart.ma_table_locals()) {
    manager.New_var_last(local.nom());
  }
  for (const auto& pre : chart.ma_table_pres()) {
    manager.New_var_last(pre.prename());
  }
  const int model = chart.mon_modele();
  const bool check_completeness =
      model == plx_tpen_fichier::model_basic || model == plx_tpen_fichier::model_parallel;
  const auto by_source = transitions_by_source(chart);

  for (int state = 0; state < chart.nbr_etats(); ++state) {
    std::vector<bdd> conditions;
    std::vector<int> priorities;
    for (const plx_tpen_transition* transition : by_source[static_cast<std::size_t>(state)]) {
      // The parser leaves the code alone for an empty text: presetting it makes
      // a newly drawn transition a parsing error.
      int err = 1;
      const String& text = transition->ma_receptivite();
      bdd f = manager.Parse_expression(text, &err, reasons);
      if (err != 0) {
        report += "PARSING ERROR about transition :" + text + "\n";
        result = 0;
        continue;
      }
      conditions.push_back(f);
      priorities.push_back(transition->ma_priorite());
    }
    if (conditions.empty()) {
      continue;
    }
    const String heading = "ERROR: in state " + chart.ma_table_etats()[state].mon_nom() + " :\n";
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

int determinism(const plx_tpen_fichier& chart, String& report, const plx_warning_sink& reasons) {
  report = "";
  if (chart.mon_modele() == plx_tpen_fichier::model_none) {
    report = "Automaton Model undefined ...";
    return 0;
  }
  const std::size_t variables = chart.ma_table_inputs().size() + chart.ma_table_locals().size() +
                                chart.ma_table_pres().size();
  int result = 1;
  auto body = [&chart, &report, &reasons, &result] {
    result = determinism_run(chart, report, reasons);
  };
  if (variables <= variables_on_caller_stack) {
    body();
  } else {
    run_with_stack(stack_base + variables * stack_per_variable, body);
  }
  return result;
}

} // namespace

int plx_tpen_fichier::test_determinisme(String& report) const {
  return determinism(*this, report, plx_warning_sink_cerr());
}

int plx_tpen_fichier::test_determinisme(String& report, const plx_warning_sink& reasons) const {
  return determinism(*this, report, reasons);
}
