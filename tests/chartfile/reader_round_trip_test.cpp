// A chart written by the writer reads back as the same chart: every stored field
// equal, and the derived data (diameters, components, transition lists) as the
// chart's own operations compute them. Saving what was read gives the same file.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "chartfile/reader.hpp"
#include "random_chart.hpp"
#include "reader_support.hpp"
#include "writer_charts.hpp"
#include "writer_round_trip.hpp"

namespace {

// The derived data of the written chart, recomputed the way the reader does.
plx_tpen_fichier completed(const plx_tpen_fichier& chart) {
  plx_tpen_fichier copy = chart;
  copy.normalise_diametre_etats();
  copy.update_simple_connexite();
  copy.raj_pre_post_transitions();
  return copy;
}

// Writes the chart to a file of `dir`, reads it back through parse and checks
// everything; returns the file written.
std::string expect_round_trip(const temp_dir& dir, const plx_tpen_fichier& chart,
                              const std::string& name) {
  const std::string file = dir / (name + ".plx");
  String why;
  EXPECT_TRUE(chart.put_plx(file, chart.mon_nom_module(), &why)) << name << ": " << why;
  std::ostringstream out;
  std::ostringstream err;
  const std::unique_ptr<plx_tpen_fichier> back = parse(file, out, err);
  EXPECT_NE(back, nullptr) << name << ": " << err.str();
  if (back == nullptr) {
    return file;
  }
  EXPECT_EQ(err.str(), "") << name;
  EXPECT_EQ(plx_round_trip::plx_stored_difference(chart, *back), "") << name;

  const plx_tpen_fichier expected = completed(chart);
  EXPECT_EQ(back->mes_composantes(), expected.mes_composantes()) << name;
  EXPECT_EQ(back->encapsulated(), 0) << name;
  for (int i = 0; i < back->nbr_etats(); ++i) {
    const plx_tpen_etat& s = back->ma_table_etats()[i];
    const plx_tpen_etat& e = expected.ma_table_etats()[i];
    EXPECT_EQ(s.mon_diametre(), e.mon_diametre()) << name << " state " << i;
    EXPECT_EQ(s.mes_transitions_post(), e.mes_transitions_post()) << name << " state " << i;
    EXPECT_EQ(s.mes_transitions_pre(), e.mes_transitions_pre()) << name << " state " << i;
  }
  // The transition table keeps the room of a new chart unless the file has more.
  EXPECT_EQ(back->capacite_transitions(),
            std::max(back->nbr_transitions(), +plx_tpen_fichier::initial_transition_capacity))
      << name;
  EXPECT_TRUE(back->identifiers_valid()) << name;

  // Saved again, the chart read gives the same file.
  const std::string again = dir / (name + ".again.plx");
  EXPECT_TRUE(back->put_plx(again, back->mon_nom_module()));
  EXPECT_EQ(reader_test::file_text(again), reader_test::file_text(file)) << name;
  return file;
}

TEST(reader_round_trip, the_writers_example_charts) {
  temp_dir dir;
  expect_round_trip(dir, writer_charts::lift(), "lift");
  expect_round_trip(dir, writer_charts::empty(), "empty");
  expect_round_trip(dir, writer_charts::runs(), "runs");
  expect_round_trip(dir, writer_charts::declarations(), "declarations");
  expect_round_trip(dir, writer_charts::lights(1), "lights1");
  expect_round_trip(dir, writer_charts::lights(3), "lights3");
}

// The automaton models do not store transition kinds: they read back as weak.
TEST(reader_round_trip, automaton_models_read_transition_kinds_back_as_weak) {
  temp_dir dir;
  const plx_tpen_fichier chart = writer_charts::lights(1);
  const std::string file = expect_round_trip(dir, chart, "kinds");
  std::ostringstream out;
  std::ostringstream err;
  const std::unique_ptr<plx_tpen_fichier> back = parse(file, out, err);
  ASSERT_NE(back, nullptr);
  bool some_not_weak = false;
  for (const plx_tpen_transition& t : chart.ma_table_transitions()) {
    some_not_weak = some_not_weak || t.mon_type_trans() != plx_tpen_transition::kind_weak;
  }
  EXPECT_TRUE(some_not_weak);
  for (const plx_tpen_transition& t : back->ma_table_transitions()) {
    EXPECT_EQ(t.mon_type_trans(), plx_tpen_transition::kind_weak);
  }
}

// What the reader takes the writer writes: coordinates far beyond the range of
// int (a state at x = 3000000000, written as a plain integer) are saved and read
// back equal.
TEST(reader_round_trip, coordinates_beyond_the_range_of_int) {
  temp_dir dir;
  plx_tpen_fichier chart = writer_charts::lift();
  chart.ma_table_etats()[0].change_ma_posx(3000000000.0);
  chart.ma_table_etats()[1].change_ma_posy(-5e9);
  chart.ma_table_transitions()[1].modif_coords_condition(1e10, 1e300);
  const std::string file = expect_round_trip(dir, chart, "far");
  EXPECT_NE(reader_test::file_text(file).find("NS: \"Idle\" 3000000000 "), std::string::npos)
      << reader_test::file_text(file);
  std::ostringstream out;
  std::ostringstream err;
  const std::unique_ptr<plx_tpen_fichier> back = parse(file, out, err);
  ASSERT_NE(back, nullptr) << err.str();
  EXPECT_EQ(back->ma_table_etats()[0].ma_posx(), 3000000000.0);
  EXPECT_EQ(back->ma_table_etats()[1].ma_posy(), -5e9);
  EXPECT_EQ(back->ma_table_transitions()[1].posx_receptivite(), 1e10);
  EXPECT_EQ(back->ma_table_transitions()[1].posy_receptivite(), 1e300);
}

// Random charts of every model, with texts that test the format's edges (line
// feeds, backslashes, carriage returns, bytes above 127) and, for some, hostile
// texts and extreme coordinates: whatever the writer accepts reads back the same.
TEST(reader_round_trip, random_charts) {
  struct batch {
    const char* name;
    std::uint32_t seed;
    int charts;
    plx_random_chart_options options;
  };
  plx_random_chart_options large;
  large.max_declarations = 4;
  large.max_states = 12;
  large.max_transitions = 20;
  plx_random_chart_options hostile;
  hostile.hostile_rate = 0.01;
  plx_random_chart_options extreme;
  extreme.max_states = 3;
  extreme.max_transitions = 3;
  extreme.extreme_coordinates = true;
  const batch batches[] = {
      {"large", 7, 40, large}, {"hostile", 77, 60, hostile}, {"extreme", 777, 80, extreme}};
  temp_dir dir;
  for (const batch& b : batches) {
    plx_random_chart_generator generate(b.seed, b.options);
    int read = 0;
    for (int i = 0; i < b.charts; ++i) {
      const plx_tpen_fichier chart = generate.chart();
      // The writer refuses what cannot be stored; its own tests check that.
      if (!plx_unstorable_text(chart).has_value()) {
        expect_round_trip(dir, chart, b.name + std::to_string(i));
        ++read;
      }
    }
    // Most charts are stored, whatever their options.
    EXPECT_GT(read, b.charts / 4) << b.name;
  }
}

} // namespace
