#pragma once
// TFrmNewWil: builds a new library from a folder of bitmaps.

#include <memory>

#include "RunDialog.h"

namespace Ui {
class TFrmNewWil;
}
class TFrmMain;

class TFrmNewWil : public TRunDialog {
  Q_OBJECT
 public:
  explicit TFrmNewWil(TFrmMain& main);
  ~TFrmNewWil() override;
  Ui::TFrmNewWil& Form() { return *ui; }
  // The library a run put in place, as an absolute path; empty until one has.
  const QString& BuiltLibrary() const { return built_; }
  // Whether that library took the place of the one the window shows.
  bool ReplacedShown() const { return replacedShown_; }

 public slots:
  void btninputClick();
  void bsSkinButton1Click();
  void bsSkinButton2Click();
  // The colours a layout can hold: FileType 2 only 65536, .wis only 256.
  void ComboTypeChange();
  // A name ending in .wis is a .wis library: the layout follows the name.
  void EditFileNameChange();

 private:
  std::unique_ptr<Ui::TFrmNewWil> ui;
  QString built_;
  bool replacedShown_ = false;
};
