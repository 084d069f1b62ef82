#pragma once
// What every program of the project, window or tool, answers alike on its command line: -h
// and --help with its usage on standard output, --version with the project's version. No Qt:
// the windows answer before they make an application object, which would need a display.

#include <string>
#include <string_view>
#include <vector>

namespace app {

// True when any argument before "--" asks for help (-h or --help); the caller then prints its
// usage.
bool AsksForHelp(const std::vector<std::string>& args);

// "PROGRAM VERSION" on standard output.
void PrintVersion(std::string_view program);

// For programs without commands: --version, -h or --help as the only argument printed
// (`usage` for help) and the exit code returned; -1 when the arguments ask for neither.
int AnswerHelpOrVersion(int argc, char** argv, std::string_view program, std::string_view usage);

}  // namespace app
