#include "WilPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// The part of the painter's device that can show anything, in the painter's coordinates.
QRect VisibleArea(const QPainter& painter) {
  if (painter.hasClipping()) return painter.clipBoundingRect().toAlignedRect();
  const QPaintDevice* device = painter.device();
  return painter.transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
}

// `image` stretched to w x h, nearest pixel, at (x, y), with `transparent` left out; made
// and drawn only where the painter can show it, so a picture zoomed far in costs no more
// than the screen it covers.
void DrawStretchedPart(QPainter& painter, int x, int y, int w, int h, const QImage& image,
                       QRgb transparent) {
  const QRect part = QRect(x, y, w, h) & VisibleArea(painter);
  if (part.isEmpty()) return;
  const QImage source = image.convertToFormat(QImage::Format_RGB32);
  // Each target pixel takes the source pixel under its centre.
  auto sourceOf = [](int target, int targetSize, int sourceSize) {
    return int((2 * int64_t(target) + 1) * sourceSize / (2 * int64_t(targetSize)));
  };
  std::vector<int> columns(size_t(part.width()));
  for (int i = 0; i < part.width(); ++i)
    columns[i] = sourceOf(part.left() - x + i, w, source.width());
  QImage out(part.size(), QImage::Format_ARGB32);
  const QRgb key = transparent & 0xFFFFFF;
  for (int r = 0; r < part.height(); ++r) {
    const auto* src = reinterpret_cast<const QRgb*>(
        source.constScanLine(sourceOf(part.top() - y + r, h, source.height())));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(r));
    for (int i = 0; i < part.width(); ++i) {
      const QRgb pixel = src[columns[i]] & 0xFFFFFF;
      dst[i] = pixel == key ? 0 : (pixel | 0xFF000000);
    }
  }
  painter.drawImage(part.topLeft(), out);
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
  // nearbyint rounds halves to the even neighbour in the default rounding mode. A picture
  // shrunk below a pixel keeps one, so a long thin entry does not vanish.
  const auto scaled = [scale](int side) {
    const int n = int(std::nearbyint(side * scale));
    return side > 0 && scale > 0 ? std::max(n, 1) : n;
  };
  const int w = scaled(picture->Width()), h = scaled(picture->Height());
  DrawFocusRect(painter, QRect(x, y, w, h));
  if (w <= 0 || h <= 0 || picture->Empty()) return;
  DrawStretchedPart(painter, x, y, w, h, ToQImage(*picture),
                    transparent ? qRgb(0, 0, 0) : qRgb(255, 0, 0));
}

}  // namespace imagelib
