// Sum-of-products covers (path cover, prime implicants through a ternary tree,
// essential primes, expand-and-reduce), their printing, and the diagram printers
// of the diagnostic reports.
#include "bdd/bdd.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// ---- cubes as literal sets ----

namespace {

// The literals of a cube that is not the constant 0, as (order index, value)
// pairs in order; the constant 1 has none.
void cube_literals(const bddpp_manager& m, const bdd& c, std::vector<std::pair<long, int>>& out) {
  out.clear();
  int link = c.link_type();
  const bdd_node* node = c.node();
  while (node != nullptr && node != m.one_node()) {
    const long index = m.Node_index(node);
    if (m.Then(node) == m.one_node() && link == -1) {
      // The then-branch is 0: a negative literal.
      out.emplace_back(index, 0);
      link *= node->else_link_type();
      node = m.Else(node);
    } else {
      out.emplace_back(index, 1);
      node = m.Then(node);
    }
  }
}

// For two cubes that are not the constant 0: e implies c exactly when every
// literal of c is a literal of e.
bool cube_implies(const bddpp_manager& m, const bdd& e, const bdd& c) {
  std::vector<std::pair<long, int>> le;
  std::vector<std::pair<long, int>> lc;
  cube_literals(m, e, le);
  cube_literals(m, c, lc);
  return std::includes(le.begin(), le.end(), lc.begin(), lc.end());
}

// The ternary walk of the prime search, run on the diagram itself: a tree node
// is a function, its three children are the then- and else-cofactors and their
// conjunction, and a sub-walk depends only on its function, so the conjunction
// is computed once per node. The cubes are literal sets over the support of the
// function walked (bit j of a word array for its j-th variable in the order):
// "e implies cube" is a subset test and the walk creates no node per test.
class prime_walk {
public:
  prime_walk(bddpp_manager& m, const bdd& f, std::uint64_t budget) : m_(m), budget_(budget) {
    const std::set<long> ids = m.set_of_id_depend_on(f);
    for (long id : ids) {
      indexes_.push_back(m.index_by_id(id));
    }
    std::sort(indexes_.begin(), indexes_.end());
    // Indexed by order index: the walk looks a position up at every tree node.
    local_.assign(indexes_.empty() ? 0 : static_cast<std::size_t>(indexes_.back()) + 1, 0);
    for (std::size_t j = 0; j < indexes_.size(); ++j) {
      local_[static_cast<std::size_t>(indexes_[j])] = j;
    }
    words_ = std::max<std::size_t>(1, (indexes_.size() + 63) / 64);
    stride_ = 2 * words_;
    current_.assign(stride_, 0);
    literal_count_ = 2 * indexes_.size();
    indexed_ = indexes_.size() <= max_indexed_variables;
  }

  // Walks the tree of f and filters the list; false when the budget was passed.
  bool run(const bdd& f) {
    walk(f.node(), f.link_type());
    return work_ <= budget_ && filter();
  }

  std::uint64_t work() const { return work_; }

  // The primes, in list order, as functions of the manager.
  void primes(std::list<bdd>& out) {
    for (std::size_t i = 0; i < count_; ++i) {
      if (dropped_[i] == 0) {
        out.push_back(to_bdd(&cubes_[i * stride_]));
      }
    }
  }

private:
  // Word w of the positive literals is at w, of the negative ones at words_ + w.
  void walk(bdd_node* node, int link) {
    if (work_ > budget_) {
      return;
    }
    if (node == m_.one_node()) {
      ++work_;
      if (link == 1 && work_ <= budget_) {
        reach_one();
      }
      return;
    }
    const std::size_t j = local_[static_cast<std::size_t>(m_.Node_index(node))];
    const std::size_t word = j / 64;
    const std::uint64_t bit = std::uint64_t{1} << (j % 64);
    current_[word] |= bit;
    literals_.push_back(static_cast<std::uint32_t>(j));
    walk(m_.Then(node), link);
    literals_.back() = static_cast<std::uint32_t>(indexes_.size() + j);
    current_[word] &= ~bit;
    current_[words_ + word] |= bit;
    walk(m_.Else(node), link * node->else_link_type());
    current_[words_ + word] &= ~bit;
    literals_.pop_back();
    const auto [both, both_link] = both_of(node, link);
    walk(both, both_link);
  }

  std::pair<bdd_node*, int> both_of(bdd_node* node, int link) {
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(node) | (link == 1 ? 0U : 1U);
    if (auto it = both_.find(key); it != both_.end()) {
      return it->second;
    }
    int r = 1;
    bdd_node* n = m_.Bdd_and(link, m_.Then(node), link * node->else_link_type(), m_.Else(node), r);
    both_.emplace(key, std::make_pair(n, r));
    return {n, r};
  }

  // A cube of the function: it replaces the first entry that implies it (whose
  // literals include its own), or is appended.
  void reach_one() {
    const std::uint64_t* c = current_.data();
    if (indexed_) {
      reach_one_indexed(c);
      return;
    }
    for (std::size_t i = 0; i < count_; ++i) {
      std::uint64_t* e = &cubes_[i * stride_];
      if (includes(e, c)) {
        std::copy(c, c + stride_, e);
        work_ += i + 1;
        return;
      }
    }
    work_ += count_;
    cubes_.insert(cubes_.end(), c, c + stride_);
    ++count_;
  }

  // The same through the index: the entries holding every literal of the cube
  // are the conjunction of those literals' entry sets, looked at 64 entries at
  // a time from the first; the work counted is still one per entry passed.
  void reach_one_indexed(const std::uint64_t* c) {
    const std::size_t blocks = (count_ + 63) / 64;
    for (std::size_t b = 0; b < blocks; ++b) {
      std::uint64_t w = b + 1 < blocks || count_ % 64 == 0
                            ? ~std::uint64_t{0}
                            : (std::uint64_t{1} << (count_ % 64)) - 1;
      const std::uint64_t* sets = &index_[b * literal_count_];
      for (std::uint32_t l : literals_) {
        w &= sets[l];
        if (w == 0) {
          break;
        }
      }
      if (w != 0) {
        const std::size_t i = b * 64 + static_cast<std::size_t>(__builtin_ctzll(w));
        std::uint64_t* e = &cubes_[i * stride_];
        index_entry(i, e, false);
        std::copy(c, c + stride_, e);
        index_entry(i, e, true);
        work_ += i + 1;
        return;
      }
    }
    work_ += count_;
    if (count_ % 64 == 0) {
      index_.resize(index_.size() + literal_count_, 0);
    }
    cubes_.insert(cubes_.end(), c, c + stride_);
    index_entry(count_, &cubes_[count_ * stride_], true);
    ++count_;
  }

  // Sets or clears entry i in the entry sets of the literals of cube e.
  void index_entry(std::size_t i, const std::uint64_t* e, bool set) {
    std::uint64_t* sets = &index_[(i / 64) * literal_count_];
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    const std::size_t n = indexes_.size();
    for (std::size_t w = 0; w < stride_; ++w) {
      const std::size_t base = (w < words_ ? 0 : n) + (w % words_) * 64;
      for (std::uint64_t bits = e[w]; bits != 0; bits &= bits - 1) {
        std::uint64_t& s = sets[base + static_cast<std::size_t>(__builtin_ctzll(bits))];
        s = set ? (s | bit) : (s & ~bit);
      }
    }
  }

  bool includes(const std::uint64_t* e, const std::uint64_t* c) const {
    for (std::size_t w = 0; w < stride_; ++w) {
      if ((c[w] & ~e[w]) != 0) {
        return false;
      }
    }
    return true;
  }

  // Drops every entry that implies an earlier one. An entry that implies a
  // dropped one implies what that one implied, so only the entries kept so far
  // need to be compared (a dropped entry, the constant 0, implies nothing else).
  bool filter() {
    dropped_.assign(count_, 0);
    std::vector<std::size_t> kept;
    for (std::size_t s = 0; s < count_; ++s) {
      const std::uint64_t* e = &cubes_[s * stride_];
      for (std::size_t r : kept) {
        ++work_;
        if (includes(e, &cubes_[r * stride_])) {
          dropped_[s] = 1;
          break;
        }
      }
      if (work_ > budget_) {
        return false;
      }
      if (dropped_[s] == 0) {
        kept.push_back(s);
      }
    }
    return true;
  }

  // The conjunction of the literals, built from the deepest one up.
  bdd to_bdd(const std::uint64_t* c) {
    bdd result = m_.Bdd_one();
    for (std::size_t j = indexes_.size(); j-- > 0;) {
      const std::uint64_t bit = std::uint64_t{1} << (j % 64);
      if ((c[j / 64] & bit) != 0) {
        result = m_.Literal_on_top(indexes_[j], 1, result);
      } else if ((c[words_ + j / 64] & bit) != 0) {
        result = m_.Literal_on_top(indexes_[j], 0, result);
      }
    }
    return result;
  }

  bddpp_manager& m_;
  std::uint64_t budget_;
  std::uint64_t work_ = 0;         // leaves reached and entries compared
  std::vector<long> indexes_;      // order index of each local position
  std::vector<std::size_t> local_; // local position of each order index
  std::size_t words_ = 1;
  std::size_t stride_ = 2;
  std::vector<std::uint64_t> current_;
  std::vector<std::uint32_t> literals_; // of the current cube: j, or n + j when negative
  std::vector<std::uint64_t> cubes_;    // count_ cubes of stride_ words
  // With few variables, for each block of 64 entries and each literal, the
  // entries of the block that hold the literal. The list stays under about
  // 2^14 entries within the budget, so this is at most a few megabytes.
  static constexpr std::size_t max_indexed_variables = 1024;
  bool indexed_ = false;
  std::size_t literal_count_ = 0;
  std::vector<std::uint64_t> index_;
  std::size_t count_ = 0;
  std::vector<char> dropped_;
  std::unordered_map<std::uintptr_t, std::pair<bdd_node*, int>> both_;
};

// A map from diagram edges (node and link) to small values, emptied in
// constant time: an entry counts only when it carries the current round.
class edge_memo {
public:
  edge_memo() : slots_(64) {}

  void clear() {
    ++round_;
    used_ = 0;
  }

  // The value of the edge, or -1.
  int find(std::uintptr_t key) const {
    for (std::size_t i = hash(key);; i = (i + 1) & (slots_.size() - 1)) {
      const slot& s = slots_[i];
      if (s.round != round_) {
        return -1;
      }
      if (s.key == key) {
        return s.value;
      }
    }
  }

  void put(std::uintptr_t key, int value) {
    if (2 * (used_ + 1) > slots_.size()) {
      grow();
    }
    for (std::size_t i = hash(key);; i = (i + 1) & (slots_.size() - 1)) {
      slot& s = slots_[i];
      if (s.round != round_) {
        s = slot{key, round_, value};
        ++used_;
        return;
      }
      if (s.key == key) {
        s.value = value;
        return;
      }
    }
  }

private:
  struct slot {
    std::uintptr_t key = 0;
    std::uint64_t round = 0;
    int value = 0;
  };

  std::size_t hash(std::uintptr_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & (slots_.size() - 1);
  }

  void grow() {
    std::vector<slot> old(slots_.size() * 2);
    old.swap(slots_);
    used_ = 0;
    for (const slot& s : old) {
      if (s.round == round_) {
        put(s.key, s.value);
      }
    }
  }

  std::vector<slot> slots_;
  std::uint64_t round_ = 1;
  std::size_t used_ = 0;
};

// The expansion of a cube of f: its literals are tried in order, and each is
// dropped when the cube without it still implies f (every path of f that the
// cube allows ends at 1). The literals before the one tried are decided, so the
// walk starts from the cut of f at its level, carried down from literal to
// literal; and what lies below that level only depends on literals not tried
// yet, so whether a node below leads to 1 only is remembered until the cut
// reaches it. Each node is walked about once per cube.
class cube_expansion {
public:
  cube_expansion(const bddpp_manager& m, const bdd& f)
      : m_(m), f_(f), values_(static_cast<std::size_t>(m.nb_vars()), 2) {}

  // `literals` (order index, value) in increasing index; a dropped literal
  // gets the value 2. The cube must imply f.
  void expand(std::vector<std::pair<long, int>>& literals) {
    for (const auto& [index, value] : literals) {
      values_[static_cast<std::size_t>(index)] = value;
    }
    cut_.clear();
    in_cut_.clear();
    below_.clear();
    add_to_cut(f_.node(), f_.link_type());
    for (auto& [index, value] : literals) {
      advance(index);
      level_ = index;
      values_[static_cast<std::size_t>(index)] = 2;
      bool inside = true;
      for (const auto& [node, link] : cut_) {
        if (!leads_to_one(node, link)) {
          inside = false;
          break;
        }
      }
      if (inside) {
        value = 2;
      } else {
        values_[static_cast<std::size_t>(index)] = value;
      }
    }
    for (const auto& [index, value] : literals) {
      values_[static_cast<std::size_t>(index)] = 2;
    }
  }

private:
  static std::uintptr_t key(const bdd_node* node, int link) {
    return reinterpret_cast<std::uintptr_t>(node) | (link == 1 ? 0U : 1U);
  }

  void add_to_cut(const bdd_node* node, int link) {
    // The terminal under a normal link is 1: nothing left to check there.
    if (node == m_.one_node() && link == 1) {
      return;
    }
    if (in_cut_.find(key(node, link)) != 1) {
      in_cut_.put(key(node, link), 1);
      cut_.emplace_back(node, link);
    }
  }

  // Moves the cut down to `index`: nodes above it follow the decided literals.
  void advance(long index) {
    bool moved = true;
    while (moved) {
      moved = false;
      for (std::size_t k = 0; k < cut_.size();) {
        const auto [node, link] = cut_[k];
        if (node == m_.one_node() || m_.Node_index(node) >= index) {
          ++k;
          continue;
        }
        cut_[k] = cut_.back();
        cut_.pop_back();
        in_cut_.put(key(node, link), 0);
        const int v = values_[static_cast<std::size_t>(m_.Node_index(node))];
        if (v != 0) {
          add_to_cut(m_.Then(node), link);
        }
        if (v != 1) {
          add_to_cut(m_.Else(node), link * node->else_link_type());
        }
        moved = true;
      }
    }
  }

  // Every path from this edge allowed by the values ends at 1.
  bool leads_to_one(const bdd_node* node, int link) {
    if (node == m_.one_node()) {
      return link == 1;
    }
    const long index = m_.Node_index(node);
    const bool remembered = index > level_;
    if (remembered) {
      if (const int known = below_.find(key(node, link)); known >= 0) {
        return known == 1;
      }
    }
    const int v = values_[static_cast<std::size_t>(index)];
    bool ok = true;
    if (v != 0) {
      ok = leads_to_one(m_.Then(node), link);
    }
    if (ok && v != 1) {
      ok = leads_to_one(m_.Else(node), link * node->else_link_type());
    }
    if (remembered) {
      below_.put(key(node, link), ok ? 1 : 0);
    }
    return ok;
  }

  const bddpp_manager& m_;
  bdd f_;
  std::vector<int> values_;
  long level_ = -1;
  std::vector<std::pair<const bdd_node*, int>> cut_;
  edge_memo in_cut_; // 1 while in the cut
  edge_memo below_;  // 1 leads to 1 only, 0 not
};

// Cubes over the support of a function as bit masks, and whether a cube is
// covered by the others: the others restricted to the cube must cover
// everything, which a split on the variables decides without making nodes.
// Each function gets a work allowance; past it the caller decides with
// disjunctions of diagrams instead, which gives the same answers.
class cube_cover {
public:
  cube_cover(const bddpp_manager& m, const bdd& f, std::uint64_t budget) : budget_(budget) {
    for (long id : m.set_of_id_depend_on(f)) {
      indexes_.push_back(m.index_by_id(id));
    }
    std::sort(indexes_.begin(), indexes_.end());
    words_ = std::max<std::size_t>(1, (indexes_.size() + 63) / 64);
    stride_ = 2 * words_;
  }

  // A cube as (order index, value) literals; a value 2 is no literal.
  void add(const std::vector<std::pair<long, int>>& literals) {
    const std::size_t at = cubes_.size();
    cubes_.resize(at + stride_, 0);
    for (const auto& [index, value] : literals) {
      if (value == 2) {
        continue;
      }
      const auto it = std::lower_bound(indexes_.begin(), indexes_.end(), index);
      const std::size_t j = static_cast<std::size_t>(it - indexes_.begin());
      cubes_[at + (value == 1 ? 0 : words_) + j / 64] |= std::uint64_t{1} << (j % 64);
    }
  }

  std::size_t size() const { return cubes_.size() / stride_; }

  // For every cube in order, whether the others cover it. With `dropping`, a
  // covered cube no longer counts among the others of the cubes after it.
  // False when the allowance ran out.
  bool covered(bool dropping, std::vector<char>& result) {
    const std::size_t count = size();
    result.assign(count, 0);
    // A quadratic first pass: without the room for it, the diagrams decide.
    if (count * count * stride_ > budget_) {
      return false;
    }
    std::vector<std::uint64_t> rest;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t* c = &cubes_[i * stride_];
      rest.clear();
      bool inside = false;
      for (std::size_t j = 0; j < count && !inside; ++j) {
        if (j == i || (dropping && result[j] != 0)) {
          continue;
        }
        const std::uint64_t* d = &cubes_[j * stride_];
        bool meets = true;
        for (std::size_t w = 0; w < words_ && meets; ++w) {
          meets = ((d[w] & c[words_ + w]) | (d[words_ + w] & c[w])) == 0;
        }
        if (!meets) {
          continue;
        }
        // d without the literals of c; empty when d holds all of c.
        std::uint64_t any = 0;
        for (std::size_t w = 0; w < stride_; ++w) {
          rest.push_back(d[w] & ~c[w]);
          any |= rest.back();
        }
        if (any == 0) {
          inside = true;
        }
      }
      work_ += count * stride_;
      if (!inside) {
        inside = covers_all(rest);
      }
      if (work_ > budget_) {
        return false;
      }
      result[i] = inside ? 1 : 0;
    }
    return true;
  }

private:
  // Whether the cubes cover every point.
  bool covers_all(std::vector<std::uint64_t>& set) {
    std::vector<std::uint64_t> pos_or(words_);
    std::vector<std::uint64_t> neg_or(words_);
    while (true) {
      const std::size_t count = set.size() / stride_;
      work_ += count * stride_;
      if (count == 0 || work_ > budget_) {
        return false;
      }
      std::fill(pos_or.begin(), pos_or.end(), 0);
      std::fill(neg_or.begin(), neg_or.end(), 0);
      double points = 0.0; // the share of the space the cubes cover, counted with overlaps
      for (std::size_t k = 0; k < count; ++k) {
        const std::uint64_t* d = &set[k * stride_];
        int literals = 0;
        for (std::size_t w = 0; w < words_; ++w) {
          pos_or[w] |= d[w];
          neg_or[w] |= d[words_ + w];
          literals += __builtin_popcountll(d[w]) + __builtin_popcountll(d[words_ + w]);
        }
        if (literals == 0) {
          return true;
        }
        points += std::ldexp(1.0, -literals);
      }
      // Less than the whole space even with overlaps counted more than once:
      // some point is left out (the margin is far above the sum's rounding).
      if (points < 1.0 - 1e-6) {
        return false;
      }
      // A variable met in one sign only: the points of the other sign are
      // covered only by the cubes without it.
      bool unate = false;
      for (std::size_t w = 0; w < words_; ++w) {
        unate = unate || (pos_or[w] ^ neg_or[w]) != 0;
      }
      if (unate) {
        std::size_t kept = 0;
        for (std::size_t k = 0; k < count; ++k) {
          const std::uint64_t* d = &set[k * stride_];
          bool one_sign = false;
          for (std::size_t w = 0; w < words_ && !one_sign; ++w) {
            one_sign = ((d[w] & ~neg_or[w]) | (d[words_ + w] & ~pos_or[w])) != 0;
          }
          if (!one_sign) {
            std::copy(d, d + stride_, &set[kept * stride_]);
            ++kept;
          }
        }
        set.resize(kept * stride_);
        continue;
      }
      // Every variable met in both signs: split on the one met most.
      std::size_t best = 0;
      std::size_t best_count = 0;
      std::vector<std::size_t> seen(words_ * 64, 0);
      for (std::size_t k = 0; k < count; ++k) {
        const std::uint64_t* d = &set[k * stride_];
        for (std::size_t w = 0; w < words_; ++w) {
          for (std::uint64_t bits = d[w] | d[words_ + w]; bits != 0; bits &= bits - 1) {
            const std::size_t j = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            if (++seen[j] > best_count) {
              best_count = seen[j];
              best = j;
            }
          }
        }
      }
      const std::size_t word = best / 64;
      const std::uint64_t bit = std::uint64_t{1} << (best % 64);
      for (std::size_t sign = 0; sign < 2; ++sign) {
        // The points where the variable is 1 (sign 0), then 0: the cubes
        // without the opposite literal, less this one.
        const std::size_t same = sign * words_ + word;
        const std::size_t opposite = (1 - sign) * words_ + word;
        std::vector<std::uint64_t> half;
        for (std::size_t k = 0; k < count; ++k) {
          const std::uint64_t* d = &set[k * stride_];
          if ((d[opposite] & bit) == 0) {
            half.insert(half.end(), d, d + stride_);
            half[half.size() - stride_ + same] &= ~bit;
          }
        }
        if (!covers_all(half)) {
          return false;
        }
      }
      return true;
    }
  }

  std::uint64_t budget_;
  std::uint64_t work_ = 0;
  std::vector<long> indexes_;
  std::size_t words_ = 1;
  std::size_t stride_ = 2;
  std::vector<std::uint64_t> cubes_;
};

} // namespace

namespace {

// The paths of Bdd_sop_0 as literal lists, without making their cubes: each is
// the first path of what is left (then-branches first), and what is left loses
// it by rebuilding the nodes along it, which is the conjunction with its
// complement.
class path_cover {
public:
  path_cover(bddpp_manager& m, const bdd& f)
      : m_(m), rest_node_(f.node()), rest_link_(f.link_type()) {}

  // The next path, false when nothing is left.
  bool next(std::vector<std::pair<long, int>>& literals) {
    literals.clear();
    edges_.clear();
    if (rest_node_ == m_.one_node() && rest_link_ == -1) {
      return false;
    }
    bdd_node* node = rest_node_;
    int link = rest_link_;
    while (node != m_.one_node()) {
      edges_.emplace_back(node, link);
      if (m_.Then(node) != m_.one_node() || link == 1) {
        literals.emplace_back(m_.Node_index(node), 1);
        node = m_.Then(node);
      } else {
        literals.emplace_back(m_.Node_index(node), 0);
        link *= node->else_link_type();
        node = m_.Else(node);
      }
    }
    // From the terminal up: the followed branch becomes what is left of it.
    bdd_node* below = m_.one_node();
    int below_link = -1;
    for (std::size_t k = edges_.size(); k-- > 0;) {
      const auto [n, l] = edges_[k];
      bdd_node* then_node = m_.Then(n);
      int then_link = l;
      bdd_node* else_node = m_.Else(n);
      int else_link = l * n->else_link_type();
      if (literals[k].second == 1) {
        then_node = below;
        then_link = below_link;
      } else {
        else_node = below;
        else_link = below_link;
      }
      if (then_node == else_node && then_link == else_link) {
        below = then_node;
        below_link = then_link;
        continue;
      }
      int r = 1;
      below = m_.Find_or_create_bdd_node(literals[k].first, then_link, else_link, then_node,
                                         else_node, r);
      below_link = r;
    }
    // Keep what is left alive while it is walked.
    rest_ = bdd(&m_, below_link, below);
    rest_node_ = below;
    rest_link_ = below_link;
    return true;
  }

private:
  bddpp_manager& m_;
  bdd_node* rest_node_;
  int rest_link_;
  bdd rest_;
  std::vector<std::pair<bdd_node*, int>> edges_;
};

} // namespace

// ---- ternary tree ----

Tdd::Tdd(bddpp_manager* m, const bdd& f) : Tdd(m, f, std::cerr) {}

Tdd::Tdd(bddpp_manager* m, const bdd& f, std::ostream& errors) : manager(m) {
  if (manager == nullptr) {
    errors << "in Tdd::Tdd() : error: bdd manager not yet created !" << std::endl;
    return;
  }
  if (f.node() == manager->one_node()) {
    value = f;
    return;
  }
  value = manager->Bdd_if(f);
  bdd t = manager->Bdd_then(f);
  bdd e = manager->Bdd_else(f);
  then_tree = std::make_unique<Tdd>(manager, t);
  else_tree = std::make_unique<Tdd>(manager, e);
  both_tree = std::make_unique<Tdd>(manager, manager->Bdd_and(t, e));
}

Tdd::~Tdd() = default;

void Tdd::Bdd_implicants_loc(const bdd& cube, std::list<bdd>& list) {
  if (manager == nullptr) {
    return;
  }
  if (then_tree == nullptr) {
    if (manager->Bdd_is_zero_tautologic(value) || value.node() == nullptr) {
      return;
    }
    // A cube of the function: it replaces the first smaller one found.
    for (bdd& e : list) {
      if (cube_implies(*manager, e, cube)) {
        e = cube;
        return;
      }
    }
    list.push_back(cube);
    return;
  }
  then_tree->Bdd_implicants_loc(manager->Bdd_and(cube, value), list);
  else_tree->Bdd_implicants_loc(manager->Bdd_and(cube, manager->Bdd_not(value)), list);
  both_tree->Bdd_implicants_loc(cube, list);
}

void Tdd::Bdd_prime_implicants(std::list<bdd>& list) {
  list.clear();
  if (manager == nullptr) {
    return;
  }
  std::list<bdd> found;
  Bdd_implicants_loc(manager->Bdd_one(), found);
  // Drop every cube that implies an earlier one (a dropped one is the constant
  // 0 and implies nothing else).
  for (auto r = found.begin(); r != found.end(); ++r) {
    if (manager->Bdd_is_zero_tautologic(*r)) {
      continue;
    }
    for (auto s = std::next(r); s != found.end(); ++s) {
      if (!manager->Bdd_is_zero_tautologic(*s) && cube_implies(*manager, *s, *r)) {
        *s = manager->Bdd_zero();
      }
    }
  }
  for (const bdd& e : found) {
    if (!manager->Bdd_is_zero_tautologic(e)) {
      list.push_back(e);
    }
  }
}

// ---- covers ----

void bddpp_manager::Bdd_sop(const bdd& f, std::list<bdd>& cover, int method) {
  if (f.manager_ref() != this || f.node() == nullptr) {
    Error_stream() << "ERROR in bddpp_manager::Bdd_sop():" << std::endl
                   << "   bdd is not allocated or associated with a bad BDD manager: awaited "
                   << static_cast<const void*>(this)
                   << " found: " << static_cast<const void*>(f.manager_ref()) << " ..."
                   << std::endl;
    Fatal();
    cover.clear();
    return;
  }
  switch (method) {
  case 0:
    Bdd_sop_0(f, cover);
    break;
  case 1:
    Bdd_sop_1(f, cover);
    break;
  case 2:
    Bdd_sop_2(f, cover);
    break;
  default:
    cover.clear();
    break;
  }
}

void bddpp_manager::Bdd_sop_0(const bdd& f, std::list<bdd>& cover) {
  cover.clear();
  if (Bdd_is_one_tautologic(f)) {
    cover.push_back(f);
    return;
  }
  bdd rest = f;
  while (!Bdd_is_zero_tautologic(rest)) {
    bdd d = Bdd_satisfy(rest);
    cover.push_back(d);
    rest = Bdd_and(rest, Bdd_not(d));
  }
}

void bddpp_manager::Bdd_prime_implicants(const bdd& f, std::list<bdd>& primes) {
  Bdd_prime_implicants_within(f, primes, std::numeric_limits<std::uint64_t>::max());
}

bool bddpp_manager::Bdd_prime_implicants_within(const bdd& f, std::list<bdd>& primes,
                                                std::uint64_t work_budget) {
  primes.clear();
  last_prime_walk_work_ = 0;
  if (f.node() == one_node_) {
    primes.push_back(f);
    return true;
  }
  prime_walk walk(*this, f, work_budget);
  const bool done = walk.run(f);
  last_prime_walk_work_ = walk.work();
  if (done) {
    walk.primes(primes);
  }
  return done;
}

void bddpp_manager::Bdd_essential_implicants(const bdd& f, std::list<bdd>& essential,
                                             std::list<bdd>& other) {
  std::list<bdd> primes;
  Bdd_prime_implicants(f, primes);
  Split_essential(f, primes, essential, other);
}

void bddpp_manager::Split_essential(const bdd& f, const std::list<bdd>& primes,
                                    std::list<bdd>& essential, std::list<bdd>& other) {
  essential.clear();
  other.clear();
  cube_cover cubes(*this, f, cover_cube_budget_);
  std::vector<std::pair<long, int>> literals;
  for (const bdd& p : primes) {
    cube_literals(*this, p, literals);
    cubes.add(literals);
  }
  // The constant 0 is its own only prime, and no cube.
  std::vector<char> covered;
  if (!Bdd_is_zero_tautologic(f) && cubes.covered(false, covered)) {
    std::size_t i = 0;
    for (const bdd& p : primes) {
      (covered[i++] != 0 ? other : essential).push_back(p);
    }
    return;
  }
  // The disjunction of all primes but one is the disjunction of those before it
  // and of those after it: one pass each way instead of one pass per prime.
  const std::vector<bdd> p(primes.begin(), primes.end());
  std::vector<bdd> after(p.size() + 1, Bdd_zero());
  for (std::size_t i = p.size(); i-- > 0;) {
    after[i] = Bdd_or(after[i + 1], p[i]);
  }
  bdd before = Bdd_zero();
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (Bdd_or(before, after[i + 1]) == f) { // canonical: equal functions, equal handles
      other.push_back(p[i]);
    } else {
      essential.push_back(p[i]);
    }
    before = Bdd_or(before, p[i]);
  }
}

void bddpp_manager::Bdd_sop_1(const bdd& f, std::list<bdd>& cover) {
  cover.clear();
  if (f.node() == one_node_) {
    cover.push_back(f);
    return;
  }
  // Expand: drop every literal, in order, whose removal keeps the cube inside
  // f. The cube is a literal array and "inside f" a walk of f under it, so no
  // node is made per literal tried.
  std::vector<bdd> expanded;
  cube_expansion expansion(*this, f);
  cube_cover cubes(*this, f, cover_cube_budget_);
  std::vector<std::pair<long, int>> literals;
  path_cover paths(*this, f);
  while (paths.next(literals)) {
    expansion.expand(literals);
    cubes.add(literals);
    bdd c = Bdd_one();
    for (auto it = literals.rbegin(); it != literals.rend(); ++it) {
      if (it->second != 2) {
        c = Literal_on_top(it->first, it->second, c);
      }
    }
    expanded.push_back(c);
  }
  // Make irredundant, in order. The other entries of position i are those
  // before it, as already decided (a dropped one counts as 0), and those after
  // it, still as expanded. All of them together are f, so the disjunction of
  // the others is f exactly when they cover entry i.
  std::vector<char> covered;
  if (cubes.covered(true, covered)) {
    for (std::size_t i = 0; i < expanded.size(); ++i) {
      if (covered[i] == 0) {
        cover.push_back(expanded[i]);
      }
    }
    return;
  }
  std::vector<bdd> after(expanded.size() + 1, Bdd_zero());
  for (std::size_t i = expanded.size(); i-- > 0;) {
    after[i] = Bdd_or(after[i + 1], expanded[i]);
  }
  bdd before = Bdd_zero();
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    if (Bdd_or(before, after[i + 1]) == f) { // canonical: equal functions, equal handles
      expanded[i] = Bdd_zero();
    }
    before = Bdd_or(before, expanded[i]);
  }
  for (const bdd& c : expanded) {
    if (!Bdd_is_zero_tautologic(c)) {
      cover.push_back(c);
    }
  }
}

void bddpp_manager::Bdd_sop_2(const bdd& f, std::list<bdd>& cover) {
  cover.clear();
  std::list<bdd> primes;
  if (!Bdd_prime_implicants_within(f, primes, prime_walk_budget_)) {
    // Too many leaves to walk: the expanded irredundant cover, which is a
    // correct cover of f too.
    Bdd_sop_1(f, cover);
    return;
  }
  std::list<bdd> essential;
  std::list<bdd> others;
  Split_essential(f, primes, essential, others);
  bdd covered = Bdd_zero();
  for (const bdd& p : essential) {
    cover.push_back(p);
    covered = Bdd_or(p, covered);
  }
  // Greedy: take the first prime that shares nothing with what is covered.
  bool stuck = false;
  while (covered != f) {
    bool found = false;
    for (const bdd& s : others) {
      if (Bdds_excl(covered, s)) {
        cover.push_back(s);
        covered = Bdd_or(s, covered);
        found = true;
        break;
      }
    }
    if (!found) {
      stuck = true;
      break;
    }
  }
  if (stuck) {
    for (const bdd& s : others) {
      if (covered == f) {
        break;
      }
      bdd wider = Bdd_or(s, covered);
      if (wider != covered) {
        cover.push_back(s);
        covered = wider;
      }
    }
  }
  std::list<bdd> shorter;
  Bdd_sop_1(f, shorter);
  if (shorter.size() < cover.size()) {
    cover = shorter;
  }
}

// ---- printing ----

String bddpp_manager::Print_product_to_String_pref_suff(const String& and_sep,
                                                        const String& not_prefix,
                                                        const String& not_suffix, const bdd& cube,
                                                        const String& name_prefix,
                                                        const String& name_suffix) {
  if (Bdd_is_zero_tautologic(cube)) {
    return "0";
  }
  if (Bdd_is_one_tautologic(cube)) {
    return "1";
  }
  std::vector<int> literals;
  Bdd_to_literals(cube, literals);
  String text;
  bool first = true;
  for (long i = 0; i < nb_vars_; ++i) {
    const int v = literals[static_cast<std::size_t>(i)];
    if (v == 2) {
      continue;
    }
    if (!first) {
      text += and_sep;
    }
    first = false;
    if (v == 0) {
      text += not_prefix;
    }
    text += name_prefix;
    text += var_names_[static_cast<std::size_t>(id_by_index_[static_cast<std::size_t>(i)])];
    text += name_suffix;
    if (v == 0) {
      text += not_suffix;
    }
  }
  return text;
}

String bddpp_manager::Print_sop_to_String_pref_suff(const String& or_sep, const String& and_sep,
                                                    const String& not_prefix,
                                                    const String& not_suffix, const bdd& f,
                                                    const String& name_prefix,
                                                    const String& name_suffix, int method) {
  std::list<bdd> cover;
  Bdd_sop(f, cover, method);
  if (cover.empty()) {
    return "0";
  }
  String text;
  bool first = true;
  for (const bdd& cube : cover) {
    if (!first) {
      text += or_sep;
    }
    first = false;
    text += Print_product_to_String_pref_suff(and_sep, not_prefix, not_suffix, cube, name_prefix,
                                              name_suffix);
  }
  return text;
}

String bddpp_manager::Print_sop_to_String(const String& or_sep, const String& and_sep,
                                          const String& not_prefix, const String& not_suffix,
                                          const bdd& f, int method) {
  return Print_sop_to_String_pref_suff(or_sep, and_sep, not_prefix, not_suffix, f, "", "", method);
}

// ---- diagram printers ----

void bddpp_manager::Chars(char c, int count, std::ostream& os) {
  for (int i = 0; i < count; ++i) {
    os << c;
  }
}

void bddpp_manager::Bdd_clear_marks(bdd_node* node) {
  if (node == nullptr) {
    return;
  }
  // Clearing must reach every node below, marked or not, and visit each once.
  std::vector<bdd_node*> stack{node};
  std::unordered_set<const bdd_node*> visited;
  while (!stack.empty()) {
    bdd_node* n = stack.back();
    stack.pop_back();
    if (n == nullptr || !visited.insert(n).second) {
      continue;
    }
    Set_mark(n, false);
    stack.push_back(Then(n));
    stack.push_back(Else(n));
  }
}

void bddpp_manager::Bdd_global_clear_marks() {
  mark_by_gid_.clear();
}

bool bddpp_manager::Node_mark(const bdd_node* node) const {
  const auto gid = static_cast<std::size_t>(Global_id(node));
  return gid < mark_by_gid_.size() && mark_by_gid_[gid] != 0;
}

long bddpp_manager::Node_print_id(const bdd_node* node) const {
  const auto gid = static_cast<std::size_t>(Global_id(node));
  return gid < print_id_by_gid_.size() ? print_id_by_gid_[gid] : 0;
}

void bddpp_manager::Set_mark(const bdd_node* node, bool mark) {
  const auto gid = static_cast<std::size_t>(Global_id(node));
  if (gid >= mark_by_gid_.size()) {
    if (!mark) {
      return;
    }
    mark_by_gid_.resize(static_cast<std::size_t>(next_global_id()), 0);
  }
  mark_by_gid_[gid] = mark ? 1 : 0;
}

long bddpp_manager::Bdd_incremental_id(bdd_node* node, long n) {
  if (node == nullptr) {
    Error_stream() << "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!"
                   << std::endl;
    return n;
  }
  if (Node_mark(node)) {
    return n;
  }
  Set_mark(node, true);
  const auto gid = static_cast<std::size_t>(Global_id(node));
  if (gid >= print_id_by_gid_.size()) {
    print_id_by_gid_.resize(static_cast<std::size_t>(next_global_id()), 0);
  }
  print_id_by_gid_[gid] = static_cast<std::int32_t>(n);
  if (node == one_node_) {
    return n + 1;
  }
  const long next = Bdd_incremental_id(Then(node), n + 1);
  return Bdd_incremental_id(Else(node), next);
}

void bddpp_manager::Print_bdd_structure(std::ostream& os, const bdd& f) {
  if (f.node() == nullptr) {
    return;
  }
  Bdd_clear_marks(f.node());
  Bdd_incremental_id(f.node(), 0);
  Bdd_clear_marks(f.node());
  if (f.link_type() == 1) {
    Print_bdd_structure_loc(os, 0, f.node());
  } else {
    os << "not(" << std::endl;
    Print_bdd_structure_loc(os, 5, f.node());
    os << "   )" << std::endl;
  }
}

void bddpp_manager::Print_bdd_structure_loc(std::ostream& os, int indent, bdd_node* node) {
  if (node == nullptr) {
    return;
  }
  if (Node_mark(node)) {
    Chars(' ', indent, os);
    os << "already found node: " << Node_print_id(node) << std::endl;
    return;
  }
  if (node == one_node_) {
    Chars(' ', indent, os);
    os << "1" << std::endl;
    return;
  }
  const String& name = var_names_[static_cast<std::size_t>(node->var_id)];
  if (Is_var_node(node)) {
    Chars(' ', indent, os);
    os << name << std::endl;
    return;
  }
  Set_mark(node, true);
  Chars(' ', indent, os);
  os << "if " << name << " (node: " << Node_print_id(node) << ",index: " << Node_index(node) << ")"
     << std::endl;
  Print_bdd_structure_loc(os, indent + 2, Then(node));
  Chars(' ', indent, os);
  os << "else (not " << name << ")" << std::endl;
  if (node->else_link_type() == 1) {
    Print_bdd_structure_loc(os, indent + 2, Else(node));
  } else {
    Chars(' ', indent + 2, os);
    os << "not(" << std::endl;
    Print_bdd_structure_loc(os, indent + 6, Else(node));
    Chars(' ', indent + 2, os);
    os << "   )" << std::endl;
  }
}

void bddpp_manager::Print_bdd_global_structure_loc(std::ostream& os, int indent, bdd_node* node) {
  if (node == nullptr) {
    return;
  }
  if (node == one_node_) {
    Chars(' ', indent, os);
    os << "1" << std::endl;
    return;
  }
  const String& name = var_names_[static_cast<std::size_t>(node->var_id)];
  if (Is_var_node(node)) {
    Chars(' ', indent, os);
    os << name << std::endl;
    return;
  }
  Chars(' ', indent, os);
  os << "if " << name << " (node: " << Global_id(node) << ",index: " << Node_index(node) << ")"
     << std::endl;
  Print_bdd_global_structure_loc(os, indent + 2, Then(node));
  Chars(' ', indent, os);
  os << "else (not " << name << ")" << std::endl;
  if (node->else_link_type() == 1) {
    Print_bdd_global_structure_loc(os, indent + 2, Else(node));
  } else {
    Chars(' ', indent + 2, os);
    os << "not(" << std::endl;
    Print_bdd_global_structure_loc(os, indent + 6, Else(node));
    Chars(' ', indent + 2, os);
    os << "   )" << std::endl;
  }
}
