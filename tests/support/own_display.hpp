// A virtual display of the test program's own: tests that open windows must not
// share a display with other tests running at the same time (a window of one
// covers the pixels another reads back). Started before the first test when Xvfb
// is there; without it the tests use the display they were given.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

extern char** environ;

class own_display : public ::testing::Environment {
public:
  void SetUp() override {
    int fds[2];
    if (pipe(fds) != 0) {
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    char xvfb[] = "Xvfb";
    char displayfd[] = "-displayfd";
    char three[] = "3";
    char screen[] = "-screen";
    char zero[] = "0";
    char size[] = "1280x1024x24";
    char nolisten[] = "-nolisten";
    char tcp[] = "tcp";
    char* argv[] = {xvfb, displayfd, three, screen, zero, size, nolisten, tcp, nullptr};
    const bool started = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (started && read(fds[0], &c, 1) == 1 && c != '\n') {
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) {
      setenv("DISPLAY", (":" + number).c_str(), 1);
    } else if (started) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

private:
  pid_t pid_ = -1;
};

// One per test program.
inline ::testing::Environment* const own_display_environment =
    ::testing::AddGlobalTestEnvironment(new own_display);
