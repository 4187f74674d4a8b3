#include "view/OFL_feuille.hpp"

#include <FL/Fl.H>

#include "dialogs/dialog_loop.hpp"

OFL_feuille::OFL_feuille(int x, int y, int w, int h, const char* label)
    : Fl_Widget(x, y, w, h, label), last_x_(Fl::event_x()), last_y_(Fl::event_y()) {}

OFL_feuille::~OFL_feuille() {
  if (linked_) {
    handlers_.on_gone(this);
  }
}

void OFL_feuille::draw() {
  if (!linked_) {
    return;
  }
  in_toolkit_draw_ = true;
  handlers_.on_paint();
  in_toolkit_draw_ = false;
}

void OFL_feuille::press_taken() {
  if (button_held_) {
    button_held_ = false;
    dialog_click_ = true;
  }
}

int OFL_feuille::handle(int event) {
  if (event != FL_PUSH && event != FL_RELEASE && event != FL_ENTER && event != FL_DRAG) {
    return 0;
  }
  if (!linked_) {
    diagnostics_("ERROR in OFL_circuit::handle(): no editor linked !");
    return 0;
  }
  if (event == FL_PUSH) {
    dialog_click_ = pellox::press_belongs_to_closed_dialog();
  }
  if (dialog_click_ && event != FL_ENTER) {
    // Taken, so that its drag and release come here to be dropped too.
    dialog_click_ = event != FL_RELEASE;
    return 1;
  }
  const int x = Fl::event_x();
  const int y = Fl::event_y();
  int result = 0;
  switch (event) {
  case FL_PUSH:
    button_held_ = true;
    handlers_.on_press(x, y);
    // Taking the press makes the toolkit send the drag and release here.
    result = 1;
    break;
  case FL_RELEASE:
    button_held_ = false;
    handlers_.on_release(x, y);
    break;
  case FL_ENTER:
    handlers_.on_motion(x, y);
    break;
  case FL_DRAG:
    handlers_.on_drag(x, y, x - last_x_, y - last_y_);
    break;
  default:
    break;
  }
  last_x_ = x;
  last_y_ = y;
  // Whoever set a callback of its own hears of every event once its handler has
  // run: the editor compares the change stamp after each one, so that
  // two changes never share one undo step.
  if (callback() != Fl_Widget::default_callback) {
    do_callback();
  }
  return result;
}
