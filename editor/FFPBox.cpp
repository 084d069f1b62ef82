#include "FFPBox.h"

#include <QImage>
#include <QPainter>

TFlickerFreePaintBox::TFlickerFreePaintBox(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);  // never erased: every pixel comes from the image
}

void TFlickerFreePaintBox::paintEvent(QPaintEvent*) {
  if (!OnPaint) return;
  // A raster image, so the inverting focus frame works the same on every platform.
  QImage offscreen(size(), QImage::Format_RGB32);
  offscreen.fill(palette().color(backgroundRole()));
  {
    QPainter p(&offscreen);
    p.setFont(font());
    OnPaint(p);
  }
  QPainter screen(this);
  screen.drawImage(0, 0, offscreen);
}
