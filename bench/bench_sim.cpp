// Instants per second of the reaction engine: on a generated chart of 1,000 states
// in 50 automata whose conditions test 32 inputs and locals, and on the examples.
// The traces are read beforehand; each benchmark runs them in a loop, so the
// figure is the engine's alone. Several trace lengths show the cost per instant
// does not grow with the trace.
#include <initializer_list>
#include <random>
#include <string_view>

#include <benchmark/benchmark.h>

#include "chartfile/reader.hpp"
#include "sim/reactor.hpp"

namespace {

using pellox::sim::present_input;

// Texts are built by appending: g++ 12 warns falsely on `"literal" + String`.
String cat(std::initializer_list<std::string_view> parts) {
  String text;
  for (const std::string_view p : parts) {
    text.append(p);
  }
  return text;
}

constexpr int automata = 50;
constexpr int states_per_automaton = 20;
constexpr int inputs = 24;
constexpr int locals = 8;

// Automaton k tests inputs and the locals emitted by the automata before it, so
// every instant is decided; priorities keep each state deterministic.
plx_tpen_fichier generated_chart() {
  std::mt19937 gen(1000);
  const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  std::list<plx_declaration_variables> in;
  std::list<plx_declaration_variables> loc;
  std::list<plx_declaration_variables> out = {plx_declaration_variables("pure", "o")};
  std::list<String> actions = {"o"};
  for (int i = 0; i < inputs; ++i) {
    in.emplace_back("pure", cat({"i", std::to_string(i)}));
  }
  for (int l = 0; l < locals; ++l) {
    loc.emplace_back("pure", cat({"l", std::to_string(l)}));
    actions.push_back(cat({"l", std::to_string(l)}));
  }
  plx_tpen_fichier chart("generated", plx_tpen_fichier::model_light_esterel, {}, in, {}, out, loc,
                         {}, {}, {}, {}, {}, actions);
  std::list<plx_tpen_etat> states;
  std::list<plx_tpen_transition> transitions;
  for (int a = 0; a < automata; ++a) {
    const auto name = [&](int k) {
      return k < inputs ? cat({"i", std::to_string(k)}) : cat({"l", std::to_string(k - inputs)});
    };
    const int visible = inputs + std::min(a, locals);
    const auto literal = [&]() { return cat({pick(3) == 0 ? "not " : "", name(pick(visible))}); };
    const int first = a * states_per_automaton;
    for (int s = 0; s < states_per_automaton; ++s) {
      const String n = cat({"A", std::to_string(a), "S", std::to_string(s)});
      const std::list<int> acts = {pick(2) == 0 ? 0 : 1 + a % locals};
      states.emplace_back(1, &n, static_cast<double>(s), static_cast<double>(a), plx_run_instance(),
                          &acts);
    }
    const std::list<double> none;
    const double zero = 0;
    const String empty;
    transitions.emplace_back(-1, first, 1, &none, &zero, &zero, 0, &empty, nullptr);
    for (int s = 0; s < states_per_automaton; ++s) {
      for (int t = 0; t < 3; ++t) {
        const String left = literal();
        const char* op = pick(2) == 0 ? " and " : " or ";
        const String cond = cat({left, op, literal()});
        const std::list<int> acts = {a < locals ? 1 + a : 0};
        transitions.emplace_back(first + s, first + pick(states_per_automaton), pick(2), &none,
                                 &zero, &zero, t + 1, &cond, &acts);
      }
    }
  }
  chart.parse_etats(states);
  chart.parse_transitions(transitions);
  chart.raj_pre_post_transitions();
  chart.update_simple_connexite();
  return chart;
}

std::vector<std::vector<present_input>> random_trace(int inputs_count, int length) {
  std::mt19937 gen(7);
  std::vector<std::vector<present_input>> trace;
  for (int t = 0; t < length; ++t) {
    std::vector<present_input> instant;
    for (int i = 0; i < inputs_count; ++i) {
      if (gen() % 3 == 0) {
        instant.push_back({i, std::nullopt});
      }
    }
    trace.push_back(std::move(instant));
  }
  return trace;
}

void run(benchmark::State& state, pellox::sim::reactor& engine, int inputs_count) {
  const auto trace = random_trace(inputs_count, static_cast<int>(state.range(0)));
  std::size_t failed = 0;
  for (auto _ : state) {
    engine.reset();
    for (const auto& instant : trace) {
      const auto report = engine.step(instant);
      failed += report.failed ? 1 : 0;
      benchmark::DoNotOptimize(report.configuration.data());
      if (report.terminated) {
        // A chart that has ended only idles: start it again, as a user would.
        engine.reset();
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(trace.size()));
  state.counters["failed"] = static_cast<double>(failed);
}

void BM_GeneratedChart(benchmark::State& state) {
  static const auto loaded = pellox::sim::reactor::load(generated_chart(), "");
  if (!loaded) {
    state.SkipWithError(loaded.message.c_str());
    return;
  }
  run(state, *loaded.engine, inputs);
}
BENCHMARK(BM_GeneratedChart)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void example(benchmark::State& state, const char* name) {
  const String file = cat({PELLOX_SOURCE_DIR, "/examples/", name, ".plx"});
  plx_read_options quiet;
  const plx_read_result read = parse(file, quiet);
  if (!read) {
    state.SkipWithError(read.message.c_str());
    return;
  }
  const auto loaded = pellox::sim::reactor::load(*read.chart, file);
  if (!loaded) {
    state.SkipWithError(loaded.message.c_str());
    return;
  }
  run(state, *loaded.engine, read.chart->nbr_inputs());
}

void BM_Lift(benchmark::State& state) {
  example(state, "lift");
}
BENCHMARK(BM_Lift)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UsesRun(benchmark::State& state) {
  example(state, "uses_run");
}
BENCHMARK(BM_UsesRun)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
