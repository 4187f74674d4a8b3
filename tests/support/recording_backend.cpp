/*
 * Each drawing call is turned into one `OFL_drawn` entry by `record`, which stamps it with the
 * colour, font, line style and innermost clip rectangle in effect. The state-setting calls change
 * that state first and then record, so their entries show the new values. `push_clip` and
 * `pop_clip` keep a stack of clip rectangles, each already cut by the one outside it. `of` and
 * `texts` only filter the recorded list.
 */
#include "recording_backend.hpp"

#include <algorithm>

// Copies the matching calls in recording order; the result is empty when none match.
std::vector<OFL_drawn> OFL_recording_backend::of(OFL_draw_op op) const {
  std::vector<OFL_drawn> result;
  for (const OFL_drawn& call : calls_) {
    if (call.op == op) {
      result.push_back(call);
    }
  }
  return result;
}

std::vector<String> OFL_recording_backend::texts() const {
  std::vector<String> result;
  for (const OFL_drawn& call : calls_) {
    if (call.op == OFL_draw_op::text) {
      result.push_back(call.text);
    }
  }
  return result;
}

// The returned reference points into calls_ and is only good until the next call is recorded,
// since emplace_back may reallocate; arc, pie and text fill in their extra fields right away.
OFL_drawn& OFL_recording_backend::record(OFL_draw_op op, int x1, int y1, int x2, int y2) {
  OFL_drawn& call = calls_.emplace_back();
  call.op = op;
  call.x1 = x1;
  call.y1 = y1;
  call.x2 = x2;
  call.y2 = y2;
  call.colour = colour_;
  call.face = face_;
  call.size = size_;
  call.style = style_;
  call.width = width_;
  call.clip_depth = static_cast<int>(clips_.size());
  // With no clip pushed, clip keeps its all-zero default and clip_depth is 0.
  if (!clips_.empty()) {
    call.clip = clips_.back();
  }
  return call;
}

bool OFL_recording_backend::make_current(pellox::paint::window*) {
  record(OFL_draw_op::make_current, 0, 0, 0, 0);
  return accept_windows_;
}

void OFL_recording_backend::push_clip(int x, int y, int w, int h) {
  // As the toolkit does: the new rectangle is cut by the one in effect.
  OFL_clip_rect r{x, y, std::max(w, 0), std::max(h, 0)};
  if (!clips_.empty()) {
    const OFL_clip_rect& outer = clips_.back();
    const int left = std::max(r.x, outer.x);
    const int top = std::max(r.y, outer.y);
    const int right = std::min(r.x + r.w, outer.x + outer.w);
    const int bottom = std::min(r.y + r.h, outer.y + outer.h);
    // For example, an outer {0,0,100,100} and a new {50,50,100,100} give {50,50,50,50}; rectangles
    // that do not meet give a width or height of 0.
    r = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
  }
  clips_.push_back(r);
  // Recorded after the push, so the entry carries the cut rectangle while x1..y2 keep the
  // arguments as given.
  record(OFL_draw_op::push_clip, x, y, w, h);
}

void OFL_recording_backend::pop_clip() {
  // A pop with nothing pushed leaves the stack empty but is still recorded.
  if (!clips_.empty()) {
    clips_.pop_back();
  }
  record(OFL_draw_op::pop_clip, 0, 0, 0, 0);
}

void OFL_recording_backend::color(pellox::paint::colour colour) {
  colour_ = colour;
  record(OFL_draw_op::color, 0, 0, 0, 0);
}

void OFL_recording_backend::line_style(int style, int width) {
  style_ = style;
  width_ = width;
  record(OFL_draw_op::line_style, 0, 0, 0, 0);
}

void OFL_recording_backend::line(int x1, int y1, int x2, int y2) {
  record(OFL_draw_op::line, x1, y1, x2, y2);
}

void OFL_recording_backend::rect(int x, int y, int w, int h) {
  record(OFL_draw_op::rect, x, y, w, h);
}

void OFL_recording_backend::rectf(int x, int y, int w, int h) {
  record(OFL_draw_op::rectf, x, y, w, h);
}

void OFL_recording_backend::arc(int x, int y, int w, int h, double a1, double a2) {
  OFL_drawn& call = record(OFL_draw_op::arc, x, y, w, h);
  call.a1 = a1;
  call.a2 = a2;
}

void OFL_recording_backend::pie(int x, int y, int w, int h, double a1, double a2) {
  OFL_drawn& call = record(OFL_draw_op::pie, x, y, w, h);
  call.a1 = a1;
  call.a2 = a2;
}

void OFL_recording_backend::font(int face, int size) {
  face_ = face;
  size_ = size;
  record(OFL_draw_op::font, 0, 0, 0, 0);
}

void OFL_recording_backend::text(const char* text, int x, int y, int w, int h, int align) {
  OFL_drawn& call = record(OFL_draw_op::text, x, y, w, h);
  call.align = align;
  // A null text is recorded as an empty string.
  call.text = text != nullptr ? text : "";
}
