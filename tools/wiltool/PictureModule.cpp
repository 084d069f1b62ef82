// wiltool's picture module: Qt's readers behind a plain function, so nothing of Qt is
// loaded until a picture other than a bitmap is read.
#include <exception>
#include <string>

#include "ForeignPictures.h"
#include "PictureFile.h"

extern "C" bool ArdentryReadForeignPicture(const char* path, const char* format,
                                           imagelib::TDIB* out, std::string* error) noexcept {
  try {
    *out = imagelib::ReadPictureWithQt(path, format);
    return true;
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
}
