#include "DatabasePage.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "ArdentryApp.h"
#include "ArdentryShare.h"
#include "DBGridEh.h"
#include "DatabasePageTabs.h"
#include "EditorSettings.h"
#include "ItemKinds.h"
#include "Main.h"
#include "PathText.h"
#include "Table.h"
#include "TableFind.h"
#include "Translated.h"
#include "ui_Main.h"

// The tabs' tables: the server's folder they are read from, opening each when its tab is
// first shown, its columns' widths, find by name and the items' kind filter.

namespace fs = std::filesystem;
using database_page::KindText;

void TDatabasePage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  TabShown(bsSkinPageControl2->currentIndex());
}

void TDatabasePage::TabShown(int index) {
  if (index < 0 || index > 2) return;
  Tab& tab = tabs_[size_t(index)];
  // Opened the first time its tab is shown, and again while it could not be (a file that
  // has since been put in place).
  if (!tab.table->Active()) OpenTable(index);
  tab.shown = true;
}

void TDatabasePage::OpenTable(int index) {
  Tab& tab = tabs_[size_t(index)];
  const QString root = ArdentryShare::ServerRootDir();
  if (root.isEmpty()) {
    tab.grid->setPlaceholderText(
        tr("No server folder is chosen yet. Press \"Change…\" above and choose the game server's "
           "folder (the one that holds Mud2/DB)."));
    return;
  }
  tab.table->FilePath = ArdentryShare::ServerTableFile(root, tab.table->TableName.toStdString());
  std::error_code ec;
  if (!fs::exists(tab.table->FilePath, ec)) {
    tab.grid->setPlaceholderText(
        tr("The table file %1 was not found.")
            .arg(QString::fromStdString(filesafe::PathText(tab.table->FilePath))));
    return;
  }
  try {
    tab.failure.clear();
    tab.table->Open();
  } catch (const std::exception& e) {
    tab.failure = uilanguage::ErrorText(e);
    ShowTableState(index);
    TArdentryApplication::ErrorBox(tab.failure);
    return;
  }
  FitNameColumn(index);
  RestoreColumnWidths(index);
}

TTable* TDatabasePage::ShownTable() const {
  const int index = bsSkinPageControl2->currentIndex();
  return index >= 0 && index < int(tabs_.size()) ? tabs_[size_t(index)].table : nullptr;
}

QString TDatabasePage::ColumnName(int index, int column) const {
  return tabs_[size_t(index)].grid->View()->model()->headerData(column, Qt::Horizontal).toString();
}

QString TDatabasePage::ColumnWidthKey(int index, const QString& column) const {
  return "database/columnWidths/" + tabs_[size_t(index)].table->TableName + "/" + column;
}

void TDatabasePage::RestoreColumnWidths(int index) {
  const Tab& tab = tabs_[size_t(index)];
  for (int column = 0; column < tab.grid->View()->model()->columnCount(); ++column) {
    const QVariant width =
        EditorSettings::Remembered(ColumnWidthKey(index, ColumnName(index, column)));
    if (width.isValid()) tab.grid->setColumnWidth(column, width.toInt());
  }
}

void TDatabasePage::FitNameColumn(int index) {
  const Tab& tab = tabs_[size_t(index)];
  QTableView* view = tab.grid->View();
  QAbstractItemModel* model = view->model();
  for (int column = 0; column < model->columnCount(); ++column) {
    if (model->headerData(column, Qt::Horizontal)
            .toString()
            .compare(tab.searchedField, Qt::CaseInsensitive) != 0) {
      continue;
    }
    // As wide as the longest name, so none is cut ("沃玛教主…"); never narrower than laid out.
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
      widest =
          std::max(widest, metrics.horizontalAdvance(model->index(row, column).data().toString()));
    }
    const int padding =
        2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 8;
    tab.grid->setColumnWidth(column,
                             std::max(view->columnWidth(column), std::min(widest + padding, 400)));
  }
}

void TDatabasePage::ShowTableState(int index) {
  Tab& tab = tabs_[size_t(index)];
  const bool active = tab.table->Active();
  const QString path = QString::fromStdString(filesafe::PathText(tab.table->FilePath));
  // A table that could not be opened says why where its records would be.
  tab.grid->setPlaceholderText(
      active                  ? QString()
      : tab.failure.isEmpty() ? tr("The table %1 is closed.").arg(path)
                              : tr("The table %1 cannot be opened:\n%2").arg(path, tab.failure));
  const QString why = tab.table->ReadOnlyReason();
  tab.readOnly->setText(why.isEmpty() ? QString()
                                      : tr("This table can only be read: ") + why + ".");
  tab.readOnly->setVisible(!why.isEmpty());
  // The skills' experience update changes the table: on one that can only be read it is
  // disabled, as the navigator's change buttons are, instead of refusing after its question.
  if (index == 0) {
    if (auto* alter = findChild<QPushButton*>("BtnAlterMagicExp")) {
      alter->setEnabled(why.isEmpty());
      alter->setToolTip(
          why.isEmpty() ? tr("注意:修改为选定等级技能所坜的经验,即此等级技能的所有技能修炼经验.")
                        : tr("This table can only be read: ") + why + ".");
    }
  }
}

void TDatabasePage::ShowRoot() {
  const QString root = ArdentryShare::ServerRootDir();
  labelRoot_->setText(root.isEmpty() ? tr("(not chosen)") : root);
}

QString TDatabasePage::RootForCommand() {
  const QString root = ArdentryShare::ServerRootDir();
  if (!root.isEmpty()) return root;
  BtnServerRootDirClick();
  return ArdentryShare::ServerRootDir();
}

void TDatabasePage::BtnServerRootDirClick() {
  TSelectDirectoryDialog chooser(this, tr("Choose the game server's folder"));
  chooser.setObjectName("ServerRootDirDialog");
  chooser.Directory = ArdentryShare::ServerRootDir();
  if (!chooser.Execute() || chooser.Directory.isEmpty()) return;
  ArdentryShare::SetServerRootDir(chooser.Directory);
  ShowRoot();
  main_.Form().bsSkinStatusBar1->clearMessage();  // a find's result told of the old folder's
  for (int i = 0; i < 3; ++i) {
    tabs_[size_t(i)].table->Close();
    tabs_[size_t(i)].shown = false;
  }
  if (isVisible()) TabShown(bsSkinPageControl2->currentIndex());
}

TTable* TDatabasePage::OpenItemsTable() {
  TTable& items = *tabs_[2].table;
  if (items.Active()) return &items;
  const QString root = RootForCommand();
  if (root.isEmpty()) return nullptr;
  items.FilePath = ArdentryShare::ServerTableFile(root, items.TableName.toStdString());
  try {
    items.Open();
  } catch (...) {
    ShowTableState(2);
    throw;
  }
  return &items;
}

void TDatabasePage::FindNext(int index) {
  const Tab& tab = tabs_[size_t(index)];
  const QString text = tab.findEdit->text();
  QStatusBar* status = main_.Form().bsSkinStatusBar1;
  status->clearMessage();
  if (FindByName(*tab.table, tab.searchedField, text) || text.trimmed().isEmpty()) return;
  // The cursor rests on the last record, which is no match: the user is told so.
  status->showMessage(tr("No further record contains \"%1\".").arg(text.trimmed()));
}

void TDatabasePage::BtnFindMagNameClick() {
  FindNext(0);
}

void TDatabasePage::BtnFindMonNameClick() {
  FindNext(1);
}

void TDatabasePage::BtnFindItemNameClick() {
  FindNext(2);
}

void TDatabasePage::ComboBoxFilterItemsModeChange() {
  const int index = ComboBoxFilterItemsMode->currentIndex();
  const auto kinds = gamedb::ItemKinds();
  if (index < 0 || size_t(index) >= kinds.size()) return;
  const gamedb::ItemKind& kind = kinds[size_t(index)];
  // The filter first: when the table cannot be opened the notes stay as they were.
  const bool applied =
      kind.stdMode ? FilterItemsByStdMode(QString::number(*kind.stdMode)) : ClearItemsFilter();
  if (!applied) return;
  ListBoxItemsHint->clear();
  MemoItemsHint->clear();
  for (std::string_view line : kind.list) ListBoxItemsHint->addItem(KindText(line));
  QStringList remarks;
  for (std::string_view line : gamedb::RemarkLines(kind.remarks)) remarks << KindText(line);
  MemoItemsHint->setPlainText(remarks.join('\n'));
}

bool TDatabasePage::FilterItemsByStdMode(const QString& stdMode) {
  return ReopenItems("Stdmode = " + stdMode);
}

bool TDatabasePage::ClearItemsFilter() {
  return ReopenItems({});
}

bool TDatabasePage::ReopenItems(const QString& filter) {
  TTable& items = *tabs_[2].table;
  items.Close();
  items.Filter = filter;
  items.Filtered = !filter.isEmpty();
  return OpenItemsTable() != nullptr;
}
