// The writer on random charts: deterministic, refusing exactly what the
// storability rules refuse, and stable once a chart holds its written values.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "chartfile/number_format.hpp"
#include "chartfile/storable.hpp"
#include "chartfile/writer.hpp"
#include "random_chart.hpp"

namespace {

String text_of(const plx_tpen_fichier& chart) {
  std::ostringstream out;
  plx_write_chart(out, chart, chart.mon_nom_module());
  return out.str();
}

// Every coordinate replaced by the value a reader gets back from its text.
plx_tpen_fichier as_read_back(plx_tpen_fichier chart) {
  const auto back = [](double v) { return plx_coordinate_read_back(v).value_or(v); };
  for (plx_tpen_etat& s : chart.ma_table_etats()) {
    s.change_ma_posx(back(s.ma_posx()));
    s.change_ma_posy(back(s.ma_posy()));
  }
  for (plx_tpen_transition& t : chart.ma_table_transitions()) {
    for (int i = 0; i < t.nbr_points(); ++i) {
      auto it = std::next(t.liste_positions().begin(), 2 * i);
      const double x = *it;
      const double y = *std::next(it);
      t.modif_coords_point(i, back(x), back(y));
    }
    t.modif_coords_condition(back(t.posx_receptivite()), back(t.posy_receptivite()));
  }
  return chart;
}

TEST(writer_random, the_same_seed_gives_the_same_file) {
  plx_random_chart_options options;
  options.hostile_rate = 0.1;
  options.extreme_coordinates = true;
  plx_random_chart_generator a(99, options);
  plx_random_chart_generator b(99, options);
  plx_random_chart_generator c(100, options);
  int differing = 0;
  for (int i = 0; i < 50; ++i) {
    const String text = text_of(a.chart());
    EXPECT_EQ(text, text_of(b.chart()));
    differing += text != text_of(c.chart()) ? 1 : 0;
  }
  EXPECT_GT(differing, 40);
}

TEST(writer_random, every_model_appears_and_its_tables_only) {
  plx_random_chart_generator generate(3);
  int seen[4] = {};
  for (int i = 0; i < 200; ++i) {
    const plx_tpen_fichier chart = generate.chart();
    ASSERT_GE(chart.mon_modele(), 0);
    ASSERT_LE(chart.mon_modele(), 3);
    ++seen[chart.mon_modele()];
    if (chart.mon_modele() < 2) {
      EXPECT_EQ(chart.nbr_locals() + chart.nbr_variables() + chart.nbr_sensors(), 0);
    }
    if (chart.mon_modele() != 2) {
      EXPECT_EQ(chart.nbr_pres(), 0);
    }
  }
  for (int count : seen) {
    EXPECT_GT(count, 20);
  }
}

// put_plx writes exactly the charts whose texts and coordinates can be stored,
// and a refused chart leaves no file.
TEST(writer_random, put_plx_refuses_exactly_the_unstorable_charts) {
  plx_random_chart_options options;
  options.hostile_rate = 0.02;
  options.extreme_coordinates = true;
  plx_random_chart_generator generate(2024, options);
  temp_dir dir;
  int written = 0;
  int refused = 0;
  for (int i = 0; i < 400; ++i) {
    const plx_tpen_fichier chart = generate.chart();
    const String file = dir / (std::to_string(i) + ".plx");
    const std::optional<String> problem = plx_unstorable_text(chart);
    String why;
    const bool ok = chart.put_plx(file, chart.mon_nom_module(), &why);
    EXPECT_EQ(ok, !problem.has_value()) << why;
    EXPECT_EQ(std::filesystem::exists(file), ok);
    if (ok) {
      ++written;
    } else {
      ++refused;
      EXPECT_EQ(why, *problem);
    }
  }
  // Both outcomes are exercised.
  EXPECT_GT(written, 40);
  EXPECT_GT(refused, 40);
}

// Saving, reading and saving again gives the same file: a chart holding the
// values read back is written with the same text.
TEST(writer_random, written_coordinates_are_fixed_points) {
  plx_random_chart_options options;
  options.extreme_coordinates = true;
  plx_random_chart_generator generate(11, options);
  int checked = 0;
  for (int i = 0; i < 300; ++i) {
    const plx_tpen_fichier chart = generate.chart();
    if (plx_unstorable_text(chart)) {
      continue;
    }
    ++checked;
    EXPECT_EQ(text_of(as_read_back(chart)), text_of(chart));
  }
  EXPECT_GT(checked, 50);
}

} // namespace
