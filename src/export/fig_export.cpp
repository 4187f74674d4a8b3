/*
 * Turns a chart into FIG 3.2 text. fig_write_chart writes the header, then each state (one or two
 * circles, its name, run module and action texts) and then each drawable transition (an arrowed
 * polyline and its label). Chart coordinates are scaled by 1000 and truncated through
 * fig_truncate, which clamps to int. Text bodies pass through fig_text_pieces, so fig_text and
 * write_fig_text escape alike. The member put_xfig functions reuse the same writers;
 * plx_tpen_fichier::put_xfig goes through export_chart_file's identifier check first.
 */
#include "export/fig_export.hpp"

#include <climits>
#include <cmath>
#include <vector>

#include "export/export_file.hpp"
#include "export/text_out.hpp"
#include "model/geometry.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "model/table_entry.hpp"

namespace pellox {

int fig_truncate(double fig_value) {
  if (std::isnan(fig_value)) {
    return 0;
  }
  // Truncation toward zero: 2.9 gives 2 and -2.9 gives -2. Comparing the whole value before the
  // cast keeps an out-of-range value, infinity included, from an undefined conversion; it is
  // clamped to INT_MAX or INT_MIN instead.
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
  // Example: 0.5 gives 500; -0.0015 gives about -1.5 and truncates to -1.
  return fig_truncate(chart_value * 1000);
}

namespace {

// Calls `take` with the FIG string body of `text` in pieces: runs of bytes that
// stay as they are, and the escapes between them.
template <typename Take> void fig_text_pieces(std::string_view text, Take take) {
  // plain is the start of the run not yet handed to take; every special byte flushes it, even when
  // it is empty.
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // b is unsigned, so bytes of 128 and above count as 32 or more and stay in the run; only
    // control bytes and the backslash break it.
    if (b >= 32 && b != '\\') {
      continue;
    }
    take(text.substr(plain, i - plain));
    plain = i + 1;
    if (b == '\\') {
      take("\\\\");
    } else if (b == 0 || b == 1) {
      // "\000" would cut the text where it stands and "\001" ends it: neither
      // byte can be written.
      continue;
    } else {
      // Three octal digits, top two bits first: a newline (10) becomes \012.
      const char escape[4] = {'\\', static_cast<char>('0' + (b >> 6)),
                              static_cast<char>('0' + ((b >> 3) & 7)),
                              static_cast<char>('0' + (b & 7))};
      take(std::string_view(escape, 4));
    }
  }
  // The tail after the last special byte, empty when the text ends with one.
  take(text.substr(plain));
}

} // namespace

String fig_text(const String& text) {
  String result;
  result.reserve(text.size());
  fig_text_pieces(text, [&](std::string_view piece) { result.append(piece); });
  return result;
}

void write_fig_text(text_out& out, const String& text) {
  fig_text_pieces(text, [&](std::string_view piece) { out << piece; });
}

} // namespace pellox

namespace {

using pellox::fig_truncate;
using pellox::fig_units;
using pellox::text_out;

// Text objects: Times Roman, 24 points, fixed height and length.
const char* const centred_text = "4 1 0 50 -1 0 24 0.0000 4 135 780 ";
const char* const left_text = "4 0 0 50 -1 0 24 0.0000 4 135 780 ";
const char* const circle = " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 ";

using pellox::table_entry;

// Writes a FIG circle in values already in FIG units: the centre, the radius twice, the centre
// again, and a point `outer` to its right.
void write_circle(text_out& out, double x, double y, double radius, double outer) {
  out << circle << fig_truncate(x) << ' ' << fig_truncate(y) << ' ' << fig_truncate(radius) << ' '
      << fig_truncate(radius) << ' ' << fig_truncate(x) << ' ' << fig_truncate(y) << ' '
      << fig_truncate(x + outer) << ' ' << fig_truncate(y) << '\n';
}

void write_state(text_out& out, const plx_tpen_etat& state,
                 const std::vector<plx_declaration_progs>& runs,
                 const std::vector<String>& actions) {
  // Scaled as fig_units does, but kept as doubles so offsets such as r - 100 are applied before
  // truncation; a diameter of 1.0 gives r = 500.
  const double x = state.ma_posx() * 1000;
  const double y = state.ma_posy() * 1000;
  const double r = state.mon_diametre() * 500;
  write_circle(out, x, y, r, r);
  if (state.mon_type() == plx_tpen_etat::kind_final) {
    // A final state gets a second circle 100 units smaller, its end point still at the outer
    // radius: for r = 500, radius 400 with end point x + 500.
    write_circle(out, x, y, r - 100, r);
  }
  // The name's y is the centre's y less r + 80 units.
  out << centred_text << fig_truncate(x) << ' ' << fig_truncate(y - r - 80) << ' ';
  write_fig_text(out, state.mon_nom());
  // Every FIG string is closed by the literal \001; write_fig_text never emits byte 1, so the
  // closing cannot occur early.
  out << "\\001\n";
  // A run identifier that designates nothing draws no module text.
  if (const plx_declaration_progs* run = table_entry(runs, state.mon_ident_run())) {
    out << centred_text << fig_truncate(x) << ' ' << fig_units(state.ma_posy() + 0.1) << ' ';
    write_fig_text(out, run->nom_module());
    out << "\\001\n";
  }
  // k spaces the action texts 0.3 chart units (300 FIG units) apart: the third action, k = 2, sits
  // at posy + 0.7.
  int k = 0;
  for (int id : state.mes_actions()) {
    const String* text = table_entry(actions, id);
    out << left_text << fig_units(state.ma_posx() + 0.9) << ' '
        << fig_units(state.ma_posy() + 0.1 + 0.3 * k) << ' ';
    // An action identifier with no text is drawn as "?".
    write_fig_text(out, text != nullptr ? *text : String("?"));
    out << "\\001\n";
    ++k;
  }
}

void write_transition(text_out& out, const plx_tpen_transition& transition,
                      const std::vector<plx_tpen_etat>& states,
                      const std::vector<String>& actions) {
  const std::vector<pellox::chart_point> line = pellox::transition_polyline(transition, states);
  // An empty polyline writes nothing for this transition, its label included.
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
  out << left_text << fig_units(transition.posx_receptivite()) << ' '
      << fig_units(transition.posy_receptivite() + 0.5) << ' ';
  write_fig_text(out, pellox::transition_label(transition, actions));
  // No trailing newline: fig_write_chart adds one after each transition.
  out << "\\001";
}

} // namespace

// Each member form wraps the stream in a text_out for the single record it writes.
void plx_tpen_etat::put_xfig(std::ostream& out, const std::vector<plx_declaration_progs>& runs,
                             const std::vector<String>& actions) const {
  text_out text(out);
  write_state(text, *this, runs, actions);
}

void plx_tpen_transition::put_xfig(std::ostream& out, const std::vector<plx_tpen_etat>& states,
                                   const std::vector<String>& actions) const {
  text_out text(out);
  write_transition(text, *this, states, actions);
}

namespace pellox {

void fig_write_chart(std::ostream& stream, const plx_tpen_fichier& chart) {
  text_out out(stream);
  out << "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
  // All states come before all transitions, each in table order and each object followed by a
  // newline.
  for (const plx_tpen_etat& state : chart.ma_table_etats()) {
    write_state(out, state, chart.ma_table_progs_externes(), chart.ma_table_actions());
    out << '\n';
  }
  for (const plx_tpen_transition& transition : chart.ma_table_transitions()) {
    write_transition(out, transition, chart.ma_table_etats(), chart.ma_table_actions());
    out << '\n';
  }
}

} // namespace pellox

// The module name plays no part in the FIG form.
bool plx_tpen_fichier::put_xfig(const String& file, const String& /*module*/, String* why) const {
  return pellox::export_chart_file(
      *this, file, [&](std::ostream& out) { pellox::fig_write_chart(out, *this); }, why);
}
