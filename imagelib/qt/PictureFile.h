#pragma once
// A picture file read by its extension, as the single-picture imports take it: bitmaps
// through our own reader, icons, PNG, JPEG and GIF through Qt's (transparent pixels become
// black). Metafiles cannot be drawn here and are refused.

#include <filesystem>

#include "DIB.h"

namespace imagelib {

// std::runtime_error naming the file when it cannot be read as the kind its extension says.
TDIB LoadPictureFile(const std::filesystem::path& path);

}  // namespace imagelib
