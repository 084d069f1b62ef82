#pragma once
// What every program of the project answers alike on its command line: -h and --help with
// its usage on standard output, --version with the project's version, usage errors with
// exit 2, and for the tools with commands, the same for each command.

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

// True when any argument asks for help (-h or --help); the caller then prints its usage.
bool AsksForHelp(const std::vector<std::string>& args);

// "PROGRAM VERSION" on standard output.
void PrintVersion(std::string_view program);

// For programs without commands: --version, -h or --help as the only argument printed
// (`usage` for help) and the exit code returned; -1 when the arguments ask for neither.
int AnswerHelpOrVersion(int argc, char** argv, std::string_view program, std::string_view usage);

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
