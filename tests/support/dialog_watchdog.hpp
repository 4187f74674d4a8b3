// The fixture of the tests that run modal dialogs: a display to show them on, and
// a watchdog that closes a dialog a broken test left open, which would otherwise
// hang the test program.
#pragma once

#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

class watched_dialog_test : public ::testing::Test {
protected:
  static constexpr double patience = 20.0; // seconds

  void SetUp() override {
    fl_open_display();
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
    Fl::add_timeout(patience, watchdog);
  }
  void TearDown() override { Fl::remove_timeout(watchdog); }

private:
  static void watchdog(void* /*data*/) {
    if (Fl_Window* open = Fl::modal()) {
      ADD_FAILURE() << "the dialog was still open after " << patience << " seconds";
      open->hide();
    }
  }
};
