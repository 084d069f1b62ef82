#include "AddOneWil.h"

#include <QApplication>

#include "EditShared.h"
#include "ImportRange.h"
#include "Main.h"
#include "PathText.h"
#include "PictureFile.h"
#include "TextNumbers.h"
#include "Translated.h"
#include "ui_AddOneWil.h"

TFrmAddOneWil::TFrmAddOneWil(TFrmMain& main)
    : TRunDialog(main),
      OpenPic(this, TFileDialog::Kind::Open, tr("选择文件"), TFrmMain::tr(kPictureFilter)),
      ui(std::make_unique<Ui::TFrmAddOneWil>()) {
  ui->setupUi(this);
  OpenPic.mustExist = true;
  connect(ui->btninput, &QPushButton::clicked, this, &TFrmAddOneWil::btninputClick);
  connect(ui->bsSkinButton1, &QPushButton::clicked, this, &TFrmAddOneWil::bsSkinButton1Click);
  connect(ui->BtnOut, &QPushButton::clicked, this, &TFrmAddOneWil::ExitOrStop);
  KeepChoices({ui->Rabtnadd, ui->RabtnInsert, ui->editx, ui->EDITy});
}

TFrmAddOneWil::~TFrmAddOneWil() = default;

void TFrmAddOneWil::bsSkinButton1Click() {
  if (OpenPic.Execute()) ui->EditPic->setText(OpenPic.FileName);
}

bool TFrmAddOneWil::InSert(const imagelib::TDIB& picture, int16_t x, int16_t y, int position) {
  const libedit::ImportResult result =
      libedit::InsertPicture(main_.Library(), position, picture, x, y);
  if (!result.ok) failure_ = uilanguage::Translated(result.error);
  return result.ok;
}

void TFrmAddOneWil::btninputClick() {
  if (Running()) return;
  TSkinMessage& message = *main_.bsSkinMessage1;
  if (ui->EditPic->text().isEmpty()) {
    message.MessageDlg(tr("请选择要添加图片文件!"), TMsgDlgType::mtInformation);
    return;
  }
  // A picture that cannot be read stops here, before anything is written; the dialog stays.
  const imagelib::TDIB picture =
      imagelib::LoadPictureFile(filesafe::PathFromText(ui->EditPic->text().toStdString()));
  const int16_t x = libedit::ReadLeadingOffset(ui->editx->text().toStdString());
  const int16_t y = libedit::ReadLeadingOffset(ui->EDITy->text().toStdString());
  imagelib::TWIL& wil = main_.Library();
  failure_.clear();
  bool ok;
  bool inserted = false;
  {
    Run run(*this, ui->btninput, ui->BtnOut);
    QApplication::processEvents();
    // On an empty library there is no entry to insert before: the picture is added.
    try {
      wil.CheckChangeable();
      if (ui->RabtnInsert->isChecked() && wil.ListedCount() > 0) {
        const int at = main_.CurrentEntry;
        inserted = true;
        ok =
            main_.RecordChange(libedit::ChangeScope::Entries, at, 0, tr("insert before %1").arg(at),
                               [&] { return InSert(picture, x, y, at); });
      } else {
        ok =
            main_.RecordChange(libedit::ChangeScope::Entries, wil.ListedCount(), 0,
                               tr("add picture"), [&] { return wil.AppendPicture(picture, x, y); });
        if (!ok) failure_ = uilanguage::Translated(wil.LastError());
      }
    } catch (const std::exception& e) {
      ok = false;
      failure_ = uilanguage::ErrorText(e);
    }
  }
  main_.LibraryChanged();
  if (ok) {
    // Said as it was done: an insert is no addition at the end.
    message.MessageDlg(inserted ? tr("Picture inserted successfully!") : tr("加入图片成功！"),
                       TMsgDlgType::mtInformation);
  } else {
    message.MessageDlg(tr("加入图片失败！\n") + failure_, TMsgDlgType::mtInformation);
  }
  accept();
}
