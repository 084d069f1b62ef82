#pragma once
// TFrmOutWil: exports a range of the current library as numbered bitmaps with offset files.

#include <memory>

#include "RunDialog.h"

namespace Ui {
class TFrmOutWil;
}
class TFrmMain;

class TFrmOutWil : public TRunDialog {
  Q_OBJECT
 public:
  explicit TFrmOutWil(TFrmMain& main);
  ~TFrmOutWil() override;
  Ui::TFrmOutWil& Form() { return *ui; }

 public slots:
  void btninputClick();
  void bsSkinButton1Click();

 private:
  std::unique_ptr<Ui::TFrmOutWil> ui;
};
