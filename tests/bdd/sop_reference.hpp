// The cover and printing algorithms in their plain form, kept as the judge of
// the package's fast path: a ternary tree built whole, every implication
// decided by a diagram operation, and one disjunction of all other cubes per
// cube. Slow (the tree grows as 3 to the power of the variables), so only for
// small functions.
#pragma once

#include "bdd/bdd.hpp"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace sopref {

// A node of the ternary tree: value holds Bdd_if of the function, and the children hold the trees
// of its then cofactor, its else cofactor and their conjunction. A leaf, made only at the one
// node, has no children.
struct tree {
  bdd value;
  std::unique_ptr<tree> then_tree;
  std::unique_ptr<tree> else_tree;
  std::unique_ptr<tree> both_tree;
};

// The both subtree, built from the conjunction of the cofactors, yields the cubes in which the top
// variable is absent.
inline std::unique_ptr<tree> build_tree(bddpp_manager& m, const bdd& f) {
  auto t = std::make_unique<tree>();
  if (f.node() == m.one_node()) {
    t->value = f;
    return t;
  }
  t->value = m.Bdd_if(f);
  const bdd th = m.Bdd_then(f);
  const bdd el = m.Bdd_else(f);
  t->then_tree = build_tree(m, th);
  t->else_tree = build_tree(m, el);
  t->both_tree = build_tree(m, m.Bdd_and(th, el));
  return t;
}

// Builds the cube along the path: then adds the variable, else its negation, and both leaves it
// out. At a leaf the cube is an implicant. It takes the place of the first listed cube that
// implies it, so a wider cube replaces a narrower one; otherwise it is appended.
inline void implicants(bddpp_manager& m, const tree& t, const bdd& cube, std::vector<bdd>& list) {
  if (t.then_tree == nullptr) {
    if (m.Bdd_is_zero_tautologic(t.value)) {
      return;
    }
    for (bdd& e : list) {
      if (m.Bdd_imply(e, cube)) {
        e = cube;
        return;
      }
    }
    list.push_back(cube);
    return;
  }
  implicants(m, *t.then_tree, m.Bdd_and(cube, t.value), list);
  implicants(m, *t.else_tree, m.Bdd_and(cube, m.Bdd_not(t.value)), list);
  implicants(m, *t.both_tree, cube, list);
}

inline std::vector<bdd> primes(bddpp_manager& m, const bdd& f) {
  if (f.node() == m.one_node()) {
    return {f};
  }
  std::vector<bdd> list;
  implicants(m, *build_tree(m, f), m.Bdd_one(), list);
  // Each later entry implied by an earlier one is set to zero and filtered out after the pass.
  for (std::size_t r = 0; r < list.size(); ++r) {
    for (std::size_t s = r + 1; s < list.size(); ++s) {
      if (m.Bdd_imply(list[s], list[r])) {
        list[s] = m.Bdd_zero();
      }
    }
  }
  std::vector<bdd> result;
  for (const bdd& e : list) {
    if (!m.Bdd_is_zero_tautologic(e)) {
      result.push_back(e);
    }
  }
  return result;
}

// A prime goes to other when the disjunction of all the remaining primes still equals f. For f = x
// or y, the primes are x and y; dropping either leaves the other, not f, so both are essential.
inline void essentials(bddpp_manager& m, const bdd& f, std::vector<bdd>& essential,
                       std::vector<bdd>& other) {
  const std::vector<bdd> p = primes(m, f);
  for (std::size_t i = 0; i < p.size(); ++i) {
    bdd others = m.Bdd_zero();
    for (std::size_t j = 0; j < p.size(); ++j) {
      if (j != i) {
        others = m.Bdd_or(others, p[j]);
      }
    }
    (m.Bdd_equiv(others, f) ? other : essential).push_back(p[i]);
  }
}

// Peels one satisfying cube off what is left until nothing is left. A zero f gives an empty cover,
// which print writes as "0".
inline std::vector<bdd> sop_0(bddpp_manager& m, const bdd& f) {
  if (m.Bdd_is_one_tautologic(f)) {
    return {f};
  }
  std::vector<bdd> cover;
  bdd rest = f;
  while (!m.Bdd_is_zero_tautologic(rest)) {
    const bdd d = m.Bdd_satisfy(rest);
    cover.push_back(d);
    rest = m.Bdd_and(rest, m.Bdd_not(d));
  }
  return cover;
}

// Widens each sop_0 cube by quantifying out its present variables one by one. It keeps a removal
// only while reducing f by the wider cube still gives a tautology.
inline std::vector<bdd> sop_1(bddpp_manager& m, const bdd& f) {
  if (f.node() == m.one_node()) {
    return {f};
  }
  std::vector<bdd> expanded;
  for (const bdd& cube : sop_0(m, f)) {
    bdd c = cube;
    std::vector<int> present;
    m.Present_variables(c, present);
    for (long i = 0; i < m.nb_vars(); ++i) {
      if (present[static_cast<std::size_t>(i)] != 0) {
        const bdd d = m.Bdd_exist(c, m.Bdd_var_by_index(i));
        if (m.Bdd_is_one_tautologic(m.Bdd_reduce(f, d))) {
          c = d;
        }
      }
    }
    expanded.push_back(c);
  }
  // Cubes are zeroed in place, so each later test already lacks the earlier dropped cubes. Two
  // cubes covering the same part are therefore never both dropped.
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    bdd others = m.Bdd_zero();
    for (std::size_t j = 0; j < expanded.size(); ++j) {
      if (j != i) {
        others = m.Bdd_or(others, expanded[j]);
      }
    }
    if (m.Bdd_equiv(others, f)) {
      expanded[i] = m.Bdd_zero();
    }
  }
  std::vector<bdd> cover;
  for (const bdd& c : expanded) {
    if (!m.Bdd_is_zero_tautologic(c)) {
      cover.push_back(c);
    }
  }
  return cover;
}

inline std::vector<bdd> sop_2(bddpp_manager& m, const bdd& f) {
  std::vector<bdd> essential;
  std::vector<bdd> others;
  essentials(m, f, essential, others);
  std::vector<bdd> cover;
  bdd covered = m.Bdd_zero();
  for (const bdd& p : essential) {
    cover.push_back(p);
    covered = m.Bdd_or(p, covered);
  }
  bool stuck = false;
  // Adds the first other prime that Bdds_excl accepts against what is covered, then restarts the
  // scan.
  while (covered != f && !stuck) {
    stuck = true;
    for (const bdd& s : others) {
      if (m.Bdds_excl(covered, s)) {
        cover.push_back(s);
        covered = m.Bdd_or(s, covered);
        stuck = false;
        break;
      }
    }
  }
  // When no prime is accepted, adds in order each prime that widens the covered set, until it
  // reaches f.
  if (stuck) {
    for (const bdd& s : others) {
      if (covered == f) {
        break;
      }
      const bdd wider = m.Bdd_or(s, covered);
      if (wider != covered) {
        cover.push_back(s);
        covered = wider;
      }
    }
  }
  // The result is never longer than sop_1's cover, which replaces it when strictly shorter.
  std::vector<bdd> shorter = sop_1(m, f);
  if (shorter.size() < cover.size()) {
    cover = shorter;
  }
  return cover;
}

// Any method other than 0 or 1 selects sop_2.
inline std::vector<bdd> sop(bddpp_manager& m, const bdd& f, int method) {
  switch (method) {
  case 0:
    return sop_0(m, f);
  case 1:
    return sop_1(m, f);
  default:
    return sop_2(m, f);
  }
}

// The text the determinism check prints.
inline std::string print(bddpp_manager& m, const bdd& f, int method) {
  const std::vector<bdd> cover = sop(m, f, method);
  if (cover.empty()) {
    return "0";
  }
  std::string text;
  for (std::size_t i = 0; i < cover.size(); ++i) {
    if (i > 0) {
      text += " or ";
    }
    // Writes " and " between literals and "not " before negated ones.
    text += m.Print_product_to_String_pref_suff(" and ", "not ", "", cover[i], "", "");
  }
  return text;
}

} // namespace sopref
