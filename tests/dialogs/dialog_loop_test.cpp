// gtest comes before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "dialogs/dialog_loop.hpp"

#include "dialog_driver.hpp"
#include "dialog_watchdog.hpp"
#include "own_display.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <memory>
#include <string>
#include <vector>

namespace {

using dialog_driver::press;
using dialog_driver::session;
using pellox::dialog_step;
using pellox::run_dialog;

// A dialog with three buttons: "Ok" confirms, "Cancel" cancels, "Other" does
// nothing but is seen by the loop.
struct test_dialog {
  std::unique_ptr<Fl_Window> window;
  Fl_Button* ok = nullptr;
  Fl_Button* cancel = nullptr;
  Fl_Button* other = nullptr;

  test_dialog() {
    Fl_Group::current(nullptr);
    window = std::make_unique<Fl_Window>(200, 100, "loop");
    ok = new Fl_Button(10, 10, 50, 30, "Ok");
    cancel = new Fl_Button(70, 10, 60, 30, "Cancel");
    other = new Fl_Button(140, 10, 50, 30, "Other");
    window->end();
  }

  // Runs the loop; `seen` receives the label of every widget handed over.
  bool run(Fl_Window* parent, std::vector<std::string>& seen) {
    return run_dialog(parent, *window, [&](Fl_Widget* w) {
      seen.emplace_back(w->label() != nullptr ? w->label() : "");
      if (w == ok) {
        return dialog_step::confirm;
      }
      if (w == cancel) {
        return dialog_step::cancel;
      }
      return dialog_step::stay;
    });
  }
};

class DialogLoopTest : public watched_dialog_test {};

struct ending_case {
  const char* name;
  // What the user does in the shown dialog.
  void (*act)(Fl_Window& dialog);
  bool confirmed;
  std::vector<std::string> seen;
};

void PrintTo(const ending_case& c, std::ostream* out) {
  *out << c.name;
}

class DialogEndingTest : public DialogLoopTest,
                         public ::testing::WithParamInterface<ending_case> {};

TEST_P(DialogEndingTest, EndsAsTheUserSays) {
  const ending_case& c = GetParam();
  test_dialog dialog;
  std::vector<std::string> seen;
  session play({[&c](Fl_Window& shown) { c.act(shown); }});
  EXPECT_EQ(dialog.run(nullptr, seen), c.confirmed);
  EXPECT_EQ(seen, c.seen);
  EXPECT_FALSE(dialog.window->shown());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, DialogEndingTest,
    ::testing::Values(ending_case{"ok", [](Fl_Window& d) { press(d, "Ok"); }, true, {"Ok"}},
                      ending_case{
                          "cancel", [](Fl_Window& d) { press(d, "Cancel"); }, false, {"Cancel"}},
                      // Other widgets keep the dialog open; the loop goes on to the next one.
                      ending_case{"other_then_ok",
                                  [](Fl_Window& d) {
                                    press(d, "Other");
                                    press(d, "Other");
                                    press(d, "Ok");
                                  },
                                  true,
                                  {"Other", "Other", "Ok"}},
                      // After the answer, what is still queued is not handed over.
                      ending_case{"ok_then_cancel",
                                  [](Fl_Window& d) {
                                    press(d, "Ok");
                                    press(d, "Cancel");
                                  },
                                  true,
                                  {"Ok"}},
                      // The window manager's close control: the window's own callback.
                      ending_case{"closed", [](Fl_Window& d) { d.do_callback(); }, false, {}},
                      // Hidden some other way: no widget in the queue, the loop still ends.
                      ending_case{"hidden", [](Fl_Window& d) { d.hide(); }, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogLoopTest, EscapeClosesTheDialogAsCancel) {
  test_dialog dialog;
  std::vector<std::string> seen;
  session play({[](Fl_Window& shown) {
    Fl::e_keysym = FL_Escape;
    Fl::e_text = const_cast<char*>("\x1b");
    Fl::e_length = 1;
    Fl::handle(FL_KEYBOARD, &shown);
  }});
  EXPECT_FALSE(dialog.run(nullptr, seen));
  EXPECT_TRUE(seen.empty());
}

TEST_F(DialogLoopTest, ParentIsInactiveWhileTheDialogIsShown) {
  Fl_Group::current(nullptr);
  Fl_Window parent(300, 200, "parent");
  auto* parent_button = new Fl_Button(10, 10, 80, 30, "Parent");
  parent.end();
  parent.show();
  test_dialog dialog;
  std::vector<std::string> seen;
  int active_during = -1;
  bool modal_during = false;
  session play({[&](Fl_Window& shown) {
    active_during = parent.active();
    modal_during = Fl::modal() == &shown;
    // A widget of another window reaching the queue is not the dialog's.
    parent_button->do_callback();
    press(shown, "Ok");
  }});
  EXPECT_TRUE(dialog.run(&parent, seen));
  EXPECT_EQ(active_during, 0);
  EXPECT_TRUE(modal_during);
  EXPECT_EQ(parent.active(), 1);
  EXPECT_EQ(seen, std::vector<std::string>{"Ok"});
  parent.hide();
}

TEST_F(DialogLoopTest, InactiveParentStaysInactive) {
  // A dialog over a dialog: the one below is inactive and must stay so until
  // its own loop ends.
  Fl_Group::current(nullptr);
  Fl_Window parent(300, 200, "parent");
  parent.end();
  parent.show();
  parent.deactivate();
  test_dialog dialog;
  std::vector<std::string> seen;
  session play({[](Fl_Window& shown) { press(shown, "Cancel"); }});
  EXPECT_FALSE(dialog.run(&parent, seen));
  EXPECT_EQ(parent.active(), 0);
  parent.hide();
}

TEST_F(DialogLoopTest, ParentIsActiveAgainAfterTheWindowIsClosed) {
  Fl_Group::current(nullptr);
  Fl_Window parent(300, 200, "parent");
  parent.end();
  parent.show();
  test_dialog dialog;
  std::vector<std::string> seen;
  session play({[](Fl_Window& shown) { shown.do_callback(); }});
  EXPECT_FALSE(dialog.run(&parent, seen));
  EXPECT_EQ(parent.active(), 1);
  parent.hide();
}

TEST_F(DialogLoopTest, SameDialogRunsTwice) {
  test_dialog dialog;
  std::vector<std::string> seen;
  {
    session play({[](Fl_Window& shown) { press(shown, "Cancel"); }});
    EXPECT_FALSE(dialog.run(nullptr, seen));
  }
  {
    session play({[](Fl_Window& shown) { press(shown, "Ok"); }});
    EXPECT_TRUE(dialog.run(nullptr, seen));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Cancel", "Ok"}));
}

} // namespace
