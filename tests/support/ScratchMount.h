#pragma once
// A small tmpfs mounted on a folder for one test: a disk that fills up, or a medium made
// read-only once its files are written. Mounting needs root; where it fails, Error() says why
// and the test is skipped.

#ifdef _WIN32
// Windows mounts no scratch file systems: the tests that need one are skipped there.
#include <filesystem>
#include <string>

class ScratchMount {
 public:
  ScratchMount(const std::filesystem::path& folder, const char*) {
    std::filesystem::create_directories(folder);
  }
  bool Mounted() const { return false; }
  const std::string& Error() const { return error_; }
  bool MakeReadOnly() { return false; }

 private:
  std::string error_ = "no scratch file systems on Windows";
};

class ReflinkMount {
 public:
  explicit ReflinkMount(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
  }
  bool Mounted() const { return false; }
  const std::string& Error() const { return error_; }

 private:
  std::string error_ = "no scratch file systems on Windows";
};
#else
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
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

// A small XFS file system that shares blocks between files (reflink), on a loop device over
// a sparse image beside `folder`, for one test. Needs root and mkfs.xfs; where either is
// missing, Error() says why and the test is skipped.
class ReflinkMount {
 public:
  explicit ReflinkMount(const std::filesystem::path& folder)
      : folder_(folder), image_(folder.string() + ".img") {
    std::filesystem::create_directories(folder);
    const std::string make = "truncate -s 320M '" + image_.string() +
                             "' && mkfs.xfs -q -f -m reflink=1 '" + image_.string() +
                             "' >/dev/null 2>&1 && mount -o loop '" + image_.string() + "' '" +
                             folder.string() + "' 2>/dev/null";
    if (std::system(make.c_str()) != 0) error_ = "cannot make and mount an XFS image with reflink";
  }
  ~ReflinkMount() {
    if (error_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
    std::filesystem::remove(image_);
  }
  ReflinkMount(const ReflinkMount&) = delete;
  ReflinkMount& operator=(const ReflinkMount&) = delete;

  bool Mounted() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  std::filesystem::path folder_, image_;
  std::string error_;
};
#endif
