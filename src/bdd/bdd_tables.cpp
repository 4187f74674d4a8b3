#include "bdd/bdd_tables.hpp"

#include "bdd/bdd.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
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

// Hashes the key without reading the children (no memory access beyond the key).
std::uint64_t node_key_hash(std::int32_t var_id, std::uint32_t then_index,
                            std::uint32_t else_edge) {
  std::uint64_t h =
      (static_cast<std::uint64_t>(else_edge) << 32 | then_index) * 0x9e3779b97f4a7c15ULL;
  h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(var_id)) * 0xbf58476d1ce4e5b9ULL;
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

// ---- node_store ----

namespace {

// Positions are 32 bits, and an else edge keeps one of them for its link.
constexpr std::size_t max_nodes = std::size_t{1} << 31;
constexpr std::size_t first_commit = 4096 / sizeof(bdd_node);

std::size_t page_size() {
  static const std::size_t size = [] {
    const long s = sysconf(_SC_PAGESIZE);
    return s > 0 ? static_cast<std::size_t>(s) : std::size_t{4096};
  }();
  return size;
}

// The address spaces of stores whose manager has gone, kept for the next
// managers with the pages they had committed: a page the process has used is
// much cheaper to write than a new one (on some virtual machines several
// times over), and a program that checks one chart after another makes a
// manager for each. Like a heap, the process keeps some memory this way: at
// most `spare_count` stores, each cut down to `spare_bytes` committed.
struct spare_store {
  void* map = nullptr;
  std::size_t map_bytes = 0;
  bdd_node* base = nullptr;
  std::size_t capacity = 0;
  std::size_t committed = 0;
};
constexpr std::size_t spare_count = 2;
constexpr std::size_t spare_bytes = std::size_t{64} << 20;
std::mutex spares_mutex;
std::array<spare_store, spare_count> spares; // trivially destructible: usable until exit

} // namespace

node_store::node_store() {
  {
    const std::lock_guard<std::mutex> lock(spares_mutex);
    for (spare_store& spare : spares) {
      if (spare.map != nullptr) {
        map_ = spare.map;
        map_bytes_ = spare.map_bytes;
        base_ = spare.base;
        capacity_ = spare.capacity;
        committed_ = spare.committed;
        spare = spare_store{};
        return;
      }
    }
  }
  // The address space only: nothing is committed, so it is not counted against
  // the system's memory. Where the whole range is refused (a limit on the
  // address space) a smaller one is asked for.
  for (std::size_t nodes = max_nodes; nodes >= first_commit; nodes /= 2) {
    const std::size_t bytes = nodes * sizeof(bdd_node) + large_page;
    void* p = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) {
      map_ = p;
      map_bytes_ = bytes;
      // Aligned on a large page, so that large commits can use them.
      const auto address = reinterpret_cast<std::uintptr_t>(p);
      const std::uintptr_t aligned = (address + large_page - 1) / large_page * large_page;
      base_ = reinterpret_cast<bdd_node*>(aligned);
      capacity_ = nodes;
      return;
    }
  }
  throw std::bad_alloc();
}

node_store::~node_store() {
  static_assert(std::is_trivially_destructible_v<bdd_node>);
  const std::size_t kept = spare_bytes / sizeof(bdd_node);
  if (committed_ > kept) {
    // Beyond what a spare keeps, the pages go back to the system.
    char* from = reinterpret_cast<char*>(base_ + kept);
    const std::size_t bytes = (committed_ - kept) * sizeof(bdd_node);
    if (madvise(from, bytes, MADV_DONTNEED) == 0 && mprotect(from, bytes, PROT_NONE) == 0) {
      committed_ = kept;
    }
  }
  if (committed_ <= kept) {
    const std::lock_guard<std::mutex> lock(spares_mutex);
    for (spare_store& spare : spares) {
      if (spare.map == nullptr) {
        spare = spare_store{map_, map_bytes_, base_, capacity_, committed_};
        return;
      }
    }
  }
  munmap(map_, map_bytes_);
}

void node_store::release_spares() {
  const std::lock_guard<std::mutex> lock(spares_mutex);
  for (spare_store& spare : spares) {
    if (spare.map != nullptr) {
      munmap(spare.map, spare.map_bytes);
      spare = spare_store{};
    }
  }
}

bool node_store::holds(const bdd_node* node) const {
  const auto address = reinterpret_cast<std::uintptr_t>(node);
  const auto first = reinterpret_cast<std::uintptr_t>(base_);
  return address >= first && address < first + used_ * sizeof(bdd_node) &&
         (address - first) % sizeof(bdd_node) == 0;
}

void node_store::commit_more() {
  // Commits double with the store: a small manager stays small, a large one
  // makes few system calls. They end on a page boundary (the next one starts
  // there), which may run into the slack reserved past the last node.
  const std::size_t wanted = std::min(capacity_, std::max(first_commit, committed_ * 2));
  if (wanted == committed_) {
    throw std::bad_alloc();
  }
  const std::size_t from = committed_ * sizeof(bdd_node);
  const std::size_t to = (wanted * sizeof(bdd_node) + page_size() - 1) / page_size() * page_size();
  char* start = reinterpret_cast<char*>(base_) + from;
  if (mprotect(start, to - from, PROT_READ | PROT_WRITE) != 0) {
    throw std::bad_alloc();
  }
#ifdef MADV_HUGEPAGE
  if (to - from >= 2 * large_page) {
    // Only advice: where the system has no large pages the memory works the same.
    madvise(start, to - from, MADV_HUGEPAGE);
  }
#endif
  committed_ = std::min(capacity_, to / sizeof(bdd_node));
}

bdd_node* node_store::allocate() {
  if (used_ == committed_) {
    commit_more();
  }
  return std::construct_at(base_ + used_++);
}

// ---- node_table ----

namespace {

bool same_key(const bdd_node* n, std::int32_t var_id, std::uint32_t then_index,
              std::uint32_t else_edge) {
  return n->then_index == then_index && n->else_edge == else_edge && n->var_id == var_id;
}

} // namespace

std::uint64_t node_table::key_hash(std::int32_t var_id, std::uint32_t then_index,
                                   std::uint32_t else_edge) {
  return node_key_hash(var_id, then_index, else_edge);
}

std::uint32_t node_table::search(std::uint64_t hash, std::int32_t var_id, std::uint32_t then_index,
                                 std::uint32_t else_edge, std::size_t& at) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t tag = hash >> 32;
  std::size_t i = home(hash);
  for (std::uint64_t s; (s = slots_[i]) != 0; i = (i + 1) & mask) {
    if ((s >> 32) == tag) {
      const auto index = static_cast<std::uint32_t>(s);
      if (same_key(store_.at(index), var_id, then_index, else_edge)) {
        at = i;
        return index;
      }
    }
  }
  at = i;
  return 0;
}

void node_table::insert(const bdd_node* node) {
  reserve_one();
  const std::uint64_t h = key_hash(node->var_id, node->then_index, node->else_edge);
  std::size_t i = 0;
  const bool replaced = search(h, node->var_id, node->then_index, node->else_edge, i) != 0;
  slots_[i] = slot_of(store_.index_of(node), h);
  if (!replaced) {
    ++count_;
  }
}

void node_table::grow() {
  const std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
  table_vector<std::uint64_t> old;
  old.swap(slots_);
  slots_.assign(size, 0);
  shift_ = 64;
  for (std::size_t n = size; n > 1; n >>= 1) {
    --shift_;
  }
  // A slot keeps 32 bits of its hash and a table has at most 2^32 slots: the
  // home of an entry is in its slot.
  const std::size_t mask = size - 1;
  for (const std::uint64_t s : old) {
    if (s != 0) {
      std::size_t i = home(s);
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
