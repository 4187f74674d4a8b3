// The example charts shipped in examples/: each one reads back, is written again
// byte for byte by the chart file writer, and exports to LE and FIG (the FIG
// through fig2dev, with every text intact).
#include <algorithm>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "chartfile/reader.hpp"
#include "export_support.hpp"

namespace {

using namespace export_test;

struct example {
  const char* file;
  int model;
  std::size_t automata; // entries of the component list
  std::size_t le_warnings;
};

class ExampleChart : public testing::TestWithParam<example> {};

TEST_P(ExampleChart, ReadsRewritesAndExports) {
  const example& e = GetParam();
  // Read from a copy so that the reader's log stays out of the source tree.
  temp_dir dir;
  const String chart_file = dir / e.file;
  std::filesystem::copy_file(String(PELLOX_SOURCE_DIR) + "/examples/" + e.file, chart_file);
  std::ostringstream out, err;
  const std::unique_ptr<plx_tpen_fichier> chart = parse(chart_file, out, err);
  ASSERT_NE(chart, nullptr) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(chart->mon_modele(), e.model);
  EXPECT_EQ(chart->mes_composantes().size(), e.automata);

  String why;
  ASSERT_TRUE(chart->put_plx(dir / "again.plx", chart->mon_nom_module(), &why)) << why;
  EXPECT_EQ(read_file(dir / "again.plx"), read_file(chart_file));

  warning_log warnings;
  EXPECT_TRUE(chart->put_le(dir / "chart.le", chart->mon_nom_module(), warnings.sink(), &why))
      << why;
  EXPECT_EQ(warnings.texts.size(), e.le_warnings);
  const String le = read_file(dir / "chart.le");
  EXPECT_NE(le.find("module " + chart->mon_nom_module() + " : \n"), String::npos) << le;

  ASSERT_TRUE(chart->put_xfig(dir / "chart.fig", chart->mon_nom_module(), &why)) << why;
  const std::vector<String> texts = fig2dev_texts(dir / "chart.fig");
  // One text per state name, per action of a state, per run and per transition.
  std::size_t expected = chart->ma_table_transitions().size();
  for (const plx_tpen_etat& s : chart->ma_table_etats()) {
    expected += 1 + s.mes_actions().size() + (s.mon_ident_run() >= 0 ? 1 : 0);
  }
  EXPECT_EQ(texts.size(), expected);
  const auto shown = [&](const String& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const String& text) { return text.find(part) != String::npos; });
  };
  for (const plx_tpen_etat& s : chart->ma_table_etats()) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), s.mon_nom()), texts.end()) << s.mon_nom();
  }
  for (const plx_tpen_transition& t : chart->ma_table_transitions()) {
    EXPECT_TRUE(shown(t.ma_receptivite())) << t.ma_receptivite();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleChart,
    testing::Values(example{"lift.plx", plx_tpen_fichier::model_synccharts, 1, 0},
                    // A Basic Automaton read from a file has no component list.
                    example{"basic.plx", plx_tpen_fichier::model_basic, 0, 0},
                    example{"two_automata.plx", plx_tpen_fichier::model_light_esterel, 2, 0},
                    example{"uses_run.plx", plx_tpen_fichier::model_synccharts, 1, 0}),
    [](const testing::TestParamInfo<example>& info) {
      String name = info.param.file;
      return name.substr(0, name.find('.'));
    });

} // namespace
