#include "dialogs/state_dialogs.hpp"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Window.H>

#include <array>
#include <cmath>
#include <iostream>
#include <list>

#include "chartfile/storable.hpp"
#include "checks/check_menu.hpp"
#include "dialogs/dialog_loop.hpp"
#include "messages/widget_text.hpp"

namespace pellox {

namespace {

constexpr std::array<const char*, 4> kind_labels = {" Weak transition ", " Strong transition ",
                                                    " Suspend transition ",
                                                    " Normal Term. transition "};
// Index: priority + 1.
constexpr std::array<const char*, 12> priority_labels = {
    " Default ",    " No priority ", " Priority 1 ", " Priority 2 ",
    " Priority 3 ", " Priority 4 ",  " Priority 5 ", " Priority 6 ",
    " Priority 7 ", " Priority 8 ",  " Priority 9 ", " Priority 10 "};

} // namespace

const char* transition_kind_label(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kind_labels.size())) {
    return "";
  }
  return kind_labels[static_cast<std::size_t>(kind)];
}

const char* transition_priority_label(int priority) {
  if (priority < -1 || priority + 1 >= static_cast<int>(priority_labels.size())) {
    return "";
  }
  return priority_labels[static_cast<std::size_t>(priority + 1)];
}

} // namespace pellox

namespace {

using pellox::dialog_step;

// The rows the dialogs' layouts give to actions; an object with more actions gets
// more inputs in the same scrolled area rather than losing the rest.
constexpr int laid_out_actions = 14;

struct input_box {
  int x, y, w, h;
};

class action_area;

// An action input: given the keyboard (Tab, Shift+Tab, a click), it has its area
// scroll it whole into view, so that the user always sees what is typed.
class action_input : public Fl_Input {
public:
  action_input(int x, int y, int w, int h, action_area& area) : Fl_Input(x, y, w, h), area_(area) {}
  int handle(int event) override;

private:
  action_area& area_;
};

// The action inputs of a dialog, in a scrolled area the size of the layout's
// fourteen. There is always a free input after the last action, so a new action
// can be typed even when all fourteen are used; filling the last input adds
// another. The inputs follow the area when the window is resized, as the rest of
// the dialog does.
class action_area : public Fl_Scroll {
public:
  // `place(i)` is the box of input i in the layout, in the window coordinates of
  // the unresized dialog, whose area is (x, y, w, h).
  using placement = input_box (*)(int i);

  action_area(int x, int y, int w, int h, placement place)
      : Fl_Scroll(x, y, w, h), place_(place), layout_{x, y, w, h} {
    type(Fl_Scroll::VERTICAL);
    box(FL_NO_BOX);
    end();
    while (inputs_.size() < static_cast<std::size_t>(laid_out_actions)) {
      add_input();
    }
  }

  // The names, in order, one per input; more inputs when needed.
  void show_names(const std::vector<String>& names) {
    while (inputs_.size() < names.size() + 1) {
      add_input();
    }
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
      fl_set_Sinput(inputs_[i], i < names.size() ? names[i] : String());
    }
  }

  // A widget of the dialog fired: when it is the last input and holds text, a
  // free one is added after it.
  void grow_after(Fl_Widget* fired) {
    if (!inputs_.empty() && fired == inputs_.back() && inputs_.back()->size() > 0) {
      add_input();
      redraw();
    }
  }

  // The texts of the inputs that are not empty, in order, with their inputs.
  std::vector<std::pair<String, Fl_Input*>> typed() const {
    std::vector<std::pair<String, Fl_Input*>> out;
    for (Fl_Input* input : inputs_) {
      if (input->size() > 0) {
        out.emplace_back(String(input->value(), static_cast<std::size_t>(input->size())), input);
      }
    }
    return out;
  }

  // Scrolls the area just enough for `input` to show whole.
  void show_whole(const Fl_Widget& input) {
    int X = 0, Y = 0, W = 0, H = 0;
    bbox(X, Y, W, H);
    int top = yposition();
    if (input.y() < Y) {
      top -= Y - input.y();
    } else if (input.y() + input.h() > Y + H) {
      top += input.y() + input.h() - (Y + H);
    }
    if (top != yposition()) {
      scroll_to(xposition(), top);
    }
  }

  void resize(int x, int y, int w, int h) override {
    Fl_Scroll::resize(x, y, w, h);
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
      const input_box b = box_now(static_cast<int>(i));
      inputs_[i]->resize(b.x, b.y, b.w, b.h);
    }
  }

private:
  // Input i where the layout puts it, scaled like the area and scrolled with it.
  input_box box_now(int i) const {
    const input_box b = place_(i);
    const double sx = static_cast<double>(w()) / layout_.w;
    const double sy = static_cast<double>(h()) / layout_.h;
    const auto scaled = [](int v, double s) { return static_cast<int>(std::lround(v * s)); };
    return {x() + scaled(b.x - layout_.x, sx) - xposition(),
            y() + scaled(b.y - layout_.y, sy) - yposition(), scaled(b.w, sx), scaled(b.h, sy)};
  }

  void add_input() {
    const input_box b = box_now(static_cast<int>(inputs_.size()));
    Fl_Group* current = Fl_Group::current();
    Fl_Group::current(nullptr);
    auto* input = new action_input(b.x, b.y, b.w, b.h, *this); // owned by the area
    Fl_Group::current(current);
    // Every change reaches the dialog's loop, so that the last input can grow.
    input->when(FL_WHEN_CHANGED);
    add(input);
    inputs_.push_back(input);
  }

  placement place_;
  input_box layout_;
  std::vector<Fl_Input*> inputs_;
};

int action_input::handle(int event) {
  const int used = Fl_Input::handle(event);
  if (event == FL_FOCUS && used != 0) {
    area_.show_whole(*this);
  }
  return used;
}

// The names of `ids` in the chart's action table; an identifier outside the table
// gives an empty name (its input stays empty).
std::vector<String> action_names(const std::list<int>& ids, const plx_tpen_fichier& chart) {
  const std::vector<String>& table = chart.ma_table_actions();
  std::vector<String> names;
  for (int id : ids) {
    names.push_back(id >= 0 && id < static_cast<int>(table.size())
                        ? table[static_cast<std::size_t>(id)]
                        : String());
  }
  return names;
}

// The identifiers of the typed action names: an existing name by its last equal
// entry, a new name appended to the chart's table.
std::list<int> action_ids(const action_area& inputs, plx_tpen_fichier& chart) {
  std::list<int> ids;
  for (const auto& typed : inputs.typed()) {
    const String& name = typed.first;
    const std::vector<String>& table = chart.ma_table_actions();
    int found = -1;
    for (int i = static_cast<int>(table.size()) - 1; i >= 0; --i) {
      if (table[static_cast<std::size_t>(i)] == name) {
        found = i;
        break;
      }
    }
    if (found < 0) {
      chart.add_fin_action(name);
      found = chart.nbr_actions() - 1;
    }
    ids.push_back(found);
  }
  return ids;
}

// The first text that a chart file cannot hold, told to the user; its input gets
// the focus so that the user can mend it. False when every text can be stored.
bool refuse_first_unstorable(const std::vector<std::pair<String, Fl_Widget*>>& texts,
                             const pellox::user_dialogs& dialogs) {
  for (const auto& [text, input] : texts) {
    if (pellox::refuses_unstorable(plx_field::quoted, text, dialogs)) {
      if (input != nullptr) {
        input->take_focus();
      }
      return true;
    }
  }
  return false;
}

String input_text(const Fl_Input* input) {
  return String(input->value(), static_cast<std::size_t>(input->size()));
}

// Light Esterel and SyncCharts: states run modules, transitions have kinds.
bool has_runs_and_kinds(int model) {
  return model == plx_tpen_fichier::model_light_esterel ||
         model == plx_tpen_fichier::model_synccharts;
}

// ------------------------------------------------------------------ layouts

input_box star_action_box(int i) {
  return {20, 210 + 20 * i, 300, 20};
}

// Two columns of seven; more actions continue down the second column, so that
// they read (and Tab goes through them) in their order: the first column, then
// the second.
input_box transition_action_box(int i) {
  const int column = i < 7 ? 0 : 1;
  const int row = i < 7 ? i : i - 7;
  return {column == 0 ? 20 : 290, 150 + 20 * row, 260, 20};
}

} // namespace

// ================================================================ state dialog

struct OFD_star_form::widgets {
  std::unique_ptr<Fl_Window> window;
  Fl_Round_Button* normal = nullptr;
  Fl_Round_Button* final = nullptr;
  Fl_Input* label = nullptr;
  Fl_Choice* run = nullptr;
  Fl_Input* run_parameters = nullptr;
  action_area* actions = nullptr;
  Fl_Button* ok = nullptr;
  Fl_Button* cancel = nullptr;
  // The run choice's items: "none", then the module names; the choice reads
  // them in place.
  std::vector<String> run_names;
  std::vector<Fl_Menu_Item> run_items;
};

OFD_star_form::OFD_star_form(Fl_Window* parent, const plx_tpen_etat& state,
                             const std::vector<plx_declaration_progs>& runs)
    : parent_(parent), state_(state), runs_(runs), ui_(std::make_unique<widgets>()),
      diagnostics_(plx_warning_sink_cerr()), dialogs_(pellox::toolkit_user_dialogs()) {
  build_window();
}

OFD_star_form::~OFD_star_form() = default;

void OFD_star_form::build_window() {
  widgets& ui = *ui_;
  Fl_Group* outer = Fl_Group::current();
  Fl_Group::current(nullptr);
  ui.window = std::make_unique<Fl_Window>(350, 570);
  Fl_Window& window = *ui.window;

  auto* type_row = new Fl_Group(0, 0, 350, 50);
  type_row->box(FL_NO_BOX);
  auto* caption = new Fl_Box(70, 25, 50, 20, "Type");
  caption->labelfont(FL_TIMES_BOLD);
  caption->labelsize(12);
  caption->align(FL_ALIGN_INSIDE);
  ui.normal = new Fl_Round_Button(140, 20, 30, 30, "N");
  ui.normal->type(FL_RADIO_BUTTON);
  ui.final = new Fl_Round_Button(180, 20, 30, 30, "F");
  ui.final->type(FL_RADIO_BUTTON);
  type_row->end();

  ui.label = new Fl_Input(140, 70, 180, 30, "Label");
  ui.label->labelfont(FL_BOLD);

  ui.run = new Fl_Choice(140, 110, 180, 30, "Run");
  ui.run->labelfont(FL_TIMES_BOLD);
  ui.run->labelsize(12);
  ui.run_names.push_back("none");
  for (const plx_declaration_progs& run : runs_) {
    ui.run_names.push_back(run.nom_module());
  }
  for (const String& name : ui.run_names) {
    Fl_Menu_Item item{};
    item.text = name.c_str();
    ui.run_items.push_back(item);
  }
  ui.run_items.push_back(Fl_Menu_Item{}); // end of the menu
  ui.run->menu(ui.run_items.data());
  ui.run->value(0);

  ui.run_parameters = new Fl_Input(140, 140, 180, 30, "Run parameters");
  ui.run_parameters->labelfont(FL_BOLD);

  auto* actions_caption = new Fl_Box(100, 190, 80, 20, "Actions");
  actions_caption->labelfont(FL_BOLD);
  actions_caption->align(FL_ALIGN_INSIDE);

  // The layout's fourteen rows, with room on the right for a scrollbar.
  ui.actions =
      new action_area(20, 210, 300 + Fl::scrollbar_size(), 20 * laid_out_actions, star_action_box);

  auto* button_row = new Fl_Group(0, 510, 350, 40);
  button_row->box(FL_NO_BOX);
  ui.ok = new Fl_Button(90, 510, 50, 40, "OK");
  ui.cancel = new Fl_Button(170, 510, 80, 40, "Cancel");
  button_row->end();

  window.end();
  window.resizable(&window);
  window.size_range(window.w(), window.h());
  Fl_Group::current(outer);
}

namespace {

// "Transition Closing → Opening"; a state the chart does not have reads "?", an
// initial transition's missing source "start".
String transition_title(const plx_tpen_fichier& chart, const plx_tpen_transition& transition) {
  const auto name = [&chart](int state, const char* none) {
    return state >= 0 && state < chart.nbr_etats()
               ? chart.ma_table_etats()[static_cast<std::size_t>(state)].mon_nom()
               : String(none);
  };
  return "Transition " + name(transition.mon_ident_etat_amont(), "start") + " \u2192 " +
         name(transition.mon_ident_etat_aval(), "?");
}

} // namespace

void OFD_star_form::fill(int model, const plx_tpen_fichier& chart) {
  widgets& ui = *ui_;
  ui.window->copy_label(("State " + state_.mon_nom()).c_str());
  fl_set_Sinput(ui.label, state_.mon_nom());
  if (state_.mon_type() == plx_tpen_etat::kind_normal) {
    ui.normal->value(1);
    ui.final->value(0);
  } else if (state_.mon_type() == plx_tpen_etat::kind_final) {
    ui.normal->value(0);
    ui.final->value(1);
  }
  if (has_runs_and_kinds(model)) {
    const int run = state_.mon_ident_run();
    ui.run->value(run < 0 || run >= static_cast<int>(runs_.size()) ? 0 : run + 1);
    fl_set_Sinput(ui.run_parameters, state_.mes_renomages_param_run());
    ui.run->show();
    ui.run_parameters->show();
  } else {
    ui.run->hide();
    ui.run_parameters->hide();
  }
  ui.actions->show_names(action_names(state_.mes_actions(), chart));
}

bool OFD_star_form::refuses_unstorable_text(int model) {
  widgets& ui = *ui_;
  std::vector<std::pair<String, Fl_Widget*>> texts;
  // Named as typed: the spaces that become "_" change nothing to what can be stored.
  texts.emplace_back(input_text(ui.label), ui.label);
  // The renaming text is kept only with a run.
  if (has_runs_and_kinds(model) && ui.run->value() > 0) {
    texts.emplace_back(input_text(ui.run_parameters), ui.run_parameters);
  }
  for (const auto& [text, input] : ui.actions->typed()) {
    texts.emplace_back(text, input);
  }
  return refuse_first_unstorable(texts, dialogs_);
}

void OFD_star_form::write_back(int model, plx_tpen_fichier& chart) {
  widgets& ui = *ui_;
  if (ui.normal->value() != 0) {
    state_.normal();
  } else if (ui.final->value() != 0) {
    state_.final();
  }
  state_.replace_nom(clever_substitute_space(input_text(ui.label), '_'));
  state_.change_ident_run(-1);
  state_.change_renomages_param_run("");
  state_.change_mon_diametre(1.0);
  // Where the run choice is hidden it stands at "none": confirming removes the run.
  const int chosen = has_runs_and_kinds(model) ? ui.run->value() : 0;
  if (chosen > 0 && chosen <= static_cast<int>(runs_.size())) {
    const plx_declaration_progs& run = runs_[static_cast<std::size_t>(chosen - 1)];
    state_.change_ident_run(chosen - 1);
    // The rule loading follows, so that a reload draws the state alike.
    state_.change_mon_diametre(plx_tpen_fichier::diameter_for_run(run.nom_module()));
    state_.change_renomages_param_run(input_text(ui.run_parameters));
  }
  state_.efface_actions();
  for (int id : action_ids(*ui.actions, chart)) {
    state_.add_action(id);
  }
}

int OFD_star_form::activation(plx_tpen_fichier& chart) {
  const int model = chart.mon_modele();
  if (static_cast<int>(runs_.size()) != chart.nbr_progs_externes()) {
    diagnostics_("nb_runs internal error about OFD_star_form::activation() ");
  }
  if (runs_ != chart.ma_table_progs_externes()) {
    diagnostics_("table_runs internal error about OFD_star_form::activation() ");
  }
  fill(model, chart);
  widgets& ui = *ui_;
  const bool confirmed = pellox::run_dialog(
      parent_, *ui.window,
      [&](Fl_Widget* fired) -> dialog_step {
        if (fired == ui.ok) {
          return refuses_unstorable_text(model) ? dialog_step::stay : dialog_step::confirm;
        }
        if (fired == ui.cancel) {
          return dialog_step::cancel;
        }
        ui.actions->grow_after(fired);
        return dialog_step::stay;
      },
      [] { return true; }, ui.label);
  if (!confirmed) {
    return 0;
  }
  write_back(model, chart);
  return 1;
}

plx_tpen_etat OFD_star_form::value() const {
  return state_;
}

// =========================================================== transition dialog

struct OFD_trans_form::widgets {
  std::unique_ptr<Fl_Window> window;
  Fl_Menu_Button* priority = nullptr;
  Fl_Input* condition = nullptr;
  Fl_Menu_Button* kind = nullptr;
  action_area* actions = nullptr;
  Fl_Button* ok = nullptr;
  Fl_Button* cancel = nullptr;
  // What the user chose in the menus; none keeps the transition's own value.
  int chosen_kind = -1;
  int chosen_priority_item = -1;
};

OFD_trans_form::OFD_trans_form(Fl_Window* parent, const plx_tpen_transition& transition, int model)
    : parent_(parent), transition_(transition), model_(model), ui_(std::make_unique<widgets>()),
      dialogs_(pellox::toolkit_user_dialogs()) {
  build_window();
}

OFD_trans_form::~OFD_trans_form() = default;

void OFD_trans_form::build_window() {
  widgets& ui = *ui_;
  Fl_Group* outer = Fl_Group::current();
  Fl_Group::current(nullptr);
  ui.window = std::make_unique<Fl_Window>(580, 360);
  Fl_Window& window = *ui.window;
  window.size_range(window.w(), window.h());
  window.box(FL_UP_BOX);
  // Kinds are chosen in the models that store them; elsewhere the rows move up.
  const bool with_kind = has_runs_and_kinds(model_);
  const int row_y = with_kind ? 70 : 40;

  // Built in reading order, which Tab follows: the kind at the top, the priority
  // and the condition, then the actions.
  ui.kind = new Fl_Menu_Button(160, 20, 160, 30);
  ui.kind->labelfont(FL_TIMES);
  ui.kind->labelsize(12);
  ui.kind->textfont(FL_TIMES);
  ui.kind->textsize(12);
  ui.kind->add(
      " Weak transition | Strong transition | Suspend transition | Normal Term. transition ");
  if (!with_kind) {
    ui.kind->hide();
  } else if (model_ == plx_tpen_fichier::model_light_esterel) {
    // Light Esterel has no suspension.
    const int suspend = plx_tpen_transition::kind_suspend;
    ui.kind->mode(suspend, ui.kind->mode(suspend) | FL_MENU_INACTIVE);
  }

  auto* actions_caption = new Fl_Box(80, 120, 80, 20, "Actions");
  actions_caption->labelfont(FL_BOLD);
  actions_caption->align(FL_ALIGN_INSIDE);

  ui.priority = new Fl_Menu_Button(10, row_y, 120, 30, "Priority");
  ui.priority->labelfont(FL_TIMES);
  ui.priority->labelsize(12);
  ui.priority->textfont(FL_TIMES);
  ui.priority->textsize(12);
  ui.priority->add(" Default | No priority | 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 ");

  ui.condition = new Fl_Input(220, row_y, 330, 30, "Condition");

  ui.actions = new action_area(20, 150, 530 + Fl::scrollbar_size(), 20 * (laid_out_actions / 2),
                               transition_action_box);

  ui.ok = new Fl_Button(170, 310, 50, 40, "OK");
  ui.cancel = new Fl_Button(230, 310, 80, 40, "Cancel");

  window.end();
  Fl_Group::current(outer);
}

void OFD_trans_form::fill(const plx_tpen_fichier& chart) {
  widgets& ui = *ui_;
  ui.window->copy_label(transition_title(chart, transition_).c_str());
  const int kind = transition_.mon_type_trans();
  if (*pellox::transition_kind_label(kind) != '\0') {
    ui.kind->label(pellox::transition_kind_label(kind));
    ui.kind->value(kind);
  }
  const int priority = transition_.ma_priorite();
  if (*pellox::transition_priority_label(priority) != '\0') {
    ui.priority->label(pellox::transition_priority_label(priority));
    ui.priority->value(priority + 1);
  }
  fl_set_Sinput(ui.condition, transition_.ma_receptivite());
  ui.actions->show_names(action_names(transition_.mes_actions(), chart));
}

bool OFD_trans_form::refuses_unstorable_text() {
  widgets& ui = *ui_;
  std::vector<std::pair<String, Fl_Widget*>> texts;
  texts.emplace_back(input_text(ui.condition), ui.condition);
  for (const auto& [text, input] : ui.actions->typed()) {
    texts.emplace_back(text, input);
  }
  return refuse_first_unstorable(texts, dialogs_);
}

bool OFD_trans_form::condition_accepted(const plx_tpen_fichier& chart) {
  const String condition = input_text(ui_->condition);
  // A condition left as it was is not asked about again (OK without edits changes
  // nothing), nor one not written yet.
  if (condition == transition_.ma_receptivite() || cancel_begin_end_spaces(condition).empty()) {
    return true;
  }
  const String reason = pellox::unreadable_condition(chart, condition);
  if (reason.empty()) {
    return true;
  }
  // A drawing in progress may keep a condition the checks cannot read yet.
  return dialogs_.answers_act(
      {"Condition", "The condition \"" + condition + "\" cannot be read by the checks:\n" + reason,
       "Edit the condition", "Keep it"});
}

void OFD_trans_form::write_back(plx_tpen_fichier& chart) {
  widgets& ui = *ui_;
  if (ui.chosen_kind >= 0) {
    transition_.modif_type_trans(ui.chosen_kind);
  }
  if (ui.chosen_priority_item >= 0) {
    transition_.modif_priorite(ui.chosen_priority_item - 1);
  }
  transition_.modif_receptivite(input_text(ui.condition));
  transition_.modif_actions(action_ids(*ui.actions, chart));
}

int OFD_trans_form::activation(plx_tpen_fichier& chart) {
  fill(chart);
  widgets& ui = *ui_;
  const auto on_widget = [&](Fl_Widget* fired) -> dialog_step {
    if (fired == ui.ok) {
      return refuses_unstorable_text() || !condition_accepted(chart) ? dialog_step::stay
                                                                     : dialog_step::confirm;
    }
    if (fired == ui.cancel) {
      return dialog_step::cancel;
    }
    if (fired == ui.kind) {
      const Fl_Menu_Item* item = ui.kind->mvalue();
      const int k = ui.kind->value();
      if (item != nullptr && item->active() && k >= 0 && k < 4) {
        ui.chosen_kind = k;
      }
      // An item that cannot be chosen leaves the previous choice in place.
      const int shown = ui.chosen_kind >= 0 ? ui.chosen_kind : transition_.mon_type_trans();
      ui.kind->label(pellox::transition_kind_label(shown));
      if (*pellox::transition_kind_label(shown) != '\0') {
        ui.kind->value(shown);
      }
      ui.window->redraw();
    } else if (fired == ui.priority) {
      const int k = ui.priority->value();
      if (k >= 0 && k < 12) {
        ui.chosen_priority_item = k;
        ui.priority->label(pellox::transition_priority_label(k - 1));
      }
      ui.window->redraw();
    } else {
      ui.actions->grow_after(fired);
    }
    return dialog_step::stay;
  };
  const bool confirmed = pellox::run_dialog(
      parent_, *ui.window, on_widget, [] { return true; }, ui.condition);
  if (!confirmed) {
    return 0;
  }
  write_back(chart);
  return 1;
}

plx_tpen_transition OFD_trans_form::value() const {
  return transition_;
}
