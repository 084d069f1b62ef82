#include "PictureFile.h"

#include <QImageReader>
#include <stdexcept>
#include <string>

#include "DIBImage.h"
#include "PathText.h"

namespace imagelib {

TDIB ReadPictureWithQt(const std::filesystem::path& path, const char* format) {
  QImageReader reader(QString::fromStdString(filesafe::PathText(path)), format);
  reader.setDecideFormatFromContent(false);
  QImage image = reader.read();
  if (image.isNull()) throw std::runtime_error(reader.errorString().toStdString());
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return FromQImage(image);
}

}  // namespace imagelib
