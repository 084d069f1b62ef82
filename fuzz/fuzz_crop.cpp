// The cropper's path over any bytes as a bitmap: load, scan, crop, save over the file, and
// load again. The saved picture must read back as exactly the cropped one.
#include <unistd.h>

#include <QDir>
#include <cstdlib>
#include <string>

#include "AutoUnit.h"

static QString WorkFile() {
  static const QString file = [] {
    const QString dir = QDir::tempPath() + "/ardentry-fuzz-crop-" + QString::number(getpid());
    QDir().mkpath(dir);
    return dir + "/f.bmp";
  }();
  return file;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 2) return 0;
  const QString path = WorkFile();
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(reinterpret_cast<const char*>(bytes + 2), qsizetype(size - 2));
  }
  QImage picture;
  try {
    picture = LoadPicture(path);
  } catch (const ECropperError&) {
    return 0;  // refused: nothing else may happen
  }
  // Conversions and scans cost time a pixel; the huge pictures a few bytes claim are left out.
  if (picture.isNull() || qint64(picture.width()) * picture.height() > (1 << 20)) return 0;
  TGrobals state;
  const QString border = QString::number(int(bytes[0] % 8) - 2);
  if (!ScanBox(state, picture, border, bytes[1] % 7 - 1)) return 0;
  QImage cropped;
  try {
    cropped = CropToBox(picture, state.StartPoint, state.EndPoint);
  } catch (const ECropperError&) {
    return 0;
  }
  if (cropped.isNull()) return 0;
  SavePictureAsBmp(cropped, path);
  const QImage back = LoadPicture(path);
  if (back.size() != cropped.size()) std::abort();
  for (int y = 0; y < back.height(); ++y) {
    for (int x = 0; x < back.width(); ++x) {
      if (back.pixel(x, y) != cropped.pixel(x, y)) std::abort();
    }
  }
  return 0;
}
