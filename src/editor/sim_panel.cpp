/*
 * Builds and drives the simulation panel's window over a simulation session. build lays out the
 * input rows, the command buttons, the period spinner, the Random toggle, the trace list and the
 * status box. Each widget's callback finds the panel through its window with panel_of, and an
 * input row's widgets find their input's place in their user data with index_of. Each command
 * changes the session first, then say sets the status line and refresh brings the toggles, the
 * trace list and Back in line with the session before calling `changed`. Play runs step from a
 * toolkit timeout until it is paused, an instant fails, or the panel is closed or destroyed.
 */
#include "editor/sim_panel.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Spinner.H>

#include <algorithm>
#include <filesystem>

#include "chartfile/plx_name.hpp"
#include "editor/editor_logic.hpp"
#include "sim/esi.hpp"
#include "util/atomic_file.hpp"

namespace pellox {

// The panel's window: Space steps, unless a value field is being typed in (the
// panel's buttons never take the focus, so Space never presses them).
class sim_panel_window : public Fl_Double_Window {
public:
  sim_panel_window(int w, int h, sim_panel& panel)
      : Fl_Double_Window(w, h, "Simulation"), panel(panel) {}
  sim_panel& panel;

  int handle(int event) override {
    // The keys go to the focus, wherever the pointer is: the editor's mode button
    // pressed last would take Space. The panel takes the focus when shown and when
    // the pointer comes in, unless it holds it already (a value field).
    if (event == FL_ENTER && !contains(Fl::focus())) {
      Fl::focus(this);
    }
    // Space steps only while the focus is on no text field, so a space typed into a value field
    // stays text.
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && Fl::event_key() == ' ' &&
        dynamic_cast<Fl_Input*>(Fl::focus()) == nullptr) {
      panel.step();
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }
};

namespace {

constexpr int panel_w = sim_panel::width;
constexpr int row_h = 26;
// At most eight input rows show before the list scrolls.
constexpr int most_rows_shown = 8;

sim_panel& panel_of(Fl_Widget* w) {
  // The cast holds because every widget of the panel lies in the one sim_panel_window that build
  // makes.
  return static_cast<sim_panel_window*>(w->window())->panel;
}

int index_of(Fl_Widget* w) {
  // The input's place, which add_input_row stores in the pointer-sized user data.
  return static_cast<int>(reinterpret_cast<fl_intptr_t>(w->user_data()));
}

// Without visible focus a button never takes the keyboard, so Space reaches the window's handle
// instead of pressing it.
template <typename Widget> Widget* unfocused(Widget* w) {
  w->clear_visible_focus();
  w->labelsize(13);
  return w;
}

Fl_Button* command_button(int x, int y, int w, const char* label, Fl_Callback* command) {
  auto* button = unfocused(new Fl_Button(x, y, w, 28, label));
  button->callback(command);
  return button;
}

} // namespace

sim_panel::sim_panel(std::unique_ptr<sim::sim_session> session, user_dialogs dialogs,
                     String chart_file, String module, std::function<void()> changed, int x, int y)
    : session_(std::move(session)), dialogs_(std::move(dialogs)),
      chart_file_(std::move(chart_file)), module_(std::move(module)), changed_(std::move(changed)) {
  build();
  window_->position(x, y);
  window_->show();
  // The focus is given at once, so Space steps even before the pointer first enters the panel.
  Fl::focus(window_.get());
  refresh();
}

sim_panel::~sim_panel() {
  // A pending Play timeout holds this panel's address; removing it keeps tick from running on a
  // destroyed panel.
  Fl::remove_timeout(tick, this);
}

Fl_Window* sim_panel::window() const {
  return window_.get();
}

bool sim_panel::closed() const {
  return closed_;
}

void sim_panel::close() {
  // Play stops before the window hides, so no tick steps a hidden panel.
  play(false);
  closed_ = true;
  window_->hide();
}

void sim_panel::build() {
  const int inputs = static_cast<int>(session_->inputs().size());
  // The list is never shorter than one row, for the "no input" line: 0 inputs give 30 pixels, 3
  // give 3 × 26 + 4 = 82, and 12 are capped at 8 rows, 212 pixels, the rest reached by scrolling.
  const int list_h = std::max(1, std::min(inputs, most_rows_shown)) * row_h + 4;
  // The bands below the list: y0 the command buttons, y1 the period and Random, y2 the trace
  // buttons, y3 the trace list (220 high, 228 with its margin), y4 the status box, with 70 pixels
  // left under it.
  const int y0 = 10 + list_h + 8;
  const int y1 = y0 + 36;
  const int y2 = y1 + 34;
  const int y3 = y2 + 36;
  const int y4 = y3 + 228;
  // The window is made first, so each widget made after it becomes its child until end.
  window_ = std::make_unique<sim_panel_window>(panel_w, y4 + 70, *this);

  auto* scroll = new Fl_Scroll(10, 10, panel_w - 20, list_h);
  scroll->type(Fl_Scroll::VERTICAL);
  if (inputs == 0) {
    auto* none = new Fl_Box(15, 12, 300, row_h, "The chart has no input.");
    none->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    none->labelsize(13);
  }
  for (int i = 0; i < inputs; ++i) {
    // Row i lies at 12 + 26 × i, inside the scroll, which moves the rows when scrolled.
    add_input_row(i, 12 + i * row_h);
  }
  scroll->end();

  step_ = command_button(10, y0, 80, "Step", [](Fl_Widget* b, void*) { panel_of(b).step(); });
  back_ = command_button(95, y0, 80, "Back", [](Fl_Widget* b, void*) { panel_of(b).back(); });
  reset_ = command_button(180, y0, 80, "Reset", [](Fl_Widget* b, void*) { panel_of(b).reset(); });
  play_ = unfocused(new Fl_Button(265, y0, 105, 28, "Play"));
  play_->callback([](Fl_Widget* b, void*) { panel_of(b).play(!panel_of(b).playing()); });

  period_ = unfocused(new Fl_Spinner(95, y1, 80, 26, "period, ms"));
  // Milliseconds from 20 to 5000, 200 at the start; tick reads it before each wait, so a change
  // holds from the next instant.
  period_->range(20, 5000);
  period_->step(50);
  period_->value(200);
  period_->textsize(13);
  random_ = unfocused(new Fl_Check_Button(200, y1, 170, 26, "Random inputs"));

  save_ = command_button(10, y2, 120, "Save trace",
                         [](Fl_Widget* b, void*) { panel_of(b).save_trace(); });
  load_ = command_button(140, y2, 120, "Load trace",
                         [](Fl_Widget* b, void*) { panel_of(b).load_trace(); });

  trace_list_ = new Fl_Hold_Browser(10, y3, panel_w - 20, 220);
  trace_list_->textsize(13);
  // Clicked, never focused: Space stays Step.
  trace_list_->clear_visible_focus();
  trace_list_->callback([](Fl_Widget* list, void*) {
    // Browser lines count from 1 and trace entries from 0; with no line selected, value is 0 and
    // -1 is passed on.
    panel_of(list).show_entry(static_cast<Fl_Hold_Browser*>(list)->value() - 1);
  });

  status_ = new Fl_Box(10, y4, panel_w - 20, 60);
  status_->box(FL_THIN_DOWN_BOX);
  status_->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  status_->labelsize(12);
  window_->end();
  // The close control and Escape only hide it: the editor, seeing it hidden,
  // leaves the mode and lets it go.
  window_->callback([](Fl_Widget* w, void*) { static_cast<sim_panel_window*>(w)->panel.close(); });
}

void sim_panel::add_input_row(int input, int y) {
  const sim::session_input& in = session_->inputs()[static_cast<std::size_t>(input)];
  input_row row;
  // The input's place travels as the callback data of the row's widgets.
  const auto data = reinterpret_cast<void*>(static_cast<fl_intptr_t>(input));
  row.pressed = unfocused(new Fl_Check_Button(15, y, 170, row_h - 2));
  row.pressed->copy_label(in.name.c_str());
  row.pressed->callback(
      [](Fl_Widget* b, void*) {
        sim_panel& panel = panel_of(b);
        panel.session().inputs()[static_cast<std::size_t>(index_of(b))].pressed =
            static_cast<Fl_Check_Button*>(b)->value() != 0;
      },
      data);
  // Only a valued input gets a value field; for any other, the row's field stays null, as
  // value_field returns it.
  if (in.valued) {
    row.value = new Fl_Input(190, y, 90, row_h - 2);
    row.value->textsize(13);
    row.value->tooltip("the value text");
    // Each keystroke writes the whole text into the session's input, so a step always sees the
    // text as typed.
    row.value->when(FL_WHEN_CHANGED);
    row.value->callback(
        [](Fl_Widget* f, void*) {
          panel_of(f).session().inputs()[static_cast<std::size_t>(index_of(f))].value =
              static_cast<Fl_Input*>(f)->value();
        },
        data);
  }
  row.keep = unfocused(new Fl_Check_Button(290, y, 70, row_h - 2, "keep"));
  row.keep->callback(
      [](Fl_Widget* b, void*) {
        panel_of(b).session().inputs()[static_cast<std::size_t>(index_of(b))].keep =
            static_cast<Fl_Check_Button*>(b)->value() != 0;
      },
      data);
  rows_.push_back(row);
}

Fl_Check_Button* sim_panel::input_toggle(int input) const {
  // An input outside the rows throws rather than reading past the vector.
  return rows_.at(static_cast<std::size_t>(input)).pressed;
}

Fl_Check_Button* sim_panel::keep_toggle(int input) const {
  return rows_.at(static_cast<std::size_t>(input)).keep;
}

Fl_Input* sim_panel::value_field(int input) const {
  return rows_.at(static_cast<std::size_t>(input)).value;
}

void sim_panel::say(const String& text, bool alarm) {
  status_text_ = text;
  status_->copy_label(text.c_str());
  // An alarm, such as a failing instant or a difference from a loaded trace, shows in red.
  status_->labelcolor(alarm ? FL_RED : FL_FOREGROUND_COLOR);
  status_->redraw();
}

void sim_panel::refresh() {
  const auto& inputs = session_->inputs();
  // Only the pressed and keep toggles are copied back from the session; the value fields keep
  // their typed text.
  for (std::size_t i = 0; i < rows_.size() && i < inputs.size(); ++i) {
    rows_[i].pressed->value(inputs[i].pressed ? 1 : 0);
    rows_[i].keep->value(inputs[i].keep ? 1 : 0);
  }
  const auto& trace = session_->trace();
  // "@." keeps the text from being read as format marks; "@C1" marks the line
  // that differs from a loaded trace in red.
  const auto line = [&](std::size_t k) {
    String text = static_cast<int>(k) == differing_ ? "@C1@." : "@.";
    return text += trace[k].text;
  };
  // A step adds one line, Back takes one away: the list is only rebuilt when a
  // trace was loaded.
  const int listed = trace_list_->size();
  const int lines = static_cast<int>(trace.size());
  if (!relist_ && listed + 1 == lines) {
    trace_list_->add(line(trace.size() - 1).c_str());
  } else if (!relist_ && listed == lines + 1) {
    trace_list_->remove(listed);
  } else if (relist_ || listed != lines) {
    relist_ = false;
    trace_list_->clear();
    for (std::size_t k = 0; k < trace.size(); ++k) {
      trace_list_->add(line(k).c_str());
    }
  }
  // The session's shown entry counts from 0, the browser's lines from 1; middleline scrolls that
  // line into view.
  if (session_->shown() >= 0) {
    trace_list_->select(session_->shown() + 1);
    trace_list_->middleline(session_->shown() + 1);
  } else {
    trace_list_->deselect();
  }
  if (trace.empty()) {
    back_->deactivate();
  } else {
    back_->activate();
  }
  play_->label(playing_ ? "Pause" : "Play");
  window_->redraw();
  // `changed` may be empty, and is then skipped.
  if (changed_) {
    changed_();
  }
}

void sim_panel::after_step(const sim::instant_report& report) {
  if (report.failed) {
    // A failing instant is named by the session's next number, a terminated one by the last trace
    // line; a failure also stops Play.
    say("instant " + std::to_string(session_->next_number()) + " fails: " + report.failure, true);
    play(false);
  } else if (report.terminated) {
    say("instant " + std::to_string(session_->trace().back().number) + ": the chart has terminated",
        false);
  } else {
    say("", false);
  }
}

void sim_panel::step() {
  if (random_->value() != 0) {
    // Random presses are made before the step, so that instant runs with them.
    session_->press_at_random(random_inputs_);
  }
  const sim::instant_report& report = session_->step();
  after_step(report);
  refresh();
}

void sim_panel::back() {
  session_->back();
  // A differing mark on the line Back removed is cleared, so a later step does not inherit a stale
  // red line.
  if (differing_ >= static_cast<int>(session_->trace().size())) {
    differing_ = -1;
  }
  say("", false);
  refresh();
}

void sim_panel::reset() {
  session_->reset();
  say("", false);
  refresh();
}

void sim_panel::play(bool on) {
  if (on == playing_) {
    return;
  }
  playing_ = on;
  // Removing before adding keeps at most one timeout pending.
  Fl::remove_timeout(tick, this);
  if (on) {
    // The period in milliseconds becomes seconds: 200 gives 0.2.
    Fl::add_timeout(period_->value() / 1000.0, tick, this);
  }
  play_->label(on ? "Pause" : "Play");
  play_->redraw();
}

void sim_panel::tick(void* data) {
  auto* panel = static_cast<sim_panel*>(data);
  // A timeout that fires after a pause does nothing.
  if (!panel->playing_) {
    return;
  }
  panel->step();
  // The step may itself stop Play, on a failing instant, so the timeout repeats only while still
  // playing.
  if (panel->playing_) {
    Fl::repeat_timeout(panel->period_->value() / 1000.0, tick, panel);
  }
}

void sim_panel::show_entry(int entry) {
  session_->show(entry);
  refresh();
}

void sim_panel::save_trace() {
  // The proposal drops ".plx" from the chart file, or from the module when never saved: "lift.plx"
  // proposes "lift.eso", and with both empty, "trace.eso".
  const String base = without_plx_suffix(chart_file_.empty() ? module_ : chart_file_);
  const std::optional<String> chosen = dialogs_.chosen_file(
      {file_mode::save, "save trace", "*.eso", (base.empty() ? String("trace") : base) + ".eso"});
  if (!chosen) {
    return;
  }
  std::error_code ec;
  // With an error code, exists does not throw; a file whose existence cannot be checked counts as
  // absent and is written without the question.
  if (std::filesystem::exists(*chosen, ec) &&
      !dialogs_.answers_act(replace_file_question(*chosen))) {
    return;
  }
  const String text = session_->eso_text();
  String why;
  // On any failure of the atomic write the reason from write_file_atomically is shown and the
  // status line keeps its text.
  if (!write_file_atomically(
          *chosen, [&text](std::ostream& out) { return static_cast<bool>(out << text); }, &why)) {
    dialogs_.tell("THE TRACE WAS NOT SAVED!\n" + why);
    return;
  }
  say("trace saved: " + *chosen, false);
}

void sim_panel::load_trace() {
  String folder;
  if (!chart_file_.empty()) {
    // The dialog opens in the chart's folder, or with no start when the chart was never saved.
    folder = std::filesystem::path(chart_file_).parent_path().string();
  }
  const std::optional<String> chosen = dialogs_.chosen_file(
      {file_mode::open, "load trace", "*.{esi,eso}", folder.empty() ? String() : folder + "/"});
  if (chosen) {
    replay_file(*chosen);
  }
}

void sim_panel::replay_file(const String& file) {
  const String* chosen = &file;
  const std::optional<String> bytes = sim::read_trace_file(*chosen);
  if (!bytes) {
    dialogs_.tell("THE TRACE WAS NOT LOADED!\nthe trace \"" + *chosen + "\" cannot be read");
    return;
  }
  // Play stops before the session's trace is replaced, so no tick steps during the replay.
  play(false);
  const sim::replay_outcome outcome = session_->replay(*bytes, *chosen);
  if (outcome.refused) {
    dialogs_.tell("THE TRACE WAS NOT LOADED!\n" + outcome.message);
    return;
  }
  // The trace was replaced, so the list is rebuilt and the first differing line is marked red, or
  // none for -1.
  differing_ = outcome.first_difference;
  relist_ = true;
  if (!outcome.message.empty()) {
    say(outcome.message, true);
  } else {
    say(std::to_string(session_->trace().size()) + " instants replayed: the outputs agree with " +
            *chosen,
        false);
  }
  refresh();
  // A message is both the red status line and a dialog, told after refresh so the list already
  // shows the replayed trace.
  if (!outcome.message.empty()) {
    dialogs_.tell(outcome.message);
  }
}

} // namespace pellox
