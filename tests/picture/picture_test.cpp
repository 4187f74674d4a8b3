// The picture export in process: the cairo backend gets the calls the recorder
// gets, the picture holds the whole chart, and failures keep old files.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "chartfile/reader.hpp"
#include "picture/cairo_backend.hpp"
#include "picture/picture.hpp"
#include "recording_backend.hpp"
#include "test_chart.hpp"
#include "test_files.hpp"

namespace {

using namespace pellox::picture;
namespace fs = std::filesystem;

// Records every call and passes it on to the cairo backend.
class recording_cairo final : public OFL_draw_backend {
public:
  // Each override passes the call to the recorder first and then to cairo, so rec holds exactly
  // what cairo was asked to draw.
  explicit recording_cairo(cairo_t* cr) : cairo(cr) {}
  // The recorder's answer is dropped; cairo's result is what the painter sees.
  bool make_current(pellox::paint::window* w) override {
    rec.make_current(w);
    return cairo.make_current(w);
  }
  void push_clip(int x, int y, int w, int h) override {
    rec.push_clip(x, y, w, h);
    cairo.push_clip(x, y, w, h);
  }
  void pop_clip() override {
    rec.pop_clip();
    cairo.pop_clip();
  }
  void color(pellox::paint::colour c) override {
    rec.color(c);
    cairo.color(c);
  }
  void line_style(int s, int w) override {
    rec.line_style(s, w);
    cairo.line_style(s, w);
  }
  void line(int a, int b, int c, int d) override {
    rec.line(a, b, c, d);
    cairo.line(a, b, c, d);
  }
  void rect(int x, int y, int w, int h) override {
    rec.rect(x, y, w, h);
    cairo.rect(x, y, w, h);
  }
  void rectf(int x, int y, int w, int h) override {
    rec.rectf(x, y, w, h);
    cairo.rectf(x, y, w, h);
  }
  void arc(int x, int y, int w, int h, double a1, double a2) override {
    rec.arc(x, y, w, h, a1, a2);
    cairo.arc(x, y, w, h, a1, a2);
  }
  void pie(int x, int y, int w, int h, double a1, double a2) override {
    rec.pie(x, y, w, h, a1, a2);
    cairo.pie(x, y, w, h, a1, a2);
  }
  void font(int f, int s) override {
    rec.font(f, s);
    cairo.font(f, s);
  }
  void text(const char* t, int x, int y, int w, int h, int a) override {
    rec.text(t, x, y, w, h, a);
    cairo.text(t, x, y, w, h, a);
  }
  // Public so the test can compare rec's calls with those of a recorder used alone.
  OFL_recording_backend rec;
  cairo_backend cairo;
};

// Gives null when the file cannot be read, since parse's result carries no chart then.
std::unique_ptr<plx_tpen_fichier> example(const String& name) {
  plx_read_options quiet;
  quiet.progress = [](const String&) {};
  quiet.messages = [](const String&) {};
  return parse(String(PELLOX_SOURCE_DIR) + "/examples/" + name, quiet).chart;
}

// Compares the recorded calls field by field, clip depth and clip rectangle included, so a call on
// a different clip also counts as different.
bool same(const OFL_drawn& a, const OFL_drawn& b) {
  return a.op == b.op && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
         a.a1 == b.a1 && a.a2 == b.a2 && a.align == b.align && a.text == b.text &&
         a.colour == b.colour && a.size == b.size && a.style == b.style &&
         a.clip_depth == b.clip_depth && a.clip == b.clip;
}

// The pixel (x, y) of an RGB image is white.
bool white_at(cairo_surface_t* image, int x, int y) {
  // Assumes a 4-byte-per-pixel image with (x, y) inside it; there is no bounds check, which
  // ink_near's loop bounds provide.
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
  return (pixel & 0xffffff) == 0xffffff;
}

// Some pixel in the square of side 2r around (x, y) is not white.
bool ink_near(cairo_surface_t* image, int x, int y, int r) {
  // Scans the square row by row and stops at the first non-white pixel.
  for (int j = std::max(0, y - r); j < std::min(cairo_image_surface_get_height(image), y + r);
       ++j) {
    for (int i = std::max(0, x - r); i < std::min(cairo_image_surface_get_width(image), x + r);
         ++i) {
      if (!white_at(image, i, j)) {
        return true;
      }
    }
  }
  return false;
}

class PictureExamples : public ::testing::TestWithParam<const char*> {};

TEST_P(PictureExamples, CairoGetsTheRecordersCalls) {
  const auto chart = example(GetParam());
  ASSERT_TRUE(chart);
  // Three scales, a small one among them, so rounding at each is covered.
  for (int scale : {30, 45, 8}) {
    const layout at = picture_layout(*chart, scale);
    OFL_recording_backend alone;
    paint_picture(*chart, at, alone);

    // The same chart is painted again through recording_cairo onto an RGB24 surface of the
    // layout's size; any difference in the call sequence shows in the comparison below.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, at.width, at.height);
    cairo_t* cr = cairo_create(image);
    recording_cairo both(cr);
    paint_picture(*chart, at, both);
    // The context is destroyed before the surface is flushed and read.
    cairo_destroy(cr);

    ASSERT_EQ(both.rec.calls().size(), alone.calls().size()) << "scale " << scale;
    for (std::size_t k = 0; k < alone.calls().size(); ++k) {
      EXPECT_TRUE(same(both.rec.calls()[k], alone.calls()[k])) << "call " << k;
    }
    // What was drawn is in the picture: ink on every state's circle.
    cairo_surface_flush(image);
    for (const plx_tpen_etat& s : chart->ma_table_etats()) {
      const double cx = at.where.origin_x + s.ma_posx() * scale;
      // The circle's top is its centre's y less half the diameter, in chart units, times the
      // scale.
      const double top = at.where.origin_y + (s.ma_posy() - s.mon_diametre() / 2) * scale;
      EXPECT_TRUE(ink_near(image, static_cast<int>(cx), static_cast<int>(top), 2))
          << s.mon_nom() << " at scale " << scale;
    }
    cairo_surface_destroy(image);
  }
}

// Every drawing call and every text line lies inside the picture.
TEST_P(PictureExamples, EverythingDrawnLiesInside) {
  const auto chart = example(GetParam());
  ASSERT_TRUE(chart);
  const layout at = picture_layout(*chart, default_scale);
  OFL_recording_backend rec;
  paint_picture(*chart, at, rec);
  for (const OFL_drawn& call : rec.calls()) {
    // Lines are checked by their endpoints: x in [0, width) and y in [0, height).
    if (call.op == OFL_draw_op::line) {
      EXPECT_GE(std::min(call.x1, call.x2), 0);
      EXPECT_GE(std::min(call.y1, call.y2), 0);
      EXPECT_LT(std::max(call.x1, call.x2), at.width);
      EXPECT_LT(std::max(call.y1, call.y2), at.height);
    } else if (call.op == OFL_draw_op::text) {
      // place_text splits a text call into the lines actually drawn; each line's box, from
      // baseline - size down to baseline and from x across its width, must fit the picture.
      for (const placed_text& t :
           place_text(call.text, call.x1, call.y1, call.x2, call.y2, call.align, call.size)) {
        EXPECT_GE(t.x, 0) << t.text;
        EXPECT_LE(t.x + t.width, at.width) << t.text;
        EXPECT_GE(t.baseline - t.size, 0) << t.text;
        EXPECT_LE(t.baseline, at.height) << t.text;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, PictureExamples,
                         ::testing::Values("basic.plx", "lift.plx", "two_automata.plx",
                                           "uses_run.plx"));

// Labels far left of and above every state: the picture grows to hold them.
TEST(PictureBounds, LabelsLeftOfAndAboveTheStatesAreInside) {
  // States at (20, 20) and (26, 20), with the label offset to (-15, -12), left of and above both.
  test_chart::declarations d;
  d.model = plx_tpen_fichier::model_basic;
  const plx_tpen_fichier chart = test_chart::make_chart(
      d, {{"A", 20, 20}, {"B", 26, 20}},
      {{.source = 0, .target = 1, .condition = "FAR_LEFT_ABOVE", .label_x = -15, .label_y = -12}});
  const layout at = picture_layout(chart, default_scale);
  // The label's corner lands inside, a margin in from the top-left.
  const double lx = at.where.origin_x - 15 * default_scale;
  const double ly = at.where.origin_y - 12 * default_scale;
  EXPECT_GE(lx, 0);
  EXPECT_GE(ly, 0);
  // The label sits near the left edge, under three margins in, rather than the picture merely
  // being padded.
  EXPECT_LT(lx, 3 * margin);
  // The states, 35 units to the right, are inside too.
  EXPECT_GT(at.width, (26 - -15) * default_scale);
  EXPECT_GT(at.height, (20 - -12) * default_scale);
  std::ostringstream svg;
  ASSERT_TRUE(write_picture(chart, picture_format::svg, default_scale, svg));
  EXPECT_NE(svg.str().find(">FAR_LEFT_ABOVE</text>"), String::npos);
}

TEST(PictureBounds, NoStateGivesASmallEmptyPicture) {
  // With no state only the margins remain, one on each side, and each format still writes
  // something.
  const plx_tpen_fichier empty = test_chart::make_chart({}, {}, {});
  const layout at = picture_layout(empty, default_scale);
  EXPECT_EQ(at.width, 2 * margin);
  EXPECT_EQ(at.height, 2 * margin);
  for (picture_format f : {picture_format::svg, picture_format::pdf, picture_format::png}) {
    std::ostringstream out;
    EXPECT_TRUE(write_picture(empty, f, default_scale, out));
    EXPECT_FALSE(out.str().empty());
  }
}

// A bitmap past cairo's limit is refused before any memory is taken for it; the
// vector formats have no such limit.
TEST(PictureBounds, APngTooLargeIsRefusedWithItsSize) {
  // States 2000 units apart make the PNG wider than 32767 pixels at the default scale, so it is
  // refused, the reason names the limit and nothing reaches the stream.
  test_chart::declarations d;
  d.model = plx_tpen_fichier::model_basic;
  const plx_tpen_fichier chart = test_chart::make_chart(d, {{"A", 0, 0}, {"B", 2000, 0}}, {});
  std::ostringstream out;
  String why;
  EXPECT_FALSE(write_picture(chart, picture_format::png, default_scale, out, &why));
  EXPECT_NE(why.find("more than 32767"), String::npos) << why;
  EXPECT_TRUE(out.str().empty());
  // At scale 10 the width is about 20000 pixels plus margins, under the limit, so the same stream,
  // still empty, receives the PNG.
  EXPECT_TRUE(write_picture(chart, picture_format::png, 10, out, &why)) << why;
}

TEST(PictureFormat, ByExtensionInAnyCase) {
  // The format comes from the last extension only, in any case; no extension, one on a folder name
  // or one followed by another give no format.
  const std::pair<const char*, std::optional<picture_format>> table[] = {
      {"a.svg", picture_format::svg},
      {"a.SVG", picture_format::svg},
      {"dir/a.pdf", picture_format::pdf},
      {"a.b.Png", picture_format::png},
      {"a.jpg", std::nullopt},
      {"svg", std::nullopt},
      {"x.svg/a", std::nullopt},
      {"a.svg.txt", std::nullopt}};
  for (const auto& [name, format] : table) {
    EXPECT_EQ(format_of(name), format) << name;
  }
}

TEST(PictureText, LatinOneAndControlBytesBecomeShowableUtf8) {
  // A lone Latin-1 byte becomes its two-byte UTF-8 form; text already in UTF-8 is kept as is; tab
  // and DEL are dropped while newline stays.
  EXPECT_EQ(displayable("caf\xe9"), "caf\xc3\xa9");
  EXPECT_EQ(displayable("caf\xc3\xa9"), "caf\xc3\xa9");
  EXPECT_EQ(displayable("a\tb\nc\x7f"), "ab\nc");
}

class PictureFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The random seed and the test's name in the folder name keep tests run at once or repeatedly
    // from sharing a folder.
    folder =
        fs::temp_directory_path() /
        ("pellox_picture_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    chart = example("lift.plx");
    // A failed ASSERT in SetUp skips the test body.
    ASSERT_TRUE(chart);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
  std::unique_ptr<plx_tpen_fichier> chart;
};

TEST_F(PictureFiles, UnknownExtensionIsRefusedAndNothingWritten) {
  // A .jpg name is refused; the reason names the file and the accepted extensions, and the folder
  // stays empty.
  const String name = (folder / "lift.jpg").string();
  String why;
  EXPECT_FALSE(export_picture(*chart, name, default_scale, &why));
  EXPECT_NE(why.find(name), String::npos) << why;
  EXPECT_NE(why.find(".svg, .pdf or .png"), String::npos) << why;
  EXPECT_TRUE(test_files::names_in(folder).empty());
}

// A name taken by a folder cannot be replaced (whatever the user's rights): the
// export says so and the folder keeps what it holds.
TEST_F(PictureFiles, ANameThatCannotBeWrittenKeepsWhatItHolds) {
  // A folder takes the PNG's name; the export fails, its content is untouched and no other file is
  // left in the folder.
  const String name = (folder / "lift.png").string();
  fs::create_directories(name);
  test_files::write_file(name + "/old", "old picture");
  String why;
  EXPECT_FALSE(export_picture(*chart, name, default_scale, &why));
  EXPECT_NE(why.find(name), String::npos) << why;
  EXPECT_EQ(test_files::read_file(name + "/old"), "old picture");
  EXPECT_EQ(test_files::names_in(folder), std::set<std::string>{"lift.png"});
}

TEST_F(PictureFiles, EachFormatStartsAsItsKind) {
  const std::pair<const char*, std::string> table[] = {
      {"lift.svg", "<?xml"}, {"lift.pdf", "%PDF-"}, {"lift.png", "\x89PNG"}};
  for (const auto& [file, start] : table) {
    const String name = (folder / file).string();
    String why;
    ASSERT_TRUE(export_picture(*chart, name, default_scale, &why)) << why;
    EXPECT_EQ(test_files::read_file(name).substr(0, start.size()), start) << file;
  }
}

} // namespace
