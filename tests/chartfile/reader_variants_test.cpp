// Reading the current chart file syntax and each older one: every variant is a
// small file under data/ and must read back as exactly the chart described.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "chartfile/reader.hpp"
#include "reader_support.hpp"
#include "test_files.hpp"

namespace {

using reader_test::data_file;
using reader_test::describe;
using test_files::read_file;

struct variant_case {
  const char* file;
  const char* messages; // on the error stream
  const char* chart;    // describe() of the chart read
};

const variant_case variants[] = {
    {"reader_current.plx", "",
     R"c(module lift model 3 encapsulated 0
types boolean integer
input call:boolean
input floor:integer
sensor temp:integer
output Stop:
output Go:boolean
local busy:boolean
variable count:integer
run "../lib" "counter" "COUNTER" in [tick:boolean reset:boolean] sensors [] out [done:boolean]
run "lib" "motor" "MOTOR" in [] sensors [] out []
function integer add(integer,integer)
function boolean ready()
constant integer MAX "10" "10U" "to_unsigned(10, 8)" "10" "10" "10"
constant boolean ON "" "" "" "" "" ""
pre pcall call ---
pre pfloor floor zero
action "emit Stop"
action "emit Go(floor)"
state 0 kind 1 "Idle" at 10,5 d 1 run -1 "" actions [] post [1] pre [0]
state 1 kind 1 "Moving" at 20.5,5 d 2.05882 run 0 "tick\call" actions [1 1] post [2] pre [1]
state 2 kind 2 "Done" at 30,-5.25 d 1 run -1 "" actions [0] post [3] pre [2]
transition 0 -1->0 kind 1 priority 0 "" label 8,3 points [] actions []
transition 1 0->1 kind 0 priority 1 "call" label 15,4 points [15 4.5] actions [1]
transition 2 1->2 kind 3 priority -1 "" label 25,7 points [22 6 25 6.25] actions [0 1]
transition 3 2->-1 kind 2 priority 0 "not call" label 32,5 points [] actions []
components [0 1 2]
)c"},
    // The number 1 in place of the model keyword is the Light Esterel model.
    {"reader_model_number.plx", "",
     R"c(module counter model 2 encapsulated 0
types boolean
input tick:boolean
state 0 kind 1 "Zero" at 2,2 d 1 run -1 "" actions [] post [] pre [0]
transition 0 -1->0 kind 1 priority 0 "" label 1,1 points [] actions []
components [0]
)c"},
    // Files before the pre values: no "Pre:" section, no pres.
    {"reader_no_pre.plx", "",
     R"c(module blink model 2 encapsulated 0
types integer
output led:
constant integer PERIOD "4" "" "" "" "" ""
action "emit led"
state 0 kind 1 "Off" at 1,1 d 1 run -1 "" actions [0] post [0] pre []
state 1 kind 1 "On" at 4,1 d 1 run -1 "" actions [] post [] pre [0]
transition 0 0->1 kind 1 priority 0 "" label 2.5,0.5 points [] actions [0]
components [0 1]
)c"},
    // Files before the action table: the outputs' names are the actions.
    {"reader_no_pre_action.plx",
     "Construction de la table des actions a partir de celle des outputs...\n",
     R"c(module gate model 3 encapsulated 0
types
input open:
output a:
output b:integer
action "a"
action "b"
state 0 kind 1 "Shut" at 1,1 d 1 run -1 "" actions [1] post [0] pre []
state 1 kind 1 "Open" at 5,1 d 1 run -1 "" actions [0 1] post [] pre [0]
transition 0 0->1 kind 1 priority 1 "open" label 3,0 points [] actions [0]
components [0 1]
)c"},
    // The oldest header: inputs, outputs, locals and runs only.
    {"reader_v0.plx", "",
     R"c(module ancient model 0 encapsulated 0
types
input go:
output done:
run "lib" "sub" "SUB" in [] sensors [] out []
state 0 kind 1 "A" at 0,0 d 1 run -1 "" actions [] post [0] pre []
state 1 kind 2 "B" at 3,0 d 1 run -1 "" actions [] post [] pre [0]
transition 0 0->1 kind 0 priority 0 "go" label 1.5,1 points [] actions []
components
)c"},
    // Runs without interface: "directory/file": module (a path without "/" is all
    // directory) and "directory": file: module.
    {"reader_old_runs.plx", "",
     R"c(module host model 3 encapsulated 0
types
run "../lib" "counter" "COUNTER" in [] sensors [] out []
run "motors" "fan" "FAN" in [] sensors [] out []
run "plain" "" "SOLO" in [] sensors [] out []
state 0 kind 1 "Count" at 0,0 d 2.05882 run 0 "" actions [] post [0] pre []
state 1 kind 1 "Blow" at 4,0 d 1 run 1 "on\go" actions [] post [1] pre [0]
state 2 kind 1 "Alone" at 8,0 d 1.17647 run 2 "" actions [] post [] pre [1]
transition 0 0->1 kind 1 priority 0 "" label 2,1 points [] actions []
transition 1 1->2 kind 1 priority 0 "" label 6,1 points [] actions []
components [0 1 2]
)c"},
    // States without run and actions.
    {"reader_states_no_run.plx", "",
     R"c(module plain model 1 encapsulated 0
types
state 0 kind 1 "First" at 1,2 d 1 run -1 "" actions [] post [0] pre []
state 1 kind 2 "Last" at 3.5,-2 d 1 run -1 "" actions [] post [] pre [0]
transition 0 0->1 kind 0 priority 0 "" label 2,0 points [] actions []
components [0 1]
)c"},
    // Transitions with and without kind and priority: a missing kind is weak (0),
    // a missing priority 0.
    {"reader_transitions_old.plx", "",
     R"c(module moves model 3 encapsulated 0
types
input a:
input b:
action "emit x"
state 0 kind 1 "S0" at 0,0 d 1 run -1 "" actions [] post [0 2] pre [1 2 3]
state 1 kind 1 "S1" at 4,0 d 1 run -1 "" actions [] post [1] pre [0]
transition 0 0->1 kind 2 priority 3 "a" label 2,1 points [1 1] actions [0]
transition 1 1->0 kind 0 priority 4 "b" label 2,-1 points [3 -1 2 -1.5] actions []
transition 2 0->0 kind 3 priority 0 "a and b" label 0,2 points [] actions [0 0]
transition 3 -1->0 kind 0 priority 0 "" label -1,0 points [] actions []
components [0 1]
)c"},
    // An interface-only chart: the flag, no states, no transitions.
    {"reader_encapsulation.plx", "",
     R"c(module iface model 3 encapsulated 1
types boolean
input req:boolean
output ack:boolean
components
)c"},
};

class reader_variant : public testing::TestWithParam<variant_case> {};

TEST_P(reader_variant, reads_the_chart_the_file_describes) {
  const variant_case& c = GetParam();
  temp_dir dir;
  const std::string file = dir / c.file;
  std::filesystem::copy_file(data_file(c.file), file);
  std::ostringstream out;
  std::ostringstream err;
  const std::unique_ptr<plx_tpen_fichier> chart = parse(file, out, err);
  ASSERT_NE(chart, nullptr) << err.str();
  EXPECT_EQ(describe(*chart), c.chart);
  EXPECT_EQ(err.str(), c.messages);
  EXPECT_EQ(out.str(), "reading " + file + "\n");
  EXPECT_TRUE(chart->identifiers_valid());
}

INSTANTIATE_TEST_SUITE_P(files, reader_variant, testing::ValuesIn(variants),
                         [](const testing::TestParamInfo<variant_case>& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

// The trace of a small file with carriage returns, bytes above 127 and a stray
// point: one line per rule reduced, the skipped bytes where the scanner met them.
TEST(reader_trace, log_is_the_trace_of_the_parse_byte_for_byte) {
  temp_dir dir;
  const std::string file = dir / "tiny.plx";
  std::filesystem::copy_file(data_file("reader_trace.plx"), file);
  test_files::write_file(file + ".log",
                         "the trace of an earlier read, much longer than this one\n");
  std::ostringstream out;
  std::ostringstream err;
  const std::unique_ptr<plx_tpen_fichier> chart = parse(file, out, err);
  ASSERT_NE(chart, nullptr) << err.str();
  EXPECT_EQ(read_file(file + ".log"), read_file(data_file("reader_trace.expected.log")));
  // The accented input name lost its accented bytes; ".5" is a skipped point and 5.
  EXPECT_EQ(chart->ma_table_inputs().at(0).nom(), "t");
  EXPECT_EQ(chart->ma_table_etats().at(0).ma_posx(), 5);
}

// A read asked to write nothing reads the same chart and leaves the folder as it
// was: no log, not even an emptied earlier one.
TEST(reader_trace, a_read_without_log_touches_no_file) {
  temp_dir dir;
  const std::string file = dir / "tiny.plx";
  std::filesystem::copy_file(data_file("reader_trace.plx"), file);
  const std::string earlier = "the trace of an earlier read\n";
  test_files::write_file(file + ".log", earlier);
  plx_read_options quiet;
  quiet.write_log = false;
  const plx_read_result read = parse(file, quiet);
  ASSERT_TRUE(read) << read.message;
  EXPECT_EQ(read.chart->ma_table_inputs().at(0).nom(), "t");
  EXPECT_EQ(read_file(file + ".log"), earlier);
  const plx_read_result missing = parse(dir / "missing.plx", quiet);
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.message, "FILE NOT FOUND !");
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.plx.log"));
}

// Old files numbered the models without the Parallel Automata one.
TEST(reader_model, a_number_in_place_of_the_keyword) {
  const struct {
    const char* number;
    int model;
  } cases[] = {{"0", 0}, {"1", 2}, {"2", 3}, {"-1", -1}, {"-7", -7}, {"3", 4}};
  for (const auto& c : cases) {
    const std::string text = std::string("Name: m : ") + c.number +
                             "; Type: ; Input: ; Sensor: ; Output: ; Local: ; Variable: ; Run: ; "
                             "Function: ; Constant: ; Pre: ; Action: ; Star: ; Transition: ;";
    std::string err;
    const std::unique_ptr<plx_tpen_fichier> chart = reader_test::read_text(text, &err);
    ASSERT_NE(chart, nullptr) << c.number << ": " << err;
    EXPECT_EQ(chart->mon_modele(), c.model) << c.number;
  }
}

// Texts as the chart file holds them: strings keep every byte (line feeds, carriage
// returns, bytes above 127, backslashes, slashes); numbers keep their values, a
// coordinate written as an integer beyond the range of int included.
TEST(reader_values, strings_keep_their_bytes_and_numbers_their_values) {
  const std::string text =
      "Name: m : synccharts_model:; Type: ; Input: ; Sensor: ; Output: ; Local: ; Variable: ; "
      "Run: ; Function: ; Constant: ; Pre: ; Action: \"\", \"two\nlines\r\n\xe9\\\" ; "
      "Star: NS: \"a\nb\" -0.25 007 : -1 : 0 1 ; "
      "Transition: From: 0 To: 0 Type: 1 By: 12345678901,-3.5 : 1.0 -2 10 \"x / y\" / 1 ;";
  std::string err;
  const std::unique_ptr<plx_tpen_fichier> chart = reader_test::read_text(text, &err);
  ASSERT_NE(chart, nullptr) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(describe(*chart), "module m model 3 encapsulated 0\n"
                              "types\n"
                              "action \"\"\n"
                              "action \"two\nlines\r\n\xe9\\\"\n"
                              "state 0 kind 1 \"a\nb\" at -0.25,7 d 1 run -1 \"\" actions [0 1] "
                              "post [0] pre [0]\n"
                              "transition 0 0->0 kind 1 priority 10 \"x / y\" label 1,-2 points "
                              "[1.23457e+10 -3.5] actions [1]\n"
                              "components [0]\n");
  EXPECT_EQ(chart->ma_table_transitions().at(0).liste_positions().front(), 12345678901.0);
}

} // namespace
