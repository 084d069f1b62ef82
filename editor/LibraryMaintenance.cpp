// The main window's commands that work on a library as a whole: the index rebuilt from the
// data file, the library compacted, and the library written anew in another layout.

#include <QFileInfo>

#include "ConvertWil.h"
#include "LibraryRepair.h"
#include "Main.h"
#include "PathText.h"
#include "Translated.h"
#include "ui_ConvertWil.h"

void TFrmMain::RepairClick() {
  if (!WIL->IsOpen()) return;
  if (WIL->FileType == 3) {
    bsSkinMessage1->MessageDlg(tr("A .wis file holds its entry table itself: it has no index "
                                  "to rebuild"),
                               TMsgDlgType::mtInformation);
    return;
  }
  const QString path = QString::fromStdString(WIL->FileName);
  if (bsSkinMessage1->MessageDlg(
          tr("Rebuild the index of %1 from its data file? The old index is kept beside the "
             "new one.")
              .arg(path),
          TMsgDlgType::mtConfirmation, TMsgButtons::mbYesNo) != mrYes) {
    return;
  }
  btnstopClick();
  WIL->Close();  // our handles go before the new index takes the old one's place
  journals_.erase(path.toStdString());
  try {
    const imagelib::TRepairResult r = imagelib::RepairIndex(filesafe::PathFromText(path.toStdString()));
    OpenLibraryFile(path);
    bsSkinMessage1->MessageDlg(uilanguage::Translated(imagelib::RepairReport(r)),
                               TMsgDlgType::mtInformation);
  } catch (const std::exception& e) {
    OpenLibraryFile(path);
    bsSkinMessage1->MessageDlg(uilanguage::Translated(filesafe::MessageOf(e)),
                               TMsgDlgType::mtWarning);
  }
}

void TFrmMain::CompactClick() {
  if (!WIL->IsOpen()) return;
  btnstopClick();
  try {
    const uint64_t saved = WIL->Compact();
    if (saved == 0) {
      bsSkinMessage1->MessageDlg(tr("Nothing to save: every byte of the library is listed"),
                                 TMsgDlgType::mtInformation);
      return;
    }
    journals_.erase(WIL->FileName);  // its steps told the files as they were
    ShowWhyNoUndo();
    LibraryChanged();
    bsSkinMessage1->MessageDlg(tr("Compacted: %1 bytes saved").arg(saved),
                               TMsgDlgType::mtInformation);
  } catch (const std::exception& e) {
    bsSkinMessage1->MessageDlg(uilanguage::Translated(filesafe::MessageOf(e)),
                               TMsgDlgType::mtWarning);
  }
}

void TFrmMain::ConvertClick() {
  if (!WIL->IsOpen()) return;
  btnstopClick();
  TFrmConvertWil dialog(*this);
  const QFileInfo source(QString::fromStdString(WIL->FileName));
  dialog.Form().EditDest->setText(source.absolutePath() + "/" + source.completeBaseName() +
                                  "-converted.wil");
  ShowModal(dialog);
}
