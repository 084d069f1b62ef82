#pragma once
// Runs a change of several files in a child process that dies at one of the commit's points
// (after its marker is in place, after each step, once the old files are gone), for each point
// in turn, so that a test sees what every cut-off leaves.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "Commit.h"

// `reset` puts the files back as they were before the change; `check(point)` looks at what a
// change cut off at `point` left. Returns how many points the change has.
inline size_t CutOffAtEveryPoint(const std::function<void()>& reset,
                                 const std::function<void()>& change,
                                 const std::function<void(size_t point)>& check) {
  for (size_t point = 0;; ++point) {
    reset();
    const pid_t child = fork();
    if (child == 0) {
      filesafe::SetCommitHook([point](size_t at) {
        if (at == point) _exit(3);
      });
      try {
        change();
      } catch (...) {
        _exit(4);
      }
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "point " << point;
    if (WEXITSTATUS(status) == 0) return point;  // done before it reached the point
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the change failed before point " << point;
    if (WEXITSTATUS(status) != 3) return point;
    check(point);
  }
}

// Runs `change` once whole to time it, then in children killed at moments from at once to
// twice that time, handing each outcome to `check` after `reset` before each run.
inline void KillAtMoments(const std::function<void()>& reset, const std::function<void()>& change,
                          const std::function<void(int run)>& check, int runs = 16) {
  reset();
  const auto started = std::chrono::steady_clock::now();
  change();
  const auto duration = std::chrono::steady_clock::now() - started;
  for (int run = 0; run < runs; ++run) {
    reset();
    const pid_t child = fork();
    if (child == 0) {
      try {
        change();
      } catch (...) {
        _exit(4);
      }
      _exit(0);
    }
    std::this_thread::sleep_for(duration * 2 * run / runs);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    check(run);
  }
}
#endif
