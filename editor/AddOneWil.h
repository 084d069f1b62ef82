#pragma once
// TFrmAddOneWil: one picture file added to the current library as its last entry, or
// inserted before the current entry, with the offsets typed.

#include <memory>

#include "RunDialog.h"
#include "Seams.h"

namespace Ui {
class TFrmAddOneWil;
}
class TFrmMain;
namespace imagelib {
class TDIB;
}

class TFrmAddOneWil : public TRunDialog {
  Q_OBJECT
 public:
  explicit TFrmAddOneWil(TFrmMain& main);
  ~TFrmAddOneWil() override;
  Ui::TFrmAddOneWil& Form() { return *ui; }
  TFileDialog OpenPic;  // "选择文件"

 public slots:
  void btninputClick();
  void bsSkinButton1Click();

 private:
  // The picture inserted before entry `position` in one rewrite; false with the reason.
  bool InSert(const imagelib::TDIB& picture, int16_t x, int16_t y, int position);

  std::unique_ptr<Ui::TFrmAddOneWil> ui;
  QString failure_;
};
