#pragma once
// A small tmpfs mounted on a folder for one test: a disk that fills up, or a medium made
// read-only once its files are written. Mounting needs root; where it fails, Error() says why
// and the test is skipped.

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

class ScratchMount {
 public:
  ScratchMount(const std::filesystem::path& folder, const char* size) : folder_(folder) {
    std::filesystem::create_directories(folder);
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      error_ = std::strerror(errno);
    }
  }
  ~ScratchMount() {
    if (error_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool Mounted() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  // From now on nothing on it can be written, not even by root.
  bool MakeReadOnly() {
    return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::filesystem::path folder_;
  std::string error_;
};
