// The arrangement's rules over the example charts and random charts of every
// model: states on whole units and apart, labels clear of states and of each
// other (measured as the pictures measure them), at most two bend points,
// initial transitions from the left, loops by the loop arrangement, parallel
// transitions apart, components side by side, and nothing but positions changed,
// on the chart as its file reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "../chartfile/random_chart.hpp"
#include "chartfile/reader.hpp"
#include "layout/chart_layout.hpp"
#include "layout_rules.hpp"

namespace {

using pellox::layout::direction;

namespace fs = std::filesystem;

String joined(const std::vector<String>& lines) {
  String text;
  for (const String& line : lines) {
    text += line + "\n";
  }
  return text;
}

plx_tpen_fichier read_chart(const String& file) {
  std::ostringstream out;
  std::ostringstream err;
  plx_read_result read = parse(file, out, err);
  EXPECT_TRUE(static_cast<bool>(read)) << file << ": " << err.str();
  return read ? *read.chart : plx_tpen_fichier();
}

// Writes the arranged chart to a file and reads it back, as batch mode's output
// is read; checks the rules on what is read.
void check_arranged(const plx_tpen_fichier& before, const plx_tpen_fichier& after,
                    const String& what) {
  const fs::path file =
      fs::temp_directory_path() / ("pellox_layout_" + std::to_string(::getpid()) + ".plx");
  String why;
  ASSERT_TRUE(after.put_plx(file.string(), after.mon_nom_module(), &why)) << what << ": " << why;
  const plx_tpen_fichier back = read_chart(file.string());
  fs::remove(file);
  fs::remove(file.string() + ".log");
  EXPECT_EQ(layout_rules::text_of(back), layout_rules::text_of(after)) << what;
  // At the pictures' scale and where texts are largest against a unit.
  for (int scale : {30, 25}) {
    const pellox::layout::picture_metrics metrics(scale);
    const std::vector<String> broken = layout_rules::broken(before, back, metrics);
    EXPECT_TRUE(broken.empty()) << what << " at scale " << scale << ":\n" << joined(broken);
  }
}

bool can_be_arranged(const plx_tpen_fichier& chart) {
  if (chart.nbr_etats() < 2) {
    return false;
  }
  for (const plx_tpen_transition& t : chart.ma_table_transitions()) {
    if (t.mon_ident_etat_amont() >= 0 && t.mon_ident_etat_aval() >= 0 &&
        t.mon_ident_etat_amont() != t.mon_ident_etat_aval()) {
      return true;
    }
  }
  return false;
}

TEST(LayoutRules, ExampleChartsInBothDirections) {
  int charts = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(PELLOX_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".plx") {
      continue;
    }
    const plx_tpen_fichier chart = read_chart(entry.path().string());
    for (direction flow : {direction::top_to_bottom, direction::left_to_right}) {
      plx_tpen_fichier arranged;
      String why;
      pellox::layout::arrange_options options;
      options.flow = flow;
      ASSERT_TRUE(pellox::layout::arrange(chart, options, arranged, why))
          << entry.path() << ": " << why;
      check_arranged(chart, arranged,
                     entry.path().filename().string() + " " + pellox::layout::direction_name(flow));
    }
    ++charts;
  }
  EXPECT_GE(charts, 4);
}

// Random charts with many loops, parallel, initial and final transitions: few
// states and many transitions.
TEST(LayoutRules, RandomChartsOfEveryModel) {
  plx_random_chart_options options;
  options.max_states = 9;
  options.max_transitions = 18;
  int arranged_count = 0;
  // PELLOX_LAYOUT_SEEDS=2000 for a longer run by hand.
  const char* seeds_asked = std::getenv("PELLOX_LAYOUT_SEEDS");
  const std::uint32_t seeds = seeds_asked != nullptr ? std::stoul(seeds_asked) : 60;
  const char* first_asked = std::getenv("PELLOX_LAYOUT_FIRST_SEED");
  const std::uint32_t first = first_asked != nullptr ? std::stoul(first_asked) : 1;
  for (std::uint32_t seed = first; seed < first + seeds; ++seed) {
    plx_random_chart_generator generate(seed, options);
    plx_tpen_fichier chart = generate.chart();
    // As a chart read from its file: states that run a module sized for its name.
    chart.normalise_diametre_etats();
    pellox::layout::arrange_options how;
    how.flow = seed % 2 == 0 ? direction::top_to_bottom : direction::left_to_right;
    plx_tpen_fichier arranged;
    String why;
    const bool ok = pellox::layout::arrange(chart, how, arranged, why);
    ASSERT_EQ(ok, can_be_arranged(chart)) << "seed " << seed << ": " << why;
    if (ok && std::getenv("PELLOX_LAYOUT_SHOW") != nullptr) {
      std::cout << layout_rules::text_of(arranged);
    }
    if (ok) {
      check_arranged(chart, arranged, "seed " + std::to_string(seed));
      ++arranged_count;
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
  // The draws must give charts to arrange, not only refusals.
  EXPECT_GE(arranged_count, static_cast<int>(seeds) * 2 / 3);
}

} // namespace

namespace {

// Arrange selection on random charts: the selected states on whole units and
// clear of every other state; nothing that touches no selected state moves.
TEST(LayoutRules, ArrangingASelectionMovesNothingElse) {
  plx_random_chart_options options;
  options.max_states = 9;
  options.max_transitions = 14;
  for (std::uint32_t seed = 100; seed < 140; ++seed) {
    plx_random_chart_generator generate(seed, options);
    plx_tpen_fichier chart = generate.chart();
    chart.normalise_diametre_etats();
    if (chart.nbr_etats() < 2 || chart.mon_modele() < 0) {
      continue;
    }
    pellox::layout::arrange_options how;
    for (int s = 0; s < chart.nbr_etats(); s += 2) {
      how.selection.push_back(s);
    }
    plx_tpen_fichier arranged;
    String why;
    ASSERT_TRUE(pellox::layout::arrange(chart, how, arranged, why)) << "seed " << seed << why;
    const auto chosen = [&how](int s) {
      return s >= 0 &&
             std::find(how.selection.begin(), how.selection.end(), s) != how.selection.end();
    };
    for (int s = 0; s < chart.nbr_etats(); ++s) {
      const plx_tpen_etat& a = arranged.ma_table_etats()[s];
      const plx_tpen_etat& b = chart.ma_table_etats()[s];
      if (chosen(s)) {
        EXPECT_EQ(a.ma_posx(), std::round(a.ma_posx())) << "seed " << seed;
        EXPECT_EQ(a.ma_posy(), std::round(a.ma_posy())) << "seed " << seed;
        for (int o = 0; o < chart.nbr_etats(); ++o) {
          const plx_tpen_etat& other = arranged.ma_table_etats()[o];
          const double gap = (a.mon_diametre() + other.mon_diametre()) / 2;
          EXPECT_TRUE(o == s || std::abs(a.ma_posx() - other.ma_posx()) >= gap ||
                      std::abs(a.ma_posy() - other.ma_posy()) >= gap)
              << "seed " << seed << ": state " << s << " over state " << o;
        }
      } else {
        EXPECT_EQ(a.ma_posx(), b.ma_posx()) << "seed " << seed << " state " << s;
        EXPECT_EQ(a.ma_posy(), b.ma_posy()) << "seed " << seed << " state " << s;
      }
    }
    for (int j = 0; j < chart.nbr_transitions(); ++j) {
      const plx_tpen_transition& a = arranged.ma_table_transitions()[j];
      const plx_tpen_transition& b = chart.ma_table_transitions()[j];
      if (chosen(b.mon_ident_etat_amont()) || chosen(b.mon_ident_etat_aval())) {
        EXPECT_LE(a.nbr_points(), 2);
        continue;
      }
      EXPECT_EQ(a.liste_positions(), b.liste_positions()) << "seed " << seed << " t " << j;
      EXPECT_EQ(a.posx_receptivite(), b.posx_receptivite()) << "seed " << seed << " t " << j;
      EXPECT_EQ(a.posy_receptivite(), b.posy_receptivite()) << "seed " << seed << " t " << j;
    }
    EXPECT_EQ(layout_rules::text_of(layout_rules::without_positions(arranged)),
              layout_rules::text_of(layout_rules::without_positions(chart)));
  }
}

} // namespace
