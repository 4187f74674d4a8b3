// Operations on functions: connectives, tests, cofactors, supports, paths,
// literal arrays, restriction by a cube, quantification and reduction.
#include "bdd/bdd.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

// Computed-table codes (three bits, kept below the first operand's position). A
// disjunction is cached as the conjunction of the complements, so both
// operations share their entries.

unsigned and_tag(int a, int b) {
  return (a > 0 ? 1U : 0U) | (b > 0 ? 2U : 0U);
}

unsigned cube_tag(int cube_link) {
  return 4U | (cube_link > 0 ? 1U : 0U);
}

} // namespace

// ---- constants, negation and tests ----

bdd bddpp_manager::Bdd_not(const bdd& f) {
  return bdd(f.manager_ref(), -f.link_type(), f.node());
}

bool bddpp_manager::Bdd_is_one_tautologic(const bdd& f) const {
  return f.node() == one_node_ && f.link_type() == 1;
}

bool bddpp_manager::Bdd_is_zero_tautologic(const bdd& f) const {
  return f.node() == one_node_ && f.link_type() == -1;
}

bool bddpp_manager::Bdd_is_tautology(const bdd& f, int value) const {
  return value != 0 ? Bdd_is_one_tautologic(f) : Bdd_is_zero_tautologic(f);
}

bool bddpp_manager::Bdd_is_var(const bdd& f) const {
  return f.node() != nullptr && Is_var_node(f.node()) && f.link_type() == 1;
}

bool bddpp_manager::Bdd_is_negvar(const bdd& f) const {
  return f.node() != nullptr && Is_var_node(f.node()) && f.link_type() == -1;
}

// ---- conjunction and disjunction ----

bdd bddpp_manager::Bdd_and(const bdd& f, const bdd& g) {
  int r = 1;
  bdd_node* n = Bdd_and(f.link_type(), f.node(), g.link_type(), g.node(), r);
  return bdd(this, r, n);
}

bdd bddpp_manager::Bdd_or(const bdd& f, const bdd& g) {
  int r = 1;
  bdd_node* n = Bdd_or(f.link_type(), f.node(), g.link_type(), g.node(), r);
  return bdd(this, r, n);
}

bdd_node* bddpp_manager::Bdd_and(int a, bdd_node* x, int b, bdd_node* y, int& r) {
  if (x == nullptr || y == nullptr) {
    Error_stream() << "ERROR: call bddpp_manager::Bdd_and() with null reference" << std::endl
                   << "Bdd_and(" << static_cast<const void*>(x) << ","
                   << static_cast<const void*>(y) << ")" << std::endl;
    Fatal();
    r = -1;
    return one_node_;
  }
  cache_.fit(unique_table_.size());
  return And_rec(a, x, b, y, r, false);
}

bdd_node* bddpp_manager::Bdd_or(int a, bdd_node* x, int b, bdd_node* y, int& r) {
  if (x == nullptr || y == nullptr) {
    Error_stream() << "ERROR: call bddpp_manager::Bdd_or() with null reference" << std::endl;
    Fatal();
    r = -1;
    return one_node_;
  }
  cache_.fit(unique_table_.size());
  // x OR y is NOT (NOT x AND NOT y): the recursion asks for the very same nodes,
  // in the same order, as the direct one.
  int rl = 1;
  bdd_node* n = And_rec(-a, x, -b, y, rl, true);
  r = -rl;
  return n;
}

bdd_node* bddpp_manager::And_rec(int a, bdd_node* x, int b, bdd_node* y, int& r, bool as_or) {
  if (x == one_node_) {
    if (a == 1) {
      r = b;
      return y;
    }
    r = -1;
    return one_node_;
  }
  if (y == one_node_) {
    if (b == 1) {
      r = a;
      return x;
    }
    r = -1;
    return one_node_;
  }
  if (x == y) {
    if (a == b) {
      r = a;
      return x;
    }
    r = -1;
    return one_node_;
  }
  // The conjunction is symmetric in its operands, and so is its recursion, so a
  // result is cached under one order of them.
  const std::uint32_t xn = Index(x);
  const std::uint32_t yn = Index(y);
  const bool swapped = yn < xn;
  const std::uint32_t kx = swapped ? yn : xn;
  const std::uint32_t ky = swapped ? xn : yn;
  const unsigned tag = swapped ? and_tag(b, a) : and_tag(a, b);
  // A pair of operands that each have a single parent is seldom met again but
  // through a pair of those parents, whose own entry answers first: such a pair
  // is neither looked up nor stored. That saves about a third of the probes
  // and loses next to no hits (n-queens, random 3-CNF).
  computed_table::entry* const cached =
      x->refs > 1 || y->refs > 1 ? cache_.entry_of(tag, kx, ky) : nullptr;
  if (cached != nullptr) {
    std::uint32_t hit = 0;
    if (computed_table::read(*cached, tag, kx, ky, hit)) {
      r = (hit & 1U) != 0 ? -1 : 1;
      return nodes_.at(hit >> 1);
    }
  }
  const long xi = Node_index(x);
  const long yi = Node_index(y);
  const long top = std::min(xi, yi);
  // The cofactors of each operand at the top variable; an operand whose
  // variable is lower down is its own cofactor.
  bdd_node* const tx = xi == top ? Then(x) : x;
  bdd_node* const ty = yi == top ? Then(y) : y;
  bdd_node* const ex = xi == top ? Else(x) : x;
  bdd_node* const ey = yi == top ? Else(y) : y;
  const int ea = xi == top ? a * x->else_link_type() : a;
  const int eb = yi == top ? b * y->else_link_type() : b;
  // The else pair waits for the whole then recursion: ask for its nodes and
  // its computed-table entry now, so that they are at hand by then.
  if (ex != one_node_ && ey != one_node_ && ex != ey) {
    __builtin_prefetch(ex);
    __builtin_prefetch(ey);
    if (cache_.enabled()) {
      const std::uint32_t exn = Index(ex);
      const std::uint32_t eyn = Index(ey);
      const bool else_swapped = eyn < exn;
      cache_.prefetch(else_swapped ? and_tag(eb, ea) : and_tag(ea, eb), else_swapped ? eyn : exn,
                      else_swapped ? exn : eyn);
    }
  }
  int tl = 1;
  int el = 1;
  bdd_node* tn = And_rec(a, tx, b, ty, tl, as_or);
  bdd_node* en = And_rec(ea, ex, eb, ey, el, as_or);
  bdd_node* res;
  int rl = 1;
  if (tn == en && tl == el) {
    res = tn;
    rl = tl;
  } else if (tn == one_node_ && en == one_node_) {
    // Both branches constant and different: the variable itself, or its
    // complement.
    res = node_by_index_[static_cast<std::size_t>(top)];
    rl = tl;
  } else {
    // The children come from the recursion on variables below `top`: the
    // checks of Find_or_create_bdd_node hold by construction.
    rl = tl;
    const int stored_else = tl * el;
    res = Unique_node(id_by_index_[static_cast<std::size_t>(top)], stored_else, tn, en);
  }
  if (res == nullptr || (res != one_node_ && Node_index(res) < xi && Node_index(res) < yi)) {
    And_result_failure(a, x, b, y, rl, res, as_or);
    res = one_node_;
    rl = -1;
  }
  if (cached != nullptr) {
    computed_table::write(*cached, tag, kx, ky, bdd_node::edge(Index(res), rl));
  }
  r = rl;
  return res;
}

void bddpp_manager::And_result_failure(int a, bdd_node* x, int b, bdd_node* y, int rl,
                                       bdd_node* res, bool as_or) {
  const long ri = res == nullptr ? -2 : Node_index(res);
  if (as_or) {
    Error_stream() << "INTERNAL ERROR in Bdd_or(): result has an index (" << ri
                   << ") less than the operands (" << Node_index(x) << ") and (" << Node_index(y)
                   << ")!" << std::endl;
    // The recursion ran on the complements; show the operands as given.
    a = -a;
    b = -b;
    rl = -rl;
  } else {
    Error_stream() << "INTERNAL ERROR in Bdd_and(): result has an index (" << ri
                   << ") less than the operands (" << Node_index(x) << " ) of x  and ("
                   << Node_index(y) << ") of y!" << std::endl;
  }
  Error_stream() << std::endl << std::endl;
  Error_stream() << "param1= " << (a == -1 ? "NOT" : "") << std::endl;
  Print_bdd_structure(Error_stream(), bdd(this, 1, x));
  if (!as_or && !x->is_correct(*this)) {
    Error_stream() << "BE CAREFUL: x is not correct!" << std::endl;
  }
  Error_stream() << "param2=" << (b == -1 ? "NOT" : "") << std::endl;
  Print_bdd_structure(Error_stream(), bdd(this, 1, y));
  if (!as_or && !y->is_correct(*this)) {
    Error_stream() << "BE CAREFUL: y is not correct!" << std::endl;
  }
  Error_stream() << "result=" << (rl == -1 ? "NOT" : "") << std::endl;
  if (res != nullptr) {
    Print_bdd_structure(Error_stream(), bdd(this, 1, res));
  }
  Error_stream() << std::endl;
  Bdd_stats(Error_stream());
  Fatal();
}

// ---- derived connectives ----

bdd bddpp_manager::Bdd_xor(const bdd& f, const bdd& g) {
  bdd left = Bdd_and(f, Bdd_not(g));
  bdd right = Bdd_and(Bdd_not(f), g);
  return Bdd_or(left, right);
}

bdd bddpp_manager::Bdd_xnor(const bdd& f, const bdd& g) {
  return Bdd_not(Bdd_xor(f, g));
}

bool bddpp_manager::Bdd_equiv(const bdd& f, const bdd& g) {
  return Bdd_is_one_tautologic(Bdd_xnor(f, g));
}

bool bddpp_manager::Bdd_imply(const bdd& f, const bdd& g) {
  return Bdd_is_one_tautologic(Bdd_or(Bdd_not(f), g));
}

bool bddpp_manager::Bdds_excl(const bdd& f, const bdd& g) {
  return Bdd_is_zero_tautologic(Bdd_and(f, g));
}

// ---- structure ----

bdd bddpp_manager::Bdd_then(const bdd& f) {
  if (f.node() == nullptr || f.node() == one_node_) {
    Error_stream() << "ERROR in Bdd_then(): calling with a tautologic function!" << std::endl;
    Fatal();
    return f;
  }
  return bdd(this, f.link_type(), Then(f.node()));
}

bdd bddpp_manager::Bdd_else(const bdd& f) {
  if (f.node() == nullptr || f.node() == one_node_) {
    Error_stream() << "ERROR in Bdd_else(): calling with a tautologic function!" << std::endl;
    Fatal();
    return f;
  }
  return bdd(this, f.link_type() * f.node()->else_link_type(), Else(f.node()));
}

bdd bddpp_manager::Bdd_if(const bdd& f) {
  const long index = f.node() == nullptr ? -1 : Node_index(f.node());
  if (index < 0 || index >= nb_vars_) {
    Error_stream() << std::endl
                   << "calling bddpp_manager::Bdd_if() with bdd index= " << index
                   << " :out of range!" << std::endl;
    return Bdd_zero();
  }
  return bdd(this, 1, node_by_index_[static_cast<std::size_t>(index)]);
}

bool bddpp_manager::Bdd_is_cube(const bdd& f) {
  if (f.node() == one_node_) {
    return true;
  }
  bdd t = Bdd_then(f);
  if (Bdd_is_zero_tautologic(t)) {
    return Bdd_is_cube(Bdd_else(f));
  }
  bdd e = Bdd_else(f);
  if (Bdd_is_zero_tautologic(e)) {
    return Bdd_is_cube(t);
  }
  return false;
}

bool bddpp_manager::Bdd_depends_on(const bdd& f, const bdd& v) {
  if (f.manager_ref() != this || v.manager_ref() != this || f.node() == nullptr ||
      v.node() == nullptr) {
    Error_stream()
        << "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not "
           "initialized!"
        << std::endl;
    return false;
  }
  if (v.node()->var_id == f.node()->var_id) {
    return true;
  }
  if (f.node() == one_node_) {
    return false;
  }
  return supports_.contains(Support_of(f.node()), v.node()->var_id);
}

std::set<long> bddpp_manager::set_of_id_depend_on(const bdd& f) const {
  std::set<long> ids;
  if (f.node() == nullptr) {
    return ids;
  }
  for (support_id s = Support_of(f.node()); !supports_.empty(s); s = supports_.tail(s)) {
    ids.insert(supports_.head(s));
  }
  return ids;
}

void bddpp_manager::Present_variables(const bdd& f, std::vector<int>& flags) const {
  flags.assign(static_cast<std::size_t>(nb_vars_), 0);
  if (f.node() == nullptr) {
    return;
  }
  for (support_id s = Support_of(f.node()); !supports_.empty(s); s = supports_.tail(s)) {
    flags[static_cast<std::size_t>(index_by_id_[static_cast<std::size_t>(supports_.head(s))])] = 1;
  }
}

bool bddpp_manager::exists_common_variables(const bdd& f, const bdd& g) const {
  if (f.node() == nullptr || g.node() == nullptr) {
    return false;
  }
  return supports_.intersects(Support_of(f.node()), Support_of(g.node()));
}

// ---- paths, cubes and literals ----

bool bddpp_manager::Bdd_OneSat(bdd_node* node, int link, std::vector<int>& values) {
  if (node == nullptr) {
    Error_stream() << "ERROR: call bddpp_manager::Bdd_OneSat() with null reference" << std::endl;
    Fatal();
    return false;
  }
  if (values.size() < static_cast<std::size_t>(nb_vars_)) {
    values.resize(static_cast<std::size_t>(nb_vars_), 2);
  }
  // The first path prefers then-branches; in a reduced diagram only a terminal
  // then-child can fail, so a failed branch writes nothing below this node.
  while (node != one_node_) {
    const auto at = static_cast<std::size_t>(Node_index(node));
    if (Then(node) != one_node_ || link == 1) {
      values[at] = 1;
      node = Then(node);
    } else {
      values[at] = 0;
      link *= node->else_link_type();
      node = Else(node);
    }
  }
  return link == 1;
}

bdd bddpp_manager::Bdd_satisfy(const bdd& f) {
  std::vector<int> values(static_cast<std::size_t>(nb_vars_), 2);
  Bdd_OneSat(f.node(), f.link_type(), values);
  return Literals_to_bdd(values);
}

bdd bddpp_manager::Literals_to_bdd(const std::vector<int>& values) {
  // Built from the last position up: each literal then goes on top of the
  // conjunction so far, one node each, instead of descending through it.
  bdd result = Bdd_one();
  const std::size_t n = std::min(values.size(), static_cast<std::size_t>(nb_vars_));
  for (std::size_t i = n; i-- > 0;) {
    if (values[i] == 1 || values[i] == 0) {
      result = Literal_on_top(static_cast<long>(i), values[i], result);
    }
  }
  return result;
}

bdd bddpp_manager::Literal_on_top(long index, int value, const bdd& below) {
  // The other branch is the constant 0: the terminal under a complemented link.
  int link = 1;
  bdd_node* node =
      value == 1
          ? Find_or_create_bdd_node(index, below.link_type(), -1, below.node(), one_node_, link)
          : Find_or_create_bdd_node(index, -1, below.link_type(), one_node_, below.node(), link);
  if (node == nullptr) {
    Error_stream() << "ERROR: call bddpp_manager::Literal_on_top() with a bad position"
                   << std::endl;
    Fatal();
    return Bdd_zero();
  }
  return bdd(this, link, node);
}

template <typename Put> bool bddpp_manager::Walk_cube(int link, bdd_node* node, Put put) {
  if (node == nullptr) {
    Error_stream() << "Warning: bddpp_manager::Bdd_node_to_literals() call with a NULL bdd node !"
                   << std::endl;
    return false;
  }
  if (node == one_node_) {
    if (link == 1) {
      Error_stream() << "ERROR in  bddpp_manager::Bdd_node_to_literals() :" << std::endl
                     << "constant 1 is not a literal ..." << std::endl;
      Fatal();
    }
    return true;
  }
  while (node != one_node_) {
    const long index = Node_index(node);
    if (Then(node) == one_node_ && Else(node) == one_node_) {
      put(index, link == 1 ? 1 : 0);
      break;
    }
    if (Then(node) == one_node_) {
      if (link != -1) {
        Error_stream()
            << "Warning 1: Bddpp_manager::Bdd_node_to_literals() not used with a cube ...";
      }
      put(index, 0);
      link *= node->else_link_type();
      node = Else(node);
    } else {
      if (Else(node) != one_node_) {
        Error_stream()
            << "Warning 2: Bddpp_manager::Bdd_node_to_literals() not used with a cube ...";
      } else if (link * node->else_link_type() != -1) {
        Error_stream()
            << "Warning 3: Bddpp_manager::Bdd_node_to_literals() not used with a cube ...";
      }
      put(index, 1);
      node = Then(node);
    }
  }
  return true;
}

void bddpp_manager::Bdd_to_literals(const bdd& f, std::vector<int>& values) {
  Bdd_node_to_literals(f.link_type(), f.node(), values);
}

void bddpp_manager::Bdd_node_to_literals(int link, bdd_node* node, std::vector<int>& values) {
  values.assign(static_cast<std::size_t>(nb_vars_), 2);
  Walk_cube(link, node,
            [&values](long index, int value) { values[static_cast<std::size_t>(index)] = value; });
}

bdd bddpp_manager::Bdd_cube_reduce(const bdd& f, const bdd& cube) {
  int r = 1;
  bdd_node* n = Bdd_cube_reduce(f.link_type(), f.node(), cube.link_type(), cube.node(), r);
  return bdd(this, r, n);
}

bdd_node* bddpp_manager::Bdd_cube_reduce(int a, bdd_node* x, int b, bdd_node* cube, int& r) {
  if (x == nullptr) {
    Error_stream() << "Error in Bdd_cube_reduce(): bdd has a Null pointer!" << std::endl;
    Fatal();
    r = -1;
    return one_node_;
  }
  if (cube == nullptr) {
    Error_stream() << "Error in Bdd_cube_reduce(): assertion has a Null pointer!" << std::endl;
    Fatal();
    r = -1;
    return one_node_;
  }
  if (x == one_node_ || cube == one_node_) {
    r = a;
    return x;
  }
  // The literals, in increasing order position (the walk goes down the order).
  std::vector<std::pair<long, int>> literals;
  Walk_cube(b, cube, [&literals](long index, int value) { literals.emplace_back(index, value); });
  cache_.fit(unique_table_.size());
  // Restricting the complement gives the complement of the restriction, with the
  // same nodes: the recursion runs on the normal edge.
  int rl = 1;
  bdd_node* n = Cube_rec(x, literals, cube, b, rl);
  r = a * rl;
  return n;
}

bdd_node* bddpp_manager::Cube_rec(bdd_node* x, const std::vector<std::pair<long, int>>& literals,
                                  const bdd_node* cube_node, int cube_link, int& r) {
  if (x == one_node_) {
    r = 1;
    return x;
  }
  const long index = Node_index(x);
  // Below the last literal nothing changes: the restriction is the node itself.
  if (literals.empty() || index > literals.back().first) {
    r = 1;
    return x;
  }
  const unsigned tag = cube_tag(cube_link);
  const std::uint32_t xn = Index(x);
  const std::uint32_t cn = Index(cube_node);
  if (computed_table::entry* cached = cache_.entry_of(tag, xn, cn)) {
    std::uint32_t hit = 0;
    if (computed_table::read(*cached, tag, xn, cn, hit)) {
      r = (hit & 1U) != 0 ? -1 : 1;
      return nodes_.at(hit >> 1);
    }
  }
  auto it = std::lower_bound(literals.begin(), literals.end(), std::make_pair(index, -1));
  const int value = (it != literals.end() && it->first == index) ? it->second : 2;
  bdd_node* res;
  int rl = 1;
  if (value == 1) {
    res = Cube_rec(Then(x), literals, cube_node, cube_link, rl);
  } else if (value == 0) {
    res = Cube_rec(Else(x), literals, cube_node, cube_link, rl);
    rl *= x->else_link_type();
  } else {
    int tl = 1;
    int el = 1;
    bdd_node* tn = Cube_rec(Then(x), literals, cube_node, cube_link, tl);
    bdd_node* en = Cube_rec(Else(x), literals, cube_node, cube_link, el);
    el *= x->else_link_type();
    if (tn == en && tl == el) {
      res = tn;
      rl = tl;
    } else {
      res = Find_or_create_bdd_node(index, tl, el, tn, en, rl);
    }
  }
  if (computed_table::entry* cached = cache_.entry_of(tag, xn, cn); cached && res) {
    computed_table::write(*cached, tag, xn, cn, bdd_node::edge(Index(res), rl));
  }
  r = rl;
  return res;
}

bdd bddpp_manager::Bdd_exist(const bdd& f, const bdd& v) {
  if ((Bdd_is_var(v) || Bdd_is_negvar(v)) && Bdd_depends_on(f, v)) {
    bdd positive = Bdd_cube_reduce(f, v);
    bdd negative = Bdd_cube_reduce(f, Bdd_not(v));
    return Bdd_or(positive, negative);
  }
  return f;
}

bdd bddpp_manager::Bdd_reduce(const bdd& f, const bdd& g) {
  if (!exists_common_variables(f, g)) {
    return f;
  }
  if (Bdd_is_cube(g)) {
    return Bdd_cube_reduce(f, g);
  }
  bdd result = Bdd_one();
  bdd rest = g;
  while (!Bdd_is_zero_tautologic(rest)) {
    bdd c = Bdd_satisfy(rest);
    if (!Bdd_is_cube(c)) {
      Error_stream() << "ERROR about !!!" << std::endl;
      Print_bdd_structure(Error_stream(), c);
      Fatal();
      return Bdd_zero();
    }
    result = Bdd_and(result, Bdd_cube_reduce(f, c));
    rest = Bdd_and(rest, Bdd_not(c));
  }
  return result;
}
