// What a chart file can hold, field by field and for whole charts.
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "chartfile/plx_scanner.hpp"
#include "chartfile/storable.hpp"
#include "plx_parser.hpp"
#include "random_chart.hpp"
#include "writer_charts.hpp"

namespace {

// The keyword list is taken from the scanner's rules when the build is configured;
// the scanner itself shows that each of them, with its colon, is one keyword token
// and, without it, a word.
TEST(storable, colon_keywords_are_the_scanners) {
  // The count is fixed, so adding or removing a colon keyword in the scanner fails here until this
  // number is updated too.
  EXPECT_EQ(plx_colon_keywords.size(), 29U);
  for (const std::string_view view : plx_colon_keywords) {
    const String keyword(view);
    SCOPED_TRACE(keyword);
    // For a keyword K the input is "K: K ". The scanner should return a keyword token for "K:",
    // then a word for the bare K, then 0 at the end of input. The trailing blank ends the second
    // word.
    std::istringstream in(keyword + ": " + keyword + " ");
    std::ostringstream skipped;
    plxFlexLexer scanner(in, skipped);
    const int with_colon = scanner.yylex();
    // Only requires some token other than a word; which keyword token it is does not matter here.
    EXPECT_NE(with_colon, pellox::plx_parser::token::WORD_TOKEN);
    EXPECT_EQ(String(scanner.YYText()), keyword + ":");
    EXPECT_EQ(scanner.yylex(), pellox::plx_parser::token::WORD_TOKEN);
    EXPECT_EQ(scanner.yylex(), 0);
    EXPECT_EQ(skipped.str(), "");
    // The helper must agree with the list for each of its entries.
    EXPECT_TRUE(plx_is_colon_keyword(keyword));
  }
}

TEST(storable, every_colon_keyword_is_refused_only_before_a_colon) {
  for (const std::string_view view : plx_colon_keywords) {
    const String keyword(view);
    SCOPED_TRACE(keyword);
    // Only the field written just before a colon refuses a keyword. The same word in any other
    // kind of field is accepted.
    EXPECT_EQ(plx_unstorable_reason(plx_field::word_before_colon, keyword),
              "it would read back as a keyword");
    // Followed by a blank, a comma or a parenthesis the same word is a word.
    EXPECT_TRUE(plx_text_storable(plx_field::word, keyword));
    EXPECT_TRUE(plx_text_storable(plx_field::signal_type, keyword));
    EXPECT_TRUE(plx_text_storable(plx_field::pre_initial, keyword));
    // Keywords are case-sensitive and whole.
    String other = keyword;
    // XOR with 0x20 flips the case of an ASCII letter, so "To" becomes "to". That word must then
    // be accepted, because matching is case-sensitive.
    other[0] = static_cast<char>(other[0] ^ 0x20);
    EXPECT_TRUE(plx_text_storable(plx_field::word_before_colon, other));
    // A keyword with a letter added after it (here) or before it (below) is another word. Only an
    // exact match is refused.
    EXPECT_TRUE(plx_text_storable(plx_field::word_before_colon, String(keyword) + "x"));
    // Built by appending: g++ 12 warns wrongly about "x" + String at -O2.
    String prefixed = "x";
    prefixed += keyword;
    EXPECT_TRUE(plx_text_storable(plx_field::word_before_colon, prefixed));
  }
}

// An empty reason means storable. The loop below checks both the reason and the boolean, so the
// two functions must agree.
struct field_case {
  plx_field kind;
  String text;
  const char* reason; // "" when storable
};

TEST(storable, field_table) {
  const plx_field W = plx_field::word;
  const plx_field C = plx_field::word_before_colon;
  const plx_field Q = plx_field::quoted;
  const plx_field T = plx_field::signal_type;
  const plx_field P = plx_field::pre_initial;
  // The rules by kind, as this table shows. Words take only ASCII letters, digits and "_", and are
  // refused when all digits: "12a" and "1e5" pass, "12" does not. Only the type kind accepts an
  // empty text. The initial value kind takes "---" but not "----". A quoted text takes anything
  // except a double quote or a NUL byte. For non-ASCII or control bytes the first bad byte is
  // named in hex, so "\xC3\xA9t\xC3\xA9" reports 0xC3.
  const field_case cases[] = {
      {W, "a", ""},
      {W, "_", ""},
      {W, "a_b9", ""},
      {W, "12a", ""},
      {W, "1e5", ""},
      {W, "007_", ""},
      {W, "12", "it would read back as a number"},
      {C, "0", "it would read back as a number"},
      {T, "42", "it would read back as a number"},
      {P, "0", "it would read back as a number"},
      {W, "", "it is empty"},
      {C, "", "it is empty"},
      {T, "", ""},
      {P, "", "it is empty"},
      {P, "---", ""},
      {W, "---", "\"-\" is not an ASCII letter, digit or \"_\""},
      {P, "----", "\"-\" is not an ASCII letter, digit or \"_\""},
      {W, "-1", "\"-\" is not an ASCII letter, digit or \"_\""},
      {W, "a b", "\" \" is not an ASCII letter, digit or \"_\""},
      {W, "a.b", "\".\" is not an ASCII letter, digit or \"_\""},
      {C, "a:b", "\":\" is not an ASCII letter, digit or \"_\""},
      {W, "q\"", "\"\"\" is not an ASCII letter, digit or \"_\""},
      {W, "caf\xE9", "byte 0xE9 is not an ASCII letter, digit or \"_\""},
      {W, "\xC3\xA9t\xC3\xA9", "byte 0xC3 is not an ASCII letter, digit or \"_\""},
      {W, "tab\t", "byte 0x09 is not an ASCII letter, digit or \"_\""},
      {W, String("a\0b", 3), "byte 0x00 is not an ASCII letter, digit or \"_\""},
      {Q, "", ""},
      {Q, "x := 1; emit 'y'", ""},
      {Q, "two\nlines\r\n", ""},
      {Q, "back\\slash", ""},
      {Q, "caf\xE9 \xFF\x80", ""},
      {Q, "Name: To: ---", ""},
      {Q, "say \"hi\"", "a double quote would end the text early"},
      {Q, "\"", "a double quote would end the text early"},
      {Q, String("nul\0", 4), "the reader does not take a NUL byte inside a text"},
  };
  for (const field_case& c : cases) {
    // The kind is printed as its integer, since the enum cannot be streamed directly.
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)) + " text [" + c.text + "]");
    EXPECT_EQ(plx_unstorable_reason(c.kind, c.text), c.reason);
    EXPECT_EQ(plx_text_storable(c.kind, c.text), String(c.reason).empty());
  }
}

// A message is the text in double quotes, a newline and a space, and then a phrase for the field's
// role. Both word kinds say "a name", the type says "a type", the initial value says "an initial
// value", and quoted text says "stored in a chart file". The reason follows in parentheses.
TEST(storable, refusal_messages_for_dialogs) {
  EXPECT_EQ(plx_refusal_message(plx_field::word_before_colon, "To"),
            "\"To\"\n cannot be used as a name (it would read back as a keyword)");
  EXPECT_EQ(plx_refusal_message(plx_field::word, "12"),
            "\"12\"\n cannot be used as a name (it would read back as a number)");
  EXPECT_EQ(plx_refusal_message(plx_field::quoted, "a\"b"),
            "\"a\"b\"\n cannot be stored in a chart file (a double quote would end the text "
            "early)");
  EXPECT_EQ(plx_refusal_message(plx_field::signal_type, "x y"),
            "\"x y\"\n cannot be used as a type (\" \" is not an ASCII letter, digit or \"_\")");
  EXPECT_EQ(plx_refusal_message(plx_field::pre_initial, "-1"),
            "\"-1\"\n cannot be used as an initial value (\"-\" is not an ASCII letter, digit "
            "or \"_\")");
}

// One chart per field of the file, each with one bad text: the message names the
// element and the text.
TEST(storable, chart_messages_name_the_element_and_the_text) {
  using writer_charts::signals;
  using writer_charts::state;
  using writer_charts::transition;
  // Each case spoils one field of a storable chart and gives the full message expected for that
  // field.
  struct chart_case {
    std::function<void(plx_tpen_fichier&)> spoil;
    const char* message;
  };
  // The index in parentheses counts from zero within the lift chart's own table. "type 2" means
  // the lift already holds two types; "input 1" and "action 1" mean it holds one of each; "output
  // 0" means it has none.
  const chart_case cases[] = {
      {[](plx_tpen_fichier& c) { c.ma_table_types().push_back("7"); },
       "type \"7\" (type 2) cannot be stored in a chart file: it would read back as a number"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_outputs().push_back({"boolean", "To"});
       },
       "signal \"To\" (output 0) cannot be stored in a chart file: it would read back as a "
       "keyword"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_inputs().push_back({"boolean", "Name"});
       },
       "signal \"Name\" (input 1) cannot be stored in a chart file: it would read back as a "
       "keyword"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_sensors().push_back({"boolean", "NS"});
       },
       "signal \"NS\" (sensor 0) cannot be stored in a chart file: it would read back as a "
       "keyword"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_locals().push_back({"boolean", "vhdl_assign"});
       },
       "signal \"vhdl_assign\" (local 0) cannot be stored in a chart file: it would read back "
       "as a keyword"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_variables().push_back({"two words", "v"});
       },
       "signal type \"two words\" (variable 0) cannot be stored in a chart file: \" \" is not "
       "an ASCII letter, digit or \"_\""},
      {[](plx_tpen_fichier& c) {
         c.ma_table_progs_externes().push_back({"a\"b", "f", "M", {}, {}, {}});
       },
       "run path \"a\"b\" (run 0) cannot be stored in a chart file: a double quote would end "
       "the text early"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_progs_externes().push_back({".", "12", "M", {}, {}, {}});
       },
       "run file name \"12\" (run 0) cannot be stored in a chart file: it would read back as a "
       "number"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_progs_externes().push_back({".", "f", "basic_model", {}, {}, {}});
       },
       "run module name \"basic_model\" (run 0) cannot be stored in a chart file: it would "
       "read back as a keyword"},
      {[](plx_tpen_fichier& c) {
         // For a signal inside a run, the message gives both indexes: position 1 among that run's
         // outputs, in run 0.
         c.ma_table_progs_externes().push_back(
             {".", "f", "M", signals{{"t", "a"}}, {}, signals{{"t", "b"}, {"t", "By"}}});
       },
       "signal \"By\" (output 1 of run 0) cannot be stored in a chart file: it would read back "
       "as a keyword"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_functions().push_back({"int", "f", {"a", ""}});
       },
       "function argument type \"\" (function 0) cannot be stored in a chart file: it is empty"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_functions().push_back({"int", "f-1", {}});
       },
       "function name \"f-1\" (function 0) cannot be stored in a chart file: \"-\" is not an "
       "ASCII letter, digit or \"_\""},
      {[](plx_tpen_fichier& c) {
         c.ma_table_constants().push_back({"int", "K", {{3, "say \"x\""}}});
       },
       "constant value \"say \"x\"\" (constant 0, nusmv_assign) cannot be stored in a chart "
       "file: a double quote would end the text early"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_pres().push_back({"p", "s", "0"});
       },
       "pre initial value \"0\" (pre 0) cannot be stored in a chart file: it would read back as "
       "a number"},
      {[](plx_tpen_fichier& c) { c.ma_table_actions().push_back(String("emit \0", 6)); },
       "action text \"emit \\0\" (action 1) cannot be stored in a chart file: the reader does "
       "not take a NUL byte inside a text"},
      {[](plx_tpen_fichier& c) { c.ma_table_etats()[1].replace_nom("the \"end\"\n"); },
       "state name \"the \"end\"\\n\" (state 1) cannot be stored in a chart file: a double "
       "quote would end the text early"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_progs_externes().push_back({".", "f", "M", {}, {}, {}});
         c.ma_table_etats()[0].change_ident_run(0);
         // The text holds a backslash before a double quote. It is still refused, because a
         // backslash does not protect the quote. This state is given run 0 first, so its renaming
         // text is written and checked.
         c.ma_table_etats()[0].change_renomages_param_run("a\\\"b\"");
       },
       "renaming text \"a\\\"b\"\" (state 0) cannot be stored in a chart file: a double quote "
       "would end the text early"},
      {[](plx_tpen_fichier& c) {
         // Coordinates must be finite. The message prints the value as inf, nan or -inf.
         c.ma_table_etats()[1].change_ma_posx(std::numeric_limits<double>::infinity());
       },
       "x coordinate inf (state 1) cannot be stored in a chart file: it is not a finite number"},
      {[](plx_tpen_fichier& c) { c.ma_table_etats()[1] = state(5, "S", 0, 0); },
       "state kind 5 (state 1) cannot be stored in a chart file: only normal (1) and final (2) "
       "states are written"},
      {[](plx_tpen_fichier& c) { c.ma_table_transitions()[1].modif_receptivite("\"call\""); },
       "condition \"\"call\"\" (transition 1) cannot be stored in a chart file: a double quote "
       "would end the text early"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_transitions()[1].modif_coords_point(0, std::nan(""), 1);
       },
       "point coordinate nan (transition 1) cannot be stored in a chart file: it is not a "
       "finite number"},
      {[](plx_tpen_fichier& c) {
         c.ma_table_transitions()[0].modif_coords_condition(
             1, -std::numeric_limits<double>::infinity());
       },
       "label y coordinate -inf (transition 0) cannot be stored in a chart file: it is not a "
       "finite number"},
      {[](plx_tpen_fichier& c) {
         // A point list with three numbers is refused. Points are stored as coordinate pairs, so
         // the count must be even.
         c.ma_table_transitions()[0] = transition(-1, 0, 1, {1, 2, 3}, 0, 0, 0, "");
       },
       "point list (transition 0) cannot be stored in a chart file: it holds an odd number of "
       "coordinates (3)"},
  };
  for (const chart_case& c : cases) {
    plx_tpen_fichier chart = writer_charts::lift();
    // Checking the untouched chart first ensures each message comes from the spoiled field alone.
    ASSERT_FALSE(plx_unstorable_text(chart).has_value());
    c.spoil(chart);
    EXPECT_EQ(plx_unstorable_text(chart), c.message);
  }
}

// The second argument replaces the module name that is checked as the header's name.
TEST(storable, the_module_name_is_the_one_written) {
  const plx_tpen_fichier chart = writer_charts::lift();
  // Followed by " :" in the header, a keyword is a plain word there.
  EXPECT_FALSE(plx_unstorable_text(chart, "To").has_value());
  EXPECT_FALSE(plx_unstorable_text(chart, "basic_model").has_value());
  // An all-digit module name still reads back as a number, even in the header.
  EXPECT_EQ(plx_unstorable_text(chart, "2024"),
            "module name \"2024\" (header) cannot be stored in a chart file: it would read back as "
            "a number");
  EXPECT_EQ(plx_unstorable_text(chart, "my lift"),
            "module name \"my lift\" (header) cannot be stored in a chart file: \" \" is not an "
            "ASCII letter, digit or \"_\"");
}

// What is not written is not looked at: a run's sensors, the renaming text of a
// state that runs nothing, the generated names and diameters.
TEST(storable, texts_that_are_not_written_do_not_count) {
  plx_tpen_fichier chart = writer_charts::lift();
  chart.ma_table_progs_externes().push_back(
      {".", "f", "M", {}, writer_charts::signals{{"t", "To"}}, {}});
  chart.ma_table_etats()[0].change_renomages_param_run("a\"b");
  chart.ma_table_etats()[0].change_mon_diametre(std::nan(""));
  EXPECT_FALSE(plx_unstorable_text(chart).has_value());
}

// The golden charts are the fixed sample charts, including two sizes of the lights chart.
TEST(storable, the_golden_charts_are_storable) {
  for (const plx_tpen_fichier& chart :
       {writer_charts::lift(), writer_charts::empty(), writer_charts::runs(),
        writer_charts::declarations(), writer_charts::lights(1), writer_charts::lights(3)}) {
    EXPECT_EQ(plx_unstorable_text(chart), std::nullopt);
  }
}

TEST(storable, random_charts_without_hostile_texts_are_storable) {
  // The fixed seed 7 makes the same 500 charts on every run, so a failing chart number can be
  // reproduced.
  plx_random_chart_generator generate(7);
  for (int i = 0; i < 500; ++i) {
    const plx_tpen_fichier chart = generate.chart();
    EXPECT_EQ(plx_unstorable_text(chart), std::nullopt) << "chart " << i;
    String why;
    // Each generated chart must also pass the chart's own identifier check, not only the
    // storability rules.
    EXPECT_TRUE(chart.identifiers_valid(&why)) << why;
  }
}

} // namespace
