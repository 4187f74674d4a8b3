// gtest comes before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "messages/widget_text.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace {

TEST(WidgetTextTest, AddIfNewRefusesOnlyAnEqualLine) {
  Fl_Browser list(0, 0, 100, 100);
  EXPECT_EQ(fl_add_browser_Sline_if_new(&list, "input A"), 1);
  EXPECT_EQ(fl_add_browser_Sline_if_new(&list, "input A"), 0);
  // Case and trailing spaces make another line.
  EXPECT_EQ(fl_add_browser_Sline_if_new(&list, "input a"), 1);
  EXPECT_EQ(fl_add_browser_Sline_if_new(&list, "input A "), 1);
  ASSERT_EQ(list.size(), 3);
  EXPECT_STREQ(list.text(1), "input A");
  EXPECT_STREQ(list.text(3), "input A ");
}

TEST(WidgetTextTest, SetInputAndAddLineIgnoreWidgetsOfAnotherKind) {
  Fl_Input field(0, 0, 100, 20);
  Fl_Browser list(0, 0, 100, 100);
  fl_set_Sinput(&field, "wait here");
  EXPECT_STREQ(field.value(), "wait here");
  fl_add_browser_Sline(&list, "");
  fl_add_browser_Sline(&list, "second");
  ASSERT_EQ(list.size(), 2);
  EXPECT_STREQ(list.text(2), "second");
  fl_set_Sinput(&list, "not an input");
  fl_add_browser_Sline(&field, "not a browser");
  EXPECT_EQ(list.size(), 2);
  EXPECT_STREQ(field.value(), "wait here");
}

// The toolkit reaches a display: a window opens, is mapped and closes again.
TEST(ToolkitTest, WindowOpensAndClosesOnTheDisplay) {
  fl_open_display();
  ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
  Fl_Window window(200, 100, "pellox toolkit check");
  Fl_Browser list(5, 5, 190, 90);
  fl_add_browser_Sline(&list, "one line");
  window.end();
  window.show();
  // Mapping is asynchronous and a loaded CI machine can be slow to answer.
  for (int i = 0; i < 300 && !window.visible_r(); ++i) {
    Fl::wait(0.1);
  }
  ASSERT_TRUE(window.visible_r()) << "the window was never mapped";
  EXPECT_EQ(Fl::first_window(), &window);
  window.hide();
  Fl::check();
  EXPECT_FALSE(window.shown());
  EXPECT_EQ(Fl::first_window(), nullptr);
}

} // namespace
