// Reduced ordered binary decision diagrams with complemented edges.
//
// A `bddpp_manager` owns the variables and every node; a `bdd` is a value handle
// (node + link type) on one function of one manager. Nodes are never reclaimed
// while their manager lives, so a handle stays valid as long as the manager does.
// Declare the manager before any handle on it: a handle must be destroyed before
// its manager.
//
// Typical use (this is what the determinism check does):
//   bddpp_manager m;
//   m.New_var_last("a"); m.New_var_last("b");
//   int err = 1;
//   bdd f = m.Parse_expression("a and not b", &err);      // err == 0 on success
//   bdd g = m.Bdd_or(f, m.Bdd_not(m.Bdd_var_by_name("b")));
//   if (!m.Bdd_is_tautology(g, 1)) {
//     String text = m.Print_sop_to_String(" or ", " and ", "not ", "", m.Bdd_not(g), 2);
//   }
#pragma once

#include "bdd/bdd_tables.hpp"
#include "util/strings.hpp"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <list>
#include <memory>
#include <set>
#include <vector>

class bddpp_manager;

// The display key of a node from its children's creation numbers:
// (var << 41) | (then gid << 21) | (else gid << 1) | normal.
// It is exact only while global ids stay below 2^20 and variable ids below 2^22;
// lookups never rely on it. A negative global id is a fatal programming error,
// reported to the manager when one is given.
std::int64_t bdd_node_signature(long var, int else_link, long then_gid, long else_gid,
                                bddpp_manager* manager = nullptr);

// A function of one manager: an edge (node + link, +1 normal, -1 complemented).
// Copies count as references of the node.
class bdd {
public:
  bdd() = default;
  bdd(bddpp_manager* manager, int link, bdd_node* node);
  bdd(const bdd& other);
  bdd(bdd&& other) noexcept;
  bdd& operator=(const bdd& other);
  bdd& operator=(bdd&& other) noexcept;
  ~bdd();

  bool operator==(const bdd& other) const {
    return manager_ref_ == other.manager_ref_ && link_type_ == other.link_type_ &&
           node_ == other.node_;
  }
  bool operator!=(const bdd& other) const { return !(*this == other); }

  bddpp_manager* manager_ref() const { return manager_ref_; }
  int link_type() const { return link_type_; }
  bdd_node* node() const { return node_; }

private:
  bddpp_manager* manager_ref_ = nullptr;
  int link_type_ = 0;
  bdd_node* node_ = nullptr;
};

class Tdd;

// Receives one diagnostic line at a time, without its line end.
using bdd_message_sink = std::function<void(const String&)>;
// Called with the exit status after the message of a fatal programming error.
using bdd_fatal_hook = std::function<void(int status)>;

class bddpp_manager {
public:
  bddpp_manager();
  ~bddpp_manager();
  bddpp_manager(const bddpp_manager&) = delete;
  bddpp_manager& operator=(const bddpp_manager&) = delete;

  // ---- Diagnostics ----

  // The stream of the package's messages: std::cerr unless set. The stream must
  // outlive the manager or be replaced before it goes.
  void Set_error_stream(std::ostream& os) { error_stream_ = &os; }
  std::ostream& Error_stream() const { return *error_stream_; }
  // What follows the message of a programming error (a null handle, a constant
  // where a literal is expected, a broken result): by default the program ends
  // with status 1. When a hook returns, the operation gives a constant instead
  // of its result and the manager stays usable.
  void Set_fatal_hook(bdd_fatal_hook hook) { fatal_hook_ = std::move(hook); }
  void Fatal();

  // ---- Variables and node store ----

  // Appends a variable (or returns the existing one of that name) as a normal edge.
  bdd New_var_last(const String& name);
  bdd_node* New_node_var_last(const String& name);
  // The only way internal nodes are obtained. `link` holds the link to apply on
  // entry and the link of the returned edge on return.
  bdd_node* Find_or_create_bdd_node(long index, int then_link, int else_link, bdd_node* then_node,
                                    bdd_node* else_node, int& link);
  void Map_integrate(bdd_node* node);

  long Index_var_by_name(const String& name) const; // -1 when unknown
  bdd Bdd_var_by_name(const String& name);          // constant 0 when unknown
  bdd Bdd_var_by_id(long id);
  bdd Bdd_var_by_index(long index); // constant 1 for -1
  bdd Bdd_one();
  bdd Bdd_zero();
  static String Bdd_version();
  void Bdd_stats(std::ostream& os);

  // Read-only views of the store.
  int nb_vars() const { return nb_vars_; }
  int capacity() const { return capacity_; }
  long next_global_id() const { return static_cast<long>(nodes_.size()) + 1; }
  int gc_calls() const { return gc_calls_; }
  bdd_node* one_node() const { return one_node_; }
  // A node's children, its creation number and its display key.
  bdd_node* Then(const bdd_node* node) const { return nodes_.at(node->then_index); }
  bdd_node* Else(const bdd_node* node) const { return nodes_.at(node->else_index()); }
  long Global_id(const bdd_node* node) const {
    return static_cast<long>(nodes_.index_of(node)) + 1;
  }
  std::int64_t Node_signature(const bdd_node* node) const;
  // Whether the node is one of this manager's.
  bool Owns(const bdd_node* node) const { return nodes_.holds(node); }
  const String& var_name(long id) const { return var_names_[static_cast<std::size_t>(id)]; }
  bdd_node* node_by_id(long id) const { return node_by_id_[static_cast<std::size_t>(id)]; }
  long index_by_id(long id) const { return index_by_id_[static_cast<std::size_t>(id)]; }
  long id_by_index(long index) const { return id_by_index_[static_cast<std::size_t>(index)]; }
  // Number of nodes in the unique table (variables and internal nodes).
  std::size_t unique_table_size() const { return unique_table_.size(); }
  // Order index of a node's variable; -1 for the terminal.
  long Node_index(const bdd_node* node) const {
    return node->var_id < 0 ? -1 : index_by_id_[static_cast<std::size_t>(node->var_id)];
  }

  // The computed table of Bdd_and, Bdd_or and Bdd_cube_reduce. Switching it off
  // only costs time: results, node creation order and reference counts are the same.
  void Set_cache_enabled(bool enabled);
  bool Cache_enabled() const { return cache_.enabled(); }

  // ---- Operations ----

  bdd Bdd_not(const bdd& f);
  bool Bdd_is_one_tautologic(const bdd& f) const;
  bool Bdd_is_zero_tautologic(const bdd& f) const;
  // value != 0: f is the constant 1; value == 0: f is the constant 0.
  bool Bdd_is_tautology(const bdd& f, int value) const;
  bool Bdd_is_var(const bdd& f) const;
  bool Bdd_is_negvar(const bdd& f) const;

  bdd Bdd_and(const bdd& f, const bdd& g);
  bdd Bdd_or(const bdd& f, const bdd& g);
  bdd_node* Bdd_and(int a, bdd_node* x, int b, bdd_node* y, int& r);
  bdd_node* Bdd_or(int a, bdd_node* x, int b, bdd_node* y, int& r);
  bdd Bdd_xor(const bdd& f, const bdd& g);
  bdd Bdd_xnor(const bdd& f, const bdd& g);
  bool Bdd_equiv(const bdd& f, const bdd& g);
  bool Bdd_imply(const bdd& f, const bdd& g); // f implies g
  bool Bdds_excl(const bdd& f, const bdd& g); // f AND g is 0

  bdd Bdd_then(const bdd& f);
  bdd Bdd_else(const bdd& f);
  bdd Bdd_if(const bdd& f);
  bool Bdd_is_cube(const bdd& f);
  bool Bdd_depends_on(const bdd& f, const bdd& v);
  std::set<long> set_of_id_depend_on(const bdd& f) const;
  // flags gets nb_vars entries: 1 at the order position of every variable of f.
  void Present_variables(const bdd& f, std::vector<int>& flags) const;
  bool exists_common_variables(const bdd& f, const bdd& g) const;

  // Literal arrays hold one entry per order position: 1 positive, 0 negative, 2 absent.
  bool Bdd_OneSat(bdd_node* node, int link, std::vector<int>& values);
  bdd Bdd_satisfy(const bdd& f);
  bdd Literals_to_bdd(const std::vector<int>& values);
  // The literal of the variable at order position `index` (value 1 positive,
  // 0 negative) and `below`, which must only depend on later positions: one
  // node, found or made, as the conjunction would give.
  bdd Literal_on_top(long index, int value, const bdd& below);
  void Bdd_to_literals(const bdd& f, std::vector<int>& values);
  void Bdd_node_to_literals(int link, bdd_node* node, std::vector<int>& values);
  bdd Bdd_cube_reduce(const bdd& f, const bdd& cube);
  bdd_node* Bdd_cube_reduce(int a, bdd_node* x, int b, bdd_node* cube, int& r);
  bdd Bdd_exist(const bdd& f, const bdd& v);
  bdd Bdd_reduce(const bdd& f, const bdd& g); // 1 exactly when g implies f

  // ---- Condition parser ----

  // Turns a trigger condition into a function of this manager's variables. On a
  // failure it writes a diagnostic to the standard error stream and returns the
  // constant 0; *err gets the parser's code (0 success, 1 error, 2 nesting too
  // deep) whenever the parser runs, and 1 for the '/' and parenthesis screens.
  // An empty text returns 0 and leaves *err untouched.
  bdd Parse_expression(const String& text, int* err);
  // The same, with every diagnostic line sent to `reasons` instead of the stream.
  bdd Parse_expression(const String& text, int* err, const bdd_message_sink& reasons);

  // ---- Sum of products and printing ----

  // Method 0: path cover; 1: expanded irredundant path cover; 2: primes
  // (essential first, then greedy), unless method 1 is strictly shorter.
  void Bdd_sop(const bdd& f, std::list<bdd>& cover, int method);
  void Bdd_sop_0(const bdd& f, std::list<bdd>& cover);
  void Bdd_sop_1(const bdd& f, std::list<bdd>& cover);
  void Bdd_sop_2(const bdd& f, std::list<bdd>& cover);
  void Bdd_prime_implicants(const bdd& f, std::list<bdd>& primes);
  void Bdd_essential_implicants(const bdd& f, std::list<bdd>& essential, std::list<bdd>& other);
  // The primes as Bdd_prime_implicants finds them, unless their search passes
  // `work_budget`: then false and no primes. The work counted is the leaves the
  // ternary walk reaches plus the list entries it compares cubes with (the list
  // can grow with the leaves, so leaves alone do not bound the time).
  bool Bdd_prime_implicants_within(const bdd& f, std::list<bdd>& primes, std::uint64_t work_budget);
  // The work Bdd_sop_2 allows the prime search of one function; past it the
  // function is printed with Bdd_sop_1's cover, a correct irredundant cover of
  // it too. It counts work, not time, so a chart always gives the same report.
  static constexpr std::uint64_t default_prime_walk_budget = std::uint64_t{1} << 27;
  void Set_prime_walk_budget(std::uint64_t work) { prime_walk_budget_ = work; }
  std::uint64_t Prime_walk_budget() const { return prime_walk_budget_; }
  // The work allowed to the cube comparisons that decide which primes are
  // essential and which expanded cubes are redundant, for one function; past
  // it disjunctions of diagrams decide, with the same answers.
  static constexpr std::uint64_t default_cover_cube_budget = std::uint64_t{1} << 28;
  void Set_cover_cube_budget(std::uint64_t work) { cover_cube_budget_ = work; }
  // The work of the last prime search, up to the point where it stopped.
  std::uint64_t last_prime_walk_work() const { return last_prime_walk_work_; }

  String Print_sop_to_String(const String& or_sep, const String& and_sep, const String& not_prefix,
                             const String& not_suffix, const bdd& f, int method);
  String Print_sop_to_String_pref_suff(const String& or_sep, const String& and_sep,
                                       const String& not_prefix, const String& not_suffix,
                                       const bdd& f, const String& name_prefix,
                                       const String& name_suffix, int method);
  String Print_product_to_String_pref_suff(const String& and_sep, const String& not_prefix,
                                           const String& not_suffix, const bdd& cube,
                                           const String& name_prefix, const String& name_suffix);

  // Diagnostic printers.
  void Print_bdd_structure(std::ostream& os, const bdd& f);
  void Print_bdd_structure_loc(std::ostream& os, int indent, bdd_node* node);
  void Print_bdd_global_structure_loc(std::ostream& os, int indent, bdd_node* node);
  static void Chars(char c, int count, std::ostream& os);
  void Bdd_clear_marks(bdd_node* node);
  void Bdd_global_clear_marks();
  long Bdd_incremental_id(bdd_node* node, long n);
  // The printers' visit mark and numbering of a node (false and 0 until set).
  bool Node_mark(const bdd_node* node) const;
  long Node_print_id(const bdd_node* node) const;

private:
  void Split_essential(const bdd& f, const std::list<bdd>& primes, std::list<bdd>& essential,
                       std::list<bdd>& other);
  // A new node, not yet in the unique table.
  bdd_node* New_node(long var_id, int else_link, bdd_node* then_node, bdd_node* else_node);
  // The node of the key, found or made and entered; a new node counts as a
  // parent of each child. The key's order must already hold.
  bdd_node* Unique_node(long var_id, int else_link, bdd_node* then_node, bdd_node* else_node) {
    return unique_table_.find_or_add(static_cast<std::int32_t>(var_id), Index(then_node),
                                     bdd_node::edge(Index(else_node), else_link), [&] {
                                       bdd_node* node =
                                           New_node(var_id, else_link, then_node, else_node);
                                       ++then_node->refs;
                                       ++else_node->refs;
                                       return node;
                                     });
  }
  // The node's support, worked out (and kept) for it and every node below it
  // that lacks one.
  support_id Support_of(bdd_node* node) const;
  support_id& Support_slot(const bdd_node* node) const {
    return support_by_gid_[static_cast<std::size_t>(Global_id(node))];
  }
  std::uint32_t Index(const bdd_node* node) const { return nodes_.index_of(node); }
  void Set_mark(const bdd_node* node, bool mark);
  bool Is_var_node(const bdd_node* node) const {
    return node->then_index == 0 && node->else_edge == bdd_node::edge(0, -1);
  }
  bdd_node* And_rec(int a, bdd_node* x, int b, bdd_node* y, int& r, bool as_or);
  void And_result_failure(int a, bdd_node* x, int b, bdd_node* y, int rl, bdd_node* res,
                          bool as_or);
  bdd_node* Cube_rec(bdd_node* x, const std::vector<std::pair<long, int>>& literals,
                     const bdd_node* cube_node, int cube_link, int& r);
  // Walks a cube from the top; calls put(index, value) for every literal met and
  // writes the same warnings as Bdd_node_to_literals. Returns false for a null node.
  template <typename Put> bool Walk_cube(int link, bdd_node* node, Put put);

  int nb_vars_ = 0;
  int capacity_ = 16;
  std::vector<String> var_names_;
  std::vector<bdd_node*> node_by_id_;
  std::vector<long> index_by_id_;
  std::vector<long> id_by_index_;
  std::vector<bdd_node*> node_by_index_;
  node_store nodes_;
  node_table unique_table_{nodes_};
  name_index name_table_;
  int gc_calls_ = 0;
  bdd_node* one_node_ = nullptr;
  // Side tables by global id: supports (support_unknown until asked for), and
  // the printers' marks and numbering (grown when a printer first sets them).
  mutable std::vector<support_id> support_by_gid_;
  std::vector<char> mark_by_gid_;
  std::vector<std::int32_t> print_id_by_gid_;

  std::uint64_t prime_walk_budget_ = default_prime_walk_budget;
  std::uint64_t last_prime_walk_work_ = 0;
  std::uint64_t cover_cube_budget_ = default_cover_cube_budget;
  std::ostream* error_stream_ = nullptr;
  bdd_fatal_hook fatal_hook_;
  mutable support_store supports_;
  computed_table cache_;
};

// The ternary decision tree of a function, used to find its prime implicants.
class Tdd {
public:
  // Without a manager the tree is empty, and `errors` (std::cerr in the first
  // form) hears why.
  Tdd(bddpp_manager* manager, const bdd& f);
  Tdd(bddpp_manager* manager, const bdd& f, std::ostream& errors);
  ~Tdd();
  Tdd(const Tdd&) = delete;
  Tdd& operator=(const Tdd&) = delete;

  void Bdd_implicants_loc(const bdd& cube, std::list<bdd>& list);
  void Bdd_prime_implicants(std::list<bdd>& list);

  bddpp_manager* manager = nullptr;
  bdd value;
  std::unique_ptr<Tdd> then_tree;
  std::unique_ptr<Tdd> else_tree;
  std::unique_ptr<Tdd> both_tree;
};
