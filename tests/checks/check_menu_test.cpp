// The Check menu's table: the checks each model offers, and the lines of a report.
#include "checks/check_menu.hpp"

#include <gtest/gtest.h>

#include "test_chart.hpp"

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

namespace {

// The editor's form of the Determinism report names each transition whose
// condition cannot be read; the report itself (batch "-check") is unchanged.
TEST(CheckMenu, TheEditorsReportNamesTheTransitionsItCannotRead) {
  plx_tpen_fichier chart = test_chart::chart_of_model(plx_tpen_fichier::model_synccharts);
  chart.ma_table_inputs().push_back(test_chart::sig("a"));
  const int idle = test_chart::add_state(chart, "Idle");
  const int busy = test_chart::add_state(chart, "Busy");
  // Table order is not state order, and one bad text appears in both states.
  test_chart::add_transition(chart, {.source = busy, .target = idle, .condition = "a and"});
  test_chart::add_transition(chart, {.source = idle, .target = busy, .condition = "a"});
  test_chart::add_transition(chart, {.source = idle, .target = idle, .condition = "a and"});
  test_chart::add_transition(chart, {.source = idle, .target = busy, .condition = ""});
  test_chart::add_transition(chart, {.source = -1, .target = idle, .condition = ""});
  String report;
  testing::internal::CaptureStderr(); // the parser's own diagnostics
  EXPECT_EQ(chart.test_determinisme(report), 0);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(report.find("PARSING ERROR about transition :a and\n"), 0u) << report;
  const String named = pellox::name_parsing_errors(chart, report);
  String expected = report;
  const auto swap = [&expected](const String& from, const String& to) {
    const auto at = expected.find(from);
    ASSERT_NE(at, String::npos) << from;
    expected.replace(at, from.size(), to);
  };
  swap("PARSING ERROR about transition :a and\n",
       "PARSING ERROR about transition Idle \u2192 Idle :a and\n");
  swap("PARSING ERROR about transition :\n", "PARSING ERROR about transition Idle \u2192 Busy :\n");
  swap("PARSING ERROR about transition :a and\n",
       "PARSING ERROR about transition Busy \u2192 Idle :a and\n");
  EXPECT_EQ(named, expected);
  // A report without such lines is shown as it is.
  EXPECT_EQ(pellox::name_parsing_errors(chart, "No error\n"), "No error\n");
}

} // namespace
