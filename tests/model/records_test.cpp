// Declaration records and run instances.
#include <algorithm>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "model/declarations.hpp"

namespace {

// A default record reports "?" for both name and type. The constructor takes the type first and
// the name second.
TEST(SignalRecord, DefaultsAndEquality) {
  const plx_declaration_variables d;
  EXPECT_EQ(d.nom(), "?");
  EXPECT_EQ(d.typev(), "?");
  const plx_declaration_variables a("bool", "A");
  EXPECT_EQ(a.nom(), "A");
  EXPECT_EQ(a.typev(), "bool");
  // Equality needs both the name and the type to match.
  EXPECT_EQ(a, plx_declaration_variables("bool", "A"));
  EXPECT_FALSE(a == plx_declaration_variables("integer", "A"));
  EXPECT_FALSE(a == plx_declaration_variables("bool", "B"));
}

TEST(SignalRecord, SortsByNameThenType) {
  const plx_declaration_variables a_bool("bool", "A"), a_int("integer", "A"), b_bool("bool", "B");
  std::vector<plx_declaration_variables> v{b_bool, a_int, a_bool};
  // Sorting orders by name first, so the A records precede B, and bool precedes integer between
  // the two A records.
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, (std::vector<plx_declaration_variables>{a_bool, a_int, b_bool}));
  // The type decides only between equal names, so a "z" type does not push A
  // behind B.
  EXPECT_TRUE(plx_declaration_variables("z", "A") < plx_declaration_variables("a", "B"));
  // The ordering is strict: a record is never less than itself.
  EXPECT_FALSE(a_bool < a_bool);
}

TEST(PreRecord, Constructors) {
  const plx_declaration_pres d;
  EXPECT_EQ(d.prename(), "");
  EXPECT_EQ(d.actualname(), "");
  EXPECT_EQ(d.initialname(), "");
  const plx_declaration_pres two("pX", "X");
  EXPECT_EQ(two.prename(), "pX");
  EXPECT_EQ(two.actualname(), "X");
  // When no initial name is given, it defaults to "---". A default record leaves all three names
  // empty.
  EXPECT_EQ(two.initialname(), "---");
  const plx_declaration_pres three("pX", "X", "zero");
  EXPECT_EQ(three.initialname(), "zero");
}

TEST(FunctionRecord, ResultComesFirst) {
  const plx_declaration_functions d;
  EXPECT_EQ(d.name(), "?");
  EXPECT_EQ(d.result(), "?");
  EXPECT_TRUE(d.arguments().empty());
  // The result type comes before the name, and the argument types follow in order.
  const plx_declaration_functions f("integer", "add", {"integer", "bool"});
  EXPECT_EQ(f.result(), "integer");
  EXPECT_EQ(f.name(), "add");
  EXPECT_EQ(f.arguments(), (std::list<String>{"integer", "bool"}));
}

TEST(ConstantRecord, PairsSetValuesInOrderAndIgnoreBadIndexes) {
  // The pairs are applied in order, so index 1 takes "a" and then "b". The indexes 7 and -1 lie
  // outside the six slots and are dropped, and untouched slots stay empty.
  const plx_declaration_constants c(
      "integer", "TEN", {{0, "10"}, {3, "ten"}, {7, "x"}, {-1, "y"}, {1, "a"}, {1, "b"}});
  EXPECT_EQ(c.typev(), "integer");
  EXPECT_EQ(c.name(), "TEN");
  const std::array<String, 6> expected{"10", "b", "", "ten", "", ""};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(c.value(i), expected[i]) << "index " << i;
  }
  EXPECT_EQ(c.values(), expected);

  const plx_declaration_constants d;
  EXPECT_EQ(d.typev(), "?");
  EXPECT_EQ(d.name(), "?");
  EXPECT_EQ(plx_declaration_constants("t", "n").values(), (std::array<String, 6>{}));
}

TEST(ConstantRecord, IndexOutOfRangeIsReported) {
  plx_declaration_constants c("integer", "N");
  // Index 5 is the last of the six valid slots.
  c.value(5, "five");
  EXPECT_EQ(c.value(5), "five");

  // Each refusal is one line to the sink, as batch mode prints it on the terminal.
  for (int bad : {-1, 6, 100}) {
    std::ostringstream said;
    EXPECT_EQ(c.value(bad, plx_line_sink(said)), "???");
    EXPECT_EQ(said.str(), "internal error in plx_declaration_constants::value(int)! \n");

    said.str("");
    // The setter reports its own line for a bad index and writes nothing.
    c.value(bad, "x", plx_line_sink(said));
    EXPECT_EQ(said.str(), "internal error in plx_declaration_constants::value(int,String)! \n");
  }
  // After the refused writes, only slot 5 holds a value.
  EXPECT_EQ(c.values(), (std::array<String, 6>{"", "", "", "", "", "five"}));

  // An index in range has nothing to say.
  std::vector<String> lines;
  // Any callable taking a String works as a sink. Here each line is collected so that silence can
  // be checked.
  const plx_warning_sink sink = [&](const String& line) { lines.push_back(line); };
  EXPECT_EQ(c.value(5, sink), "five");
  c.value(0, "zero", sink);
  EXPECT_EQ(c.value(0, sink), "zero");
  EXPECT_TRUE(lines.empty());
}

TEST(RunRecord, EqualityIgnoresInterfaces) {
  const std::list<plx_declaration_variables> in{{"bool", "a"}}, out{{"integer", "b"}};
  const plx_declaration_progs r("/charts", "door", "door_ctl", in, {}, out);
  EXPECT_EQ(r.chemin(), "/charts");
  EXPECT_EQ(r.nom_fichier(), "door");
  EXPECT_EQ(r.nom_module(), "door_ctl");
  EXPECT_EQ(r.my_inputs_list(), in);
  EXPECT_TRUE(r.my_sensors_list().empty());
  EXPECT_EQ(r.my_outputs_list(), out);

  // Equality compares only the path, the file name and the module name. Records with different
  // inputs, sensors and outputs still compare equal.
  EXPECT_EQ(r, plx_declaration_progs("/charts", "door", "door_ctl", {}, {}, {}));
  EXPECT_FALSE(r == plx_declaration_progs("/other", "door", "door_ctl", in, {}, out));
  EXPECT_FALSE(r == plx_declaration_progs("/charts", "door2", "door_ctl", in, {}, out));
  EXPECT_FALSE(r == plx_declaration_progs("/charts", "door", "door", in, {}, out));

  const plx_declaration_progs d;
  EXPECT_EQ(d.chemin(), "?");
  EXPECT_EQ(d.nom_fichier(), "?");
  EXPECT_EQ(d.nom_module(), "?");

  plx_declaration_progs copy;
  copy = r;
  EXPECT_EQ(copy.my_outputs_list(), out);
}

struct renaming_case {
  const char* text;
  const char* signal;
  const char* expected;
};

class RenamingSignal : public testing::TestWithParam<renaming_case> {};

TEST_P(RenamingSignal, GivesTheActualName) {
  const renaming_case& c = GetParam();
  // Ident 0 makes this a run, and the test then reads renaming_signal straight from the instance.
  const plx_run_instance run(0, c.text);
  EXPECT_EQ(run.renaming_signal(c.signal), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenamingSignal,
    testing::Values(renaming_case{"X1\\A,Y\\B", "A", "X1"}, renaming_case{"X1\\A,Y\\B", "B", "Y"},
                    renaming_case{"X1\\A,Y\\B", "C", "C"},
                    // Found at position 0: not renamed.
                    renaming_case{"A\\B", "A", "A"}, renaming_case{"B\\A", "A", "B"},
                    // Whole words only: A is not found inside AB.
                    renaming_case{"X\\AB,Y\\A", "A", "Y"}, renaming_case{"", "A", "A"},
                    // No backslash above position 0 before the token.
                    renaming_case{"\\A", "A", "A"}, renaming_case{"X,A", "A", "A"},
                    // Blanks around items are kept as typed.
                    renaming_case{"P\\Q, R S\\T", "T", " R S"},
                    renaming_case{"a_1\\x,b_2\\y,c_3\\z", "z", "c_3"}));

TEST(RunInstance, FieldsAndDefault) {
  // A default instance has ident -1 and empty renaming text. Each field is set through a
  // one-argument overload of its getter's name.
  plx_run_instance none;
  EXPECT_EQ(none.ident(), -1);
  EXPECT_EQ(none.renaming(), "");
  none.ident(3);
  none.renaming("U\\V");
  EXPECT_EQ(none.ident(), 3);
  EXPECT_EQ(none.renaming(), "U\\V");
  EXPECT_EQ(none.renaming_signal("V"), "U");
}

} // namespace
