// The view on the display (Xvfb in CI), painted through the toolkit: in a real
// window, the pixels read back show the chart; painted as the sheet's redraw does
// into an offscreen image of the window (which no other window on the display
// can cover), nothing reaches the window outside the sheet. Each test leaves its
// picture as a PPM file (and a PNG when ImageMagick is there) in the test folder
// of the build.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "view/OFL_feuille.hpp"
#include "view/view_reader.hpp"

namespace {

namespace fs = std::filesystem;

struct rgb {
  unsigned char r, g, b;
  bool operator==(const rgb&) const = default;
};

rgb colour_of(Fl_Color c) {
  unsigned char r, g, b;
  Fl::get_color(c, r, g, b);
  return {r, g, b};
}

class picture {
public:
  // The current drawing target, window or offscreen image.
  picture(int w, int h) : w_(w), h_(h) {
    std::unique_ptr<unsigned char[]> data(fl_read_image(nullptr, 0, 0, w_, h_));
    pixels_.assign(data.get(), data.get() + 3 * w_ * h_);
  }
  int w() const { return w_; }
  int h() const { return h_; }
  rgb at(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * w_ + x);
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  int count(rgb colour, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        n += at(x, y) == colour;
      }
    }
    return n;
  }
  // Saved for the eyes, in the tests' temporary folder (never the working folder,
  // which may be a checkout): PPM always, PNG when ImageMagick can convert it.
  void save(const String& name) const {
    const fs::path folder = fs::path(::testing::TempDir()) / "pellox_view_shots";
    fs::create_directories(folder);
    const String base = (folder / name).string();
    const String ppm = base + ".ppm";
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << w_ << ' ' << h_ << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels_.data()),
              static_cast<std::streamsize>(pixels_.size()));
    out.close();
    const String command = "convert '" + ppm + "' '" + base + ".png' 2>/dev/null";
    static_cast<void>(std::system(command.c_str()));
  }

private:
  int w_;
  int h_;
  std::vector<unsigned char> pixels_;
};

class ViewWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    fl_open_display();
    ASSERT_NE(fl_display, nullptr) << "no X display: run the GUI tests under Xvfb (make test does)";
    dir = fs::path(::testing::TempDir()) / ("pellox_view_window_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(PELLOX_SOURCE_DIR) / "examples" / "lift.plx", dir / "lift.plx",
                  fs::copy_options::overwrite_existing);
    // Its progress line is of no interest here.
    view = parse_visusynccharts((dir / "lift.plx").string(), plx_read_options{}).view;
    ASSERT_NE(view, nullptr);
    // No modal window in a test: messages and dialogs answer at once.
    view->use_dialogs(pellox::user_dialogs{});
    window = std::make_unique<Fl_Window>(970, 570, "pellox view");
    // Not the sheet's background: paint outside the sheet would show.
    window->color(window_colour);
    window->end();
    view->fl_add_visusynccharts(window.get(), 10, 60, 950, 500, 50, 30);
    window->show();
    for (int i = 0; i < 300 && !window->visible_r(); ++i) {
      Fl::wait(0.1);
    }
    ASSERT_TRUE(window->visible_r()) << "the window was never mapped";
    // Let the toolkit draw the window (and so the sheet) once.
    for (int i = 0; i < 10; ++i) {
      Fl::wait(0.05);
    }
    Fl::flush();
  }
  // Runs `paint` with an offscreen image of the window's size as the drawing
  // target, first filled with the window's colour, and reads the image back.
  picture offscreen(const std::function<void()>& paint) {
    const Fl_Offscreen image = fl_create_offscreen(window->w(), window->h());
    fl_begin_offscreen(image);
    fl_color(window_colour);
    fl_rectf(0, 0, window->w(), window->h());
    paint();
    picture shot(window->w(), window->h());
    fl_end_offscreen();
    fl_delete_offscreen(image);
    return shot;
  }
  void TearDown() override {
    view.reset();
    window.reset();
    Fl::check();
    fs::remove_all(dir);
  }
  static constexpr Fl_Color window_colour = FL_DARK_BLUE;
  fs::path dir;
  std::unique_ptr<Fl_Window> window;
  std::unique_ptr<visusynccharts> view;
};

// The toolkit's own redraw of the window paints the lift chart on the sheet.
TEST_F(ViewWindowTest, TheLiftChartAsTheToolkitDrawsIt) {
  // On top of any other test's window, freshly drawn.
  window->show();
  window->redraw();
  Fl::flush();
  XSync(fl_display, False);
  window->make_current();
  const picture shot(window->w(), window->h());
  shot.save("view_lift");
  const rgb white = colour_of(FL_WHITE);
  const rgb black = colour_of(FL_BLACK);
  const rgb red = colour_of(FL_RED);
  const rgb sheet = colour_of(FL_BACKGROUND_COLOR);
  // Idle at (2, 4): white inside, black on its circle (radius 15 pixels).
  EXPECT_EQ(shot.at(76, 174), white);
  EXPECT_GT(shot.count(black, 54, 165, 86, 196), 20);
  // Halted, the final state at (6, 10): an inner circle of radius 11.
  EXPECT_EQ(shot.at(190, 360), white);
  EXPECT_GT(shot.count(black, 185, 345, 195, 352), 0);
  // Strong transitions of a SyncCharts chart carry red dots.
  EXPECT_GT(shot.count(red, 10, 60, 960, 560), 50);
  // Texts: the name "Closing" above its state at (6, 4), centred at (190, 157).
  EXPECT_GT(shot.count(black, 160, 145, 220, 170), 20);
  // The sheet's background where the chart has nothing.
  EXPECT_EQ(shot.at(900, 500), sheet);
  // The window around the sheet is untouched.
  EXPECT_EQ(shot.count(colour_of(window_colour), 0, 0, 970, 60), 970 * 60);
}

// Pointer motion paints the state under it red at once, in the window, and the
// next motion elsewhere paints it white again.
TEST_F(ViewWindowTest, PointerMotionHighlightsInTheWindow) {
  window->show();
  window->redraw();
  Fl::flush();
  XSync(fl_display, False);
  const rgb white = colour_of(FL_WHITE);
  const rgb red = colour_of(FL_RED);
  // Idle at (2, 4): centre (70, 180).
  view->motion(70, 180);
  XSync(fl_display, False);
  window->make_current();
  const picture lit(window->w(), window->h());
  lit.save("view_highlight");
  EXPECT_EQ(view->hover_kind(), visusynccharts::object_state);
  EXPECT_EQ(lit.at(76, 174), red);
  view->motion(900, 500);
  XSync(fl_display, False);
  window->make_current();
  const picture unlit(window->w(), window->h());
  EXPECT_EQ(view->hover_kind(), visusynccharts::object_none);
  EXPECT_EQ(unlit.at(76, 174), white);
}

// Scrolled so that states lie across the sheet's edges: nothing reaches the
// window outside the sheet.
TEST_F(ViewWindowTest, NothingIsPaintedOutsideTheSheet) {
  view->xforms_hslide(90);
  view->xforms_vslide(130);
  view->change_scale(50);
  const picture shot = offscreen([&] { view->sheet()->draw(); });
  shot.save("view_lift_scrolled");
  const rgb outside = colour_of(window_colour);
  EXPECT_EQ(shot.count(outside, 0, 0, 970, 60), 970 * 60);
  EXPECT_EQ(shot.count(outside, 0, 60, 10, 560), 10 * 500);
  EXPECT_EQ(shot.count(outside, 960, 60, 970, 560), 10 * 500);
  EXPECT_EQ(shot.count(outside, 0, 560, 970, 570), 970 * 10);
  // Idle at (2, 4) is now centred at (20, 130), radius 25: cut by the sheet edges
  // but drawn inside them.
  EXPECT_EQ(shot.at(28, 122), colour_of(FL_WHITE));
  EXPECT_GT(shot.count(colour_of(FL_BLACK), 10, 60, 50, 160), 20);
}

// Events given to the window reach the view through the toolkit's own routing:
// pointer motion arrives as FL_ENTER at every movement, since the sheet never
// takes it; the press makes the sheet the receiver of the drag and release.
TEST_F(ViewWindowTest, TheToolkitRoutesPointerEventsToTheView) {
  const auto event_at = [&](int event, int x, int y) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = window->x() + x;
    Fl::e_y_root = window->y() + y;
    Fl::handle(event, window.get());
  };
  event_at(FL_MOVE, 100, 100);
  EXPECT_EQ(view->pointer_x(), 100);
  event_at(FL_MOVE, 120, 110);
  EXPECT_EQ(view->pointer_x(), 120) << "a second movement must reach the view too";
  EXPECT_EQ(view->pointer_y(), 110);
  // Over the window but outside the sheet: not the view's.
  event_at(FL_MOVE, 5, 5);
  EXPECT_EQ(view->pointer_x(), 120);
  event_at(FL_PUSH, 130, 140);
  EXPECT_EQ(view->press_x(), 130);
  EXPECT_EQ(view->press_y(), 140);
  event_at(FL_DRAG, 200, 210);
  EXPECT_EQ(view->pointer_x(), 200);
  event_at(FL_RELEASE, 220, 230);
  EXPECT_EQ(view->pointer_x(), 220);
  EXPECT_EQ(view->pointer_y(), 230);
}

// A line and a disc far beyond the rectangle, through the primitives and the
// toolkit: the rectangle is covered, nothing else changes.
TEST_F(ViewWindowTest, APrimitiveIsClippedToItsRectangle) {
  const picture before = offscreen([] {});
  const picture after = offscreen([&] {
    OFL_vision_sheet& vision = view->vision();
    vision.resize(300, 200, 100, 50);
    vision.ofl_circf(100, 0, 700, FL_GREEN);
    vision.ofl_line(-700, -450, 1400, 900, FL_RED);
  });
  after.save("view_clipped_primitives");
  const rgb red = colour_of(FL_RED);
  const rgb green = colour_of(FL_GREEN);
  EXPECT_GT(after.count(red, 300, 200, 400, 250), 50);
  EXPECT_EQ(after.count(green, 300, 200, 400, 250) + after.count(red, 300, 200, 400, 250), 5000);
  int changed_outside = 0;
  for (int y = 0; y < after.h(); ++y) {
    for (int x = 0; x < after.w(); ++x) {
      const bool inside = x >= 300 && x < 400 && y >= 200 && y < 250;
      changed_outside += !inside && !(after.at(x, y) == before.at(x, y));
    }
  }
  EXPECT_EQ(changed_outside, 0);
}

} // namespace
