// The states and transitions of a chart file as the reader meets them, noted in a
// compact form until the section ends, their number is known and the chart's tables
// can be built at their final size, each record straight into its place.
//
// Nearly all of a large file is states and transitions. Grown as they come, the
// tables would move every record several times and touch twice the memory they end
// up using, and touching new memory (a page fault per 4 KiB) is what a read spends
// most on after parsing. The compact notes take a third of a record's room, sit in
// blocks of under 64 KiB that never move (the allocator takes them from its heap,
// and gives the blocks of the states back to the transitions once the states are
// built), and are read once, in order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <list>
#include <string_view>
#include <vector>

#include "model/plx_tpen_etat.hpp"
#include "model/plx_tpen_transition.hpp"
#include "util/strings.hpp"

namespace pellox {

// A table in blocks that never move: it only grows, and is read in order.
template <typename T> class block_store {
public:
  static constexpr std::size_t per_block = std::max<std::size_t>(1, 60 * 1024 / sizeof(T));

  void push_back(const T& value) {
    if (blocks_.empty() || blocks_.back().size() == per_block) {
      blocks_.emplace_back();
      blocks_.back().reserve(per_block);
    }
    blocks_.back().push_back(value);
    ++size_;
  }
  void append(const T* from, std::size_t count) {
    while (count > 0) {
      if (blocks_.empty() || blocks_.back().size() == per_block) {
        blocks_.emplace_back();
        blocks_.back().reserve(per_block);
      }
      std::vector<T>& block = blocks_.back();
      const std::size_t n = std::min(count, per_block - block.size());
      block.insert(block.end(), from, from + n);
      from += n;
      count -= n;
      size_ += n;
    }
  }
  std::size_t size() const { return size_; }
  const T& operator[](std::size_t i) const { return blocks_[i / per_block][i % per_block]; }
  // Calls `take` with the elements [from, from + count) as contiguous pieces, in order.
  template <typename Take> void pieces(std::size_t from, std::size_t count, Take take) const {
    while (count > 0) {
      const std::vector<T>& block = blocks_[from / per_block];
      const std::size_t at = from % per_block;
      const std::size_t n = std::min(count, block.size() - at);
      take(block.data() + at, n);
      from += n;
      count -= n;
    }
  }
  // Gives the memory back.
  void release() {
    std::vector<std::vector<T>>().swap(blocks_);
    size_ = 0;
  }

private:
  std::vector<std::vector<T>> blocks_;
  std::size_t size_ = 0;
};

class plx_read_records {
public:
  // A state or transition's texts, points and actions are noted first, then the
  // record itself; each record's follow those of the records before it.
  void note_text(std::string_view text);
  void note_point(double coordinate) { points_.push_back(coordinate); }
  void note_action(int action) { actions_.push_back(action); }
  // How many texts, point coordinates and actions have been noted so far: a record
  // takes those noted since the count at its start.
  std::size_t points_noted() const { return points_.size(); }
  std::size_t actions_noted() const { return actions_.size(); }

  // A state: its name and renaming text are the last two texts noted, of those
  // lengths; its actions the last `actions` noted.
  struct state {
    int kind;
    int run;
    double x;
    double y;
    std::size_t name_length;
    std::size_t renaming_length;
    std::size_t actions;
  };
  // A transition: its condition is the last text noted; its point coordinates and
  // actions the last ones noted.
  struct transition {
    int source;
    int target;
    int kind;
    int priority;
    double label_x;
    double label_y;
    std::size_t condition_length;
    std::size_t coordinates;
    std::size_t actions;
  };
  void note_state(const state& s) { states_.push_back(s); }
  void note_transition(const transition& t) { transitions_.push_back(t); }
  std::size_t states_noted() const { return states_.size(); }

  // The states noted, in order, each drawing its generated name from `names`; the
  // notes are then given back, texts and actions included, for the transitions.
  std::vector<plx_tpen_etat> build_states(plx_name_generator& names);
  // The same for the transitions.
  std::vector<plx_tpen_transition> build_transitions();

private:
  void release();

  block_store<char> texts_;
  block_store<double> points_;
  block_store<int> actions_;
  block_store<state> states_;
  block_store<transition> transitions_;
};

} // namespace pellox
