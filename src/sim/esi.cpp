/*
 * Reads an input trace text into instants. Each instant is a list of chart inputs, each optionally
 * with a value in parentheses, ended by ';'; "! reset;" stands alone as an instant of its own.
 * esi_reader scans the text once and counts lines for its messages. The first error clears every
 * instant read and records the message and line instead. read_trace_file loads a file's bytes for
 * read_esi, which maps each name to its index in the given input list.
 */
#include "sim/esi.hpp"

#include <fstream>
#include <sstream>
#include <unordered_map>

namespace pellox::sim {

namespace {

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
// A name stops at white space, ';', '(' or '%', so "a(1);" yields the name "a".
bool ends_name(char c) {
  return blank(c) || c == ';' || c == '(' || c == '%';
}

class esi_reader {
public:
  // Each input's identifier is its index in inputs; emplace keeps the first index when a name is
  // listed twice. text_ is only a view, so the text must outlive the reader.
  esi_reader(std::string_view text, const std::vector<String>& inputs) : text_(text) {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      index_.emplace(inputs[i], static_cast<int>(i));
    }
  }

  esi_trace read() {
    esi_instant current;
    bool open = false; // something was written since the last ';'
    String first_text; // the first text of the open instant, for the refusal
    int first_line = 0;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (blank(c)) {
        ++pos_;
      } else if (c == '%') {
        while (pos_ < text_.size() && text_[pos_] != '\n') {
          ++pos_;
        }
      } else if (c == ';') {
        // A lone ';' makes an instant with no input, placed at the ';' line; otherwise the instant
        // takes the line of its first name.
        current.line = open ? current.line : line_;
        trace_.instants.push_back(std::move(current));
        current = esi_instant{};
        open = false;
        ++pos_;
      } else if (c == '!') {
        // A command is accepted only when no instant is open.
        if (open) {
          return refuse(line_, quoted_rest() + ": \"! reset;\" stands alone between two ';'");
        }
        if (!command()) {
          return trace_;
        }
      } else if (c == '(' || c == ')') {
        return refuse(line_, quoted_rest() + ": a value in parentheses follows a signal name");
      } else {
        const int line = line_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !ends_name(text_[pos_])) {
          ++pos_;
        }
        const String name(text_.substr(start, pos_ - start));
        present_input input;
        // A value is read only when '(' follows the name with nothing between: "speed(3)" gives
        // name "speed" and value "3".
        if (pos_ < text_.size() && text_[pos_] == '(') {
          String value;
          if (!read_value(name, value)) {
            return trace_;
          }
          input.value = value;
          // Only white space, ';', '%' or the end may follow the ')'; "a(1)b" is refused.
          if (pos_ < text_.size() && !blank(text_[pos_]) && text_[pos_] != ';' &&
              text_[pos_] != '%') {
            return refuse(line_, "\"" + String(text_.substr(start, pos_ - start + 1)) +
                                     "\": a value is followed by white space or ';'");
          }
        }
        if (!open) {
          open = true;
          current.line = line;
          first_text = String(text_.substr(start, pos_ - start));
          first_line = line;
        }
        const auto found = index_.find(name);
        if (found == index_.end()) {
          return refuse(line, "\"" + name + "\" is not an input of the chart");
        }
        for (const present_input& other : current.inputs) {
          if (other.input == found->second) {
            return refuse(line, "\"" + name + "\" is given twice in one instant");
          }
        }
        input.input = found->second;
        current.inputs.push_back(std::move(input));
      }
    }
    // Text after the last ';' is refused at the line where its first name began.
    if (open) {
      return refuse(first_line,
                    "\"" + first_text + "\" follows the last ';': end every instant with ';'");
    }
    return trace_;
  }

private:
  // The instants read so far are dropped, so a refused trace carries only the message and line.
  esi_trace& refuse(int line, const String& why) {
    trace_.ok = false;
    trace_.instants.clear();
    trace_.message = why;
    trace_.line = line;
    return trace_;
  }

  // The text from here to the end of the line or the next ';', quoted.
  String quoted_rest() const {
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != ';') {
      ++end;
    }
    if (end < text_.size() && text_[end] == ';') {
      ++end;
    }
    String rest(text_.substr(pos_, end - pos_));
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ' || rest.back() == '\t')) {
      rest.pop_back();
    }
    return "\"" + rest + "\"";
  }

  // "!" blanks "reset" blanks ";".
  bool command() {
    // Only spaces and tabs may separate the parts, so "!reset;" and "! reset ;" both pass, while a
    // line break or any other word is refused at the '!' line.
    const int line = line_;
    const String shown = quoted_rest();
    std::size_t p = pos_ + 1;
    const auto skip = [&]() {
      while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t')) {
        ++p;
      }
    };
    skip();
    const std::size_t word = p;
    while (p < text_.size() && !ends_name(text_[p])) {
      ++p;
    }
    const bool is_reset = text_.substr(word, p - word) == "reset";
    skip();
    if (!is_reset || p >= text_.size() || text_[p] != ';') {
      refuse(line, shown + " is not a command: the only command is \"! reset;\"");
      return false;
    }
    pos_ = p + 1;
    esi_instant reset;
    reset.reset = true;
    reset.line = line;
    trace_.instants.push_back(std::move(reset));
    return true;
  }

  // From the '(' after `name` to its matching ')', on one line, without ';'.
  bool read_value(const String& name, String& value) {
    // Parentheses nest: in "v((2))" the value is "(2)". A newline or ';' before the matching ')'
    // refuses, quoting the name and the text from '(' up to that point.
    const int line = line_;
    const std::size_t start = pos_;
    int depth = 0;
    std::size_t p = pos_;
    while (p < text_.size()) {
      const char c = text_[p];
      if (c == '\n' || c == ';') {
        break;
      }
      if (c == '(') {
        ++depth;
      } else if (c == ')') {
        --depth;
        if (depth == 0) {
          value = String(text_.substr(start + 1, p - start - 1));
          pos_ = p + 1;
          return true;
        }
      }
      ++p;
    }
    String shown(text_.substr(start, p - start));
    while (!shown.empty() && shown.back() == '\r') {
      shown.pop_back();
    }
    refuse(line, "\"" + name + shown +
                     "\": a value ends with its matching ')' on the same line, "
                     "before any ';'");
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::unordered_map<String, int> index_;
  esi_trace trace_;
};

} // namespace

esi_trace read_esi(std::string_view text, const std::vector<String>& inputs) {
  return esi_reader(text, inputs).read();
}

// Opened in binary mode, so bytes such as '\r' reach read_esi unchanged, where they count as
// blanks. The result is nullopt when the file cannot be opened or reading it fails.
std::optional<String> read_trace_file(const String& path) {
  std::ifstream file(path, std::ios::in | std::ios::binary);
  if (!file.is_open()) {
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) {
    return std::nullopt;
  }
  return bytes.str();
}

} // namespace pellox::sim
