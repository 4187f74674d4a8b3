// The exporters' output: text gathered in a block of memory and handed to the
// stream a block at a time, numbers formatted with to_chars. An export writes a
// few numbers and words per line of a file that can run to many megabytes; through
// the stream's own insertions (a sentry and a locale-aware formatter per item)
// that cost more than building the text.
#pragma once

#include <charconv>
#include <concepts>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

#include "util/strings.hpp"

namespace pellox {

class text_out {
public:
  explicit text_out(std::ostream& out)
      : out_(out), block_(std::make_unique_for_overwrite<char[]>(block_size)) {}
  text_out(const text_out&) = delete;
  text_out& operator=(const text_out&) = delete;
  // Hands what is left to the stream.
  ~text_out() { flush(); }

  text_out& operator<<(std::string_view text) {
    if (text.size() > block_size - used_) {
      flush();
      if (text.size() > block_size) {
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return *this;
      }
    }
    std::memcpy(block_.get() + used_, text.data(), text.size());
    used_ += text.size();
    return *this;
  }
  text_out& operator<<(const char* text) { return *this << std::string_view(text); }
  text_out& operator<<(const String& text) { return *this << std::string_view(text); }
  text_out& operator<<(char c) {
    if (used_ == block_size) {
      flush();
    }
    block_[used_++] = c;
    return *this;
  }
  // In decimal, as the stream writes it.
  template <std::integral Number>
  requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) text_out&
  operator<<(Number n) {
    constexpr std::size_t longest = 24;
    if (longest > block_size - used_) {
      flush();
    }
    char* const at = block_.get() + used_;
    used_ += static_cast<std::size_t>(std::to_chars(at, at + longest, n).ptr - at);
    return *this;
  }

  // Hands the block to the stream.
  void flush() {
    if (used_ != 0) {
      out_.write(block_.get(), static_cast<std::streamsize>(used_));
      used_ = 0;
    }
  }

private:
  static constexpr std::size_t block_size = 64 * 1024;
  std::ostream& out_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
};

} // namespace pellox
