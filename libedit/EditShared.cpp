#include "EditShared.h"

#include <algorithm>
#include <stdexcept>

#include "FileNames.h"
#include "Message.h"
#include "PathText.h"
#include "TextNumbers.h"

namespace libedit {

namespace fs = std::filesystem;

std::vector<fs::path> PictureList(const fs::path& folder, bool withPng) {
  std::vector<fs::path> pictures;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = filesafe::PathText(entry.path().filename());
    if (name.empty() || name[0] == '.' || !entry.is_regular_file()) continue;
    const std::string lower = imagelib::AsciiLower(name);
    const auto endsWith = [&](const char* ext) {
      return lower.size() > 4 && lower.compare(lower.size() - 4, 4, ext) == 0;
    };
    if (endsWith(".bmp") || (withPng && endsWith(".png"))) pictures.push_back(entry.path());
  }
  std::sort(pictures.begin(), pictures.end(), [](const fs::path& a, const fs::path& b) {
    return imagelib::AsciiLower(filesafe::PathText(a.filename())) <
           imagelib::AsciiLower(filesafe::PathText(b.filename()));
  });
  return pictures;
}

OffsetPair ReadOffsetFile(const fs::path& file) {
  // Two short lines: only a regular file is read, and only its first bytes, so a pipe or a
  // huge file can neither stall an import nor fill the memory.
  constexpr size_t kLimit = 4096;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    throw filesafe::Error(TR_TEXT("libedit", "Offset file \"%1\" is not a regular file"), file);
  }
  const imagelib::FileStream in =
      imagelib::FileStream::Open(file, imagelib::FileStream::Mode::ReadOnly);
  char bytes[kLimit];
  const size_t length = in.ReadAt(0, bytes, sizeof bytes);
  const std::string_view text(bytes, length);
  const size_t first = text.find('\n');
  const size_t second = first == std::string_view::npos ? first : text.find('\n', first + 1);
  const bool whole = length < kLimit;
  if (first == std::string_view::npos || first + 1 == length ||
      (second == std::string_view::npos && !whole)) {
    throw whole
        ? filesafe::Error(TR_TEXT("libedit", "Offset file \"%1\" does not hold two lines"), file)
        : filesafe::Error(TR_TEXT("libedit",
                                  "Offset file \"%1\" does not hold two lines "
                                  "in its first 4096 bytes"),
                          file);
  }
  return {ReadLeadingOffset(text.substr(0, first)),
          ReadLeadingOffset(text.substr(first + 1, second - first - 1))};
}

void WriteOffsetFile(const fs::path& file, int x, int y) {
  const std::string text = std::to_string(x) + "\r\n" + std::to_string(y) + "\r\n";
  imagelib::WriteWholeFile(file, text.data(), text.size());
}

fs::path OffsetFileOf(const fs::path& picture) {
  return OffsetFiles(picture.parent_path()).Of(picture);
}

OffsetFiles::OffsetFiles(const fs::path& pictureFolder)
    : placements_(imagelib::FindIgnoringCase(pictureFolder / "Placements")) {
  std::error_code ec;
  if (fs::is_directory(placements_, ec)) names_.emplace(placements_);
}

fs::path OffsetFiles::Of(const fs::path& picture) const {
  const std::string name =
      filesafe::PathText(fs::path(picture.filename()).replace_extension(".txt"));
  return names_ ? names_->Find(name) : placements_ / filesafe::PathFromText(name);
}

OffsetPair OffsetFiles::Read(const fs::path& picture) const {
  const fs::path file = Of(picture);
  std::error_code ec;
  return fs::exists(file, ec) ? ReadOffsetFile(file) : OffsetPair{};
}

OffsetPair ParseOffsetPair(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return {0, ReadLeadingOffset(text)};
  return {ReadLeadingOffset(text.substr(0, comma)), ReadLeadingOffset(text.substr(comma + 1))};
}

}  // namespace libedit
