// Text gathered in a block of memory and handed to a stream a block at a time.
// The exporters and the chart reader's log write many megabytes a few bytes at a
// time; each write through the stream itself (a sentry per call, a virtual call
// into its buffer) costs more than making the text. What the stream receives is
// the same bytes in the same order as with direct writes.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

namespace pellox {

class block_writer {
public:
  static constexpr std::size_t block_size = 64 * 1024;

  explicit block_writer(std::ostream& out)
      : out_(out), block_(std::make_unique_for_overwrite<char[]>(block_size)) {}
  block_writer(const block_writer&) = delete;
  block_writer& operator=(const block_writer&) = delete;
  // Hands what is left to the stream.
  ~block_writer() { flush(); }

  void append(std::string_view text) {
    if (text.size() > block_size - used_) {
      flush();
      if (text.size() > block_size) {
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
      }
    }
    std::memcpy(block_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void append(char c) {
    if (used_ == block_size) {
      flush();
    }
    block_[used_++] = c;
  }

  // For text made in place (numbers, several pieces at once): the end of the
  // block, with room for `size` bytes (at most block_size) after it, flushing
  // first when the block has less. The caller writes there, then says where it
  // stopped with `written_to`.
  char* room(std::size_t size) {
    if (size > block_size - used_) {
      flush();
    }
    return block_.get() + used_;
  }
  void written_to(const char* end) { used_ = static_cast<std::size_t>(end - block_.get()); }

  // Hands the block to the stream.
  void flush() {
    if (used_ != 0) {
      out_.write(block_.get(), static_cast<std::streamsize>(used_));
      used_ = 0;
    }
  }
  std::ostream& stream() { return out_; }

private:
  std::ostream& out_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
};

} // namespace pellox
