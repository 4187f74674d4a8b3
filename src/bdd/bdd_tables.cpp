#include "bdd/bdd_tables.hpp"

#include "bdd/bdd.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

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

// ---- table memory ----

namespace {

constexpr std::size_t large_page = std::size_t{2} << 20;
// Blocks of nodes start on a cache line, so no node straddles two.
constexpr std::align_val_t small_alignment{64};

// Below two large pages the tables stay in ordinary memory: a small manager
// stays small.
bool wants_large_pages(std::size_t bytes) {
  return bytes >= 2 * large_page;
}

} // namespace

void* bdd_table_allocate(std::size_t bytes) {
  if (!wants_large_pages(bytes)) {
    return ::operator new(bytes, small_alignment);
  }
  const std::size_t rounded = (bytes + large_page - 1) / large_page * large_page;
  void* p = std::aligned_alloc(large_page, rounded);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
#ifdef MADV_HUGEPAGE
  // Only advice: where the system has no large pages the memory works the same.
  madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return p;
}

void bdd_table_deallocate(void* p, std::size_t bytes) noexcept {
  if (!wants_large_pages(bytes)) {
    ::operator delete(p, small_alignment);
    return;
  }
  std::free(p);
}

// ---- node_table ----

namespace {

bool same_key(const bdd_node* n, long var_id, const bdd_node* then_node, const bdd_node* else_node,
              int else_link) {
  return n->then_node == then_node && n->else_node == else_node && n->var_id == var_id &&
         n->else_link_type == else_link;
}

} // namespace

std::uint64_t node_table::key_hash(long var_id, const bdd_node* then_node,
                                   const bdd_node* else_node, int else_link) {
  return node_key_hash(var_id, then_node, else_node, else_link);
}

std::uint64_t node_table::hash_of(const bdd_node* n) {
  static_assert(alignof(bdd_node) == std::size_t{1} << align_bits);
  return node_key_hash(n->var_id, n->then_node, n->else_node, n->else_link_type);
}

std::size_t node_table::home_of_slot(std::uint64_t slot) const {
  const unsigned index_bits = 64 - shift_;
  if (packed_ && index_bits <= tag_bits) {
    return static_cast<std::size_t>((slot & tag_mask) >> (tag_bits - index_bits));
  }
  return home(hash_of(node_of(slot)));
}

bdd_node* node_table::search(std::uint64_t hash, long var_id, const bdd_node* then_node,
                             const bdd_node* else_node, int else_link, std::size_t& at) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t tag = tag_of(hash);
  const std::uint64_t tags = packed_ ? tag_mask : 0;
  std::size_t i = home(hash);
  for (; slots_[i] != 0; i = (i + 1) & mask) {
    const std::uint64_t s = slots_[i];
    if ((s & tags) == tag) {
      bdd_node* n = node_of(s);
      if (same_key(n, var_id, then_node, else_node, else_link)) {
        return n;
      }
    }
  }
  at = i;
  return nullptr;
}

bdd_node* node_table::find(long var_id, const bdd_node* then_node, const bdd_node* else_node,
                           int else_link) const {
  if (slots_.empty()) {
    return nullptr;
  }
  std::size_t at = 0;
  return search(key_hash(var_id, then_node, else_node, else_link), var_id, then_node, else_node,
                else_link, at);
}

void node_table::insert(bdd_node* node) {
  if (!fits(node)) {
    // An address beyond 48 bits: keep whole addresses from now on.
    std::vector<bdd_node*> nodes;
    nodes.reserve(count_);
    for_each([&nodes](bdd_node* n) { nodes.push_back(n); });
    packed_ = false;
    std::fill(slots_.begin(), slots_.end(), 0);
    count_ = 0;
    for (bdd_node* n : nodes) {
      insert(n);
    }
  }
  reserve_one();
  const std::uint64_t h = hash_of(node);
  const std::uint64_t tag = tag_of(h);
  const std::uint64_t tags = packed_ ? tag_mask : 0;
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home(h);
  for (; slots_[i] != 0; i = (i + 1) & mask) {
    if ((slots_[i] & tags) == tag && same_key(node_of(slots_[i]), node->var_id, node->then_node,
                                              node->else_node, node->else_link_type)) {
      slots_[i] = slot_of(node, h);
      return;
    }
  }
  slots_[i] = slot_of(node, h);
  ++count_;
}

void node_table::grow() {
  rebuild(slots_.empty() ? 64 : slots_.size() * 2);
}

void node_table::rebuild(std::size_t size) {
  table_vector<std::uint64_t> old;
  old.swap(slots_);
  slots_.assign(size, 0);
  shift_ = 64;
  for (std::size_t n = size; n > 1; n >>= 1) {
    --shift_;
  }
  const std::size_t mask = size - 1;
  const bool reads_nodes = !packed_ || 64 - shift_ > tag_bits;
  // When the nodes must be read for their hash they come in table order, which
  // is no order in memory: ask for them a few slots ahead.
  constexpr std::size_t ahead = 16;
  for (std::size_t k = 0; k < old.size(); ++k) {
    if (reads_nodes && k + ahead < old.size() && old[k + ahead] != 0) {
      __builtin_prefetch(node_of(old[k + ahead]));
    }
    if (const std::uint64_t s = old[k]; s != 0) {
      std::size_t i = home_of_slot(s);
      while (slots_[i] != 0) {
        i = (i + 1) & mask;
      }
      slots_[i] = s;
    }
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
    blocks_.reserve(blocks_.size() + 1);
    blocks_.push_back(block{
        static_cast<bdd_node*>(bdd_table_allocate(block_size_ * sizeof(bdd_node))), block_size_});
    used_ = 0;
  }
  return std::construct_at(blocks_.back().nodes + used_++);
}

node_arena::~node_arena() {
  // Nodes hold no resources (the type is trivially destructible): the blocks
  // are handed back as they are.
  static_assert(std::is_trivially_destructible_v<bdd_node>);
  for (const block& b : blocks_) {
    bdd_table_deallocate(b.nodes, b.size * sizeof(bdd_node));
  }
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
    table_vector<entry>().swap(entries_);
  }
}

void computed_table::fit(std::size_t node_count) {
  if (!enabled_) {
    return;
  }
  const std::size_t wanted =
      std::clamp<std::size_t>(power_of_two_at_least(node_count), 1U << 10, max_entries);
  if (wanted > entries_.size()) {
    entries_.assign(wanted, entry{});
    shift_ = 64;
    for (std::size_t n = wanted; n > 1; n >>= 1) {
      --shift_;
    }
  }
}
