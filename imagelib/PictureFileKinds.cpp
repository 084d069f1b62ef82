#include "PictureFileKinds.h"

#include <stdexcept>
#include <string>

#include "FileNames.h"
#include "PathText.h"
#include "Message.h"

namespace imagelib {

TDIB LoadPictureFile(const std::filesystem::path& path, ForeignPictureReader readForeign) {
  const std::string extension = AsciiLower(filesafe::PathText(path.extension()));
  const std::string name = filesafe::PathText(path);
  if (extension == ".emf" || extension == ".wmf") {
    throw filesafe::Error(
        TR_TEXT("imagelib", "%1: metafile pictures (.emf, .wmf) cannot be drawn here"), name);
  }
  const char* format = extension == ".ico"                           ? "ico"
                       : extension == ".png"                         ? "png"
                       : extension == ".jpg" || extension == ".jpeg" ? "jpeg"
                       : extension == ".gif"                         ? "gif"
                                                                     : nullptr;
  if (!format && extension != ".bmp") {
    throw filesafe::Error(TR_TEXT("imagelib", "%1: unknown picture file extension (%2)"), name,
                          extension);
  }
  try {
    if (format) return readForeign(path, format);
    TDIB picture;
    picture.LoadFromFile(path);
    return picture;
  } catch (const std::exception& e) {
    const std::string reason = e.what();
    if (reason.find(name) != std::string::npos) throw;
    throw filesafe::Error(TR_TEXT("imagelib", "%1: %2"), name, filesafe::MessageOf(e));
  }
}

}  // namespace imagelib
