#pragma once
// TFormDel: removes a range of entries from the current library, or blanks them.

#include <memory>

#include "RunDialog.h"

namespace Ui {
class TFormDel;
}
class TFrmMain;

class TFormDel : public TRunDialog {
  Q_OBJECT
 public:
  explicit TFormDel(TFrmMain& main);
  ~TFormDel() override;
  Ui::TFormDel& Form() { return *ui; }

 public slots:
  void btninputClick();

 private:
  std::unique_ptr<Ui::TFormDel> ui;
};
