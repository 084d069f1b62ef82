#include "HelpVersion.h"

#include <algorithm>
#include <cstdio>

namespace app {

bool AsksForHelp(const std::vector<std::string>& args) {
  // After "--" the words are names, whatever they look like.
  const auto end = std::find(args.begin(), args.end(), "--");
  return std::any_of(args.begin(), end,
                     [](const std::string& a) { return a == "-h" || a == "--help"; });
}

void PrintVersion(std::string_view program) {
  std::printf("%.*s %s\n", int(program.size()), program.data(), ARDENTRY_VERSION);
}

int AnswerHelpOrVersion(int argc, char** argv, std::string_view program, std::string_view usage) {
  if (argc != 2) return -1;
  const std::string_view arg = argv[1];
  if (arg == "--version") {
    PrintVersion(program);
    return 0;
  }
  if (arg == "-h" || arg == "--help") {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return 0;
  }
  return -1;
}

}  // namespace app
