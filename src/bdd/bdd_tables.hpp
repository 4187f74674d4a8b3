// The storage behind a BDD manager: the node store (every node, in creation
// order), the unique table (one entry per node, found by its full content), the
// store of variable supports (sorted sets shared between nodes), and the
// computed table (a lossy cache of operation results).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class bddpp_manager;

// One decision node. The then-edge is always normal; only the else-edge carries
// a link type. The terminal stands for the constant 1.
// A node is a quarter of a cache line and holds only what building diagrams
// reads: its children are named by their positions in the manager's node
// store (a node's position is its creation number minus one), the display
// signature is worked out from it, and the support, the printers' numbering and
// marks live in side tables of the manager. The terminal's children are itself.
struct alignas(16) bdd_node {
  std::uint32_t then_index = 0;
  std::uint32_t else_edge = 0; // else child's position << 1, | 1 for a complemented link
  std::int32_t var_id = -1;    // -1 for the terminal
  std::int32_t refs = 0;       // handles plus parent nodes

  std::uint32_t else_index() const { return else_edge >> 1; }
  int else_link_type() const { return (else_edge & 1U) != 0 ? -1 : 1; }
  static std::uint32_t edge(std::uint32_t index, int link) {
    return index << 1 | (link < 0 ? 1U : 0U);
  }
  // The node invariants against its manager: one of its nodes, variable in
  // range, children distinct from the node and strictly below it in the order.
  bool is_correct(const bddpp_manager& owner) const;
};
static_assert(sizeof(bdd_node) == 16);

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

// Stable storage of nodes, one contiguous run in creation order, so a node is
// known by its position (its creation number minus one) and 32 bits name any
// node. The run's address space is set aside once, and pages are taken from
// the system only as nodes are handed out: nodes never move, so handles and
// parents may hold their addresses, and a small manager costs one page. When
// a manager goes, its store is kept for the next one (see release_spares).
class node_store {
public:
  node_store();
  ~node_store();
  node_store(const node_store&) = delete;
  node_store& operator=(const node_store&) = delete;
  // A default-constructed node at the end of the run.
  bdd_node* allocate();
  bdd_node* at(std::uint32_t index) const { return base_ + index; }
  std::uint32_t index_of(const bdd_node* node) const {
    return static_cast<std::uint32_t>(node - base_);
  }
  // Whether the node is one of this store's (any address may be asked about).
  bool holds(const bdd_node* node) const;
  std::size_t size() const { return used_; }
  // The memory of the stores that outlived their managers goes back to the
  // system (as malloc_trim does for the heap).
  static void release_spares();

private:
  void commit_more();
  void* map_ = nullptr;
  std::size_t map_bytes_ = 0;
  bdd_node* base_ = nullptr;
  std::size_t capacity_ = 0;  // nodes the address space holds
  std::size_t committed_ = 0; // nodes whose pages are usable
  std::size_t used_ = 0;
};

// Open-addressing hash set of nodes, keyed by (variable, then child, else edge)
// and holding node positions. Distinct nodes never share a key.
class node_table {
public:
  explicit node_table(const node_store& store) : store_(store) {}
  // The node of the key, or the node make() returns, entered at the slot where
  // the search stopped (one probe sequence for both).
  template <typename Make>
  bdd_node* find_or_add(std::int32_t var_id, std::uint32_t then_index, std::uint32_t else_edge,
                        Make make) {
    reserve_one();
    const std::uint64_t h = key_hash(var_id, then_index, else_edge);
    std::size_t i = 0;
    if (const std::uint32_t found = search(h, var_id, then_index, else_edge, i); found != 0) {
      return store_.at(found);
    }
    bdd_node* node = make();
    slots_[i] = slot_of(store_.index_of(node), h);
    ++count_;
    return node;
  }
  // Enters the node; a node already present under the same key is replaced.
  void insert(const bdd_node* node);
  std::size_t size() const { return count_; }

  template <typename F> void for_each(F f) const {
    for (const std::uint64_t s : slots_) {
      if (s != 0) {
        f(store_.at(static_cast<std::uint32_t>(s)));
      }
    }
  }

private:
  // A slot is one word: the top half of the key's hash above the node's
  // position. The table is indexed by the top bits of the hash, so it doubles
  // without reading a node, and a probe reads a node only when all 32 hash bits
  // agree. A free slot is 0 (position 0 is the terminal).
  static std::uint64_t key_hash(std::int32_t var_id, std::uint32_t then_index,
                                std::uint32_t else_edge);
  static std::uint64_t slot_of(std::uint32_t index, std::uint64_t hash) {
    return (hash & ~std::uint64_t{0xffffffff}) | index;
  }
  std::size_t home(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }
  // The position of the node of the key (0, the terminal's, when absent: it is
  // never entered), and in `at` its slot or the free slot where it would go.
  std::uint32_t search(std::uint64_t hash, std::int32_t var_id, std::uint32_t then_index,
                       std::uint32_t else_edge, std::size_t& at) const;
  // Room for one more entry, at most three quarters full.
  void reserve_one() {
    if ((count_ + 1) * 4 > slots_.size() * 3) {
      grow();
    }
  }
  void grow();
  const node_store& store_;
  table_vector<std::uint64_t> slots_;
  std::size_t count_ = 0;
  unsigned shift_ = 64; // 64 - log2 of the table size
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

// Direct-mapped cache of operation results keyed by operands, all named by
// node positions. Nodes live as long as the manager, so an entry never
// dangles, and no reference count is touched. An entry is 16 bytes: the first
// operand with the operation code (0 to 7) below it, the second operand, and
// the result's edge (position << 1, | 1 when complemented).
class computed_table {
public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Sizes the table after the number of nodes (dropping entries when it grows).
  void fit(std::size_t node_count);
  // Past this size a probe that misses the processor's caches costs more than
  // the recomputation that the extra hits save (n-queens, random 3-CNF).
  static constexpr std::size_t max_entries = std::size_t{1} << 14;

  struct entry {
    std::uint64_t x = 0; // operand << 3 | code; 0 never matches (no operand is the terminal)
    std::uint32_t y = 0;
    std::uint32_t result = 0;
  };
  // Brings the entry of (code, x, y) towards the processor ahead of a lookup.
  void prefetch(unsigned code, std::uint32_t x, std::uint32_t y) const {
    if (!entries_.empty()) {
      __builtin_prefetch(&entries_[slot(key(code, x), y)]);
    }
  }
  // The entry of (code, x, y), null when the table is off: a lookup and the
  // store of the same key then share one hash. Valid until the next fit.
  entry* entry_of(unsigned code, std::uint32_t x, std::uint32_t y) {
    if (entries_.empty()) {
      return nullptr;
    }
    return &entries_[slot(key(code, x), y)];
  }
  // The result's edge, or false.
  static bool read(const entry& e, unsigned code, std::uint32_t x, std::uint32_t y,
                   std::uint32_t& result) {
    if (e.x == key(code, x) && e.y == y) {
      result = e.result;
      return true;
    }
    return false;
  }
  static void write(entry& e, unsigned code, std::uint32_t x, std::uint32_t y,
                    std::uint32_t result) {
    e = entry{key(code, x), y, result};
  }

private:
  static std::uint64_t key(unsigned code, std::uint32_t x) {
    return (static_cast<std::uint64_t>(x) << 3) | code;
  }
  std::size_t slot(std::uint64_t kx, std::uint32_t y) const {
    std::uint64_t h = (kx * 0x9e3779b97f4a7c15ULL) ^ (y * 0xbf58476d1ce4e5b9ULL);
    h ^= h >> 29;
    return static_cast<std::size_t>(h * 0x94d049bb133111ebULL >> shift_);
  }
  table_vector<entry> entries_;
  unsigned shift_ = 64;
  bool enabled_ = true;
};
