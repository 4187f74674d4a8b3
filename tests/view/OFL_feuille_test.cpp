// The sheet: pointer events reach the linked view, a redraw paints it, and the
// view and the window may go in either order.
#include <gtest/gtest.h>

#include <vector>

#include <FL/Fl.H>

#include <string>
#include <vector>

#include "view/OFL_feuille.hpp"
#include "view_support.hpp"

namespace {

using view_test::painted;

void pointer_at(int x, int y) {
  Fl::e_x = x;
  Fl::e_y = y;
}

TEST(SheetTest, PointerEventsReachTheView) {
  // A chart that may be edited: a press on any other is refused at once.
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_synccharts);
  chart.def_nom_module("m");
  painted p(chart);
  OFL_feuille* sheet = p.view.sheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->linked());

  pointer_at(100, 120);
  EXPECT_EQ(sheet->handle(FL_ENTER), 0) << "motion must stay unaccepted to keep coming";
  EXPECT_EQ(p.view.pointer_x(), 100);
  EXPECT_EQ(p.view.pointer_y(), 120);

  pointer_at(110, 130);
  EXPECT_EQ(sheet->handle(FL_PUSH), 1) << "the press must be taken to get drag and release";
  EXPECT_EQ(p.view.press_x(), 110);
  EXPECT_EQ(p.view.press_y(), 130);

  pointer_at(125, 127);
  EXPECT_EQ(sheet->handle(FL_DRAG), 0);
  EXPECT_EQ(p.view.pointer_x(), 125);
  EXPECT_EQ(sheet->last_x(), 125);
  EXPECT_EQ(sheet->last_y(), 127);

  pointer_at(140, 150);
  EXPECT_EQ(sheet->handle(FL_RELEASE), 0);
  EXPECT_EQ(p.view.pointer_x(), 140);
  EXPECT_EQ(p.view.pointer_y(), 150);
  // The press position stays the one of the press.
  EXPECT_EQ(p.view.press_x(), 110);

  // Other events do not reach the view.
  pointer_at(1, 1);
  EXPECT_EQ(sheet->handle(FL_MOVE), 0);
  EXPECT_EQ(sheet->handle(FL_KEYBOARD), 0);
  EXPECT_EQ(p.view.pointer_x(), 140);
}

TEST(SheetTest, AnEventWithNoLinkedViewOnlyReports) {
  OFL_feuille sheet(0, 0, 100, 100);
  EXPECT_FALSE(sheet.linked());
  std::vector<String> said;
  sheet.use_diagnostics([&said](const String& text) { said.push_back(text); });
  EXPECT_EQ(sheet.handle(FL_PUSH), 0);
  EXPECT_FALSE(sheet.button_held());
  EXPECT_EQ(said, (std::vector<String>{"ERROR in OFL_circuit::handle(): no editor linked !"}));
  // Events it does not handle, and a redraw, have nothing to report.
  EXPECT_EQ(sheet.handle(FL_MOVE), 0);
  sheet.draw();
  EXPECT_EQ(said.size(), 1u);
}

// Any handlers will do: the sheet knows nothing of charts, it passes the events on.
OFL_sheet_handlers recording_handlers(std::vector<String>& heard) {
  const auto at = [](const String& what, int x, int y) {
    return what + " " + std::to_string(x) + "," + std::to_string(y);
  };
  return {.on_press = [&heard, at](int x, int y) { heard.push_back(at("push", x, y)); },
          .on_release = [&heard, at](int x, int y) { heard.push_back(at("release", x, y)); },
          .on_motion = [&heard, at](int x, int y) { heard.push_back(at("motion", x, y)); },
          .on_drag =
              [&heard, at](int x, int y, int dx, int dy) {
                heard.push_back(at("drag", x, y) + " by " + std::to_string(dx) + "," +
                                std::to_string(dy));
              },
          .on_paint = [&heard] { heard.push_back("paint"); },
          .on_gone = [&heard](OFL_feuille*) { heard.push_back("gone"); }};
}

TEST(SheetTest, TheSheetServesAnyHandlers) {
  std::vector<String> heard;
  {
    OFL_feuille sheet(0, 0, 100, 100);
    sheet.link(recording_handlers(heard));
    pointer_at(5, 6);
    sheet.handle(FL_ENTER);
    sheet.handle(FL_PUSH);
    EXPECT_TRUE(sheet.button_held());
    pointer_at(9, 4);
    sheet.handle(FL_DRAG);
    sheet.handle(FL_RELEASE);
    EXPECT_FALSE(sheet.button_held());
    sheet.draw();
  }
  EXPECT_EQ(heard, (std::vector<String>{"motion 5,6", "push 5,6", "drag 9,4 by 4,-2", "release 9,4",
                                        "paint", "gone"}));
  // Unlinked, it passes nothing on, not even its end.
  heard.clear();
  {
    OFL_feuille sheet(0, 0, 100, 100);
    sheet.link(recording_handlers(heard));
    sheet.unlink();
    EXPECT_FALSE(sheet.linked());
    sheet.use_diagnostics([](const String&) {});
    sheet.handle(FL_PUSH);
    sheet.draw();
  }
  EXPECT_TRUE(heard.empty());
}

// A press whose handler opened a dialog: the dialog took the release, so the
// button is not held any more, and what still comes of that press is dropped.
TEST(SheetTest, APressTakenByADialogHoldsNoButton) {
  std::vector<String> heard;
  OFL_feuille sheet(0, 0, 100, 100);
  OFL_sheet_handlers handlers = recording_handlers(heard);
  auto pressed = handlers.on_press;
  handlers.on_press = [&sheet, pressed](int x, int y) {
    pressed(x, y);
    sheet.press_taken();
  };
  sheet.link(std::move(handlers));
  int callbacks = 0;
  sheet.callback([](Fl_Widget*, void* n) { ++*static_cast<int*>(n); }, &callbacks);
  pointer_at(5, 6);
  EXPECT_EQ(sheet.handle(FL_PUSH), 1);
  EXPECT_FALSE(sheet.button_held());
  EXPECT_EQ(callbacks, 1) << "the change of the press is seen at once";
  pointer_at(9, 4);
  sheet.handle(FL_DRAG);
  sheet.handle(FL_RELEASE);
  EXPECT_EQ(heard, (std::vector<String>{"push 5,6"}));
  // The next press is a press like any other; outside a press it means nothing.
  sheet.link(recording_handlers(heard));
  sheet.press_taken();
  sheet.handle(FL_PUSH);
  EXPECT_TRUE(sheet.button_held());
  sheet.handle(FL_RELEASE);
  EXPECT_EQ(heard, (std::vector<String>{"push 5,6", "push 9,4", "release 9,4"}));
}

TEST(SheetTest, ToolkitRedrawPaintsTheViewWithoutSwitchingTheTarget) {
  plx_tpen_fichier chart;
  chart.def_modele(plx_tpen_fichier::model_basic);
  view_test::add_state(chart, "Idle", 2, 3);
  painted p(chart);
  p.rec.clear();
  p.view.sheet()->draw();
  // The toolkit has already made the window current: the view must not.
  EXPECT_TRUE(p.rec.of(OFL_draw_op::make_current).empty());
  EXPECT_EQ(p.rec.of(OFL_draw_op::rectf).size(), 1u);
  EXPECT_EQ(p.rec.texts(), (std::vector<String>{"Idle"}));
}

TEST(SheetTest, AttachingPlacesTheSheetInTheWindow) {
  plx_tpen_fichier chart;
  painted p(chart, 20);
  OFL_feuille* sheet = p.view.sheet();
  EXPECT_EQ(sheet->parent(), &p.window);
  EXPECT_EQ(p.window.resizable(), sheet);
  EXPECT_EQ(p.view.window(), &p.window);
  EXPECT_EQ(p.view.scale(), 20);
  EXPECT_EQ(std::make_tuple(sheet->x(), sheet->y(), sheet->w(), sheet->h()),
            std::make_tuple(10, 60, 950, 500));
  EXPECT_EQ(p.view.vision().x_max(), 960);
  EXPECT_EQ(p.view.vision().y_max(), 560);
  EXPECT_EQ(p.view.vision().colour(), FL_BLACK);
}

TEST(SheetTest, AttachingAgainReplacesTheSheetAndSaysSo) {
  plx_tpen_fichier chart;
  painted p(chart);
  const int children = p.window.children();
  std::vector<String> said;
  p.view.use_diagnostics([&said](const String& line) { said.push_back(line); });
  p.view.fl_add_visusynccharts(&p.window, 0, 0, 300, 200, 50, 40);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind("in fl_add_visusyccharts(): remove internal_ob from ", 0), 0u) << said[0];
  EXPECT_EQ(p.window.children(), children);
  EXPECT_EQ(p.view.sheet()->w(), 300);
  EXPECT_EQ(p.window.resizable(), p.view.sheet());
  EXPECT_EQ(p.view.scale(), 40);
}

TEST(SheetTest, DetachingRemovesTheSheet) {
  plx_tpen_fichier chart;
  painted p(chart);
  p.view.fl_sup_visusynccharts();
  EXPECT_EQ(p.view.sheet(), nullptr);
  EXPECT_EQ(p.window.children(), 0);
  EXPECT_NE(p.window.resizable(), nullptr);
  // Nothing to paint on: nothing is painted.
  EXPECT_TRUE(p.paint().calls().empty());
  p.view.fl_sup_visusynccharts();
}

// The editor may destroy its window before its views: the window deletes the
// sheet, and the view must not delete it again (the sanitizers would tell).
TEST(SheetTest, AWindowThatGoesFirstTakesTheSheetWithIt) {
  plx_tpen_fichier chart;
  visusynccharts view(chart);
  {
    Fl_Window window(400, 300);
    window.end();
    view.fl_add_visusynccharts(&window, 0, 0, 400, 300, 50, 30);
  }
  EXPECT_EQ(view.sheet(), nullptr);
}

TEST(SheetTest, AViewThatGoesFirstLeavesTheWindowEmpty) {
  Fl_Window window(400, 300);
  window.end();
  {
    plx_tpen_fichier chart;
    visusynccharts view(chart);
    view.fl_add_visusynccharts(&window, 0, 0, 400, 300, 50, 30);
    EXPECT_EQ(window.children(), 1);
  }
  EXPECT_EQ(window.children(), 0);
}

} // namespace
