#pragma once
// Test pictures: a black ground with a red block.
#include <QImage>
#include <QRect>

inline QImage Sprite(int w, int h, QRect content) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::black);
  for (int y = content.top(); y <= content.bottom(); ++y) {
    for (int x = content.left(); x <= content.right(); ++x) image.setPixel(x, y, qRgb(200, 40, 40));
  }
  return image;
}
