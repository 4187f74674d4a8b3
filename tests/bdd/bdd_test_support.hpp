// Brute-force companions of the BDD tests: truth tables of functions over at
// most 8 variables (bit i of an assignment is the variable at order position i),
// random formulas, and the cubes of an n-variable space.
#pragma once

#include "bdd/bdd.hpp"

#include <bitset>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bddtest {

// prefix + i. Texts are built piecewise in the tests: the one-expression forms
// trip a false -Wrestrict in optimised GCC 12 builds.
inline std::string numbered(const char* prefix, long i) {
  std::string text = prefix;
  text += std::to_string(i);
  return text;
}

// open + inner + close, built piecewise.
inline std::string enclosed(char open, const std::string& inner, char close) {
  std::string text(1, open);
  text += inner;
  text += close;
  return text;
}

using table = std::bitset<256>;

inline table all_ones(int n) {
  table t;
  for (unsigned a = 0; a < (1U << n); ++a) {
    t.set(a);
  }
  return t;
}

inline table var_table(int n, int i) {
  table t;
  for (unsigned a = 0; a < (1U << n); ++a) {
    t[a] = ((a >> i) & 1U) != 0;
  }
  return t;
}

// Follows the diagram for one assignment.
inline bool eval(const bddpp_manager& m, const bdd& f, unsigned assignment) {
  int link = f.link_type();
  const bdd_node* n = f.node();
  while (n != m.one_node()) {
    if (((assignment >> m.Node_index(n)) & 1U) != 0) {
      n = m.Then(n);
    } else {
      link *= n->else_link_type();
      n = m.Else(n);
    }
  }
  return link == 1;
}

inline table truth_table(const bddpp_manager& m, const bdd& f, int n) {
  table t;
  for (unsigned a = 0; a < (1U << n); ++a) {
    t[a] = eval(m, f, a);
  }
  return t;
}

// f with variable i fixed to a value.
inline table cofactor(const table& f, int n, int i, bool value) {
  table t;
  for (unsigned a = 0; a < (1U << n); ++a) {
    const unsigned b = value ? (a | (1U << i)) : (a & ~(1U << i));
    t[a] = f[b];
  }
  return t;
}

inline bool depends_on(const table& f, int n, int i) {
  return cofactor(f, n, i, true) != cofactor(f, n, i, false);
}

// A cube as (care, value) masks over n variables.
struct cube {
  unsigned care = 0;
  unsigned value = 0;
  bool operator<(const cube& o) const { return care != o.care ? care < o.care : value < o.value; }
  bool operator==(const cube& o) const { return care == o.care && value == o.value; }
};

inline table cube_table(const cube& c, int n) {
  table t;
  for (unsigned a = 0; a < (1U << n); ++a) {
    t[a] = (a & c.care) == c.value;
  }
  return t;
}

// Every cube of the n-variable space, constant 1 (no literal) included.
inline std::vector<cube> all_cubes(int n) {
  std::vector<cube> cubes{cube{}};
  for (int i = 0; i < n; ++i) {
    std::vector<cube> next;
    for (const cube& c : cubes) {
      next.push_back(c);
      next.push_back(cube{c.care | (1U << i), c.value});
      next.push_back(cube{c.care | (1U << i), c.value | (1U << i)});
    }
    cubes = std::move(next);
  }
  return cubes;
}

// The cube a bdd stands for; the manager's variables are the first n positions.
inline cube to_cube(bddpp_manager& m, const bdd& c) {
  cube r;
  if (m.Bdd_is_one_tautologic(c)) {
    return r;
  }
  std::vector<int> literals;
  m.Bdd_to_literals(c, literals);
  for (std::size_t i = 0; i < literals.size(); ++i) {
    if (literals[i] != 2) {
      r.care |= 1U << i;
      if (literals[i] == 1) {
        r.value |= 1U << i;
      }
    }
  }
  return r;
}

inline bdd cube_bdd(bddpp_manager& m, const cube& c, int n) {
  bdd r = m.Bdd_one();
  for (int i = 0; i < n; ++i) {
    if (((c.care >> i) & 1U) != 0) {
      bdd v = m.Bdd_var_by_index(i);
      r = m.Bdd_and(r, ((c.value >> i) & 1U) != 0 ? v : m.Bdd_not(v));
    }
  }
  return r;
}

// A random formula: its truth table, its text in the condition syntax (with
// every spelling of the operators) and a way to build it through the operations.
struct formula {
  enum kind { variable, constant, negation, conjunction, disjunction, exclusive, equivalence };
  kind k = constant;
  int var = 0;
  std::unique_ptr<formula> left;
  std::unique_ptr<formula> right;

  table tt(int n) const {
    switch (k) {
    case variable:
      return var_table(n, var);
    case constant:
      return var != 0 ? all_ones(n) : table();
    case negation:
      return ~left->tt(n) & all_ones(n);
    case conjunction:
      return left->tt(n) & right->tt(n);
    case disjunction:
      return left->tt(n) | right->tt(n);
    case exclusive:
      return left->tt(n) ^ right->tt(n);
    case equivalence:
      return ~(left->tt(n) ^ right->tt(n)) & all_ones(n);
    }
    return {};
  }

  bdd build(bddpp_manager& m) const {
    switch (k) {
    case variable:
      return m.Bdd_var_by_index(var);
    case constant:
      return var != 0 ? m.Bdd_one() : m.Bdd_zero();
    case negation:
      return m.Bdd_not(left->build(m));
    case conjunction:
      return m.Bdd_and(left->build(m), right->build(m));
    case disjunction:
      return m.Bdd_or(left->build(m), right->build(m));
    case exclusive:
      return m.Bdd_xor(left->build(m), right->build(m));
    case equivalence:
      return m.Bdd_xnor(left->build(m), right->build(m));
    }
    return {};
  }

  // Brackets come in matched pairs, "(" ")" or "[" "]", so that round ones balance.
  std::string text(std::mt19937& rng, const std::vector<std::string>& names) const {
    auto bracket = [&rng](const std::string& inner) {
      return rng() % 2 == 0 ? enclosed('(', inner, ')') : enclosed('[', inner, ']');
    };
    auto pick = [&rng](std::initializer_list<const char*> words) {
      std::vector<const char*> w(words);
      return std::string(w[rng() % w.size()]);
    };
    switch (k) {
    case variable:
      return names[static_cast<std::size_t>(var)];
    case constant:
      return var != 0 ? "1" : "0";
    case negation:
      return pick({"not ", "NOT ", "! ", "~ "}) + left->text(rng, names);
    case conjunction:
      return bracket(left->text(rng, names) + pick({" and ", " AND ", " . ", " & "}) +
                     right->text(rng, names));
    case disjunction:
      return bracket(left->text(rng, names) + pick({" or ", " OR ", " + ", " | "}) +
                     right->text(rng, names));
    case exclusive:
      return bracket(left->text(rng, names) + pick({" xor ", " XOR "}) + right->text(rng, names));
    case equivalence:
      return enclosed(
          '(', left->text(rng, names) + pick({" xnor ", " XNOR "}) + right->text(rng, names), ')');
    }
    return {};
  }
};

inline std::unique_ptr<formula> random_formula(std::mt19937& rng, int n, int depth) {
  auto f = std::make_unique<formula>();
  const unsigned roll = rng() % 100;
  if (depth <= 0 || roll < 15) {
    if (roll < 3) {
      f->k = formula::constant;
      f->var = static_cast<int>(rng() % 2);
    } else {
      f->k = formula::variable;
      f->var = static_cast<int>(rng() % static_cast<unsigned>(n));
    }
    return f;
  }
  if (roll < 30) {
    f->k = formula::negation;
    f->left = random_formula(rng, n, depth - 1);
    return f;
  }
  static constexpr formula::kind binary[] = {formula::conjunction, formula::conjunction,
                                             formula::disjunction, formula::disjunction,
                                             formula::exclusive,   formula::equivalence};
  f->k = binary[rng() % 6];
  f->left = random_formula(rng, n, depth - 1);
  f->right = random_formula(rng, n, depth - 1);
  return f;
}

// A manager with variables x0 .. x(n-1) declared in order.
inline std::vector<std::string> declare(bddpp_manager& m, int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    names.push_back(numbered("x", i));
    m.New_var_last(names.back());
  }
  return names;
}

} // namespace bddtest
