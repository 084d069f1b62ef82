#pragma once
// What identifies the contents of a file as read: another program's change, whether it
// renames a new file into place or writes over the old one, alters at least one of these.

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace filesafe {

struct FileStamp {
  uint64_t device = 0;  // the volume
  uint64_t id = 0;      // the file on it (inode, or Windows' file index)
  uint64_t size = 0;
  int64_t modifiedNs = 0;  // last change, in nanoseconds of the platform's clock

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
  // The same file, whatever its contents now.
  bool SameFile(const FileStamp& other) const { return device == other.device && id == other.id; }
};

// The stamp of the file a path names (links followed); nothing when there is none.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

}  // namespace filesafe
