#include "ForeignPictures.h"

#include <stdexcept>

// Where no picture module is built (Windows, so far): bitmaps only.
imagelib::TDIB ReadForeignPicture(const std::filesystem::path& path, const char*) {
  throw std::runtime_error(path.filename().string() +
                           ": only bitmaps are read by this build of wiltool");
}
