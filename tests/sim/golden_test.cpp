// The examples run on hand-worked traces: the output traces under data/ were
// worked out from the reaction rules, instant by instant, and are compared byte
// for byte.
#include <gtest/gtest.h>

#include "chartfile/reader.hpp"
#include "sim/esi.hpp"
#include "sim_support.hpp"
#include "test_files.hpp"

namespace {

const std::string examples = std::string(PELLOX_SOURCE_DIR) + "/examples/";
const std::string data = std::string(PELLOX_TEST_DATA) + "/sim/data/";

std::string run_example(const std::string& name) {
  const std::string file = examples + name + ".plx";
  plx_read_options quiet;
  quiet.names = std::make_shared<plx_name_generator>();
  const plx_read_result read = parse(file, quiet);
  EXPECT_TRUE(read) << read.message;
  if (!read) {
    return "";
  }
  return sim_test::simulate(*read.chart, test_files::read_file(data + name + ".esi"), file);
}

TEST(SimGolden, LiftFollowsTheHandWorkedTrace) {
  EXPECT_EQ(run_example("lift"), test_files::read_file(data + "lift.eso"));
}

TEST(SimGolden, UsesRunRunsTheLiftInsideService) {
  EXPECT_EQ(run_example("uses_run"), test_files::read_file(data + "uses_run.eso"));
}

TEST(SimGolden, AnOutputTraceReadsBackAsItsOwnInputTrace) {
  // The output lists the inputs of each instant, the rest are comments: run again,
  // it gives the same trace.
  const std::string once = run_example("lift");
  const std::string file = examples + "lift.plx";
  plx_read_options quiet;
  const plx_read_result read = parse(file, quiet);
  ASSERT_TRUE(read);
  EXPECT_EQ(sim_test::simulate(*read.chart, once, file), once);
}

TEST(SimGolden, ATraceFileIsReadWholeOrNotAtAll) {
  const std::optional<std::string> bytes = pellox::sim::read_trace_file(data + "lift.esi");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, test_files::read_file(data + "lift.esi"));
  EXPECT_FALSE(pellox::sim::read_trace_file(data + "no_such_trace.esi").has_value());
}

} // namespace
