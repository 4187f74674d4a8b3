/*
 * Draws the generated names of states, builds states and answers a few questions about a state's
 * kind and run. Every constructor except the copy takes one name from the generator it is given.
 * The names that a chart's states get therefore depend on the order in which they are built from
 * that generator.
 */
#include "model/plx_tpen_etat.hpp"

String plx_name_generator::next() {
  // The range is fixed at 32768 whatever the C library's generator would give,
  // so that the same states get the same names on every platform.
  String name;
  name.reserve(16);
  for (int i = 0; i < 16; ++i) {
    const int r = random_.next();
    // With rand_max + 1 = 32768, each r in 0..32767 maps to 0..25: r = 0 gives 'A', and r = 32767
    // gives 32767*26/32768 = 25, which is 'Z'.
    name += static_cast<char>('A' + r * 26 / (pellox::rand_max + 1));
  }
  return name;
}

plx_name_generator& plx_name_generator::process() {
  // A function-local static is built on the first call and shared by every later one, so its
  // sequence runs on through the whole process.
  static plx_name_generator generator;
  return generator;
}

String plx_norm_genere_nom() {
  return plx_name_generator::process().next();
}

plx_tpen_etat::plx_tpen_etat(plx_name_generator& names) : nom_genere_(names.next()) {}

plx_tpen_etat::plx_tpen_etat(int kind, const String* name, double x, double y,
                             const plx_run_instance& run, const std::list<int>* actions,
                             plx_name_generator& names)
    : type_(kind), posx_(x), posy_(y), nom_(name != nullptr ? *name : String()),
      nom_genere_(names.next()), run_(run) {
  if (actions != nullptr) {
    actions_ = *actions;
  }
}

// A null pointer keeps that field's in-class default: position 0,0, empty name, run ident -1 with
// empty renaming, and no actions.
plx_tpen_etat::plx_tpen_etat(int kind, const String* name, const double* x, const double* y,
                             const plx_run_instance* run, const std::list<int>* actions,
                             plx_name_generator& names)
    : type_(kind), nom_genere_(names.next()) {
  if (name != nullptr) {
    nom_ = *name;
  }
  if (x != nullptr) {
    posx_ = *x;
  }
  if (y != nullptr) {
    posy_ = *y;
  }
  if (run != nullptr) {
    run_ = *run;
  }
  if (actions != nullptr) {
    actions_ = *actions;
  }
}

plx_tpen_etat::plx_tpen_etat(int kind, String&& name, double x, double y, plx_run_instance&& run,
                             std::list<int>&& actions, plx_name_generator& names)
    : type_(kind), posx_(x), posy_(y), nom_(std::move(name)), nom_genere_(names.next()),
      run_(std::move(run)), actions_(std::move(actions)) {}

void plx_tpen_etat::replace_action(int old_id, int new_id) {
  for (int& a : actions_) {
    // Every match is replaced, not only the first: {3,1,3} with 3 becoming 5 gives {5,1,5}.
    if (a == old_id) {
      a = new_id;
    }
  }
}

void plx_tpen_etat::clear_pre_post_transitions() {
  transitions_post_.clear();
  transitions_pre_.clear();
}

String plx_tpen_etat::convert_type() const {
  // Any type_ other than 1 or 2 falls to "UNDEFS".
  switch (type_) {
  case kind_normal:
    return "NS";
  case kind_final:
    return "FS";
  default:
    return "UNDEFS";
  }
}

String plx_tpen_etat::renaming_signal_run_instance(const String& signal) const {
  // Only -1 means no run. Any other ident is resolved through the renaming text, even one that has
  // no entry in the run table.
  if (run_.ident() == -1) {
    return signal;
  }
  return run_.renaming_signal(signal);
}
