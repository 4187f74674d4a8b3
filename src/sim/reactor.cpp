/*
 * Simulates a chart, and the charts its states run, as a synchronous reactor that advances one
 * instant per step. A loader compiles each chart into a program: its signals, states, transitions,
 * and per-state candidate lists whose conditions are already masked by priority. instantiate then
 * lays out one instance per running state and gives each signal a global status slot; run inputs
 * and outputs share their parent's slots. In each instant after the first, collect lists the
 * active automata as participants in preorder. pass and settle_absent then alternate on
 * three-valued statuses until every reaction is decided or nothing progresses, and commit reports
 * and applies the reactions.
 */
#include "sim/reactor.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "bdd/bdd.hpp"
#include "chartfile/reader.hpp"
#include "chartfile/run_path.hpp"

namespace pellox::sim {

namespace {

// Signal statuses within an instant.
constexpr std::uint8_t absent = 0;
constexpr std::uint8_t present = 1;
// A local or output stays unknown until it is emitted, or until settle_absent shows that nothing
// can still emit it; a condition that reads it is unknown unless both branches agree.
constexpr std::uint8_t unknown = 2;

// Configuration of an automaton: a state, or one of these.
constexpr int terminated = -1;
// Negative configurations are never state indexes. collect skips them, configuration_of shows both
// as "-", and only terminated counts toward a chart's termination.
constexpr int inactive = -2;

// A whole chart and all it runs cannot hold more instances than this.
constexpr std::size_t max_instances = 100000;

// A name's role is fixed by the first table that declares it, because names() adds inputs,
// outputs, locals and pres in that order.
enum class role { input, output, local, pre };

// A condition compiled from its diagram: decision nodes over the chart's signals,
// without complemented edges so that it evaluates with the statuses alone.
constexpr int node_false = -1;
// Leaf values for a branch; non-negative values index condition::nodes.
constexpr int node_true = -2;
// signal is an index into the program's signals, turned into a slot through the instance when
// evaluated; high is followed when the signal is present and low when it is absent.
struct cnode {
  int signal;
  int high;
  int low;
};
struct condition {
  std::vector<cnode> nodes;
  // A default condition is always true; compile_bdd sets root to a leaf when the whole condition
  // is constant.
  int root = node_true;
};

struct signal_def {
  String name;
  role kind = role::input;
  int source = -1; // for a pre: the signal it follows, or -1 (never present)
};

struct action_def {
  int action = -1;
  int signal = -1; // the local or output it emits, or -1
};

struct transition_def {
  int source = -1;
  int target = -1;
  int kind = plx_tpen_transition::kind_weak;
  std::vector<action_def> actions;
};

// masked is the transition's condition conjoined with the negation of every higher-priority
// transition's condition. Two candidates present at once therefore mean a conflict. strong marks a
// strong transition, which preempts the state's actions and its child.
struct candidate {
  int transition = -1;
  bool strong = false;
  condition masked;
};

struct program;

// automaton stays -1 for a state that belongs to no automaton.
struct state_def {
  String name;
  bool final = false;
  std::vector<action_def> actions;
  int automaton = -1;
  // The chart the state runs and, for each of its signals, the signal of this
  // chart it is bound to (inputs and outputs; -1 for its own locals and pres).
  int child = -1;
  std::vector<int> binding;
  bool has_termination = false;       // a normal-termination transition leaves the state
  std::vector<candidate> plain;       // without the normal-termination transitions
  std::vector<candidate> terminating; // with them (only when has_termination)
};

// initial is the index of the automaton's only initial transition; compile refuses an automaton
// with none or several.
struct automaton_def {
  std::vector<int> states;
  int initial = -1;
};

// There is one program per chart file, shared by all its instances. signals holds each distinct
// name once and by_name finds its index. The three *_signals vectors map table positions to signal
// indexes, with -1 where the name was already an input.
struct program {
  String file;
  plx_tpen_fichier chart;
  std::vector<signal_def> signals;
  std::unordered_map<String, int> by_name;
  std::vector<state_def> states;
  std::vector<transition_def> transitions;
  std::vector<automaton_def> automata;
  // The states of each automaton, as the chart's components give them or all states in the basic
  // model.
  std::vector<std::vector<int>> automaton_states;
  std::vector<int> output_signals; // per output table entry
  std::vector<int> local_signals;  // per local table entry
  std::vector<int> input_signals;  // per input table entry
};

// There is one instance for the root and one for each state, in each instance above it, that runs
// a chart. The instance's automata are the global automata from first_automaton onward, so
// automaton a of the instance has its configuration in config[first_automaton + a].
struct instance {
  int prog = 0;
  int parent = -1;
  int parent_state = -1;
  std::vector<int> slot;        // signal -> global slot
  std::vector<int> state_child; // state -> instance it runs, or -1
  int first_automaton = 0;
  std::vector<std::vector<int>> entry; // state -> slots its entry emits
};

// An active automaton within one instant, placed in collect's preorder: its descendants follow it
// directly, with parent indexes not below its own. choice is the transition taken, or -1. killed
// means that transition is strong. sure means no strong transition can still fire, so the state's
// actions and child go ahead. The two counted flags stop pass from emitting twice.
struct participant {
  int automaton = -1; // global
  int inst = 0;
  int state = -1;
  int parent = -1;
  int child_instance = -1;
  bool child_done_before = false;
  bool decided = false;
  int choice = -1;
  bool killed = false;
  bool sure = false;
  bool ancestor_ok = false;
  bool ancestor_dead = false;
  bool state_counted = false;
  bool choice_counted = false;
  bool conflict = false;
  std::vector<int> conflicting;
  std::vector<int> possible; // transitions that may still fire
};

} // namespace

// Holds everything load builds, plus the state kept from one instant to the next.
struct reactor::engine {
  std::vector<std::unique_ptr<program>> programs;
  std::vector<instance> instances;
  std::vector<std::pair<int, int>> automata; // global automaton -> (instance, automaton)
  int slot_count = 0;
  // The instance that owns each slot, filled as slots are created.
  std::vector<int> slot_instance;
  std::vector<std::pair<int, int>> pres; // (pre slot, source slot or -1)

  // Reports carry only the failure and the transitions fired.
  bool lean = false;

  // Configuration.
  std::vector<int> config;
  // previous holds the statuses at the end of the last successful instant, which pres read; first
  // means the next step starts the root instead of reacting.
  std::vector<std::uint8_t> previous;
  bool first = true;

  // Scratch of one instant.
  std::vector<std::uint8_t> status;
  std::vector<participant> parts;
  // load sizes these to the largest condition, and they are indexed by node. An entry is valid
  // only while its stamp equals stamp, so one increment in eval invalidates every entry without
  // clearing the arrays.
  std::vector<std::uint32_t> memo_stamp;
  std::vector<std::uint8_t> memo_value;
  std::uint32_t stamp = 0;
  // mark and mark_stamp work the same way for slots in settle_absent.
  std::vector<std::uint32_t> mark;
  std::uint32_t mark_stamp = 0;

  const program& prog_of(int inst) const {
    return *programs[static_cast<std::size_t>(instances[static_cast<std::size_t>(inst)].prog)];
  }

  // Three-valued evaluation: a known signal follows one branch, and an unknown one evaluates both
  // and answers their common value, or unknown. Example: for "a or b" with a unknown and b
  // present, the high branch of a is true and the low branch reaches b, which is present; both
  // give present, so the condition is present. Only unknown nodes are memoized.
  std::uint8_t eval_node(const condition& c, int n, const instance& in) {
    if (n == node_true) {
      return present;
    }
    if (n == node_false) {
      return absent;
    }
    const cnode& node = c.nodes[static_cast<std::size_t>(n)];
    const std::uint8_t v =
        status[static_cast<std::size_t>(in.slot[static_cast<std::size_t>(node.signal)])];
    if (v == present) {
      return eval_node(c, node.high, in);
    }
    if (v == absent) {
      return eval_node(c, node.low, in);
    }
    const auto index = static_cast<std::size_t>(n);
    if (memo_stamp[index] == stamp) {
      return memo_value[index];
    }
    const std::uint8_t h = eval_node(c, node.high, in);
    // Once the high branch is unknown, the result is unknown whatever low gives, so low is not
    // evaluated.
    const std::uint8_t l = h == unknown ? unknown : eval_node(c, node.low, in);
    const std::uint8_t r = h == l ? h : unknown;
    memo_stamp[index] = stamp;
    memo_value[index] = r;
    return r;
  }

  std::uint8_t eval(const condition& c, const instance& in) {
    if (c.root < 0) {
      return c.root == node_true ? present : absent;
    }
    // A wrap to 0 would make stale entries look current, so the stamps are cleared and counting
    // restarts at 1.
    ++stamp;
    if (stamp == 0) {
      std::fill(memo_stamp.begin(), memo_stamp.end(), 0);
      stamp = 1;
    }
    return eval_node(c, c.root, in);
  }

  // Emission only raises a status to present, so emitting the same signal twice, as pass and then
  // commit do, changes nothing. A slot of -1 stands for an action that emits no signal.
  void emit(int slot) {
    if (slot >= 0) {
      status[static_cast<std::size_t>(slot)] = present;
    }
  }

  // Marks every automaton of the instance inactive, then recurses into the chart run by each of
  // its states, not only the current state's chart.
  void deactivate(int inst) {
    const instance& in = instances[static_cast<std::size_t>(inst)];
    const program& p = prog_of(inst);
    for (std::size_t a = 0; a < p.automata.size(); ++a) {
      config[static_cast<std::size_t>(in.first_automaton) + a] = inactive;
    }
    for (const int child : in.state_child) {
      if (child >= 0) {
        deactivate(child);
      }
    }
  }

  // Enters state s of the automaton g of instance inst: its actions, its child's
  // start; records what it performs when `report` is given and changes the
  // configuration when `apply`.
  void enter(int inst, int g, int s, instant_report* report, bool apply) {
    const instance& in = instances[static_cast<std::size_t>(inst)];
    const program& p = prog_of(inst);
    const state_def& st = p.states[static_cast<std::size_t>(s)];
    for (const action_def& a : st.actions) {
      emit(a.signal >= 0 ? in.slot[static_cast<std::size_t>(a.signal)] : -1);
      if (report != nullptr && !lean) {
        report->actions.push_back({inst, true, s, a.action});
      }
    }
    // The state is written before the child starts so that a final state, below, can overwrite it
    // with terminated.
    if (apply) {
      config[static_cast<std::size_t>(g)] = s;
    }
    const int child = in.state_child[static_cast<std::size_t>(s)];
    if (child >= 0) {
      start(child, report, apply);
    }
    // A final state terminates its automaton in the same instant. Its actions and its child's
    // start still take place, then the child is made inactive again.
    if (st.final && apply) {
      config[static_cast<std::size_t>(g)] = terminated;
      if (child >= 0) {
        deactivate(child);
      }
    }
  }

  // Fires transition t for global automaton g. The firing is reported even in lean mode and the
  // transition's actions are emitted. Then the target is entered, or, for a transition without
  // target, the automaton terminates.
  void take(int inst, int g, int t, instant_report* report, bool apply) {
    const instance& in = instances[static_cast<std::size_t>(inst)];
    const program& p = prog_of(inst);
    const transition_def& tr = p.transitions[static_cast<std::size_t>(t)];
    if (report != nullptr) {
      report->fired.push_back({inst, t});
    }
    for (const action_def& a : tr.actions) {
      emit(a.signal >= 0 ? in.slot[static_cast<std::size_t>(a.signal)] : -1);
      if (report != nullptr && !lean) {
        report->actions.push_back({inst, false, t, a.action});
      }
    }
    if (tr.target >= 0) {
      enter(inst, g, tr.target, report, apply);
    } else if (apply) {
      config[static_cast<std::size_t>(g)] = terminated;
    }
  }

  // Starts an instance by firing each automaton's initial transition, in automaton order.
  void start(int inst, instant_report* report, bool apply) {
    const instance& in = instances[static_cast<std::size_t>(inst)];
    const program& p = prog_of(inst);
    for (std::size_t a = 0; a < p.automata.size(); ++a) {
      take(inst, in.first_automaton + static_cast<int>(a), p.automata[a].initial, report, apply);
    }
  }

  // Appends a participant for each automaton of inst that has a state. Right after each one come
  // the participants of the chart that state runs, which gives the preorder that child_terminates
  // and commit rely on.
  void collect(int inst, int parent) {
    const instance& in = instances[static_cast<std::size_t>(inst)];
    const program& p = prog_of(inst);
    for (std::size_t a = 0; a < p.automata.size(); ++a) {
      const int g = in.first_automaton + static_cast<int>(a);
      const int s = config[static_cast<std::size_t>(g)];
      if (s < 0) {
        continue;
      }
      const std::size_t index = parts.size();
      parts.emplace_back();
      participant& part = parts.back();
      part.automaton = g;
      part.inst = inst;
      part.state = s;
      part.parent = parent;
      part.child_instance = in.state_child[static_cast<std::size_t>(s)];
      if (part.child_instance >= 0) {
        const instance& child = instances[static_cast<std::size_t>(part.child_instance)];
        const program& cp = prog_of(part.child_instance);
        // The child's normal termination is already known when all its automata terminated before
        // this instant; a child chart with no automata counts as done.
        bool done = true;
        for (std::size_t c = 0; c < cp.automata.size(); ++c) {
          done = done && config[static_cast<std::size_t>(child.first_automaton) + c] == terminated;
        }
        parts[index].child_done_before = done;
        collect(parts[index].child_instance, static_cast<int>(index));
      }
    }
  }

  // Whether the child chart of participant i terminates in this instant, if it
  // reacts: present, absent (no) or unknown.
  std::uint8_t child_terminates(std::size_t i) {
    bool all = true;
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const participant& c = parts[j];
      // From i + 1 onward, participants whose parent is at least i are i's descendants; the first
      // one with a smaller parent ends them.
      if (c.parent < static_cast<int>(i)) {
        break;
      }
      // Grandchildren are skipped, since only the child chart's own automata decide its
      // termination.
      if (c.parent != static_cast<int>(i)) {
        continue;
      }
      if (!c.decided) {
        all = false;
        continue;
      }
      // An automaton ends when it takes a transition without target or one into a final state. One
      // that takes no transition, or goes elsewhere, keeps the child running, so the answer is
      // absent at once.
      bool ends = false;
      if (c.choice >= 0) {
        const transition_def& t = prog_of(c.inst).transitions[static_cast<std::size_t>(c.choice)];
        ends = t.target < 0 || prog_of(c.inst).states[static_cast<std::size_t>(t.target)].final;
      }
      if (!ends) {
        return absent;
      }
    }
    // Automata that had already terminated are not participants and never hold this back; when
    // every direct child is decided and ending, the child terminates.
    return all ? present : unknown;
  }

  // count is the number of candidates present, and fired is the last of them (the one chosen when
  // count is 1). trues lists all of them. decided is false when some candidate is unknown.
  struct variant_result {
    bool decided = true;
    int count = 0;
    int fired = -1;
    std::vector<int> trues;
  };

  // Every candidate that is not absent joins possible, once, so settle_absent knows what may still
  // be emitted; a strong one also sets strong_possible. strong_possible is only ever set here, so
  // the caller resets it.
  void evaluate(const std::vector<candidate>& cands, const instance& in, variant_result& r,
                bool& strong_possible, std::vector<int>& possible) {
    r = variant_result{};
    for (const candidate& c : cands) {
      const std::uint8_t v = eval(c.masked, in);
      if (v == unknown) {
        r.decided = false;
      }
      if (v != absent) {
        if (c.strong) {
          strong_possible = true;
        }
        if (std::find(possible.begin(), possible.end(), c.transition) == possible.end()) {
          possible.push_back(c.transition);
        }
      }
      if (v == present) {
        ++r.count;
        r.fired = c.transition;
        r.trues.push_back(c.transition);
      }
    }
  }

  // One pass over the participants; returns whether anything changed, and sets
  // `failed` with the report filled for a conflict that counts.
  bool pass(instant_report& report, bool& failed) {
    bool progress = false;
    // Parents come before children in parts, so the flags read from the parent already belong to
    // this pass.
    for (std::size_t i = 0; i < parts.size(); ++i) {
      participant& p = parts[i];
      if (p.parent >= 0) {
        const participant& up = parts[static_cast<std::size_t>(p.parent)];
        // A participant is dead when an ancestor takes a strong transition. Its reaction counts
        // (ancestor_ok) only when every ancestor is sure to stay.
        p.ancestor_dead = up.killed || up.ancestor_dead;
        p.ancestor_ok = up.sure && up.ancestor_ok;
      } else {
        p.ancestor_dead = false;
        p.ancestor_ok = true;
      }
      if (p.ancestor_dead) {
        continue;
      }
      const instance& in = instances[static_cast<std::size_t>(p.inst)];
      const program& prog = *programs[static_cast<std::size_t>(in.prog)];
      const state_def& st = prog.states[static_cast<std::size_t>(p.state)];
      if (!p.decided) {
        // with picks the list: absent uses plain and present uses terminating. A state without
        // normal-termination transitions, or without a child, always uses plain.
        std::uint8_t with = absent;
        if (st.has_termination && p.child_instance >= 0) {
          // This stays unknown until the child's own automata are decided.
          with = p.child_done_before ? present : child_terminates(i);
        }
        p.possible.clear();
        bool strong_possible = false;
        variant_result a;
        variant_result b;
        bool decided = false;
        bool conflict = false;
        int choice = -1;
        if (with != unknown) {
          evaluate(with == present ? st.terminating : st.plain, in, a, strong_possible, p.possible);
          if (a.decided) {
            decided = a.count <= 1;
            conflict = a.count > 1;
            choice = a.count == 1 ? a.fired : -1;
          }
        } else {
          // While the child's termination is unknown, both lists are tried. The participant is
          // decided only when both give the same single transition, or none, and it is a conflict
          // only when both give several. Example: plain has t3 true while terminating has t3 and
          // t5 true; the counts are 1 and 2, neither rule holds, and the participant waits.
          evaluate(st.plain, in, a, strong_possible, p.possible);
          evaluate(st.terminating, in, b, strong_possible, p.possible);
          if (a.decided && b.decided) {
            if (a.count <= 1 && b.count <= 1 && a.fired == b.fired) {
              decided = true;
              choice = a.count == 1 ? a.fired : -1;
            } else if (a.count > 1 && b.count > 1) {
              conflict = true;
              // The conflict is reported with the transitions of the list that includes the
              // terminations.
              a.trues = b.trues;
            }
          }
        }
        // With no strong transition left possible, the state cannot be preempted, so its actions
        // and its child count.
        if (!strong_possible && !p.sure) {
          p.sure = true;
          progress = true;
        }
        if (conflict) {
          p.conflict = true;
          p.conflicting = a.trues;
          // A conflict fails the instant at once only where the participant surely reacts. Below
          // an ancestor that may still be preempted, it is kept, and step reports it only if the
          // instant stalls.
          if (p.ancestor_ok) {
            fail_conflict(report, p);
            failed = true;
            return true;
          }
        }
        if (decided) {
          p.decided = true;
          p.conflict = false;
          p.choice = choice;
          p.possible.clear();
          if (choice >= 0) {
            p.possible.push_back(choice);
          }
          // A strong choice preempts the state, so its actions and child do not run; any other
          // choice, including none, makes the participant sure.
          p.killed = choice >= 0 && prog.transitions[static_cast<std::size_t>(choice)].kind ==
                                        plx_tpen_transition::kind_strong;
          if (!p.killed) {
            p.sure = true;
          }
          progress = true;
        }
      }
      // Emissions count only once every ancestor is sure, and at most once each, thanks to the
      // counted flags.
      if (p.ancestor_ok) {
        if (p.sure && !p.state_counted) {
          for (const action_def& a : st.actions) {
            emit(a.signal >= 0 ? in.slot[static_cast<std::size_t>(a.signal)] : -1);
          }
          p.state_counted = true;
          progress = true;
        }
        if (p.decided && !p.choice_counted) {
          if (p.choice >= 0) {
            const transition_def& t = prog.transitions[static_cast<std::size_t>(p.choice)];
            for (const action_def& a : t.actions) {
              emit(a.signal >= 0 ? in.slot[static_cast<std::size_t>(a.signal)] : -1);
            }
            if (t.target >= 0) {
              // entry holds the slots emitted by the target's actions and by the start of the
              // chart it runs, precomputed by load.
              for (const int s : in.entry[static_cast<std::size_t>(t.target)]) {
                emit(s);
              }
            }
          }
          p.choice_counted = true;
          progress = true;
        }
      }
    }
    return progress;
  }

  // Fills the report with the conflicting transitions and the state. Example: transitions 2 and 4
  // of state S give the message "several transitions can fire in state S: 2, 4".
  void fail_conflict(instant_report& report, const participant& p) {
    const program& prog = prog_of(p.inst);
    String ids;
    for (const int t : p.conflicting) {
      ids += (ids.empty() ? "" : ", ") + std::to_string(t);
      report.failure_transitions.push_back({p.inst, t});
    }
    report.failed = true;
    report.failure = "several transitions can fire in state " +
                     prog.states[static_cast<std::size_t>(p.state)].name + ": " + ids;
    report.failure_states.push_back({p.inst, p.state});
  }

  void mark_slot(int slot) {
    if (slot >= 0) {
      mark[static_cast<std::size_t>(slot)] = mark_stamp;
    }
  }

  // Unknown signals that no participant could still emit become absent.
  bool settle_absent() {
    // When no status is unknown there is nothing to settle; returning false ends the loop in step.
    bool any_unknown = false;
    for (const std::uint8_t v : status) {
      if (v == unknown) {
        any_unknown = true;
        break;
      }
    }
    if (!any_unknown) {
      return false;
    }
    ++mark_stamp;
    if (mark_stamp == 0) {
      std::fill(mark.begin(), mark.end(), 0);
      mark_stamp = 1;
    }
    // Marks each slot a live participant could still emit: its state's actions unless it is killed
    // or already emitted, and, unless its choice is counted, the actions and target entries of
    // each transition it may still take.
    for (const participant& p : parts) {
      if (p.ancestor_dead) {
        continue;
      }
      const instance& in = instances[static_cast<std::size_t>(p.inst)];
      const program& prog = *programs[static_cast<std::size_t>(in.prog)];
      if (!p.killed && !p.state_counted) {
        for (const action_def& a : prog.states[static_cast<std::size_t>(p.state)].actions) {
          mark_slot(a.signal >= 0 ? in.slot[static_cast<std::size_t>(a.signal)] : -1);
        }
      }
      if (!p.choice_counted) {
        for (const int t : p.possible) {
          const transition_def& tr = prog.transitions[static_cast<std::size_t>(t)];
          for (const action_def& a : tr.actions) {
            mark_slot(a.signal >= 0 ? in.slot[static_cast<std::size_t>(a.signal)] : -1);
          }
          if (tr.target >= 0) {
            for (const int s : in.entry[static_cast<std::size_t>(tr.target)]) {
              mark_slot(s);
            }
          }
        }
      }
    }
    // Each unknown slot left unmarked becomes absent, which may let a condition evaluate; a true
    // return makes step run pass again.
    bool changed = false;
    for (std::size_t s = 0; s < status.size(); ++s) {
      if (status[s] == unknown && mark[s] != mark_stamp) {
        status[s] = absent;
        changed = true;
      }
    }
    return changed;
  }

  // Names the statuses still unknown: the root's outputs and locals, and the locals of every other
  // instance. That covers every slot that starts unknown, because run inputs and outputs share
  // their parent's slots.
  void fail_cycle(instant_report& report) {
    String names;
    const auto add = [&](int inst, int signal) {
      const int slot =
          instances[static_cast<std::size_t>(inst)].slot[static_cast<std::size_t>(signal)];
      if (status[static_cast<std::size_t>(slot)] == unknown) {
        names += (names.empty() ? "" : ", ") +
                 prog_of(inst).signals[static_cast<std::size_t>(signal)].name;
        status[static_cast<std::size_t>(slot)] = absent; // named once
      }
    };
    const program& root = prog_of(0);
    for (const int s : root.output_signals) {
      add(0, s);
    }
    for (const int s : root.local_signals) {
      add(0, s);
    }
    for (std::size_t i = 1; i < instances.size(); ++i) {
      for (const int s : prog_of(static_cast<int>(i)).local_signals) {
        add(static_cast<int>(i), s);
      }
    }
    report.failed = true;
    report.failure = "causality cycle: the statuses of " + names + " cannot be decided";
    // Each live undecided participant is reported as a state where the cycle stands.
    for (const participant& p : parts) {
      if (!p.ancestor_dead && !p.decided) {
        report.failure_states.push_back({p.inst, p.state});
      }
    }
  }

  // Builds automaton a of instance inst in the form the ESO "% State:" line shows. Terminated and
  // inactive both give "-" with the state terminated. Otherwise the entry is the state's name,
  // with one nested entry per automaton of the chart it runs.
  automaton_configuration configuration_of(int inst, int a) const {
    const instance& in = instances[static_cast<std::size_t>(inst)];
    automaton_configuration c;
    c.state = config[static_cast<std::size_t>(in.first_automaton + a)];
    if (c.state < 0) {
      c.state = terminated;
      c.name = "-";
      return c;
    }
    c.name = prog_of(inst).states[static_cast<std::size_t>(c.state)].name;
    c.child_instance = in.state_child[static_cast<std::size_t>(c.state)];
    if (c.child_instance >= 0) {
      const std::size_t n = prog_of(c.child_instance).automata.size();
      for (std::size_t k = 0; k < n; ++k) {
        c.child.push_back(configuration_of(c.child_instance, static_cast<int>(k)));
      }
    }
    return c;
  }

  // Lists, by table position, the root outputs and locals that are present, skipping entries whose
  // name is an input, then records the root configuration.
  void finish_report(instant_report& report) {
    const program& root = prog_of(0);
    const instance& in = instances[0];
    const auto& outputs = root.output_signals;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
      if (outputs[k] >= 0 &&
          status[static_cast<std::size_t>(in.slot[static_cast<std::size_t>(outputs[k])])] ==
              present) {
        report.present_outputs.push_back(static_cast<int>(k));
      }
    }
    const auto& locals = root.local_signals;
    for (std::size_t k = 0; k < locals.size(); ++k) {
      if (locals[k] >= 0 &&
          status[static_cast<std::size_t>(in.slot[static_cast<std::size_t>(locals[k])])] ==
              present) {
        report.present_locals.push_back(static_cast<int>(k));
      }
    }
    bool done = true;
    for (std::size_t a = 0; a < root.automata.size(); ++a) {
      report.configuration.push_back(configuration_of(0, static_cast<int>(a)));
      // The root instance is made first, so its automata are global automata 0 onward and
      // config[a] is its automaton a. A root with no automata counts as terminated.
      done = done && config[a] == terminated;
    }
    report.terminated = done;
  }

  instant_report step(const std::vector<present_input>& inputs) {
    instant_report report;
    if (!lean) {
      report.inputs = inputs;
    }
    const program& root = prog_of(0);
    std::fill(status.begin(), status.end(), absent);
    for (const present_input& i : inputs) {
      // An input index outside the root input table is ignored.
      if (i.input >= 0 && static_cast<std::size_t>(i.input) < root.input_signals.size()) {
        const int sig = root.input_signals[static_cast<std::size_t>(i.input)];
        if (sig >= 0) {
          status[static_cast<std::size_t>(instances[0].slot[static_cast<std::size_t>(sig)])] =
              present;
        }
      }
    }
    // The first instant only starts the root: initial transitions fire and entered states act, but
    // no condition is evaluated and no status is unknown.
    if (first) {
      start(0, &report, true);
      first = false;
      previous = status;
      if (!lean) {
        finish_report(report);
      }
      return report;
    }
    // Each pre takes the status its source had at the end of the last successful instant; a pre
    // that follows nothing stays absent.
    for (const auto& [pre, source] : pres) {
      status[static_cast<std::size_t>(pre)] =
          source >= 0 ? previous[static_cast<std::size_t>(source)] : absent;
    }
    // Locals and outputs are unknown until emitted or until nothing can emit them.
    for (std::size_t s = 0; s < status.size(); ++s) {
      if (slot_unknown_at_start[s] != 0) {
        status[s] = unknown;
      }
    }
    // Participants are rebuilt each instant from the configuration.
    parts.clear();
    collect(0, -1);
    bool failed = false;
    // pass runs until it changes nothing, then settle_absent turns unreachable unknowns absent.
    // The loop ends when neither makes progress, or at the first conflict that counts.
    for (;;) {
      if (pass(report, failed)) {
        if (failed) {
          return report;
        }
        continue;
      }
      if (!settle_absent()) {
        break;
      }
    }
    // A live participant still undecided means the instant stalled. A recorded conflict is
    // reported first; otherwise the stall is a causality cycle.
    for (const participant& p : parts) {
      if (!p.ancestor_dead && !p.decided) {
        for (const participant& q : parts) {
          if (!q.ancestor_dead && q.conflict) {
            fail_conflict(report, q);
            report.failed = true;
            return report;
          }
        }
        fail_cycle(report);
        report.failed = true;
        return report;
      }
    }
    // commit emits again through take and enter. Since emit only sets present, statuses already
    // present stay present.
    commit(report);
    previous = status;
    if (!lean) {
      finish_report(report);
    }
    return report;
  }

  // Carries out a participant's reaction in the order the rules give: the state's
  // actions, its child chart's reaction, then the transition taken and its target.
  // A child whose state is left reacts without changing the configuration: it is
  // left with its state.
  void commit(std::size_t i, bool above_left, instant_report& report) {
    const participant& p = parts[i];
    if (p.ancestor_dead) {
      return;
    }
    const program& prog = prog_of(p.inst);
    // leaving is true when this automaton leaves its state or an ancestor's does; the children
    // then react with apply false.
    const bool leaving = above_left || p.choice >= 0;
    // A killed participant, preempted by its strong transition, neither acts nor lets its child
    // react.
    if (!p.killed) {
      for (const action_def& a : prog.states[static_cast<std::size_t>(p.state)].actions) {
        if (!lean) {
          report.actions.push_back({p.inst, true, p.state, a.action});
        }
      }
      for (std::size_t j = i + 1; j < parts.size() && parts[j].parent >= static_cast<int>(i); ++j) {
        if (parts[j].parent == static_cast<int>(i)) {
          commit(j, leaving, report);
        }
      }
    }
    if (p.choice >= 0) {
      // The child is made inactive before the transition so that a target that re-enters the same
      // state starts it afresh instead of having its start undone.
      if (!above_left && p.child_instance >= 0) {
        deactivate(p.child_instance);
      }
      // Under a left ancestor, apply is false: the firing and its actions are reported, but the
      // configuration stays as the ancestor's own transition sets it.
      take(p.inst, p.automaton, p.choice, &report, !above_left);
    }
  }

  // Commits each top-level participant; descendants are reached through them.
  void commit(instant_report& report) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (parts[i].parent < 0) {
        commit(i, false, report);
      }
    }
  }

  // Holds 1 for each slot a chart owns for an output or local, which every reacting instant starts
  // unknown. instantiate fills it alongside slot_instance.
  std::vector<std::uint8_t> slot_unknown_at_start;
};

namespace {

String quoted(const String& s) {
  return "\"" + s + "\"";
}

// Builds the programs of a chart and of the charts it runs.
class loader {
public:
  // logs becomes write_log when each run chart is read.
  loader(reactor::engine& e, bool logs) : e_(e), logs_(logs) {}

  // Compiles a chart; returns its program index or -1 with message_ set.
  int compile(const plx_tpen_fichier& source, const String& file, const String& key) {
    // A chart already compiled under the same key is reused, so a chart run from several states is
    // compiled once. An empty key, used for a root given without a file, is never stored.
    if (const auto found = done_.find(key); !key.empty() && found != done_.end()) {
      return found->second;
    }
    auto owned = std::make_unique<program>();
    program& p = *owned;
    p.file = file;
    p.chart = source;
    plx_tpen_fichier& chart = p.chart;
    const String where =
        file.empty() ? "the chart " + quoted(chart.mon_nom_module()) : quoted(file);
    if (chart.mon_modele() < 0 || chart.mon_modele() > 3) {
      return fail(where + ": a chart " +
                  (chart.mon_modele() == -1
                       ? String("without model")
                       : "of the model " + std::to_string(chart.mon_modele())) +
                  " cannot be simulated");
    }
    if (chart.encapsulated() != 0) {
      return fail(where +
                  " holds an interface only (\"Encapsulation:\"), no behaviour to simulate");
    }
    String why;
    if (!chart.identifiers_valid(&why)) {
      return fail(where + ": " + why);
    }
    chart.update_simple_connexite();
    names(p);
    const bool automaton_model = chart.mon_modele() == plx_tpen_fichier::model_basic ||
                                 chart.mon_modele() == plx_tpen_fichier::model_parallel;
    const auto& trs = chart.ma_table_transitions();
    const auto& sts = chart.ma_table_etats();
    p.transitions.resize(trs.size());
    for (std::size_t t = 0; t < trs.size(); ++t) {
      const plx_tpen_transition& tr = trs[t];
      if (tr.mon_type_trans() < 0 || tr.mon_type_trans() > 3) {
        return fail(where + ": " + describe(chart, static_cast<int>(t)) + " has the kind " +
                    std::to_string(tr.mon_type_trans()) + ", which cannot be simulated");
      }
      // Outside the two automaton models a suspend transition is refused; inside them, kinds are
      // ignored anyway.
      if (!automaton_model && tr.mon_type_trans() == plx_tpen_transition::kind_suspend) {
        return fail(where + ": " + describe(chart, static_cast<int>(t)) +
                    " is a suspend transition, which cannot be simulated (nor exported to LE)");
      }
      transition_def& d = p.transitions[t];
      d.source = tr.mon_ident_etat_amont();
      d.target = tr.mon_ident_etat_aval();
      // The automaton models store no kinds: their transitions read back as weak,
      // so they are all weak here too, saved or not.
      d.kind = automaton_model ? plx_tpen_transition::kind_weak : tr.mon_type_trans();
      d.actions = actions(p, tr.mes_actions());
    }
    // Automata.
    if (!sts.empty()) {
      // The basic model makes one automaton of all the states. The other models take the chart's
      // components, and a state in none of them keeps automaton -1.
      if (chart.mon_modele() == plx_tpen_fichier::model_basic) {
        std::vector<int> all;
        for (std::size_t s = 0; s < sts.size(); ++s) {
          all.push_back(static_cast<int>(s));
        }
        p.automaton_states.push_back(all);
      } else {
        p.automaton_states = chart.mes_composantes();
      }
    }
    p.states.resize(sts.size());
    for (std::size_t a = 0; a < p.automaton_states.size(); ++a) {
      automaton_def def;
      def.states = p.automaton_states[a];
      for (const int s : def.states) {
        p.states[static_cast<std::size_t>(s)].automaton = static_cast<int>(a);
      }
      p.automata.push_back(def);
    }
    // Each initial transition with a target becomes the initial transition of its target's
    // automaton. One whose target is in no automaton is skipped, and a second one for the same
    // automaton is refused.
    for (std::size_t t = 0; t < trs.size(); ++t) {
      if (trs[t].est_initiale() && trs[t].mon_ident_etat_aval() >= 0) {
        const int a = p.states[static_cast<std::size_t>(trs[t].mon_ident_etat_aval())].automaton;
        if (a < 0) {
          continue;
        }
        automaton_def& def = p.automata[static_cast<std::size_t>(a)];
        if (def.initial >= 0) {
          return fail(where + ": the automaton of the states " + state_list(chart, def.states) +
                      " has more than one initial transition (" + std::to_string(def.initial) +
                      ", " + std::to_string(t) + ")");
        }
        def.initial = static_cast<int>(t);
      }
    }
    for (const automaton_def& def : p.automata) {
      if (def.initial < 0) {
        return fail(where + ": the automaton of the states " + state_list(chart, def.states) +
                    " has no initial transition");
      }
    }
    // States.
    for (std::size_t s = 0; s < sts.size(); ++s) {
      state_def& d = p.states[s];
      d.name = sts[s].un_nom();
      d.final = sts[s].mon_type() == plx_tpen_etat::kind_final;
      d.actions = actions(p, sts[s].mes_actions());
    }
    if (!conditions(p, where)) {
      return -1;
    }
    // Runs, only those some state uses.
    stack_.push_back(key);
    for (std::size_t s = 0; s < sts.size(); ++s) {
      const int run = sts[s].mon_ident_run();
      if (run < 0) {
        continue;
      }
      if (!bind_run(p, static_cast<int>(s), run, file, where)) {
        stack_.pop_back();
        return -1;
      }
    }
    stack_.pop_back();
    // A program is appended only once compiled, so every chart it runs comes before it and the
    // root comes last; load moves the root to the front.
    const int index = static_cast<int>(e_.programs.size());
    e_.programs.push_back(std::move(owned));
    if (!key.empty()) {
      done_[key] = index;
    }
    // Candidates need the child to know about normal terminations: done in
    // conditions() with has_termination set from the run.
    return index;
  }

  const String& message() const { return message_; }

private:
  // Keeps the first message only, so a failure deep in a run chart is what gets reported; returns
  // -1 so callers can write return fail(...).
  int fail(const String& m) {
    if (message_.empty()) {
      message_ = m;
    }
    return -1;
  }

  static String state_list(const plx_tpen_fichier& chart, const std::vector<int>& states) {
    String out;
    for (const int s : states) {
      out +=
          (out.empty() ? "" : ", ") + chart.ma_table_etats()[static_cast<std::size_t>(s)].un_nom();
    }
    return out;
  }

  // Example: a transition 3 from Idle with no target and condition go gives "the transition 3 from
  // Idle to the end with the condition "go"".
  static String describe(const plx_tpen_fichier& chart, int t) {
    const plx_tpen_transition& tr = chart.ma_table_transitions()[static_cast<std::size_t>(t)];
    const auto name = [&](int s) {
      return s < 0 ? String("nowhere")
                   : chart.ma_table_etats()[static_cast<std::size_t>(s)].un_nom();
    };
    String text =
        "the transition " + std::to_string(t) + " from " +
        (tr.est_initiale() ? String("the start") : name(tr.mon_ident_etat_amont())) + " to " +
        (tr.mon_ident_etat_aval() < 0 ? String("the end") : name(tr.mon_ident_etat_aval()));
    return text + " with the condition " + quoted(tr.ma_receptivite());
  }

  // Names: inputs first, then outputs and locals, then pres.
  static void names(program& p) {
    const plx_tpen_fichier& chart = p.chart;
    // add returns the index of a name already known, so the first table that declares a name fixes
    // its role.
    const auto add = [&](const String& name, role kind) {
      const auto found = p.by_name.find(name);
      if (found != p.by_name.end()) {
        return found->second;
      }
      const int index = static_cast<int>(p.signals.size());
      p.signals.push_back({name, kind, -1});
      p.by_name.emplace(name, index);
      return index;
    };
    for (const auto& s : chart.ma_table_inputs()) {
      p.input_signals.push_back(add(s.nom(), role::input));
    }
    for (const auto& s : chart.ma_table_outputs()) {
      const int i = add(s.nom(), role::output);
      // An output or local named like an input gets -1: the name stays an input, no action emits
      // it and no report lists it.
      p.output_signals.push_back(p.signals[static_cast<std::size_t>(i)].kind == role::input ? -1
                                                                                            : i);
    }
    for (const auto& s : chart.ma_table_locals()) {
      const int i = add(s.nom(), role::local);
      p.local_signals.push_back(p.signals[static_cast<std::size_t>(i)].kind == role::input ? -1
                                                                                           : i);
    }
    std::vector<std::pair<int, String>> pres;
    for (const auto& pre : chart.ma_table_pres()) {
      const int i = add(pre.prename(), role::pre);
      // A pre named like another signal is dropped. Among pres sharing a name, only the first is
      // resolved, since the source check below skips the rest.
      if (p.signals[static_cast<std::size_t>(i)].kind == role::pre) {
        pres.emplace_back(i, pre.actualname());
      }
    }
    for (const auto& [i, actual] : pres) {
      signal_def& d = p.signals[static_cast<std::size_t>(i)];
      if (d.source != -1) {
        continue;
      }
      const auto found = p.by_name.find(actual);
      // A pre follows the signal its actual name denotes, unless that name is missing or is itself
      // a pre.
      if (found != p.by_name.end() &&
          p.signals[static_cast<std::size_t>(found->second)].kind != role::pre) {
        d.source = found->second;
      } else {
        d.source = -2; // follows nothing: never present
      }
    }
  }

  // Maps action ids to the signal they emit. The action text, without a trailing "(...)" argument,
  // must name an output or local. Example: "ring(2)" gives "ring". A text naming an input, or
  // nothing at all, emits no signal, but the action is still reported.
  static std::vector<action_def> actions(const program& p, const std::list<int>& ids) {
    std::vector<action_def> out;
    const auto& table = p.chart.ma_table_actions();
    for (const int id : ids) {
      action_def a;
      a.action = id;
      String text = table[static_cast<std::size_t>(id)];
      const std::size_t open = text.find('(');
      if (open != String::npos && !text.empty() && text.back() == ')') {
        text = text.substr(0, open);
      }
      const auto found = p.by_name.find(text);
      if (found != p.by_name.end()) {
        const role kind = p.signals[static_cast<std::size_t>(found->second)].kind;
        if (kind == role::output || kind == role::local) {
          a.signal = found->second;
        }
      }
      out.push_back(a);
    }
    return out;
  }

  // Copies the diagram into cnodes without complemented edges. link carries the polarity reached
  // so far and is multiplied by each else edge's link type, so the one-terminal becomes true or
  // false according to it. The memo is keyed by node and polarity, so a shared diagram node gives
  // at most two cnodes, and children are stored before parents.
  static condition compile_bdd(bddpp_manager& m, const bdd& f, const std::vector<int>& var_signal) {
    condition c;
    std::map<std::pair<bdd_node*, int>, int> memo;
    const std::function<int(bdd_node*, int)> walk = [&](bdd_node* node, int link) -> int {
      if (node == m.one_node()) {
        return link > 0 ? node_true : node_false;
      }
      const auto key = std::make_pair(node, link);
      if (const auto found = memo.find(key); found != memo.end()) {
        return found->second;
      }
      const int high = walk(m.Then(node), link);
      const int low = walk(m.Else(node), link * node->else_link_type());
      const int index = static_cast<int>(c.nodes.size());
      c.nodes.push_back({var_signal[static_cast<std::size_t>(node->var_id)], high, low});
      memo.emplace(key, index);
      return index;
    };
    c.root = walk(f.node(), f.link_type());
    return c;
  }

  // Gives BDD variables to inputs, locals and pres (outputs get none), parses each transition's
  // condition once, then builds each state's masked candidate lists.
  bool conditions(program& p, const String& where) {
    const plx_tpen_fichier& chart = p.chart;
    bddpp_manager m;
    m.Set_fatal_hook([](int) {});
    std::vector<int> var_signal;
    for (std::size_t i = 0; i < p.signals.size(); ++i) {
      const role kind = p.signals[i].kind;
      if (kind == role::input || kind == role::local || kind == role::pre) {
        m.New_var_last(p.signals[i].name);
      }
    }
    var_signal.resize(static_cast<std::size_t>(m.nb_vars()), 0);
    for (long id = 0; id < m.nb_vars(); ++id) {
      // Variable names were taken from signals, so at() finds each one.
      var_signal[static_cast<std::size_t>(id)] = p.by_name.at(m.var_name(id));
    }
    const auto& trs = chart.ma_table_transitions();
    std::vector<bdd> conds(trs.size());
    for (std::size_t t = 0; t < trs.size(); ++t) {
      // Initial transitions get no condition: start fires them without evaluating one.
      if (trs[t].est_initiale()) {
        continue;
      }
      const String& text = trs[t].ma_receptivite();
      // An empty condition is always true.
      if (text.empty()) {
        conds[t] = m.Bdd_one();
        continue;
      }
      int err = 1;
      String reason;
      conds[t] = m.Parse_expression(text, &err, [&reason](const String& line) {
        if (reason.empty()) {
          reason = line;
        }
      });
      if (err != 0) {
        fail(where + ": " + describe(chart, static_cast<int>(t)) +
             " cannot be read: " + (reason.empty() ? String("parsing error") : reason));
        return false;
      }
    }
    for (std::size_t s = 0; s < p.states.size(); ++s) {
      state_def& st = p.states[s];
      std::vector<int> out;
      for (const int t : chart.ma_table_etats()[s].mes_transitions_post()) {
        out.push_back(t);
      }
      // Sorting by index makes candidates, possible lists and conflict messages follow table
      // order.
      std::sort(out.begin(), out.end());
      std::vector<int> plain;
      // Normal-termination transitions enter only the terminating list, which is used once the
      // child chart terminates.
      for (const int t : out) {
        if (p.transitions[static_cast<std::size_t>(t)].kind ==
            plx_tpen_transition::kind_normal_termination) {
          st.has_termination = true;
        } else {
          plain.push_back(t);
        }
      }
      st.plain = mask(m, p, plain, conds, var_signal);
      if (st.has_termination) {
        st.terminating = mask(m, p, out, conds, var_signal);
      }
    }
    return true;
  }

  // Conjoins each transition's condition with the negation of every other transition of higher
  // priority, so the candidate holds only when no higher one fires. A lower rank means higher
  // priority, a default priority ranks after the largest priority in the list, and only
  // non-negative ranks mask. Example: t1 with priority 1 and condition a, t2 default with b: t2
  // ranks after t1, so t2's candidate is b and not a. Equal ranks do not mask each other and may
  // conflict.
  static std::vector<candidate> mask(bddpp_manager& m, const program& p, const std::vector<int>& ts,
                                     const std::vector<bdd>& conds,
                                     const std::vector<int>& var_signal) {
    const auto& trs = p.chart.ma_table_transitions();
    int max = 0;
    for (const int t : ts) {
      max = std::max(max, trs[static_cast<std::size_t>(t)].ma_priorite());
    }
    const auto rank = [&](int t) {
      const int pr = trs[static_cast<std::size_t>(t)].ma_priorite();
      return pr == plx_tpen_transition::priority_default ? max + 1 : pr;
    };
    std::vector<candidate> out;
    for (const int l : ts) {
      bdd b = conds[static_cast<std::size_t>(l)];
      for (const int k : ts) {
        if (k != l && rank(k) >= 0 && rank(k) < rank(l)) {
          b = m.Bdd_and(b, m.Bdd_not(conds[static_cast<std::size_t>(k)]));
        }
      }
      candidate c;
      c.transition = l;
      c.strong =
          p.transitions[static_cast<std::size_t>(l)].kind == plx_tpen_transition::kind_strong;
      c.masked = compile_bdd(m, b, var_signal);
      out.push_back(std::move(c));
    }
    return out;
  }

  // Resolves state s's run. It finds the chart path from the run declaration and checks it against
  // stack_, then reuses the compiled program or parses and compiles the file. Finally it binds
  // each child input and output to a signal of this chart through the run's renaming.
  bool bind_run(program& p, int s, int run, const String& file, const String& where) {
    const plx_declaration_progs& decl =
        p.chart.ma_table_progs_externes()[static_cast<std::size_t>(run)];
    const String path = run_chart_path(file, decl);
    const String who = where + ": the run " + std::to_string(run) + " " +
                       quoted(decl.nom_module()) + " (" + quoted(path) + ")";
    const String key = file_key(path);
    if (std::find(stack_.begin(), stack_.end(), key) != stack_.end()) {
      fail(who + " runs a chart that runs it: a chart cannot run itself");
      return false;
    }
    int child = -1;
    if (const auto found = done_.find(key); found != done_.end()) {
      child = found->second;
    } else {
      plx_read_options options;
      options.names = std::make_shared<plx_name_generator>();
      options.write_log = logs_;
      const plx_read_result read = parse(path, options);
      if (!read) {
        fail(who + " cannot be read: " + read.message);
        return false;
      }
      child = compile(*read.chart, path, key);
      if (child < 0) {
        return false;
      }
    }
    const program& cp = *e_.programs[static_cast<std::size_t>(child)];
    state_def& st = p.states[static_cast<std::size_t>(s)];
    st.child = child;
    // Child locals and pres stay -1 in the binding; instantiate gives them slots of their own.
    st.binding.assign(cp.signals.size(), -1);
    const plx_tpen_etat& state = p.chart.ma_table_etats()[static_cast<std::size_t>(s)];
    for (std::size_t i = 0; i < cp.signals.size(); ++i) {
      const role kind = cp.signals[i].kind;
      if (kind != role::input && kind != role::output) {
        continue;
      }
      const String outer = state.mon_run().renaming_signal(cp.signals[i].name);
      const auto found = p.by_name.find(outer);
      // A name not found here is treated as a pre, so both checks below refuse it.
      const role outer_kind = found == p.by_name.end()
                                  ? role::pre
                                  : p.signals[static_cast<std::size_t>(found->second)].kind;
      if (kind == role::input && outer_kind == role::pre) {
        fail(who + " binds its input " + quoted(cp.signals[i].name) + " to " + quoted(outer) +
             ", which is not an input, local or output of the chart");
        return false;
      }
      if (kind == role::output && outer_kind != role::output && outer_kind != role::local) {
        fail(who + " binds its output " + quoted(cp.signals[i].name) + " to " + quoted(outer) +
             ", which is not a local or output of the chart");
        return false;
      }
      // The checks above leave found valid here.
      st.binding[i] = found->second;
    }
    return true;
  }

  // Uses the canonical path so that different spellings of one file share a key; when
  // canonicalisation fails, the lexically normalised path is used.
  static String file_key(const String& path) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::filesystem::path(path).lexically_normal().string() : canonical.string();
  }

public:
  // An empty file gives an empty key, which compile neither reuses nor stores.
  static String root_key(const String& file) { return file.empty() ? String() : file_key(file); }

private:
  reactor::engine& e_;
  bool logs_ = true;
  // Key of each compiled chart file to its program index.
  std::map<String, int> done_;
  std::vector<String> stack_;
  String message_;
};

} // namespace

namespace {

// Makes the instance of program `prog` run by state `parent_state` of `parent`.
bool instantiate(reactor::engine& e, int prog, int parent, int parent_state,
                 const std::vector<int>& binding, int& made, String& message) {
  // Each running state gets its own instance, so counts multiply with nesting. A root whose 10
  // states each run a chart with 10 such states, each of those running a chart without runs, makes
  // 1 + 10 + 100 = 111 instances.
  if (e.instances.size() >= max_instances) {
    message = "the chart and the charts it runs make more than " + std::to_string(max_instances) +
              " chart instances, too many to simulate";
    return false;
  }
  made = static_cast<int>(e.instances.size());
  e.instances.emplace_back();
  const program& p = *e.programs[static_cast<std::size_t>(prog)];
  {
    instance& in = e.instances.back();
    in.prog = prog;
    in.parent = parent;
    in.parent_state = parent_state;
    in.first_automaton = static_cast<int>(e.automata.size());
    in.slot.assign(p.signals.size(), -1);
    in.state_child.assign(p.states.size(), -1);
  }
  // The instance's automata take the next global numbers, contiguously.
  for (std::size_t a = 0; a < p.automata.size(); ++a) {
    e.automata.emplace_back(made, static_cast<int>(a));
  }
  for (std::size_t i = 0; i < p.signals.size(); ++i) {
    // Run inputs and outputs take the parent's slot of the signal they are bound to. Every other
    // signal, and every signal of the root, gets a new slot owned by this instance.
    const bool bound =
        parent >= 0 && (p.signals[i].kind == role::input || p.signals[i].kind == role::output);
    int slot = -1;
    if (bound) {
      slot =
          e.instances[static_cast<std::size_t>(parent)].slot[static_cast<std::size_t>(binding[i])];
    } else {
      slot = e.slot_count++;
      e.slot_instance.push_back(made);
      e.slot_unknown_at_start.push_back(
          p.signals[i].kind == role::output || p.signals[i].kind == role::local ? 1 : 0);
    }
    e.instances[static_cast<std::size_t>(made)].slot[i] = slot;
  }
  for (std::size_t i = 0; i < p.signals.size(); ++i) {
    if (p.signals[i].kind == role::pre) {
      const instance& in = e.instances[static_cast<std::size_t>(made)];
      // A pre whose source is -2, because it follows nothing, records -1, which step treats as
      // always absent.
      const int source =
          p.signals[i].source >= 0 ? in.slot[static_cast<std::size_t>(p.signals[i].source)] : -1;
      e.pres.emplace_back(in.slot[i], source);
    }
  }
  for (std::size_t s = 0; s < p.states.size(); ++s) {
    const state_def& st = p.states[s];
    if (st.child < 0) {
      continue;
    }
    int child = -1;
    if (!instantiate(e, st.child, made, static_cast<int>(s), st.binding, child, message)) {
      return false;
    }
    e.instances[static_cast<std::size_t>(made)].state_child[s] = child;
  }
  return true;
}

// The slots a state's entry emits: its actions, and its child's start.
void entry_slots(reactor::engine& e, int inst, int s, std::vector<int>& out) {
  const instance& in = e.instances[static_cast<std::size_t>(inst)];
  const program& p = e.prog_of(inst);
  for (const action_def& a : p.states[static_cast<std::size_t>(s)].actions) {
    if (a.signal >= 0) {
      out.push_back(in.slot[static_cast<std::size_t>(a.signal)]);
    }
  }
  const int child = in.state_child[static_cast<std::size_t>(s)];
  if (child >= 0) {
    const instance& cin = e.instances[static_cast<std::size_t>(child)];
    const program& cp = e.prog_of(child);
    // Mirrors start and enter: each automaton's initial transition emits its actions and enters
    // its target, recursively through nested runs.
    for (const automaton_def& a : cp.automata) {
      const transition_def& t = cp.transitions[static_cast<std::size_t>(a.initial)];
      for (const action_def& act : t.actions) {
        if (act.signal >= 0) {
          out.push_back(cin.slot[static_cast<std::size_t>(act.signal)]);
        }
      }
      if (t.target >= 0) {
        entry_slots(e, child, t.target, out);
      }
    }
  }
}

} // namespace

// Compiles the chart and its runs, builds the instance tree, sizes the scratch, and returns a
// reset reactor, or on failure only a message.
load_result reactor::load(const plx_tpen_fichier& chart, const String& chart_file, bool logs) {
  auto e = std::make_unique<engine>();
  loader l(*e, logs);
  const int root = l.compile(chart, chart_file, loader::root_key(chart_file));
  load_result result;
  if (root < 0) {
    result.message = l.message();
    return result;
  }
  // The root goes first.
  if (root != 0) {
    // Example: with programs [A, B, R] and root 2, rotation gives [R, A, B]. Children 0 and 1
    // become 1 and 2, and the root becomes 0.
    std::rotate(e->programs.begin(), e->programs.begin() + root, e->programs.begin() + root + 1);
    for (auto& p : e->programs) {
      for (auto& st : p->states) {
        if (st.child >= 0) {
          st.child = st.child < root ? st.child + 1 : (st.child == root ? 0 : st.child);
        }
      }
    }
  }
  int made = -1;
  String message;
  if (!instantiate(*e, 0, -1, -1, {}, made, message)) {
    result.message = message;
    return result;
  }
  // The memo arrays must cover the largest condition because eval_node indexes them by node; they
  // get at least one entry.
  std::size_t nodes = 1;
  for (const auto& p : e->programs) {
    for (const auto& st : p->states) {
      for (const auto* list : {&st.plain, &st.terminating}) {
        for (const candidate& c : *list) {
          nodes = std::max(nodes, c.masked.nodes.size());
        }
      }
    }
  }
  e->memo_stamp.assign(nodes, 0);
  e->memo_value.assign(nodes, 0);
  // Entry slots are computed per instance, since slots differ between instances of one program;
  // they are sorted and deduplicated.
  for (std::size_t i = 0; i < e->instances.size(); ++i) {
    const program& p = e->prog_of(static_cast<int>(i));
    std::vector<std::vector<int>> entry(p.states.size());
    for (std::size_t s = 0; s < p.states.size(); ++s) {
      entry_slots(*e, static_cast<int>(i), static_cast<int>(s), entry[s]);
      std::sort(entry[s].begin(), entry[s].end());
      entry[s].erase(std::unique(entry[s].begin(), entry[s].end()), entry[s].end());
    }
    e->instances[i].entry = std::move(entry);
  }
  e->status.assign(static_cast<std::size_t>(e->slot_count), absent);
  e->mark.assign(static_cast<std::size_t>(e->slot_count), 0);
  result.engine.reset(new reactor(std::move(e)));
  // reset sets first, so the first step starts the root.
  result.engine->reset();
  return result;
}

reactor::reactor(std::unique_ptr<engine> e) : e_(std::move(e)) {}
reactor::~reactor() = default;

// Returns to before the first instant: every automaton inactive, no previous status, and the next
// step starting the root.
void reactor::reset() {
  e_->config.assign(e_->automata.size(), inactive);
  e_->previous.assign(static_cast<std::size_t>(e_->slot_count), absent);
  e_->first = true;
}

instant_report reactor::step(const std::vector<present_input>& inputs) {
  // A failed instant changes nothing: the configuration and the previous statuses
  // are only written once an instant has succeeded.
  return e_->step(inputs);
}

// Captures everything that carries from one instant to the next; restore puts it back, so an
// instant can be tried and then undone.
reactor_snapshot reactor::snapshot() const {
  return {e_->config, e_->previous, e_->first};
}

void reactor::snapshot(reactor_snapshot& into) const {
  into.configuration = e_->config;
  into.previous = e_->previous;
  into.first = e_->first;
}

void reactor::set_lean_reports(bool lean) {
  e_->lean = lean;
}

void reactor::restore(const reactor_snapshot& s) {
  e_->config = s.configuration;
  e_->previous = s.previous;
  e_->first = s.first;
}

// Root inputs whose status can affect the next instant: those a pre follows and, once started,
// those tested by some candidate of a current state in any instance. Before the first instant only
// pres count, since starting evaluates no condition.
std::vector<int> reactor::inputs_that_matter() const {
  const engine& e = *e_;
  std::vector<bool> read(static_cast<std::size_t>(e.slot_count), false);
  for (const auto& [pre, source] : e.pres) {
    if (source >= 0) {
      read[static_cast<std::size_t>(source)] = true;
    }
  }
  if (!e.first) {
    for (std::size_t g = 0; g < e.automata.size(); ++g) {
      const int s = e.config[g];
      if (s < 0) {
        continue;
      }
      const int inst = e.automata[g].first;
      const instance& in = e.instances[static_cast<std::size_t>(inst)];
      const state_def& st = e.prog_of(inst).states[static_cast<std::size_t>(s)];
      for (const auto* list : {&st.plain, &st.terminating}) {
        for (const candidate& c : *list) {
          for (const cnode& n : c.masked.nodes) {
            read[static_cast<std::size_t>(in.slot[static_cast<std::size_t>(n.signal)])] = true;
          }
        }
      }
    }
  }
  std::vector<int> out;
  const std::vector<int>& inputs = e.prog_of(0).input_signals;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    if (inputs[k] >= 0 &&
        read[static_cast<std::size_t>(e.instances[0].slot[static_cast<std::size_t>(inputs[k])])]) {
      out.push_back(static_cast<int>(k));
    }
  }
  return out;
}

// Slots whose status a pre carries to the next instant, each once and in ascending order;
// present_before reads them.
std::vector<int> reactor::remembered_statuses() const {
  std::vector<int> out;
  for (const auto& [pre, source] : e_->pres) {
    if (source >= 0) {
      out.push_back(source);
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Slot of a root signal by name, or -1 when the root declares no such name.
int reactor::status_position(const String& name) const {
  const program& root = e_->prog_of(0);
  const auto found = root.by_name.find(name);
  return found == root.by_name.end()
             ? -1
             : e_->instances[0].slot[static_cast<std::size_t>(found->second)];
}

// Status at the end of the last successful instant; position must be a slot as status_position or
// remembered_statuses give.
bool reactor::present_before(int position) const {
  return e_->previous[static_cast<std::size_t>(position)] == present;
}

const plx_tpen_fichier& reactor::chart(int instance) const {
  return e_->prog_of(instance).chart;
}
int reactor::instance_count() const {
  return static_cast<int>(e_->instances.size());
}
int reactor::parent_instance(int instance) const {
  return e_->instances[static_cast<std::size_t>(instance)].parent;
}
int reactor::parent_state(int instance) const {
  return e_->instances[static_cast<std::size_t>(instance)].parent_state;
}
const String& reactor::chart_file(int instance) const {
  return e_->prog_of(instance).file;
}
// The states of each automaton of the instance's chart, by automaton index.
const std::vector<std::vector<int>>& reactor::automata(int instance) const {
  return e_->prog_of(instance).automaton_states;
}

} // namespace pellox::sim

// Outside the namespace block above only to stay apart from the engine's own code.
#include "sim/reactor_image.hpp"

namespace pellox::sim {

namespace {

std::vector<image_action> image_actions(const std::vector<action_def>& actions) {
  std::vector<image_action> out;
  for (const action_def& a : actions) {
    out.push_back({a.action, a.signal});
  }
  return out;
}

// Copies the candidates with node_true and node_false translated to image_true and image_false;
// node indexes pass unchanged.
std::vector<image_candidate> image_candidates(const std::vector<candidate>& cands) {
  std::vector<image_candidate> out;
  for (const candidate& c : cands) {
    image_candidate d;
    d.transition = c.transition;
    d.strong = c.strong;
    d.root = c.masked.root == node_true    ? image_true
             : c.masked.root == node_false ? image_false
                                           : c.masked.root;
    for (const cnode& n : c.masked.nodes) {
      const auto leaf = [](int x) {
        return x == node_true ? image_true : x == node_false ? image_false : x;
      };
      d.nodes.push_back({n.signal, leaf(n.high), leaf(n.low)});
    }
    out.push_back(std::move(d));
  }
  return out;
}

} // namespace

// Copies the programs, instances and slot layout into image types with the same indexes as the
// engine, so the root program and root instance come first.
reactor_image reactor::image() const {
  reactor_image image;
  for (const auto& owned : e_->programs) {
    const program& p = *owned;
    image_program d;
    d.file = p.file;
    for (const signal_def& s : p.signals) {
      d.signals.push_back({s.name, s.kind == role::input    ? image_role::input
                                   : s.kind == role::output ? image_role::output
                                   : s.kind == role::local  ? image_role::local
                                                            : image_role::pre});
    }
    for (const state_def& s : p.states) {
      image_state st;
      st.name = s.name;
      st.final = s.final;
      st.automaton = s.automaton;
      st.child_program = s.child;
      st.has_termination = s.has_termination;
      st.actions = image_actions(s.actions);
      st.plain = image_candidates(s.plain);
      st.terminating = image_candidates(s.terminating);
      d.states.push_back(std::move(st));
    }
    for (const transition_def& t : p.transitions) {
      d.transitions.push_back({t.source, t.target, t.kind, image_actions(t.actions)});
    }
    d.automaton_states = p.automaton_states;
    for (const automaton_def& a : p.automata) {
      d.automaton_initial.push_back(a.initial);
    }
    d.input_signals = p.input_signals;
    d.output_signals = p.output_signals;
    d.local_signals = p.local_signals;
    image.programs.push_back(std::move(d));
  }
  for (const instance& in : e_->instances) {
    image.instances.push_back({in.prog, in.parent, in.parent_state, in.first_automaton, in.slot,
                               in.state_child, in.entry});
  }
  image.slot_count = e_->slot_count;
  image.slot_unknown_at_start = e_->slot_unknown_at_start;
  image.pres = e_->pres;
  return image;
}

} // namespace pellox::sim
