#pragma once
// Files found whatever the letter case of their names, and the file stream the library
// reads and writes through.

#include <filesystem>
#include <string>
#include <unordered_map>

#include "FileStream.h"  // filesafe's

namespace imagelib {

using filesafe::FileStream;
using filesafe::ReadWholeFile;
using filesafe::WriteWholeFile;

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
