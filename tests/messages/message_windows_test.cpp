// gtest comes before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "messages/message_windows.hpp"

#include "../util/temp_dir.hpp"
#include "dialog_driver.hpp"
#include "own_display.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <fstream>
#include <iterator>

namespace {

using dialog_driver::find_labelled;
using dialog_driver::find_widget;
using dialog_driver::press;
using dialog_driver::session;

// Reads the whole file in binary mode, so line endings come back exactly as written. The two
// stream iterators span everything the file buffer yields, and an unopened file yields nothing.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MessageWindowsTest : public ::testing::Test {
protected:
  // Every test of this fixture opens the display first. A fatal assertion in SetUp stops the test
  // body from running, so no dialog is shown without a display.
  void SetUp() override {
    fl_open_display();
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
  }
};

TEST_F(MessageWindowsTest, MessageBoxShowsAPercentAsItIs) {
  std::string shown;
  // The callback receives the dialog window. Hiding it ends the dialog, so fl_show_Smessages can
  // return to the check below.
  session play({[&shown](Fl_Window& dialog) {
    // The box is looked up by its full literal label. If "%s" or "%d" were read as format
    // directives, the shown text would differ, no widget would match, and shown would stay empty.
    Fl_Widget* box = find_labelled(&dialog, "100% done %s %d");
    shown = box != nullptr ? box->label() : "";
    dialog.hide();
  }});
  fl_show_Smessages("100% done %s %d");
  EXPECT_EQ(shown, "100% done %s %d");
}

// One answer to the input prompt: what is typed into the field and the string fl_show_Sinput
// should then return.
struct input_case {
  const char* name;
  const char* typed; // nullptr: the dialog is cancelled
  const char* expected;
};

// Lets gtest print a parameter by its name in failure messages instead of a dump of its bytes.
void PrintTo(const input_case& c, std::ostream* out) {
  *out << c.name;
}

class InputPromptTest : public MessageWindowsTest,
                        public ::testing::WithParamInterface<input_case> {};

TEST_P(InputPromptTest, ReturnsTheTextOrEmptyWhenCancelled) {
  const input_case& c = GetParam();
  std::string preset;
  std::string prompt;
  // Everything is captured by reference, so preset and prompt are filled inside the dialog and
  // checked after fl_show_Sinput returns.
  session play({[&](Fl_Window& dialog) {
    // The first Fl_Input found is taken as the text field. Its value before any typing is the
    // default handed to fl_show_Sinput.
    auto* field = static_cast<Fl_Input*>(
        find_widget(&dialog, [](Fl_Widget* w) { return dynamic_cast<Fl_Input*>(w) != nullptr; }));
    ASSERT_NE(field, nullptr);
    preset = field->value();
    Fl_Widget* shown_prompt = find_labelled(&dialog, "New module name");
    prompt = shown_prompt != nullptr ? shown_prompt->label() : "";
    // A null typed value takes the cancel path: the window's own callback runs, as the close
    // control would run it.
    if (c.typed == nullptr) {
      dialog.do_callback(); // closed: the dialog's cancel
      return;
    }
    // Typing is simulated by setting the field's value. Running the Return button's callback then
    // confirms, as Enter or a click would.
    field->value(c.typed);
    Fl_Widget* ok = find_widget(
        &dialog, [](Fl_Widget* w) { return dynamic_cast<Fl_Return_Button*>(w) != nullptr; });
    ASSERT_NE(ok, nullptr);
    ok->do_callback();
  }});
  // "lift" is the default text and c.expected the answer; the prompt and the preset are checked
  // once the dialog has closed.
  EXPECT_EQ(fl_show_Sinput("New module name", "lift"), c.expected);
  EXPECT_EQ(preset, "lift");
  EXPECT_EQ(prompt, "New module name");
}

// Four answers: plain text, text with a percent directive that must come back unchanged, an empty
// field confirmed, and a cancel that returns empty. The last lambda names each case by its name
// field, so a failure reads, for example, .../cancelled.
INSTANTIATE_TEST_SUITE_P(Answers, InputPromptTest,
                         ::testing::Values(input_case{"typed", "elevator", "elevator"},
                                           input_case{"percent", "50%s", "50%s"},
                                           input_case{"confirmed_empty", "", ""},
                                           input_case{"cancelled", nullptr, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageLinesTest, CutAtLineFeeds) {
  using pellox::message_lines;
  // A final line feed adds no empty last line, so three lines come back here, while an empty line
  // between two others is kept.
  EXPECT_EQ(message_lines("a\nb\nc\n"), (std::vector<String>{"a", "b", "c"}));
  EXPECT_EQ(message_lines("a\n\nb"), (std::vector<String>{"a", "", "b"}));
  // Even empty text yields one empty line, never an empty list.
  EXPECT_EQ(message_lines(""), (std::vector<String>{""}));
}

TEST(AboutTest, CreditsLineNamesTheProgramAndVersion) {
  const String text = pellox::about_text("3.9.0");
  // rfind with position 0 can match only at the start, so this checks that the text begins with
  // the prefix.
  EXPECT_EQ(text.rfind("pellox 3.9.0: ", 0), 0u) << text;
  EXPECT_EQ(text.find('\n'), String::npos);
  EXPECT_EQ(text.back(), '.');
}

// What the long-message window looked like and what it did, seen from inside.
struct big_window_seen {
  // The window's size and the size of the list inside it, in pixels.
  int width = 0, height = 0;
  int list_w = 0, list_h = 0;
  std::vector<std::string> lines;
  std::string title;
  bool modal = false;
};

// Reads the title, modality and size of the window, then of the first Fl_Browser in it. Browser
// lines are numbered from 1, so the loop runs from 1 to size() inclusive.
big_window_seen look_at(Fl_Window& window) {
  big_window_seen seen;
  seen.width = window.w();
  seen.height = window.h();
  seen.title = window.label() != nullptr ? window.label() : "";
  seen.modal = window.modal() != 0;
  auto* list = static_cast<Fl_Browser*>(
      find_widget(&window, [](Fl_Widget* w) { return dynamic_cast<Fl_Browser*>(w) != nullptr; }));
  if (list != nullptr) {
    seen.list_w = list->w();
    seen.list_h = list->h();
    for (int i = 1; i <= list->size(); ++i) {
      seen.lines.emplace_back(list->text(i));
    }
  }
  return seen;
}

TEST_F(MessageWindowsTest, LongMessagesGeometryLinesAndQuit) {
  big_window_seen seen;
  session play({[](Fl_Window& w) { press(w, "Quit"); }});
  // The last argument is called with the window while it is up, so its state is copied out before
  // Quit closes it.
  pellox::show_big_messages("first\n@second\n\nlast\n", 80, pellox::user_dialogs{},
                            [&seen](Fl_Window& window) { seen = look_at(window); });
  EXPECT_EQ(seen.title, "Messages");
  EXPECT_TRUE(seen.modal);
  // With a width of 80, the window is 490 by 570 and the list 480 by 500.
  EXPECT_EQ(seen.width, 490);
  EXPECT_EQ(seen.height, 570);
  EXPECT_EQ(seen.list_w, 480);
  EXPECT_EQ(seen.list_h, 500);
  // The final line feed gives no empty last line, while the empty line in the middle stays.
  // "@second" gains the "@." prefix, which tells Fl_Browser to show the rest of the line as plain
  // text.
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"first", "@.@second", "", "last"}))
      << "a leading \"@\" is shown, not read as a directive";
  EXPECT_EQ(Fl::first_window(), nullptr) << "the window is gone once the call returns";
}

TEST_F(MessageWindowsTest, LongMessagesReturnsWhenClosedOrEscaped) {
  // Runs twice: once with the window's close callback and once with Escape sent as a shortcut.
  // Each run must leave no window behind.
  for (const bool escape : {false, true}) {
    session play({[escape](Fl_Window& w) {
      if (escape) {
        // The keysym is saved and put back, so the faked Escape does not leak into later events.
        const int old_key = Fl::e_keysym;
        Fl::e_keysym = FL_Escape;
        Fl::handle(FL_SHORTCUT, &w);
        Fl::e_keysym = old_key;
      } else {
        w.do_callback(); // the window manager's close control
      }
    }});
    pellox::show_big_messages("report\n", 80, pellox::user_dialogs{});
    EXPECT_EQ(Fl::first_window(), nullptr) << (escape ? "Escape" : "close");
  }
}

TEST_F(MessageWindowsTest, SaveWritesTheTextExactlyAndReportsAFileItCannotWrite) {
  // Three saves are pressed. The first goes to a writable path, the second to a folder that does
  // not exist, and the third finds the list empty and is cancelled. Quit then closes the window.
  temp_dir dir;
  const std::string good = dir / "report.txt";
  const std::string bad = dir / "no-such-folder/report.txt";
  const String report = "line 1\nline 2 100%\nline 3\n";
  std::vector<String> files = {good, bad};
  std::vector<String> told;
  std::vector<pellox::file_request> requests;
  pellox::user_dialogs hooks;
  hooks.choose_file = [&files,
                       &requests](const pellox::file_request& request) -> std::optional<String> {
    requests.push_back(request);
    if (files.empty()) {
      return std::nullopt; // cancelled: nothing written, the window stays
    }
    String next = files.front();
    files.erase(files.begin());
    return next;
  };
  // Error reports go to told instead of a real message box, so exactly one report (for the bad
  // path) is expected.
  hooks.message = [&told](const String& text) { told.push_back(text); };
  session play({[](Fl_Window& w) {
    press(w, "save");
    press(w, "save");
    press(w, "save");
    press(w, "Quit");
  }});
  pellox::show_big_messages(report, 80, hooks);
  // The file is read back in binary mode, so even the percent sign and each line feed must match
  // byte for byte.
  EXPECT_EQ(file_text(good), report);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("no-such-folder"), String::npos) << told[0];
  // All three saves asked for a file, including the cancelled one; the first request's mode, title
  // and pattern are checked.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].mode, pellox::file_mode::save);
  EXPECT_EQ(requests[0].title, "save message");
  EXPECT_EQ(requests[0].pattern, "*.txt");
}

} // namespace

namespace {

// Sends a key to a window as the toolkit does when no widget takes it as typing.
void key(Fl_Window& w, int keysym) {
  // Saves and restores e_keysym around the call, so later events see the old key.
  const int old_key = Fl::e_keysym;
  Fl::e_keysym = keysym;
  Fl::handle(FL_SHORTCUT, &w);
  Fl::e_keysym = old_key;
}

// A way of answering the question window, and whether show_question must then return true.
struct question_case {
  const char* name;
  std::function<void(Fl_Window&)> answer;
  bool act;
};

void PrintTo(const question_case& c, std::ostream* out) {
  *out << c.name;
}

class QuestionTest : public MessageWindowsTest,
                     public ::testing::WithParamInterface<question_case> {};

} // namespace

// Enter, like Escape and the close control, keeps what the user has: only a
// click on the other answer (or its own key) acts.
TEST_P(QuestionTest, TheSafeAnswerIsTheDefault) {
  const question_case& c = GetParam();
  std::string title;
  bool safe_is_default = false;
  session play({[&](Fl_Window& w) {
    title = w.label() != nullptr ? w.label() : "";
    // The safe answer must be the Fl_Return_Button, the button that Enter triggers.
    safe_is_default = dynamic_cast<Fl_Return_Button*>(find_labelled(&w, "Go back")) != nullptr;
    c.answer(w);
  }});
  // The fields are given in the order title, text, safe answer, answer that acts.
  const bool act = pellox::show_question(
      {"Unsaved changes", "The chart has unsaved changes. Discard them?", "Go back", "Discard"});
  EXPECT_EQ(act, c.act);
  EXPECT_EQ(title, "Unsaved changes");
  EXPECT_TRUE(safe_is_default);
  EXPECT_EQ(Fl::first_window(), nullptr) << "the window is gone once the call returns";
}

// Only a click on the acting answer returns true. Its label carries a leading "&", which makes its
// first letter its shortcut, so it is found by that label.
INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionTest,
    ::testing::Values(
        question_case{"enter", [](Fl_Window& w) { key(w, FL_Enter); }, false},
        question_case{"escape", [](Fl_Window& w) { key(w, FL_Escape); }, false},
        question_case{"closed", [](Fl_Window& w) { w.do_callback(); }, false},
        question_case{"go_back_clicked", [](Fl_Window& w) { press(w, "Go back"); }, false},
        question_case{"discard_clicked", [](Fl_Window& w) { press(w, "&Discard"); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WrapMessageTest, KeepsLinesWithinTheWidth) {
  using pellox::wrap_message;
  // Text whose lines already fit comes back unchanged, final line feed included.
  EXPECT_EQ(wrap_message("short\ntext\n", 10), "short\ntext\n");
  // Width 9: "one two" is 7 characters, and adding " three" would make 13, so the line breaks and
  // the blank is dropped. "three four" is 10, so it breaks again.
  EXPECT_EQ(wrap_message("one two three four", 9), "one two\nthree\nfour");
  // A path breaks after a "/", which stays; a word longer than the width is cut.
  EXPECT_EQ(wrap_message("/home/someone/charts/a.plx", 12), "/home/\nsomeone/\ncharts/a.plx");
  EXPECT_EQ(wrap_message("abcdefghij", 4), "abcd\nefgh\nij");
  // Every line of a long message fits, and nothing but the blanks cut is lost.
  const std::string text = "THE CHART WAS NOT SAVED!\n" + std::string(50, 'x') + "/" +
                           std::string(200, 'y') + " cannot be written: Permission denied";
  const std::string wrapped = wrap_message(text, 80);
  for (const String& line : pellox::message_lines(wrapped)) {
    EXPECT_LE(line.size(), 80u) << line;
  }
  // Drops line feeds and blanks from both sides, so the comparison shows that wrapping neither
  // lost nor added any other character.
  const auto letters = [](std::string s) {
    std::erase_if(s, [](char ch) { return ch == '\n' || ch == ' '; });
    return s;
  };
  EXPECT_EQ(letters(wrapped), letters(text));
}

namespace {

// Whether a button shows its whole label: its text, and the Enter button's arrow.
bool label_fits(Fl_Button* button) {
  // measure_label gives the label's size in pixels. For an Fl_Return_Button, room as wide as the
  // button is high is added for its arrow, plus a 4-pixel margin.
  int w = 0;
  int h = 0;
  button->measure_label(w, h);
  const int arrow = dynamic_cast<Fl_Return_Button*>(button) != nullptr ? button->h() : 0;
  return w + arrow + 4 <= button->w();
}

} // namespace

// The answers of the questions the editor and its dialogs ask are shown whole,
// side by side within the window.
TEST_F(MessageWindowsTest, QuestionButtonsShowTheirWholeAnswers) {
  // The answers range from short to long, so the buttons must widen to fit them and still sit side
  // by side.
  const std::vector<pellox::two_answers> questions = {
      {"Condition", "The condition \"a and\" cannot be read by the checks:\nsyntax error",
       "Edit the condition", "Keep it"},
      {"Cancel", "Discard what was typed and added?", "Go on editing", "Discard"},
      {"Unsaved changes", "The chart has unsaved changes. Discard them?", "Go back", "Discard"},
      {"Long", "Two long answers.", "Go back to the dialog and look again",
       "Replace every file of that name"},
  };
  for (const pellox::two_answers& q : questions) {
    // Names the question in any failure inside this iteration.
    SCOPED_TRACE(q.safe);
    Fl_Button* safe = nullptr;
    Fl_Button* act = nullptr;
    int window_w = 0;
    session play({[&](Fl_Window& w) {
      window_w = w.w();
      safe = dynamic_cast<Fl_Button*>(find_labelled(&w, q.safe));
      // The acting answer is labelled with a leading "&", so it is looked up with that prefix.
      act = dynamic_cast<Fl_Button*>(find_labelled(&w, "&" + q.act));
      ASSERT_NE(safe, nullptr);
      ASSERT_NE(act, nullptr);
      EXPECT_TRUE(label_fits(safe)) << safe->w();
      EXPECT_TRUE(label_fits(act)) << act->w();
      // The acting button lies wholly to the left of the safe one, and both lie inside the window.
      EXPECT_LE(act->x() + act->w(), safe->x()) << "side by side";
      EXPECT_GE(act->x(), 0);
      EXPECT_LE(safe->x() + safe->w(), window_w);
      // Escape keeps what the user has, so show_question returns false, as the line below checks.
      key(w, FL_Escape);
    }});
    EXPECT_FALSE(pellox::show_question(q));
  }
}
