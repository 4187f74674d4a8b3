#include "export/fig_export.hpp"

#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "model/plx_tpen_fichier.hpp"
#include "util/atomic_file.hpp"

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

void frontieres_corrections(double a, double b, double r, double* px, double* py) {
  const double x = *px;
  const double y = *py;
  // x == a only passes the first test's bound when r <= 0; the vertical case is
  // then the only one that does not divide by zero.
  if (std::abs(x - a) < r / 20 || x == a) {
    *px = a;
    *py = y > b ? y - r : y + r;
    return;
  }
  const bool snapped = std::abs(y - b) < r / 20;
  const double t = snapped ? 0 : std::atan((y - b) / (x - a));
  if (x > a) {
    if (snapped) {
      *px = x - r;
      *py = b;
    } else {
      *px = x - r * std::cos(t);
      *py = y - r * std::sin(t);
    }
  } else {
    if (snapped) {
      *px = x + r;
      *py = b;
    } else {
      *px = x + r * std::cos(t);
      *py = y + r * std::sin(t);
    }
  }
}

namespace {

using pellox::fig_text;
using pellox::fig_truncate;
using pellox::fig_units;

using point = std::pair<double, double>;

// Text objects: Times Roman, 24 points, fixed height and length.
const char* const centred_text = "4 1 0 50 -1 0 24 0.0000 4 135 780 ";
const char* const left_text = "4 0 0 50 -1 0 24 0.0000 4 135 780 ";
const char* const circle = " 1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 ";

template <typename T> const T* at(const std::vector<T>& table, int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= table.size()) {
    return nullptr;
  }
  return &table[static_cast<std::size_t>(id)];
}

void write_circle(std::ostream& out, double x, double y, double radius, double outer) {
  out << circle << fig_truncate(x) << ' ' << fig_truncate(y) << ' ' << fig_truncate(radius) << ' '
      << fig_truncate(radius) << ' ' << fig_truncate(x) << ' ' << fig_truncate(y) << ' '
      << fig_truncate(x + outer) << ' ' << fig_truncate(y) << '\n';
}

// The poly-line's points in chart units, from the start point over the
// intermediate points to the end point; empty when there is nothing to draw.
std::vector<point> transition_points(const plx_tpen_transition& transition,
                                     const std::vector<plx_tpen_etat>& states) {
  std::vector<point> between;
  const std::list<double>& flat = transition.liste_positions();
  for (auto it = flat.begin(); it != flat.end();) {
    const double x = *it++;
    if (it == flat.end()) {
      break;
    }
    between.emplace_back(x, *it++);
  }
  const plx_tpen_etat* source = at(states, transition.mon_ident_etat_amont());
  const plx_tpen_etat* target = at(states, transition.mon_ident_etat_aval());

  std::vector<point> line;
  if (source != nullptr) {
    const double r = source->mon_diametre() / 2;
    point start(source->ma_posx(), source->ma_posy());
    if (target == nullptr && between.empty()) {
      // A final transition with nowhere to go: a short arrow leaving the circle
      // to the right.
      line.emplace_back(start.first + r, start.second);
      line.emplace_back(start.first + r + 1, start.second);
      return line;
    }
    const point next =
        between.empty() ? point(target->ma_posx(), target->ma_posy()) : between.front();
    frontieres_corrections(next.first, next.second, r, &start.first, &start.second);
    line.push_back(start);
    line.insert(line.end(), between.begin(), between.end());
  } else if (!between.empty()) {
    // An initial transition starts at its first point.
    line = std::move(between);
  } else if (target != nullptr) {
    // An initial transition without points: a short arrow coming from the left.
    const double r = target->mon_diametre() / 2;
    line.emplace_back(target->ma_posx() - r - 1, target->ma_posy());
  } else {
    return line;
  }
  if (target != nullptr) {
    point end(target->ma_posx(), target->ma_posy());
    const point& previous = line.back();
    frontieres_corrections(previous.first, previous.second, target->mon_diametre() / 2, &end.first,
                           &end.second);
    line.push_back(end);
  }
  return line;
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
  if (const plx_declaration_progs* run = at(runs, run_.ident())) {
    out << centred_text << fig_truncate(x) << ' ' << fig_units(posy_ + 0.1) << ' '
        << fig_text(run->nom_module()) << "\\001\n";
  }
  int k = 0;
  for (int id : actions_) {
    const String* text = at(actions, id);
    out << left_text << fig_units(posx_ + 0.9) << ' ' << fig_units(posy_ + 0.1 + 0.3 * k) << ' '
        << fig_text(text != nullptr ? *text : String("?")) << "\\001\n";
    ++k;
  }
}

void plx_tpen_transition::put_xfig(std::ostream& out, const std::vector<plx_tpen_etat>& states,
                                   const std::vector<String>& actions) const {
  const std::vector<point> line = transition_points(*this, states);
  if (line.empty()) {
    return;
  }
  // An arrow needs a direction: a line of a single point is drawn without one.
  const bool arrow = line.size() > 1;
  out << "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 " << (arrow ? 1 : 0) << " 0 " << line.size() << '\n';
  if (arrow) {
    out << "        1 1 1.00 120.00 240.00\n";
  }
  out << "         ";
  for (const point& p : line) {
    out << fig_units(p.first) << ' ' << fig_units(p.second) << ' ';
  }
  out << '\n';

  String label;
  if (priorite_ == priority_default) {
    label = "<other> ";
  } else if (priorite_ != priority_none) {
    // Appended piece by piece: g++ 12 warns falsely about "<" + String.
    label += '<';
    label += std::to_string(priorite_);
    label += "> ";
  }
  label += receptivite_;
  if (!actions_.empty()) {
    label += '/';
    bool first = true;
    for (int id : actions_) {
      if (!first) {
        label += ',';
      }
      first = false;
      const String* text = at(actions, id);
      label += text != nullptr ? *text : String("?");
    }
  }
  out << left_text << fig_units(posx_receptivite_) << ' ' << fig_units(posy_receptivite_ + 0.5)
      << ' ' << fig_text(label) << "\\001";
}

bool plx_tpen_fichier::put_xfig(const String& file, const String& /*module*/, String* why) const {
  String problem;
  if (!identifiers_valid(&problem)) {
    if (why != nullptr) {
      *why = "cannot write \"" + file + "\": " + problem;
    }
    return false;
  }
  return pellox::write_file_atomically(
      file,
      [&](std::ostream& out) {
        out << "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
        for (const plx_tpen_etat& state : ma_table_etats()) {
          state.put_xfig(out, ma_table_progs_externes(), ma_table_actions());
          out << '\n';
        }
        for (const plx_tpen_transition& transition : ma_table_transitions()) {
          transition.put_xfig(out, ma_table_etats(), ma_table_actions());
          out << '\n';
        }
        return true;
      },
      why);
}
