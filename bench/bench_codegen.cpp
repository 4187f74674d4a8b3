// The C target against the engine: instants per second of the generated modules
// (compiled at -O2 from `pellox -c` at build time) and of the engine, on the same
// traces, for the lift, the building that runs it, and a generated chart of 2,000
// states (100 automata of 20). Also: the time gcc -O2 takes on the 2,000-state
// module, and the module's size per state as the chart grows.
#include <chrono>
#include <cstdlib>
#include <random>

#include <benchmark/benchmark.h>

#include "chartfile/reader.hpp"
#include "codegen/big_chart.hpp"
#include "codegen/c_module.hpp"
#include "sim/reactor.hpp"

extern "C" {
#include "big.h"
#include "lift.h"
#include "uses_run.h"
}

namespace {

using pellox::sim::present_input;
using trace = std::vector<std::vector<present_input>>;

// Seeded with a fixed 7, so every run draws the same trace, and an engine and a compiled module
// given the same input count replay identical instants. Each input is present with a chance of
// about one in three (gen() % 3 == 0) and carries no value.
trace random_trace(int inputs, int length) {
  std::mt19937 gen(7);
  trace t;
  for (int k = 0; k < length; ++k) {
    std::vector<present_input> instant;
    for (int i = 0; i < inputs; ++i) {
      if (gen() % 3 == 0) {
        instant.push_back({i, std::nullopt});
      }
    }
    t.push_back(std::move(instant));
  }
  return t;
}

// Reads the chart with a fresh name generator and returns null when it does not parse; engine()
// skips the benchmark whenever the pointer it gets is null.
std::unique_ptr<pellox::sim::reactor> load(const String& file) {
  plx_read_options quiet;
  quiet.names = std::make_shared<plx_name_generator>();
  const plx_read_result read = parse(file, quiet);
  if (!read) {
    return nullptr;
  }
  pellox::sim::load_result loaded = pellox::sim::reactor::load(*read.chart, file);
  return std::move(loaded.engine);
}

// Instants per trace: items processed are iterations × 1000, so the items-per-second figure is
// instants per second.
constexpr int length = 1000;

// The file is looked up in PELLOX_CODEGEN_DIR; the trace is built outside the timed loop, so only
// reset and step are measured.
void engine(benchmark::State& state, const char* file, int inputs) {
  const std::unique_ptr<pellox::sim::reactor> e = load(String(PELLOX_CODEGEN_DIR) + "/" + file);
  if (!e) {
    state.SkipWithError("the chart cannot be loaded");
    return;
  }
  const trace t = random_trace(inputs, length);
  std::size_t failed = 0;
  for (auto _ : state) {
    // Resetting at the start of each iteration makes every iteration replay the trace from the
    // initial configuration.
    e->reset();
    for (const auto& instant : t) {
      const auto report = e->step(instant);
      // Failed steps are summed over all iterations, not per trace.
      failed += report.failed ? 1 : 0;
      benchmark::DoNotOptimize(report.configuration.data());
      // A terminated chart is restarted so that the remaining instants still react, as the
      // compiled side does with its terminated hook.
      if (report.terminated) {
        e->reset();
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * length);
  state.counters["failed"] = static_cast<double>(failed);
}

// The same trace through a compiled module: its inputs set through the fields of
// its input structure, in input table order.
template <typename Module, typename Inputs, typename Outputs, std::size_t N>
void compiled(benchmark::State& state, bool Inputs::*const (&fields)[N], void (*reset)(Module*),
              int (*react)(Module*, const Inputs*, Outputs*), bool (*terminated)(const Module*)) {
  // N is the size of the field table, so the input count matches the engine's: 7 fields for the
  // lift, 9 for the building and 24 for the big chart, the same counts engine() is given.
  const trace t = random_trace(static_cast<int>(N), length);
  std::vector<Inputs> ins(t.size());
  for (std::size_t k = 0; k < t.size(); ++k) {
    ins[k] = Inputs{};
    for (const present_input& p : t[k]) {
      // Trace input i sets field i, so the field tables must follow the chart's input table order.
      ins[k].*fields[static_cast<std::size_t>(p.input)] = true;
    }
  }
  // Allocated once and reused; reset() puts it back in its initial state before each replay.
  auto m = std::make_unique<Module>();
  std::size_t failed = 0;
  for (auto _ : state) {
    reset(m.get());
    for (const Inputs& in : ins) {
      Outputs out;
      // A nonzero return from react counts as a failed instant.
      failed += react(m.get(), &in, &out) != 0 ? 1 : 0;
      benchmark::DoNotOptimize(out);
      if (terminated(m.get())) {
        reset(m.get());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * length);
  state.counters["failed"] = static_cast<double>(failed);
}

bool lift_inputs::*const lift_fields[] = {&lift_inputs::call,         &lift_inputs::target_above,
                                          &lift_inputs::target_below, &lift_inputs::at_floor,
                                          &lift_inputs::door_closed,  &lift_inputs::door_open,
                                          &lift_inputs::alarm};
bool building_inputs::*const building_fields[] = {
    &building_inputs::hall_button, &building_inputs::target_above, &building_inputs::target_below,
    &building_inputs::at_floor,    &building_inputs::door_closed,  &building_inputs::door_open,
    &building_inputs::alarm,       &building_inputs::key_on,       &building_inputs::key_off};
// Expands to &big_inputs::i0 through i23, the 24 inputs the engine side of BM_Engine2000States
// uses.
#define PELLOX_BIG_FIELD(k) &big_inputs::i##k
bool big_inputs::*const big_fields[] = {
    PELLOX_BIG_FIELD(0),  PELLOX_BIG_FIELD(1),  PELLOX_BIG_FIELD(2),  PELLOX_BIG_FIELD(3),
    PELLOX_BIG_FIELD(4),  PELLOX_BIG_FIELD(5),  PELLOX_BIG_FIELD(6),  PELLOX_BIG_FIELD(7),
    PELLOX_BIG_FIELD(8),  PELLOX_BIG_FIELD(9),  PELLOX_BIG_FIELD(10), PELLOX_BIG_FIELD(11),
    PELLOX_BIG_FIELD(12), PELLOX_BIG_FIELD(13), PELLOX_BIG_FIELD(14), PELLOX_BIG_FIELD(15),
    PELLOX_BIG_FIELD(16), PELLOX_BIG_FIELD(17), PELLOX_BIG_FIELD(18), PELLOX_BIG_FIELD(19),
    PELLOX_BIG_FIELD(20), PELLOX_BIG_FIELD(21), PELLOX_BIG_FIELD(22), PELLOX_BIG_FIELD(23)};
#undef PELLOX_BIG_FIELD

void BM_EngineLift(benchmark::State& state) {
  engine(state, "lift.plx", 7);
}
void BM_CompiledLift(benchmark::State& state) {
  compiled(state, lift_fields, lift_reset, lift_react, lift_terminated);
}
void BM_EngineBuildingRunsTheLift(benchmark::State& state) {
  engine(state, "uses_run.plx", 9);
}
void BM_CompiledBuildingRunsTheLift(benchmark::State& state) {
  compiled(state, building_fields, building_reset, building_react, building_terminated);
}
void BM_Engine2000States(benchmark::State& state) {
  engine(state, "big.plx", 24);
}
void BM_Compiled2000States(benchmark::State& state) {
  compiled(state, big_fields, big_reset, big_react, big_terminated);
}
BENCHMARK(BM_EngineLift)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompiledLift)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineBuildingRunsTheLift)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompiledBuildingRunsTheLift)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Engine2000States)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compiled2000States)->Unit(benchmark::kMillisecond);

// gcc -O2 on the 2,000-state module, once.
void BM_GccO2On2000StateModule(benchmark::State& state) {
  // The object goes to /dev/null and gcc's messages are discarded; only the exit status is looked
  // at.
  const String command =
      String("gcc -std=c99 -O2 -c -o /dev/null ") + PELLOX_CODEGEN_DIR + "/big.c 2>/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("gcc failed");
      return;
    }
  }
}
// Real time, because the compiler runs as a child process whose CPU time would not count toward
// this process.
BENCHMARK(BM_GccO2On2000StateModule)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The generated texts' size per state, for charts of 20 states per automaton.
void BM_ModuleSizePerState(benchmark::State& state) {
  const int automata = static_cast<int>(state.range(0));
  // 20 states per automaton: the arguments 25, 50, 100 and 200 give 500, 1,000, 2,000 and 4,000
  // states.
  const plx_tpen_fichier chart = codegen_bench::big_chart(automata, 20);
  const auto loaded = pellox::sim::reactor::load(chart, "");
  if (!loaded) {
    state.SkipWithError(loaded.message.c_str());
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const pellox::codegen::c_generation g =
        pellox::codegen::generate_c(*loaded.engine, "big", "big.h");
    // Only the last generation's size is kept; each pass generates from the same loaded engine.
    bytes = g.texts.header.size() + g.texts.source.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["states"] = automata * 20;
  state.counters["bytes"] = static_cast<double>(bytes);
  // Header and source bytes together, divided by automata × 20; with 100 automata the divisor is
  // 2,000.
  state.counters["bytes_per_state"] = static_cast<double>(bytes) / (automata * 20);
}
BENCHMARK(BM_ModuleSizePerState)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);

} // namespace
