// LE and FIG export of generated charts of 1k, 10k and 100k states, two
// transitions per state, grouped into automata of a given size, with a realistic
// set of declarations. Reports the bytes written per second and the peak of heap
// memory an export takes beyond the chart itself (heap_peak_MB); the time should
// grow linearly with the chart, the memory should not grow with it.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <new>
#include <string>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include "model/plx_tpen_fichier.hpp"

// The heap in use and its peak, counted by the replaced allocation functions
// below (the sizes malloc really gave).
std::atomic<std::size_t> heap_in_use{0};
std::atomic<std::size_t> heap_peak{0};

void* counted_allocation(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  const std::size_t now = heap_in_use += ::malloc_usable_size(p);
  std::size_t peak = heap_peak.load();
  while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void counted_release(void* p) {
  if (p != nullptr) {
    heap_in_use -= ::malloc_usable_size(p);
    std::free(p);
  }
}

void* operator new(std::size_t size) {
  return counted_allocation(size);
}
void* operator new[](std::size_t size) {
  return counted_allocation(size);
}
void operator delete(void* p) noexcept {
  counted_release(p);
}
void operator delete[](void* p) noexcept {
  counted_release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  counted_release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  counted_release(p);
}

namespace {

namespace fs = std::filesystem;

// prefix + n, built by appending (g++ 12 warns falsely about "literal" + String).
String numbered(const char* prefix, int n) {
  String text = prefix;
  text += std::to_string(n);
  return text;
}

// Automata of `automaton_size` states: a ring i -> i+1 with a signal condition
// and a chord i -> i+2 with a value condition (two transitions per state, the
// first state's ring transition replaced by the initial transition), every fifth
// state with actions, every 25th running a sub-module.
plx_tpen_fichier generated_chart(int states, int automaton_size) {
  std::list<plx_declaration_variables> inputs, outputs, locals;
  for (int i = 0; i < 30; ++i) {
    inputs.emplace_back(i % 3 == 0 ? "integer" : "pure", numbered("I", i));
    outputs.emplace_back(i % 4 == 0 ? "integer" : "pure", numbered("O", i));
  }
  for (int i = 0; i < 10; ++i) {
    locals.emplace_back("pure", numbered("L", i));
  }
  std::list<plx_declaration_pres> pres;
  for (int i = 0; i < 4; ++i) {
    pres.emplace_back(numbered("p", i), numbered("O", i * 4), "0");
  }
  std::list<plx_declaration_progs> runs;
  for (int i = 0; i < 3; ++i) {
    const std::string name = numbered("worker", i);
    runs.emplace_back("lib", name, name,
                      std::list<plx_declaration_variables>{{"pure", "go"}, {"integer", "n"}},
                      std::list<plx_declaration_variables>{},
                      std::list<plx_declaration_variables>{{"pure", "done"}});
  }
  std::list<plx_declaration_functions> functions = {{"integer", "add", {"integer", "integer"}},
                                                    {"bool", "ready", {}}};
  std::list<plx_declaration_constants> constants = {{"integer", "MAX", {{0, "100"}}},
                                                    {"integer", "MIN", {{0, "0"}, {1, "0U"}}}};
  std::list<String> actions;
  for (int i = 0; i < 200; ++i) {
    actions.push_back(numbered("emit O", i % 30) + numbered("; emit L", i % 10));
  }
  plx_tpen_fichier chart("Big", plx_tpen_fichier::model_light_esterel, {"integer", "bool"}, inputs,
                         {}, outputs, locals, {}, runs, functions, constants, pres, actions);

  std::list<plx_tpen_etat> state_list;
  std::list<plx_tpen_transition> transition_list;
  for (int s = 0; s < states; ++s) {
    const String name = numbered("S", s);
    std::list<int> ids;
    if (s % 5 == 0) {
      ids = {s % 200, (s * 7) % 200};
    }
    const plx_run_instance run =
        s % 25 == 0 ? plx_run_instance(s % 3, "I1\\go,O2\\done") : plx_run_instance();
    state_list.emplace_back(plx_tpen_etat::kind_normal, &name, (s % 100) * 3.0, (s / 100) * 3.0,
                            run, &ids);

    const int first = s - s % automaton_size;
    const int size = std::min(automaton_size, states - first);
    const int next = first + (s - first + 1) % size;
    const int chord = first + (s - first + 2) % size;
    const double lx = (s % 100) * 3.0 + 1.5;
    const double ly = (s / 100) * 3.0 + 0.5;
    const std::list<int> one = {s % 200};
    const std::list<double> points = {lx, ly + 1};
    const String signal = numbered("I", s % 30) + numbered(" and not L", s % 10);
    const String value = numbered("I", (s % 10) * 3) + numbered(">", s % 7);
    if (s == first) {
      const String empty;
      transition_list.emplace_back(-1, s, plx_tpen_transition::kind_weak, nullptr, &lx, &ly, 0,
                                   &empty, nullptr);
    } else {
      transition_list.emplace_back(s, next, plx_tpen_transition::kind_strong, nullptr, &lx, &ly, 1,
                                   &signal, &one);
    }
    transition_list.emplace_back(s, chord, plx_tpen_transition::kind_weak, &points, &lx, &ly, 2,
                                 &value, nullptr);
  }
  chart.parse_etats(state_list);
  chart.parse_transitions(transition_list);
  chart.raj_pre_post_transitions();
  chart.update_simple_connexite();
  return chart;
}

class scratch_folder {
public:
  scratch_folder() {
    std::string pattern = (fs::temp_directory_path() / "pellox-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~scratch_folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
  fs::path path_;
};

template <bool le> void export_chart(benchmark::State& state) {
  const plx_tpen_fichier chart =
      generated_chart(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const scratch_folder folder;
  const std::string file = folder.file(le ? "big.le" : "big.fig");
  std::size_t warnings = 0;
  const plx_warning_sink count = [&warnings](const String&) { ++warnings; };
  std::size_t extra_peak = 0;
  for (auto _ : state) {
    const std::size_t before = heap_in_use.load();
    heap_peak = before;
    String why;
    const bool written =
        le ? chart.put_le(file, "Big", count, &why) : chart.put_xfig(file, "Big", &why);
    if (!written) {
      state.SkipWithError(why.c_str());
      return;
    }
    extra_peak = std::max(extra_peak, heap_peak.load() - before);
  }
  const auto bytes = static_cast<int64_t>(fs::file_size(file));
  state.SetBytesProcessed(bytes * static_cast<int64_t>(state.iterations()));
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["automata"] = static_cast<double>(chart.mes_composantes().size());
  state.counters["warnings"] = static_cast<double>(warnings);
  state.counters["heap_peak_MB"] = static_cast<double>(extra_peak) / 1e6;
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int states : {1000, 10000, 100000}) {
    b->Args({states, 100}); // many automata: sub-modules
  }
  b->Args({100000, 100000}); // one automaton of every state
  // Wall-clock time: writing the file (and syncing it to the disk) is part of the job.
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_export_le(benchmark::State& state) {
  export_chart<true>(state);
}
void BM_export_fig(benchmark::State& state) {
  export_chart<false>(state);
}

BENCHMARK(BM_export_le)->Apply(sizes);
BENCHMARK(BM_export_fig)->Apply(sizes);

} // namespace
