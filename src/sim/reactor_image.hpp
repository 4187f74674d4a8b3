// What a loaded reactor is made of, as plain tables: the programs (one per chart
// file), the instances (one per run, flattened, the root first), the signal slots,
// and each state's candidates with their masked conditions as the engine compiled
// them. A code generator turns these into a program that reacts exactly as the
// engine does; the numbers mean what they mean inside reactor.cpp.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "util/strings.hpp"

namespace pellox::sim {

// A decision node of a masked condition. `high` and `low` name another node of the
// same condition, or one of the leaves below. A node's children always come before
// it in the list.
inline constexpr int image_false = -1;
inline constexpr int image_true = -2;
struct image_node {
  int signal = -1; // in the program's signal list
  int high = image_false;
  int low = image_false;
};

struct image_candidate {
  int transition = -1;
  bool strong = false;
  std::vector<image_node> nodes;
  int root = image_true; // a node, or a leaf
};

struct image_action {
  int action = -1; // in the chart's action table
  int signal = -1; // the local or output it emits, or -1
};

struct image_state {
  String name;
  bool final = false;
  int automaton = -1;
  int child_program = -1;
  bool has_termination = false;
  std::vector<image_action> actions;
  std::vector<image_candidate> plain;       // without the normal-termination transitions
  std::vector<image_candidate> terminating; // with them (only when has_termination)
};

struct image_transition {
  int source = -1;
  int target = -1;
  int kind = 0;
  std::vector<image_action> actions;
};

enum class image_role { input, output, local, pre };

struct image_signal {
  String name;
  image_role kind = image_role::input;
};

struct image_program {
  String file;
  std::vector<image_signal> signals;
  std::vector<image_state> states;
  std::vector<image_transition> transitions;
  std::vector<std::vector<int>> automaton_states;
  std::vector<int> automaton_initial;
  std::vector<int> input_signals;  // per input table entry
  std::vector<int> output_signals; // per output table entry, -1 when the name is an input's
  std::vector<int> local_signals;  // per local table entry, -1 likewise
};

struct image_instance {
  int program = 0;
  int parent = -1;
  int parent_state = -1;
  int first_automaton = 0;
  std::vector<int> slot;               // signal -> slot
  std::vector<int> state_child;        // state -> instance it runs, or -1
  std::vector<std::vector<int>> entry; // state -> slots its entry emits
};

struct reactor_image {
  std::vector<image_program> programs; // the root's first
  std::vector<image_instance> instances;
  int slot_count = 0;
  std::vector<std::uint8_t> slot_unknown_at_start;
  std::vector<std::pair<int, int>> pres; // (pre slot, source slot or -1)
};

} // namespace pellox::sim
