#pragma once
// The picture area: the picture unscaled from its top-left corner, the selection frame
// drawn over it (never into its pixels), and the mouse in picture coordinates. It grows
// to the picture's size, so inside a scroll area its own coordinates stay the picture's
// whatever the scroll position.

#include <QImage>
#include <QWidget>

class TCropImage : public QWidget {
  Q_OBJECT
 public:
  explicit TCropImage(QWidget* parent = nullptr);

  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture);
  bool HasPicture() const { return !picture_.isNull(); }
  // The dotted frame along the inside of the rectangle between a and b, or none.
  void ShowFrame(QPoint a, QPoint b);
  void HideFrame();
  bool FrameShown() const { return frameShown_; }

 signals:
  void MouseDown(QPoint at);
  void MouseMove(QPoint at);
  void MouseUp(QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  bool frameShown_ = false;
  QPoint frameA_, frameB_;
};
