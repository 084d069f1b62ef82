#include "CropImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TCropImage::TCropImage(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCropImage::SetPicture(const QImage& picture) {
  picture_ = picture;
  setMinimumSize(picture_.size());
  update();
}

void TCropImage::ShowFrame(QPoint a, QPoint b) {
  frameShown_ = true;
  frameA_ = a;
  frameB_ = b;
  update();
}

void TCropImage::HideFrame() {
  frameShown_ = false;
  update();
}

void TCropImage::paintEvent(QPaintEvent* event) {
  // Composed off screen, so the frame can invert what lies under it; only the part
  // exposed, as a large picture scrolls by in strips.
  const QRect exposed = event->rect();
  QImage canvas(exposed.size(), QImage::Format_RGB32);
  canvas.fill(palette().color(QPalette::Window));
  QPainter p(&canvas);
  p.translate(-exposed.topLeft());
  p.drawImage(0, 0, picture_);
  if (frameShown_) {
    const QRect r = QRect(frameA_, frameB_).normalized().adjusted(0, 0, -1, -1);
    if (r.width() > 0 && r.height() > 0) {
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      QPen pen(Qt::white, 0);
      pen.setDashPattern({1, 1});
      p.setPen(pen);
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  }
  p.end();
  QPainter(this).drawImage(exposed.topLeft(), canvas);
}

void TCropImage::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event->position().toPoint());
}
void TCropImage::mouseMoveEvent(QMouseEvent* event) {
  emit MouseMove(event->position().toPoint());
}
void TCropImage::mouseReleaseEvent(QMouseEvent* event) {
  emit MouseUp(event->position().toPoint());
}
