#include "Interrupt.h"

#include <signal.h>

namespace cli {

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "set from a signal handler");

struct sigaction formerInt, formerTerm;

void RequestStop(int signal) {
  stopSignal = signal;
  stopRequested = true;
}

}  // namespace

StopOnSignal::StopOnSignal() {
  stopRequested = false;
  stopSignal = 0;
  struct sigaction stop {};
  stop.sa_handler = RequestStop;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESETHAND | SA_RESTART;  // the second signal takes its default course
  sigaction(SIGINT, &stop, &formerInt);
  sigaction(SIGTERM, &stop, &formerTerm);
}

StopOnSignal::~StopOnSignal() {
  sigaction(SIGINT, &formerInt, nullptr);
  sigaction(SIGTERM, &formerTerm, nullptr);
}

const std::atomic<bool>* StopOnSignal::Flag() const {
  return &stopRequested;
}

int StopOnSignal::ExitCode() const {
  return 128 + stopSignal.load();
}

}  // namespace cli
