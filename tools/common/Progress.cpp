/*
 * Keeps one line on a terminal current by overwriting it in place, and erases it only while it is
 * shown.
 */
#include "Progress.h"

#include <unistd.h>

#include <cstdio>

namespace cli {

namespace {
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
}

TerminalProgress::TerminalProgress(std::string what)
    : what_(std::move(what)), terminal_(::isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() {
  Clear();
}

void TerminalProgress::Show(int done, int total) {
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  // The first call and the one that reaches total are drawn whatever the clock says.
  if (shown_ && done < total && now - last_ < kRedrawEvery) return;
  last_ = now;
  // 64 bits, since done * 100 overflows an int above 21,474,836.
  const int percent = total > 0 ? int(int64_t(done) * 100 / total) : 100;
  std::fprintf(stderr, "\r%s %d/%d (%d%%)\033[K", what_.c_str(), done, total, percent);
  std::fflush(stderr);
  shown_ = true;
}

void TerminalProgress::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace cli
