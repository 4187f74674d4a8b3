// Runs the built program as a user does: in a given folder, its two output streams
// captured in files elsewhere, so that the folder only holds what the program made.
#pragma once

#include "../util/temp_dir.hpp"
#include "test_files.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

struct run_result {
  int status = -1; // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

using test_files::names_in;
using test_files::read_file;

// Runs pellox with `arguments` in the folder `where`; its two output streams go to
// files in another folder so that `where` only holds what the program made. The
// standard input reads the file `input`. With `one_stream`, both streams go to
// `out`, interleaved as on a terminal.
inline run_result run_pellox(const std::vector<std::string>& arguments, const fs::path& where,
                             const std::string& input = "/dev/null", bool one_stream = false) {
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
    const int err =
        one_stream ? ::dup(out) : ::open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open(input.c_str(), O_RDONLY);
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
