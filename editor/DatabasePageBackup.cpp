#include "DatabasePage.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <exception>
#include <filesystem>

#include "ArdentryApp.h"
#include "ArdentryShare.h"
#include "DatabasePageTabs.h"
#include "Main.h"
#include "PathText.h"
#include "Table.h"
#include "TableFiles.h"
#include "TableRestore.h"
#include "Translated.h"

// Backup and restore of a tab's table files.

namespace fs = std::filesystem;
using database_page::kTabs;

namespace {

const char* const kDatabaseFilter = QT_TRANSLATE_NOOP("TDatabasePage", "数据库(*.DB)|*.DB");
const char kBackupFolderKey[] = "database/BackupFolder";

}  // namespace

int TDatabasePage::TabOfSender(QObject* sender, QAbstractButton* Tab::*button) const {
  for (int i = 0; i < 3; ++i) {
    if (sender == tabs_[size_t(i)].*button) return i;
  }
  return -1;
}

void TDatabasePage::BtnMagicBaseBakClick(QObject* Sender) {
  const int i = TabOfSender(Sender, &Tab::backup);
  if (i < 0) return;
  main_.SaveDialog1->Filter = tr(kDatabaseFilter);
  const QString root = RootForCommand();
  if (root.isEmpty()) return;
  const std::string name = tabs_[size_t(i)].table->TableName.toStdString();
  const fs::path source = ArdentryShare::ServerTableFile(root, name);
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) {
    main_.bsSkinMessage1->MessageDlg(tr(kTabs[i].notFound), TMsgDlgType::mtInformation);
    return;
  }
  main_.SaveDialog1->FileName = ChooserFolder(root);
  if (!main_.SaveDialog1->Execute()) return;
  // A name typed without an extension is a table's, or the restore chooser would not show it.
  QString backup = main_.SaveDialog1->FileName;
  if (QFileInfo(backup).suffix().isEmpty()) {
    backup += ".DB";
    // The chooser asked about the name without ".DB", not about this one.
    if (QFileInfo::exists(backup) &&
        main_.bsSkinMessage1->MessageDlg(
            tr("%1 exists. Replace it?").arg(QDir::toNativeSeparators(backup)),
            TMsgDlgType::mtConfirmation, TMsgButtons::mbYesNo) != mrYes) {
      return;
    }
  }
  RememberChooserFolder(backup);
  // A copy that fails says why (through the error box); the table itself is not touched.
  gamedb::CopyTable(source, filesafe::PathFromText(backup.toStdString()), name);
  main_.bsSkinMessage1->MessageDlg(
      tr("%1 was backed up to \"%2\".")
          .arg(tabs_[size_t(i)].table->TableName, QDir::toNativeSeparators(backup)),
      TMsgDlgType::mtInformation);
}

QString TDatabasePage::ChooserFolder(const QString& root) const {
  const QString remembered = QSettings("Ardentry", "Ardentry").value(kBackupFolderKey).toString();
  const QString folder = !remembered.isEmpty() && QFileInfo(remembered).isDir()
                             ? remembered
                             : QString::fromStdString(filesafe::PathText(
                                   ArdentryShare::ServerTableFile(root, "x").parent_path()));
  return folder + "/";
}

void TDatabasePage::RememberChooserFolder(const QString& file) {
  QSettings("Ardentry", "Ardentry").setValue(kBackupFolderKey, QFileInfo(file).absolutePath());
}

void TDatabasePage::BtnMagicBaseRestoreClick(QObject* Sender) {
  const int i = TabOfSender(Sender, &Tab::restore);
  if (i < 0) return;
  main_.SaveDialog1->Filter = tr(kDatabaseFilter);
  main_.OpenDialog1->Filter = tr(kDatabaseFilter);
  const QString root = RootForCommand();
  if (root.isEmpty()) return;
  Tab& tab = tabs_[size_t(i)];
  const std::string name = tab.table->TableName.toStdString();
  const fs::path target = ArdentryShare::ServerTableFile(root, name);
  main_.OpenDialog1->FileName = ChooserFolder(root);
  if (!main_.OpenDialog1->Execute()) return;
  const QString chosen = main_.OpenDialog1->FileName;
  RememberChooserFolder(chosen);
  // Read before anything is replaced: only the same table, whole, may take the table's place.
  if (const filesafe::Message why =
          gamedb::RestoreRefusal(filesafe::PathFromText(chosen.toStdString()), target);
      !why.empty()) {
    main_.bsSkinMessage1->MessageDlg(
        tr("\"%1\" cannot replace \"%2\": %3. Nothing was replaced.")
            .arg(QDir::toNativeSeparators(chosen),
                 QDir::toNativeSeparators(QString::fromStdString(filesafe::PathText(target))),
                 uilanguage::Translated(why)),
        TMsgDlgType::mtWarning);
    return;
  }
  if (main_.bsSkinMessage1->MessageDlg(
          tr("确定所选文件是你所需的数据库吗？\r(所选的库将替代现有的库)\r\r") +
              QDir::toNativeSeparators(chosen),
          TMsgDlgType::mtInformation, TMsgButtons::mbYesNo) != mrYes) {
    return;
  }
  tab.table->Close();
  std::exception_ptr copyFailed;
  try {
    gamedb::RestoreTable(filesafe::PathFromText(chosen.toStdString()), target, name);
  } catch (...) {
    copyFailed = std::current_exception();  // the table is as it was: show it again
  }
  tab.table->FilePath = target;
  try {
    tab.table->Open();
  } catch (const std::exception& e) {
    ShowTableState(i);
    if (!copyFailed) throw;
    TArdentryApplication::ErrorBox(uilanguage::ErrorText(e));
  }
  if (copyFailed) std::rethrow_exception(copyFailed);
}
