// A drawing backend that paints nothing and keeps every call, with the colour,
// font, line style and clipping rectangle in effect when it was made: tests and
// benchmarks look at what the view would have drawn, with no display.
#pragma once

#include <vector>

#include "paint/draw_backend.hpp"
#include "util/strings.hpp"

enum class OFL_draw_op {
  make_current,
  push_clip,
  pop_clip,
  color,
  line_style,
  line,
  rect,
  rectf,
  arc,
  pie,
  font,
  text
};

struct OFL_clip_rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const OFL_clip_rect&) const = default;
};

struct OFL_drawn {
  OFL_draw_op op = OFL_draw_op::line;
  // line: the two ends (x1, y1, x2, y2); push_clip, rect, rectf, arc, pie and
  // text: the box (x, y, w, h) in x1, y1, x2, y2.
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  // arc and pie: the angles.
  double a1 = 0;
  double a2 = 0;
  // text: the alignment.
  int align = 0;
  String text;
  // In effect for this call (after it, for the state-setting calls).
  pellox::paint::colour colour = pellox::paint::black;
  int face = 0;
  int size = 0;
  int style = 0;
  int width = 0;
  // The clipping rectangle in effect; clip_depth 0 means none.
  int clip_depth = 0;
  OFL_clip_rect clip;
};

class OFL_recording_backend final : public OFL_draw_backend {
public:
  // Every call since construction or the last clear(), in order.
  const std::vector<OFL_drawn>& calls() const { return calls_; }
  // The calls of one kind, in order.
  std::vector<OFL_drawn> of(OFL_draw_op op) const;
  // The texts drawn, in order.
  std::vector<String> texts() const;
  // Forgets the calls; keeps the current colour, font, style and clip stack.
  void clear() { calls_.clear(); }
  int clip_depth() const { return static_cast<int>(clips_.size()); }
  // What make_current answers (true: painting may go on).
  void accept_windows(bool accept) { accept_windows_ = accept; }

  bool make_current(pellox::paint::window* window) override;
  void push_clip(int x, int y, int w, int h) override;
  void pop_clip() override;
  void color(pellox::paint::colour colour) override;
  void line_style(int style, int width) override;
  void line(int x1, int y1, int x2, int y2) override;
  void rect(int x, int y, int w, int h) override;
  void rectf(int x, int y, int w, int h) override;
  void arc(int x, int y, int w, int h, double a1, double a2) override;
  void pie(int x, int y, int w, int h, double a1, double a2) override;
  void font(int face, int size) override;
  void text(const char* text, int x, int y, int w, int h, int align) override;

private:
  OFL_drawn& record(OFL_draw_op op, int x1, int y1, int x2, int y2);

  std::vector<OFL_drawn> calls_;
  std::vector<OFL_clip_rect> clips_;
  pellox::paint::colour colour_ = pellox::paint::black;
  int face_ = 0;
  int size_ = 0;
  int style_ = 0;
  int width_ = 0;
  bool accept_windows_ = true;
};
