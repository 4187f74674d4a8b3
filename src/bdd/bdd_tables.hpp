// The three tables behind a BDD manager: the unique table (one entry per node,
// found by its full content, so it holds any number of nodes and variables), the
// store of variable supports (sorted sets shared between nodes), and the
// computed table (a lossy cache of operation results).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct bdd_node;

// Memory for the large tables: an allocation of several megabytes is aligned on
// and asks the system for 2 MB pages. The tables are read at random, and with
// small pages almost every probe of a large one also misses the address
// translation cache. Small allocations are ordinary ones.
void* bdd_table_allocate(std::size_t bytes);
void bdd_table_deallocate(void* p, std::size_t bytes) noexcept;

template <typename T> struct table_allocator {
  using value_type = T;
  table_allocator() = default;
  template <typename U> table_allocator(const table_allocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(bdd_table_allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { bdd_table_deallocate(p, n * sizeof(T)); }
  template <typename U> bool operator==(const table_allocator<U>&) const noexcept { return true; }
};
template <typename T> using table_vector = std::vector<T, table_allocator<T>>;

// Open-addressing hash set of nodes, keyed by (variable, then child, else child,
// else link). Distinct nodes never share a key.
class node_table {
public:
  bdd_node* find(long var_id, const bdd_node* then_node, const bdd_node* else_node,
                 int else_link) const;
  // The node of the key, or the node make() returns, entered at the slot where
  // the search stopped (one probe sequence for both).
  template <typename Make>
  bdd_node* find_or_add(long var_id, const bdd_node* then_node, const bdd_node* else_node,
                        int else_link, Make make) {
    reserve_one();
    const std::uint64_t h = key_hash(var_id, then_node, else_node, else_link);
    std::size_t i = 0;
    if (bdd_node* found = search(h, var_id, then_node, else_node, else_link, i)) {
      return found;
    }
    bdd_node* node = make();
    if (!fits(node)) {
      insert(node);
      return node;
    }
    slots_[i] = slot_of(node, h);
    ++count_;
    return node;
  }
  // Enters the node; a node already present under the same key is replaced.
  void insert(bdd_node* node);
  std::size_t size() const { return count_; }

  template <typename F> void for_each(F f) const {
    for (const std::uint64_t s : slots_) {
      if (s != 0) {
        f(node_of(s));
      }
    }
  }

private:
  // A slot is one word: the node's address without its five low bits (nodes
  // are aligned on 32 bytes), shifted up, and the top bits of the key's hash
  // below it. The table is indexed by the top bits of the hash, so a probe
  // reads a node only when the hash bits agree, and the table doubles without
  // reading any node while it has at most 2^22 slots. Where addresses use more
  // than 47 bits (user space on a 64-bit system fits in them) a slot is the
  // bare address and probes read the nodes.
  static constexpr unsigned tag_bits = 22;
  static constexpr unsigned align_bits = 5;
  static constexpr unsigned address_bits = 64 - tag_bits + align_bits;
  static constexpr std::uint64_t tag_mask = (std::uint64_t{1} << tag_bits) - 1;
  static std::uint64_t key_hash(long var_id, const bdd_node* then_node, const bdd_node* else_node,
                                int else_link);
  static std::uint64_t hash_of(const bdd_node* n);
  bool fits(const bdd_node* node) const {
    return !packed_ || (reinterpret_cast<std::uintptr_t>(node) >> address_bits) == 0;
  }
  std::uint64_t tag_of(std::uint64_t hash) const { return packed_ ? hash >> (64 - tag_bits) : 0; }
  std::uint64_t slot_of(const bdd_node* node, std::uint64_t hash) const {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
    return packed_ ? ((address >> align_bits) << tag_bits) | tag_of(hash) : address;
  }
  bdd_node* node_of(std::uint64_t slot) const {
    return reinterpret_cast<bdd_node*>(
        static_cast<std::uintptr_t>(packed_ ? (slot >> tag_bits) << align_bits : slot));
  }
  std::size_t home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }
  // The home slot of an entry, from its hash bits when they are enough.
  std::size_t home_of_slot(std::uint64_t slot) const;
  // The node of the key, or null and in `at` the free slot where it would go.
  bdd_node* search(std::uint64_t hash, long var_id, const bdd_node* then_node,
                   const bdd_node* else_node, int else_link, std::size_t& at) const;
  // Room for one more entry, at most three quarters full.
  void reserve_one() {
    if ((count_ + 1) * 4 > slots_.size() * 3) {
      grow();
    }
  }
  void grow();
  void rebuild(std::size_t size);
  table_vector<std::uint64_t> slots_;
  std::size_t count_ = 0;
  unsigned shift_ = 64; // 64 - log2 of the table size
  bool packed_ = true;
};

// Variable names to ids: open addressing over ids, the names themselves staying
// in the manager's name table (no allocation per entry).
class name_index {
public:
  // The id of the name, or -1.
  long find(const std::vector<std::string>& names, const std::string& name) const;
  // Enters an id whose name is names[id] and not yet present.
  void insert(const std::vector<std::string>& names, long id);

private:
  std::vector<long> slots_; // id + 1, 0 marks a free slot
  std::size_t count_ = 0;
};

// Stable storage of nodes, allocated in large blocks. A block's memory is only
// written as its nodes are handed out, so a large block costs nothing until used.
class node_arena {
public:
  node_arena() = default;
  node_arena(const node_arena&) = delete;
  node_arena& operator=(const node_arena&) = delete;
  ~node_arena();
  // A default-constructed node.
  bdd_node* allocate();

private:
  struct block {
    bdd_node* nodes;
    std::size_t size;
  };
  std::vector<block> blocks_;
  std::size_t block_size_ = 128;
  std::size_t used_ = 0;
};

// A support set is an id into the store; 0 is the empty set. Sets are kept as
// hash-consed sorted lists (first element, id of the rest), so equal sets have
// equal ids and sets with a common tail share it: a node costs one id whatever
// the number of variables.
using support_id = std::uint32_t;
// The support of a node not yet asked for: supports are worked out on demand,
// since building diagrams never needs them.
constexpr support_id support_unknown = ~support_id{0};

class support_store {
public:
  support_store();
  // The set {var} united with `rest`, where var is below every element of rest.
  support_id cons(long var, support_id rest);
  support_id unite(support_id a, support_id b);
  bool empty(support_id s) const { return s == 0; }
  long head(support_id s) const { return cells_[s].var; }
  support_id tail(support_id s) const { return cells_[s].rest; }
  bool contains(support_id s, long var) const;
  bool intersects(support_id a, support_id b) const;
  std::size_t cell_count() const { return cells_.size(); }

private:
  struct cell {
    long var;
    support_id rest;
  };
  struct memo {
    support_id a = 0;
    support_id b = 0;
    support_id result = 0;
  };
  void grow();
  std::vector<cell> cells_;
  std::vector<support_id> slots_; // hash-cons table of cell ids, 0 marks a free slot
  std::vector<memo> memo_;        // direct-mapped cache of unions
  std::vector<long> scratch_;
};

// Direct-mapped cache of operation results keyed by operands. Entries hold raw
// node pointers: nodes live as long as the manager, so an entry never dangles,
// and no reference count is touched. The operation code (0 to 7) and the
// result's link ride in the low bits of the pointers: an entry is three words.
class computed_table {
public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Sizes the table after the number of nodes (dropping entries when it grows).
  void fit(std::size_t node_count);
  // Past this size a probe that misses the processor's caches costs more than
  // the recomputation that the extra hits save (n-queens, random 3-CNF).
  static constexpr std::size_t max_entries = std::size_t{1} << 14;
  bdd_node* find(unsigned code, const bdd_node* x, const bdd_node* y, int& link) const {
    if (entries_.empty()) {
      return nullptr;
    }
    const std::uintptr_t kx = key(code, x);
    const auto ky = reinterpret_cast<std::uintptr_t>(y);
    const entry& e = entries_[slot(kx, ky)];
    if (e.x == kx && e.y == ky) {
      link = (e.result & 1U) != 0 ? 1 : -1;
      return reinterpret_cast<bdd_node*>(e.result & ~std::uintptr_t{1});
    }
    return nullptr;
  }
  // Brings the entry of (code, x, y) towards the processor ahead of a find.
  void prefetch(unsigned code, const bdd_node* x, const bdd_node* y) const {
    if (!entries_.empty()) {
      __builtin_prefetch(&entries_[slot(key(code, x), reinterpret_cast<std::uintptr_t>(y))]);
    }
  }
  void store(unsigned code, const bdd_node* x, const bdd_node* y, bdd_node* result, int link) {
    if (entries_.empty()) {
      return;
    }
    const std::uintptr_t kx = key(code, x);
    const auto ky = reinterpret_cast<std::uintptr_t>(y);
    entries_[slot(kx, ky)] =
        entry{kx, ky, reinterpret_cast<std::uintptr_t>(result) | (link > 0 ? 1U : 0U)};
  }

  struct entry {
    std::uintptr_t x = 0; // operand | code; 0 never matches (no operand is null)
    std::uintptr_t y = 0;
    std::uintptr_t result = 0; // node | 1 for a normal link
  };
  // The entry of (code, x, y), null when the table is off: a lookup and the
  // store of the same key then share one hash. Valid until the next fit.
  entry* entry_of(unsigned code, const bdd_node* x, const bdd_node* y) {
    if (entries_.empty()) {
      return nullptr;
    }
    return &entries_[slot(key(code, x), reinterpret_cast<std::uintptr_t>(y))];
  }
  static bdd_node* read(const entry& e, unsigned code, const bdd_node* x, const bdd_node* y,
                        int& link) {
    if (e.x == key(code, x) && e.y == reinterpret_cast<std::uintptr_t>(y)) {
      link = (e.result & 1U) != 0 ? 1 : -1;
      return reinterpret_cast<bdd_node*>(e.result & ~std::uintptr_t{1});
    }
    return nullptr;
  }
  static void write(entry& e, unsigned code, const bdd_node* x, const bdd_node* y, bdd_node* result,
                    int link) {
    e = entry{key(code, x), reinterpret_cast<std::uintptr_t>(y),
              reinterpret_cast<std::uintptr_t>(result) | (link > 0 ? 1U : 0U)};
  }

private:
  static std::uintptr_t key(unsigned code, const bdd_node* x) {
    return reinterpret_cast<std::uintptr_t>(x) | code;
  }
  std::size_t slot(std::uintptr_t kx, std::uintptr_t ky) const {
    std::uint64_t h = (kx * 0x9e3779b97f4a7c15ULL) ^ (ky * 0xbf58476d1ce4e5b9ULL);
    h ^= h >> 29;
    return static_cast<std::size_t>(h * 0x94d049bb133111ebULL >> shift_);
  }
  table_vector<entry> entries_;
  unsigned shift_ = 64;
  bool enabled_ = true;
};
