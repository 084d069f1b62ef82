/*
 * Ties a progress line and a stop message to one long operation.
 */
#include "LongRun.h"

#include <cstdio>

namespace cli {

LongRun::LongRun(std::string program, std::string what)
    : program_(std::move(program)), progress_(std::move(what)) {}

std::function<void(int, int)> LongRun::Progress() {
  // The callback keeps a bare pointer to this object, so the LongRun must outlive it.
  return [this](int done, int total) { progress_.Show(done, total); };
}

int LongRun::ReportStopped(const std::string& outcome) {
  progress_.Clear();
  std::fprintf(stderr, "%s: stopped; %s\n", program_.c_str(), outcome.c_str());
  return stop_.ExitCode();
}

}  // namespace cli
