#pragma once
// What the command-line tools answer alike: usage errors with exit 2, arguments as UTF-8, and
// for the tools with commands, help and version for each command (app/HelpVersion.h answers
// them for programs without commands).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

constexpr int kUsageExit = 2;

// Thrown by a command for arguments it cannot take; reported with its usage, exit 2.
struct UsageError {
  std::string message;
};

// The arguments after the program's name, as UTF-8: on Windows from the command line's
// UTF-16, so names outside the system's code page (in Chinese, say) arrive whole.
std::vector<std::string> Arguments(int argc, char** argv);

struct Command {
  const char* name;
  const char* arguments;  // "LIB DIR [--start N]"
  const char* about;      // its lines separated by '\n'
  // Gets the arguments after the command's name; returns the exit code.
  std::function<int(const std::vector<std::string>& args)> run;
};

// A program of several commands ("wiltool info LIB").
class Commands {
 public:
  struct Text {
    const char* program;
    const char* before;    // what may come before the command in a call, or ""
    const char* synopsis;  // the lines after "usage: " of the whole program
    const char* options;   // lines shown under every usage, or ""
    size_t aboutColumn;    // where the about of a command starts in the list
  };
  Commands(Text text, std::vector<Command> commands);

  // Runs the command the words name (help and version answered here); the exit code.
  int Run(const std::vector<std::string>& words) const;

  std::string Usage() const;
  std::string UsageOf(const Command& command) const;

 private:
  const Command* Find(const std::string& name) const;
  Text text_;
  std::vector<Command> commands_;
};

}  // namespace cli
