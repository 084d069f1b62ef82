#pragma once
// What the command-line tools answer alike: usage errors with exit 2, arguments as UTF-8, and
// for the tools with commands, help and version for each command (app/HelpVersion.h answers
// them for programs without commands).

#include <functional>
#include <map>
#include <optional>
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

// A command's arguments, read against the options its arguments' text names: each option at
// most once, with its value or "" for a flag, and the other words in their order. After "--"
// every word is one of the others; a word that starts with "-" and a letter is an option, so
// negative numbers ("-5") are not.
struct Args {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;

  bool Has(const std::string& option) const { return options.count(option) != 0; }
  std::optional<std::string> Value(const std::string& option) const;
};

// Reads `words` against the options that `arguments` names ("LIB [--start N] [--no-renumber]":
// --start takes a value, --no-renumber none); an option it does not name, one without its
// value or one given twice is a UsageError.
Args ReadArgs(const std::vector<std::string>& words, const char* arguments);

struct Command {
  const char* name;
  const char* arguments;  // "LIB DIR [--start N]"
  const char* about;      // its lines separated by '\n'
  // Gets the arguments after the command's name; returns the exit code.
  std::function<int(const Args& args)> run;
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
