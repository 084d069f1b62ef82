#include "DatabasePage.h"

#include <QFileInfo>
#include <QTableView>
#include <stdexcept>
#include <vector>

#include "DBGridEh.h"
#include "DatabasePageTabs.h"
#include "GridPrint.h"
#include "Main.h"
#include "PathText.h"
#include "Table.h"
#include "TableExport.h"

// Export of a tab's records as text, whole or one row, and its print preview.

using database_page::kTabs;

namespace {

const char* const kTextFilter = QT_TRANSLATE_NOOP("TDatabasePage", "文本文件(*.txt)|*.txt");

}  // namespace

void TDatabasePage::ExportAllClick(int tab) {
  TTable& table = *tabs_[size_t(tab)].table;
  if (table.IsEmpty()) {  // a closed table stops here with its error
    main_.bsSkinMessage1->MessageDlg(tr(kTabs[tab].nothingToExport), TMsgDlgType::mtInformation);
    return;
  }
  main_.SaveDialog1->Filter = tr(kTextFilter);
  if (!main_.SaveDialog1->Execute()) return;
  if (ExportGridToText(tab, main_.SaveDialog1->FileName)) {
    main_.bsSkinMessage1->MessageDlg(tr(kTabs[tab].exported), TMsgDlgType::mtInformation);
  }
}

bool TDatabasePage::ExportGridToText(int tab, const QString& fileName) {
  TTable& table = *tabs_[size_t(tab)].table;
  table.Post();  // what the grid shows is what is written
  if (table.IsEmpty())
    throw std::runtime_error(tr("No need to export data records！").toStdString());
  if (QFileInfo::exists(fileName) &&
      main_.bsSkinMessage1->MessageDlg(tr("The file already exists, overwrite"),
                                       TMsgDlgType::mtInformation,
                                       TMsgButtons::mbOKCancel) != mrOk) {
    return false;
  }
  // Fields and grid columns are paired by position.
  const QTableView& view = *tabs_[size_t(tab)].grid->View();
  std::vector<bool> visible;
  for (int c = 0; c < table.columnCount(); ++c) visible.push_back(!view.isColumnHidden(c));
  std::vector<size_t> records;
  for (int row = 0; row < table.RecordCount(); ++row) records.push_back(table.RecordOf(row));
  gamedb::WriteTextFile(filesafe::PathFromText(fileName.toStdString()),
                        gamedb::ExportAllText(table.File(), records, visible));
  table.Last();  // as a walk through every record leaves it: at the end
  return true;
}

void TDatabasePage::N5Click() {
  main_.SaveDialog1->Filter = tr(kTextFilter);
  if (!main_.SaveDialog1->Execute()) return;
  const int tab = bsSkinPageControl2->currentIndex();
  if (tab < 0 || tab > 2) return;
  if (tabs_[size_t(tab)].table->IsEmpty()) {
    main_.bsSkinMessage1->MessageDlg(tr("没有可导出的数据,请复核!!!"), TMsgDlgType::mtInformation);
    return;
  }
  if (ExportGridRowToText(tab, main_.SaveDialog1->FileName)) {
    main_.bsSkinMessage1->MessageDlg(tr(kTabs[tab].exported), TMsgDlgType::mtInformation);
  }
}

bool TDatabasePage::ExportGridRowToText(int tab, const QString& fileName) {
  TTable& table = *tabs_[size_t(tab)].table;
  if (!tabs_[size_t(tab)].grid->View()->currentIndex().isValid()) {
    throw std::runtime_error(tr("No need to export data records！").toStdString());
  }
  table.Post();
  std::vector<int> columnFields;
  for (int c = 0; c < table.columnCount(); ++c) columnFields.push_back(table.ColumnField(c));
  gamedb::WriteTextFile(
      filesafe::PathFromText(fileName.toStdString()),
      gamedb::ExportRowText(table.File(), table.RecordOf(table.RecNo()), columnFields));
  return true;
}

void TDatabasePage::PrintClick(int tab) {
  tabs_[size_t(tab)].table->Post();
  ShowGridPrintPreview(this, *tabs_[size_t(tab)].grid->View());
}
