#pragma once
// A run over many entries or files: its progress on a terminal, and Ctrl+C stopping it
// between two of them.

#include <functional>
#include <string>

#include "Interrupt.h"
#include "Progress.h"

namespace cli {

class LongRun {
 public:
  // `program` names who speaks when the run is stopped, `what` starts the progress line.
  LongRun(std::string program, std::string what);

  // For the operations' progress and stop parameters.
  std::function<void(int done, int total)> Progress();
  const std::atomic<bool>* StopFlag() const { return stop_.Flag(); }

  bool Stopped() const { return stop_.Requested(); }
  // Says on standard error that the run was stopped and what that left ("LIB is as it
  // was"); returns the exit code for it.
  int ReportStopped(const std::string& outcome);

  // Before a line of the program's own output.
  void ClearProgress() { progress_.Clear(); }

 private:
  std::string program_;
  StopOnSignal stop_;
  TerminalProgress progress_;
};

}  // namespace cli
