#include "WilPainter.h"

#include <cmath>

#include "DIBImage.h"

namespace imagelib {

namespace {
// Nearest-neighbour, as a colour-on-colour stretch does; no blending of palette colours.
QImage Stretched(const QImage& image, int w, int h) {
  if (image.width() == w && image.height() == h) return image;
  return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

const TDIB* PictureToDraw(TWIL& wil, int index) {
  if (wil.LibType != ltLoadBmp) return nullptr;
  return wil.GetBitmap(index);
}
}  // namespace

void DrawTransparent(QPainter& painter, int x, int y, QRgb transparent, const QImage& bitmap) {
  QImage masked = bitmap.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = transparent & 0xFFFFFF;
  for (int row = 0; row < masked.height(); ++row) {
    auto* p = reinterpret_cast<QRgb*>(masked.scanLine(row));
    for (int col = 0; col < masked.width(); ++col) {
      p[col] = (p[col] & 0xFFFFFF) == key ? 0 : (p[col] | 0xFF000000);
    }
  }
  painter.drawImage(x, y, masked);
}

void DrawInRect(TWIL& wil, QPainter& painter, const QRect& rect, int index) {
  const TDIB* picture = PictureToDraw(wil, index);
  if (!picture || picture->Empty()) return;
  const QImage image = ToQImage(*picture);
  const int w = std::min(rect.width(), image.width());
  const int h = std::min(rect.height(), image.height());
  if (w <= 0 || h <= 0) return;
  DrawTransparent(painter, rect.left(), rect.top(), qRgb(0, 0, 0), Stretched(image, w, h));
}

void DrawFocusRect(QPainter& painter, const QRect& rect) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  // Every other pixel of the frame, counted from its top-left corner, is inverted.
  QPolygon dots;
  const int right = rect.right(), bottom = rect.bottom();
  for (int x = rect.left(); x <= right; ++x) {
    for (int y : {rect.top(), bottom}) {
      if ((x - rect.left() + y - rect.top()) % 2 == 0) dots << QPoint(x, y);
    }
  }
  for (int y = rect.top() + 1; y < bottom; ++y) {
    for (int x : {rect.left(), right}) {
      if ((x - rect.left() + y - rect.top()) % 2 == 0) dots << QPoint(x, y);
    }
  }
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::white, 0));
  painter.drawPoints(dots);
  painter.restore();
}

void DrawScaled(TWIL& wil, QPainter& painter, int x, int y, int index, double scale,
                bool transparent) {
  const TDIB* picture = PictureToDraw(wil, index);
  if (!picture) return;
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  const int w = int(std::nearbyint(picture->Width() * scale));
  const int h = int(std::nearbyint(picture->Height() * scale));
  DrawFocusRect(painter, QRect(x, y, w, h));
  if (w <= 0 || h <= 0 || picture->Empty()) return;
  DrawTransparent(painter, x, y, transparent ? qRgb(0, 0, 0) : qRgb(255, 0, 0),
                  Stretched(ToQImage(*picture), w, h));
}

}  // namespace imagelib
