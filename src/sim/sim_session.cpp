/*
 * Drives a reactor one instant at a time for the editor and keeps a trace in which each entry
 * stores the snapshot taken before it, so back() can restore that snapshot and drop the entry.
 * step() gathers the pressed inputs, snapshots the engine, then steps it. A failed step goes into
 * failure_ and leaves the trace untouched. replay() reads an input trace, resets, and re-runs it
 * instant by instant. Along the way it compares each instant's outputs, rendered by outputs_text,
 * with the "% Output:" lines that expected_outputs extracts.
 */
#include "sim/sim_session.hpp"

#include <sstream>

#include "sim/esi.hpp"
#include "sim/eso.hpp"

namespace pellox::sim {

namespace {

// "call target_above(2)": the inputs of an instant in input table order.
String inputs_text(const reactor& engine, const instant_report& report) {
  // The outer loop walks the input table, so names come out in table order, not report order: a
  // report holding inputs 2 then 0 prints input 0's name first.
  const auto& table = engine.chart(0).ma_table_inputs();
  String text;
  for (std::size_t i = 0; i < table.size(); ++i) {
    for (const present_input& p : report.inputs) {
      if (p.input == static_cast<int>(i)) {
        if (!text.empty()) {
          text += ' ';
        }
        text += table[i].nom();
        if (p.value) {
          text += "(" + *p.value + ")";
        }
      }
    }
  }
  return text;
}

// Collapses any run of whitespace, so "  a   b " becomes "a b", which makes the comparison with
// outputs_text insensitive to spacing.
String joined_words(std::string_view text) {
  std::istringstream words{String(text)};
  String word;
  String joined;
  while (words >> word) {
    if (!joined.empty()) {
      joined += ' ';
    }
    joined += word;
  }
  return joined;
}

// "% Output: a b", or "% Output:" alone.
String output_line(const String& names) {
  String line = "% Output:";
  if (!names.empty()) {
    line += ' ';
    line += names;
  }
  return line;
}

} // namespace

// Names follow the order of report.present_outputs, joined by single spaces.
String outputs_text(const reactor& engine, const instant_report& report) {
  String text;
  for (const int o : report.present_outputs) {
    if (!text.empty()) {
      text += ' ';
    }
    text += engine.chart(0).ma_table_outputs()[static_cast<std::size_t>(o)].nom();
  }
  return text;
}

std::vector<std::optional<String>> expected_outputs(std::string_view text) {
  static constexpr std::string_view output_mark = "% Output:";
  // One slot per ';' at depth zero, starting with a slot for the first instant. A "% Output:"
  // comment fills the slot still open, so it must come before its instant's ';'. For "a;\nb %
  // Output: o\n;" the slots are [none, "o", none], and the last is then dropped.
  std::vector<std::optional<String>> expected(1);
  int depth = 0; // inside a value's parentheses
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (c == '\n') {
      // A newline resets the depth, so an unclosed '(' cannot hide the separators of later lines.
      depth = 0;
    } else if (c == ';' && depth == 0) {
      expected.emplace_back();
    } else if (c == '%' && depth == 0) {
      std::size_t end = text.find('\n', i);
      if (end == std::string_view::npos) {
        end = text.size();
      }
      const std::string_view comment = text.substr(i, end - i);
      if (comment.substr(0, output_mark.size()) == output_mark) {
        expected.back() = joined_words(comment.substr(output_mark.size()));
      }
      // Lands on the newline (or ends the loop), so the next pass resets the depth.
      i = end - 1;
    }
  }
  // The last slot belongs to the text after the last ';', which is no instant.
  expected.pop_back();
  return expected;
}

sim_session::sim_session(std::unique_ptr<reactor> engine) : engine_(std::move(engine)) {
  for (const auto& input : engine_->chart(0).ma_table_inputs()) {
    session_input entry;
    entry.name = input.nom();
    // An input declared with no type, or with "pure", carries no value.
    entry.valued = !input.typev().empty() && input.typev() != "pure";
    inputs_.push_back(entry);
  }
}

session_load sim_session::load(const plx_tpen_fichier& chart, const String& chart_file) {
  load_result loaded = reactor::load(chart, chart_file);
  session_load result;
  if (!loaded) {
    result.message = loaded.message;
    return result;
  }
  // The constructor is private, so the session is built here with new.
  result.session.reset(new sim_session(std::move(loaded.engine)));
  return result;
}

bool sim_session::press(const String& name, const String& value) {
  for (session_input& input : inputs_) {
    if (input.name == name) {
      input.pressed = true;
      input.value = value;
      return true;
    }
  }
  return false;
}

void sim_session::press_at_random(std::mt19937& random) {
  std::bernoulli_distribution half(0.5);
  for (session_input& input : inputs_) {
    input.pressed = half(random);
  }
}

int sim_session::next_number() const {
  // A reset entry keeps number 0, so the instant after it is numbered 1 again.
  if (trace_.empty() || trace_.back().reset) {
    return 1;
  }
  return trace_.back().number + 1;
}

void sim_session::append(const instant_report& report, const reactor_snapshot& before) {
  trace_entry entry;
  entry.number = next_number();
  entry.report = report;
  entry.before = before;
  const String in = inputs_text(*engine_, report);
  const String out = outputs_text(*engine_, report);
  // For example "3: call target_above(2)  /  -".
  entry.text = std::to_string(entry.number) + ": " + (in.empty() ? "-" : in) + "  /  " +
               (out.empty() ? "-" : out);
  trace_.push_back(std::move(entry));
  shown_ = static_cast<int>(trace_.size()) - 1;
}

const instant_report& sim_session::step() {
  std::vector<present_input> present;
  // A name declared twice is one input: its first place.
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    bool first = true;
    for (std::size_t j = 0; j < i; ++j) {
      first = first && inputs_[j].name != inputs_[i].name;
    }
    if (inputs_[i].pressed && first) {
      present_input p;
      p.input = static_cast<int>(i);
      // A pressed input with an empty value text is sent present but without a value.
      if (inputs_[i].valued && !inputs_[i].value.empty()) {
        p.value = inputs_[i].value;
      }
      present.push_back(std::move(p));
    }
  }
  // Taken before the step so append() can store it for back().
  const reactor_snapshot before = engine_->snapshot();
  instant_report report = engine_->step(present);
  if (report.failed) {
    failure_ = std::move(report);
    return failure_;
  }
  failure_ = instant_report{};
  append(report, before);
  // Inputs are released only after a success; a failed instant keeps them pressed for another try.
  for (session_input& input : inputs_) {
    input.pressed = input.pressed && input.keep;
  }
  return trace_.back().report;
}

bool sim_session::back() {
  failure_ = instant_report{};
  if (trace_.empty()) {
    return false;
  }
  // A reset entry's before is the snapshot taken ahead of the reset, so this also undoes a reset.
  engine_->restore(trace_.back().before);
  trace_.pop_back();
  shown_ = static_cast<int>(trace_.size()) - 1;
  return true;
}

void sim_session::reset() {
  failure_ = instant_report{};
  trace_entry entry;
  entry.reset = true;
  // Snapshotted before the engine resets, so back() can undo the reset.
  entry.before = engine_->snapshot();
  entry.text = "! reset";
  engine_->reset();
  trace_.push_back(std::move(entry));
  shown_ = static_cast<int>(trace_.size()) - 1;
}

void sim_session::show(int entry) {
  // -1 means before any entry; out-of-range values are ignored.
  if (entry >= -1 && entry < static_cast<int>(trace_.size())) {
    shown_ = entry;
  }
}

String sim_session::eso_text() const {
  std::ostringstream out;
  for (const trace_entry& entry : trace_) {
    if (entry.reset) {
      write_eso_reset(out);
    } else {
      write_eso_instant(out, *engine_, entry.report);
    }
  }
  return out.str();
}

replay_outcome sim_session::replay(std::string_view text, const String& file_name) {
  replay_outcome outcome;
  std::vector<String> names;
  for (const session_input& input : inputs_) {
    names.push_back(input.name);
  }
  // Names go in inputs_ order, duplicates included, so the reader's input indices match the ones
  // step() uses.
  const esi_trace trace = read_esi(text, names);
  if (!trace.ok) {
    outcome.refused = true;
    outcome.message = file_name + ":" + std::to_string(trace.line) + ": " + trace.message;
    return outcome;
  }
  const std::vector<std::optional<String>> expected = expected_outputs(text);
  // Engine, trace, failure and selection all restart, even when the trace later fails.
  engine_->reset();
  trace_.clear();
  failure_ = instant_report{};
  shown_ = -1;
  for (std::size_t k = 0; k < trace.instants.size(); ++k) {
    const esi_instant& instant = trace.instants[k];
    // reset() appends a "! reset" entry and restarts the numbering.
    if (instant.reset) {
      reset();
      continue;
    }
    const reactor_snapshot before = engine_->snapshot();
    instant_report report = engine_->step(instant.inputs);
    if (report.failed) {
      outcome.failed = true;
      outcome.message = file_name + ":" + std::to_string(instant.line) + ": instant " +
                        std::to_string(next_number()) + " fails: " + report.failure;
      failure_ = std::move(report);
      break;
    }
    append(report, before);
    const String given = outputs_text(*engine_, trace_.back().report);
    // k counts the reader's instants, resets included, so each slot of expected must line up with
    // one ';' of the text. Only the first difference sets the message, and the replay goes on past
    // it.
    if (outcome.first_difference < 0 && k < expected.size() && expected[k] &&
        *expected[k] != given) {
      outcome.first_difference = static_cast<int>(trace_.size()) - 1;
      outcome.message = file_name + ":" + std::to_string(instant.line) + ": instant " +
                        std::to_string(trace_.back().number) + " differs: the trace expects \"" +
                        output_line(*expected[k]) + "\", the chart gives \"" + output_line(given) +
                        "\"";
    }
  }
  // Otherwise shown_ stays on the last entry append() selected.
  if (outcome.first_difference >= 0) {
    shown_ = outcome.first_difference;
  }
  return outcome;
}

} // namespace pellox::sim
