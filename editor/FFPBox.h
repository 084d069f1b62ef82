#pragma once
// TFlickerFreePaintBox: the preview surface. It paints the exposed part into an off-screen
// image, filled with its background colour, and puts that on the screen in one step.

#include <QWidget>
#include <functional>

class TFlickerFreePaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TFlickerFreePaintBox(QWidget* parent = nullptr);
  std::function<void(QPainter&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
