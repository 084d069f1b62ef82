#pragma once
// A picture file read by its extension, as the single-picture imports take it: bitmaps
// through our own reader; icons, PNG, JPEG and GIF through a reader the program supplies
// (Qt's), transparent pixels black. Metafiles cannot be drawn here and are refused.

#include <filesystem>

#include "DIB.h"

namespace imagelib {

// Reads a picture of the given format ("ico", "png", "jpeg" or "gif"); std::runtime_error
// with the reason when it cannot.
using ForeignPictureReader = TDIB (*)(const std::filesystem::path& path, const char* format);

// std::runtime_error naming the file when it cannot be read as the kind its extension says.
TDIB LoadPictureFile(const std::filesystem::path& path, ForeignPictureReader readForeign);

}  // namespace imagelib
