// The clipped primitives, through the recording backend: what each one asks the
// toolkit to draw, and that every drawing call is clipped to the sheet.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "paint/OFL_vision_sheet.hpp"
#include "recording_backend.hpp"

namespace {

using op = OFL_draw_op;
using namespace pellox::paint;
// A colour no primitive sets by itself.
constexpr colour blue = 216;

// The defaulted == lets whole vectors of line ends be compared in one expectation.
struct line_ends {
  int x1, y1, x2, y2;
  bool operator==(const line_ends&) const = default;
};

// lines keeps only the line calls, in the order they were recorded.
std::vector<line_ends> lines(const OFL_recording_backend& rec) {
  std::vector<line_ends> result;
  for (const OFL_drawn& call : rec.of(op::line)) {
    result.push_back({call.x1, call.y1, call.x2, call.y2});
  }
  return result;
}

// ops lists the kind of every recorded call, so a test can check the exact sequence.
std::vector<op> ops(const OFL_recording_backend& rec) {
  std::vector<op> result;
  for (const OFL_drawn& call : rec.calls()) {
    result.push_back(call.op);
  }
  return result;
}

class VisionSheetTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The backend is installed before define, so every call after SetUp is recorded.
    vision.use_backend(rec);
    // define takes a corner, a width and a height. The clip pushed later is exactly (10, 60, 950,
    // 500).
    vision.define(10, 60, 950, 500, black);
  }
  OFL_recording_backend rec;
  OFL_vision_sheet vision;
};

TEST(VisionSheetDefaults, EmptyRectangleBlackAndNowhereToPaint) {
  OFL_vision_sheet vision;
  EXPECT_EQ(vision.x_min(), 0);
  EXPECT_EQ(vision.y_min(), 0);
  EXPECT_EQ(vision.x_max(), 0);
  EXPECT_EQ(vision.y_max(), 0);
  // A default sheet has colour 56 and an empty rectangle, and does not clip.
  EXPECT_EQ(vision.colour(), 56u);
  EXPECT_FALSE(vision.clips());
  EXPECT_FALSE(vision.backend().make_current(nullptr));
  // With no backend installed, the only requirement is that the call returns.
  vision.ofl_circbound(0, 0, 10, red);
}

TEST_F(VisionSheetTest, DefineAndResizeSetExclusiveEdges) {
  vision.define(5, 7, 100, 50, red);
  // The far edges are the corner plus the size, so 5 + 100 gives 105 and 7 + 50 gives 57.
  EXPECT_EQ(vision.x_max(), 105);
  EXPECT_EQ(vision.y_max(), 57);
  EXPECT_EQ(vision.colour(), red);
  // resize changes only the rectangle and keeps the colour set by define. Here 2 + 4 gives 6.
  vision.resize(1, 2, 3, 4);
  EXPECT_EQ(vision.x_min(), 1);
  EXPECT_EQ(vision.y_max(), 6);
  EXPECT_EQ(vision.colour(), red);
}

// Every primitive is framed by the sheet's clip, in its colour, and leaves the
// clip stack as it found it.
TEST_F(VisionSheetTest, EveryPrimitiveDrawsInsideThePushedSheetClip) {
  const std::vector<std::function<void()>> primitives = {
      [&] { vision.ofl_line(-500, -500, 3000, 3000, blue); },
      [&] { vision.ofl_dash_line(0, 0, 20, 20, blue); },
      [&] { vision.ofl_break_line(0, 0, 40, 0, blue); },
      [&] { vision.ofl_rect(0, 0, 5, 5, blue); },
      [&] { vision.ofl_circ(0, 0, 30, blue); },
      [&] { vision.ofl_circf(0, 0, 30, blue); },
      [&] { vision.ofl_circbound(0, 0, 30, blue); },
      [&] { vision.ofl_arrowbound(0, 0, 10, 10, blue); },
      [&] { vision.ofl_drw_text(0, 0, 0, 30, 30, blue, 12, 8, "x"); },
      [&] { vision.ofl_drw_String(4, 0, 0, 30, 30, blue, 8, 12, "x"); },
      [&] { vision.ofl_drw_arrow_line(0, 0, 100, 0, 10, 0.3, blue); },
  };
  for (std::size_t i = 0; i < primitives.size(); ++i) {
    SCOPED_TRACE(i);
    rec.clear();
    primitives[i]();
    // Every primitive records at least the clip push, the colour and the clip pop.
    ASSERT_GE(rec.calls().size(), 3u);
    const OFL_drawn& first = rec.calls().front();
    EXPECT_EQ(first.op, op::push_clip);
    EXPECT_EQ(std::tie(first.x1, first.y1, first.x2, first.y2), std::make_tuple(10, 60, 950, 500));
    EXPECT_EQ(rec.calls()[1].op, op::color);
    EXPECT_EQ(rec.calls()[1].colour, blue);
    EXPECT_EQ(rec.calls().back().op, op::pop_clip);
    // A depth of 0 afterwards shows that every push was matched by a pop.
    EXPECT_EQ(rec.clip_depth(), 0);
    for (const OFL_drawn& call : rec.calls()) {
      if (call.op == op::line || call.op == op::rect || call.op == op::arc || call.op == op::pie ||
          call.op == op::text) {
        // Each drawing call lies inside exactly one clip, and that clip is the sheet's.
        EXPECT_EQ(call.clip_depth, 1);
        EXPECT_EQ(call.clip, (OFL_clip_rect{10, 60, 950, 500}));
      }
    }
  }
}

TEST_F(VisionSheetTest, AnEmptyRectangleDrawsUnclipped) {
  // The cases are a zero rectangle, a zero width and a negative height. None of them gives an area
  // to clip to.
  for (const auto& r : {std::make_tuple(0, 0, 0, 0), std::make_tuple(10, 10, 0, 40),
                        std::make_tuple(10, 10, 40, -1)}) {
    rec.clear();
    vision.resize(std::get<0>(r), std::get<1>(r), std::get<2>(r), std::get<3>(r));
    vision.ofl_line(1, 2, 3, 4, red);
    // With no clip pushed, only the colour and the line itself are recorded.
    EXPECT_EQ(ops(rec), (std::vector<op>{op::color, op::line}));
  }
}

TEST_F(VisionSheetTest, DashLineSwitchesTheStyleAroundTheLineOnly) {
  vision.ofl_dash_line(1, 2, 3, 4, black);
  // The dash style is set just before the line and set back just after it, inside the clip.
  EXPECT_EQ(ops(rec), (std::vector<op>{op::push_clip, op::color, op::line_style, op::line,
                                       op::line_style, op::pop_clip}));
  const std::vector<OFL_drawn> drawn = rec.of(op::line);
  EXPECT_EQ(drawn[0].style, dash);
  EXPECT_EQ(drawn[0].width, 0);
  // The last style call restores solid, so later primitives draw solid lines.
  EXPECT_EQ(rec.calls().back().style, solid);
}

TEST_F(VisionSheetTest, CircleKindsAndTheirOutline) {
  vision.ofl_circ(5, 6, 30, red);
  vision.ofl_circf(5, 6, 30, red);
  vision.ofl_circbound(5, 6, 30, yellow);
  // ofl_circ records an arc and ofl_circf a pie. ofl_circbound records a pie followed by an arc.
  const std::vector<OFL_drawn> arcs = rec.of(op::arc);
  const std::vector<OFL_drawn> pies = rec.of(op::pie);
  ASSERT_EQ(arcs.size(), 2u);
  ASSERT_EQ(pies.size(), 2u);
  for (const OFL_drawn& c : {arcs[0], arcs[1], pies[0], pies[1]}) {
    // The same bounding box and the full 0 to 360 degree sweep are passed to every arc and pie.
    EXPECT_EQ(std::tie(c.x1, c.y1, c.x2, c.y2), std::make_tuple(5, 6, 30, 30));
    EXPECT_EQ(c.a1, 0);
    EXPECT_EQ(c.a2, 360);
  }
  EXPECT_EQ(arcs[0].colour, red);
  EXPECT_EQ(pies[0].colour, red);
  // The bound disc: filled in its colour, outlined in black, and black stays set.
  EXPECT_EQ(pies[1].colour, yellow);
  EXPECT_EQ(arcs[1].colour, black);
  EXPECT_EQ(rec.calls().back().colour, black);
}

TEST_F(VisionSheetTest, ArrowboundWedgeAndBlackAfterwards) {
  // From (0, 0) to (30, 40): length 50, direction 53.13 degrees.
  vision.ofl_arrowbound(0, 0, 30, 40, green);
  // ofl_arrowbound records a single filled wedge at the end point.
  const std::vector<OFL_drawn> pies = rec.of(op::pie);
  ASSERT_EQ(pies.size(), 1u);
  EXPECT_EQ(std::tie(pies[0].x1, pies[0].y1, pies[0].x2, pies[0].y2),
            std::make_tuple(30, 40, 100, 100));
  // The wedge spans 40 degrees, from 160 to 200 degrees, each less the 53.13-degree direction.
  EXPECT_NEAR(pies[0].a1, 160 - 53.1301, 1e-3);
  EXPECT_NEAR(pies[0].a2, 200 - 53.1301, 1e-3);
  EXPECT_EQ(pies[0].colour, green);
  // After the wedge, black is set again.
  EXPECT_EQ(rec.calls().back().colour, black);
}

TEST_F(VisionSheetTest, BreakLineCorners) {
  vision.ofl_break_line(0, 0, 40, 0, black);
  // The two corners lie a quarter and three quarters along the segment and are pushed sideways in
  // opposite directions. For (0, 0) to (40, 0) this gives (10, 20) and (30, -20).
  EXPECT_EQ(lines(rec),
            (std::vector<line_ends>{{0, 0, 10, 20}, {10, 20, 30, -20}, {30, -20, 40, 0}}));
  // Truncation toward zero on negative sums: (3·0 + 1 + 2·(0 − 3)) / 4 = −5 / 4 = −1.
  rec.clear();
  vision.ofl_break_line(0, 0, 1, 3, black);
  // The second corner is (0 + 3·1 − 2·(0 − 3)) / 4 = 9/4, truncated to 2.
  EXPECT_EQ(lines(rec), (std::vector<line_ends>{{0, 0, -1, 1}, {-1, 1, 2, 1}, {2, 1, 1, 3}}));
}

TEST_F(VisionSheetTest, TextsTakeSizeAndFontInTheirOwnOrder) {
  // ofl_drw_text takes the size before the face: 12 is the size and 8 the face.
  vision.ofl_drw_text(4, 1, 2, 3, 4, red, 12, 8, "abc");
  // ofl_drw_String takes them the other way round: 8 is the face and 14 the size.
  vision.ofl_drw_String(0, 5, 6, 7, 8, blue, 8, 14, String("de\0f", 4));
  const std::vector<OFL_drawn> texts = rec.of(op::text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "abc");
  EXPECT_EQ(texts[0].align, 4);
  EXPECT_EQ(texts[0].face, 8);
  EXPECT_EQ(texts[0].size, 12);
  EXPECT_EQ(texts[0].colour, red);
  EXPECT_EQ(std::tie(texts[0].x1, texts[0].y1, texts[0].x2, texts[0].y2),
            std::make_tuple(1, 2, 3, 4));
  // The String goes through a character array: it ends at its first NUL.
  EXPECT_EQ(texts[1].text, "de");
  EXPECT_EQ(texts[1].align, 0);
  EXPECT_EQ(texts[1].face, 8);
  EXPECT_EQ(texts[1].size, 14);
}

struct arrow_case {
  const char* name;
  int x1, y1, x2, y2;
  line_ends barb1, barb2;
};

TEST_F(VisionSheetTest, ArrowLineBarbsInEveryDirection) {
  // length 10 at 0.3 rad: along 9.553 → 9, across 2.955 → 2.
  const arrow_case cases[] = {
      {"right", 0, 0, 100, 0, {91, -2, 100, 0}, {91, 2, 100, 0}},
      {"left", 100, 0, 0, 0, {9, 2, 0, 0}, {9, -2, 0, 0}},
      {"down", 0, 0, 0, 100, {2, 91, 0, 100}, {-2, 91, 0, 100}},
      {"up", 0, 100, 0, 0, {-2, 9, 0, 0}, {2, 9, 0, 0}},
      // No length counts as pointing up: the barbs lie below the tip.
      {"point", 5, 5, 5, 5, {3, 14, 5, 5}, {7, 14, 5, 5}},
      // 45 degrees down-right: offsets trunc(10·cos(0.785 ± 0.3)).
      {"oblique", 0, 0, 100, 100, {96, 92, 100, 100}, {92, 96, 100, 100}},
      // The same direction reversed: offsets added.
      {"oblique back", 100, 100, 0, 0, {4, 8, 0, 0}, {8, 4, 0, 0}},
  };
  for (const arrow_case& c : cases) {
    SCOPED_TRACE(c.name);
    rec.clear();
    vision.ofl_drw_arrow_line(c.x1, c.y1, c.x2, c.y2, 10, 0.3, red);
    // Both barbs are drawn first and the shaft last, each as a line ending at the tip.
    EXPECT_EQ(lines(rec), (std::vector<line_ends>{c.barb1, c.barb2, {c.x1, c.y1, c.x2, c.y2}}));
    for (const OFL_drawn& l : rec.of(op::line)) {
      // Every barb and shaft line is drawn in the colour that was passed in.
      EXPECT_EQ(l.colour, red);
    }
  }
}

struct segment_case {
  const char* name;
  double px, py, x1, y1, x2, y2, tolerance;
  int expected;
};

// The result is 1 for a hit and 0 for a miss.
TEST(PointDansSegment, Cases) {
  // The distance must be strictly below the tolerance, so a distance of exactly 5 misses. The
  // point must also fall inside the segment's own bounding box, which is why 101 misses on a
  // horizontal segment. (52, 48) lies about 2.83 from the diagonal and hits; (56, 44) lies about
  // 8.49 away and misses.
  const segment_case cases[] = {
      {"near a horizontal", 50, 2, 0, 0, 100, 0, 5, 1},
      {"at the tolerance", 50, 5, 0, 0, 100, 0, 5, 0},
      {"beyond the end", 101, 0, 0, 0, 100, 0, 5, 0},
      {"horizontal end included", 100, 4.9, 0, 0, 100, 0, 5, 1},
      {"horizontal reversed", 50, -3, 100, 0, 0, 0, 5, 1},
      {"vertical", 3, 50, 0, 0, 0, 100, 5, 1},
      {"vertical beyond", 0, 100.5, 0, 0, 0, 100, 5, 0},
      {"single point", 2, 0, 0, 0, 0, 0, 5, 1},
      {"oblique on the line", 50, 50, 0, 0, 100, 100, 5, 1},
      {"oblique within", 52, 48, 0, 0, 100, 100, 5, 1},
      {"oblique too far", 56, 44, 0, 0, 100, 100, 5, 0},
      {"oblique outside the box", 101, 101, 0, 0, 100, 100, 5, 0},
      // The box of a nearly vertical segment is not widened by the tolerance.
      {"narrow box, x = 103", 103, 100, 100, 0, 101, 200, 5, 0},
      {"narrow box, x = 103, top", 103, 0, 100, 0, 101, 200, 5, 0},
      {"narrow box, inside", 100.5, 100, 100, 0, 101, 200, 5, 1},
  };
  for (const segment_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(point_dans_segment(c.px, c.py, c.x1, c.y1, c.x2, c.y2, c.tolerance), c.expected);
  }
}

} // namespace
