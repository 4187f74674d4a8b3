// The pictures from the command line, with no display: each example to SVG, PDF
// and PNG, read back by the tools a user has (xmllint, pdftotext, rsvg-convert,
// pdftoppm) and by cairo's PNG reader.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>

#include "chartfile/reader.hpp"
#include "picture/picture.hpp"
#include "test_files.hpp"

namespace {

namespace fs = std::filesystem;
using pellox::picture::picture_layout;

// Runs the command through the shell and gives its exit code, or -1 when it did not exit normally
// (for instance when killed by a signal), so a crash never matches 0 or 1.
int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The -1 defaults mean an unreadable PNG never matches a real size.
struct png_size {
  int width = -1;
  int height = -1;
};

png_size size_of(const std::string& png) {
  // cairo returns an error surface rather than null on a bad file, so the status is checked and
  // the surface is destroyed either way.
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  png_size result;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    result = {cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
  }
  cairo_surface_destroy(image);
  return result;
}

// Some pixel within r of (x, y) is not white.
bool ink_near(const std::string& png, int x, int y, int r) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  // The PNG is repainted onto an RGB24 surface, so each pixel is read as a 32-bit word with the
  // colour in its low 24 bits whatever format the file used.
  cairo_surface_t* rgb =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(image),
                                 cairo_image_surface_get_height(image));
  cairo_t* cr = cairo_create(rgb);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Flush before reading the pixel data directly, so cairo's drawing has reached memory.
  cairo_surface_flush(rgb);
  const unsigned char* data = cairo_image_surface_get_data(rgb);
  const int stride = cairo_image_surface_get_stride(rgb);
  bool found = false;
  // The square runs from x - r to x + r - 1 (and likewise in y), clipped to the image: r = 2 scans
  // at most 4 by 4 pixels.
  for (int j = std::max(0, y - r); j < std::min(cairo_image_surface_get_height(rgb), y + r); ++j) {
    for (int i = std::max(0, x - r); i < std::min(cairo_image_surface_get_width(rgb), x + r); ++i) {
      const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + j * stride + 4 * i);
      // All 24 colour bits set means white; any other value counts as ink.
      found = found || (pixel & 0xffffff) != 0xffffff;
    }
  }
  cairo_surface_destroy(rgb);
  cairo_surface_destroy(image);
  return found;
}

// Each example gets its own temporary folder named after it, so the binary writes base.svg,
// base.pdf and base.png beside its copy of the chart.
class PicturesFromTheCommandLine : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("pellox_pictures_" + std::string(GetParam()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(PELLOX_SOURCE_DIR) / "examples" / GetParam(), folder / GetParam());
    base = (folder / fs::path(GetParam()).stem()).string();
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
  std::string base;
};

TEST_P(PicturesFromTheCommandLine, ThreeFormatsWithoutADisplay) {
  // DISPLAY is removed from the environment so the export has to work with no display; the
  // binary's output goes to out.txt, which is shown if the status is not 0.
  ASSERT_EQ(run("cd '" + folder.string() + "' && env -u DISPLAY " + PELLOX_BINARY + " '" +
                GetParam() + "' -svg -pdf -png > out.txt 2>&1"),
            0)
      << test_files::read_file((folder / "out.txt").string());
  // The chart is read again here, with progress and messages silenced, to learn the names and
  // positions the pictures should hold.
  plx_read_options quiet;
  quiet.progress = [](const String&) {};
  quiet.messages = [](const String&) {};
  const std::unique_ptr<plx_tpen_fichier> chart = parse(base + ".plx", quiet);
  ASSERT_TRUE(chart);

  // SVG: well-formed XML with every state's name as text.
  EXPECT_EQ(run("xmllint --noout '" + base + ".svg'"), 0);
  const std::string svg = test_files::read_file(base + ".svg");
  ASSERT_EQ(run("pdftotext '" + base + ".pdf' '" + base + ".txt'"), 0);
  const std::string pdf_text = test_files::read_file(base + ".txt");
  for (const plx_tpen_etat& s : chart->ma_table_etats()) {
    // A state's name must be the whole content of an SVG text element, and appear in the text
    // pdftotext extracts from the PDF.
    EXPECT_NE(svg.find(">" + s.mon_nom() + "</text>"), std::string::npos) << s.mon_nom();
    EXPECT_NE(pdf_text.find(s.mon_nom()), std::string::npos) << s.mon_nom();
  }

  // PNG: the layout's size, with ink on each state's circle.
  const pellox::picture::layout at = picture_layout(*chart, pellox::picture::default_scale);
  const png_size png = size_of(base + ".png");
  EXPECT_EQ(png.width, at.width);
  EXPECT_EQ(png.height, at.height);
  for (const plx_tpen_etat& s : chart->ma_table_etats()) {
    // Pixel position is origin plus chart position times scale; cy - r is the top of the state's
    // circle, where its outline should leave ink within 2 pixels.
    const double cx = at.where.origin_x + s.ma_posx() * at.where.scale;
    const double cy = at.where.origin_y + s.ma_posy() * at.where.scale;
    const double r = s.mon_diametre() * at.where.scale / 2;
    EXPECT_TRUE(ink_near(base + ".png", static_cast<int>(cx), static_cast<int>(cy - r), 2))
        << s.mon_nom();
  }

  // The vector pictures rendered at one pixel per unit: the PNG's size.
  ASSERT_EQ(run("rsvg-convert '" + base + ".svg' -o '" + base + "-svg.png'"), 0);
  // At 72 dpi pdftoppm gives one pixel per PDF point; a 2 pixel tolerance allows for rounding in
  // either renderer.
  ASSERT_EQ(run("pdftoppm -r 72 -png -singlefile '" + base + ".pdf' '" + base + "-pdf'"), 0);
  for (const std::string& rendered : {base + "-svg.png", base + "-pdf.png"}) {
    const png_size size = size_of(rendered);
    EXPECT_NEAR(size.width, png.width, 2) << rendered;
    EXPECT_NEAR(size.height, png.height, 2) << rendered;
  }
}

// The name generator turns "lift.plx" into the test name "lift".
INSTANTIATE_TEST_SUITE_P(Examples, PicturesFromTheCommandLine,
                         ::testing::Values("basic.plx", "lift.plx", "two_automata.plx",
                                           "uses_run.plx"),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

// Each bad -scale (zero, no value, not a number, above 1000) must end with status 1 and leave no
// lift.png; -scale 15 then gives a PNG of the size picture_layout computes at 15, and the output
// names the file generated.
TEST(PictureScale, TheScaleSetsThePngSizeAndABadOneWritesNothing) {
  const fs::path folder = fs::temp_directory_path() / "pellox_pictures_scale";
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(fs::path(PELLOX_SOURCE_DIR) / "examples/lift.plx", folder / "lift.plx");
  // Every command runs in the folder with no display; each call appends its arguments.
  const std::string in_folder = "cd '" + folder.string() + "' && env -u DISPLAY " + PELLOX_BINARY;
  for (const char* bad : {"-scale 0", "-scale", "-scale x", "-scale 1001"}) {
    EXPECT_EQ(run(in_folder + " lift.plx -png " + bad + " > out.txt 2>&1"), 1) << bad;
    EXPECT_FALSE(fs::exists(folder / "lift.png")) << bad;
  }
  ASSERT_EQ(run(in_folder + " lift.plx -scale 15 -png > out.txt 2>&1"), 0);
  plx_read_options quiet;
  quiet.progress = [](const String&) {};
  quiet.messages = [](const String&) {};
  const std::unique_ptr<plx_tpen_fichier> chart = parse((folder / "lift.plx").string(), quiet);
  ASSERT_TRUE(chart);
  const pellox::picture::layout at = picture_layout(*chart, 15);
  const png_size png = size_of((folder / "lift.png").string());
  EXPECT_EQ(png.width, at.width);
  EXPECT_EQ(png.height, at.height);
  EXPECT_NE(test_files::read_file((folder / "out.txt").string()).find("generation of lift.png"),
            std::string::npos);
  fs::remove_all(folder);
}

} // namespace
