// The chart file scanner class, plxFlexLexer, for the code that drives it (the
// parser, the tests). It reads a chart file from an input stream and copies every
// byte it cannot use to an output stream (the reader's log). Its token codes are
// those of the parser (pellox::plx_parser::token in plx_parser.hpp); yylex returns
// 0 at the end of the input. A failing input stream (a folder opened as a file, a
// read error) also ends the input; plx_lexer, the scanner the reader uses, tells
// that end apart from the end of the file.
#pragma once

#include <istream>
#include <ostream>
#include <stdexcept>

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

// The chart file scanner as the reader drives it: a failed read of the input ends
// the input and is remembered, so that the parse fails instead of accepting the
// part of the file read so far.
class plx_lexer final : public plxFlexLexer {
public:
  plx_lexer(std::istream& in, std::ostream& out) : plxFlexLexer(in, out) {}

  // The input stream failed; the tokens since then are not the file's.
  bool input_failed() const { return input_failed_; }

protected:
  int LexerInput(char* buf, int max_size) override {
    const int got = plxFlexLexer::LexerInput(buf, max_size);
    if (got < 0) {
      input_failed_ = true;
      return 0;
    }
    return got;
  }

private:
  bool input_failed_ = false;
};

} // namespace pellox
