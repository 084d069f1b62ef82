#include "DIBImage.h"

#include <array>
#include <cstring>

#include "ByteIO.h"

namespace imagelib {

namespace {
QRgb ToQRgb(RGB c) {
  return qRgb(c.r, c.g, c.b);
}
}  // namespace

QImage ToQImage(const TDIB& dib) {
  if (dib.Empty()) return QImage();
  const int w = dib.Width(), h = dib.Height(), depth = dib.BitDepth();
  if (depth == 8) {
    QImage image(w, h, QImage::Format_Indexed8);
    QList<QRgb> table(256);
    const ColorTable& t = dib.ImageColorTable();
    for (int i = 0; i < 256; ++i) table[i] = qRgb(t[i].red, t[i].green, t[i].blue);
    image.setColorTable(table);
    for (int y = 0; y < h; ++y) std::memcpy(image.scanLine(y), dib.ScanLine(y), size_t(w));
    return image;
  }
  QImage image(w, h, QImage::Format_RGB32);
  if (depth == 16) {
    // Every 16-bit value unpacked once, so a picture costs one lookup a pixel.
    std::vector<QRgb> lut(65536);
    for (uint32_t v = 0; v < 65536; ++v) lut[v] = ToQRgb(UnpackRGB(dib.ImageMasks(), v));
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = dib.ScanLine(y);
      auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < w; ++x) dst[x] = lut[filesafe::LoadU16(src + 2 * x)];
    }
    return image;
  }
  if (depth == 24) {
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = dib.ScanLine(y);
      auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < w; ++x) dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
    }
    return image;
  }
  for (int y = 0; y < h; ++y) {
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) dst[x] = ToQRgb(dib.PixelColor(x, y));
  }
  return image;
}

TDIB FromQImage(const QImage& source) {
  TDIB dib;
  if (source.isNull()) return dib;
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  dib.SetChannelMasks(kMasks888);
  dib.Resize(image.width(), image.height(), 32);
  for (int y = 0; y < image.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uint8_t* dst = dib.ScanLine(y);
    for (int x = 0; x < image.width(); ++x) filesafe::StoreU32(dst + 4 * x, src[x] & 0xFFFFFF);
  }
  return dib;
}

}  // namespace imagelib
