#include "FFPBox.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

TFlickerFreePaintBox::TFlickerFreePaintBox(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);  // never erased: every pixel comes from the image
}

void TFlickerFreePaintBox::paintEvent(QPaintEvent* event) {
  if (!OnPaint) return;
  // A raster image, so the inverting focus frame works the same on every platform. Only
  // the exposed part is made: zoomed far in, the surface is many times the screen.
  const QRect exposed = event->rect();
  QImage offscreen(exposed.size(), QImage::Format_RGB32);
  offscreen.fill(palette().color(backgroundRole()));
  {
    QPainter p(&offscreen);
    p.translate(-exposed.topLeft());
    p.setClipRect(exposed);
    p.setFont(font());
    OnPaint(p);
  }
  QPainter screen(this);
  screen.drawImage(exposed.topLeft(), offscreen);
}
