#pragma once
// TFrmConvertWil: writes the current library anew in another layout or colour depth.

#include <memory>

#include "RunDialog.h"

namespace Ui {
class TFrmConvertWil;
}
class TFrmMain;

class TFrmConvertWil : public TRunDialog {
  Q_OBJECT
 public:
  explicit TFrmConvertWil(TFrmMain& main);
  ~TFrmConvertWil() override;
  Ui::TFrmConvertWil& Form() { return *ui; }

 public slots:
  void btninputClick();
  void BtnBrowseClick();
  // The colours a layout can hold: FileType 2 only 65536, .wis only 256.
  void ComboTypeChange();

 private:
  std::unique_ptr<Ui::TFrmConvertWil> ui;
};
