// The node store: handles, nodes, variables, the unique table and the
// statistics report.
#include "bdd/bdd.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <unordered_set>
#include <utility>

// ---- bdd handle ----

bdd::bdd(bddpp_manager* manager, int link, bdd_node* node)
    : manager_ref_(manager), link_type_(link), node_(node) {
  // Each live handle counts as one reference of its node; a default handle has no node and counts
  // for nothing.
  if (node_ != nullptr) {
    ++node_->refs;
  }
}

bdd::bdd(const bdd& other)
    : manager_ref_(other.manager_ref_), link_type_(other.link_type_), node_(other.node_) {
  if (node_ != nullptr) {
    ++node_->refs;
  }
}

// A move hands the reference over: the counts stay those of the live handles.
bdd::bdd(bdd&& other) noexcept
    : manager_ref_(other.manager_ref_), link_type_(other.link_type_), node_(other.node_) {
  other.manager_ref_ = nullptr;
  other.link_type_ = 0;
  other.node_ = nullptr;
}

// Manager and link are copied before the node test. Assigning the complement of the same node
// therefore flips only the link and leaves the count alone, and self-assignment falls into the
// same early return.
bdd& bdd::operator=(const bdd& other) {
  manager_ref_ = other.manager_ref_;
  link_type_ = other.link_type_;
  if (other.node_ == node_) {
    return *this;
  }
  if (node_ != nullptr) {
    --node_->refs;
  }
  node_ = other.node_;
  if (node_ != nullptr) {
    ++node_->refs;
  }
  return *this;
}

// The old node loses this handle's reference. `other` is left null, so its destructor does not
// take back the reference that moved.
bdd& bdd::operator=(bdd&& other) noexcept {
  if (this == &other) {
    return *this;
  }
  if (node_ != nullptr) {
    --node_->refs;
  }
  manager_ref_ = other.manager_ref_;
  link_type_ = other.link_type_;
  node_ = other.node_;
  other.manager_ref_ = nullptr;
  other.link_type_ = 0;
  other.node_ = nullptr;
  return *this;
}

// Nothing is freed here: a count that reaches 0 only makes the node show as useless in Bdd_stats.
bdd::~bdd() {
  if (node_ != nullptr) {
    --node_->refs;
  }
}

// ---- nodes ----

namespace {

// The node invariants below one node, each shared node checked once.
bool correct_below(const bddpp_manager* m, const bdd_node* node,
                   std::unordered_set<const bdd_node*>& checked) {
  // A node already visited returns true. A shared subdiagram is thus checked once, and a revisit
  // ends the descent instead of recursing again.
  if (!checked.insert(node).second) {
    return true;
  }
  if (!m->Owns(node)) {
    return false;
  }
  if (node == m->one_node()) {
    return true;
  }
  // Past the terminal test the node is internal: its variable must exist, and both child positions
  // must lie inside the store.
  if (node->var_id < 0 || node->var_id >= m->nb_vars()) {
    return false;
  }
  // next_global_id() - 1 is the store's size, so valid positions run from 0 to count - 1. With 5
  // nodes, a then_index of 5 fails.
  const auto count = static_cast<std::uint32_t>(m->next_global_id() - 1);
  if (node->then_index >= count || node->else_index() >= count) {
    return false;
  }
  const bdd_node* then_node = m->Then(node);
  const bdd_node* else_node = m->Else(node);
  if (then_node == node || else_node == node) {
    return false;
  }
  const long index = m->Node_index(node);
  // Each non-terminal child must sit strictly later in the variable order and then pass the same
  // checks below it.
  for (const bdd_node* child : {then_node, else_node}) {
    if (child != m->one_node() &&
        (m->Node_index(child) <= index || !correct_below(m, child, checked))) {
      return false;
    }
  }
  return true;
}

} // namespace

bool bdd_node::is_correct(const bddpp_manager& owner) const {
  std::unordered_set<const bdd_node*> checked;
  return correct_below(&owner, this, checked);
}

std::int64_t bddpp_manager::Node_signature(const bdd_node* node) const {
  // The terminal has no children to pack, so it gets the fixed key -1.
  if (node == one_node_) {
    return -1;
  }
  return bdd_node_signature(node->var_id, node->else_link_type(), Global_id(Then(node)),
                            Global_id(Else(node)));
}

std::int64_t bdd_node_signature(long var, int else_link, long then_gid, long else_gid,
                                bddpp_manager* manager) {
  // These variable codes are returned unchanged as the key.
  if (var == -1 || var == -3) {
    return static_cast<std::int64_t>(var);
  }
  const auto t = static_cast<std::int64_t>(then_gid);
  const auto e = static_cast<std::int64_t>(else_gid);
  // A negative id cannot be packed. The error is written to the manager's stream, or to std::cerr
  // without one, and then Fatal runs, or exit(1) without a manager.
  if (t < 0 || e < 0) {
    bddpp_manager* m = manager;
    std::ostream& os = m != nullptr ? m->Error_stream() : std::cerr;
    os << "ERROR in bdd_node_signature(): " << (t < 0 ? "then" : "else")
       << " node have a bad global id!" << std::endl;
    if (m != nullptr) {
      m->Fatal();
    } else {
      std::exit(1);
    }
  }
  // Unsigned arithmetic: past the exact range the fields overlap but never overflow.
  const std::uint64_t key = (static_cast<std::uint64_t>(var) << 41) |
                            (static_cast<std::uint64_t>(t) << 21) |
                            (static_cast<std::uint64_t>(e) << 1) | (else_link == 1 ? 1U : 0U);
  // Example: variable 2, then gid 1, else gid 3 and a normal else link give
  // (2<<41)|(1<<21)|(3<<1)|1 = 4398046511104 + 2097152 + 6 + 1 = 4398048608263.
  return static_cast<std::int64_t>(key);
}

// ---- manager ----

bddpp_manager::bddpp_manager()
    : var_names_(16), node_by_id_(16, nullptr), index_by_id_(16, 0), id_by_index_(16, 0),
      node_by_index_(16, nullptr) {
  // The terminal is the store's first node, so its global id is 1 and its position 0, which
  // Is_var_node's tests on then_index and else_edge rely on. It starts with one reference, held by
  // the manager.
  bdd_node& one = *nodes_.allocate();
  one.var_id = -1;
  one.refs = 1;
  one_node_ = &one;
  error_stream_ = &std::cerr;
}

bddpp_manager::~bddpp_manager() = default;

// With a hook set, the hook gets status 1 and control returns to the failing operation; otherwise
// the process ends with status 1.
void bddpp_manager::Fatal() {
  if (fatal_hook_) {
    fatal_hook_(1);
    return;
  }
  std::exit(1);
}

bdd_node* bddpp_manager::New_node(long var_id, int else_link, bdd_node* then_node,
                                  bdd_node* else_node) {
  // Children come first in the store: the positions are taken before the
  // store grows.
  const std::uint32_t then_index = Index(then_node);
  const std::uint32_t else_index = Index(else_node);
  // The node is not entered in the unique table here; Unique_node or Map_integrate does that.
  bdd_node& n = *nodes_.allocate();
  n.var_id = static_cast<std::int32_t>(var_id);
  n.then_index = then_index;
  n.else_edge = bdd_node::edge(else_index, else_link);
  return &n;
}

support_id bddpp_manager::Support_of(bdd_node* node) const {
  // The support table grows lazily to cover every node made since the last call. The terminal's
  // slot is set to 0, the empty set, whenever it grows.
  if (support_by_gid_.size() < static_cast<std::size_t>(next_global_id())) {
    support_by_gid_.resize(static_cast<std::size_t>(next_global_id()), support_unknown);
    support_by_gid_[static_cast<std::size_t>(Global_id(one_node_))] = 0; // the empty set
  }
  if (Support_slot(node) != support_unknown) {
    return Support_slot(node);
  }
  // Children first, without recursion: a diagram can be as deep as there are
  // variables.
  std::vector<bdd_node*> pending{node};
  // A node is finished only once both children have supports; its support is then its variable
  // added to the union of theirs. A node pushed twice is popped without work when met again.
  while (!pending.empty()) {
    bdd_node* n = pending.back();
    if (Support_slot(n) != support_unknown) {
      pending.pop_back();
      continue;
    }
    bool ready = true;
    for (bdd_node* child : {Then(n), Else(n)}) {
      if (Support_slot(child) == support_unknown) {
        pending.push_back(child);
        ready = false;
      }
    }
    if (ready) {
      Support_slot(n) =
          supports_.cons(n->var_id, supports_.unite(Support_slot(Then(n)), Support_slot(Else(n))));
      pending.pop_back();
    }
  }
  return Support_slot(node);
}

void bddpp_manager::Map_integrate(bdd_node* node) {
  unique_table_.insert(node);
}

bdd bddpp_manager::New_var_last(const String& name) {
  return bdd(this, 1, New_node_var_last(name));
}

bdd_node* bddpp_manager::New_node_var_last(const String& name) {
  // All five per-variable tables double together when full, so the 17th variable grows them from
  // 16 to 32 entries. This runs before the name lookup, so a duplicate name on a full table still
  // grows them.
  if (nb_vars_ == capacity_) {
    capacity_ *= 2;
    const auto size = static_cast<std::size_t>(capacity_);
    var_names_.resize(size);
    node_by_id_.resize(size, nullptr);
    index_by_id_.resize(size, 0);
    id_by_index_.resize(size, 0);
    node_by_index_.resize(size, nullptr);
  }
  // A known name returns its existing node and adds nothing.
  if (const long id = name_table_.find(var_names_, name); id >= 0) {
    return node_by_id_[static_cast<std::size_t>(id)];
  }
  const long n = nb_vars_;
  const auto at = static_cast<std::size_t>(n);
  var_names_[at] = name;
  name_table_.insert(var_names_, n);
  // A variable's node has both children at the terminal with a complemented else edge: 1 when the
  // variable is 1, 0 otherwise. An appended variable gets the same id and order index.
  bdd_node* node = New_node(n, -1, one_node_, one_node_);
  Map_integrate(node);
  node_by_id_[at] = node;
  index_by_id_[at] = n;
  id_by_index_[at] = n;
  node_by_index_[at] = node;
  ++nb_vars_;
  return node;
}

bdd_node* bddpp_manager::Find_or_create_bdd_node(long index, int then_link, int else_link,
                                                 bdd_node* then_node, bdd_node* else_node,
                                                 int& link) {
  // A complemented then-edge is pushed up to the result.
  link *= then_link;
  // The else link is stored relative to the pushed-up link. For example, then_link -1, else_link 1
  // and link 1 on entry give link -1 and a stored else link of -1, the same function.
  const int stored_else = then_link * else_link;
  // Index -1 asks for the terminal, whose sign is already in `link`. An out-of-range index gives
  // null after `link` has been changed.
  if (index == -1) {
    return one_node_;
  }
  if (index < -1 || index >= nb_vars_) {
    return nullptr;
  }
  // With both children at the terminal, equal links would make a redundant node, so the terminal
  // itself is returned; opposite links give the variable's own node.
  if (then_node == one_node_ && else_node == one_node_) {
    if (stored_else == 1) {
      return one_node_;
    }
    return node_by_index_[static_cast<std::size_t>(index)];
  }
  const long ti = Node_index(then_node);
  const long ei = Node_index(else_node);
  // Children must lie strictly later in the order, and the terminal's index -1 passes both tests.
  // A violation is reported and gives null, entering nothing.
  if (ti >= 0 && index >= ti) {
    Error_stream() << "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():"
                   << std::endl
                   << "  index " << index << " is not less than "
                   << " its then node index (" << ti << ")" << std::endl;
    return nullptr;
  }
  if (ei >= 0 && index >= ei) {
    Error_stream() << "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():"
                   << std::endl
                   << "  index " << index << " is not less than "
                   << " its else node index (" << ei << ")" << std::endl;
    return nullptr;
  }
  const long var = id_by_index_[static_cast<std::size_t>(index)];
  return Unique_node(var, stored_else, then_node, else_node);
}

long bddpp_manager::Index_var_by_name(const String& name) const {
  // The name table yields a creation id; it is translated into an order position through
  // index_by_id_.
  const long id = name_table_.find(var_names_, name);
  return id < 0 ? -1 : index_by_id_[static_cast<std::size_t>(id)];
}

bdd bddpp_manager::Bdd_var_by_name(const String& name) {
  const long id = name_table_.find(var_names_, name);
  if (id < 0) {
    return Bdd_zero();
  }
  return bdd(this, 1, node_by_id_[static_cast<std::size_t>(id)]);
}

bdd bddpp_manager::Bdd_var_by_id(long id) {
  if (id >= 0 && id < nb_vars_) {
    return bdd(this, 1, node_by_id_[static_cast<std::size_t>(id)]);
  }
  Error_stream() << "calling bddpp_manager::Bdd_var_by_id() with id= " << id << " :out of range!"
                 << std::endl;
  return Bdd_zero();
}

// A valid index gives its variable, -1 gives the constant 1, and anything else gives a message and
// a null handle rather than the constant 0 that Bdd_var_by_id gives.
bdd bddpp_manager::Bdd_var_by_index(long index) {
  if (index >= 0 && index < nb_vars_) {
    const long id = id_by_index_[static_cast<std::size_t>(index)];
    return bdd(this, 1, node_by_id_[static_cast<std::size_t>(id)]);
  }
  if (index == -1) {
    return Bdd_one();
  }
  Error_stream() << "calling bddpp_manager::Bdd_var_by_index() with index= " << index
                 << " :out of range!" << std::endl;
  return bdd();
}

bdd bddpp_manager::Bdd_one() {
  return bdd(this, 1, one_node_);
}

bdd bddpp_manager::Bdd_zero() {
  // The constant 0 is the complemented edge to the single terminal node, the same node as the
  // constant 1.
  return bdd(this, -1, one_node_);
}

String bddpp_manager::Bdd_version() {
  return "4.9";
}

void bddpp_manager::Set_cache_enabled(bool enabled) {
  cache_.set_enabled(enabled);
}

void bddpp_manager::Bdd_stats(std::ostream& os) {
  os << "BDD MANAGER statistics:" << std::endl;
  os << "memory adress: " << static_cast<const void*>(this) << " Version: " << Bdd_version()
     << std::endl;
  os << "bdd constant number: 1" << std::endl;
  os << "-: 1 --> " << Node_signature(one_node_) << std::endl;
  os << "bdd variables number: " << nb_vars_ << std::endl;
  if (nb_vars_ > 0) {
    os << "Index (Id): name --> signature" << std::endl;
    for (long i = 0; i < nb_vars_; ++i) {
      const long id = id_by_index_[static_cast<std::size_t>(i)];
      os << i << "(" << id << "): " << var_names_[static_cast<std::size_t>(id)] << " --> "
         << Node_signature(node_by_id_[static_cast<std::size_t>(id)]) << std::endl;
    }
  }
  os << std::endl;
  os << "Map:" << std::endl;
  os << "global id: sign = var_index then_node else_node else_link_type (refs number)" << std::endl;
  // The table is hashed; the report lists it by key (creation order among equal
  // keys, which only nodes beyond the key's exact range can have).
  // Keys worked out once, not at every comparison.
  std::vector<std::pair<std::int64_t, bdd_node*>> keyed;
  keyed.reserve(unique_table_.size());
  // Keys are made with this manager, so a bad child id reaches Fatal and its hook rather than a
  // direct exit.
  unique_table_.for_each([this, &keyed](bdd_node* n) {
    keyed.emplace_back(bdd_node_signature(n->var_id, n->else_link_type(), Global_id(Then(n)),
                                          Global_id(Else(n)), this),
                       n);
  });
  std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
  });
  long useless = 0;
  long references = 0;
  for (const auto& [key, n] : keyed) {
    // The key is unpacked with 20-bit masks, so for nodes beyond the exact range the printed
    // fields need not match the real children.
    os << Global_id(n) << ": " << key << " = " << (key >> 41) << " " << ((key >> 21) & 0xFFFFF)
       << " " << ((key >> 1) & 0xFFFFF) << " " << ((key & 1) != 0 ? "normal" : "inverse") << " ("
       << n->refs << ")" << std::endl;
    Print_bdd_global_structure_loc(os, 0, n);
    Chars('-', 43, os);
    os << std::endl;
    // A node with no reference left counts as useless, and its count still goes into the global
    // total.
    if (n->refs < 1) {
      ++useless;
    }
    references += n->refs;
  }
  os << "Finaly:" << std::endl;
  os << "Map Nodes number: " << keyed.size() << " --> useless: " << useless << std::endl;
  os << "Global references number: " << references << std::endl;
  os << "number of garbage collector calls: " << gc_calls_ << std::endl;
  Chars('-', 46, os);
  os << std::endl;
}
