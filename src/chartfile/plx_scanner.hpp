// The chart file scanner class, plxFlexLexer, for the code that drives it (the
// parser, the tests). It reads a chart file from an input stream and copies every
// byte it cannot use to an output stream (the reader's log). Its token codes are
// those of the parser (pellox::plx_parser::token in plx_parser.hpp); yylex returns
// 0 at the end of the input. A failing input stream (a folder opened as a file, a
// read error) also ends the input; plx_lexer, the scanner the reader uses, tells
// that end apart from the end of the file.
#pragma once

#include <charconv>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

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
// skips, in the order they come, written to the stream in blocks of 64 KiB. A
// read reduces a rule every few bytes of the file; one write to the stream per
// line made the log a fifth of the time of a batch run.
class plx_log_writer {
public:
  explicit plx_log_writer(std::ostream& out) : out_(out) { block_.reserve(block_size); }
  plx_log_writer(const plx_log_writer&) = delete;
  plx_log_writer& operator=(const plx_log_writer&) = delete;
  ~plx_log_writer() { flush(); }

  void append(std::string_view text) {
    block_.append(text);
    if (block_.size() >= block_size) {
      flush();
    }
  }
  // One trace line: "a --> text" when b is 1, "a,b --> text" otherwise.
  void line(int a, int b, std::string_view text) {
    char head[32];
    char* end = std::to_chars(head, head + 12, a).ptr;
    if (b != 1) {
      *end++ = ',';
      end = std::to_chars(end, end + 12, b).ptr;
    }
    block_.append(head, end);
    block_.append(" --> ");
    block_.append(text);
    block_ += '\n';
    if (block_.size() >= block_size) {
      flush();
    }
  }
  std::ostream& stream() { return out_; }
  // Writes what the block holds to the stream.
  void flush() {
    if (!block_.empty()) {
      out_.write(block_.data(), static_cast<std::streamsize>(block_.size()));
      block_.clear();
    }
  }

private:
  static constexpr std::size_t block_size = 64 * 1024;
  std::ostream& out_;
  std::string block_;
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
