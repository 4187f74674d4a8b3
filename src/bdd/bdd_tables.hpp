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

// Open-addressing hash set of nodes, keyed by (variable, then child, else child,
// else link). Distinct nodes never share a key.
class node_table {
public:
  bdd_node* find(long var_id, const bdd_node* then_node, const bdd_node* else_node,
                 int else_link) const;
  // Enters the node; a node already present under the same key is replaced.
  void insert(bdd_node* node);
  std::size_t size() const { return count_; }

  template <typename F> void for_each(F f) const {
    for (const slot& s : slots_) {
      if (s.node != nullptr) {
        f(s.node);
      }
    }
  }

private:
  // The hash is kept beside the node: a probe reads a node only when the hashes
  // agree, and growing never reads nodes.
  struct slot {
    bdd_node* node = nullptr;
    std::uint64_t hash = 0;
  };
  void grow();
  std::vector<slot> slots_;
  std::size_t count_ = 0;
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

// Stable storage of nodes, allocated in large blocks.
class node_arena {
public:
  bdd_node* allocate();

private:
  std::vector<std::unique_ptr<bdd_node[]>> blocks_;
  std::size_t block_size_ = 128;
  std::size_t used_ = 0;
};

// A support set is an id into the store; 0 is the empty set. Sets are kept as
// hash-consed sorted lists (first element, id of the rest), so equal sets have
// equal ids and sets with a common tail share it: a node costs one id whatever
// the number of variables.
using support_id = std::uint32_t;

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
// and no reference count is touched.
class computed_table {
public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Sizes the table after the number of nodes (dropping entries when it grows).
  void fit(std::size_t node_count);
  bdd_node* find(int tag, const bdd_node* x, const bdd_node* y, int& link) const;
  void store(int tag, const bdd_node* x, const bdd_node* y, bdd_node* result, int link);

private:
  struct entry {
    const bdd_node* x = nullptr;
    const bdd_node* y = nullptr;
    bdd_node* result = nullptr;
    std::int32_t tag = 0;
    std::int32_t link = 0;
  };
  std::size_t slot(int tag, const bdd_node* x, const bdd_node* y) const;
  std::vector<entry> entries_;
  bool enabled_ = true;
};
