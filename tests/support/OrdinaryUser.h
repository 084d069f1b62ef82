#pragma once
// Runs part of a test as an ordinary user, for what root is never refused: renames in a
// sticky folder, files in a folder it may not write.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace fixtures {

constexpr uid_t kNobody = 65534;

// `body`'s result (0 to 125) from a child that dropped root to kNobody, or from here when
// the tests do not run as root; 126 when the child could not drop root or died.
inline int AsOrdinaryUser(const std::function<int()>& body) {
  if (geteuid() != 0) return body();
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 126;
}

}  // namespace fixtures
