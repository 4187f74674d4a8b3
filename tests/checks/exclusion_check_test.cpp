// The "IO and other signals" check: names under two roles, then pre coherence.
#include <vector>

#include <gtest/gtest.h>

#include "chart_builder.hpp"
#include "model/plx_tpen_fichier.hpp"

namespace {

using checks_test::chart_of_model;
using checks_test::sig;

// Every table the exclusion check reads. Designated initializers let a case name only the tables
// it fills; the others stay empty.
struct declarations {
  std::vector<plx_declaration_variables> inputs{}, outputs{}, locals{}, variables{}, sensors{};
  std::vector<plx_declaration_pres> pres{};
  std::vector<plx_declaration_constants> constants{};
};

// The model is set before the tables so that setting it cannot drop any of them; each table is
// then replaced whole by the case's vector.
plx_tpen_fichier chart_with(int model, const declarations& d) {
  plx_tpen_fichier chart = chart_of_model(model);
  chart.ma_table_inputs() = d.inputs;
  chart.ma_table_outputs() = d.outputs;
  chart.ma_table_locals() = d.locals;
  chart.ma_table_variables() = d.variables;
  chart.ma_table_sensors() = d.sensors;
  chart.ma_table_pres() = d.pres;
  chart.ma_table_constants() = d.constants;
  return chart;
}

// One row: model, declarations, the exact report expected and the result, 1 for an empty report
// and 0 otherwise.
struct exclusion_case {
  const char* name;
  int model;
  declarations decls;
  // Each message begins with a line feed and the last one has none after it, so an empty report is
  // "".
  const char* report;
  int result;
};

// Makes GoogleTest name a failing case instead of dumping its bytes.
void PrintTo(const exclusion_case& c, std::ostream* os) {
  *os << c.name;
}

class ExclusionCheck : public testing::TestWithParam<exclusion_case> {};

TEST_P(ExclusionCheck, ReportAndResult) {
  const exclusion_case& c = GetParam();
  const plx_tpen_fichier chart = chart_with(c.model, c.decls);
  // Stale text before the call proves the check replaces the report.
  String report = "left over from an earlier check";
  EXPECT_EQ(chart.test_exclusion_ES_et_coherence_type_definition_pre(report), c.result);
  EXPECT_EQ(report, c.report);
}

// A pre named prename that holds the previous value of actual, with initial as its initial
// constant. The default "---" is taken as no initial value: PureSignalWithoutInitialValue passes
// with it, and ValuedSignalWithoutInitialValue reports an undefined constant.
const plx_declaration_pres pre_of(const char* prename, const char* actual,
                                  const char* initial = "---") {
  return plx_declaration_pres(prename, actual, initial);
}

// Pairs are reported in the role order input, output, local, variable, sensor, pre, by the first
// role's records in table order, then by the second role's. Names match only exactly, so case and
// trailing blanks differ. A repeat within one role is no clash, but a name twice in the second
// role gives two lines. Constants take no part, and a pre clashes only through its own name, not
// the signal it follows.
const exclusion_case exclusion_cases[] = {
    {"UndefinedModelChecksNothing", -1, {.inputs = {sig("A")}, .outputs = {sig("A")}}, "", 1},
    {"NoClashNoPre", 2, {.inputs = {sig("a")}, .outputs = {sig("b")}, .locals = {sig("c")}}, "", 1},
    {"InputAndOutput",
     0,
     {.inputs = {sig("A")}, .outputs = {sig("A", "integer")}},
     "\nSignal \"A\" is defined as input and output",
     0},
    {"InputOutputAndLocalInPairOrder",
     2,
     {.inputs = {sig("X")}, .outputs = {sig("X")}, .locals = {sig("X")}},
     "\nSignal \"X\" is defined as input and output"
     "\nSignal \"X\" is defined as input and local"
     "\nSignal \"X\" is defined as output and local",
     0},
    // One name in all six roles shows every pair, its suffix and its place.
    {"EveryPairWithItsSuffix",
     3,
     {.inputs = {sig("s")},
      .outputs = {sig("s")},
      .locals = {sig("s")},
      .variables = {sig("s")},
      .sensors = {sig("s")},
      .pres = {pre_of("s", "t")}},
     "\nSignal \"s\" is defined as input and output"
     "\nSignal \"s\" is defined as input and local"
     "\nSignal \"s\" is defined as input and variable"
     "\nSignal \"s\" is defined as input and sensor"
     "\nSignal \"s\" is defined as input and pre"
     "\nSignal \"s\" is defined as output and local"
     "\nSignal \"s\" is defined as output and variable"
     "\nSignal \"s\" is defined as output and sensor"
     "\nSignal \"s\" is defined as output and pre"
     "\nSignal \"s\" is defined as local and variable"
     "\nSignal \"s\" is defined as local and sensor"
     "\nSignal \"s\" is defined as local and pre"
     "\nSignal \"s\" is defined as variables and sensor"
     "\nSignal \"s\" is defined as variables and pre"
     "\nSignal \"s\" is defined as sensor and pre",
     0},
    // Every clash of the first input comes before any clash of the second.
    {"OuterRecordBeforeLaterRoles",
     2,
     {.inputs = {sig("A"), sig("B")}, .outputs = {sig("B")}, .locals = {sig("A")}},
     "\nSignal \"A\" is defined as input and local"
     "\nSignal \"B\" is defined as input and output",
     0},
    {"OutputsAfterAllInputs",
     2,
     {.inputs = {sig("B")}, .outputs = {sig("A"), sig("B")}, .locals = {sig("A")}},
     "\nSignal \"B\" is defined as input and output"
     "\nSignal \"A\" is defined as output and local",
     0},
    {"TwiceInTheOtherRoleTwoBlocks",
     2,
     {.inputs = {sig("A")}, .outputs = {sig("A"), sig("A")}},
     "\nSignal \"A\" is defined as input and output"
     "\nSignal \"A\" is defined as input and output",
     0},
    {"TwiceInOneRoleIsNotAClash", 2, {.inputs = {sig("A"), sig("A")}}, "", 1},
    {"NamesCompareExactly", 2, {.inputs = {sig("a")}, .outputs = {sig("A"), sig("a ")}}, "", 1},
    {"ConstantOfTheSameNameIsNotAClash",
     2,
     {.inputs = {sig("k")}, .constants = {plx_declaration_constants("integer", "k")}},
     "",
     1},
    {"PreNameLikeAnInput",
     2,
     {.inputs = {sig("A"), sig("B")}, .pres = {pre_of("A", "B")}},
     "\nSignal \"A\" is defined as input and pre",
     0},
    {"PreOfAnInputIsNotAClash", 2, {.inputs = {sig("A")}, .pres = {pre_of("pA", "A")}}, "", 1},
};

// Model -1 is the only one here that checks nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ExclusionCheck, testing::ValuesIn(exclusion_cases),
                         [](const auto& info) { return String(info.param.name); });

// After the exclusions, each pre is checked against the type of the signal it follows. A pure
// signal must have no initial constant; a valued one needs a constant of exactly that name and of
// the same type. The first constant of the name decides. When the signal is found only as a
// variable or sensor, or is not declared at all, nothing is reported. For a name that is both
// input and output the input's type is used, and for one that is both output and local the local's
// type.
const exclusion_case coherence_cases[] = {
    {"PureSignalWithoutInitialValue",
     2,
     {.inputs = {sig("A")}, .pres = {pre_of("pA", "A")}},
     "",
     1},
    {"PureSignalWithAnInitialValue",
     2,
     {.inputs = {sig("A")},
      .pres = {pre_of("pA", "A", "zero")},
      .constants = {plx_declaration_constants("pure", "zero")}},
     "\nSignal \"A\" is a pure signal: no constant have to be associated to the signal \"pA\"",
     0},
    {"ValuedSignalWithoutInitialValue",
     2,
     {.inputs = {sig("A", "integer")}, .pres = {pre_of("pA", "A")}},
     "\nUndefined constant about pre signal \"pA\" or signal \"A\" should be pure",
     0},
    {"ValuedSignalWithAnUndeclaredConstant",
     2,
     {.locals = {sig("L", "integer")},
      .pres = {pre_of("pL", "L", "zero")},
      .constants = {plx_declaration_constants("integer", "Zero")}},
     "\nUndefined constant about pre signal \"pL\" or signal \"L\" should be pure",
     0},
    {"ConstantOfTheSignalsType",
     2,
     {.outputs = {sig("O", "integer")},
      .pres = {pre_of("pO", "O", "zero")},
      .constants = {plx_declaration_constants("integer", "zero")}},
     "",
     1},
    {"ConstantOfAnotherType",
     2,
     {.inputs = {sig("B", "integer")},
      .pres = {pre_of("pB", "B", "zero")},
      .constants = {plx_declaration_constants("boolean", "zero")}},
     "\nAbout the pre signal \"pB\": Type \"boolean\" of the constant \"zero\" is not "
     "corresponding "
     "with the type \"integer\" of the signal \"B\"",
     0},
    // The first constant of that name decides.
    {"FirstConstantOfTheNameDecides",
     2,
     {.inputs = {sig("B", "integer")},
      .pres = {pre_of("pB", "B", "zero")},
      .constants = {plx_declaration_constants("integer", "zero"),
                    plx_declaration_constants("boolean", "zero")}},
     "",
     1},
    {"ActualOnlyAVariable",
     3,
     {.variables = {sig("V", "integer")}, .pres = {pre_of("pV", "V", "zero")}},
     "",
     1},
    {"ActualOnlyASensor",
     3,
     {.sensors = {sig("S", "integer")}, .pres = {pre_of("pS", "S")}},
     "",
     1},
    {"ActualNotDeclared", 2, {.pres = {pre_of("pX", "X", "zero")}}, "", 1},
    // The input's record is found before the output's: its type is the one used.
    {"InputTypeWinsOverOutput",
     2,
     {.inputs = {sig("A", "integer")},
      .outputs = {sig("A", "boolean")},
      .pres = {pre_of("pA", "A", "t")},
      .constants = {plx_declaration_constants("boolean", "t")}},
     "\nSignal \"A\" is defined as input and output"
     "\nAbout the pre signal \"pA\": Type \"boolean\" of the constant \"t\" is not corresponding "
     "with the type \"integer\" of the signal \"A\"",
     0},
    {"LocalTypeWinsOverOutput",
     2,
     {.outputs = {sig("A", "integer")}, .locals = {sig("A")}, .pres = {pre_of("pA", "A")}},
     "\nSignal \"A\" is defined as output and local",
     0},
    // Exclusions first, then the pres in table order.
    {"ExclusionsBeforePresInPreOrder",
     2,
     {.inputs = {sig("A"), sig("B", "integer"), sig("C")},
      .outputs = {sig("A")},
      .pres = {pre_of("pB", "B"), pre_of("pC", "C", "zero")},
      .constants = {plx_declaration_constants("integer", "zero")}},
     "\nSignal \"A\" is defined as input and output"
     "\nUndefined constant about pre signal \"pB\" or signal \"B\" should be pure"
     "\nSignal \"C\" is a pure signal: no constant have to be associated to the signal \"pC\"",
     0},
    // A signal both input and output, and a pre whose initial constant has another
    // type than its signal: both are reported, the clash first.
    {"InputOutputClashAndMistypedConstant",
     2,
     {.inputs = {sig("A"), sig("B", "integer")},
      .outputs = {sig("A")},
      .pres = {pre_of("pA", "B", "zero")},
      .constants = {plx_declaration_constants("boolean", "zero")}},
     "\nSignal \"A\" is defined as input and output"
     "\nAbout the pre signal \"pA\": Type \"boolean\" of the constant \"zero\" is not "
     "corresponding "
     "with the type \"integer\" of the signal \"B\"",
     0},
};

// The same fixture and check under a second prefix, so these names need only be unique among
// themselves.
INSTANTIATE_TEST_SUITE_P(PreCoherence, ExclusionCheck, testing::ValuesIn(coherence_cases),
                         [](const auto& info) { return String(info.param.name); });

} // namespace
