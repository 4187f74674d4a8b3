// The undo history on a big chart: 999 edits of a chart of 2,000 states, of the
// kinds a user makes (moves of states and labels, new states and transitions,
// deletions that renumber the states and transitions behind them, a state's
// dialog confirmed), each recorded as one step. Reports the memory the history
// holds (its copy of the present and the 999 steps) beside what 999 full copies
// of the chart would hold, and the time of one step. Goal: under 100 MB.
#include <malloc.h>

#include <list>
#include <memory>

#include <benchmark/benchmark.h>

#include "model/chart_history.hpp"
#include "model/plx_tpen_fichier.hpp"

namespace {

constexpr int chart_states = 2000;
constexpr int edits = 999;

double bytes_in_use() {
  return static_cast<double>(mallinfo2().uordblks);
}

// A chart as the editor grows one: named states on a grid, each with an action,
// a transition to the next state and one back to an earlier one, with
// conditions and label places, a loop on every tenth state.
plx_tpen_fichier make_chart() {
  plx_tpen_fichier c;
  c.def_modele(plx_tpen_fichier::model_synccharts);
  c.def_nom_module("big");
  c.add_fin_action("emit_something");
  for (int s = 0; s < chart_states; ++s) {
    const String name = "state_number_" + std::to_string(s);
    const std::list<int> actions = {0};
    c.add_fin_etat(plx_tpen_etat(plx_tpen_etat::kind_normal, &name, 3.0 * (s % 50), 3.0 * (s / 50),
                                 plx_run_instance(-1, ""), &actions));
  }
  std::list<plx_tpen_transition> transitions;
  for (int s = 0; s < chart_states; ++s) {
    const double x = 3.0 * (s % 50);
    const double y = 3.0 * (s / 50);
    plx_tpen_transition next(s, (s + 1) % chart_states, 1, {}, x + 1.5, y + 0.5);
    next.modif_receptivite("go and not stop");
    transitions.push_back(next);
    plx_tpen_transition back(s, (s * 7) % chart_states, 0, {x + 1, y + 1}, x + 1, y + 1.5);
    back.modif_receptivite("back");
    transitions.push_back(back);
    if (s % 10 == 0) {
      transitions.emplace_back(s, s, 1, std::list<double>{x + 1, y + 1, x + 1, y - 1}, x + 1, y);
    }
  }
  c.parse_transitions(transitions);
  c.raj_pre_post_transitions();
  c.update_simple_connexite();
  return c;
}

// The edit number i, on a chart that changes with them.
void edit(plx_tpen_fichier& c, int i) {
  const int states = c.nbr_etats();
  const int s = (i * 37) % states;
  switch (i % 6) {
  case 0: // a state dragged, with its loops
    c.ma_table_etats()[s].change_ma_posx(c.ma_table_etats()[s].ma_posx() + 1);
    for (plx_tpen_transition& t : c.ma_table_transitions()) {
      if (t.mon_ident_etat_amont() == s && t.mon_ident_etat_aval() == s) {
        t.translation_points(1, 0);
      }
    }
    break;
  case 1: // a label dragged
    c.ma_table_transitions()[(i * 53) % c.nbr_transitions()].modif_coords_condition(i, i);
    break;
  case 2: { // a new state
    const String name = "new_" + std::to_string(i);
    c.add_fin_etat(plx_tpen_etat(plx_tpen_etat::kind_normal, &name, i % 150, 200,
                                 plx_run_instance(-1, ""), nullptr));
    break;
  }
  case 3: // a new transition
    c.add_fin_transition(plx_tpen_transition(s, (s + 5) % states, 1, {}, 1, 1));
    break;
  case 4: // a state deleted with its transitions: everything behind is renumbered
    c.sup_etat(s, [](const String&) {});
    break;
  default: { // a state's dialog confirmed with a new name
    plx_tpen_etat renamed = c.ma_table_etats()[s];
    renamed.replace_nom("renamed_" + std::to_string(i));
    c.ma_table_etats()[s] = renamed;
    break;
  }
  }
  c.change_modif_signature();
}

void BM_history_999_edits_of_2000_states(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto chart = std::make_unique<plx_tpen_fichier>(make_chart());
    const double before_copy = bytes_in_use();
    auto copy = std::make_unique<plx_tpen_fichier>(*chart);
    const double one_copy = bytes_in_use() - before_copy;
    copy.reset();
    const double before = bytes_in_use();
    auto history = std::make_unique<pellox::chart_history>();
    history->start(*chart, chart->nbr_etats());
    state.ResumeTiming();
    for (int i = 0; i < edits; ++i) {
      edit(*chart, i);
      history->record(*chart, chart->nbr_etats());
    }
    state.PauseTiming();
    // The live chart's own growth or shrinking is not the history's.
    const double chart_now = [&] {
      const double b = bytes_in_use();
      auto again = std::make_unique<plx_tpen_fichier>(*chart);
      return bytes_in_use() - b;
    }();
    const double held = bytes_in_use() - before - (chart_now - one_copy);
    state.counters["history_MB"] = held / 1e6;
    state.counters["full_copies_MB"] = one_copy * edits / 1e6;
    state.counters["steps"] = history->undo_steps();
    state.counters["states"] = chart->nbr_etats();
    state.counters["transitions"] = chart->nbr_transitions();
    history.reset();
    chart.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * edits);
}

BENCHMARK(BM_history_999_edits_of_2000_states)->Unit(benchmark::kMillisecond)->Iterations(2);

// Undoing and redoing the 999 steps.
void BM_history_undo_redo_999(benchmark::State& state) {
  plx_tpen_fichier chart = make_chart();
  pellox::chart_history history;
  history.start(chart, chart.nbr_etats());
  for (int i = 0; i < edits; ++i) {
    edit(chart, i);
    history.record(chart, chart.nbr_etats());
  }
  for (auto _ : state) {
    while (history.undo() != nullptr) {
    }
    while (history.redo() != nullptr) {
    }
  }
  state.SetItemsProcessed(state.iterations() * 2 * edits);
}

BENCHMARK(BM_history_undo_redo_999)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
