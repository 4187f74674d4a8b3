// "pellox chart -layout" run as a user runs it: the arranged chart next to the
// chart, never over it, and the pictures asked for with it showing the new
// arrangement.
#include <gtest/gtest.h>

#include "../entry/run_pellox.hpp"

namespace {

const fs::path examples = fs::path(PELLOX_SOURCE_DIR) / "examples";

TEST(LayoutBatch, WritesTheArrangedChartBesideTheChartAndDrawsIt) {
  temp_dir here;
  fs::copy_file(examples / "lift.plx", here / "lift.plx");
  const std::string chart = read_file(here / "lift.plx");
  const run_result run = run_pellox({"lift", "-layout", "-svg"}, here.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "reading lift.plx\ngeneration of lift.layout.plx\ngeneration of lift.svg\n");
  EXPECT_EQ(read_file(here / "lift.plx"), chart);
  const std::string arranged = read_file(here / "lift.layout.plx");
  EXPECT_NE(arranged, chart);
  // The picture is the arranged chart's, as drawn from its own file.
  temp_dir there;
  test_files::write_file(there / "lift.layout.plx", arranged);
  const run_result drawn = run_pellox({"lift.layout.plx", "-svg"}, there.path());
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_EQ(read_file(here / "lift.svg"), read_file(there / "lift.layout.svg"));
  // Arranging the arranged chart gives the same arrangement.
  const run_result again = run_pellox({"lift.layout.plx", "-layout"}, there.path());
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read_file(there / "lift.layout.layout.plx"), arranged);
}

TEST(LayoutBatch, AChartThatCannotBeArrangedIsNamedAndNothingIsWritten) {
  temp_dir here;
  test_files::write_file(here / "one.plx", "Name: one : basic_model:;\n"
                                           "Type:\n;\nInput:\n;\nSensor:\n;\nOutput:\n;\n"
                                           "Local:\n;\nVariable:\n;\nRun:\n;\nFunction:\n;\n"
                                           "Constant:\n;\nPre:\n;\nAction:\n;\n"
                                           "Star:\nNS: \"A\" 2 2 : -1 :\n;\n"
                                           "Transition:\n;\n");
  const std::set<std::string> before = names_in(here.path());
  const run_result run = run_pellox({"one", "-layout", "-svg", "-xfig"}, here.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "\"one.layout.plx\" not written: \"one.plx\" cannot be arranged: the chart "
                     "has a single state: there is nothing to arrange; nothing else was "
                     "written\n");
  std::set<std::string> after = names_in(here.path());
  after.erase("one.plx.log");
  EXPECT_EQ(after, before);
}

} // namespace
