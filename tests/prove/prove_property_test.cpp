// On random small charts of every model (runs, priorities, pres, weak, strong and
// normal-termination transitions, final states and final transitions), the proof
// finds exactly the configurations that a plain breadth-first search trying every
// combination of every input through the engine finds, the same depth, the same
// unreachable states, dead transitions and failures, each at its first instant;
// every trace written replays to its finding; and a second run gives the same
// report and traces.
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "prove_support.hpp"
#include "test_chart.hpp"

namespace {

using test_chart::declarations;
using test_chart::sig;
using test_chart::state_row;
using test_chart::transition_row;

// Builds random charts from a seeded std::mt19937, so every run draws the same sequence of charts
// and a failing chart can be found again by its number n.
class generator {
public:
  explicit generator(unsigned seed) : gen_(seed) {}

  // Inclusive on both ends: pick(0, 2) takes gen_() % 3, so 0, 1 or 2. high must not be below low,
  // or the unsigned span wraps.
  int pick(int low, int high) {
    return low + static_cast<int>(gen_() % static_cast<unsigned>(high - low + 1));
  }

  // names must not be empty, or the upper bound becomes -1.
  String any(const std::vector<String>& names) {
    return names[static_cast<std::size_t>(pick(0, static_cast<int>(names.size()) - 1))];
  }

  // At depth 0 only cases 0 to 3 are drawn: a name three times in four, or "not" of another
  // depth-0 condition, which can repeat as "not not a". Above depth 0, "and" and "or" combine two
  // conditions of depth - 1, and case 6 gives the empty string.
  String condition(const std::vector<String>& names, int depth) {
    switch (depth == 0 ? pick(0, 3) : pick(0, 6)) {
    case 0:
    case 1:
    case 2:
      return any(names);
    case 3:
      return "not " + condition(names, 0);
    case 4:
      return "(" + condition(names, depth - 1) + " and " + condition(names, depth - 1) + ")";
    case 5:
      return "(" + condition(names, depth - 1) + " or " + condition(names, depth - 1) + ")";
    default:
      return "";
    }
  }

  // Automaton models get weak transitions only; the others draw weak, strong or normal termination
  // with equal odds.
  int kind(bool automaton) {
    if (automaton) {
      return plx_tpen_transition::kind_weak;
    }
    const int kinds[] = {plx_tpen_transition::kind_weak, plx_tpen_transition::kind_strong,
                         plx_tpen_transition::kind_normal_termination};
    return kinds[pick(0, 2)];
  }

  // 0 is listed twice, so it comes up twice as often as -1, 1, 2 or 3.
  int priority() {
    const int priorities[] = {-1, 0, 0, 1, 2, 3};
    return priorities[pick(0, 5)];
  }

  // The chart the root runs: one automaton over its input x, emitting y.
  plx_tpen_fichier child() {
    declarations d;
    d.module = "C";
    d.model = plx_tpen_fichier::model_synccharts;
    d.inputs = {sig("x")};
    d.outputs = {sig("y")};
    d.actions = {"y"};
    // State 0 is never final, since final needs s > 0.
    const int states = pick(2, 3);
    std::vector<state_row> rows;
    for (int s = 0; s < states; ++s) {
      rows.push_back({.name = "C" + std::to_string(s),
                      .x = 2.0 * s,
                      .final = s > 0 && pick(0, 1) == 0,
                      .actions = pick(0, 2) == 0 ? std::list<int>{0} : std::list<int>{}});
    }
    // The entry transition from -1 into state 0 comes first; then states + 1 random transitions
    // follow, each leaving to -1 one time in seven.
    std::vector<transition_row> trs = {{.source = -1, .target = 0}};
    for (int t = 0; t < states + 1; ++t) {
      trs.push_back({.source = pick(0, states - 1),
                     .target = pick(0, 6) == 0 ? -1 : pick(0, states - 1),
                     .kind = kind(false),
                     .priority = priority(),
                     .condition = condition({"x"}, 1),
                     .actions = pick(0, 1) == 0 ? std::list<int>{0} : std::list<int>{}});
    }
    return test_chart::make_chart(d, rows, trs);
  }

  // Fills observed with the signals a property may name. It leaves out the pres, which conditions
  // can read but properties here do not test.
  plx_tpen_fichier root(int model, std::vector<String>& observed) {
    declarations d;
    d.module = "M";
    d.model = model;
    // Models up to model_parallel are automaton models: they get no local, no run and no
    // normal-termination kind.
    const bool automaton = model <= plx_tpen_fichier::model_parallel;
    d.inputs = {sig("a"), sig("b"), sig("c")};
    d.outputs = {sig("o")};
    d.actions = {"o"};
    std::vector<String> names = {"a", "b", "c"};
    observed = {"a", "b", "c", "o"};
    if (!automaton) {
      d.locals = {sig("l")};
      d.actions.push_back("l");
      names.push_back("l");
      observed.push_back("l");
      d.runs = {plx_declaration_progs(".", "C", "C", {sig("x")}, {}, {sig("y")})};
    }
    if (model == plx_tpen_fichier::model_light_esterel) {
      d.pres = {plx_declaration_pres("pa", "a"), plx_declaration_pres("pl", "l")};
      names.push_back("pa");
      names.push_back("pl");
    }
    const int states = pick(2, 5);
    // Basic charts, and charts with fewer than 4 states, form one automaton, with split equal to
    // states. Otherwise states 0 to split - 1 form one automaton and split to states - 1 form
    // another. For example, 5 states gives split 2: {S0, S1} and {S2, S3, S4}.
    const int split = automaton && model == plx_tpen_fichier::model_basic ? states
                      : states < 4                                        ? states
                                                                          : states / 2;
    std::vector<state_row> rows;
    for (int s = 0; s < states; ++s) {
      state_row r{.name = "S" + std::to_string(s), .x = 2.0 * s, .final = pick(0, 7) == 0};
      if (pick(0, 2) == 0) {
        // The index can reach "l" in non-automaton models, because d.actions holds it there.
        r.actions = {pick(0, static_cast<int>(d.actions.size()) - 1)};
      }
      if (!automaton && pick(0, 2) == 0) {
        // Run 0 is the only run declared. The renaming binds the child's x to a, b or l and its y
        // to o or l, drawn independently.
        r.run = 0;
        r.renaming = any({"a", "b", "l"}) + "\\x," + any({"o", "l"}) + "\\y";
      }
      rows.push_back(r);
    }
    std::vector<transition_row> trs = {{.source = -1, .target = 0}};
    // A second entry transition starts the second automaton at its first state.
    if (split < states) {
      trs.push_back({.source = -1, .target = split});
    }
    const int count = pick(states, 3 * states);
    for (int t = 0; t < count; ++t) {
      // Both source and target are drawn from the range of the chosen automaton, so no transition
      // crosses between automata. With one automaton, first is always true.
      const bool first = pick(0, 1) == 0 || split == states;
      const int low = first ? 0 : split;
      const int high = first ? split - 1 : states - 1;
      const int source = pick(low, high);
      // A state that runs a chart leaves it mostly on its normal termination.
      const bool runs = rows[static_cast<std::size_t>(source)].run >= 0;
      transition_row r{.source = source,
                       .target = pick(0, 8) == 0 ? -1 : pick(low, high),
                       .kind = runs && pick(0, 1) == 0
                                   ? plx_tpen_transition::kind_normal_termination
                                   : kind(automaton),
                       .priority = priority(),
                       .condition = condition(names, 2)};
      if (pick(0, 1) == 0) {
        r.actions = {pick(0, static_cast<int>(d.actions.size()) - 1)};
      }
      trs.push_back(r);
    }
    return test_chart::make_chart(d, rows, trs);
  }

private:
  std::mt19937 gen_;
};

// A configuration as the proof counts it: every automaton's state, and the
// statuses the pres follow (a and l, the only signals a pre follows here).
String key_of(const pellox::sim::reactor_snapshot& s, const std::vector<int>& followed) {
  // Joins the state numbers with commas, then adds one digit per followed status. For example,
  // configuration {1, 3} with a present and l absent in the instant before gives "1,3,10". With no
  // pres, followed is empty and only the states count.
  String key;
  for (const int c : s.configuration) {
    key += std::to_string(c) + ",";
  }
  for (const int p : followed) {
    key += s.previous[static_cast<std::size_t>(p)] != 0 ? "1" : "0";
  }
  return key;
}

// The expected results, built without the proof, to compare field by field with prove_result.
struct plain_search {
  std::set<String> configurations;
  int depth = 0;
  std::map<String, int> failures; // message -> first instant
  std::optional<int> violated;    // first instant the property holds
  // Entries read "module: state name" and "module: transition index", one per module even when
  // several instances run the same chart.
  std::set<String> never_entered;
  std::set<String> never_fired;
};

// Every combination of every input, level by level, through the engine alone.
plain_search search(const plx_tpen_fichier& chart, const String& file,
                    const std::pair<String, String>& never) {
  // Breadth-first search: level holds the snapshots first reached at the previous depth, and depth
  // counts instants, with 1 being the first step from the initial snapshot. The search stops when
  // a level reaches no new configuration.
  plain_search out;
  // Called only after the test has seen this chart load.
  const auto loaded = pellox::sim::reactor::load(chart, file);
  pellox::sim::reactor& engine = *loaded.engine;
  std::vector<int> followed;
  for (const auto& p : chart.ma_table_pres()) {
    followed.push_back(engine.status_position(p.actualname()));
  }
  const int n = static_cast<int>(chart.ma_table_inputs().size());
  std::map<String, std::set<String>> entered;
  std::map<String, std::set<int>> fired;
  std::vector<pellox::sim::reactor_snapshot> level = {engine.snapshot()};
  for (int depth = 1; !level.empty(); ++depth) {
    std::vector<pellox::sim::reactor_snapshot> next;
    for (const auto& from : level) {
      // Bit k of mask makes input k present. With n = 3, mask 5 is inputs 0 and 2, that is a and
      // c.
      for (int mask = 0; mask < (1 << n); ++mask) {
        // step changes the engine, so every combination must start again from the same snapshot.
        engine.restore(from);
        std::vector<pellox::sim::present_input> inputs;
        for (int k = 0; k < n; ++k) {
          if ((mask >> k) & 1) {
            inputs.push_back({k, std::nullopt});
          }
        }
        const auto r = engine.step(inputs);
        if (r.failed) {
          // emplace keeps the first entry for a message. Levels run in depth order, so the stored
          // instant is the earliest one. A failed step adds no configuration.
          out.failures.emplace(r.failure, depth);
          continue;
        }
        const auto present = prove_test::present_names(chart, r);
        if (!out.violated && present.count(never.first) != 0 && present.count(never.second) != 0) {
          out.violated = depth;
        }
        for (const auto& t : r.fired) {
          const plx_tpen_fichier& c = engine.chart(t.instance);
          fired[c.mon_nom_module()].insert(t.id);
          const int target =
              c.ma_table_transitions()[static_cast<std::size_t>(t.id)].mon_ident_etat_aval();
          // A target of -1 leaves the automaton and enters no state.
          if (target >= 0) {
            entered[c.mon_nom_module()].insert(
                c.ma_table_etats()[static_cast<std::size_t>(target)].un_nom());
          }
        }
        const auto after = engine.snapshot();
        // insert's second is true only for a key not seen before. depth therefore ends as the last
        // instant that found something new, and only new snapshots are expanded at the next level.
        if (out.configurations.insert(key_of(after, followed)).second) {
          out.depth = depth;
          next.push_back(after);
        }
      }
    }
    level = std::move(next);
  }
  for (int i = 0; i < engine.instance_count(); ++i) {
    const plx_tpen_fichier& c = engine.chart(i);
    const String& m = c.mon_nom_module();
    for (const auto& s : c.ma_table_etats()) {
      if (entered[m].count(s.un_nom()) == 0) {
        out.never_entered.insert(m + ": " + s.un_nom());
      }
    }
    for (std::size_t t = 0; t < c.ma_table_transitions().size(); ++t) {
      if (fired[m].count(static_cast<int>(t)) == 0) {
        out.never_fired.insert(m + ": " + std::to_string(t));
      }
    }
  }
  return out;
}

// Cuts each line after the transition index. "C: 2 G -> W \"x\"" becomes "C: 2", the form that
// search produces. If no space follows, find returns npos and the whole line is kept.
std::set<String> fired_ids(const std::vector<String>& lines) {
  std::set<String> out;
  for (const String& line : lines) {
    out.insert(line.substr(0, line.find(' ', line.find(": ") + 2)));
  }
  return out;
}

TEST(ProveProperty, ReachesWhatEveryInputCombinationReachesWithShortestReplayableTraces) {
  temp_dir dir;
  generator g(20261214);
  // The root charts run C from this file. Every 40th chart rewrites it, at n = 39, 79 and so on,
  // so several children get tried.
  ASSERT_TRUE(g.child().put_plx(dir / "C.plx", "C"));
  const String file = dir / "M.plx";
  int proved = 0;
  std::map<int, int> per_model;
  int with_failures = 0;
  int with_violations = 0;
  for (int n = 0; n < 400 && proved < 160; ++n) {
    if (n % 40 == 39) {
      ASSERT_TRUE(g.child().put_plx(dir / "C.plx", "C"));
    }
    // The four models take turns, so each gets about a quarter of the charts.
    const int model = n % 4;
    std::vector<String> observed;
    const plx_tpen_fichier chart = g.root(model, observed);
    // The two names may be the same, which gives a property such as "o and o".
    const std::pair<String, String> never = {g.any(observed), g.any(observed)};
    pellox::prove::prove_options options;
    options.nevers = {never.first + " and " + never.second};
    std::set<String> visited;
    std::vector<int> followed;
    const auto loaded = pellox::sim::reactor::load(chart, file);
    if (!loaded) {
      continue; // a part of the drawing without initial transition
    }
    for (const auto& p : chart.ma_table_pres()) {
      followed.push_back(loaded.engine->status_position(p.actualname()));
    }
    // The proof must report each configuration once, keyed as search keys them, so that the two
    // sets can be compared.
    options.visit = [&](const pellox::sim::reactor_snapshot& s) {
      EXPECT_TRUE(visited.insert(key_of(s, followed)).second) << "found twice";
    };
    const pellox::prove::prove_result r = pellox::prove::prove_chart(chart, file, options);
    ASSERT_TRUE(r.status == pellox::prove::proven || r.status == pellox::prove::found) << r.message;
    ++proved;
    ++per_model[model];
    const plain_search plain = search(chart, file, never);
    const String where = "chart " + std::to_string(n) + "\n" + r.report;
    EXPECT_EQ(visited, plain.configurations) << where;
    EXPECT_EQ(r.configurations, plain.configurations.size()) << where;
    EXPECT_EQ(r.depth, plain.depth) << where;
    EXPECT_EQ(std::set<String>(r.never_entered.begin(), r.never_entered.end()), plain.never_entered)
        << where;
    EXPECT_EQ(fired_ids(r.never_fired), plain.never_fired) << where;
    std::map<String, int> failures;
    std::optional<int> violated;
    for (const auto& f : r.findings) {
      if (f.failure) {
        failures[f.what] = f.instant;
      } else {
        violated = f.instant;
      }
      // Every trace must replay to the instant of its finding: for a failure, the same message at
      // that last instant; for a violation, both names present there.
      const prove_test::replay replay =
          prove_test::replay_trace(chart, file, pellox::prove::trace_text(r, f));
      ASSERT_FALSE(replay.refused) << replay.message;
      EXPECT_FALSE(replay.failed_early) << where;
      EXPECT_EQ(replay.instants, f.instant) << where;
      if (f.failure) {
        EXPECT_EQ(replay.last.failure, f.what) << where;
      } else {
        EXPECT_FALSE(replay.last.failed) << where;
        const auto present = prove_test::present_names(chart, replay.last);
        EXPECT_TRUE(present.count(never.first) != 0 && present.count(never.second) != 0) << where;
      }
    }
    EXPECT_EQ(failures, plain.failures) << where;
    EXPECT_EQ(violated, plain.violated) << where;
    EXPECT_EQ(r.status, r.findings.empty() ? pellox::prove::proven : pellox::prove::found);
    with_failures += failures.empty() ? 0 : 1;
    with_violations += violated ? 1 : 0;
    // On every fifth chart, a second proof without the visitor must give the same report and the
    // same trace text for each finding.
    if (n % 5 == 0) {
      options.visit = nullptr;
      const pellox::prove::prove_result again = pellox::prove::prove_chart(chart, file, options);
      EXPECT_EQ(again.report, r.report);
      for (std::size_t k = 0; k < r.findings.size() && k < again.findings.size(); ++k) {
        EXPECT_EQ(pellox::prove::trace_text(again, again.findings[k]),
                  pellox::prove::trace_text(r, r.findings[k]));
      }
    }
  }
  // The counts guard against generators that drift into charts that never load or never reach the
  // cases the proof reports.
  EXPECT_GE(proved, 160);
  for (int model = 0; model < 4; ++model) {
    EXPECT_GE(per_model[model], 20) << "model " << model;
  }
  // The charts exercise what the proof reports, not only quiet charts.
  EXPECT_GE(with_failures, 10);
  EXPECT_GE(with_violations, 10);
}

} // namespace
