// The exporters' output: the stream insertions they use, over a block writer,
// numbers formatted with to_chars. An export writes a few numbers and words per
// line of a file that can run to many megabytes; through the stream's own
// insertions (a sentry and a locale-aware formatter per item) that cost more than
// building the text.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <ostream>
#include <string_view>

#include "util/block_writer.hpp"
#include "util/strings.hpp"

namespace pellox {

class text_out {
public:
  explicit text_out(std::ostream& out) : block_(out) {}

  text_out& operator<<(std::string_view text) {
    block_.append(text);
    return *this;
  }
  text_out& operator<<(const char* text) { return *this << std::string_view(text); }
  text_out& operator<<(const String& text) { return *this << std::string_view(text); }
  text_out& operator<<(char c) {
    block_.append(c);
    return *this;
  }
  // In decimal, as the stream writes it.
  template <std::integral Number>
  requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) text_out&
  operator<<(Number n) {
    constexpr std::size_t longest = 24;
    char* const at = block_.room(longest);
    block_.written_to(std::to_chars(at, at + longest, n).ptr);
    return *this;
  }

  // Hands the block to the stream.
  void flush() { block_.flush(); }

private:
  block_writer block_;
};

} // namespace pellox
