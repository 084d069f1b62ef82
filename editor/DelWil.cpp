#include "DelWil.h"

#include <QLocale>

#include "ImportRange.h"
#include "Main.h"
#include "TextNumbers.h"
#include "Translated.h"
#include "ui_DelWil.h"
#include "ui_Main.h"

TFormDel::TFormDel(TFrmMain& main) : TRunDialog(main), ui(std::make_unique<Ui::TFormDel>()) {
  ui->setupUi(this);
  connect(ui->btninput, &QPushButton::clicked, this, &TFormDel::btninputClick);
  connect(ui->BtnOut, &QPushButton::clicked, this, &TFormDel::ExitOrStop);
  KeepChoices({ui->RabtnDel, ui->RabtnNull});
}

TFormDel::~TFormDel() = default;

void TFormDel::btninputClick() {
  if (Running()) return;
  ui->ProgressBar1->setValue(0);
  TSkinMessage& message = *main_.bsSkinMessage1;
  const int n = main_.Library().IsOpen() ? main_.Library().ListedCount() : 0;
  const auto start = libedit::ReadWholeNumber(ui->editBegin->text().toStdString());
  if (!start || *start < 0 || *start > n - 1) {
    message.MessageDlg(tr("请输入正确的编号"), TMsgDlgType::mtInformation);
    ui->editBegin->setFocus();
    return;
  }
  const auto end = libedit::ReadWholeNumber(ui->EditEnd->text().toStdString());
  if (!end || *end < 0 || *end > n - 1 || *end < *start) {
    message.MessageDlg(tr("请输入正确的编号"), TMsgDlgType::mtInformation);
    ui->EditEnd->setFocus();
    return;
  }
  const bool remove = ui->RabtnDel->isChecked();
  // A removal moves every later entry and may take thousands, so it says what it will do first.
  if (remove) {
    const QLocale numbers(QLocale::English);
    QString question = tr("Remove entries %1 to %2 (%3 entries)?")
                           .arg(numbers.toString(*start), numbers.toString(*end),
                                numbers.toString(*end - *start + 1));
    // Said before, not found out after: a removal too large to keep cannot be undone.
    libedit::UndoJournal& journal = main_.Journal();
    if (!journal.MayKeep(main_.Library(), libedit::ChangeScope::Entries, *start,
                         *end - *start + 1)) {
      question += tr("\nIt cannot be undone afterwards: it removes more than %1 MB.")
                      .arg(journal.MemoryCap() >> 20);
    }
    if (message.MessageDlg(question, TMsgDlgType::mtConfirmation, TMsgButtons::mbOKCancel) !=
        mrOk) {
      return;
    }
  }
  const QString name = (remove ? tr("remove %1..%2") : tr("blank %1..%2")).arg(*start).arg(*end);
  const auto result = main_.RecordChange(
      remove ? libedit::ChangeScope::Entries : libedit::ChangeScope::Pictures, *start,
      *end - *start + 1, name, [&] {
        return RunWithProgress(
            ui->ProgressBar1, ui->btninput, ui->BtnOut,
            [&](const auto& progress, const auto* stop) {
              return remove ? libedit::RemoveRange(main_.Library(), *start, *end, progress, stop)
                            : libedit::BlankRange(main_.Library(), *start, *end, progress, stop);
            });
      });
  if (result.ok) {
    main_.LibraryChanged();
    // Blanked entries are still there: the message says which was done.
    message.MessageDlg(remove ? tr("删除成功") : tr("Blanked successfully"),
                       TMsgDlgType::mtInformation);
  } else {
    // Nothing was changed: a stopped or failed run leaves the library as it was.
    message.MessageDlg(tr("删除失败\n") + uilanguage::Translated(result.error),
                       TMsgDlgType::mtInformation);
  }
  main_.Form().DrawGrid1->viewport()->update();
  accept();
}
