// parse_visusynccharts on real files: the lift example, a missing file and a
// file with a syntax error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "chartfile/user_read.hpp"
#include "stream_recorder.hpp"
#include "view/view_reader.hpp"

namespace {

namespace fs = std::filesystem;

// A fixture that gives each test its own folder under the test temp directory, so the copied chart
// and the log the reader writes beside it never meet another test's files.
class ViewReaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name make the folder unique across parallel test processes and
    // across the tests of one run.
    dir = fs::path(::testing::TempDir()) /
          ("pellox_view_reader_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  // This removes the copied chart, any broken file written and the reader's log together.
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;

  // A read whose progress and messages go, in order, into `said`, a line each,
  // as the terminal would show them.
  std::unique_ptr<visusynccharts> read_telling(const fs::path& file) {
    plx_read_options options;
    // Each progress line is appended to `said` with a newline, as a terminal would print it.
    options.progress = [this](const String& line) { said += line + "\n"; };
    // Messages share the progress sink, so `said` keeps both kinds in the order the reader emitted
    // them.
    options.messages = options.progress;
    // Only the view is kept, so a failed read shows up here as a null pointer.
    return parse_visusynccharts(file.string(), options).view;
  }
  String said;
};

TEST_F(ViewReaderTest, ReadsTheLiftExampleIntoAView) {
  // A copy: the reader writes its log next to the chart.
  const fs::path file = dir / "lift.plx";
  // copy_file fails if the target exists, which the fresh per-test folder rules out.
  fs::copy_file(fs::path(PELLOX_SOURCE_DIR) / "examples" / "lift.plx", file);
  String out;
  std::unique_ptr<visusynccharts> view;
  {
    // The recorder captures std::cout only while it is in scope, so its text is taken before the
    // block closes.
    const test_streams::stream_recorder terminal(std::cout);
    view = read_telling(file);
    out = terminal.text();
  }
  const String err = said;
  ASSERT_NE(view, nullptr) << err;
  // On success the sinks hear a single progress line and no message.
  EXPECT_EQ(err, "ouverture de " + file.string() + "\n");
  EXPECT_EQ(out, "");
  EXPECT_TRUE(fs::exists(dir / "lift.plx.log"));
  EXPECT_EQ(view->mon_nom_module(), "lift");
  EXPECT_EQ(view->mon_modele(), plx_tpen_fichier::model_synccharts);
  EXPECT_EQ(view->nbr_etats(), 6);
  EXPECT_EQ(view->nbr_transitions(), 9);
  // The counter matches the six states read from the file.
  EXPECT_EQ(view->state_counter(), 6);
  EXPECT_EQ(view->ma_table_etats()[5].mon_type(), plx_tpen_etat::kind_final);
  // Read charts have their components and transition lists.
  EXPECT_EQ(view->mes_composantes().size(), 1u);
  EXPECT_EQ(view->ma_table_etats()[0].mes_transitions_post().size(), 2u);
  EXPECT_EQ(view->scale(), 30);
  // A read view has no sheet until it is attached to a window with fl_add_visusynccharts.
  EXPECT_EQ(view->sheet(), nullptr);
}

TEST_F(ViewReaderTest, AMissingFileGivesNoView) {
  std::unique_ptr<visusynccharts> view = read_telling(dir / "none.plx");
  const String err = said;
  EXPECT_EQ(view, nullptr);
  // find is used rather than equality, because the message may sit among other lines.
  EXPECT_NE(err.find("FILE NOT FOUND !"), String::npos) << err;
}

TEST_F(ViewReaderTest, ASyntaxErrorGivesNoView) {
  const fs::path file = dir / "broken.plx";
  // The temporary stream is flushed and closed at the end of this statement, before the read opens
  // the file.
  std::ofstream(file) << "Name: broken : synccharts_model:;\nType: boolean\n";
  std::unique_ptr<visusynccharts> view = read_telling(file);
  const String err = said;
  EXPECT_EQ(view, nullptr);
  EXPECT_NE(err.find("ERROR about loading file : " + file.string()), String::npos) << err;
}

// The editor's Load: the view, or the one message the run dialog also gives.
TEST_F(ViewReaderTest, TheReadForAUserSaysWhatTheRunDialogSays) {
  const fs::path broken = dir / "broken.plx";
  std::ofstream(broken) << "Name: broken : synccharts_model:;\nType: boolean\n";
  fs::copy_file(fs::path(PELLOX_SOURCE_DIR) / "examples" / "lift.plx", dir / "lift.plx");
  // The four inputs are a missing file, a folder, a syntax error and a valid chart.
  for (const fs::path& file : {dir / "none.plx", dir, broken, dir / "lift.plx"}) {
    SCOPED_TRACE(file.string());
    const plx_user_read expected = plx_read_for_user(file.string());
    plx_view_read_result read = parse_visusynccharts_for_user(file.string());
    EXPECT_EQ(read.message, expected.message);
    EXPECT_EQ(read.failure, expected.failure);
    // ASSERT ends this iteration on a mismatch, so a null expected.chart is never dereferenced
    // below.
    ASSERT_EQ(read.view != nullptr, expected.chart != nullptr);
    if (read.view != nullptr) {
      EXPECT_EQ(read.view->nbr_etats(), expected.chart->nbr_etats());
      EXPECT_EQ(read.view->state_counter(), 6);
    }
  }
  // This shows the loop compared a genuine syntax failure, not only unreadable ones.
  EXPECT_EQ(plx_read_for_user(broken.string()).failure, plx_read_failure::syntax);
}

// The form that tells why: the reader's kind, reason and line, through the sinks.
TEST_F(ViewReaderTest, TheResultSaysWhyAndTheSinksHearIt) {
  const fs::path broken = dir / "broken.plx";
  std::ofstream(broken) << "Name: broken : synccharts_model:;\nType: boolean\n";
  struct read_case {
    fs::path file;
    plx_read_failure failure;
    const char* message_start;
    int line;
    String last_message;
  };
  const read_case cases[] = {
      {dir / "none.plx", plx_read_failure::unreadable, "FILE NOT FOUND !", 0, "FILE NOT FOUND !"},
      {dir, plx_read_failure::unreadable, "FILE NOT FOUND !", 0, "FILE NOT FOUND !"},
      {broken, plx_read_failure::syntax, "syntax error", 3,
       "ERROR about loading file : " + broken.string()},
  };
  for (const read_case& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::vector<String> progress;
    std::vector<String> messages;
    plx_read_options options;
    options.progress = [&](const String& line) { progress.push_back(line); };
    options.messages = [&](const String& line) { messages.push_back(line); };
    plx_view_read_result read = parse_visusynccharts(c.file.string(), options);
    // The result converts to false whenever the read failed.
    EXPECT_FALSE(read);
    EXPECT_EQ(read.view, nullptr);
    EXPECT_EQ(read.failure, c.failure);
    // rfind with position 0 returns 0 only when the message starts with the given prefix.
    EXPECT_EQ(read.message.rfind(c.message_start, 0), 0u) << read.message;
    EXPECT_EQ(read.line, c.line);
    // Even a failed read sends exactly one progress line before failing.
    EXPECT_EQ(progress, (std::vector<String>{"ouverture de " + c.file.string()}));
    ASSERT_FALSE(messages.empty());
    // Only the last message is checked, because earlier messages may vary.
    EXPECT_EQ(messages.back(), c.last_message);
  }

  fs::copy_file(fs::path(PELLOX_SOURCE_DIR) / "examples" / "lift.plx", dir / "lift.plx");
  std::vector<String> messages;
  plx_read_options options;
  // The progress sink is left unset, so a read must proceed without one.
  options.messages = [&](const String& line) { messages.push_back(line); };
  plx_view_read_result read = parse_visusynccharts((dir / "lift.plx").string(), options);
  ASSERT_TRUE(read);
  EXPECT_EQ(read.failure, plx_read_failure::none);
  EXPECT_EQ(read.message, "");
  EXPECT_EQ(read.view->nbr_etats(), 6);
  EXPECT_EQ(read.view->state_counter(), 6);
  // A successful read sends nothing to the message sink.
  EXPECT_TRUE(messages.empty());
}

} // namespace
