#pragma once
// A progress line for long runs, on standard error and only when that is a terminal: a
// script or a log reads nothing but the program's own output.

#include <chrono>
#include <string>

namespace cli {

class TerminalProgress {
 public:
  // `what` starts the line: "Importing 120/4000".
  explicit TerminalProgress(std::string what);
  ~TerminalProgress();  // the line is cleared
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // Done so far of total; redrawn a few times a second, and at the end.
  void Show(int done, int total);
  // Takes the line off the screen before the program prints a line of its own; the next
  // Show draws it again.
  void Clear();

 private:
  std::string what_;
  bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace cli
