#pragma once
// A data file opened for reading and writing without locking out other
// programs, read at explicit positions so no shared cursor can go stale.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace imagelib {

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

  // Throws std::runtime_error with the system's reason when the file cannot be opened.
  static FileStream Open(const std::filesystem::path& path, Mode mode);

  bool IsOpen() const { return fd_ >= 0; }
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
  int Descriptor() const { return fd_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

// The whole file, or std::runtime_error with the system's reason.
std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path);
// Replaces the file's contents; std::runtime_error on failure.
void WriteWholeFile(const std::filesystem::path& path, const void* data, size_t len);

// The text with the letters A to Z made lower case: file names compared regardless of case.
std::string AsciiLower(std::string text);

// The path itself when it exists, else an entry of its folder whose name equals its
// file name regardless of letter case, else the path unchanged.
std::filesystem::path FindIgnoringCase(const std::filesystem::path& path);

// One folder's names, listed once, for finding many files in it whatever their letter case
// (000003.BMP for 000003.bmp), as FindIgnoringCase finds one. A folder that cannot be listed
// throws std::runtime_error naming it.
class FolderNames {
 public:
  explicit FolderNames(const std::filesystem::path& folder);
  // The folder's entry named `name`, the exact name first; folder/name when there is none.
  std::filesystem::path Find(const std::string& name) const;

 private:
  std::filesystem::path folder_;
  std::unordered_map<std::string, std::string> byLowerName_;
};

}  // namespace imagelib
