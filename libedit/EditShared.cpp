#include "EditShared.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "FileStream.h"
#include "TextNumbers.h"

namespace libedit {

namespace fs = std::filesystem;

std::vector<fs::path> PictureList(const fs::path& folder) {
  std::vector<fs::path> pictures;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.' || !entry.is_regular_file()) continue;
    const std::string lower = imagelib::AsciiLower(name);
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".bmp") == 0)
      pictures.push_back(entry.path());
  }
  std::sort(pictures.begin(), pictures.end(), [](const fs::path& a, const fs::path& b) {
    return imagelib::AsciiLower(a.filename().string()) <
           imagelib::AsciiLower(b.filename().string());
  });
  return pictures;
}

OffsetPair ReadOffsetFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string first, second;
  if (!in || !std::getline(in, first) || !std::getline(in, second)) {
    throw std::runtime_error("Offset file \"" + file.string() + "\" does not hold two lines");
  }
  return {ReadLeadingOffset(first), ReadLeadingOffset(second)};
}

void WriteOffsetFile(const fs::path& file, int x, int y) {
  const std::string text = std::to_string(x) + "\r\n" + std::to_string(y) + "\r\n";
  imagelib::WriteWholeFile(file, text.data(), text.size());
}

fs::path OffsetFileOf(const fs::path& picture) {
  const fs::path placements = imagelib::FindIgnoringCase(picture.parent_path() / "Placements");
  return imagelib::FindIgnoringCase(placements / picture.filename().replace_extension(".txt"));
}

OffsetPair ParseOffsetPair(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return {0, ReadLeadingOffset(text)};
  return {ReadLeadingOffset(text.substr(0, comma)),
          ReadLeadingOffset(text.substr(comma + 1))};
}

}  // namespace libedit
