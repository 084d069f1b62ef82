#include "OutWil.h"

#include <QApplication>

#include "ExportRange.h"
#include "Main.h"
#include "PathText.h"
#include "TextNumbers.h"
#include "Translated.h"
#include "ui_OutWil.h"

TFrmOutWil::TFrmOutWil(TFrmMain& main) : TRunDialog(main), ui(std::make_unique<Ui::TFrmOutWil>()) {
  ui->setupUi(this);
  connect(ui->btninput, &QPushButton::clicked, this, &TFrmOutWil::btninputClick);
  connect(ui->bsSkinButton1, &QPushButton::clicked, this, &TFrmOutWil::bsSkinButton1Click);
  connect(ui->BtnOut, &QPushButton::clicked, this, &TFrmOutWil::ExitOrStop);
  KeepChoices({ui->EditPicPath});
}

TFrmOutWil::~TFrmOutWil() = default;

void TFrmOutWil::bsSkinButton1Click() {
  ChooseFolderInto(ui->EditPicPath);
}

void TFrmOutWil::btninputClick() {
  if (Running()) return;
  QApplication::processEvents();
  TSkinMessage& message = *main_.bsSkinMessage1;
  imagelib::TWIL& wil = main_.Library();
  if (!wil.IsOpen()) {
    message.MessageDlg(tr("请先打开wil文件！"), TMsgDlgType::mtInformation);
    return;
  }
  const auto start = libedit::ReadWholeNumber(ui->editBegin->text().toStdString());
  if (!start) {
    message.MessageDlg(tr("请输入正确的编号"), TMsgDlgType::mtInformation);
    ui->editBegin->setFocus();
    return;
  }
  const auto end = libedit::ReadWholeNumber(ui->EditEnd->text().toStdString());
  if (!end) {
    message.MessageDlg(tr("请输入正确的编号"), TMsgDlgType::mtInformation);
    ui->EditEnd->setFocus();
    return;
  }
  if (ui->EditPicPath->text().isEmpty()) {
    message.MessageDlg(tr("请输入导出的位置！"), TMsgDlgType::mtInformation);
    return;
  }

  const auto result = RunWithProgress(
      ui->ProgressBar1, ui->btninput, ui->BtnOut, [&](const auto& progress, const auto* stop) {
        return libedit::ExportRange(
            wil, filesafe::PathFromText(ui->EditPicPath->text().toStdString()), *start, *end,
            progress, stop,
            ui->CheckBoxPng->isChecked() ? libedit::ExportFormat::Png : libedit::ExportFormat::Bmp);
      });
  if (!result.ok) {
    message.MessageDlg(tr("导出已停止：") + uilanguage::Translated(result.error),
                       TMsgDlgType::mtInformation);
    return;
  }
  message.MessageDlg(tr("批量导出图片成功！"), TMsgDlgType::mtInformation);
  accept();
}
