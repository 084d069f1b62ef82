#include "ConvertWil.h"

#include <QComboBox>

#include "ConvertLibrary.h"
#include "Main.h"
#include "PathText.h"
#include "Translated.h"
#include "ui_ConvertWil.h"

TFrmConvertWil::TFrmConvertWil(TFrmMain& main)
    : TRunDialog(main), ui(std::make_unique<Ui::TFrmConvertWil>()) {
  ui->setupUi(this);
  connect(ui->btninput, &QPushButton::clicked, this, &TFrmConvertWil::btninputClick);
  connect(ui->BtnBrowse, &QPushButton::clicked, this, &TFrmConvertWil::BtnBrowseClick);
  connect(ui->BtnOut, &QPushButton::clicked, this, &TFrmConvertWil::ExitOrStop);
  connect(ui->ComboType, &QComboBox::currentIndexChanged, this, &TFrmConvertWil::ComboTypeChange);
  const imagelib::TWIL& wil = main_.Library();
  const bool sixteen =
      wil.FileType == 2 || (wil.FileType < 2 && wil.PixelFormat() != imagelib::wpf8Bit);
  ui->ComboColors->setCurrentIndex(sixteen ? 1 : 0);
}

TFrmConvertWil::~TFrmConvertWil() = default;

void TFrmConvertWil::ComboTypeChange() {
  const int type = ui->ComboType->currentIndex();
  if (type == 2) ui->ComboColors->setCurrentIndex(1);
  if (type == 3) ui->ComboColors->setCurrentIndex(0);
  ui->ComboColors->setEnabled(type < 2);
}

void TFrmConvertWil::BtnBrowseClick() {
  TFileDialog& save = *main_.SaveDialog1;
  save.FileName = ui->EditDest->text();
  if (save.Execute()) ui->EditDest->setText(save.FileName);
}

void TFrmConvertWil::btninputClick() {
  if (Running()) return;
  TSkinMessage& message = *main_.bsSkinMessage1;
  imagelib::TWIL& wil = main_.Library();
  if (!wil.IsOpen()) {
    message.MessageDlg(tr("请先打开wil文件！"), TMsgDlgType::mtInformation);
    return;
  }
  if (ui->EditDest->text().isEmpty()) {
    message.MessageDlg(tr("Enter the name of the new library"), TMsgDlgType::mtInformation);
    ui->EditDest->setFocus();
    return;
  }
  const std::filesystem::path dest = filesafe::PathFromText(ui->EditDest->text().toStdString());
  libedit::ConvertOptions options;
  options.fileType = ui->ComboType->currentIndex();
  options.colors = ui->ComboColors->currentIndex() == 1 ? 65536 : 256;
  if (libedit::ConvertTargetExists(dest)) {
    if (message.MessageDlg(tr("%1 exists. Replace it?").arg(ui->EditDest->text()),
                           TMsgDlgType::mtConfirmation, TMsgButtons::mbYesNo) != mrYes) {
      return;
    }
    options.replace = true;
  }
  const auto result = RunWithProgress(
      ui->ProgressBar1, ui->btninput, ui->BtnOut, [&](const auto& progress, const auto* stop) {
        return libedit::ConvertLibrary(wil, dest, options, progress, stop);
      });
  if (!result.ok) {
    message.MessageDlg(uilanguage::Translated(result.error), TMsgDlgType::mtWarning);
    return;
  }
  QString done = tr("Converted: %1 entries").arg(result.entries);
  if (!result.warning.empty()) done += "\n" + uilanguage::Translated(result.warning);
  message.MessageDlg(done, TMsgDlgType::mtInformation);
  accept();
}
