// On random small charts, every condition the determinism check prints is read
// back by the condition parser and compared, by truth table, with the function
// it should be: for a conflict the conjunction of the two masked conditions, for
// "behavior not defined" the negation of their union. The expected functions
// are computed here by brute-force evaluation of the random conditions.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "bdd/bdd.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "test_chart.hpp"

namespace {

using test_chart::add_state;
using test_chart::add_transition;
using test_chart::chart_of_model;
using test_chart::sig;

constexpr int max_signals = 6;
// Truth table over the 64 assignments of six signals: bit m is the value when
// signal i has the value of bit i of m.
using truth = std::uint64_t;
constexpr truth always = ~truth{0};

truth signal_truth(int i) {
  truth t = 0;
  for (int m = 0; m < 64; ++m) {
    if (((m >> i) & 1) != 0) {
      t |= truth{1} << m;
    }
  }
  return t;
}

struct condition {
  String text;
  truth value = 0;
};

class random_charts {
public:
  explicit random_charts(unsigned seed) : gen_(seed) {}

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen_); }
  template <typename T> const T& one_of(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(pick(0, static_cast<int>(v.size()) - 1))];
  }

  // A random condition over the first `signals` signals, in the written forms
  // users mix (word, symbol and upper-case operators, nesting, constants).
  condition expression(const std::vector<String>& names, int depth) {
    const int signals = static_cast<int>(names.size());
    const int kind = depth == 0 ? pick(0, 9) : pick(0, 13);
    if (kind <= 7) {
      const int i = pick(0, signals - 1);
      return {names[static_cast<std::size_t>(i)], signal_truth(i)};
    }
    if (kind == 8) {
      return {"1", always};
    }
    if (kind == 9) {
      return {"0", 0};
    }
    if (kind == 10) {
      const condition sub = expression(names, depth - 1);
      return {one_of<String>({"not ", "NOT ", "! ", "~ "}) + sub.text, ~sub.value};
    }
    const condition l = expression(names, depth - 1);
    const condition r = expression(names, depth - 1);
    const String open = "( ";
    const String close = " )";
    switch (kind) {
    case 11:
      return {open + l.text + one_of<String>({" and ", " AND ", " & ", " . "}) + r.text + close,
              l.value & r.value};
    case 12:
      return {open + l.text + one_of<String>({" or ", " OR ", " + ", " | "}) + r.text + close,
              l.value | r.value};
    default:
      if (pick(0, 1) == 0) {
        return {open + l.text + " xor " + r.text + close, l.value ^ r.value};
      }
      return {open + l.text + " xnor " + r.text + close, ~(l.value ^ r.value)};
    }
  }

private:
  std::mt19937 gen_;
};

struct expected_transition {
  int source;
  String text;
  bool parses;
  truth value;
  int priority;
};

// Reads a printed sum of products back, in a fresh manager declaring the same
// variables in the same order, and evaluates it on the 64 assignments.
truth read_back(const std::vector<String>& variable_order, const std::vector<String>& names,
                const String& text) {
  bddpp_manager manager;
  for (const String& name : variable_order) {
    manager.New_var_last(name);
  }
  int err = 1;
  const bdd f = manager.Parse_expression(text, &err);
  EXPECT_EQ(err, 0) << "printed condition does not parse: \"" << text << "\"";
  truth t = 0;
  for (int m = 0; m < 64; ++m) {
    bdd point = manager.Bdd_one();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const bdd v = manager.Bdd_var_by_name(names[i]);
      point = manager.Bdd_and(point, ((m >> i) & 1) != 0 ? v : manager.Bdd_not(v));
    }
    if (!manager.Bdd_is_tautology(manager.Bdd_and(f, point), 0)) {
      t |= truth{1} << m;
    }
  }
  return t;
}

// The report is walked in the order the findings must appear; each printed
// condition is checked against its truth table.
class report_reader {
public:
  explicit report_reader(const String& report) : report_(report) {}

  bool take(const String& text) {
    if (report_.compare(pos_, text.size(), text) != 0) {
      return false;
    }
    pos_ += text.size();
    return true;
  }
  // The rest of the current line; the line feed is consumed.
  String line() {
    const auto end = report_.find('\n', pos_);
    if (end == String::npos) {
      String rest = report_.substr(pos_);
      pos_ = report_.size();
      return rest;
    }
    String rest = report_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return rest;
  }
  bool at_end() const { return pos_ == report_.size(); }
  String rest() const { return report_.substr(pos_); }

private:
  const String& report_;
  std::size_t pos_ = 0;
};

TEST(DeterminismProperty, PrintedConditionsAreTheExactFunctions) {
  const std::vector<String> pool = {"a", "b", "go", "x1", "req_2", "ok"};
  random_charts random(20240613u);
  int findings = 0;
  for (int round = 0; round < 300; ++round) {
    const int model = random.pick(0, 3);
    const int signals = random.pick(1, max_signals);
    const std::vector<String> names(pool.begin(), pool.begin() + signals);

    // Each signal is an input, a local or a pre; the check declares its
    // variables inputs first, then locals, then pres.
    plx_tpen_fichier chart = chart_of_model(model);
    std::vector<int> roles;
    for (int i = 0; i < signals; ++i) {
      const int role = random.pick(0, 2);
      roles.push_back(role);
      const String& name = names[static_cast<std::size_t>(i)];
      if (role == 0) {
        chart.ma_table_inputs().push_back(sig(name));
      } else if (role == 1) {
        chart.ma_table_locals().push_back(sig(name));
      } else {
        chart.ma_table_pres().push_back(plx_declaration_pres(name, "elsewhere"));
      }
    }
    std::vector<String> variable_order;
    for (int role = 0; role < 3; ++role) {
      for (int i = 0; i < signals; ++i) {
        if (roles[static_cast<std::size_t>(i)] == role) {
          variable_order.push_back(names[static_cast<std::size_t>(i)]);
        }
      }
    }

    const std::vector<String> state_names = {"S0", "S1", ""};
    const int states = random.pick(1, 3);
    for (int s = 0; s < states; ++s) {
      add_state(chart, state_names[static_cast<std::size_t>(s)]);
    }
    std::vector<expected_transition> transitions;
    const int count = random.pick(0, 6);
    for (int t = 0; t < count; ++t) {
      expected_transition e{};
      e.source = random.pick(0, 9) == 0 ? -1 : random.pick(0, states - 1);
      e.priority = random.one_of<int>({-1, 0, 0, 0, 1, 2, 3, 10});
      const int odd_one = random.pick(0, 19);
      if (odd_one == 0) {
        e.text = "";
        e.parses = false;
      } else if (odd_one == 1) {
        e.text = names[0] + " / " + names[0];
        e.parses = false;
      } else if (odd_one == 2) {
        e.text = "<2> " + names[0];
        e.parses = true;
        e.value = 0;
      } else {
        const condition c = random.expression(names, random.pick(0, 3));
        e.text = c.text;
        e.parses = true;
        e.value = c.value;
      }
      transitions.push_back(e);
      add_transition(chart, {.source = e.source,
                             .target = random.pick(0, states - 1),
                             .priority = e.priority,
                             .condition = e.text});
    }

    String report;
    const int result = chart.test_determinisme(report);
    SCOPED_TRACE("round " + std::to_string(round) + ", model " + std::to_string(model) +
                 ", report:\n" + report);

    report_reader reader(report);
    bool any = false;
    for (int s = 0; s < states; ++s) {
      const String heading = "ERROR: in state " + state_names[static_cast<std::size_t>(s)] + " :\n";
      std::vector<truth> value;
      std::vector<int> priority;
      for (const expected_transition& e : transitions) {
        if (e.source != s) {
          continue;
        }
        if (!e.parses) {
          ASSERT_TRUE(reader.take("PARSING ERROR about transition :" + e.text + "\n"))
              << "at: " << reader.rest();
          any = true;
          continue;
        }
        value.push_back(e.value);
        priority.push_back(e.priority);
      }
      if (value.empty()) {
        continue;
      }
      int highest = 0;
      for (int p : priority) {
        highest = std::max(highest, p);
      }
      for (int& p : priority) {
        p = p == -1 ? highest + 1 : p;
      }
      std::vector<truth> fires;
      for (std::size_t l = 0; l < value.size(); ++l) {
        truth f = value[l];
        for (std::size_t k = 0; k < value.size(); ++k) {
          if (k != l && priority[k] >= 0 && priority[k] < priority[l]) {
            f &= ~value[k];
          }
        }
        fires.push_back(f);
      }
      if (model == 0 || model == 1) {
        truth some = 0;
        for (truth f : fires) {
          some |= f;
        }
        if (some != always) {
          ASSERT_TRUE(reader.take(heading + "  behavior not defined when ")) << reader.rest();
          const String printed = reader.line();
          EXPECT_EQ(read_back(variable_order, names, printed), ~some) << printed;
          any = true;
          ++findings;
        }
      }
      for (std::size_t l = 0; l < fires.size(); ++l) {
        for (std::size_t k = l + 1; k < fires.size(); ++k) {
          const truth both = fires[l] & fires[k];
          if (both != 0) {
            ASSERT_TRUE(reader.take(heading + "  several behaviors possible when "))
                << reader.rest();
            const String printed = reader.line();
            EXPECT_EQ(read_back(variable_order, names, printed), both) << printed;
            ASSERT_TRUE(reader.take("\n"));
            any = true;
            ++findings;
          }
        }
      }
    }
    EXPECT_TRUE(reader.at_end()) << "unexpected: " << reader.rest();
    EXPECT_EQ(result, any ? 0 : 1);
  }
  // The random charts must exercise the printing, not only clean states.
  EXPECT_GT(findings, 100);
}

} // namespace
