#include "model/chart_history.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace pellox {

namespace {

// What turns one table into another: runs of elements (`removed` of them from
// `at`, a place in the old table) give way to others (`inserted`), in the order
// of the table; everything between the runs stays.
template <class T> struct hunk {
  std::size_t at = 0;
  std::size_t removed = 0;
  std::vector<T> inserted;
};

template <class T> struct patch {
  std::vector<hunk<T>> hunks;

  bool empty() const { return hunks.empty(); }
};

// Beyond this many elements removed or inserted within the part two tables do
// not share at their ends, the whole of that part is one run: finding the
// shortest set of runs costs time in proportion to it.
constexpr int most_edits_sought = 64;

// The shortest runs (Myers' difference) that turn from[lo_from, hi_from) into
// to[lo_to, hi_to), or false when they need more than `most_edits_sought`
// elements removed and inserted.
template <class T, class Same>
bool shortest_runs(const std::vector<T>& from, std::size_t lo_from, std::size_t hi_from,
                   const std::vector<T>& to, std::size_t lo_to, std::size_t hi_to, Same same,
                   patch<T>& result) {
  const long n = static_cast<long>(hi_from - lo_from);
  const long m = static_cast<long>(hi_to - lo_to);
  const long most = std::min<long>(most_edits_sought, n + m);
  const long offset = most + 1;
  std::vector<long> v(static_cast<std::size_t>(2 * most + 3), 0);
  std::vector<std::vector<long>> trace;
  long found = -1;
  for (long d = 0; d <= most && found < 0; ++d) {
    for (long k = -d; k <= d; k += 2) {
      long x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1]))
                   ? v[offset + k + 1]
                   : v[offset + k - 1] + 1;
      long y = x - k;
      while (x < n && y < m && same(from[lo_from + x], to[lo_to + y])) {
        ++x;
        ++y;
      }
      v[offset + k] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
    trace.push_back(v);
  }
  if (found < 0) {
    return false;
  }
  // Back from the end: each step of d is one element removed or inserted.
  std::vector<std::pair<long, long>> removed_at;  // (x in from, -1)
  std::vector<std::pair<long, long>> inserted_at; // (x in from where it goes, y in to)
  long x = n;
  long y = m;
  for (long d = found; d > 0; --d) {
    const std::vector<long>& before = trace[static_cast<std::size_t>(d - 1)];
    const long k = x - y;
    const bool down = k == -d || (k != d && before[offset + k - 1] < before[offset + k + 1]);
    const long k_before = down ? k + 1 : k - 1;
    const long x_before = before[offset + k_before];
    const long y_before = x_before - k_before;
    if (down) {
      inserted_at.emplace_back(x_before, y_before);
    } else {
      removed_at.emplace_back(x_before, -1);
    }
    x = x_before;
    y = y_before;
  }
  std::reverse(removed_at.begin(), removed_at.end());
  std::reverse(inserted_at.begin(), inserted_at.end());
  // Runs: the elements removed and inserted at one place of the old table.
  std::size_t r = 0;
  std::size_t i = 0;
  while (r < removed_at.size() || i < inserted_at.size()) {
    const long at = r < removed_at.size() &&
                            (i >= inserted_at.size() || removed_at[r].first <= inserted_at[i].first)
                        ? removed_at[r].first
                        : inserted_at[i].first;
    hunk<T> h;
    h.at = lo_from + static_cast<std::size_t>(at);
    long end = at;
    while (r < removed_at.size() && removed_at[r].first == end) {
      ++h.removed;
      ++end;
      ++r;
    }
    while (i < inserted_at.size() && inserted_at[i].first >= at && inserted_at[i].first <= end) {
      h.inserted.push_back(to[lo_to + static_cast<std::size_t>(inserted_at[i].second)]);
      ++i;
      // Removals right after an insertion at the same place belong to the run.
      while (r < removed_at.size() && removed_at[r].first == end) {
        ++h.removed;
        ++end;
        ++r;
      }
    }
    result.hunks.push_back(std::move(h));
  }
  return true;
}

// The patch that turns `from` into `to`: what both share at the start and at the
// end is left out, and the rest is cut into the shortest runs when there are few.
template <class T, class Same>
patch<T> patch_between(const std::vector<T>& from, const std::vector<T>& to, Same same) {
  const std::size_t most = std::min(from.size(), to.size());
  std::size_t head = 0;
  while (head < most && same(from[head], to[head])) {
    ++head;
  }
  std::size_t tail = 0;
  while (tail < most - head && same(from[from.size() - 1 - tail], to[to.size() - 1 - tail])) {
    ++tail;
  }
  patch<T> p;
  if (head + tail == from.size() && head + tail == to.size()) {
    return p;
  }
  if (shortest_runs(from, head, from.size() - tail, to, head, to.size() - tail, same, p)) {
    return p;
  }
  p.hunks.clear();
  hunk<T> whole;
  whole.at = head;
  whole.removed = from.size() - head - tail;
  whole.inserted.assign(to.begin() + static_cast<std::ptrdiff_t>(head),
                        to.end() - static_cast<std::ptrdiff_t>(tail));
  p.hunks.push_back(std::move(whole));
  return p;
}

// Applies the patch to the table and gives back the one that undoes it.
template <class T> patch<T> apply_patch(std::vector<T>& table, patch<T>&& p) {
  if (p.empty()) {
    return {};
  }
  std::vector<T> result;
  patch<T> inverse;
  std::size_t from = 0;
  const auto move_to_result = [&](std::size_t end) {
    result.insert(result.end(),
                  std::make_move_iterator(table.begin() + static_cast<std::ptrdiff_t>(from)),
                  std::make_move_iterator(table.begin() + static_cast<std::ptrdiff_t>(end)));
    from = end;
  };
  for (hunk<T>& h : p.hunks) {
    move_to_result(h.at);
    hunk<T> back;
    back.at = result.size();
    back.removed = h.inserted.size();
    back.inserted.assign(
        std::make_move_iterator(table.begin() + static_cast<std::ptrdiff_t>(h.at)),
        std::make_move_iterator(table.begin() + static_cast<std::ptrdiff_t>(h.at + h.removed)));
    from = h.at + h.removed;
    result.insert(result.end(), std::make_move_iterator(h.inserted.begin()),
                  std::make_move_iterator(h.inserted.end()));
    inverse.hunks.push_back(std::move(back));
  }
  move_to_result(table.size());
  table = std::move(result);
  return inverse;
}

template <class T> bool equal(const T& a, const T& b) {
  return a == b;
}

bool same_run(const plx_run_instance& a, const plx_run_instance& b) {
  return a.ident() == b.ident() && a.renaming() == b.renaming();
}

// A state, apart from its lists of transitions (derived from the transitions).
bool same_state(const plx_tpen_etat& a, const plx_tpen_etat& b) {
  return a.mon_type() == b.mon_type() && a.ma_posx() == b.ma_posx() && a.ma_posy() == b.ma_posy() &&
         a.mon_diametre() == b.mon_diametre() && a.mon_nom() == b.mon_nom() &&
         a.mon_nom_genere() == b.mon_nom_genere() && same_run(a.mon_run(), b.mon_run()) &&
         a.mes_actions() == b.mes_actions();
}

// A transition, apart from its ends (stored with the other transitions' ends).
bool same_transition(const plx_tpen_transition& a, const plx_tpen_transition& b) {
  return a.mon_type_trans() == b.mon_type_trans() && a.ma_priorite() == b.ma_priorite() &&
         a.ma_receptivite() == b.ma_receptivite() && a.posx_receptivite() == b.posx_receptivite() &&
         a.posy_receptivite() == b.posy_receptivite() &&
         a.liste_positions() == b.liste_positions() && a.mes_actions() == b.mes_actions();
}

bool same_pre(const plx_declaration_pres& a, const plx_declaration_pres& b) {
  return a.prename() == b.prename() && a.actualname() == b.actualname() &&
         a.initialname() == b.initialname();
}

bool same_function(const plx_declaration_functions& a, const plx_declaration_functions& b) {
  return a.name() == b.name() && a.result() == b.result() && a.arguments() == b.arguments();
}

bool same_constant(const plx_declaration_constants& a, const plx_declaration_constants& b) {
  return a.typev() == b.typev() && a.name() == b.name() && a.values() == b.values();
}

// A run with the interface it copied (its own equality compares only where it is).
bool same_prog(const plx_declaration_progs& a, const plx_declaration_progs& b) {
  return a == b && a.my_inputs_list() == b.my_inputs_list() &&
         a.my_sensors_list() == b.my_sensors_list() && a.my_outputs_list() == b.my_outputs_list();
}

template <class T, class Same>
bool same_table(const std::vector<T>& a, const std::vector<T>& b, Same same) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

// The source and target of every transition, in table order.
std::vector<int> transition_ends(const std::vector<plx_tpen_transition>& transitions) {
  std::vector<int> ends;
  ends.reserve(2 * transitions.size());
  for (const plx_tpen_transition& t : transitions) {
    ends.push_back(t.mon_ident_etat_amont());
    ends.push_back(t.mon_ident_etat_aval());
  }
  return ends;
}

// A declaration table, whole, when a step changes it.
template <class T> using table_change = std::optional<std::vector<T>>;

template <class T, class Same>
table_change<T> table_between(const std::vector<T>& from, const std::vector<T>& to, Same same) {
  if (same_table(from, to, same)) {
    return std::nullopt;
  }
  return to;
}

template <class T> void apply_table(std::vector<T>& table, table_change<T>& change) {
  if (change) {
    std::swap(table, *change);
  }
}

} // namespace

struct chart_history::step {
  // The fields of the chart itself, and the view's counter.
  int model = plx_tpen_fichier::model_none;
  String module;
  int encapsulation = 0;
  int signature = 0;
  int capacity = 0;
  int state_counter = 0;

  patch<plx_tpen_etat> states;
  patch<plx_tpen_transition> transitions;
  patch<int> ends;
  patch<String> actions;
  patch<String> types;
  table_change<plx_declaration_variables> inputs;
  table_change<plx_declaration_variables> outputs;
  table_change<plx_declaration_variables> locals;
  table_change<plx_declaration_variables> variables;
  table_change<plx_declaration_variables> sensors;
  table_change<plx_declaration_progs> progs;
  table_change<plx_declaration_functions> functions;
  table_change<plx_declaration_constants> constants;
  table_change<plx_declaration_pres> pres;

  // The step that turns `from` into `to`.
  static step between(const plx_tpen_fichier& from, const plx_tpen_fichier& to,
                      int to_state_counter) {
    step s;
    s.model = to.modele_;
    s.module = to.nom_module_;
    s.encapsulation = to.encapsulation_;
    s.signature = to.signature_;
    s.capacity = to.capacite_transitions_;
    s.state_counter = to_state_counter;
    s.states = patch_between(from.etats_, to.etats_, same_state);
    s.transitions = patch_between(from.transitions_, to.transitions_, same_transition);
    s.ends = patch_between(transition_ends(from.transitions_), transition_ends(to.transitions_),
                           equal<int>);
    s.actions = patch_between(from.actions_, to.actions_, equal<String>);
    s.types = patch_between(from.types_, to.types_, equal<String>);
    s.inputs = table_between(from.inputs_, to.inputs_, equal<plx_declaration_variables>);
    s.outputs = table_between(from.outputs_, to.outputs_, equal<plx_declaration_variables>);
    s.locals = table_between(from.locals_, to.locals_, equal<plx_declaration_variables>);
    s.variables = table_between(from.variables_, to.variables_, equal<plx_declaration_variables>);
    s.sensors = table_between(from.sensors_, to.sensors_, equal<plx_declaration_variables>);
    s.progs = table_between(from.progs_, to.progs_, same_prog);
    s.functions = table_between(from.functions_, to.functions_, same_function);
    s.constants = table_between(from.constants_, to.constants_, same_constant);
    s.pres = table_between(from.pres_, to.pres_, same_pre);
    return s;
  }

  // Whether, applied to `c` with its counter, the step would change nothing but
  // the stamp.
  bool keeps(const plx_tpen_fichier& c, int counter) const {
    return model == c.modele_ && module == c.nom_module_ && encapsulation == c.encapsulation_ &&
           capacity == c.capacite_transitions_ && state_counter == counter && states.empty() &&
           transitions.empty() && ends.empty() && actions.empty() && types.empty() && !inputs &&
           !outputs && !locals && !variables && !sensors && !progs && !functions && !constants &&
           !pres;
  }

  // Applies the step to the snapshot, and turns into the step that undoes it.
  void apply_to(chart_snapshot& snapshot) {
    plx_tpen_fichier& c = snapshot.chart;
    std::swap(c.modele_, model);
    std::swap(c.nom_module_, module);
    std::swap(c.encapsulation_, encapsulation);
    std::swap(c.signature_, signature);
    std::swap(c.capacite_transitions_, capacity);
    std::swap(snapshot.state_counter, state_counter);
    states = apply_patch(c.etats_, std::move(states));
    // The ends are taken before the transitions change: the transitions the step
    // brings back carry the ends they had when they were taken out.
    std::vector<int> ends_now = transition_ends(c.transitions_);
    ends = apply_patch(ends_now, std::move(ends));
    transitions = apply_patch(c.transitions_, std::move(transitions));
    for (std::size_t i = 0; i < c.transitions_.size(); ++i) {
      c.transitions_[i].modif_ident_etat_amont(ends_now[2 * i]);
      c.transitions_[i].modif_ident_etat_aval(ends_now[2 * i + 1]);
    }
    actions = apply_patch(c.actions_, std::move(actions));
    types = apply_patch(c.types_, std::move(types));
    apply_table(c.inputs_, inputs);
    apply_table(c.outputs_, outputs);
    apply_table(c.locals_, locals);
    apply_table(c.variables_, variables);
    apply_table(c.sensors_, sensors);
    apply_table(c.progs_, progs);
    apply_table(c.functions_, functions);
    apply_table(c.constants_, constants);
    apply_table(c.pres_, pres);
    c.raj_pre_post_transitions();
    c.update_simple_connexite();
  }
};

chart_history::chart_history(int steps) : steps_(std::max(steps, 0)) {}

chart_history::~chart_history() = default;

void chart_history::start(const plx_tpen_fichier& chart, int state_counter) {
  back_.clear();
  forward_.clear();
  present_.chart = chart;
  present_.state_counter = state_counter;
}

bool chart_history::record(const plx_tpen_fichier& chart, int state_counter) {
  step back = step::between(chart, present_.chart, present_.state_counter);
  if (back.keeps(chart, state_counter)) {
    present_.chart.signature_ = chart.signature_;
    return false;
  }
  forward_.clear();
  back_.push_back(std::move(back));
  if (static_cast<int>(back_.size()) > steps_) {
    back_.erase(back_.begin(), back_.end() - steps_);
  }
  present_.chart = chart;
  present_.state_counter = state_counter;
  return true;
}

const chart_snapshot* chart_history::undo() {
  if (back_.empty()) {
    return nullptr;
  }
  step s = std::move(back_.back());
  back_.pop_back();
  s.apply_to(present_);
  forward_.push_back(std::move(s));
  return &present_;
}

const chart_snapshot* chart_history::redo() {
  if (forward_.empty()) {
    return nullptr;
  }
  step s = std::move(forward_.back());
  forward_.pop_back();
  s.apply_to(present_);
  back_.push_back(std::move(s));
  return &present_;
}

int chart_history::undo_steps() const {
  return static_cast<int>(back_.size());
}

int chart_history::redo_steps() const {
  return static_cast<int>(forward_.size());
}

bool chart_history::same_content(const plx_tpen_fichier& a, const plx_tpen_fichier& b) {
  return step::between(a, b, 0).keeps(a, 0);
}

} // namespace pellox
