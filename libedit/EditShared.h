#pragma once
// What the editing operations share: the bitmaps of a folder, offset files, the typed
// offset pair, and offsets kept as their low 16 bits.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileNames.h"

namespace libedit {

struct OffsetPair {
  int16_t x = 0, y = 0;
  bool operator==(const OffsetPair&) const = default;
};

// A number as a drawing offset: its low 16 bits (70000 becomes 4464).
inline int16_t Low16(int32_t value) {
  return int16_t(uint16_t(uint32_t(value)));
}

// The "*.bmp" files directly in the folder (letter case ignored; folders and hidden files
// left out), sorted by name regardless of letter case.
// With `withPng`, the "*.png" files too.
std::vector<std::filesystem::path> PictureList(const std::filesystem::path& folder,
                                               bool withPng = false);

// Line 1 X, line 2 Y, further lines ignored; std::runtime_error naming the file when it
// has fewer than two lines.
OffsetPair ReadOffsetFile(const std::filesystem::path& file);
// X CR LF Y CR LF, replacing the file.
void WriteOffsetFile(const std::filesystem::path& file, int x, int y);
// The offset file of a picture: "Placements" beside it, the picture's name with ".txt".
std::filesystem::path OffsetFileOf(const std::filesystem::path& picture);

// The offset files of the pictures of one folder, its "Placements" found and listed once
// (whatever the letter case of either), so a folder of thousands of pictures is not listed
// once a picture.
class OffsetFiles {
 public:
  explicit OffsetFiles(const std::filesystem::path& pictureFolder);
  // The offset file of a picture in that folder, which may not exist.
  std::filesystem::path Of(const std::filesystem::path& picture) const;
  // Its offsets; 0, 0 without an offset file.
  OffsetPair Read(const std::filesystem::path& picture) const;

 private:
  std::filesystem::path placements_;
  std::optional<imagelib::FolderNames> names_;  // none when there is no such folder
};

// "X,Y" split at the first comma; without one, X is 0 and Y is read from the whole text.
OffsetPair ParseOffsetPair(std::string_view text);

}  // namespace libedit
