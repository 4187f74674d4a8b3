// The proof's rules on small charts: properties over pres, a chart run by two
// states reported once, the inputs tried in a fixed order.
#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "prove_support.hpp"
#include "test_chart.hpp"

namespace {

using test_chart::declarations;
using test_chart::sig;

constexpr int weak = plx_tpen_transition::kind_weak;
constexpr int strong = plx_tpen_transition::kind_strong;

pellox::prove::prove_result prove(const plx_tpen_fichier& chart, const String& file,
                                  std::vector<String> nevers = {}) {
  pellox::prove::prove_options options;
  options.nevers = std::move(nevers);
  return pellox::prove::prove_chart(chart, file, options);
}

// A Light Esterel chart that counts nothing: one state, a pre of its input a.
plx_tpen_fichier pre_chart() {
  declarations d;
  d.module = "echo";
  d.model = plx_tpen_fichier::model_light_esterel;
  d.inputs = {sig("a"), sig("b")};
  d.outputs = {sig("o")};
  d.actions = {"o"};
  d.pres = {plx_declaration_pres("pa", "a")};
  return test_chart::make_chart(
      d, {{"S"}, {"T"}},
      {{.source = -1, .target = 0, .kind = weak},
       {.source = 0, .target = 1, .kind = weak, .condition = "pa and b", .actions = {0}}});
}

TEST(ProveRules, APropertyReadsPresAsTheStatusesOfTheInstantBefore) {
  const plx_tpen_fichier chart = pre_chart();
  const auto r = prove(chart, "echo.plx", {"pa and a", "pa", "o"});
  ASSERT_EQ(r.status, pellox::prove::found) << r.message;
  // The input a matters in every instant: pa follows it. Absent inputs come first.
  EXPECT_EQ(r.report, "prove: echo.plx\n"
                      "reachable configurations: 4 (depth 2)\n"
                      "violated: never \"pa and a\" (trace echo.prove1.esi, instant 2)\n"
                      "violated: never \"pa\" (trace echo.prove2.esi, instant 2)\n"
                      "violated: never \"o\" (trace echo.prove3.esi, instant 2)\n"
                      "no failure, 3 violations\n");
  EXPECT_EQ(pellox::prove::trace_text(r, r.findings[0]),
            "% a shortest trace to instant 2: never \"pa and a\" violated\na;\na;\n");
  EXPECT_EQ(pellox::prove::trace_text(r, r.findings[1]),
            "% a shortest trace to instant 2: never \"pa\" violated\na;\n;\n");
  EXPECT_EQ(pellox::prove::trace_text(r, r.findings[2]),
            "% a shortest trace to instant 2: never \"o\" violated\na;\nb;\n");
  for (const auto& f : r.findings) {
    const auto replay =
        prove_test::replay_trace(chart, "echo.plx", pellox::prove::trace_text(r, f));
    EXPECT_EQ(replay.instants, 2);
    EXPECT_FALSE(replay.last.failed);
  }
  // Without properties the same configurations: S and T, each with a present in the
  // instant before or not.
  const auto quiet = prove(chart, "echo.plx");
  EXPECT_EQ(quiet.status, pellox::prove::proven);
  EXPECT_EQ(quiet.configurations, 4u);
}

TEST(ProveRules, AChartRunByTwoStatesIsReportedOnceAStateEnteredByEither) {
  temp_dir dir;
  declarations c;
  c.module = "C";
  c.model = plx_tpen_fichier::model_synccharts;
  c.inputs = {sig("x")};
  // W waits for x to end in F; G is entered by nothing.
  ASSERT_TRUE(test_chart::make_chart(c, {{"W"}, {"F", 2, 0, true}, {"G", 4}},
                                     {{.source = -1, .target = 0},
                                      {.source = 0, .target = 1, .condition = "x"},
                                      {.source = 2, .target = 0, .condition = "x"}})
                  .put_plx(dir / "C.plx", "C"));
  declarations p;
  p.module = "P";
  p.model = plx_tpen_fichier::model_synccharts;
  p.inputs = {sig("a"), sig("go")};
  p.locals = {sig("never_sent")};
  p.runs = {plx_declaration_progs(".", "C", "C", {sig("x")}, {}, {})};
  // A runs C with x bound to a; B runs it with x bound to a local nothing emits,
  // so B's C never enters F: F is still entered, by A's.
  const plx_tpen_fichier parent = test_chart::make_chart(
      p, {{"A", 0, 0, false, 0, "a\\x"}, {"B", 4, 0, false, 0, "never_sent\\x"}},
      {{.source = -1, .target = 0}, {.source = 0, .target = 1, .kind = strong, .condition = "go"}});
  const auto r = prove(parent, dir / "P.plx");
  ASSERT_EQ(r.status, pellox::prove::proven) << r.message;
  EXPECT_EQ(r.never_entered, (std::vector<String>{"C: G"}));
  EXPECT_EQ(r.never_fired, (std::vector<String>{"C: 2 G -> W \"x\""}));
  // A{W}, A{-}, B{W}.
  EXPECT_EQ(r.configurations, 3u);
}

TEST(ProveRules, AnUnsavedChartIsNamedAfterItsModule) {
  const auto r = prove(pre_chart(), "");
  EXPECT_EQ(r.report.substr(0, r.report.find('\n')), "prove: echo.plx");
}

} // namespace
