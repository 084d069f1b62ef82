#include "Interrupt.h"

#include <csignal>

namespace cli {

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "set from a signal handler");

using Handler = void (*)(int);
Handler formerInt = SIG_DFL, formerTerm = SIG_DFL;

void RequestStop(int signal) {
  stopSignal = signal;
  stopRequested = true;
  std::signal(signal, SIG_DFL);  // the second signal takes its default course
}

}  // namespace

// std::signal rather than sigaction, so that Windows' console Ctrl+C is caught the same way.
StopOnSignal::StopOnSignal() {
  stopRequested = false;
  stopSignal = 0;
  formerInt = std::signal(SIGINT, RequestStop);
  formerTerm = std::signal(SIGTERM, RequestStop);
}

StopOnSignal::~StopOnSignal() {
  std::signal(SIGINT, formerInt);
  std::signal(SIGTERM, formerTerm);
}

const std::atomic<bool>* StopOnSignal::Flag() const {
  return &stopRequested;
}

int StopOnSignal::ExitCode() const {
  return 128 + stopSignal.load();
}

}  // namespace cli
