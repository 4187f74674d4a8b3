// Sum-of-products covers (path cover, prime implicants through a ternary tree,
// essential primes, expand-and-reduce), their printing, and the diagram printers
// of the diagnostic reports.
#include "bdd/bdd.hpp"

#include <cstdlib>
#include <iostream>
#include <unordered_set>
#include <vector>

// ---- ternary tree ----

Tdd::Tdd(bddpp_manager* m, const bdd& f) : manager(m) {
  if (manager == nullptr) {
    std::cerr << "in Tdd::Tdd() : error: bdd manager not yet created !" << std::endl;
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
      if (manager->Bdd_imply(e, cube)) {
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
  // Drop every cube that implies an earlier one.
  for (auto r = found.begin(); r != found.end(); ++r) {
    for (auto s = std::next(r); s != found.end(); ++s) {
      if (manager->Bdd_imply(*s, *r)) {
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
    std::cerr << "ERROR in bddpp_manager::Bdd_sop():" << std::endl
              << "   bdd is not allocated or associated with a bad BDD manager: awaited "
              << static_cast<const void*>(this)
              << " found: " << static_cast<const void*>(f.manager_ref()) << " ..." << std::endl;
    std::exit(1);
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
  primes.clear();
  if (f.node() == one_node_) {
    primes.push_back(f);
    return;
  }
  Tdd tree(this, f);
  tree.Bdd_prime_implicants(primes);
}

void bddpp_manager::Bdd_essential_implicants(const bdd& f, std::list<bdd>& essential,
                                             std::list<bdd>& other) {
  essential.clear();
  other.clear();
  std::list<bdd> primes;
  Bdd_prime_implicants(f, primes);
  std::size_t i = 0;
  for (const bdd& p : primes) {
    bdd others = Bdd_zero();
    std::size_t j = 0;
    for (const bdd& q : primes) {
      if (j++ != i) {
        others = Bdd_or(others, q);
      }
    }
    if (Bdd_equiv(others, f)) {
      other.push_back(p);
    } else {
      essential.push_back(p);
    }
    ++i;
  }
}

void bddpp_manager::Bdd_sop_1(const bdd& f, std::list<bdd>& cover) {
  cover.clear();
  if (f.node() == one_node_) {
    cover.push_back(f);
    return;
  }
  std::list<bdd> paths;
  Bdd_sop_0(f, paths);
  // Expand: drop every literal whose removal keeps the cube inside f.
  std::vector<bdd> expanded;
  std::vector<int> present;
  for (const bdd& cube : paths) {
    bdd c = cube;
    Present_variables(c, present);
    for (long i = 0; i < nb_vars_; ++i) {
      if (present[static_cast<std::size_t>(i)] == 0) {
        continue;
      }
      bdd d = Bdd_exist(c, Bdd_var_by_index(i));
      if (Bdd_is_one_tautologic(Bdd_reduce(f, d))) {
        c = d;
      }
    }
    expanded.push_back(c);
  }
  // Make irredundant, in order.
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    bdd others = Bdd_zero();
    for (std::size_t j = 0; j < expanded.size(); ++j) {
      if (j != i) {
        others = Bdd_or(others, expanded[j]);
      }
    }
    if (Bdd_equiv(others, f)) {
      expanded[i] = Bdd_zero();
    }
  }
  for (const bdd& c : expanded) {
    if (!Bdd_is_zero_tautologic(c)) {
      cover.push_back(c);
    }
  }
}

void bddpp_manager::Bdd_sop_2(const bdd& f, std::list<bdd>& cover) {
  cover.clear();
  std::list<bdd> essential;
  std::list<bdd> others;
  Bdd_essential_implicants(f, essential, others);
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
    n->mark = false;
    stack.push_back(n->then_node);
    stack.push_back(n->else_node);
  }
}

void bddpp_manager::Bdd_global_clear_marks() {
  one_node_->mark = false;
  unique_table_.for_each([](bdd_node* n) { n->mark = false; });
}

long bddpp_manager::Bdd_incremental_id(bdd_node* node, long n) {
  if (node == nullptr) {
    std::cerr << "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!"
              << std::endl;
    return n;
  }
  if (node->mark) {
    return n;
  }
  node->mark = true;
  node->print_id = n;
  if (node == one_node_) {
    return n + 1;
  }
  const long next = Bdd_incremental_id(node->then_node, n + 1);
  return Bdd_incremental_id(node->else_node, next);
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
  if (node->mark) {
    Chars(' ', indent, os);
    os << "already found node: " << node->print_id << std::endl;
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
  node->mark = true;
  Chars(' ', indent, os);
  os << "if " << name << " (node: " << node->print_id << ",index: " << Node_index(node) << ")"
     << std::endl;
  Print_bdd_structure_loc(os, indent + 2, node->then_node);
  Chars(' ', indent, os);
  os << "else (not " << name << ")" << std::endl;
  if (node->else_link_type == 1) {
    Print_bdd_structure_loc(os, indent + 2, node->else_node);
  } else {
    Chars(' ', indent + 2, os);
    os << "not(" << std::endl;
    Print_bdd_structure_loc(os, indent + 6, node->else_node);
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
  os << "if " << name << " (node: " << node->global_id << ",index: " << Node_index(node) << ")"
     << std::endl;
  Print_bdd_global_structure_loc(os, indent + 2, node->then_node);
  Chars(' ', indent, os);
  os << "else (not " << name << ")" << std::endl;
  if (node->else_link_type == 1) {
    Print_bdd_global_structure_loc(os, indent + 2, node->else_node);
  } else {
    Chars(' ', indent + 2, os);
    os << "not(" << std::endl;
    Print_bdd_global_structure_loc(os, indent + 6, node->else_node);
    Chars(' ', indent + 2, os);
    os << "   )" << std::endl;
  }
}
