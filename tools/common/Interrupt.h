#pragma once
// Ctrl+C (SIGINT) and SIGTERM during a long run: the first one only raises a flag that the
// run checks between entries, so it stops where nothing is half written and leaves the
// files as they were; a second one ends the program at once, as it would have without us.

#include <atomic>

namespace cli {

class StopOnSignal {
 public:
  StopOnSignal();   // catches SIGINT and SIGTERM
  ~StopOnSignal();  // and gives them back their former handling
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

  // For the operations' stop parameter.
  const std::atomic<bool>* Flag() const;
  bool Requested() const { return Flag()->load(); }
  // 128 + the signal's number, as a shell reports a program the signal ended (130 for
  // Ctrl+C).
  int ExitCode() const;
};

}  // namespace cli
