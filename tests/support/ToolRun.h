#pragma once
// Runs one of our command-line tools as a script would, for the tools' tests.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "TempDir.h"

struct ToolRun {
  int exitCode;
  std::string out, err;
};

// A test with a scratch folder that runs `program` with arguments given as shell words.
class ToolTest : public TempDirTest {
 protected:
  ToolRun Run(const char* program, const std::string& args) {
    const std::filesystem::path errFile = dir / "stderr.txt";
    const std::string command = std::string(program) + " " + args + " 2>" + Q(errFile);
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    const int status = pclose(pipe);
    std::string err;
    if (FILE* f = std::fopen(errFile.c_str(), "rb")) {
      while ((n = fread(buf, 1, sizeof buf, f)) > 0) err.append(buf, n);
      std::fclose(f);
    }
    return {WEXITSTATUS(status), out, err};
  }
  // Gives the file what a shared server's files often carry: mode 640, an access list that lets
  // another user write it, and an attribute of its own; false where the file system keeps
  // neither.
  bool GiveSharedAccess(const std::filesystem::path& p) {
    return Run("chmod", "640 " + Q(p)).exitCode == 0 &&
           Run("setfacl", "-m u:daemon:rw " + Q(p)).exitCode == 0 &&
           Run("setfattr", "-n user.note -v kept " + Q(p)).exitCode == 0;
  }
  // Who may use a file, as the system's own tools tell: mode, owner and group, access list and
  // extended attributes.
  std::string AccessOf(const std::filesystem::path& p) {
    return Run("stat", "-c '%a %U %G' " + Q(p)).out + Run("getfacl", "-cp " + Q(p)).out +
           Run("getfattr", "--absolute-names -d -m - " + Q(p)).out;
  }
  // A path as one shell word.
  static std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }
};
