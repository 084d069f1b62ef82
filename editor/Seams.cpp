#include "Seams.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>

#include "EditorSettings.h"

namespace {
// The next queued answer, if a test queued one.
bool TakeQueued(std::deque<TDialogAnswer>& queue, TDialogAnswer& answer) {
  // False leaves `answer` untouched and sends the caller on to the real dialog. Answers are used
  // once each, in the order they were queued.
  if (queue.empty()) return false;
  answer = queue.front();
  queue.pop_front();
  return true;
}
}  // namespace

int ShowModal(QDialog& dialog) {
  if (ModalInterceptor) return ModalInterceptor(dialog);
  return dialog.exec();
}

TSkinMessage::TSkinMessage(QWidget* parent) : QObject(parent), parent_(parent) {
  setObjectName("bsSkinMessage1");
}

int TSkinMessage::MessageDlg(const QString& text, TMsgDlgType type, TMsgButtons buttons) {
  // The responder gets the text as the caller wrote it, before the line breaks are changed below.
  if (responder) return responder({text, type, buttons});
  QMessageBox box(parent_);
  // The texts break their lines with a carriage return alone, which Qt does not.
  QString shown = text;
  // The pair has to go first: "a\r\nb" becomes "a\nb", where replacing the lone '\r' first would
  // give two line breaks.
  shown.replace("\r\n", "\n").replace('\r', '\n');
  box.setText(shown);
  box.setWindowTitle(QApplication::applicationName());
  switch (type) {
    case TMsgDlgType::mtInformation:
      box.setIcon(QMessageBox::Information);
      break;
    case TMsgDlgType::mtWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case TMsgDlgType::mtError:
      box.setIcon(QMessageBox::Critical);
      break;
    case TMsgDlgType::mtConfirmation:
      box.setIcon(QMessageBox::Question);
      break;
  }
  switch (buttons) {
    case TMsgButtons::mbOK:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case TMsgButtons::mbYesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case TMsgButtons::mbOKCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
  }
  // OK arrives through the default case. Escape presses the button Qt picks as the way out, so a
  // Yes/No box dismissed that way gives mrNo, and a box with OK alone gives mrOk.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return mrYes;
    case QMessageBox::No:
      return mrNo;
    case QMessageBox::Cancel:
      return mrCancel;
    default:
      return mrOk;
  }
}

TFileDialog::TFileDialog(QWidget* parent, Kind kind, const QString& title, const QString& filter)
    : QObject(parent), Title(title), Filter(filter), parent_(parent), kind_(kind) {}

// Walks the filter in pairs of description and patterns; a last part without a partner is left
// out. "All|*.*" becomes "All (*.*)", and two pairs are joined with ";;".
QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(';', ' ');
    // Most descriptions already end with their patterns in brackets; Qt reads the patterns
    // from there (space-separated), and a second copy would only repeat them.
    const qsizetype open = description.lastIndexOf('(');
    // Both sides are compared with spaces for semicolons, so "Images (*.bmp;*.png)" matches its
    // patterns "*.bmp;*.png" and comes out as "Images (*.bmp *.png)". The last '(' is used because
    // a description may hold earlier brackets.
    if (description.endsWith(')') && open >= 0 &&
        QString(description.mid(open + 1).chopped(1)).replace(';', ' ') == patterns) {
      out << description.left(open + 1) + patterns + ")";
    } else {
      out << description + " (" + patterns + ")";
    }
  }
  return out.join(";;");
}

bool TFileDialog::Execute() {
  // Without a folder of its own the chooser starts where the user last chose with it.
  const QString folderKey = "choosers/" + objectName() + "/folder";
  // A bare name such as "a.wil" has the path ".", and with "/maps" remembered it becomes
  // "/maps/a.wil". A name that brings its own folder is left alone, and a chooser without an
  // object name remembers nothing.
  if (!objectName().isEmpty() && QFileInfo(FileName).path() == ".") {
    const QString folder = EditorSettings::Remembered(folderKey).toString();
    if (!folder.isEmpty()) FileName = QDir(folder).filePath(FileName);
  }
  bool confirmed;
  if (TDialogAnswer queued; TakeQueued(answers, queued)) {
    confirmed = queued.confirmed;
    if (confirmed) FileName = queued.text;
  } else {
    // When saving, Qt does not ask about overwriting, so the path returned may name an existing
    // file.
    const QString chosen =
        kind_ == Kind::Open
            ? QFileDialog::getOpenFileName(parent_, Title, FileName, QtFileFilter(Filter))
            : QFileDialog::getSaveFileName(parent_, Title, FileName, QtFileFilter(Filter), nullptr,
                                           QFileDialog::DontConfirmOverwrite);
    confirmed = !chosen.isEmpty();
    if (confirmed) FileName = chosen;
  }
  // Only a confirmed choice moves the remembered folder, for a queued answer as well. It is stored
  // as an absolute path, so it does not depend on the working directory of a later run.
  if (confirmed && !objectName().isEmpty() && !FileName.isEmpty()) {
    EditorSettings::Remember(folderKey, QFileInfo(FileName).absolutePath());
  }
  return confirmed;
}

TInputDialog::TInputDialog(QWidget* parent) : QObject(parent), parent_(parent) {
  setObjectName("InputDialog");
}

bool TInputDialog::InputQuery(const QString& title, const QString& prompt, QString& value) {
  if (TDialogAnswer queued; TakeQueued(answers, queued)) {
    if (queued.confirmed && !queued.keep) value = queued.text;
    return queued.confirmed;
  }
  QInputDialog dialog(parent_);
  dialog.setWindowTitle(title);
  dialog.setLabelText(prompt);
  dialog.setTextValue(value);
  // A title bar holds the title beside the window's icon and buttons; a dialog only as wide
  // as its field would cut it.
  // (The dialog sizes itself from its layout, so the width is asked of its field.)
  const int bar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
  if (auto* field = dialog.findChild<QLineEdit*>()) {
    field->setMinimumWidth(dialog.fontMetrics().horizontalAdvance(title) + 3 * bar);
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue();
  return true;
}

TSelectDirectoryDialog::TSelectDirectoryDialog(QWidget* parent, const QString& title)
    : QObject(parent), Title(title), parent_(parent) {
  setObjectName("bsSkinSelectDirectoryDialog1");
}

bool TSelectDirectoryDialog::Execute() {
  if (TDialogAnswer queued; TakeQueued(answers, queued)) {
    if (queued.confirmed) Directory = queued.text;
    return queued.confirmed;
  }
  // The dialog opens at the current Directory. Cancel returns an empty string, and Directory then
  // stays as the next starting point.
  const QString chosen = QFileDialog::getExistingDirectory(parent_, Title, Directory);
  if (chosen.isEmpty()) return false;
  Directory = chosen;
  return true;
}
