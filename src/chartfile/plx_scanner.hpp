// The chart file scanner class, plxFlexLexer, for the code that drives it (the
// parser, the tests). It reads a chart file from an input stream and copies every
// byte it cannot use to an output stream (the reader's log). Its token codes are
// those of the parser (pellox::plx_parser::token in plx_parser.hpp); yylex returns
// 0 at the end of the input. A failing input stream (a folder opened as a file, a
// read error) also ends the input; plx_lexer, the scanner the reader uses, tells
// that end apart from the end of the file.
#pragma once

#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/block_writer.hpp"

// FlexLexer.h declares the scanner class under the name the macro yyFlexLexer
// gives; the generated scanner has already included it with that name.
#if !defined(yyFlexLexerOnce)
#undef yyFlexLexer
#define yyFlexLexer plxFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

namespace pellox {

// The scanner's generated machinery stops on failures it cannot continue from (out
// of memory while growing its buffer, tables found inconsistent). Returning from
// there is not possible and ending the program is not acceptable for an editor
// reading a user's file, so the failure leaves the scanner with this exception,
// which the parser's driver catches: the read then fails with the message.
class plx_scanner_failure : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The reader's log: the trace lines of the parser and the bytes the scanner
// skips, in the order they come, written to the stream through a block writer. A
// read reduces a rule every few bytes of the file, so a line costs little: its
// head ("a,b --> ") is formatted once per rule and copied from then on.
class plx_log_writer {
public:
  explicit plx_log_writer(std::ostream& out) : block_(out) {}

  void append(std::string_view text) { block_.append(text); }
  // One trace line: "a --> text" when b is 1, "a,b --> text" otherwise.
  void line(int a, int b, std::string_view text) {
    const std::string_view head = line_head(a, b);
    const std::size_t size = head.size() + text.size() + 1;
    if (size > block_writer::block_size) {
      append(head);
      append(text);
      block_.append('\n');
      return;
    }
    char* to = block_.room(size);
    std::memcpy(to, head.data(), head.size());
    to += head.size();
    std::memcpy(to, text.data(), text.size());
    to += text.size();
    *to++ = '\n';
    block_.written_to(to);
  }
  std::ostream& stream() { return block_.stream(); }
  // Writes what the block holds to the stream.
  void flush() { block_.flush(); }

private:
  // The grammar's rules number their lines up to 50 and 6.
  static constexpr int heads_a = 64;
  static constexpr int heads_b = 8;
  static constexpr std::size_t head_room = 32;

  // "a --> " or "a,b --> ".
  static std::size_t format_head(char* to, int a, int b) {
    char* end = std::to_chars(to, to + 12, a).ptr;
    if (b != 1) {
      *end++ = ',';
      end = std::to_chars(end, end + 12, b).ptr;
    }
    std::memcpy(end, " --> ", 5);
    return static_cast<std::size_t>(end + 5 - to);
  }
  std::string_view line_head(int a, int b) {
    if (a < 0 || a >= heads_a || b < 0 || b >= heads_b) {
      return std::string_view(other_head_, format_head(other_head_, a, b));
    }
    head& h = heads_[a][b];
    if (h.size == 0) {
      h.size = static_cast<unsigned char>(format_head(h.text, a, b));
    }
    return std::string_view(h.text, h.size);
  }

  struct head {
    char text[head_room];
    unsigned char size = 0;
  };
  block_writer block_;
  head heads_[heads_a][heads_b];
  char other_head_[head_room];
};

// The chart file scanner as the reader drives it: a failed read of the input ends
// the input and is remembered, so that the parse fails instead of accepting the
// part of the file read so far. The bytes it skips go to the reader's log.
class plx_lexer final : public plxFlexLexer {
public:
  plx_lexer(std::istream& in, plx_log_writer& log) : plxFlexLexer(in, log.stream()), log_(log) {}

  // The input stream failed; the tokens since then are not the file's.
  bool input_failed() const { return input_failed_; }

protected:
  void LexerOutput(const char* buf, int size) override {
    log_.append(std::string_view(buf, static_cast<std::size_t>(size)));
  }
  int LexerInput(char* buf, int max_size) override {
    const int got = plxFlexLexer::LexerInput(buf, max_size);
    if (got < 0) {
      input_failed_ = true;
      return 0;
    }
    return got;
  }

private:
  plx_log_writer& log_;
  bool input_failed_ = false;
};

} // namespace pellox
