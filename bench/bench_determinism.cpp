// The "Determinism" check on charts generated here: one Light Esterel state with
// k outgoing transitions whose random and/or/not conditions use s inputs
// (random priorities, several seeds per cell), two transitions conditioned by
// the or-chain of s inputs, a self-loop over 60,000 inputs, charts of many
// states, and the condition lexer on long texts. Goal: every case under 1 s.
// determinism_charts.py writes the same kinds of chart as files, to time
// `pellox <chart> -check` and its peak memory. Times are the process's CPU time:
// a check over many signals runs on a thread of its own.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bdd/bdd.hpp"
#include "model/plx_tpen_fichier.hpp"

namespace {

String name_of(const char* prefix, int i) {
  String name = prefix;
  name += std::to_string(i);
  return name;
}

plx_tpen_fichier chart_with_inputs(int model, int inputs) {
  plx_tpen_fichier chart;
  chart.def_modele(model);
  for (int i = 0; i < inputs; ++i) {
    chart.ma_table_inputs().emplace_back("bool", name_of("s", i));
  }
  return chart;
}

void add_state(plx_tpen_fichier& chart, const String& name) {
  chart.ma_table_etats().emplace_back(plx_tpen_etat::kind_normal, &name, 0.0, 0.0,
                                      plx_run_instance(), nullptr);
}

void add_transition(plx_tpen_fichier& chart, int source, int target, const String& condition,
                    int priority) {
  plx_tpen_transition t(source, target, plx_tpen_transition::kind_strong, {}, 0.0, 0.0);
  t.modif_receptivite(condition);
  t.modif_priorite(priority);
  chart.ma_table_transitions().push_back(t);
}

// A random and/or/not condition with `leaves` signal occurrences.
// Built piecewise: the one-expression forms trip a false -Wrestrict in
// optimised GCC 12 builds.
String negated(const String& text) {
  String result = "not ";
  result += text;
  return result;
}

String formula(std::mt19937& rng, int inputs, int leaves) {
  String text;
  if (leaves == 1) {
    text = name_of("s", static_cast<int>(rng() % static_cast<unsigned>(inputs)));
    return rng() % 10 < 3 ? negated(text) : text;
  }
  const int left = 1 + static_cast<int>(rng() % static_cast<unsigned>(leaves - 1));
  text.assign(1, '(');
  text += formula(rng, inputs, left);
  text += rng() % 2 == 0 ? " and " : " or ";
  text += formula(rng, inputs, leaves - left);
  text += ")";
  return rng() % 100 < 15 ? negated(text) : text;
}

plx_tpen_fichier random_state(int k, int s, unsigned seed) {
  std::mt19937 rng(seed * 1000003U + static_cast<unsigned>(k * 101 + s));
  plx_tpen_fichier chart = chart_with_inputs(plx_tpen_fichier::model_light_esterel, s);
  add_state(chart, "S");
  const int max_leaves = std::max(3, s / 4);
  for (int i = 0; i < k; ++i) {
    const int leaves = 2 + static_cast<int>(rng() % static_cast<unsigned>(max_leaves - 1));
    const int priorities[] = {-1, 0, 1, 2, 3};
    add_transition(chart, 0, 0, formula(rng, s, leaves), priorities[rng() % 5]);
  }
  return chart;
}

void run_check(benchmark::State& state, const plx_tpen_fichier& chart) {
  std::size_t report_size = 0;
  for (auto _ : state) {
    String report;
    benchmark::DoNotOptimize(chart.test_determinisme(report));
    report_size = report.size();
  }
  state.counters["report_kB"] = static_cast<double>(report_size) / 1024.0;
}

// One benchmark per seed, so that the worst seed of a cell shows.
void BM_RandomConditions(benchmark::State& state) {
  run_check(state, random_state(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                static_cast<unsigned>(state.range(2))));
}
BENCHMARK(BM_RandomConditions)
    ->ArgNames({"k", "s", "seed"})
    ->ArgsProduct({{4, 16, 64}, {8, 12, 16, 20, 24, 32}, {0, 1, 2, 3, 4}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The hardest cell: states of 64 outgoing transitions each over 24 signals,
// conditions of 2 to 6 signal occurrences with random priorities, so that most
// pairs of a state overlap and the report runs to megabytes. One benchmark per
// seed; the worst seed is the figure to watch (goal: under 1 s).
plx_tpen_fichier dense_chart(int states, int k, int s, unsigned seed) {
  std::mt19937 rng(seed * 7919U + static_cast<unsigned>(states * 1009 + k * 101 + s));
  plx_tpen_fichier chart = chart_with_inputs(plx_tpen_fichier::model_light_esterel, s);
  for (int j = 0; j < states; ++j) {
    add_state(chart, name_of("S", j));
  }
  for (int j = 0; j < states; ++j) {
    for (int i = 0; i < k; ++i) {
      const int leaves = 2 + static_cast<int>(rng() % 5U);
      const int priorities[] = {-1, 0, 1, 2, 3};
      add_transition(chart, j, static_cast<int>(rng() % static_cast<unsigned>(states)),
                     formula(rng, s, leaves), priorities[rng() % 5]);
    }
  }
  return chart;
}

void BM_DenseStates(benchmark::State& state) {
  run_check(state, dense_chart(static_cast<int>(state.range(0)), 64, 24,
                               static_cast<unsigned>(state.range(1))));
}
BENCHMARK(BM_DenseStates)
    ->ArgNames({"states", "seed"})
    ->ArgsProduct({{32}, {0, 1, 2, 3, 4}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Two transitions that both fire on s0 or ... or s(s-1): the conflict is the
// or-chain itself, whose ternary walk doubles with every signal.
void BM_OrChainConflict(benchmark::State& state) {
  const int s = static_cast<int>(state.range(0));
  plx_tpen_fichier chart = chart_with_inputs(plx_tpen_fichier::model_light_esterel, s);
  add_state(chart, "S");
  String chain = "s0";
  for (int i = 1; i < s; ++i) {
    chain += " or ";
    chain += name_of("s", i);
  }
  add_transition(chart, 0, 0, chain, 0);
  add_transition(chart, 0, 0, chain, 0);
  run_check(state, chart);
}
BENCHMARK(BM_OrChainConflict)
    ->Arg(12)
    ->Arg(16)
    ->Arg(20)
    ->Arg(24)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One self-loop s(n-1) or ... or s0 over n inputs: the diagrams are n levels
// deep, and the check must still give its report.
void BM_WideCondition(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  plx_tpen_fichier chart = chart_with_inputs(static_cast<int>(state.range(1)), n);
  add_state(chart, "S");
  String chain = name_of("s", n - 1);
  for (int i = n - 2; i >= 0; --i) {
    chain += " or ";
    chain += name_of("s", i);
  }
  add_transition(chart, 0, 0, chain, 0);
  run_check(state, chart);
}
BENCHMARK(BM_WideCondition)
    ->ArgNames({"signals", "model"})
    ->Args({60000, plx_tpen_fichier::model_light_esterel})
    ->Args({5000, plx_tpen_fichier::model_basic})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Many states of two transitions each, incomplete in the Basic model: the time
// must grow linearly with the states.
void BM_ManyStates(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  plx_tpen_fichier chart = chart_with_inputs(plx_tpen_fichier::model_basic, 2);
  chart.ma_table_inputs()[0] = plx_declaration_variables("bool", "a");
  chart.ma_table_inputs()[1] = plx_declaration_variables("bool", "b");
  for (int i = 0; i < n; ++i) {
    add_state(chart, name_of("S", i));
  }
  for (int i = 0; i < n; ++i) {
    add_transition(chart, i, (i + 1) % n, "a", 0);
    add_transition(chart, i, (i + 2) % n, "not a and b", 0);
  }
  run_check(state, chart);
  state.SetComplexityN(n);
}
BENCHMARK(BM_ManyStates)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The condition lexer on a text without spaces ("s0|s1|...") and with them:
// time linear in the length.
void BM_ConditionLexer(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool spaced = state.range(1) != 0;
  bddpp_manager m;
  for (int i = 0; i < 100; ++i) {
    m.New_var_last(name_of("s", i));
  }
  String text = "s0";
  for (int i = 1; i < n; ++i) {
    text += spaced ? " | " : "|";
    text += name_of("s", i % 100);
  }
  for (auto _ : state) {
    int err = 1;
    benchmark::DoNotOptimize(m.Parse_expression(text, &err));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
  state.SetComplexityN(n);
}
BENCHMARK(BM_ConditionLexer)
    ->ArgsProduct({{25000, 50000, 100000, 200000}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
