#pragma once
// A folder of the fuzzing process's own for the files a target writes at every input: in
// memory where /dev/shm exists.

#include <unistd.h>

#include <filesystem>
#include <string>

inline const std::filesystem::path& FuzzWorkDir(const std::string& target) {
  static const std::filesystem::path dir = [&] {
    namespace fs = std::filesystem;
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path d = base / ("ardentry-" + target + "-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}
