// The chart file writer against hand-written files: every byte counts.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "chartfile/writer.hpp"
#include "test_chart.hpp"
#include "test_files.hpp"
#include "writer_charts.hpp"

namespace {

using test_files::read_file;

String golden(const String& name) {
  const String path = String(PELLOX_TEST_DATA) + "/chartfile/data/" + name;
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  return read_file(path);
}

struct golden_case {
  const char* file;
  std::function<plx_tpen_fichier()> make;
};

void PrintTo(const golden_case& c, std::ostream* out) {
  *out << c.file;
}

class writer_golden : public ::testing::TestWithParam<golden_case> {};

TEST_P(writer_golden, put_plx_writes_the_file_byte_for_byte) {
  const golden_case& c = GetParam();
  const plx_tpen_fichier chart = c.make();
  temp_dir dir;
  const String path = dir / "chart.plx";
  String why;
  ASSERT_TRUE(chart.put_plx(path, chart.mon_nom_module(), &why)) << why;
  EXPECT_EQ(read_file(path), golden(c.file));
}

INSTANTIATE_TEST_SUITE_P(
    files, writer_golden,
    ::testing::Values(golden_case{"writer_lift.plx", writer_charts::lift},
                      golden_case{"writer_empty.plx", writer_charts::empty},
                      golden_case{"writer_runs.plx", writer_charts::runs},
                      golden_case{"writer_declarations.plx", writer_charts::declarations},
                      golden_case{"writer_synccharts.plx", [] { return writer_charts::lights(3); }},
                      golden_case{"writer_parallel.plx", [] { return writer_charts::lights(1); }}),
    [](const ::testing::TestParamInfo<golden_case>& info) {
      String name = info.param.file;
      name = name.substr(0, name.find('.'));
      return name;
    });

TEST(writer, the_header_takes_the_module_name_given_not_the_charts) {
  const plx_tpen_fichier chart = writer_charts::lift();
  std::ostringstream out;
  plx_write_chart(out, chart, "elevator");
  const String expected = golden("writer_lift.plx");
  EXPECT_EQ(out.str(), "Name: elevator" + expected.substr(expected.find(" : ")));
}

TEST(writer, each_model_has_its_keyword) {
  const struct {
    int model;
    const char* header;
  } cases[] = {{0, "Name: m : basic_model:;\n\n"},
               {1, "Name: m : par_automata_model:;\n\n"},
               {2, "Name: m : light_esterel_model:;\n\n"},
               {3, "Name: m : synccharts_model:;\n\n"}};
  for (const auto& c : cases) {
    plx_tpen_fichier chart;
    chart.def_modele(c.model);
    std::ostringstream out;
    plx_write_chart(out, chart, "m");
    EXPECT_EQ(out.str().substr(0, String(c.header).size()), c.header) << c.model;
  }
}

// Each record writes its item text alone, without line end.
TEST(writer, record_item_texts) {
  const auto text = [](const auto& write) {
    std::ostringstream out;
    write(out);
    return out.str();
  };
  EXPECT_EQ(text([](std::ostream& o) { plx_declaration_variables("", "x").put_plx(o); }), "x: ");
  EXPECT_EQ(text([](std::ostream& o) { plx_declaration_pres("p", "s").put_plx(o); }), "p s ---");
  EXPECT_EQ(text([](std::ostream& o) { plx_declaration_functions("r", "f", {"a"}).put_plx(o); }),
            "r f(a)");
  EXPECT_EQ(text([](std::ostream& o) {
              plx_declaration_constants("t", "k", {{3, "n"}, {0, "d"}}).put_plx(o);
            }),
            "t k \"d\" nusmv_assign: \"n\"");
  EXPECT_EQ(text([](std::ostream& o) {
              plx_declaration_progs("d", "f", "M", {}, {{"t", "ignored"}}, {{"t", "o"}}).put_plx(o);
            }),
            "\"d\": f: M: \nInput:\n;\nSensor:\n;\nOutput:\no: t;");
  const plx_tpen_fichier chart;
  EXPECT_EQ(
      text([&](std::ostream& o) {
        test_chart::state(plx_tpen_etat::kind_final, "S", 1, 2, {3, 1}, 2, "").put_plx(o, chart);
      }),
      "FS: \"S\" 1 2 : 2 : 3 1  ");
  // A renaming text without a run is not written.
  EXPECT_EQ(
      text([&](std::ostream& o) {
        test_chart::state(plx_tpen_etat::kind_normal, "S", 1, 2, {}, -1, "a\\b").put_plx(o, chart);
      }),
      "NS: \"S\" 1 2 : -1 :  ");
  const plx_tpen_transition t = test_chart::transition(3, -1, 2, {1, 2}, 0.5, 7, 4, "c", {1, 0});
  EXPECT_EQ(text([&](std::ostream& o) { t.put_plx(o, 0); }),
            "From: 3 To: -1 By: 1,2 : 0.5 7 4 \"c\" / 1 0");
  EXPECT_EQ(text([&](std::ostream& o) { t.put_plx(o, 2); }),
            "From: 3 To: -1 Type: 2 By: 1,2 : 0.5 7 4 \"c\" / 1 0");
}

} // namespace
