// The condition parser: accepted forms, the early end of a parse, the screens
// and every error message with its code.
#include "bdd/bdd.hpp"
#include "bdd/bdd_expr_parser.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

struct parse_case {
  const char* text;
  int code;             // *err after the call (preset to 7)
  const char* messages; // the manager's error stream
  const char* expected; // the function, as a text the parser reads plainly; null: constant 0
};

// Test names show the condition text.
void PrintTo(const parse_case& p, std::ostream* os) {
  *os << '"' << p.text << '"';
}

class BddParser : public testing::TestWithParam<parse_case> {
protected:
  BddParser() { m.Set_error_stream(messages); }
  // Declared first: the manager writes to it until its end.
  std::ostringstream messages;
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  bdd d = m.New_var_last("d");
};

// Names of the expected functions, built with the operations rather than parsed.
bdd expected_function(bddpp_manager& m, const std::string& name) {
  bdd a = m.Bdd_var_by_name("a");
  bdd b = m.Bdd_var_by_name("b");
  bdd c = m.Bdd_var_by_name("c");
  bdd d = m.Bdd_var_by_name("d");
  const std::map<std::string, std::function<bdd()>> table = {
      {"0", [&] { return m.Bdd_zero(); }},
      {"1", [&] { return m.Bdd_one(); }},
      {"a", [&] { return a; }},
      {"not a", [&] { return m.Bdd_not(a); }},
      {"a and b", [&] { return m.Bdd_and(a, b); }},
      {"a or b", [&] { return m.Bdd_or(a, b); }},
      {"a xor b", [&] { return m.Bdd_xor(a, b); }},
      {"a xnor b", [&] { return m.Bdd_not(m.Bdd_xor(a, b)); }},
      {"a and not b", [&] { return m.Bdd_and(a, m.Bdd_not(b)); }},
      {"a or (b and c)", [&] { return m.Bdd_or(a, m.Bdd_and(b, c)); }},
      {"not (a or b)", [&] { return m.Bdd_not(m.Bdd_or(a, b)); }},
      {"(((not a) and b) or c) xor d",
       [&] { return m.Bdd_xor(m.Bdd_or(m.Bdd_and(m.Bdd_not(a), b), c), d); }},
      {"(a xor b) or c", [&] { return m.Bdd_or(m.Bdd_xor(a, b), c); }},
      {"a and b and c", [&] { return m.Bdd_and(m.Bdd_and(a, b), c); }},
  };
  return table.at(name)();
}

TEST_P(BddParser, ParsesWithItsMessagesAndCode) {
  const parse_case& p = GetParam();
  int err = 7;
  bdd f = m.Parse_expression(p.text, &err);
  EXPECT_EQ(messages.str(), p.messages);
  EXPECT_EQ(err, p.code);
  EXPECT_EQ(f, expected_function(m, p.expected == nullptr ? "0" : p.expected));
}

const parse_case parse_cases[] = {
    // Accepted forms and their precedence.
    {"a and not b", 0, "", "a and not b"},
    {"a + b . c", 0, "", "a or (b and c)"},
    {"!(a | b)", 0, "", "not (a or b)"},
    {"~ a", 0, "", "not a"},
    {"NOT a", 0, "", "not a"},
    {"a AND b & c", 0, "", "a and b and c"},
    {"a OR b", 0, "", "a or b"},
    {"a xor b", 0, "", "a xor b"},
    {"a XOR b or c", 0, "", "(a xor b) or c"},
    {"a xnor b", 0, "", "a xnor b"},
    {"a XNOR b", 0, "", "a xnor b"},
    {"1", 0, "", "1"},
    {"0", 0, "", "0"},
    {"not a and b or c xor d", 0, "", "(((not a) and b) or c) xor d"},
    {"(a] or [b)", 0, "", "a or b"},
    {"  a  and   b  ", 0, "", "a and b"},
    {"((a))", 0, "", "a"},
    // The parse ends after the first complete condition.
    {"a b", 0, "", "a"},
    {"a (b)", 0, "", "a"},
    {"a not b", 0, "", "a"},
    {"a ) or ( b", 0, "", "a"},
    // Screens before parsing.
    {"(a or b", 1, "PARSING ERROR about expression: \"(a or b\": bad parenthesing!\n", nullptr},
    {"[a or b)", 1, "PARSING ERROR about expression: \"[a or b)\": bad parenthesing!\n", nullptr},
    {"a/b", 1, "PARSING ERROR about expression: \"a/b\": / char detection!\n", nullptr},
    {"(a/b", 1, "PARSING ERROR about expression: \"(a/b\": / char detection!\n", nullptr},
    // Syntax errors.
    {"[a or b", 1, "syntax error\nPARSING ERROR about expression: \"[a or b\"\n", nullptr},
    {"a or", 1, "syntax error\nPARSING ERROR about expression: \"a or\"\n", nullptr},
    {"or a", 1, "syntax error\nPARSING ERROR about expression: \"or a\"\n", nullptr},
    {"()", 1, "syntax error\nPARSING ERROR about expression: \"()\"\n", nullptr},
    {"<2 a", 1, "syntax error\nPARSING ERROR about expression: \"<2 a\"\n", nullptr},
    {"a and <1> b", 1, "syntax error\nPARSING ERROR about expression: \"a and <1> b\"\n", nullptr},
    // Unknown names, including words made of name bytes and a tab.
    {"e", 1,
     "parsing error in expression: name \"e\" not identificated ...\n"
     "PARSING ERROR about expression: \"e\"\n",
     nullptr},
    {"a.b", 1,
     "parsing error in expression: name \"a.b\" not identificated ...\n"
     "PARSING ERROR about expression: \"a.b\"\n",
     nullptr},
    {"00", 1,
     "parsing error in expression: name \"00\" not identificated ...\n"
     "PARSING ERROR about expression: \"00\"\n",
     nullptr},
    {"a and\tb", 1,
     "parsing error in expression: name \"\t\" not identificated ...\n"
     "PARSING ERROR about expression: \"a and\tb\"\n",
     nullptr},
    // Spaces alone at the end read as one token of a space; '-' starts a token
    // of digits and dots; any other byte stands alone.
    {"a or   ", 1,
     "parsing error in expression: name \" \" not identificated ...\n"
     "PARSING ERROR about expression: \"a or   \"\n",
     nullptr},
    {"a and -1.5x", 1,
     "parsing error in expression: name \"-1.5\" not identificated ...\n"
     "PARSING ERROR about expression: \"a and -1.5x\"\n",
     nullptr},
    {"a and -", 1,
     "parsing error in expression: name \"-\" not identificated ...\n"
     "PARSING ERROR about expression: \"a and -\"\n",
     nullptr},
    {"a|b&c", 0, "", "a or (b and c)"},
    {"!(a|b)", 0, "", "not (a or b)"},
    {"a or not x", 1,
     "parsing error in expression: name \"x\" not identificated ...\n"
     "PARSING ERROR about expression: \"a or not x\"\n",
     nullptr},
    // Priority prefixes.
    {"<0> a", 1,
     "parsing error in expression: \"0\" is not a correct priority value ...\n"
     "PARSING ERROR about expression: \"<0> a\"\n",
     nullptr},
    {"<x> a", 1,
     "parsing error in expression: name \"x\" is not a correct priority value ...\n"
     "PARSING ERROR about expression: \"<x> a\"\n",
     nullptr},
    {"<2> a", 0, "PARSING ERROR about expression: \"<2> a\": unknown symbols '<' and '>' \n",
     nullptr},
    {"<1> a", 0, "PARSING ERROR about expression: \"<1> a\": unknown symbols '<' and '>' \n",
     nullptr},
    {"<default> a", 0,
     "PARSING ERROR about expression: \"<default> a\": unknown symbols '<' and '>' \n", nullptr},
    // "00" is a name, but a digit string: its value 0 means "no priority".
    {"<00> a", 0, "", "a"},
    {"<other> a or b", 0,
     "PARSING ERROR about expression: \"<other> a or b\": unknown symbols '<' and '>' \n", nullptr},
    // An empty text: constant 0, no message, the preset code stands.
    {"", 7, "", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Conditions, BddParser, testing::ValuesIn(parse_cases));

TEST(BddParserFront, ExposesPriorityAndResult) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  struct row {
    const char* text;
    int code;
    int priority;
  };
  const row rows[] = {{"<2> a", 0, 2},        {"<10> a", 0, 10},    {"<1> a", 0, 1},
                      {"<default> a", 0, -1}, {"<other> a", 0, -1}, {"a", 0, 0}};
  for (const row& r : rows) {
    class_exp_bdd_parser parser(&m);
    EXPECT_EQ(parser.parse(r.text), r.code) << r.text;
    EXPECT_EQ(parser.prio(), r.priority) << r.text;
    EXPECT_EQ(parser.bddexpression(), a) << r.text;
  }
  // Two parsers at once do not disturb each other.
  class_exp_bdd_parser first(&m);
  class_exp_bdd_parser second(&m);
  EXPECT_EQ(second.parse("b"), 0);
  EXPECT_EQ(first.parse("a or b"), 0);
  EXPECT_EQ(second.bddexpression(), b);
  EXPECT_EQ(first.bddexpression(), m.Bdd_or(a, b));
}

TEST(BddParserFront, DeepNestingExhaustsTheStack) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  std::string deep;
  for (int i = 0; i < 9000; ++i) {
    deep += "not ";
  }
  int err = 7;
  EXPECT_EQ(m.Parse_expression(deep + "a", &err), a); // an even number of negations
  EXPECT_EQ(err, 0);
  std::string deeper = deep;
  for (int i = 0; i < 1001; ++i) {
    deeper += "! ";
  }
  std::ostringstream messages;
  m.Set_error_stream(messages);
  EXPECT_EQ(m.Parse_expression(deeper + "a", &err), m.Bdd_zero());
  EXPECT_EQ(messages.str(),
            "memory exhausted\nPARSING ERROR about expression: \"" + deeper + "a\"\n");
  EXPECT_EQ(err, 2);
  // The manager stays usable.
  EXPECT_EQ(m.Parse_expression("not a", &err), m.Bdd_not(a));
  EXPECT_EQ(err, 0);
}

TEST(BddParserFront, FailedParseReleasesItsValues) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  int err = 0;
  m.Parse_expression("(a and b) or zz", &err, [](const String&) {}); // reasons dropped
  EXPECT_EQ(err, 1);
  EXPECT_EQ(a.node()->refs, 1);
  bdd ab = m.Bdd_and(a, b);
  EXPECT_EQ(ab.node()->refs, 1); // only this handle: nothing kept by the parse
}

} // namespace
