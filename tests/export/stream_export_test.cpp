// The LE and FIG exports to a stream: what a caller gets on its own stream is
// exactly the file the exporters write, for the example charts and for a chart
// whose files are many times larger than the writer's block; the warnings come
// once per export either way.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "chart_fixtures.hpp"
#include "chartfile/reader.hpp"
#include "export/fig_export.hpp"
#include "export/le_export.hpp"

namespace {

using namespace export_test;

void expect_streams_equal_files(const plx_tpen_fichier& chart, const temp_dir& dir) {
  const String& module = chart.mon_nom_module();
  warning_log file_warnings;
  String why;
  ASSERT_TRUE(chart.put_le(dir / "chart.le", module, file_warnings.sink(), &why)) << why;
  ASSERT_TRUE(chart.put_xfig(dir / "chart.fig", module, &why)) << why;

  warning_log stream_warnings;
  std::ostringstream le;
  pellox::le_write_chart(le, chart, module, stream_warnings.sink());
  std::ostringstream fig;
  pellox::fig_write_chart(fig, chart);

  EXPECT_EQ(le.str(), read_file(dir / "chart.le"));
  EXPECT_EQ(fig.str(), read_file(dir / "chart.fig"));
  EXPECT_EQ(stream_warnings.texts, file_warnings.texts);
}

TEST(StreamExport, ExamplesEqualTheirFiles) {
  for (const char* name : {"lift.plx", "basic.plx", "two_automata.plx", "uses_run.plx"}) {
    SCOPED_TRACE(name);
    temp_dir dir;
    const String chart_file = dir / name;
    std::filesystem::copy_file(String(PELLOX_SOURCE_DIR) + "/examples/" + name, chart_file);
    std::ostringstream out, err;
    const std::unique_ptr<plx_tpen_fichier> chart = parse(chart_file, out, err);
    ASSERT_NE(chart, nullptr) << err.str();
    expect_streams_equal_files(*chart, dir);
  }
}

TEST(StreamExport, LargeChartEqualsItsFiles) {
  // Automata of ten states in a ring, none with an initial transition (a warning
  // per automaton), with conditions and actions: both files pass 200 KB.
  declarations d;
  d.inputs = {pure("go"), typed("n", "integer")};
  d.outputs = {pure("done")};
  d.actions = {"emit done", "n := n + 1"};
  std::vector<state_row> states;
  std::vector<transition_row> transitions;
  for (int s = 0; s < 2000; ++s) {
    states.push_back({"S" + std::to_string(s), (s % 50) * 3.0, (s / 50) * 3.0, s % 7 == 0, -1, "",
                      s % 3 == 0 ? std::list<int>{0, 1} : std::list<int>{}});
    const int next = s - s % 10 + (s + 1) % 10;
    transitions.push_back({s,
                           next,
                           plx_tpen_transition::kind_strong,
                           s % 4,
                           "go and n>2",
                           (s % 50) * 3.0 + 1,
                           (s / 50) * 3.0,
                           {1},
                           {(s % 50) * 3.0 + 1.5, 0.5}});
  }
  const plx_tpen_fichier chart = make_chart(d, states, transitions);
  ASSERT_EQ(chart.mes_composantes().size(), 200u);
  temp_dir dir;
  expect_streams_equal_files(chart, dir);
  EXPECT_GT(read_file(dir / "chart.le").size(), 200000u);
  EXPECT_GT(read_file(dir / "chart.fig").size(), 200000u);
}

} // namespace
