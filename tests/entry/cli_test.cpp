// Runs the built program as a user does, in a fresh folder, and checks what it
// prints, its exit status and that it leaves the folder alone.
#include "../app/expected_help.hpp"
#include "run_pellox.hpp"

#include <gtest/gtest.h>

namespace {

const std::string& help = app_test::expected_help;

const std::string unknown_x =
    "`-x' option inconnue: tapez pellox -h pour en connaitre la liste\n\n";

TEST(Cli, HelpIsPrintedByteForByte) {
  temp_dir here;
  const run_result r = run_pellox({"-h"}, here.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, help);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(names_in(here.path()).empty());
}

TEST(Cli, VersionLineAndOneEmptyLine) {
  temp_dir here;
  const run_result r = run_pellox({"-v"}, here.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "  PELLOX: SyncCharts editor version 3.9.0\n\n");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(names_in(here.path()).empty());
}

struct unknown_case {
  std::vector<std::string> arguments;
  std::string message;
};

TEST(Cli, UnknownOptionAnywhereStopsEverything) {
  const unknown_case cases[] = {
      {{"chart", "-le", "-x"}, unknown_x},
      {{"chart.plx", "-x", "-le"}, unknown_x},
      {{"chart.plx", "-xfig", "-le", "-x", "-y"}, unknown_x},
      {{"chart.plx", "-h"}, "`-h' option inconnue: tapez pellox -h pour en connaitre la liste\n\n"},
      {{"-h", "-h"}, "`-h' option inconnue: tapez pellox -h pour en connaitre la liste\n\n"},
      {{"chart", "-LE"}, "`-LE' option inconnue: tapez pellox -h pour en connaitre la liste\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("options after " + c.arguments[0]);
    temp_dir here;
    // A readable chart is there: it must not be read, and nothing may appear next to it.
    std::ofstream(here / "chart.plx") << "not even a chart\n";
    const run_result r = run_pellox(c.arguments, here.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(names_in(here.path()), std::set<std::string>{"chart.plx"});
    EXPECT_EQ(read_file(here / "chart.plx"), "not even a chart\n");
  }
}

TEST(Cli, WithTwoArgumentsTheFirstIsAlwaysTheChartFile) {
  // "-h" and "-v" followed by an option are chart names, not requests for help.
  for (const std::string first : {"-h", "-v"}) {
    SCOPED_TRACE("first argument " + first);
    temp_dir here;
    const run_result r = run_pellox({first, "-le"}, here.path());
    EXPECT_EQ(r.status, 2); // there is no chart of that name
    EXPECT_EQ(r.out, "reading " + first + ".plx\n");
    EXPECT_EQ(r.out.find("syntax:"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("version"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("option inconnue"), std::string::npos) << r.err;
  }
}

} // namespace
