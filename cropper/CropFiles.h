#pragma once
// The cropper core's files: pictures read by their extension, the action folders and their
// bitmaps, and saves made safe one at a time or in batches. No Qt; paths are
// std::filesystem paths, names and messages UTF-8.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "CropPicture.h"
#include "ReplaceQueue.h"

namespace crop {

enum class TPictureKind { Bitmap, Icon };
// The kind the file's extension names; metafiles and other extensions are refused.
TPictureKind PictureKindOf(const std::filesystem::path& path);
// The file's bytes; "Cannot open file ..." with the system's reason otherwise.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
// A bitmap file (see ReadBitmap); icons are refused here, the window reads them.
TPicture LoadBitmapFile(const std::filesystem::path& path);

// The eleven action folders: button captions and folder names, in table order.
constexpr int kActionFolderCount = 11;
struct TActionFolder {
  const char* button;
  const char* caption;
  const char* folder;
};
inline constexpr TActionFolder kActionFolders[kActionFolderCount] = {
    {"dirStand", "Stand", "Stand"},    {"dirWalk", "Walk", "Walk"},
    {"dirRun", "Run", "Run"},          {"dirHit", "Hit", "Hit"},
    {"dirHit1", "Hit1", "Hit1"},       {"dirHit2", "Hit2", "Hit2"},
    {"dirSpell", "Spell", "Spell"},    {"dirCut", "Harvest", "Cut"},
    {"dirStruck", "Struck", "Struck"}, {"dirDie", "Die", "Die"},
    {"dirRdy", "ReadyHit", "HitReady"}};

// Each action folder of `root`: its name as found whatever its letter case, or the table's
// name where there is none.
struct TFoundFolder {
  std::string name;
  bool exists = false;
};
std::array<TFoundFolder, kActionFolderCount> FindActionFolders(const std::filesystem::path& root);

// One entry per name in the folder matching "*.bmp" (letter case ignored), in name order
// with letter case aside: its caption in lower case, and the name as found.
struct TListedBitmap {
  std::string caption;
  std::string fileName;
};
std::vector<TListedBitmap> ListBitmaps(const std::filesystem::path& folder);

// Saves of many files, each as an in-place save would make it (filesafe's
// ReplaceFileContents), made safe together: each is written beside its file at once, and
// batches of them are put on the disk and in place with a few flushes instead of two a file,
// while the next pictures are cropped (filesafe::ReplaceQueue).
class TSaveBatch {
 public:
  // Called for each file a save left as it was, with the reason: by Add for a file refused
  // there (after the files before it are told), else where its `done` would have been.
  using Failed =
      std::function<void(const std::filesystem::path& file, const filesafe::Message& error)>;
  explicit TSaveBatch(Failed failed);
  // `done` is called, in the order of Add, once the file is on the disk in place: during a
  // later Add, or in Flush.
  void Add(std::span<const uint8_t> bytes, const std::filesystem::path& path,
           std::function<void()> done);
  // Returns once every file added is in place or failed, and told.
  void Flush();

 private:
  filesafe::ReplaceQueue queue_;  // what was not flushed stays as it was
  Failed failed_;
};

}  // namespace crop
