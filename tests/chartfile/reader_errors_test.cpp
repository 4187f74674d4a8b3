// Files the reader refuses, and how it says so: syntax errors with the tokens the
// parser expected, identifiers that name nothing, files that cannot be opened or
// read. A refused file gives no chart and leaves the program running.
#include <filesystem>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "chartfile/reader.hpp"
#include "reader_support.hpp"
#include "test_files.hpp"

namespace {

using test_files::read_file;
using test_files::write_file;

const std::string header =
    "Name: m : synccharts_model:;\nType:\n;\nInput:\n;\nSensor:\n;\nOutput:\n;\nLocal:\n;\n"
    "Variable:\n;\nRun:\n;\nFunction:\n;\nConstant:\n;\nPre:\n;\nAction:\n\"a\"\n;\n";

std::string chart_text(const std::string& states, const std::string& transitions) {
  return header + "Star:\n" + states + "\n;\nTransition:\n" + transitions + "\n;\n";
}

struct failure_case {
  const char* what;
  std::string text;
  std::string messages; // before the "ERROR about loading file" line
};

// Reads the text from a file of a fresh folder and checks the refusal.
void expect_refused(const failure_case& c) {
  temp_dir dir;
  const std::string file = dir / "bad.plx";
  write_file(file, c.text);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(parse(file, out, err).chart, nullptr) << c.what;
  EXPECT_EQ(err.str(), c.messages + "ERROR about loading file : " + file + "\n") << c.what;
  EXPECT_EQ(out.str(), "reading " + file + "\n") << c.what;
}

TEST(reader_syntax_error, names_the_token_found_and_up_to_four_expected) {
  const std::string before_constants =
      "Name: m : 1; Type: ; Input: ; Sensor: ; Output: ; Local: ; Variable: ; Run: ; Function: ; ";
  const std::string before_transitions = before_constants + "Constant: ; Pre: ; Action: ; Star: ; ";
  const failure_case cases[] = {
      {"empty file", "", "syntax error, unexpected $end, expecting NAME_TOKEN\n"},
      {"cut after the module name", "Name: m",
       "syntax error, unexpected $end, expecting DEUX_POINTS_TOKEN\n"},
      {"two words without comma", "Name: m : 1; Type: a b",
       "syntax error, unexpected WORD_TOKEN, expecting POINT_VIRGULE_TOKEN or VIRGULE_TOKEN\n"},
      {"header without body", before_constants + "Constant: ;",
       "Construction de la table des actions a partir de celle des outputs...\n"
       "syntax error, unexpected $end, expecting STAR_TOKEN or ENCAPSULATION_TOKEN\n"},
      {"three possible tokens", before_transitions + "Transition: From: 0 To: 0 By: 1,2 /",
       "syntax error, unexpected SLASH_TOKEN, expecting DEUX_POINTS_TOKEN or NUMBER_TOKEN or "
       "DNUMBER_TOKEN\n"},
      // Five tokens may follow the colon of the header: none is named.
      {"more than four possible tokens", "Name: m : ;",
       "syntax error, unexpected POINT_VIRGULE_TOKEN\n"},
      {"text after the last section", before_transitions + "Transition: ; extra",
       "syntax error, unexpected WORD_TOKEN, expecting $end\n"},
      // A double quote inside a condition ends the string early.
      {"double quote in a condition",
       before_transitions + "Transition: From: 0 To: 0 By: : 1 1 0 \"say \"hi\"\" / ;",
       "syntax error, unexpected WORD_TOKEN, expecting SLASH_TOKEN\n"},
      // A keyword must carry its colon: "Name :" is a word and a colon.
      {"blank before a keyword's colon", "Name : m : 1;",
       "syntax error, unexpected WORD_TOKEN, expecting NAME_TOKEN\n"},
  };
  for (const failure_case& c : cases) {
    expect_refused(c);
  }
}

TEST(reader_identifiers, a_chart_naming_what_does_not_exist_is_refused) {
  const std::string one_state = "NS: \"s\" 0 0 : -1 : 0";
  const failure_case cases[] = {
      {"transition source", chart_text(one_state, "From: 5 To: 0 Type: 1 By: : 0 0 0 \"\" / "),
       "transition 0: source state 5 does not exist (the chart has 1 state)\n"},
      {"transition target", chart_text(one_state, "From: 0 To: -2 Type: 1 By: : 0 0 0 \"\" / "),
       "transition 0: target state -2 does not exist (the chart has 1 state)\n"},
      // Beyond the range of int: the largest int, never a small valid identifier.
      {"huge source", chart_text(one_state, "From: 4294967296 To: 0 Type: 1 By: : 0 0 0 \"\" / "),
       "transition 0: source state 2147483647 does not exist (the chart has 1 state)\n"},
      {"state action", chart_text("NS: \"s\" 0 0 : -1 : 0 1", ""),
       "state 0: action 1 does not exist (the chart has 1 action)\n"},
      {"transition action", chart_text(one_state, "From: 0 To: 0 Type: 1 By: : 0 0 0 \"\" / -1"),
       "transition 0: action -1 does not exist (the chart has 1 action)\n"},
      {"state run", chart_text("NS: \"s\" 0 0 : 0 \"a\\b\" : ", ""),
       "state 0: run 0 does not exist (the chart has 0 runs)\n"},
  };
  for (const failure_case& c : cases) {
    expect_refused(c);
  }
  // The check comes before the start rule completes the chart: its trace line is
  // not written.
  temp_dir dir;
  const std::string file = dir / "bad.plx";
  write_file(file, cases[0].text);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(parse(file, out, err).chart, nullptr);
  const std::string log = read_file(file + ".log");
  EXPECT_NE(log.find("32 --> corps cree\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("1 --> synccharts cree"), std::string::npos) << log;
}

// A number no double holds would become an infinity or a NaN, which the exports
// would write as garbage and the writer could not save: the read is refused with
// the element and the number, cut to a readable length.
TEST(reader_numbers, a_coordinate_no_double_holds_is_refused) {
  const std::string digits400(400, '9');
  const std::string huge_decimal = std::string(5000, '9') + "." + std::string(5000, '9');
  const failure_case cases[] = {
      {"400 digits as a state's x", chart_text("NS: \"s\" " + digits400 + " 0 : -1 : 0", ""),
       "state 0: x coordinate 99999999999999999999...9999999999 (400 characters) is not a "
       "finite number\n"},
      {"negative as a state's y",
       chart_text("NS: \"s\" 0 0 : -1 : 0,\nFS: \"t\" 1 -" + digits400, ""),
       "state 1: y coordinate -9999999999999999999...9999999999 (401 characters) is not a "
       "finite number\n"},
      {"5000.5000 digits as a point",
       chart_text("NS: \"s\" 0 0 : -1 : 0",
                  "From: 0 To: 0 Type: 1 By: : 0 0 0 \"\" / ,\nFrom: 0 To: 0 Type: 1 By: 1,2 " +
                      huge_decimal + ",3 : 0 0 0 \"\" / "),
       "transition 1: point coordinate 99999999999999999999...9999999999 (10001 characters) is "
       "not a finite number\n"},
      {"label of an old transition",
       chart_text("NS: \"s\" 0 0 : -1 : 0", "From: 0 To: 0 By: : 1 " + digits400 + ".5 \"\" / "),
       "transition 0: label y coordinate 99999999999999999999...99999999.5 (402 characters) is not "
       "a finite number\n"},
  };
  for (const failure_case& c : cases) {
    expect_refused(c);
  }
  // Numbers within the range of double still read, however long.
  std::string err;
  const std::unique_ptr<plx_tpen_fichier> chart = reader_test::read_text(
      chart_text(
          "NS: \"s\" " + std::string(300, '9') + " 0." + std::string(500, '0') + "1 : -1 : 0", ""),
      &err);
  ASSERT_NE(chart, nullptr) << err;
  EXPECT_EQ(chart->ma_table_etats()[0].ma_posx(), 1e300);
  EXPECT_EQ(chart->ma_table_etats()[0].ma_posy(), 0.0);
}

TEST(reader_file, a_missing_file_is_reported_and_its_log_still_rewritten) {
  temp_dir dir;
  const std::string file = dir / "absent.plx";
  write_file(file + ".log", "trace of an earlier read\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(parse(file, out, err).chart, nullptr);
  EXPECT_EQ(out.str(), "reading " + file + "\n");
  EXPECT_EQ(err.str(), "FILE NOT FOUND !\n");
  EXPECT_TRUE(std::filesystem::exists(file + ".log"));
  EXPECT_EQ(read_file(file + ".log"), "");

  // Without an earlier log one is created.
  const std::string other = dir / "other.plx";
  EXPECT_EQ(parse(other, out, err).chart, nullptr);
  EXPECT_TRUE(std::filesystem::exists(other + ".log"));
}

TEST(reader_file, a_folder_given_as_the_chart_is_a_file_that_cannot_be_read) {
  temp_dir dir;
  const std::string folder = dir / "chart.plx";
  std::filesystem::create_directory(folder);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(parse(folder, out, err).chart, nullptr);
  EXPECT_EQ(err.str(), "FILE NOT FOUND !\n");
  EXPECT_EQ(read_file(folder + ".log"), "");
}

TEST(reader_file, a_device_or_a_named_pipe_is_refused_before_it_is_opened) {
  // Opening the pipe would block and reading the device would never end: the
  // test finishing at all is half of what it shows.
  temp_dir dir;
  const std::string pipe = dir / "pipe.plx";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::string file;
    std::string kind;
  } cases[] = {{"/dev/zero", "a device"}, {"/dev/null", "a device"}, {pipe, "a named pipe"}};
  for (const auto& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    const plx_read_result result = parse(c.file, out, err);
    const std::string why = c.file + " is " + c.kind + ", not a chart file: it is not read";
    EXPECT_EQ(result.chart, nullptr) << c.file;
    EXPECT_EQ(result.failure, plx_read_failure::unreadable) << c.file;
    EXPECT_EQ(result.message, why);
    EXPECT_EQ(err.str(), why + "\n");
  }
  // Nothing written beside the pipe either.
  EXPECT_FALSE(std::filesystem::exists(pipe + ".log"));
  // A regular file, a folder and a missing file are not its business.
  EXPECT_EQ(plx_not_a_chart_file(dir / "absent.plx"), "");
  EXPECT_EQ(plx_not_a_chart_file(dir.path().string()), "");
}

// Hands out a text, then fails as a disk does: the stream's read reports an error.
class failing_buffer : public std::streambuf {
public:
  explicit failing_buffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

protected:
  int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
  std::string text_;
};

TEST(reader_file, a_read_error_is_not_taken_for_the_end_of_the_file) {
  // The whole chart was handed out before the error: still refused.
  failing_buffer buffer(chart_text("NS: \"s\" 0 0 : -1 : 0", ""));
  std::istream in(&buffer);
  std::ostringstream log;
  std::ostringstream err;
  const plx_read_result result = parse_stream(in, log, err, "disk.plx");
  EXPECT_EQ(result.chart, nullptr);
  EXPECT_EQ(result.failure, plx_read_failure::unreadable);
  EXPECT_EQ(err.str(), "FILE NOT FOUND !\n");
}

TEST(reader_file, parse_writes_its_progress_on_standard_output) {
  temp_dir dir;
  const std::string file = dir / "tiny.plx";
  std::filesystem::copy_file(reader_test::data_file("reader_trace.plx"), file);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const plx_read_result chart = parse(file);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(chart.chart, nullptr);
  EXPECT_EQ(out, "reading " + file + "\n");
  EXPECT_EQ(err, "");
}

// The caller learns why a read failed without looking at any output: the kind, the
// reason as one line and, for a syntax error, the line of the file where the
// unexpected token starts (a string's own line feeds counted after it).
TEST(reader_result, a_failed_read_gives_its_kind_its_reason_and_its_line) {
  struct result_case {
    const char* what;
    std::string text;
    plx_read_failure kind;
    std::string message;
    int line;
  };
  const result_case cases[] = {
      {"word on the third line", "Name: m : 1;\nType:\na b", plx_read_failure::syntax,
       "syntax error, unexpected WORD_TOKEN, expecting POINT_VIRGULE_TOKEN or VIRGULE_TOKEN", 3},
      {"string over two lines", "Name: m : 1;\nType:\n\"two\nlines\"\n", plx_read_failure::syntax,
       "syntax error, unexpected STRING_TOKEN, expecting POINT_VIRGULE_TOKEN or VIRGULE_TOKEN", 3},
      {"after a string over two lines", chart_text("NS: \"two\nlines\" 0 0 : -1 : 0 x", ""),
       plx_read_failure::syntax,
       "syntax error, unexpected WORD_TOKEN, expecting POINT_VIRGULE_TOKEN or VIRGULE_TOKEN", 27},
      {"end of the file", "Name: m : 1;\n\n", plx_read_failure::syntax,
       "syntax error, unexpected $end, expecting TYPE_TOKEN or INPUT_TOKEN", 3},
      {"identifier", chart_text("NS: \"s\" 0 0 : -1 : 3", ""), plx_read_failure::bad_identifier,
       "state 0: action 3 does not exist (the chart has 1 action)", 0},
      {"number", chart_text("NS: \"s\" 0 " + std::string(400, '1') + " : -1 : 0", ""),
       plx_read_failure::non_finite_number,
       "state 0: y coordinate 11111111111111111111...1111111111 (400 characters) is not a "
       "finite number",
       0},
  };
  for (const result_case& c : cases) {
    SCOPED_TRACE(c.what);
    temp_dir dir;
    const std::string file = dir / "bad.plx";
    write_file(file, c.text);
    // No sinks: the result alone tells.
    const plx_read_result result = parse(file, plx_read_options());
    EXPECT_FALSE(result);
    EXPECT_EQ(result.chart, nullptr);
    EXPECT_EQ(result.failure, c.kind);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.line, c.line);
  }

  temp_dir dir;
  const plx_read_result missing = parse(dir / "absent.plx", plx_read_options());
  EXPECT_EQ(missing.failure, plx_read_failure::unreadable);
  EXPECT_EQ(missing.message, "FILE NOT FOUND !");
  EXPECT_EQ(missing.line, 0);
}

TEST(reader_result, the_sinks_receive_the_lines_batch_mode_prints) {
  temp_dir dir;
  const std::string file = dir / "bad.plx";
  write_file(file, "Name: m : 1;\nType:\na b");
  std::vector<std::string> progress;
  std::vector<std::string> messages;
  plx_read_options options;
  options.progress = [&](const String& line) { progress.push_back(line); };
  options.messages = [&](const String& line) { messages.push_back(line); };
  const plx_read_result result = parse(file, options);
  EXPECT_EQ(result.failure, plx_read_failure::syntax);
  EXPECT_EQ(progress, std::vector<std::string>{"reading " + file});
  EXPECT_EQ(messages,
            (std::vector<std::string>{result.message, "ERROR about loading file : " + file}));
}

TEST(reader_result, a_successful_read_gives_the_chart_and_no_reason) {
  const std::string text =
      "Name: m : 1; Type: ; Input: ; Sensor: ; Output: ; Local: ; Variable: ; Run: ; "
      "Function: ; Constant: ; Pre: ; Action: ; Encapsulation: ;";
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse);
    std::istringstream in(text);
    std::ostringstream log;
    std::vector<std::string> messages;
    plx_read_options options;
    options.messages = [&](const String& line) { messages.push_back(line); };
    options.refuse_encapsulated = refuse;
    plx_read_result result = parse_stream(in, log, "face.plx", options);
    if (!refuse) {
      ASSERT_TRUE(result);
      EXPECT_EQ(result.failure, plx_read_failure::none);
      EXPECT_EQ(result.message, "");
      EXPECT_TRUE(messages.empty());
      // Callers that want only the chart take it from the result.
      const std::unique_ptr<plx_tpen_fichier> chart = std::move(result);
      ASSERT_NE(chart, nullptr);
      EXPECT_EQ(chart->encapsulated(), 1);
    } else {
      // Callers that refuse interface-only charts (the editor) get no chart.
      EXPECT_FALSE(result);
      EXPECT_EQ(result.failure, plx_read_failure::encapsulated);
      EXPECT_EQ(messages,
                (std::vector<std::string>{result.message, "ERROR about loading file : face.plx"}));
    }
  }
}

// The states read draw their generated names from the generator given, which the
// chart read keeps for its new states: reading another chart in between (a run's,
// with the process-wide generator or another one) shifts none of its names.
TEST(reader_names, the_chart_read_keeps_its_generator) {
  const std::string text = chart_text("NS: \"\" 0 0 : -1 : 0,\nNS: \"\" 1 0 : -1 : 0", "");
  plx_read_options options;
  options.names = std::make_shared<plx_name_generator>();
  std::istringstream in(text);
  std::ostringstream log;
  const plx_read_result edited = parse_stream(in, log, "edited.plx", options);
  ASSERT_TRUE(edited) << edited.message;

  for (int i = 0; i < 3; ++i) {
    std::istringstream again(text);
    ASSERT_TRUE(parse_stream(again, log, "run.plx", plx_read_options()));
    std::istringstream other(text);
    plx_read_options own;
    own.names = std::make_shared<plx_name_generator>();
    ASSERT_TRUE(parse_stream(other, log, "run.plx", own));
  }

  plx_name_generator fresh;
  EXPECT_EQ(edited.chart->ma_table_etats()[0].un_nom(), fresh.next());
  EXPECT_EQ(edited.chart->ma_table_etats()[1].un_nom(), fresh.next());
  EXPECT_EQ(plx_tpen_etat(edited.chart->name_generator()).un_nom(), fresh.next());
  EXPECT_EQ(&edited.chart->name_generator(), options.names.get());
}

// A read that fails still draws a generated name for every state it read whole,
// in order, as the states are built: the names of later reads do not depend on
// whether the failure came before or after the states' section ended.
TEST(reader_names, a_failed_read_uses_up_the_names_of_the_states_it_read) {
  struct failing_case {
    const char* what;
    std::string text;
    int states_read;
  };
  const failing_case cases[] = {
      {"syntax error in the third state",
       chart_text("NS: \"\" 0 0 : -1 : 0,\nNS: \"\" 1 0 : -1 : 0,\nNS: \"\" 2", ""), 2},
      {"non-finite coordinate in the second state",
       chart_text("NS: \"\" 0 0 : -1 : 0,\nNS: \"\" " + std::string(400, '9') + " 0", ""), 1},
      {"transition naming no state",
       chart_text("NS: \"\" 0 0 : -1 : 0,\nNS: \"\" 1 0 : -1 : 0",
                  "From: 0 To: 7 Type: 1 By: : 0 0 0 \"\" / "),
       2},
  };
  for (const failing_case& c : cases) {
    SCOPED_TRACE(c.what);
    plx_read_options options;
    options.names = std::make_shared<plx_name_generator>();
    std::istringstream in(c.text);
    std::ostringstream log;
    ASSERT_FALSE(parse_stream(in, log, "failing.plx", options));
    plx_name_generator fresh;
    for (int i = 0; i < c.states_read; ++i) {
      fresh.next();
    }
    EXPECT_EQ(options.names->next(), fresh.next());
  }
}

} // namespace
