#pragma once
// A file opened for reading and writing without locking out other programs, read at
// explicit positions so no shared cursor can go stale.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "System.h"

namespace filesafe {

class FileStream {
 public:
  // Create: new or emptied, for writing; CreateNew: only a file that does not exist yet.
  enum class Mode { ReadOnly, ReadWrite, Create, CreateNew };

  FileStream() = default;
  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  FileStream(FileStream&& other) noexcept;
  FileStream& operator=(FileStream&& other) noexcept;

  // Throws std::runtime_error with the system's reason when the file cannot be opened, and
  // refuses anything but a regular file.
  static FileStream Open(const std::filesystem::path& path, Mode mode);

  bool IsOpen() const { return file_ != sys::kNone; }
  void Close();
  // Closes, reporting a failure to write what was buffered (std::runtime_error).
  void Finish();
  // Current length in bytes (another program may change it while it is open).
  uint64_t Size() const;
  // Reads up to len bytes at offset; returns how many arrived (fewer at the end of the file).
  size_t ReadAt(uint64_t offset, void* out, size_t len) const;
  // Writes all of data at offset; std::runtime_error with the system's reason otherwise.
  void WriteAt(uint64_t offset, const void* data, size_t len);
  // Puts the written data on the disk.
  void Sync();
  sys::Native Descriptor() const { return file_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  sys::Native file_ = sys::kNone;
  std::filesystem::path path_;
};

// The whole file, or std::runtime_error with the system's reason.
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path);
// Replaces the file's contents; std::runtime_error on failure.
void WriteWholeFile(const std::filesystem::path& path, const void* data, size_t len);

}  // namespace filesafe
