// The chart file scanner on its own: which tokens a text gives, with which texts,
// and which bytes it skips (they go to its output stream, the reader's log).
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chartfile/plx_scanner.hpp"
#include "plx_parser.hpp"

namespace {

using token = pellox::plx_parser::token;

// One scan's result: every token in order with its code and exact text, and every byte the scanner
// matched to no token.
struct scanned {
  // Each pair holds the code yylex returned and the YYText/YYLeng text copied at that moment,
  // before the next call can reuse the scanner's buffer.
  std::vector<std::pair<int, std::string>> tokens; // code, text
  // Bytes no rule takes are echoed to the output stream, so this string lists them in input order,
  // e.g. "." for ".5".
  std::string skipped;                             // what went to the output stream
};

// Runs a fresh scanner over the whole text and collects every token until yylex returns 0, the end
// of input.
scanned scan(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  plxFlexLexer scanner(in, out);
  scanned result;
  // The text is copied on each iteration because flex's YYText points into a buffer that the next
  // yylex call may overwrite.
  for (int code = scanner.yylex(); code != 0; code = scanner.yylex()) {
    result.tokens.emplace_back(code, std::string(scanner.YYText(), scanner.YYLeng()));
  }
  result.skipped = out.str();
  return result;
}

using tokens = std::vector<std::pair<int, std::string>>;

// One table row: a label for failure messages, the input, the tokens it must give and the bytes it
// must skip.
struct lexical_case {
  const char* what;
  std::string text;
  tokens expected;
  std::string skipped;
};

// The rows pin flex's choice: the longest match wins and, on a tie, the earlier rule. For example,
// "1.5e3" gives DNUMBER "1.5" then WORD "e3", because no number rule takes an exponent. "----"
// gives UNDEF "---" plus a skipped "-".
TEST(reader_scanner, longest_match_then_rule_order) {
  const lexical_case cases[] = {
      {"empty input", "", {}, ""},
      {"integer", "12", {{token::NUMBER_TOKEN, "12"}}, ""},
      {"digits then letter", "12a", {{token::WORD_TOKEN, "12a"}}, ""},
      {"no exponent", "1e5", {{token::WORD_TOKEN, "1e5"}}, ""},
      {"decimal", "12.5", {{token::DNUMBER_TOKEN, "12.5"}}, ""},
      {"decimal without fraction", "12.", {{token::DNUMBER_TOKEN, "12."}}, ""},
      {"negative integer", "-3", {{token::NUMBER_TOKEN, "-3"}}, ""},
      {"negative decimal", "-0.25", {{token::DNUMBER_TOKEN, "-0.25"}}, ""},
      {"decimal then word",
       "1.5e3",
       {{token::DNUMBER_TOKEN, "1.5"}, {token::WORD_TOKEN, "e3"}},
       ""},
      {"leading point", ".5", {{token::NUMBER_TOKEN, "5"}}, "."},
      {"two points", "1.2.3", {{token::DNUMBER_TOKEN, "1.2"}, {token::NUMBER_TOKEN, "3"}}, "."},
      {"lone minus", "- x", {{token::WORD_TOKEN, "x"}}, "-"},
      {"keyword", "Name:", {{token::NAME_TOKEN, "Name:"}}, ""},
      {"blank before the colon",
       "Name :",
       {{token::WORD_TOKEN, "Name"}, {token::DEUX_POINTS_TOKEN, ":"}},
       ""},
      {"keyword without colon", "Name", {{token::WORD_TOKEN, "Name"}}, ""},
      {"keywords are case-sensitive",
       "name:",
       {{token::WORD_TOKEN, "name"}, {token::DEUX_POINTS_TOKEN, ":"}},
       ""},
      {"four minus signs", "----", {{token::UNDEF_TOKEN, "---"}}, "-"},
      {"carriage returns and accented bytes",
       "\xe9t\xe9\r\nx",
       {{token::WORD_TOKEN, "t"}, {token::WORD_TOKEN, "x"}},
       "\xe9\xe9\r"},
      {"string keeps every byte",
       "\"a\nb\r\xe9\\ /\"",
       {{token::STRING_TOKEN, "\"a\nb\r\xe9\\ /\""}},
       ""},
      {"unclosed string",
       "\"abc 1",
       {{token::WORD_TOKEN, "abc"}, {token::NUMBER_TOKEN, "1"}},
       "\""},
      {"two empty strings",
       "\"\"\"\"",
       {{token::STRING_TOKEN, "\"\""}, {token::STRING_TOKEN, "\"\""}},
       ""},
      {"a NUL byte cannot be in a string",
       std::string("\"a\0b\"", 5),
       {{token::WORD_TOKEN, "a"}, {token::WORD_TOKEN, "b"}},
       std::string("\"\0\"", 3)},
      {"minus glued to the number",
       "From:-1",
       {{token::FROM_TOKEN, "From:"}, {token::NUMBER_TOKEN, "-1"}},
       ""},
      {"minus apart from the number",
       "From: - 1",
       {{token::FROM_TOKEN, "From:"}, {token::NUMBER_TOKEN, "1"}},
       "-"},
      {"words with digits and underscores",
       "_a1 B_2",
       {{token::WORD_TOKEN, "_a1"}, {token::WORD_TOKEN, "B_2"}},
       ""},
      {"punctuation",
       ":;,()/",
       {{token::DEUX_POINTS_TOKEN, ":"},
        {token::POINT_VIRGULE_TOKEN, ";"},
        {token::VIRGULE_TOKEN, ","},
        {token::PAR_OUVRANTE_TOKEN, "("},
        {token::PAR_FERMANTE_TOKEN, ")"},
        {token::SLASH_TOKEN, "/"}},
       ""},
      {"other bytes", "\t@#'x", {{token::WORD_TOKEN, "x"}}, "@#'"},
  };
  // A scanner is built for every row, so no state carries from one row to the next; both the
  // tokens and the skipped bytes must match.
  for (const lexical_case& c : cases) {
    const scanned s = scan(c.text);
    EXPECT_EQ(s.tokens, c.expected) << c.what;
    EXPECT_EQ(s.skipped, c.skipped) << c.what;
  }
}

TEST(reader_scanner, every_keyword_with_its_colon) {
  // Each keyword with the code it must yield. "---" is the only one without a colon.
  const std::pair<const char*, int> keywords[] = {
      {"basic_model:", token::BASIC_MODEL_TOKEN},
      {"par_automata_model:", token::PAR_AUTOMATA_MODEL_TOKEN},
      {"light_esterel_model:", token::LIGHT_ESTEREL_MODEL_TOKEN},
      {"synccharts_model:", token::SYNCCHARTS_MODEL_TOKEN},
      {"vhdl_assign:", token::LE_VHDL_ASSIGN_TOKEN},
      {"c_assign:", token::LE_C_ASSIGN_TOKEN},
      {"nusmv_assign:", token::LE_NUSMV_ASSIGN_TOKEN},
      {"lustre_assign:", token::LE_LUSTRE_ASSIGN_TOKEN},
      {"esterel_assign:", token::LE_ESTEREL_ASSIGN_TOKEN},
      {"NS:", token::N_S_TOKEN},
      {"FS:", token::F_S_TOKEN},
      {"Name:", token::NAME_TOKEN},
      {"Type:", token::TYPE_TOKEN},
      {"Input:", token::INPUT_TOKEN},
      {"Sensor:", token::SENSOR_TOKEN},
      {"Output:", token::OUTPUT_TOKEN},
      {"Local:", token::LOCAL_TOKEN},
      {"Variable:", token::VARIABLE_TOKEN},
      {"Action:", token::ACTION_TOKEN},
      {"Pre:", token::PRE_TOKEN},
      {"---", token::UNDEF_TOKEN},
      {"Star:", token::STAR_TOKEN},
      {"Encapsulation:", token::ENCAPSULATION_TOKEN},
      {"Run:", token::RUN_TOKEN},
      {"Function:", token::FUNCTION_TOKEN},
      {"Constant:", token::CONSTANT_TOKEN},
      {"Transition:", token::TRANSITION_TOKEN},
      {"To:", token::TO_TOKEN},
      {"From:", token::FROM_TOKEN},
      {"By:", token::BY_TOKEN},
  };
  // Each keyword must scan alone as a single token carrying its own code and text.
  for (const auto& [text, code] : keywords) {
    EXPECT_EQ(scan(text).tokens, (tokens{{code, text}})) << text;
    // The stem drops the final character, the colon, e.g. "From:" becomes "From".
    const std::string stem(text, std::strlen(text) - 1);
    // For "---" the stem "--" is no keyword without its colon, so the two variants below do not
    // apply to it.
    if (stem == "--") {
      continue;
    }
    // A longer word, or a blank before the colon, makes a word and a colon.
    EXPECT_EQ(scan(stem + "x:").tokens,
              (tokens{{token::WORD_TOKEN, stem + "x"}, {token::DEUX_POINTS_TOKEN, ":"}}))
        << text;
    // A blank between the word and the colon stops the keyword rule from matching, leaving a plain
    // word and a separate colon.
    EXPECT_EQ(scan(stem + " :").tokens,
              (tokens{{token::WORD_TOKEN, stem}, {token::DEUX_POINTS_TOKEN, ":"}}))
        << text;
  }
}

// A token longer than the scanner's buffer comes out whole.
TEST(reader_scanner, a_long_string_is_one_token) {
  // 200000 bytes, so the string token is longer than the scanner's buffer. The scanner must grow
  // its buffer rather than split the token.
  const std::string body(200000, 'x');
  const scanned s = scan("\"" + body + "\" y");
  // Exactly two tokens: the whole quoted string, quotes included, then "y"; the blank between them
  // is skipped silently.
  ASSERT_EQ(s.tokens.size(), 2u);
  EXPECT_EQ(s.tokens[0].second, "\"" + body + "\"");
  EXPECT_EQ(s.tokens[1], (std::pair<int, std::string>{token::WORD_TOKEN, "y"}));
}

} // namespace
