#include "RunDialog.h"

#include <QCloseEvent>
#include <QLineEdit>

#include "Main.h"

TRunDialog::TRunDialog(TFrmMain& main) : QDialog(&main), main_(main) {}

void TRunDialog::ChooseFolderInto(QLineEdit* edit) {
  TSelectDirectoryDialog& chooser = *main_.bsSkinSelectDirectoryDialog1;
  const QString title = chooser.Title;
  chooser.Title = tr("Select folder");
  if (chooser.Execute()) edit->setText(chooser.Directory);
  chooser.Title = title;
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
