// The Check menu's table: the checks each model offers, and the lines of a report.
#include "checks/check_menu.hpp"

#include <gtest/gtest.h>

namespace {

std::vector<String> names(const std::vector<pellox::chart_check>& checks) {
  std::vector<String> result;
  for (const pellox::chart_check& check : checks) {
    result.emplace_back(check.name);
  }
  return result;
}

TEST(CheckMenu, RunsAreCheckedOnlyWhereTheModelHasRuns) {
  using v = std::vector<String>;
  const v two = {"IO and other signals", "Determinism"};
  const v three = {"IO and other signals", "Determinism", "IO Run"};
  EXPECT_EQ(names(pellox::checks_for_model(plx_tpen_fichier::model_basic)), two);
  EXPECT_EQ(names(pellox::checks_for_model(plx_tpen_fichier::model_parallel)), two);
  EXPECT_EQ(names(pellox::checks_for_model(plx_tpen_fichier::model_light_esterel)), three);
  EXPECT_EQ(names(pellox::checks_for_model(plx_tpen_fichier::model_synccharts)), three);
  EXPECT_EQ(names(pellox::checks_for_model(plx_tpen_fichier::model_none)), three);
}

TEST(CheckMenu, EntriesRunTheirCheck) {
  const std::vector<pellox::chart_check> checks =
      pellox::checks_for_model(plx_tpen_fichier::model_synccharts);
  ASSERT_EQ(checks.size(), 3u);
  // The checks have overloads taking sinks; the menu takes the plain ones.
  using check_member = int (plx_tpen_fichier::*)(String&) const;
  EXPECT_EQ(checks[0].run,
            static_cast<check_member>(
                &plx_tpen_fichier::test_exclusion_ES_et_coherence_type_definition_pre));
  EXPECT_EQ(checks[1].run, static_cast<check_member>(&plx_tpen_fichier::test_determinisme));
  EXPECT_EQ(checks[2].run, static_cast<check_member>(&plx_tpen_fichier::test_external_progs_io));
  // An empty chart has nothing to report.
  const plx_tpen_fichier chart;
  String report;
  EXPECT_EQ((chart.*checks[0].run)(report), 1) << report;
}

TEST(CheckMenu, ReportLines) {
  using v = std::vector<String>;
  EXPECT_EQ(pellox::report_lines(""), v{""});
  EXPECT_EQ(pellox::report_lines("one"), v{"one"});
  EXPECT_EQ(pellox::report_lines("one\n"), v{"one"});
  EXPECT_EQ(pellox::report_lines("one\ntwo"), (v{"one", "two"}));
  EXPECT_EQ(pellox::report_lines("one\n\nthree\n"), (v{"one", "", "three"}));
  EXPECT_EQ(pellox::report_lines("\n"), v{""});
}

} // namespace
