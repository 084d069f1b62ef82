#pragma once
// TFrmAbout: product name, version and build date, with a logo and "Ok".

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmAbout;
}

class TFrmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmAbout(QWidget* parent = nullptr);
  ~TFrmAbout() override;
  Ui::TFrmAbout& Form() { return *ui; }

 private:
  std::unique_ptr<Ui::TFrmAbout> ui;
};
