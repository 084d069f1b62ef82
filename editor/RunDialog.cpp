#include "RunDialog.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>

#include "EditorSettings.h"
#include "Main.h"

TRunDialog::TRunDialog(TFrmMain& main) : QDialog(&main), main_(main) {}

void TRunDialog::ChooseFolderInto(QLineEdit* edit) {
  TSelectDirectoryDialog& chooser = *main_.bsSkinSelectDirectoryDialog1;
  const QString title = chooser.Title;
  chooser.Title = tr("Select folder");
  const QString key = ChoiceKey("folder");
  chooser.Directory =
      edit->text().isEmpty() ? EditorSettings::Remembered(key).toString() : edit->text();
  if (chooser.Execute()) {
    edit->setText(chooser.Directory);
    EditorSettings::Remember(key, chooser.Directory);
  }
  chooser.Title = title;
}

QString TRunDialog::ChoiceKey(const QString& field) const {
  return "dialogs/" + objectName() + "/" + field;
}

void TRunDialog::KeepChoices(std::initializer_list<QWidget*> fields) {
  kept_.assign(fields);
  for (QWidget* field : kept_) {
    const QVariant value = EditorSettings::Remembered(ChoiceKey(field->objectName()));
    if (!value.isValid()) continue;
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
      edit->setText(value.toString());
    } else if (auto* box = qobject_cast<QAbstractButton*>(field)) {
      // A radio button is left by checking another of its group, never by unchecking it.
      if (value.toBool() || !box->autoExclusive()) box->setChecked(value.toBool());
    } else if (auto* list = qobject_cast<QComboBox*>(field)) {
      if (value.toInt() >= 0 && value.toInt() < list->count()) list->setCurrentIndex(value.toInt());
    }
  }
}

TRunDialog::~TRunDialog() {
  // Each dialog is made for one use, so going away is its closing, however it was closed.
  for (QWidget* field : kept_) {
    const QString key = ChoiceKey(field->objectName());
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
      EditorSettings::Remember(key, edit->text());
    } else if (auto* box = qobject_cast<QAbstractButton*>(field)) {
      EditorSettings::Remember(key, box->isChecked());
    } else if (auto* list = qobject_cast<QComboBox*>(field)) {
      EditorSettings::Remember(key, list->currentIndex());
    }
  }
}

TRunDialog::Run::Run(TRunDialog& dialog, QPushButton* start, QPushButton* exit)
    : dialog_(dialog), start_(start), exit_(exit), exitText_(exit->text()) {
  dialog_.running_ = true;
  dialog_.stop_ = false;
  start_->setEnabled(false);
  exit_->setText(TRunDialog::tr("Stop"));
}

TRunDialog::Run::~Run() {
  dialog_.running_ = false;
  start_->setEnabled(true);
  exit_->setText(exitText_);
}

void TRunDialog::ExitOrStop() {
  if (running_) {
    stop_ = true;
  } else {
    close();
  }
}

void TRunDialog::closeEvent(QCloseEvent* event) {
  if (running_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TRunDialog::reject() {
  if (!running_) QDialog::reject();
}
