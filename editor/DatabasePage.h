#pragma once
// The "数据库管理" page: the game server's skills, monsters and items, one tab each, with
// find by name, backup and restore of a table's files, and the skills' experience update.

#include <QWidget>
#include <array>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TDBGridEh;
class TDBNavigator;
class TFrmDM;
class TFrmMain;
class TTable;

class TDatabasePage : public QWidget {
  Q_OBJECT
 public:
  // Builds the page inside `sheet`, over the data module's tables.
  TDatabasePage(TFrmMain& main, TFrmDM& dm, QWidget* sheet);

  // What each tab is built from and acts on, by tab index.
  struct Tab {
    TTable* table;
    QLineEdit* findEdit;
    const char* searchedField;
    QAbstractButton* backup;
    QAbstractButton* restore;
    TDBNavigator* navigator;
    TDBGridEh* grid;
    QLabel* readOnly;  // why the table may only be read, when it may
    QString failure;   // why the table could not be opened, shown in the grid's place
    bool shown = false;
  };
  const Tab& TabAt(int index) const { return tabs_.at(size_t(index)); }
  // The table of the tab shown.
  TTable* ShownTable() const;
  // The items table, opened from the server's folder when it is not open (asking for the
  // folder the first time); null when the user chose no folder. Throws when it cannot be read.
  TTable* OpenItemsTable();

 public slots:
  void BtnFindMagNameClick();
  void BtnFindMonNameClick();
  void BtnFindItemNameClick();
  void BtnMagicBaseBakClick(QObject* Sender);
  void BtnMagicBaseRestoreClick(QObject* Sender);
  void BtnAlterMagicExpClick();
  // Lets the user choose the server's folder; the tables are read again from there.
  void BtnServerRootDirClick();

  // Export all, per tab, and the grids' "单行导出".
  void bsSkinButton12Click() { ExportAllClick(0); }
  void bsSkinButton11Click() { ExportAllClick(1); }
  void bsSkinButton7Click() { ExportAllClick(2); }
  void N5Click();
  // Print preview, per tab.
  void bsSkinButton15Click() { PrintClick(0); }
  void bsSkinButton14Click() { PrintClick(1); }
  void bsSkinButton13Click() { PrintClick(2); }

  // The item kind filter and its reference notes.
  void ComboBoxFilterItemsModeChange();
  // Show only the items of that kind (its StdMode as decimal text), or all of them again.
  // False when the table could not be opened for want of a server folder.
  bool FilterItemsByStdMode(const QString& stdMode);
  bool ClearItemsFilter();

 public:
  // The tab's shown records and visible columns as text, to `fileName` (asking before
  // replacing a file); false when the user declined to replace it. Throws with the reason
  // when the file cannot be written; an existing file is then unchanged.
  bool ExportGridToText(int tab, const QString& fileName);
  // The current record, all columns, to `fileName`, replacing it without asking.
  bool ExportGridRowToText(int tab, const QString& fileName);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildTab(int index);
  QWidget* BuildSkillsBar();
  QWidget* BuildItemsFilter();
  QWidget* BuildHelp(int index);
  void TabShown(int index);
  // Opens the tab's table from the server's folder; a missing file or a damaged table
  // shows in the grid's place, a damaged one also in the error box.
  void OpenTable(int index);
  void ShowTableState(int index);
  // The column the tab finds by (the names) as wide as its longest value.
  void FitNameColumn(int index);
  // The widths the user last gave the tab's columns.
  void RestoreColumnWidths(int index);
  QString ColumnName(int index, int column) const;
  QString ColumnWidthKey(int index, const QString& column) const;
  // The server's folder, asking for it the first time; empty when the user cancels.
  QString RootForCommand();
  void ShowRoot();
  int TabOfSender(QObject* sender, QAbstractButton* Tab::*button) const;
  void ExportAllClick(int tab);
  // Find on the tab: the next match, or a word in the status strip that there is none.
  void FindNext(int index);
  void PrintClick(int tab);
  // Closes the items table, sets its filter and opens it again.
  bool ReopenItems(const QString& filter);
  // Where the backup and restore choosers start: the folder last used for them, else the
  // server's table folder; never a file another page chose.
  QString ChooserFolder(const QString& root) const;
  static void RememberChooserFolder(const QString& file);

  TFrmMain& main_;
  TFrmDM& dm_;
  QTabWidget* bsSkinPageControl2;
  QLabel* labelRoot_;
  std::array<Tab, 3> tabs_{};
  QSpinBox* bsSkinSpinEdit1 = nullptr;
  std::array<QRadioButton*, 3> levels_{};
  bool followingTable_ = false;  // the grid follows the table's cursor, not the other way

 public:
  QListWidget* ListBoxItemsHint = nullptr;
  QPlainTextEdit* MemoItemsHint = nullptr;
  QComboBox* ComboBoxFilterItemsMode = nullptr;
  QMenu* PopupMenu1 = nullptr;
};
