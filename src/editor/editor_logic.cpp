#include "editor/editor_logic.hpp"

#include <algorithm>
#include <cmath>

#include "model/geometry.hpp"

namespace pellox {

namespace {

bool ends_with(const String& text, const String& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

String without_plx(const String& name) {
  return ends_with(name, ".plx") ? name.substr(0, name.size() - 4) : name;
}

} // namespace

zoom_step zoom_in(int index) {
  if (index < 0 || index >= static_cast<int>(zoom_scales.size()) - 1) {
    return {index, 1.0};
  }
  return {index + 1, static_cast<double>(zoom_scales[index + 1]) / zoom_scales[index]};
}

zoom_step zoom_out(int index) {
  if (index <= 0 || index >= static_cast<int>(zoom_scales.size())) {
    return {index, 1.0};
  }
  return {index - 1, static_cast<double>(zoom_scales[index - 1]) / zoom_scales[index]};
}

String model_display_name(int model) {
  static const std::array<const char*, 4> table_modeles_possibles = {
      "Basic Automaton", "Parallel Automata", "Light Esterel", "SyncCharts"};
  if (model < 0 || model >= static_cast<int>(table_modeles_possibles.size())) {
    return "No model";
  }
  return table_modeles_possibles[model];
}

String io_menu_text(int model) {
  switch (model) {
  case plx_tpen_fichier::model_none:
  case plx_tpen_fichier::model_basic:
    return "  Inputs  |  Outputs ";
  case plx_tpen_fichier::model_parallel:
    return "  Inputs  |  Outputs  |  Locals";
  case plx_tpen_fichier::model_light_esterel:
    return "  Inputs  |  Outputs |  Locals |  Runs  |  Methods |  Constants |  Pres ";
  default:
    return "  Inputs  |  Outputs |  Locals |  Runs  |  Functions |  Constants |  Variables |  "
           "Sensors ";
  }
}

String check_menu_text(int model) {
  if (model == plx_tpen_fichier::model_basic || model == plx_tpen_fichier::model_parallel) {
    return " IO and other signals | Determinism ";
  }
  return " IO and other signals | Determinism | IO Run ";
}

std::vector<String> types_added_for_model(int model) {
  switch (model) {
  case plx_tpen_fichier::model_basic:
  case plx_tpen_fichier::model_parallel:
    return {"bool"};
  case plx_tpen_fichier::model_light_esterel:
    return {};
  default:
    return {"boolean", "integer", "float", "double", "string"};
  }
}

io_command_kind io_command_for_entry(int entry, int model) {
  switch (entry) {
  case 1:
    return io_command_kind::inputs;
  case 2:
    return io_command_kind::outputs;
  case 3:
    return io_command_kind::locals;
  case 4:
    return io_command_kind::runs;
  case 5:
    return io_command_kind::functions;
  case 6:
    return io_command_kind::constants;
  case 7:
    return model == plx_tpen_fichier::model_light_esterel ? io_command_kind::pres
                                                          : io_command_kind::variables;
  case 8:
    return io_command_kind::sensors;
  default:
    return io_command_kind::none;
  }
}

String editor_title(const String& file, bool unsaved) {
  String title = "pellox";
  if (!file.empty()) {
    const auto slash = file.find_last_of('/');
    title += " \xE2\x80\x94 " + (slash == String::npos ? file : file.substr(slash + 1));
  }
  if (unsaved) {
    title += " *";
  }
  return title;
}

String plx_file_name(const String& chosen) {
  return ends_with(chosen, ".plx") ? chosen : chosen + ".plx";
}

String module_for_save(const String& module) {
  return without_plx(module);
}

String le_file_name(const String& chosen) {
  const String base = without_plx(chosen);
  return ends_with(base, ".le") ? base : base + ".le";
}

String fig_file_name(const String& chosen) {
  const String base = without_plx(chosen);
  return ends_with(base, ".fig") ? base : base + ".fig";
}

chart_extent extent_of(const plx_tpen_fichier& chart) {
  chart_extent extent;
  const auto take = [&extent](double x, double y) {
    if (std::isfinite(x)) {
      extent.right = std::max(extent.right, x);
    }
    if (std::isfinite(y)) {
      extent.bottom = std::max(extent.bottom, y);
    }
  };
  for (const plx_tpen_etat& state : chart.ma_table_etats()) {
    // The name is drawn above the disc and the actions to its right.
    const double d = state.mon_diametre();
    take(state.ma_posx() + d / 2 + 3, state.ma_posy() + d / 2 + 0.5 * state.mes_actions().size());
  }
  for (const plx_tpen_transition& transition : chart.ma_table_transitions()) {
    for (const chart_point& p : bend_points(transition)) {
      take(p.x, p.y);
    }
    take(transition.posx_receptivite() + 10, transition.posy_receptivite() + 1);
  }
  return extent;
}

int scroll_range(double extent_units, int scale, int sheet_pixels, int minimum) {
  const double needed = std::ceil(extent_units * scale) - sheet_pixels;
  if (!(needed > minimum)) {
    return minimum;
  }
  return needed > 1e9 ? 1000000000 : static_cast<int>(needed);
}

} // namespace pellox
