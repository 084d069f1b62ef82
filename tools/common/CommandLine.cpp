#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <sstream>

#include "HelpVersion.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs
#endif

namespace cli {

namespace {

// The lines of an about, each after `indent`.
std::string Indented(const char* about, const std::string& indent) {
  std::string text = indent;
  for (const char* p = about; *p; ++p) text += *p == '\n' ? "\n" + indent : std::string(1, *p);
  return text + "\n";
}

void Print(FILE* to, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), to);
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
  // argv holds the system's code page, which loses what it lacks.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return {argv + 1, argv + argc};
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) {
    const int length = int(wcslen(wide[i]));
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, wide[i], length, nullptr, 0, nullptr, nullptr);
    std::string text(size_t(std::max(bytes, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], length, text.data(), bytes, nullptr, nullptr);
    args.push_back(std::move(text));
  }
  LocalFree(wide);
  return args;
#else
  return {argv + 1, argv + argc};
#endif
}

std::optional<std::string> Args::Value(const std::string& option) const {
  const auto it = options.find(option);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

namespace {

bool LooksLikeOption(const std::string& word) {
  return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
}

// Option name -> whether it takes a value, as the arguments' text shows them.
std::map<std::string, bool> OptionsOf(const char* arguments) {
  std::vector<std::string> tokens;
  std::istringstream in(arguments);
  for (std::string t; in >> t;) tokens.push_back(t);
  std::map<std::string, bool> options;
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string t = tokens[i];
    t.erase(0, t.find_first_not_of("[("));
    if (!t.starts_with("--")) continue;
    const bool closed = t.back() == ']' || t.back() == ')';
    t.erase(t.find_last_not_of("])") + 1);
    options[t] = !closed && i + 1 < tokens.size() && !tokens[i + 1].starts_with("[") &&
                 !tokens[i + 1].starts_with("--");
  }
  return options;
}

}  // namespace

Args ReadArgs(const std::vector<std::string>& words, const char* arguments) {
  const std::map<std::string, bool> known = OptionsOf(arguments);
  Args args;
  bool ended = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (ended || !LooksLikeOption(word)) {
      args.positional.push_back(word);
      continue;
    }
    if (word == "--") {
      ended = true;
      continue;
    }
    const auto option = known.find(word);
    if (option == known.end()) throw UsageError{"unknown option: " + word};
    std::string value;
    if (option->second) {
      if (i + 1 >= words.size()) throw UsageError{word + " needs a value"};
      value = words[++i];
    }
    if (!args.options.emplace(word, value).second) throw UsageError{word + " is given twice"};
  }
  return args;
}

Commands::Commands(Text text, std::vector<Command> commands)
    : text_(text), commands_(std::move(commands)) {}

std::string Commands::Usage() const {
  std::string text = std::string("usage: ") + text_.synopsis + text_.options;
  const std::string indent(text_.aboutColumn, ' ');
  for (const Command& c : commands_) {
    std::string call = std::string("  ") + c.name + " " + c.arguments;
    call += call.size() + 1 < text_.aboutColumn ? std::string(text_.aboutColumn - call.size(), ' ')
                                                : "\n" + indent;
    text += call + Indented(c.about, indent).substr(indent.size());
  }
  return text;
}

std::string Commands::UsageOf(const Command& c) const {
  return std::string("usage: ") + text_.program + " " + text_.before + c.name + " " + c.arguments +
         "\n" + Indented(c.about, "  ") + text_.options;
}

const Command* Commands::Find(const std::string& name) const {
  for (const Command& c : commands_) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

int Commands::Run(const std::vector<std::string>& words) const {
  const std::string program = text_.program;
  if (words.empty()) {
    Print(stderr, Usage());
    return kUsageExit;
  }
  if (words[0] == "--version") {
    app::PrintVersion(program);
    return 0;
  }
  if (words[0] == "-h" || words[0] == "--help" || words[0] == "help") {
    // "PROGRAM help COMMAND" is "PROGRAM COMMAND --help".
    const Command* asked = words.size() > 1 ? Find(words[1]) : nullptr;
    Print(stdout, asked ? UsageOf(*asked) : Usage());
    return 0;
  }
  const Command* command = Find(words[0]);
  if (!command) {
    Print(stderr, program + ": unknown command: " + words[0] + "\n" + Usage());
    return kUsageExit;
  }
  const std::vector<std::string> args(words.begin() + 1, words.end());
  if (app::AsksForHelp(args)) {
    Print(stdout, UsageOf(*command));
    return 0;
  }
  try {
    return command->run(ReadArgs(args, command->arguments));
  } catch (const UsageError& e) {
    Print(stderr, program + ": " + e.message + "\n" + UsageOf(*command) + "(" + program +
                      " --help lists every command)\n");
    return kUsageExit;
  } catch (const std::exception& e) {
    Print(stderr, std::string(e.what()) + "\n");
    return 1;
  }
}

}  // namespace cli
