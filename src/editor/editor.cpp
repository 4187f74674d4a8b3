#include "editor/editor.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Preferences.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>

#include "chartfile/storable.hpp"
#include "checks/check_menu.hpp"
#include "codegen/c_module.hpp"
#include "editor/sim_panel.hpp"
#include "layout/chart_layout.hpp"
#include "messages/message_windows.hpp"
#include "paint/sim_highlight.hpp"
#include "picture/picture.hpp"
#include "prove/prove.hpp"
#include "view/OFL_feuille.hpp"
#include "view/view_reader.hpp"
#include "view/visusynccharts.hpp"

namespace pellox {

// The main window: Ctrl+Z undoes as the "Und" button does, Ctrl+Shift+Z redoes
// as "Redo" does (so does its own Ctrl+Y), Ctrl+= zooms in as Ctrl++ does (the
// same key without Shift), Escape asks to quit as Quit does (the toolkit would
// close the window at once), and Delete and Ctrl+A act on the selection.
class editor_window : public Fl_Window {
public:
  editor_window(int w, int h, const char* label) : Fl_Window(w, h, label) {}
  Fl_Button* undo_button = nullptr;
  Fl_Button* redo_button = nullptr;
  Fl_Button* zoom_in_button = nullptr;
  std::function<void()> delete_key;
  std::function<void()> select_all_key;
  // The narrowest and lowest the window may be, kept even where no window
  // manager reads the toolkit's size hints.
  int min_w = 0;
  int min_h = 0;

  void resize(int x, int y, int w, int h) override {
    const int kept_w = std::max(w, min_w);
    const int kept_h = std::max(h, min_h);
    Fl_Window::resize(x, y, kept_w, kept_h);
    // A size the system gave (no window manager reads the size hints) is only
    // reported to the window: the window itself takes the system's back.
    if ((kept_w != w || kept_h != h) && shown()) {
      XResizeWindow(fl_display, fl_xid(this), kept_w, kept_h);
    }
  }

  int handle(int event) override {
    if (event == FL_SHORTCUT && Fl::event_key() == FL_Delete &&
        (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) == 0 && delete_key) {
      delete_key();
      return 1;
    }
    if (event == FL_SHORTCUT && (Fl::event_state() & FL_CTRL) != 0 &&
        (Fl::event_key() == 'a' || Fl::event_key() == 'A') && select_all_key) {
      select_all_key();
      return 1;
    }
    if (event == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
      do_callback(); // queued like the close control: the editor asks first
      return 1;
    }
    if (event == FL_SHORTCUT && (Fl::event_state() & FL_CTRL) != 0 && Fl::event_key() == '=' &&
        zoom_in_button != nullptr) {
      zoom_in_button->do_callback();
      return 1;
    }
    if (event == FL_SHORTCUT && (Fl::event_state() & FL_CTRL) != 0 &&
        (Fl::event_key() == 'z' || Fl::event_key() == 'Z')) {
      Fl_Button* button = (Fl::event_state() & FL_SHIFT) != 0 ? redo_button : undo_button;
      if (button != nullptr) {
        button->do_callback(); // queued like a press of the button
        return 1;
      }
    }
    return Fl_Window::handle(event);
  }
};

} // namespace pellox

using namespace pellox;

namespace {

// The sheet's place in a window of the original size; it grows with the window.
constexpr int sheet_x = 10;
constexpr int sheet_y = 60;
constexpr int window_w = 1000;
constexpr int window_h = 600;
constexpr int sheet_margin_w = window_w - 950;
constexpr int sheet_margin_h = window_h - 500;

void set_font(Fl_Widget* w, int size) {
  w->labelfont(FL_TIMES);
  w->labelsize(size);
}

Fl_Menu_Button* make_menu(int x, int w, const char* label) {
  auto* menu = new Fl_Menu_Button(x, 20, w, 30, label);
  set_font(menu, 12);
  menu->textfont(FL_TIMES);
  menu->textsize(12);
  return menu;
}

// Each entry keeps its code as the item's argument: a command is found by what
// the user chose, not by where it stands in the menu.
void fill_menu(Fl_Menu_Button* menu, const std::vector<menu_entry>& entries) {
  menu->clear();
  for (const menu_entry& entry : entries) {
    menu->add(entry.label, entry.shortcut, nullptr,
              reinterpret_cast<void*>(static_cast<fl_intptr_t>(entry.code)));
  }
}

// The code of the entry the user chose; -1 when none is, or when it is the title
// of a sub-menu ("Change model"), which names no command.
int chosen_code(const Fl_Menu_Button* menu) {
  const Fl_Menu_Item* item = menu->mvalue();
  return item != nullptr && item->submenu() == 0 ? static_cast<int>(item->argument()) : -1;
}

io_command_kind chosen_command(const Fl_Menu_Button* menu) {
  const int code = chosen_code(menu);
  return code < 0 ? io_command_kind::none : static_cast<io_command_kind>(code);
}

// The mode buttons, in their row.
struct mode_button_entry {
  edit_mode mode;
  const char* label;
  int shortcut;
};
// Sim comes first, so that the editing modes keep their places.
constexpr std::array<mode_button_entry, 5> mode_buttons = {{
    {edit_mode::simulate, "Sim", FL_CTRL + 'r'},
    {edit_mode::insert, "Ins", FL_CTRL + 'i'},
    {edit_mode::edit, "Edit", FL_CTRL + 'e'},
    {edit_mode::move, "Mov", FL_CTRL + 'm'},
    {edit_mode::remove, "Del", FL_CTRL + 'd'},
}};
constexpr int modes_x = 710;

Fl_Button* make_button(int x, const char* label, int size, int shortcut, uchar type) {
  auto* button = new Fl_Button(x, 20, 30, 30, label);
  button->type(type);
  set_font(button, size);
  button->shortcut(shortcut);
  return button;
}

Fl_Slider* make_slider(int x, int y, int w, int h, uchar type, double max) {
  auto* slider = new Fl_Slider(x, y, w, h);
  slider->type(type);
  slider->bounds(0, max);
  slider->value(0);
  return slider;
}

// Only the window's own code queues it: its close control asks before quitting.
void queue_close(Fl_Widget* window, void* /*data*/) {
  Fl_Widget::default_callback(window, nullptr);
}

} // namespace

namespace {

// The user's preferences: the direction of Arrange.
Fl_Preferences user_preferences() {
  return Fl_Preferences(Fl_Preferences::USER, "pellox", "pellox");
}

layout::direction saved_direction() {
  Fl_Preferences preferences = user_preferences();
  char text[32] = "";
  preferences.get("arrange_direction", text, "", sizeof text);
  layout::direction flow = layout::direction::top_to_bottom;
  layout::direction_from_name(text, flow);
  return flow;
}

} // namespace

OFD_editeur::OFD_editeur(int argc, char** argv, const String& version, user_dialogs dialogs)
    : dialogs_(std::move(dialogs)), diagnostics_(plx_warning_sink_cerr()), version_(version),
      argc_(argc), argv_(argv), current_(std::make_unique<visusynccharts>()) {
  current_->def_modele(plx_tpen_fichier::model_none);
  build_window();
  arrange_direction_ = saved_direction();
  show_arrange_direction();
}

OFD_editeur::~OFD_editeur() {
  sim_.reset();
  // The chart's sheet lives in the window: the chart lets go of it first.
  current_.reset();
}

Fl_Window* OFD_editeur::window() const {
  return window_.get();
}

void OFD_editeur::build_window() {
  // The toolkit deletes the children with the window; the editor keeps pointers.
  window_ = std::make_unique<editor_window>(window_w, window_h, "pellox");
  window_->box(FL_UP_BOX);

  // The top row: only the title line stretches when the window widens. The
  // menus sit close enough for the title line to hold the program's name and
  // version whole.
  auto* top = new Fl_Group(0, 0, window_w, sheet_y);
  file_menu_ = make_menu(20, 60, "File");
  fill_menu(file_menu_, file_menu_entries());
  edit_menu_ = make_menu(82, 44, "Edit");
  fill_menu(edit_menu_, edit_menu_entries());
  io_menu_ = make_menu(128, 56, "I/O");
  fill_menu(io_menu_, io_menu_entries(plx_tpen_fichier::model_none));
  types_menu_ = make_menu(188, 60, "Types");
  fill_menu(types_menu_, types_menu_entries());
  check_menu_ = make_menu(252, 62, "Check");
  // Before a model is chosen, the two checks every model has.
  fill_menu(check_menu_, check_menu_entries(plx_tpen_fichier::model_basic));
  zoom_out_ = make_button(336, "-", 14, FL_CTRL + '-', FL_TOGGLE_BUTTON);
  zoom_in_ = make_button(370, "+", 14, FL_CTRL + '+', FL_TOGGLE_BUTTON);
  undo_ = make_button(404, "Und", 12, FL_CTRL + 'u', FL_TOGGLE_BUTTON);
  window_->undo_button = undo_;
  redo_ = make_button(436, "Redo", 12, FL_CTRL + 'y', FL_TOGGLE_BUTTON);
  redo_->size(40, 30);
  window_->redo_button = redo_;
  window_->zoom_in_button = zoom_in_;
  window_->delete_key = [this] { delete_pressed(); };
  window_->select_all_key = [this] { select_all_pressed(); };
  title_line_ = new Fl_Output(480, 20, modes_x - 480, 30);
  title_line_->box(FL_FLAT_BOX);
  title_line_->color(FL_BACKGROUND_COLOR);
  title_line_->textfont(FL_TIMES);
  title_line_->textsize(12);
  title_line_->clear_visible_focus();
  show_status("");
  auto* modes = new Fl_Group(modes_x, 20, 30 * static_cast<int>(mode_buttons.size()), 30);
  for (std::size_t i = 0; i < mode_buttons.size(); ++i) {
    modes_[i] = make_button(modes_x + 30 * static_cast<int>(i), mode_buttons[i].label, 12,
                            mode_buttons[i].shortcut, FL_RADIO_BUTTON);
  }
  modes->end();
  model_box_ = new Fl_Box(FL_ROUNDED_BOX, 870, 20, 120, 30, "No model");
  model_box_->align(FL_ALIGN_INSIDE);
  // Size 12, as the buttons: "Basic Automaton" at 14 ran over the rounded ends.
  set_font(model_box_, 12);
  top->resizable(title_line_);
  top->end();

  v_fine_ = make_slider(960, 60, 20, 500, FL_VERT_NICE_SLIDER, 1000);
  v_coarse_ = make_slider(980, 60, 20, 520, FL_VERT_NICE_SLIDER, 10000);
  h_fine_ = make_slider(10, 560, 950, 20, FL_HOR_NICE_SLIDER, 1000);
  h_coarse_ = make_slider(10, 580, 970, 20, FL_HOR_NICE_SLIDER, 10000);
  window_->end();
  // Until a chart's sheet takes its place, the empty area stretches.
  window_->resizable(window_.get());
  // The top row does not shrink but for its title line: narrower than the row,
  // the mode buttons and the model box would lie over the menus and the zoom.
  // Only the title line gives way: the window is never narrower than the row
  // without it.
  window_->min_w = window_w - title_line_->w();
  window_->min_h = 300;
  window_->size_range(window_->min_w, window_->min_h);
  window_->callback(queue_close);
  update_title();
}

Fl_Slider* OFD_editeur::slider(bool horizontal, bool coarse) const {
  if (horizontal) {
    return coarse ? h_coarse_ : h_fine_;
  }
  return coarse ? v_coarse_ : v_fine_;
}

Fl_Button* OFD_editeur::mode_button(edit_mode mode) const {
  for (std::size_t i = 0; i < mode_buttons.size(); ++i) {
    if (mode_buttons[i].mode == mode) {
      return modes_[i];
    }
  }
  return nullptr;
}

void OFD_editeur::show_mode(edit_mode mode) {
  current_->change_mode(mode);
  for (std::size_t i = 0; i < mode_buttons.size(); ++i) {
    modes_[i]->value(mode_buttons[i].mode == mode ? 1 : 0);
  }
}

void OFD_editeur::activation(const char* file) {
  start(file);
  while (running_) {
    // Waits for the toolkit's next event: an idle editor sleeps in the toolkit.
    Fl::wait();
    handle_queued();
    if (sim_ != nullptr && sim_->closed()) {
      leave_simulation(mode_before_sim_);
    }
    if (!window_->shown()) {
      running_ = false;
    }
    detect_change();
  }
  window_->hide();
}

void OFD_editeur::start(const char* file) {
  char* toolkit_argv[] = {argc_ > 0 && argv_ != nullptr ? argv_[0] : const_cast<char*>("pellox"),
                          nullptr};
  // Placed at the mouse; the file argument is never read as a toolkit option.
  window_->hotspot(window_->w() / 2, window_->h() / 2);
  window_->show(1, toolkit_argv);
  add_visusynccharts(current_.get(), scale());
  if (file != nullptr) {
    load(file, zoom_scales[zoom_start_index]);
  }
  start_history();
  saved_stamp_ = last_stamp_;
  update_title();
}

void OFD_editeur::start_history() {
  history_.start(*current_, current_->state_counter());
  last_stamp_ = current_->modif_signature();
}

void OFD_editeur::handle_queued() {
  while (Fl_Widget* used = Fl::readqueue()) {
    dispatch(used);
  }
}

void OFD_editeur::dispatch(Fl_Widget* used) {
  if (used == window_.get()) {
    quit_requested();
  } else if (used == file_menu_) {
    file_command(chosen_code(file_menu_));
  } else if (sim_ != nullptr &&
             (used == io_menu_ || used == types_menu_ || used == undo_ || used == redo_)) {
    // The engine holds the chart as it was loaded: a change ends the run first.
    leave_simulation(mode_before_sim_);
    dispatch(used);
  } else if (used == io_menu_) {
    io_command(chosen_command(io_menu_));
  } else if (used == types_menu_) {
    io_command(chosen_command(types_menu_));
  } else if (used == check_menu_) {
    check_command(chosen_code(check_menu_));
  } else if (used == edit_menu_) {
    edit_command(chosen_code(edit_menu_));
  } else if (used == zoom_out_) {
    zoom_out_pressed();
  } else if (used == zoom_in_) {
    zoom_in_pressed();
  } else if (used == undo_) {
    undo_pressed();
  } else if (used == redo_) {
    redo_pressed();
  } else if (used == h_fine_ || used == h_coarse_ || used == v_fine_ || used == v_coarse_) {
    sliders_moved();
  } else {
    for (std::size_t i = 0; i < mode_buttons.size(); ++i) {
      if (used == modes_[i]) {
        mode_pressed(mode_buttons[i].mode);
      }
    }
  }
}

void OFD_editeur::detect_change() {
  // A state or point dragged in move mode changes the chart at every step of the
  // drag; the whole drag is one undo step, recorded when the button is released.
  if (current_ != nullptr && current_->mode() == visusynccharts::mode_move &&
      gesture_in_progress()) {
    return;
  }
  if (current_ != nullptr && current_->modif_signature() != last_stamp_) {
    if (history_.record(*current_, current_->state_counter())) {
      update_slider_ranges();
    } else if (last_stamp_ == saved_stamp_) {
      // A change that changed nothing (a confirmed dialog, a straight line
      // dragged) leaves a saved chart saved.
      saved_stamp_ = current_->modif_signature();
    }
    last_stamp_ = current_->modif_signature();
  }
  update_title();
}

bool OFD_editeur::gesture_in_progress() const {
  return current_ != nullptr && current_->sheet() != nullptr && current_->sheet()->button_held();
}

bool OFD_editeur::unsaved() const {
  return current_ != nullptr && current_->modif_signature() != saved_stamp_;
}

String OFD_editeur::title() const {
  return editor_title(file_, unsaved());
}

void OFD_editeur::update_title() {
  const String title = this->title();
  if (title != shown_title_) {
    shown_title_ = title;
    window_->copy_label(title.c_str());
  }
}

bool OFD_editeur::may_discard() {
  return !unsaved() || dialogs_.answers_act(unsaved_changes_question());
}

bool OFD_editeur::chart_ready() {
  // The guard of the commands that need a set-up chart, with the view's messages.
  if (current_->mon_modele() == plx_tpen_fichier::model_none) {
    dialogs_.tell("CREATE, CHANGE MODEL OR LOAD AN AUTOMATON FIRST!");
    return false;
  }
  if (current_->mon_nom_module().empty()) {
    dialogs_.tell("NAME THE AUTOMATON MODULE FIRST!");
    return false;
  }
  return true;
}

void OFD_editeur::show_model(int model) {
  model_box_->copy_label(model_display_name(model).c_str());
}

void OFD_editeur::set_menus_for(int model) {
  change_menu_IO(model);
  change_menu_check(model);
}

void OFD_editeur::change_menu_IO(int model) {
  fill_menu(io_menu_, io_menu_entries(model));
  for (const String& type : types_added_for_model(model)) {
    current_->add_type(type);
  }
}

void OFD_editeur::change_menu_check(int model) {
  fill_menu(check_menu_, check_menu_entries(model));
  // One entry per trace of the last proof: the toolkit reads '/' as a submenu,
  // '&' as a shortcut mark and a leading '_' as a divider, so they are escaped.
  for (std::size_t k = 0; k < proof_traces_.size(); ++k) {
    String name;
    for (const char c : std::filesystem::path(proof_traces_[k].first).filename().string()) {
      if (c == '/' || c == '&' || c == '\\' || c == '_') {
        name += '\\';
      }
      name += c;
    }
    const String label =
        "Replay in Sim/" + name + ", instant " + std::to_string(proof_traces_[k].second);
    check_menu_->add(label.c_str(), 0, nullptr,
                     reinterpret_cast<void*>(static_cast<fl_intptr_t>(check_replay_first + k)));
  }
}

void OFD_editeur::fl_scale_set_slider_value(Fl_Valuator* slider, double factor) {
  const double value = slider->value() * factor;
  // The range follows the chart at the new scale; the value stays inside it.
  slider->value(slider->clamp(value));
}

void OFD_editeur::add_visusynccharts(visusynccharts* view, int scale) {
  if (view == nullptr) {
    return;
  }
  // The view asks the user through the editor's dialogs.
  view->use_dialogs(dialogs_);
  // The sheet fills the space the window has now, which grows with it.
  view->fl_add_visusynccharts(window_.get(), sheet_x, sheet_y, window_->w() - sheet_margin_w,
                              window_->h() - sheet_margin_h, 50, scale);
  // The stamp is compared after every mouse event on the sheet, not only once
  // per turn of the loop: two clicks handled in one turn are two undo steps.
  view->sheet()->callback([](Fl_Widget* /*sheet*/,
                             void* editor) { static_cast<OFD_editeur*>(editor)->detect_change(); },
                          this);
  view->change_scale(scale);
  view->change_mode(edit_mode::insert);
  view->xforms_redraw(scale);
  for (std::size_t i = 0; i < mode_buttons.size(); ++i) {
    modes_[i]->value(mode_buttons[i].mode == edit_mode::insert ? 1 : 0);
  }
  update_slider_ranges();
}

void OFD_editeur::replace_chart(std::unique_ptr<visusynccharts> view, int scale) {
  if (current_ != nullptr) {
    current_->fl_sup_visusynccharts();
  }
  current_ = std::move(view);
  add_visusynccharts(current_.get(), scale);
}

void OFD_editeur::mark_saved(const String& file) {
  file_ = file;
  current_->set_chart_file(file);
  saved_stamp_ = current_->modif_signature();
  update_title();
}

void OFD_editeur::reset_sliders() {
  for (Fl_Slider* slider : {h_fine_, h_coarse_, v_fine_, v_coarse_}) {
    slider->value(0);
  }
}

void OFD_editeur::update_slider_ranges() {
  if (current_ == nullptr) {
    return;
  }
  const chart_extent extent = extent_of(*current_);
  const int sheet_w = window_->w() - sheet_margin_w;
  const int sheet_h = window_->h() - sheet_margin_h;
  h_coarse_->bounds(scroll_start(extent.left, scale()),
                    scroll_range(extent.right, scale(), sheet_w, 10000));
  v_coarse_->bounds(scroll_start(extent.top, scale()),
                    scroll_range(extent.bottom, scale(), sheet_h, 10000));
  for (Fl_Slider* slider : {h_fine_, h_coarse_, v_fine_, v_coarse_}) {
    slider->value(slider->clamp(slider->value()));
    slider->redraw();
  }
}

void OFD_editeur::redraw_chart() {
  if (current_ != nullptr) {
    current_->xforms_redraw(scale());
  }
}

void OFD_editeur::file_command(int code) {
  if (code < 0) {
    return; // a sub-menu's title: nothing to do
  }
  if (code != file_save && code != file_save_as && code != file_export_xfig &&
      code != file_export_picture && code != file_export_c && code != file_about) {
    leave_simulation(mode_before_sim_);
  }
  if (code >= file_new_first && code <= file_new_last) {
    new_chart(code - file_new_first);
  } else if (code == file_name) {
    name_module();
  } else if (code == file_load) {
    if (may_discard()) {
      load(nullptr, zoom_scales[zoom_start_index]);
    }
  } else if (code == file_save || code == file_save_as) {
    save(code == file_save_as);
  } else if (code == file_export_xfig) {
    export_xfig();
  } else if (code == file_export_picture) {
    export_picture();
  } else if (code == file_export_c) {
    export_c();
  } else if (code >= file_change_model_first && code <= file_change_model_last) {
    change_model(code - file_change_model_first);
  } else if (code == file_about) {
    dialogs_.tell(about_text(version_));
  } else if (code == file_quit) {
    quit_requested();
  } else {
    diagnostics_("anormalement trouve: " + std::to_string(code));
  }
}

void OFD_editeur::quit_requested() {
  if (may_discard()) {
    running_ = false;
  }
}

void OFD_editeur::new_chart(int model) {
  if (!may_discard()) {
    return;
  }
  auto view = std::make_unique<visusynccharts>();
  view->def_modele(model);
  show_model(model);
  zoom_index_ = zoom_start_index;
  reset_sliders();
  replace_chart(std::move(view), scale());
  // The history of a new chart starts with its model's types.
  set_menus_for(model);
  start_history();
  mark_saved("");
  show_status("");
  redraw_chart();
}

void OFD_editeur::name_module() {
  if (current_->mon_modele() == plx_tpen_fichier::model_none) {
    dialogs_.tell("CREATE OR LOAD AN AUTOMATON FIRST!");
    return;
  }
  const String name = dialogs_.answer_prompt("New module name", current_->mon_nom_module());
  if (name.empty()) {
    return;
  }
  // A name Save could not write would only fail at the next Save.
  if (const String why = module_name_refusal(name); !why.empty()) {
    dialogs_.tell(why);
    return;
  }
  current_->def_nom_module(name);
}

bool OFD_editeur::load(const char* file, int scale) {
  String name;
  if (file != nullptr) {
    name = file;
  } else {
    const std::optional<String> chosen =
        dialogs_.chosen_file({file_mode::open, "plx file selection", "*.plx", ""});
    if (!chosen) {
      return false;
    }
    name = *chosen;
  }
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".sct") == 0) {
    dialogs_.tell("BE CAREFUL !\nDue to problems of transmissions with some mailer systems,\n"
                  "the extension of pellox files has changed to \".plx\". The old \".sct\" "
                  "extension is accepted yet ...");
  }
  // Read first, replace after: a file that cannot be read costs nothing.
  plx_view_read_result read = parse_visusynccharts_for_user(name);
  if (!read) {
    // The reader's own words, in the diagnostics as a read reports them and in
    // the message box for the user.
    diagnostics_(read.message);
    dialogs_.tell(read.message);
    return false;
  }
  if (read.view->encapsulated() != 0) {
    dialogs_.tell("ENCAPSULATED AUTOMATON!\nloading operation rejected...");
    return false;
  }
  std::unique_ptr<visusynccharts> view = std::move(read.view);
  const int model = view->mon_modele();
  zoom_index_ = zoom_start_index;
  reset_sliders();
  replace_chart(std::move(view), scale);
  show_model(model);
  // A chart just loaded is there to be looked at and arranged.
  show_mode(edit_mode::move);
  set_menus_for(model);
  // Undo goes back to the chart as it was read, never into the chart before.
  start_history();
  mark_saved(name);
  show_status("");
  return true;
}

bool OFD_editeur::may_replace(const String& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    return true;
  }
  if (!file_.empty() && std::filesystem::equivalent(file, file_, ec)) {
    return true;
  }
  return dialogs_.answers_act(replace_file_question(file));
}

void OFD_editeur::show_status(const String& text) {
  const String shown = text.empty() ? "pellox: Synccharts Editor  v. " + version_ : text;
  title_line_->value(shown.c_str());
  title_line_->copy_tooltip(text.empty() ? nullptr : text.c_str());
}

void OFD_editeur::save(bool as) {
  if (!chart_ready()) {
    return;
  }
  const String module = current_->mon_nom_module();
  const std::optional<String> chosen =
      dialogs_.chosen_file({file_mode::save, as ? "save plx file as" : "save plx file", "*.plx",
                            save_proposal(file_, module)});
  if (!chosen) {
    return;
  }
  const String file = plx_file_name(*chosen);
  if (!may_replace(file)) {
    return;
  }
  // Into another folder, the runs keep naming the same chart files.
  std::vector<plx_declaration_progs> runs_before = current_->ma_table_progs_externes();
  runs_for_save runs = runs_saved_elsewhere(runs_before, file_, file);
  if (!runs.lost.empty() && !dialogs_.answers_act(lost_runs_question(file, runs.lost))) {
    return;
  }
  if (!runs.moved.empty()) {
    current_->ma_table_progs_externes() = std::move(runs.runs);
    current_->change_modif_signature();
  }
  const String saved_module = module_for_save(module);
  String why;
  if (!current_->sauve(file, saved_module, &why)) {
    if (!runs.moved.empty()) {
      // Not saved there: the runs keep the folders they had.
      current_->ma_table_progs_externes() = std::move(runs_before);
      current_->change_modif_signature();
    }
    dialogs_.tell("THE CHART WAS NOT SAVED!\n" + why);
    return;
  }
  show_status(runs.moved);
  // The chart is in its file: the title says so before any word about the LE text.
  mark_saved(file);
  if (current_->mon_modele() == plx_tpen_fichier::model_light_esterel) {
    // The LE text is made from the name chosen, its extension dropped.
    const String le_file = le_file_name(supress_filename_extension(*chosen));
    std::vector<String> warnings;
    const bool written = current_->put_le(
        le_file, saved_module,
        [&warnings](const String& text) {
          // Each warning once: one message box per save, whatever the chart holds.
          if (std::find(warnings.begin(), warnings.end(), text) == warnings.end()) {
            warnings.push_back(text);
          }
        },
        &why);
    if (!written) {
      warnings.push_back("THE LE FILE WAS NOT WRITTEN!\n" + why);
    }
    String said;
    for (const String& warning : warnings) {
      said += (said.empty() ? "" : "\n\n") + warning;
    }
    if (!said.empty()) {
      dialogs_.tell(said);
    }
  }
}

void OFD_editeur::export_xfig() {
  if (!chart_ready()) {
    return;
  }
  const String module = current_->mon_nom_module();
  const std::optional<String> chosen =
      dialogs_.chosen_file({file_mode::save, "save xfig file", "*.fig", module + ".fig"});
  if (!chosen) {
    return;
  }
  String why;
  if (!current_->put_xfig(fig_file_name(*chosen), module, &why)) {
    dialogs_.tell("THE XFIG FILE WAS NOT WRITTEN!\n" + why);
  }
}

void OFD_editeur::export_picture() {
  if (!chart_ready()) {
    return;
  }
  const std::optional<String> chosen =
      dialogs_.chosen_file({file_mode::save, "save picture file", "*.{svg,pdf,png}",
                            picture_proposal(current_->mon_nom_module())});
  if (!chosen) {
    return;
  }
  // The extension is the format: an unknown one is refused before anything is
  // drawn or written.
  if (!picture::format_of(*chosen)) {
    dialogs_.tell("THE PICTURE WAS NOT WRITTEN!\n" + *chosen +
                  ": the name must end with .svg, .pdf or .png");
    return;
  }
  if (!may_replace(*chosen)) {
    return;
  }
  String why;
  if (!picture::export_picture(*current_, *chosen, picture::default_scale, &why)) {
    dialogs_.tell("THE PICTURE WAS NOT WRITTEN!\n" + why);
  }
}

void OFD_editeur::export_c() {
  if (!chart_ready()) {
    return;
  }
  // The files go beside the chart file, and the charts it runs are found from its
  // folder: a chart never saved has neither.
  if (file_.empty()) {
    dialogs_.tell("THE C CODE WAS NOT WRITTEN!\nSave the chart first: the C files are written "
                  "beside its file.");
    return;
  }
  const pellox::codegen::c_export written = pellox::codegen::export_c(*current_, file_);
  if (!written.ok) {
    dialogs_.tell("THE C CODE WAS NOT WRITTEN!\n" + written.message);
  }
}

void OFD_editeur::change_model(int model) {
  // One undo step, with the types the model's menu adds.
  current_->def_modele(model);
  current_->update_simple_connexite();
  show_model(model);
  set_menus_for(model);
  redraw_chart();
}

void OFD_editeur::io_command(io_command_kind command) {
  if (command == io_command_kind::none || !chart_ready()) {
    return;
  }
  declaration_command(command);
  // A declaration may take a run from its states, which the sheet shows.
  redraw_chart();
}

void OFD_editeur::declaration_command(io_command_kind command) {
  switch (command) {
  case io_command_kind::none:
    return;
  case io_command_kind::types:
    current_->types_handling();
    break;
  case io_command_kind::inputs:
    current_->inputs_handling();
    break;
  case io_command_kind::outputs:
    current_->outputs_handling();
    break;
  case io_command_kind::locals:
    current_->locals_handling();
    break;
  case io_command_kind::runs:
    current_->progs_handling();
    break;
  case io_command_kind::functions:
    current_->functions_handling();
    break;
  case io_command_kind::constants:
    current_->constants_handling();
    break;
  case io_command_kind::pres:
    current_->pres_handling();
    break;
  case io_command_kind::variables:
    current_->variables_handling();
    break;
  case io_command_kind::sensors:
    current_->sensors_handling();
    break;
  }
}

void OFD_editeur::check_command(int place) {
  if (place == check_reachability) {
    prove_command();
    return;
  }
  if (place >= check_replay_first) {
    replay_command(place - check_replay_first);
    return;
  }
  const std::vector<chart_check> checks = checks_for_model(current_->mon_modele());
  if (place < 0 || place >= static_cast<int>(checks.size()) || !chart_ready()) {
    return;
  }
  String report;
  int passed = (current_.get()->*checks[place].run)(report);
  if (String(checks[place].name) == "Determinism") {
    // The checks read a condition with a priority prefix, which never fires.
    const String never_fires = prefixed_conditions_report(*current_);
    if (!never_fires.empty()) {
      report = passed != 0 ? never_fires : report + never_fires;
      passed = 0;
    }
  }
  if (passed == 0) {
    if (dialogs_.report) {
      dialogs_.report(name_parsing_errors(*current_, report), 80);
    }
  } else {
    dialogs_.tell("No error detected ...");
  }
}

void OFD_editeur::prove_command() {
  if (!chart_ready()) {
    return;
  }
  const prove::prove_result r = prove::prove_chart(*current_, file_, {});
  if (r.status == prove::refused || r.status == prove::incomplete) {
    dialogs_.tell(r.message);
    return;
  }
  String why;
  if (!prove::write_traces(r, &why)) {
    dialogs_.tell("THE TRACES WERE NOT WRITTEN!\n" + why);
    return;
  }
  proof_traces_.clear();
  for (const prove::prove_finding& f : r.findings) {
    proof_traces_.emplace_back(f.trace_file, f.instant);
  }
  change_menu_check(current_->mon_modele());
  if (dialogs_.report) {
    dialogs_.report(r.report, 80);
  }
}

void OFD_editeur::replay_command(int k) {
  if (k < 0 || k >= static_cast<int>(proof_traces_.size())) {
    return;
  }
  if (sim_ == nullptr) {
    enter_simulation();
    if (sim_ == nullptr) {
      return;
    }
  }
  sim_->replay_file(proof_traces_[static_cast<std::size_t>(k)].first);
}

void OFD_editeur::zoom_in_pressed() {
  zoom_in_->value(0);
  const zoom_step step = zoom_in(zoom_index_);
  zoom_index_ = step.index;
  update_slider_ranges();
  for (Fl_Slider* slider : {h_fine_, h_coarse_, v_fine_, v_coarse_}) {
    fl_scale_set_slider_value(slider, step.factor);
  }
  sliders_moved();
}

void OFD_editeur::zoom_out_pressed() {
  zoom_out_->value(0);
  const zoom_step step = zoom_out(zoom_index_);
  zoom_index_ = step.index;
  for (Fl_Slider* slider : {h_fine_, h_coarse_, v_fine_, v_coarse_}) {
    fl_scale_set_slider_value(slider, step.factor);
  }
  update_slider_ranges();
  sliders_moved();
}

void OFD_editeur::sliders_moved() {
  if (current_ != nullptr) {
    current_->xforms_hslide(static_cast<int>(std::lround(h_fine_->value() + h_coarse_->value())));
    current_->xforms_vslide(static_cast<int>(std::lround(v_fine_->value() + v_coarse_->value())));
    redraw_chart();
  }
  for (Fl_Slider* slider : {h_fine_, h_coarse_, v_fine_, v_coarse_}) {
    slider->redraw();
  }
}

void OFD_editeur::undo_pressed() {
  undo_->value(0);
  if (gesture_in_progress()) {
    return;
  }
  // A change not seen yet is a step of its own, before it is undone.
  detect_change();
  if (const chart_snapshot* present = history_.undo()) {
    show_history(*present);
  }
}

void OFD_editeur::redo_pressed() {
  redo_->value(0);
  if (gesture_in_progress()) {
    return;
  }
  detect_change();
  if (const chart_snapshot* present = history_.redo()) {
    show_history(*present);
  }
}

void OFD_editeur::show_history(const chart_snapshot& present) {
  const int model = present.chart.mon_modele();
  if (model != current_->mon_modele()) {
    show_model(model);
    // The restored chart has its model's types already: only the menus follow.
    fill_menu(io_menu_, io_menu_entries(model));
    change_menu_check(model);
  }
  current_->restore(present.chart, present.state_counter);
  last_stamp_ = current_->modif_signature();
  update_slider_ranges();
  redraw_chart();
  update_title();
}

void OFD_editeur::mode_pressed(edit_mode mode) {
  if (mode == edit_mode::simulate) {
    // Sim pressed again (Ctrl+R) leaves it.
    if (sim_ != nullptr) {
      leave_simulation(mode_before_sim_);
    } else {
      enter_simulation();
    }
    return;
  }
  leave_simulation(mode);
  const bool selected = current_->has_selection();
  current_->change_mode(mode);
  if (selected) {
    redraw_chart(); // the selection goes with the mode
  }
}

void OFD_editeur::delete_pressed() {
  // The sheet only shows in Sim mode: nothing there is selected or deleted.
  if (current_ == nullptr || gesture_in_progress() || sim_ != nullptr) {
    return;
  }
  // A change not seen yet stays a step of its own.
  detect_change();
  if (current_->delete_selection()) {
    detect_change();
  }
}

void OFD_editeur::set_arrange_direction(layout::direction flow) {
  arrange_direction_ = flow;
  Fl_Preferences preferences = user_preferences();
  preferences.set("arrange_direction", layout::direction_name(flow).c_str());
  preferences.flush();
  show_arrange_direction();
}

void OFD_editeur::show_arrange_direction() {
  // The menu shows the direction chosen.
  for (auto [label, shown] :
       {std::pair{"  Arrange direction/top to bottom ", layout::direction::top_to_bottom},
        std::pair{"  Arrange direction/left to right ", layout::direction::left_to_right}}) {
    if (auto* item = const_cast<Fl_Menu_Item*>(edit_menu_->find_item(label))) {
      item->flags |= FL_MENU_RADIO;
      if (shown == arrange_direction_) {
        item->set();
      } else {
        item->clear();
      }
    }
  }
}

void OFD_editeur::edit_command(int code) {
  switch (code) {
  case edit_arrange:
    arrange_pressed(false);
    break;
  case edit_arrange_selection:
    arrange_pressed(true);
    break;
  case edit_direction_top_to_bottom:
    set_arrange_direction(layout::direction::top_to_bottom);
    break;
  case edit_direction_left_to_right:
    set_arrange_direction(layout::direction::left_to_right);
    break;
  default:
    break;
  }
}

void OFD_editeur::arrange_pressed(bool selection_only) {
  if (current_ == nullptr || gesture_in_progress()) {
    return;
  }
  if (sim_ != nullptr) {
    // The engine holds the chart as it was loaded: a change ends the run first.
    leave_simulation(mode_before_sim_);
  }
  if (!chart_ready()) {
    return;
  }
  layout::arrange_options options;
  options.flow = arrange_direction_;
  if (selection_only) {
    options.selection = current_->selected_states();
    if (options.selection.empty()) {
      dialogs_.tell("SELECT THE STATES TO ARRANGE FIRST (Mov mode)!");
      return;
    }
  }
  // A change not seen yet stays a step of its own.
  detect_change();
  plx_tpen_fichier arranged;
  String why;
  bool ok = false;
  // A large chart takes a moment: the work goes on beside the window, which
  // keeps drawing itself, greyed and taking no input, while the title line says
  // what is going on.
  constexpr int large_chart = 300;
  if (current_->nbr_etats() >= large_chart) {
    const String progress = String("Arranging ")
                                .append(std::to_string(current_->nbr_etats()))
                                .append(" states with Graphviz ...");
    const String shown = title_line_->value();
    title_line_->value(progress.c_str());
    window_->cursor(FL_CURSOR_WAIT);
    window_->deactivate();
    const plx_tpen_fichier chart = *current_;
    std::future<bool> work = std::async(
        std::launch::async, [&] { return layout::arrange(chart, options, arranged, why); });
    while (work.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      Fl::wait(0.05);
    }
    ok = work.get();
    window_->activate();
    window_->cursor(FL_CURSOR_DEFAULT);
    title_line_->value(shown.c_str());
  } else {
    ok = layout::arrange(*current_, options, arranged, why);
  }
  if (!ok) {
    dialogs_.tell(String("THE CHART WAS NOT ARRANGED: ").append(why));
    return;
  }
  // Only positions differ: the view keeps its selection, mode and counters.
  static_cast<plx_tpen_fichier&>(*current_) = arranged;
  current_->change_modif_signature();
  detect_change();
  redraw_chart();
}

void OFD_editeur::select_all_pressed() {
  if (current_ == nullptr || gesture_in_progress() || sim_ != nullptr) {
    return;
  }
  current_->select_all();
  redraw_chart();
}

void OFD_editeur::enter_simulation() {
  const edit_mode before = current_->mode();
  sim::session_load loaded = sim::sim_session::load(*current_, file_);
  if (!loaded) {
    show_mode(before);
    dialogs_.tell(loaded.message);
    return;
  }
  mode_before_sim_ = before;
  show_mode(edit_mode::simulate);
  // Beside the editor; on a screen too narrow, at its right edge below the top
  // row, whose mode buttons stay in sight.
  int x = window_->x() + window_->w() + 8;
  int y = window_->y();
  if (x + sim_panel::width > Fl::w()) {
    x = std::max(0, Fl::w() - sim_panel::width);
    y += sheet_y;
  }
  sim_ = std::make_unique<sim_panel>(
      std::move(loaded.session), dialogs_, file_, current_->mon_nom_module(),
      [this] { show_simulation(); }, x, y);
  show_simulation();
}

void OFD_editeur::leave_simulation(edit_mode next) {
  if (sim_ == nullptr) {
    return;
  }
  sim_.reset();
  current_->show_highlight(std::nullopt);
  show_mode(next);
  redraw_chart();
}

void OFD_editeur::show_simulation() {
  if (sim_ != nullptr) {
    current_->show_highlight(paint::sim_highlight(sim_->session()));
    redraw_chart();
  }
}

int pellox::run_editor(int argc, char** argv, const String& version, const char* file) {
  OFD_editeur editor(argc, argv, version);
  editor.activation(file);
  return 0;
}
