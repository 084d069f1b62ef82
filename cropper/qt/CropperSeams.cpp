#include "CropperSeams.h"

#include <QFileDialog>

#include "Language.h"
#include "WindowFont.h"

namespace {
// What the cropper reads: metafiles are refused, so they are not offered.
const char* kPictureFilter =
    QT_TRANSLATE_NOOP("TPictureDialog", "All (*.bmp *.ico);;Bitmaps (*.bmp);;Icons (*.ico)");

QString PictureFilter() {
  return QCoreApplication::translate("TPictureDialog", kPictureFilter);
}
}  // namespace

TPictureDialog::TPictureDialog(QWidget* parent, Kind kind, QString title)
    : Title(std::move(title)), parent_(parent), kind_(kind) {}

QString TPictureDialog::Filter() const {
  return kind_ == Kind::Folder ? QString() : PictureFilter();
}

bool TPictureDialog::Execute() {
  if (!answers.empty()) {
    const TAnswer answer = answers.front();
    answers.pop_front();
    if (answer.confirmed) FileName = answer.text;
    return answer.confirmed;
  }
  QString chosen;
  switch (kind_) {
    case Kind::Open:
      chosen = QFileDialog::getOpenFileName(parent_, Title, FileName, Filter());
      break;
    case Kind::Save:
      chosen = QFileDialog::getSaveFileName(parent_, Title, FileName, Filter());
      break;
    case Kind::Folder:
      chosen = QFileDialog::getExistingDirectory(parent_, Title, FileName);
      break;
  }
  if (chosen.isEmpty()) return false;
  FileName = chosen;
  return true;
}

TCropperApplication::TCropperApplication(int& argc, char** argv)
    : TErrorBoxApplication(argc, argv) {
  setApplicationName("PellaryCropper");
  // Ties the windows to the installed desktop entry and its icon.
  setDesktopFileName("io.github.ardentry.PellaryCropper");
  uilanguage::UseWindowsFaces(*this);
  uilanguage::Use("pellarycropper", uilanguage::Choose(uilanguage::Stored(Settings())));
}
