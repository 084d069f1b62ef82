#include "AddWil.h"

#include <QApplication>

#include "ImportRange.h"
#include "Main.h"
#include "PathText.h"
#include "PictureFile.h"
#include "TextNumbers.h"
#include "Translated.h"
#include "ui_AddWil.h"
#include "ui_Main.h"

TFrmAddWil::TFrmAddWil(TFrmMain& main) : TRunDialog(main), ui(std::make_unique<Ui::TFrmAddWil>()) {
  ui->setupUi(this);
  connect(ui->btninput, &QPushButton::clicked, this, &TFrmAddWil::btninputClick);
  connect(ui->bsSkinButton1, &QPushButton::clicked, this, &TFrmAddWil::bsSkinButton1Click);
  connect(ui->BtnOut, &QPushButton::clicked, this, &TFrmAddWil::ExitOrStop);
  for (QRadioButton* content : {ui->RabtnAll, ui->RabtnPic, ui->Rabtnxy}) {
    connect(content, &QRadioButton::toggled, this, [this](bool on) {
      if (on) RabtnPicClick();
    });
  }
  for (QRadioButton* method : {ui->RabtnAdd, ui->RabtnInsert, ui->RabtnReplace}) {
    connect(method, &QRadioButton::toggled, this, [this](bool on) {
      if (on) RabtnInsertClick();
    });
  }
  KeepChoices({ui->EditPicPath, ui->RabtnAll, ui->RabtnPic, ui->Rabtnxy, ui->RabtnAdd,
               ui->RabtnInsert, ui->RabtnReplace, ui->RabtnFile, ui->suiRadioButton2, ui->editxy});
}

TFrmAddWil::~TFrmAddWil() = default;

void TFrmAddWil::bsSkinButton1Click() {
  ChooseFolderInto(ui->EditPicPath);
}

void TFrmAddWil::RabtnPicClick() {
  const bool all = ui->RabtnAll->isChecked(), offsets = ui->Rabtnxy->isChecked();
  if (!all) ui->RabtnReplace->setChecked(true);  // runs the method handler
  ui->RabtnAdd->setEnabled(all);
  ui->RabtnInsert->setEnabled(all);
  ui->RabtnReplace->setEnabled(true);
  if (!all) {
    ui->bsSkinGroupBox1->setEnabled(true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->Label3, ui->editBegin, ui->Label2, ui->EditEnd}) {
      w->setEnabled(!offsets);
    }
  }
  ui->GroupBoxxy->setEnabled(!ui->RabtnPic->isChecked());
  ui->bsSkinStdLabel6->setText(offsets ? tr("坐标所在文件夹：") : tr("图片所在文件夹："));
  ui->EditPicPath->setEnabled(true);
  ui->bsSkinButton1->setEnabled(true);
}

void TFrmAddWil::RabtnInsertClick() {
  const bool range = !ui->RabtnAdd->isChecked();
  ui->bsSkinGroupBox1->setEnabled(range);
  for (QWidget* w :
       std::initializer_list<QWidget*>{ui->Label3, ui->editBegin, ui->Label2, ui->EditEnd}) {
    w->setEnabled(range);
  }
  ui->EditEnd->setEnabled(range && ui->RabtnReplace->isChecked());
}

void TFrmAddWil::btninputClick() {
  if (Running()) return;
  failure_.clear();
  unreadable_.clear();
  offsetsUsed_.clear();
  const Outcome outcome = ui->RabtnAll->isChecked()   ? AddAll()
                          : ui->RabtnPic->isChecked() ? AddPic()
                                                      : AddXy();
  if (outcome == Outcome::Refused) return;  // said once; the fields stay for another try
  TSkinMessage& message = *main_.bsSkinMessage1;
  if (outcome == Outcome::Done) {
    message.MessageDlg(tr("批量导入成功！") + offsetsUsed_ + unreadable_,
                       TMsgDlgType::mtInformation);
  } else if (outcome == Outcome::Stopped) {
    message.MessageDlg(tr("The batch import was stopped; the library was not changed."),
                       TMsgDlgType::mtInformation);
  } else {
    message.MessageDlg(tr("批量导入失败！") + failure_, TMsgDlgType::mtInformation);
  }
  ui->ProgressBar1->setVisible(false);
  ui->ProgressBar1->setValue(0);
  main_.Form().DrawGrid1->viewport()->update();
  accept();
}

std::optional<std::pair<int, int>> TFrmAddWil::ReadRange(const QString& text) {
  const int n = main_.Library().ListedCount();
  TSkinMessage& message = *main_.bsSkinMessage1;
  const auto start = libedit::ReadWholeNumber(ui->editBegin->text().toStdString());
  if (!start || *start < 0 || *start > n - 1) {
    message.MessageDlg(text, TMsgDlgType::mtInformation);
    ui->editBegin->setFocus();
    return std::nullopt;
  }
  const auto end = libedit::ReadWholeNumber(ui->EditEnd->text().toStdString());
  if (!end || *end < 0 || *end > n - 1 || *end < *start) {
    message.MessageDlg(text, TMsgDlgType::mtInformation);
    ui->EditEnd->setFocus();
    return std::nullopt;
  }
  return std::pair{*start, *end};
}

TFrmAddWil::Outcome TFrmAddWil::Finished(const libedit::ImportResult& result) {
  if (result.refusal == libedit::ImportRefusal::TooFewPictures) {
    // How many are needed and how many the folder holds.
    main_.bsSkinMessage1->MessageDlg(
        tr("图片数目不够！") + "\n" + uilanguage::Translated(result.error),
        TMsgDlgType::mtInformation);
    ui->EditEnd->setFocus();
    return Outcome::Refused;
  }
  if (result.stopped) return Outcome::Stopped;
  if (!result.ok) {
    failure_ = "\n" + uilanguage::Translated(result.error);
    return Outcome::Failed;
  }
  if (!result.unreadable.empty()) {
    unreadable_ = tr("\nThese pictures could not be read and were stored as 4 x 1 black entries:");
    for (const std::string& name : result.unreadable)
      unreadable_ += "\n" + QString::fromStdString(name);
  }
  main_.LibraryChanged();
  return Outcome::Done;
}

TFrmAddWil::Outcome TFrmAddWil::AddAll() {
  TSkinMessage& message = *main_.bsSkinMessage1;
  if (ui->EditPicPath->text().isEmpty()) {
    message.MessageDlg(tr("请输入图片所在路径!"), TMsgDlgType::mtInformation);
    return Outcome::Refused;
  }
  QApplication::processEvents();
  libedit::ImportMethod method = libedit::ImportMethod::AddToEnd;
  std::pair<int, int> range{0, 0};
  if (!ui->RabtnAdd->isChecked()) {
    const auto read = ReadRange(tr("请输入正确的编号!"));
    if (!read) return Outcome::Refused;
    range = *read;
    method = libedit::ImportMethod::Insert;
  }
  if (ui->RabtnReplace->isChecked()) method = libedit::ImportMethod::Number;
  std::optional<libedit::OffsetPair> same;
  if (ui->suiRadioButton2->isChecked()) {
    same = libedit::ParseOffsetPair(ui->editxy->text().toStdString());
  }
  using libedit::ImportMethod;
  const int start = method == ImportMethod::AddToEnd ? main_.Library().ListedCount() : range.first;
  const int replaced = method == ImportMethod::Number ? range.second - range.first + 1 : 0;
  const QString name = method == ImportMethod::AddToEnd ? tr("import at the end")
                       : method == ImportMethod::Insert
                           ? tr("import before %1").arg(start)
                           : tr("import over %1..%2").arg(range.first).arg(range.second);
  return Finished(main_.RecordChange(libedit::ChangeScope::Entries, start, replaced, name, [&] {
    return RunWithProgress(
        ui->ProgressBar1, ui->btninput, ui->BtnOut, [&](const auto& progress, const auto* stop) {
          return libedit::ImportPicturesWithOffsets(
              main_.Library(), filesafe::PathFromText(ui->EditPicPath->text().toStdString()),
              method, range.first, range.second, same, progress, stop, imagelib::ReadPictureWithQt);
        });
  }));
}

TFrmAddWil::Outcome TFrmAddWil::AddPic() {
  TSkinMessage& message = *main_.bsSkinMessage1;
  if (ui->EditPicPath->text().isEmpty()) {
    message.MessageDlg(tr("请输入图片所在路径!"), TMsgDlgType::mtInformation);
    return Outcome::Refused;
  }
  const auto range = ReadRange(tr("请输入正确的编号"));
  if (!range) return Outcome::Refused;
  return Finished(main_.RecordChange(
      libedit::ChangeScope::Pictures, range->first, range->second - range->first + 1,
      tr("pictures %1..%2").arg(range->first).arg(range->second), [&] {
        return RunWithProgress(
            ui->ProgressBar1, ui->btninput, ui->BtnOut,
            [&](const auto& progress, const auto* stop) {
              return libedit::ImportPicturesOnly(
                  main_.Library(), filesafe::PathFromText(ui->EditPicPath->text().toStdString()),
                  range->first, range->second, progress, stop, imagelib::ReadPictureWithQt);
            });
      }));
}

TFrmAddWil::Outcome TFrmAddWil::AddXy() {
  const bool same = ui->suiRadioButton2->isChecked();
  if (ui->EditPicPath->text().isEmpty() && !same) {
    main_.bsSkinMessage1->MessageDlg(tr("请输入图片所在路径!"), TMsgDlgType::mtInformation);
    return Outcome::Refused;
  }
  const auto range = ReadRange(tr("请输入正确的格式"));
  if (!range) return Outcome::Refused;
  std::optional<libedit::OffsetPair> pair;
  if (same) pair = libedit::ParseOffsetPair(ui->editxy->text().toStdString());
  const int entries = range->second - range->first + 1;
  if (!same) {
    // Entries without an offset file get 0, 0: said before anything is written, with the
    // choice to stop.
    int found = 0;
    try {
      found =
          libedit::CountOffsetFiles(filesafe::PathFromText(ui->EditPicPath->text().toStdString()),
                                    range->first, range->second);
    } catch (const std::exception& e) {
      failure_ = "\n" + uilanguage::ErrorText(e);
      return Outcome::Failed;
    }
    if (found < entries &&
        main_.bsSkinMessage1->MessageDlg(
            tr("%1 of the %2 entries %3..%4 have no offset file in this folder and will get "
               "the offsets 0,0. Go on?")
                .arg(entries - found)
                .arg(entries)
                .arg(range->first)
                .arg(range->second),
            TMsgDlgType::mtConfirmation, TMsgButtons::mbOKCancel) != mrOk) {
      return Outcome::Refused;
    }
  }
  const libedit::ImportResult result = main_.RecordChange(
      libedit::ChangeScope::Offsets, range->first, range->second - range->first + 1,
      tr("offsets %1..%2").arg(range->first).arg(range->second), [&] {
        return RunWithProgress(ui->ProgressBar1, ui->btninput, ui->BtnOut,
                               [&](const auto& progress, const auto* stop) {
                                 return libedit::ImportOffsetsOnly(
                                     main_.Library(),
                                     filesafe::PathFromText(ui->EditPicPath->text().toStdString()),
                                     range->first, range->second, pair, progress, stop);
                               });
      });
  if (result.ok && !same) {
    offsetsUsed_ = tr("\n%1 offset files were used; %2 entries got 0,0.")
                       .arg(result.offsetFiles)
                       .arg(entries - result.offsetFiles);
  }
  return Finished(result);
}
