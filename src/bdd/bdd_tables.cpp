#include "bdd/bdd_tables.hpp"

#include "bdd/bdd.hpp"

#include <algorithm>

namespace {

std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

std::uint64_t pointer_bits(const void* p) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Hashes the key without reading the children (no memory access beyond the key).
std::uint64_t node_key_hash(long var_id, const bdd_node* then_node, const bdd_node* else_node,
                            int else_link) {
  std::uint64_t h = static_cast<std::uint64_t>(var_id) * 0x9e3779b97f4a7c15ULL;
  h ^= pointer_bits(then_node) * 0xbf58476d1ce4e5b9ULL;
  h ^= pointer_bits(else_node) * 0x94d049bb133111ebULL;
  h ^= else_link > 0 ? 1U : 0U;
  return mix(h);
}

std::size_t power_of_two_at_least(std::size_t n) {
  std::size_t p = 1;
  while (p < n) {
    p <<= 1;
  }
  return p;
}

} // namespace

// ---- node_table ----

bdd_node* node_table::find(long var_id, const bdd_node* then_node, const bdd_node* else_node,
                           int else_link) const {
  if (slots_.empty()) {
    return nullptr;
  }
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t h = node_key_hash(var_id, then_node, else_node, else_link);
  for (std::size_t i = h & mask; slots_[i].node != nullptr; i = (i + 1) & mask) {
    const slot& s = slots_[i];
    if (s.hash == h && s.node->var_id == var_id && s.node->then_node == then_node &&
        s.node->else_node == else_node && s.node->else_link_type == else_link) {
      return s.node;
    }
  }
  return nullptr;
}

void node_table::insert(bdd_node* node) {
  if ((count_ + 1) * 2 > slots_.size()) {
    grow();
  }
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t h =
      node_key_hash(node->var_id, node->then_node, node->else_node, node->else_link_type);
  std::size_t i = h & mask;
  for (; slots_[i].node != nullptr; i = (i + 1) & mask) {
    bdd_node* n = slots_[i].node;
    if (slots_[i].hash == h && n->var_id == node->var_id && n->then_node == node->then_node &&
        n->else_node == node->else_node && n->else_link_type == node->else_link_type) {
      slots_[i].node = node;
      return;
    }
  }
  slots_[i] = slot{node, h};
  ++count_;
}

void node_table::grow() {
  std::vector<slot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const slot& s : old) {
    if (s.node == nullptr) {
      continue;
    }
    std::size_t i = s.hash & mask;
    while (slots_[i].node != nullptr) {
      i = (i + 1) & mask;
    }
    slots_[i] = s;
  }
}

// ---- name_index ----

long name_index::find(const std::vector<std::string>& names, const std::string& name) const {
  if (slots_.empty()) {
    return -1;
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = mix(std::hash<std::string>()(name)) & mask;
  while (long slot = slots_[i]) {
    if (names[static_cast<std::size_t>(slot - 1)] == name) {
      return slot - 1;
    }
    i = (i + 1) & mask;
  }
  return -1;
}

void name_index::insert(const std::vector<std::string>& names, long id) {
  if ((count_ + 1) * 2 > slots_.size()) {
    std::vector<long> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
    count_ = 0;
    for (long slot : old) {
      if (slot != 0) {
        insert(names, slot - 1);
      }
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = mix(std::hash<std::string>()(names[static_cast<std::size_t>(id)])) & mask;
  while (slots_[i] != 0) {
    i = (i + 1) & mask;
  }
  slots_[i] = id + 1;
  ++count_;
}

// ---- node_arena ----

bdd_node* node_arena::allocate() {
  // Blocks grow with the store: a small manager stays small, a large one makes
  // few allocations.
  if (blocks_.empty() || used_ == block_size_) {
    if (!blocks_.empty() && block_size_ < (std::size_t{1} << 16)) {
      block_size_ *= 2;
    }
    blocks_.push_back(std::make_unique<bdd_node[]>(block_size_));
    used_ = 0;
  }
  return &blocks_.back()[used_++];
}

// ---- support_store ----

support_store::support_store() : cells_{cell{-1, 0}}, memo_(1024) {}

support_id support_store::cons(long var, support_id rest) {
  if ((cells_.size() + 1) * 2 > slots_.size()) {
    grow();
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = mix(static_cast<std::uint64_t>(var) * 0x9e3779b97f4a7c15ULL ^ rest) & mask;
  while (support_id id = slots_[i]) {
    if (cells_[id].var == var && cells_[id].rest == rest) {
      return id;
    }
    i = (i + 1) & mask;
  }
  const auto id = static_cast<support_id>(cells_.size());
  cells_.push_back(cell{var, rest});
  slots_[i] = id;
  return id;
}

void support_store::grow() {
  slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t id = 1; id < cells_.size(); ++id) {
    const cell& c = cells_[id];
    std::size_t i = mix(static_cast<std::uint64_t>(c.var) * 0x9e3779b97f4a7c15ULL ^ c.rest) & mask;
    while (slots_[i] != 0) {
      i = (i + 1) & mask;
    }
    slots_[i] = static_cast<support_id>(id);
  }
  // Unions are cached in proportion to the sets known, within a fixed bound.
  const std::size_t wanted = std::min<std::size_t>(power_of_two_at_least(cells_.size()), 1U << 18);
  if (wanted > memo_.size()) {
    memo_.assign(wanted, memo{});
  }
}

support_id support_store::unite(support_id a, support_id b) {
  if (a == b || b == 0) {
    return a;
  }
  if (a == 0) {
    return b;
  }
  if (a > b) {
    std::swap(a, b);
  }
  memo& m = memo_[mix((static_cast<std::uint64_t>(a) << 32) | b) & (memo_.size() - 1)];
  if (m.a == a && m.b == b) {
    return m.result;
  }
  // Merge the two sorted lists up to a common tail, then rebuild from the back.
  scratch_.clear();
  support_id x = a;
  support_id y = b;
  while (x != y && x != 0 && y != 0) {
    const long hx = cells_[x].var;
    const long hy = cells_[y].var;
    if (hx < hy) {
      scratch_.push_back(hx);
      x = cells_[x].rest;
    } else if (hy < hx) {
      scratch_.push_back(hy);
      y = cells_[y].rest;
    } else {
      scratch_.push_back(hx);
      x = cells_[x].rest;
      y = cells_[y].rest;
    }
  }
  support_id result = x == 0 ? y : x;
  for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
    result = cons(*it, result);
  }
  // cons may have resized the memo: index it again.
  memo& slot = memo_[mix((static_cast<std::uint64_t>(a) << 32) | b) & (memo_.size() - 1)];
  slot = memo{a, b, result};
  return result;
}

bool support_store::contains(support_id s, long var) const {
  while (s != 0 && cells_[s].var < var) {
    s = cells_[s].rest;
  }
  return s != 0 && cells_[s].var == var;
}

bool support_store::intersects(support_id a, support_id b) const {
  while (a != 0 && b != 0) {
    if (a == b) {
      return true;
    }
    const long ha = cells_[a].var;
    const long hb = cells_[b].var;
    if (ha == hb) {
      return true;
    }
    if (ha < hb) {
      a = cells_[a].rest;
    } else {
      b = cells_[b].rest;
    }
  }
  return false;
}

// ---- computed_table ----

void computed_table::set_enabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    std::vector<entry>().swap(entries_);
  }
}

void computed_table::fit(std::size_t node_count) {
  if (!enabled_) {
    return;
  }
  const std::size_t wanted =
      std::clamp<std::size_t>(power_of_two_at_least(node_count), 1U << 10, 1U << 20);
  if (wanted > entries_.size()) {
    entries_.assign(wanted, entry{});
  }
}

std::size_t computed_table::slot(int tag, const bdd_node* x, const bdd_node* y) const {
  const std::uint64_t h = pointer_bits(x) * 0x9e3779b97f4a7c15ULL ^
                          pointer_bits(y) * 0xbf58476d1ce4e5b9ULL ^ static_cast<std::uint64_t>(tag);
  return mix(h) & (entries_.size() - 1);
}

bdd_node* computed_table::find(int tag, const bdd_node* x, const bdd_node* y, int& link) const {
  if (entries_.empty()) {
    return nullptr;
  }
  const entry& e = entries_[slot(tag, x, y)];
  if (e.tag == tag && e.x == x && e.y == y) {
    link = e.link;
    return e.result;
  }
  return nullptr;
}

void computed_table::store(int tag, const bdd_node* x, const bdd_node* y, bdd_node* result,
                           int link) {
  if (entries_.empty()) {
    return;
  }
  entries_[slot(tag, x, y)] = entry{x, y, result, tag, link};
}
