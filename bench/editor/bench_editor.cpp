// The editor on big charts, on a virtual display of its own (Xvfb is started when
// there is no display): the CPU an idle editor uses with a 2,000-state chart open
// (the real program, its CPU time over 10 s), and the time to open a
// 10,000-state chart and show it.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include "editor/editor.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "view/visusynccharts.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

String numbered(const char* prefix, int n) {
  String text = prefix;
  text += std::to_string(n);
  return text;
}

// A SyncCharts chart of automata of 20 states on a grid of 100 columns, two
// transitions per state (a ring and a chord with a bend point), every state named.
plx_tpen_fichier generated_chart(int states) {
  std::list<plx_declaration_variables> inputs;
  for (int i = 0; i < 20; ++i) {
    inputs.emplace_back("boolean", numbered("I", i));
  }
  plx_tpen_fichier chart("Big", plx_tpen_fichier::model_synccharts,
                         {"boolean", "integer", "float", "double", "string"}, inputs, {}, {}, {},
                         {}, {}, {}, {}, {}, {"emit done"});
  std::list<plx_tpen_etat> state_list;
  std::list<plx_tpen_transition> transition_list;
  const int size = 20;
  for (int s = 0; s < states; ++s) {
    const String name = numbered("S", s);
    const std::list<int> actions = {0};
    state_list.emplace_back(plx_tpen_etat::kind_normal, &name, (s % 100) * 3.0 + 1,
                            (s / 100) * 3.0 + 1, plx_run_instance(),
                            s % 5 == 0 ? &actions : nullptr);
    const int first = s - s % size;
    const int count = std::min(size, states - first);
    const int next = first + (s - first + 1) % count;
    const int chord = first + (s - first + 2) % count;
    const double lx = (s % 100) * 3.0 + 2.5;
    const double ly = (s / 100) * 3.0 + 1.5;
    const std::list<double> points = {lx, ly + 1};
    const String ring = numbered("I", s % 20);
    const String other = numbered("not I", s % 20);
    transition_list.emplace_back(s, next, plx_tpen_transition::kind_strong, nullptr, &lx, &ly, 1,
                                 &ring, nullptr);
    transition_list.emplace_back(s, chord, plx_tpen_transition::kind_weak, &points, &lx, &ly, 2,
                                 &other, nullptr);
  }
  chart.parse_etats(state_list);
  chart.parse_transitions(transition_list);
  chart.raj_pre_post_transitions();
  chart.update_simple_connexite();
  return chart;
}

fs::path scratch() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "pellox-bench-XXXXXX").string();
    return fs::path(::mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp");
  }();
  return folder;
}

std::string chart_file(int states) {
  const std::string file = (scratch() / ("big" + std::to_string(states) + ".plx")).string();
  if (!fs::exists(file)) {
    generated_chart(states).put_plx(file, "Big");
  }
  return file;
}

pid_t spawn(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  return pid;
}

// A display for the whole run: the one given, or an Xvfb of our own.
struct virtual_display {
  pid_t xvfb = -1;
  virtual_display() {
    if (std::getenv("DISPLAY") != nullptr) {
      return;
    }
    const std::string number = "97";
    xvfb = spawn({"Xvfb", ":" + number, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    setenv("DISPLAY", (":" + number).c_str(), 1);
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  ~virtual_display() {
    if (xvfb > 0) {
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
    }
  }
};

virtual_display& display() {
  static virtual_display d;
  return d;
}

// User and system CPU time of a process, in seconds.
double cpu_seconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) {
    return -1;
  }
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) {
      utime = std::stoul(field);
    } else if (i == 15) {
      stime = std::stoul(field);
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The real program idle on a 2,000-state chart: its CPU time over 10 s, once the
// window is shown, as a share of one core.
void IdleEditorCpu(benchmark::State& state) {
  display();
  const std::string file = chart_file(2000);
  for (auto _ : state) {
    const pid_t editor = spawn({PELLOX_BINARY, file});
    if (editor < 0) {
      state.SkipWithError("cannot start pellox");
      return;
    }
    // Waits for the window, then lets the first paint settle.
    const int found = std::system("timeout 60 xdotool search --sync --onlyvisible --name "
                                  "'^pellox' >/dev/null 2>&1");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double before = cpu_seconds(editor);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double after = cpu_seconds(editor);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(editor, SIGTERM);
    waitpid(editor, nullptr, 0);
    if (found != 0 || before < 0 || after < 0) {
      state.SkipWithError("the editor's window did not show");
      return;
    }
    state.SetIterationTime(wall);
    state.counters["cpu_percent_of_a_core"] = 100.0 * (after - before) / wall;
  }
}
BENCHMARK(IdleEditorCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Opening a chart through the editor's Load and showing it: read, attach, paint,
// and the toolkit's flush to the display.
void OpenAndShow(benchmark::State& state) {
  display();
  fl_open_display();
  if (fl_display == nullptr) {
    state.SkipWithError("no display");
    return;
  }
  const std::string file = chart_file(static_cast<int>(state.range(0)));
  char name[] = "pellox";
  char* argv[] = {name, nullptr};
  OFD_editeur editor(1, argv, "3.9.0");
  editor.start(nullptr);
  Fl::check();
  for (auto _ : state) {
    if (!editor.load(file.c_str(), 30)) {
      state.SkipWithError("the chart was not read");
      return;
    }
    Fl::check();
    XSync(fl_display, False);
  }
  state.counters["states"] = static_cast<double>(editor.chart()->nbr_etats());
}
BENCHMARK(OpenAndShow)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
