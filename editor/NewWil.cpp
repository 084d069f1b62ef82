#include "NewWil.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>

#include "ConvertLibrary.h"
#include "Main.h"
#include "NewLibrary.h"
#include "PathText.h"
#include "Translated.h"
#include "ui_NewWil.h"

TFrmNewWil::TFrmNewWil(TFrmMain& main) : TRunDialog(main), ui(std::make_unique<Ui::TFrmNewWil>()) {
  ui->setupUi(this);
  connect(ui->btninput, &QPushButton::clicked, this, &TFrmNewWil::btninputClick);
  connect(ui->bsSkinButton1, &QPushButton::clicked, this, &TFrmNewWil::bsSkinButton1Click);
  connect(ui->bsSkinButton2, &QPushButton::clicked, this, &TFrmNewWil::bsSkinButton2Click);
  connect(ui->BtnOut, &QPushButton::clicked, this, &TFrmNewWil::ExitOrStop);
  connect(ui->ComboType, &QComboBox::currentIndexChanged, this, &TFrmNewWil::ComboTypeChange);
  connect(ui->EditFileName, &QLineEdit::textChanged, this, &TFrmNewWil::EditFileNameChange);
  // The colours after the layout, which would otherwise set them to its own.
  KeepChoices({ui->EditPicPath, ui->suiRadioButton1, ui->suiRadioButton2, ui->editxy,
               ui->RbBoardSys, ui->RbBoardBmp, ui->ComboType, ui->ComboColors});
}

// Defined here, where the form's class is complete, because the header only declares it and
// unique_ptr needs the full type to delete it.
TFrmNewWil::~TFrmNewWil() = default;

void TFrmNewWil::ComboTypeChange() {
  const int type = ui->ComboType->currentIndex();
  if (type == 2) ui->ComboColors->setCurrentIndex(1);
  if (type == 3) ui->ComboColors->setCurrentIndex(0);
  ui->ComboColors->setEnabled(type < 2);
}

void TFrmNewWil::EditFileNameChange() {
  const bool wis =
      libedit::NamesWisLibrary(filesafe::PathFromText(ui->EditFileName->text().toStdString()));
  if (wis) {
    ui->ComboType->setCurrentIndex(3);
  } else if (ui->ComboType->currentIndex() == 3 &&
             QFileInfo(ui->EditFileName->text()).suffix() != "") {
    ui->ComboType->setCurrentIndex(0);
  }
}

void TFrmNewWil::bsSkinButton1Click() {
  ChooseFolderInto(ui->EditPicPath);
}

void TFrmNewWil::bsSkinButton2Click() {
  TFileDialog& chooser = *main_.SaveDialog1;
  if (chooser.Execute()) ui->EditFileName->setText(chooser.FileName);
}

void TFrmNewWil::btninputClick() {
  if (Running()) return;
  TSkinMessage& message = *main_.bsSkinMessage1;
  if (ui->EditPicPath->text().isEmpty()) {
    message.MessageDlg(tr("请输入图片所在路径!"), TMsgDlgType::mtInformation);
    return;
  }
  if (ui->EditFileName->text().isEmpty()) {
    message.MessageDlg(tr("请输入新建数据文件名!"), TMsgDlgType::mtInformation);
    return;
  }
  // A name without an extension gets the data file's, so the index is NAME.WIX beside NAME.wil;
  // a .wis library's is .wis.
  const int fileType = ui->ComboType->currentIndex();
  QFileInfo target(ui->EditFileName->text());
  if (target.suffix().isEmpty()) {
    ui->EditFileName->setText(ui->EditFileName->text() + (fileType == 3 ? ".wis" : ".wil"));
    target.setFile(ui->EditFileName->text());
  }
  if (target.exists() &&
      message.MessageDlg(tr("The library \"%1\" exists. Replace it with the new one?")
                             .arg(QDir::toNativeSeparators(target.filePath())),
                         TMsgDlgType::mtConfirmation, TMsgButtons::mbYesNo) != mrYes) {
    return;
  }
  QApplication::processEvents();
  libedit::NewLibraryOptions options;
  if (ui->suiRadioButton2->isChecked()) {
    options.sameOffsets = libedit::ParseOffsetPair(ui->editxy->text().toStdString());
  }
  options.paletteFromFirstBitmap = ui->RbBoardBmp->isChecked();
  options.fileType = fileType;
  options.colors = ui->ComboColors->currentIndex() == 1 ? 65536 : 256;

  // The library shown is let go while a new one takes its place (Windows replaces no file held
  // open), and opened again where the run put nothing in place.
  imagelib::TWIL& shown = main_.Library();
  const bool overShown = shown.IsOpen() && target.exists() &&
                         QFileInfo(QString::fromStdString(shown.FileName)).canonicalFilePath() ==
                             target.canonicalFilePath();
  if (overShown) shown.Close();
  const auto result = RunWithProgress(
      ui->ProgressBar1, ui->btninput, ui->BtnOut, [&](const auto& progress, const auto* stop) {
        return libedit::BuildNewLibrary(
            filesafe::PathFromText(ui->EditPicPath->text().toStdString()),
            filesafe::PathFromText(ui->EditFileName->text().toStdString()), options, progress,
            stop);
      });
  // A failed run put nothing in place: any library already at the target is as it was.
  if (result.ok) built_ = target.absoluteFilePath();
  replacedShown_ = overShown && result.ok;
  QString said = result.ok ? tr("建立新文件成功!")
                           : tr("建立新文件失败!\n") + uilanguage::Translated(result.error);
  if (!result.warning.empty()) said += "\n" + uilanguage::Translated(result.warning);
  message.MessageDlg(said, TMsgDlgType::mtInformation);
  accept();
  if (overShown && !result.ok) shown.Open();  // the old library, as it was
}
