#include "PictureFile.h"

#include <QImageReader>
#include <stdexcept>
#include <string>

#include "DIBImage.h"
#include "FileStream.h"

namespace imagelib {

TDIB LoadPictureFile(const std::filesystem::path& path) {
  const std::string extension = AsciiLower(path.extension().string());
  const std::string name = path.string();
  if (extension == ".bmp") {
    TDIB picture;
    try {
      picture.LoadFromFile(path);
    } catch (const std::exception& e) {
      throw std::runtime_error(name + ": " + e.what());
    }
    return picture;
  }
  if (extension == ".emf" || extension == ".wmf") {
    throw std::runtime_error(name + ": metafile pictures (.emf, .wmf) cannot be drawn here");
  }
  const char* format = extension == ".ico"                           ? "ico"
                       : extension == ".png"                         ? "png"
                       : extension == ".jpg" || extension == ".jpeg" ? "jpeg"
                       : extension == ".gif"                         ? "gif"
                                                                     : nullptr;
  if (!format) {
    throw std::runtime_error(name + ": unknown picture file extension (" + extension + ")");
  }
  QImageReader reader(QString::fromStdString(name), format);
  reader.setDecideFormatFromContent(false);
  QImage image = reader.read();
  if (image.isNull()) {
    throw std::runtime_error(name + ": " + reader.errorString().toStdString());
  }
  // Premultiplied, a transparent pixel is black, as every import draws on black.
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return FromQImage(image);
}

}  // namespace imagelib
