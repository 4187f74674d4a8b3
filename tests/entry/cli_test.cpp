// Runs the built program as a user does, in a fresh folder, and checks what it
// prints, its exit status and that it leaves the folder alone. Batch mode and the
// editor answer 2 while they are not built, and batch mode answers 0 once it is
// (a missing chart is reported by the reader, not by the status).
#include "../util/temp_dir.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const std::string help = "\n"
                         "        PELLOX: SyncCharts editor\n"
                         "\n"
                         "   syntax:\n"
                         "\n"
                         "         pellox <filename> [-xfig] [-le]\n"
                         "\n"
                         "         or pellox -v\n"
                         "\n"
                         "         or pellox -h\n"
                         "\n"
                         "   options:\n"
                         "\n"
                         "      -h : this help\n"
                         "\n"
                         "      -v : version of editor\n"
                         "\n"
                         "      -xfig : generate a xfig file\n"
                         "      -le : generate a le file\n"
                         "\n";

const std::string unknown_x =
    "`-x' option inconnue: tapez pellox -h pour en connaitre la liste\n\n";

struct run_result {
  int status = -1; // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Runs pellox with `arguments` in the folder `where`; its two output streams go to
// files in another folder so that `where` only holds what the program made.
run_result run_pellox(const std::vector<std::string>& arguments, const fs::path& where) {
  temp_dir capture;
  const std::string out_name = capture / "out";
  const std::string err_name = capture / "err";
  std::vector<std::string> words = {PELLOX_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& w : words) {
    argv.push_back(w.data());
  }
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::dup2(in, 0) < 0 || ::chdir(where.c_str()) != 0) {
      ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  run_result result;
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  result.out = read_file(out_name);
  result.err = read_file(err_name);
  return result;
}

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
    EXPECT_TRUE(r.status == 0 || r.status == 2) << "status " << r.status;
    EXPECT_EQ(r.out.find("syntax:"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("version"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("option inconnue"), std::string::npos) << r.err;
  }
}

TEST(Cli, RepeatedOptionsAreAccepted) {
  temp_dir here;
  const run_result r = run_pellox({"chart.plx", "-le", "-xfig", "-le", "-xfig"}, here.path());
  EXPECT_TRUE(r.status == 0 || r.status == 2) << "status " << r.status;
  EXPECT_EQ(r.err.find("option inconnue"), std::string::npos) << r.err;
}

} // namespace
