// Where the package's messages go: the manager's error stream and fatal hook,
// and the condition parser's reasons sent to a sink.
#include "bdd/bdd.hpp"
#include "bdd/bdd_expr_parser.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sends the manager's messages into `messages` and replaces the fatal exit with a hook that
// records each status, so programming errors can be checked without ending the test. messages is
// declared before m and is destroyed after it, and a and b come after m, so they are made by a
// live manager and released before it ends.
class BddDiagnostics : public testing::Test {
protected:
  BddDiagnostics() {
    m.Set_error_stream(messages);
    m.Set_fatal_hook([this](int status) { statuses.push_back(status); });
  }
  std::ostringstream messages;
  std::vector<int> statuses;
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
};

// Each programming error writes its message to the stream, calls the hook with
// status 1 instead of ending the program, and gives a constant.
TEST_F(BddDiagnostics, FatalErrorsCallTheHook) {
  struct row {
    const char* name;
    std::function<bool()> run; // true when the operation gave its fallback
    const char* message;
  };
  // A second manager provides a handle that belongs to another manager, which Bdd_sop refuses.
  bddpp_manager other;
  bdd foreign = other.New_var_last("a");
  const row rows[] = {
      {"then of a constant", [this] { return m.Bdd_then(m.Bdd_one()) == m.Bdd_one(); },
       "ERROR in Bdd_then(): calling with a tautologic function!\n"},
      {"else of a constant", [this] { return m.Bdd_else(m.Bdd_zero()) == m.Bdd_zero(); },
       "ERROR in Bdd_else(): calling with a tautologic function!\n"},
      {"or of a null handle", [this] { return m.Bdd_or(a, bdd()) == m.Bdd_zero(); },
       "ERROR: call bddpp_manager::Bdd_or() with null reference\n"},
      {"restriction of a null handle",
       [this] { return m.Bdd_cube_reduce(bdd(), a) == m.Bdd_zero(); },
       "Error in Bdd_cube_reduce(): bdd has a Null pointer!\n"},
      {"literals of the constant 1",
       [this] {
         std::vector<int> literals;
         m.Bdd_to_literals(m.Bdd_one(), literals);
         // The refused constant 1 leaves one "don't care" 2 for each of the fixture's two
         // variables.
         return literals == std::vector<int>{2, 2};
       },
       "ERROR in  bddpp_manager::Bdd_node_to_literals() :\nconstant 1 is not a literal ...\n"},
      {"cover of another manager's function",
       [&foreign, this] {
         std::list<bdd> cover{a};
         m.Bdd_sop(foreign, cover, 2);
         // The fallback empties the cover even though it started with a.
         return cover.empty();
       },
       nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The stream and the statuses are cleared for each row, so each row must produce exactly one
    // status of 1 and its own message.
    messages.str("");
    statuses.clear();
    EXPECT_TRUE(r.run());
    EXPECT_EQ(statuses, std::vector<int>{1});
    if (r.message != nullptr) {
      EXPECT_EQ(messages.str(), r.message);
    } else {
      // Only the start of the Bdd_sop message is compared, because its rest carries manager
      // addresses.
      EXPECT_EQ(messages.str().rfind("ERROR in bddpp_manager::Bdd_sop():\n", 0), 0U);
    }
  }
  // The manager goes on working.
  EXPECT_EQ(m.Print_sop_to_String(" or ", " and ", "not ", "", m.Bdd_or(a, b), 2), "a or b");
}

// An out-of-range variable id is only a warning: zero comes back, one line is written and the hook
// is not called.
TEST_F(BddDiagnostics, WarningsGoToTheStream) {
  EXPECT_EQ(m.Bdd_var_by_id(7), m.Bdd_zero());
  EXPECT_EQ(messages.str(), "calling bddpp_manager::Bdd_var_by_id() with id= 7 :out of range!\n");
  EXPECT_TRUE(statuses.empty());
}

// Without a hook a programming error still ends the program with status 1.
TEST(BddDiagnosticsDeath, DefaultEndsTheProgram) {
  // The default path exits with status 1 after writing the message to standard error, which
  // EXPECT_EXIT matches as a regular expression.
  EXPECT_EXIT(
      {
        bddpp_manager m;
        m.Bdd_then(m.Bdd_one());
      },
      testing::ExitedWithCode(1), "ERROR in Bdd_then\\(\\): calling with a tautologic function!");
}

// With a sink, each parser reason goes to the sink as a line without a newline, and nothing
// reaches the manager stream. "<2> a" parses with code 0 yet still reports its symbols.
TEST_F(BddDiagnostics, ParserReasonsGoToTheSink) {
  struct row {
    const char* text;
    int code;
    std::vector<std::string> lines;
  };
  const row rows[] = {
      {"a or zz",
       1,
       {"parsing error in expression: name \"zz\" not identificated ...",
        "PARSING ERROR about expression: \"a or zz\""}},
      {"a or", 1, {"syntax error", "PARSING ERROR about expression: \"a or\""}},
      {"a/b", 1, {"PARSING ERROR about expression: \"a/b\": / char detection!"}},
      {"(a", 1, {"PARSING ERROR about expression: \"(a\": bad parenthesing!"}},
      {"<0> a",
       1,
       {"parsing error in expression: \"0\" is not a correct priority value ...",
        "PARSING ERROR about expression: \"<0> a\""}},
      {"<x> a",
       1,
       {"parsing error in expression: name \"x\" is not a correct priority value ...",
        "PARSING ERROR about expression: \"<x> a\""}},
      {"<2> a", 0, {"PARSING ERROR about expression: \"<2> a\": unknown symbols '<' and '>' "}},
      {"a and b", 0, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    std::vector<std::string> lines;
    // err starts at 9 so that a parser which never sets it fails both expected codes, 0 and 1.
    int err = 9;
    m.Parse_expression(r.text, &err, [&lines](const String& line) { lines.push_back(line); });
    EXPECT_EQ(messages.str(), "");
    EXPECT_EQ(err, r.code);
    EXPECT_EQ(lines, r.lines);
  }
  // Without a sink the same lines go to the manager's stream.
  int err = 0;
  m.Parse_expression("a or zz", &err);
  // Without a sink each reason is written to the manager stream with a newline of its own.
  EXPECT_EQ(messages.str(), "parsing error in expression: name \"zz\" not identificated ...\n"
                            "PARSING ERROR about expression: \"a or zz\"\n");
}

} // namespace
