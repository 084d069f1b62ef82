#pragma once
// Picture files as the windows read them, icons, PNG, JPEG and GIF through Qt.

#include <filesystem>

#include "PictureFileKinds.h"
#include "DIB.h"

namespace imagelib {

// A picture of the given Qt format, premultiplied so that a transparent pixel is black, as
// every import draws on black; std::runtime_error with Qt's reason when it cannot be read.
TDIB ReadPictureWithQt(const std::filesystem::path& path, const char* format);

inline TDIB LoadPictureFile(const std::filesystem::path& path) {
  return LoadPictureFile(path, ReadPictureWithQt);
}

}  // namespace imagelib
