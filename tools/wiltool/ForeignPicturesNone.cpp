#include "ForeignPictures.h"
#include "PathText.h"

#include <stdexcept>

// Where no picture module is built (Windows, so far): bitmaps only.
imagelib::TDIB ReadForeignPicture(const std::filesystem::path& path, const char*) {
  throw std::runtime_error(filesafe::PathText(path.filename()) +
                           ": only bitmaps are read by this build of wiltool");
}
