#include "export/fig_export.hpp"

#include <climits>
#include <cmath>
#include <vector>

#include "export/export_file.hpp"
#include "model/geometry.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "model/table_entry.hpp"

namespace pellox {

int fig_truncate(double fig_value) {
  if (std::isnan(fig_value)) {
    return 0;
  }
  const double whole = std::trunc(fig_value);
  if (whole >= static_cast<double>(INT_MAX)) {
    return INT_MAX;
  }
  if (whole <= static_cast<double>(INT_MIN)) {
    return INT_MIN;
  }
  return static_cast<int>(whole);
}

int fig_units(double chart_value) {
  return fig_truncate(chart_value * 1000);
}

String fig_text(const String& text) {
  String result;
  result.reserve(text.size());
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (c == '\\') {
      result += "\\\\";
    } else if (b == 0 || b == 1) {
      // "\000" would cut the text where it stands and "\001" ends it: neither
      // byte can be written.
      continue;
    } else if (b < 32) {
      result += '\\';
      result += static_cast<char>('0' + (b >> 6));
      result += static_cast<char>('0' + ((b >> 3) & 7));
      result += static_cast<char>('0' + (b & 7));
    } else {
      result += c;
    }
  }
  return result;
}

} // namespace pellox

namespace {

using pellox::fig_text;
using pellox::fig_truncate;
using pellox::fig_units;

// Text objects: Times Roman, 24 points, fixed height and length.
const char* const centred_text = "4 1 0 50 -1 0 24 0.0000 4 135 780 ";
const char* const left_text = "4 0 0 50 -1 0 24 0.0000 4 135 780 ";
const char* const circle = " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 ";

using pellox::table_entry;

void write_circle(std::ostream& out, double x, double y, double radius, double outer) {
  out << circle << fig_truncate(x) << ' ' << fig_truncate(y) << ' ' << fig_truncate(radius) << ' '
      << fig_truncate(radius) << ' ' << fig_truncate(x) << ' ' << fig_truncate(y) << ' '
      << fig_truncate(x + outer) << ' ' << fig_truncate(y) << '\n';
}

} // namespace

void plx_tpen_etat::put_xfig(std::ostream& out, const std::vector<plx_declaration_progs>& runs,
                             const std::vector<String>& actions) const {
  const double x = posx_ * 1000;
  const double y = posy_ * 1000;
  const double r = diametre_ * 500;
  write_circle(out, x, y, r, r);
  if (type_ == kind_final) {
    write_circle(out, x, y, r - 100, r);
  }
  out << centred_text << fig_truncate(x) << ' ' << fig_truncate(y - r - 80) << ' ' << fig_text(nom_)
      << "\\001\n";
  if (const plx_declaration_progs* run = table_entry(runs, run_.ident())) {
    out << centred_text << fig_truncate(x) << ' ' << fig_units(posy_ + 0.1) << ' '
        << fig_text(run->nom_module()) << "\\001\n";
  }
  int k = 0;
  for (int id : actions_) {
    const String* text = table_entry(actions, id);
    out << left_text << fig_units(posx_ + 0.9) << ' ' << fig_units(posy_ + 0.1 + 0.3 * k) << ' '
        << fig_text(text != nullptr ? *text : String("?")) << "\\001\n";
    ++k;
  }
}

void plx_tpen_transition::put_xfig(std::ostream& out, const std::vector<plx_tpen_etat>& states,
                                   const std::vector<String>& actions) const {
  const std::vector<pellox::chart_point> line = pellox::transition_polyline(*this, states);
  if (line.empty()) {
    return;
  }
  // Every drawn transition has its arrow, a loose point of its own too: fig2dev
  // reads such a line and only drops the arrow it cannot orient.
  out << "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 " << line.size() << '\n';
  out << "        1 1 1.00 120.00 240.00\n";
  out << "         ";
  for (const pellox::chart_point& p : line) {
    out << fig_units(p.x) << ' ' << fig_units(p.y) << ' ';
  }
  out << '\n';
  out << left_text << fig_units(posx_receptivite_) << ' ' << fig_units(posy_receptivite_ + 0.5)
      << ' ' << fig_text(pellox::transition_label(*this, actions)) << "\\001";
}

namespace pellox {

void fig_write_chart(std::ostream& out, const plx_tpen_fichier& chart) {
  out << "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
  for (const plx_tpen_etat& state : chart.ma_table_etats()) {
    state.put_xfig(out, chart.ma_table_progs_externes(), chart.ma_table_actions());
    out << '\n';
  }
  for (const plx_tpen_transition& transition : chart.ma_table_transitions()) {
    transition.put_xfig(out, chart.ma_table_etats(), chart.ma_table_actions());
    out << '\n';
  }
}

} // namespace pellox

bool plx_tpen_fichier::put_xfig(const String& file, const String& /*module*/, String* why) const {
  return pellox::export_chart_file(
      *this, file, [&](std::ostream& out) { pellox::fig_write_chart(out, *this); }, why);
}
