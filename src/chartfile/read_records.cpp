/*
 * Turns the compact notes into the chart's state and transition tables. Each build walks every
 * store from its start with one cursor per kind, and each record takes the next run of texts,
 * points and actions that its counts give, so the notes must have been made in record order. Both
 * builds end by releasing all five stores, so the transitions and their texts can only be noted
 * after build_states.
 */
#include "chartfile/read_records.hpp"

namespace pellox {

namespace {

// Reads the notes of one kind in order.
template <typename T> class cursor {
public:
  explicit cursor(const block_store<T>& store) : store_(store) {}
  // The next `count` elements as a list.
  template <typename List> List take_list(std::size_t count) {
    List list;
    store_.pieces(at_, count,
                  [&](const T* from, std::size_t n) { list.insert(list.end(), from, from + n); });
    at_ += count;
    return list;
  }
  // The next `count` characters as a text.
  String take_text(std::size_t count) {
    String text;
    // Reserved once at the full length, so a text split across blocks is appended without
    // regrowing.
    text.reserve(count);
    store_.pieces(at_, count, [&](const T* from, std::size_t n) { text.append(from, n); });
    at_ += count;
    return text;
  }

private:
  const block_store<T>& store_;
  std::size_t at_ = 0;
};

} // namespace

void plx_read_records::note_text(std::string_view text) {
  texts_.append(text.data(), text.size());
}

std::vector<plx_tpen_etat> plx_read_records::build_states(plx_name_generator& names) {
  std::vector<plx_tpen_etat> table;
  table.reserve(states_.size());
  cursor<char> texts(texts_);
  cursor<int> actions(actions_);
  for (std::size_t i = 0; i < states_.size(); ++i) {
    const state& s = states_[i];
    // The name is taken before the renaming text because a state's two texts are noted in that
    // order: for the first state, name_length 2 then renaming_length 3 take characters 0–1, then
    // 2–4.
    String name = texts.take_text(s.name_length);
    plx_run_instance run(s.run, texts.take_text(s.renaming_length));
    table.emplace_back(s.kind, std::move(name), s.x, s.y, std::move(run),
                       actions.take_list<std::list<int>>(s.actions), names);
  }
  release();
  return table;
}

std::vector<plx_tpen_transition> plx_read_records::build_transitions() {
  std::vector<plx_tpen_transition> table;
  table.reserve(transitions_.size());
  cursor<char> texts(texts_);
  cursor<double> points(points_);
  cursor<int> actions(actions_);
  for (std::size_t i = 0; i < transitions_.size(); ++i) {
    const transition& t = transitions_[i];
    table.emplace_back(t.source, t.target, t.kind,
                       points.take_list<std::list<double>>(t.coordinates), t.label_x, t.label_y,
                       t.priority, texts.take_text(t.condition_length),
                       actions.take_list<std::list<int>>(t.actions));
  }
  release();
  return table;
}

void plx_read_records::release() {
  texts_.release();
  points_.release();
  actions_.release();
  states_.release();
  transitions_.release();
}

} // namespace pellox
