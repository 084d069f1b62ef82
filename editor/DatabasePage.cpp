#include "DatabasePage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <exception>
#include <stdexcept>

#include "ArdentryApp.h"
#include "ArdentryShare.h"
#include "DBGridEh.h"
#include "DBNavigator.h"
#include "DM.h"
#include "EditorSettings.h"
#include "GridPrint.h"
#include "ItemKinds.h"
#include "Main.h"
#include "TableExport.h"
#include "TableFiles.h"
#include "TableFind.h"
#include "TableRestore.h"
#include "Translated.h"
#include "ui_Main.h"

namespace fs = std::filesystem;

namespace {

// An item kind's name or note line in the window's language; the catalogue keeps each under
// its own Chinese text.
QString KindText(std::string_view text) {
  return QCoreApplication::translate("ItemKinds", std::string(text).c_str());
}

const char* const kDatabaseFilter = QT_TRANSLATE_NOOP("TDatabasePage", "数据库(*.DB)|*.DB");
const char kBackupFolderKey[] = "database/BackupFolder";
const char kExperienceLevelKey[] = "database/ExperienceLevel";
const char kExperienceValueKey[] = "database/ExperienceValue";
const char* const kTextFilter = QT_TRANSLATE_NOOP("TDatabasePage", "文本文件(*.txt)|*.txt");

// What differs between the three tabs. Its texts are marked for the catalogues and shown
// through tr().
struct TabLayout {
  const char* title;
  const char* findEdit;
  const char* findButton;
  const char* backup;
  const char* restore;
  const char* exportAll;
  const char* print;
  const char* navigator;
  const char* grid;
  const char* searchedField;
  const char* notFound;  // the backup's message when the server has no such table
  int firstColumnWidth;
  const char* nothingToExport;
  const char* exported;
  void (TDatabasePage::*exportAllClick)();
  void (TDatabasePage::*printClick)();
};
const TabLayout kTabs[3] = {
    {QT_TRANSLATE_NOOP("TDatabasePage", "技能"), "EditMagName", "BtnFindMagName", "BtnMagicBaseBak",
     "BtnMagicBaseRestore", "bsSkinButton12", "bsSkinButton15", "bsSkinDBNavigator1", "MagicDBGrid",
     "MagName", QT_TRANSLATE_NOOP("TDatabasePage", "在你的版本目录下没有找到魔法数据库!!"), 43,
     QT_TRANSLATE_NOOP("TDatabasePage", "没有可导出的数据,请复核!!!"),
     QT_TRANSLATE_NOOP("TDatabasePage", "技能数据导出成功!!!"), &TDatabasePage::bsSkinButton12Click,
     &TDatabasePage::bsSkinButton15Click},
    {QT_TRANSLATE_NOOP("TDatabasePage", "怪物"), "EditMobName", "BtnFindMonName", "BtnMobBaseBak",
     "BtnMobBaseRestore", "bsSkinButton11", "bsSkinButton14", "bsSkinDBNavigator2", "MobDBGrid",
     "Name", QT_TRANSLATE_NOOP("TDatabasePage", "在你的版本目录下没有找到怪物数据库!!"), 75,
     QT_TRANSLATE_NOOP("TDatabasePage", "没有可导出的数据,请复核!!!"),
     QT_TRANSLATE_NOOP("TDatabasePage", "物怪数据导出成功!!!"), &TDatabasePage::bsSkinButton11Click,
     &TDatabasePage::bsSkinButton14Click},
    {QT_TRANSLATE_NOOP("TDatabasePage", "物品"), "EditItemsName", "BtnFindItemName",
     "BtnItemsBaseBak", "BtnItemsBaseRestore", "bsSkinButton7", "bsSkinButton13",
     "bsSkinDBNavigator3", "ItemsDBGrid", "Name",
     QT_TRANSLATE_NOOP("TDatabasePage", "在你的版本目录下没有找到物品数据库!!"), 75,
     QT_TRANSLATE_NOOP("TDatabasePage", "There are no export data, please review!!!"),
     QT_TRANSLATE_NOOP("TDatabasePage", "物品数据导出成功!!!"), &TDatabasePage::bsSkinButton7Click,
     &TDatabasePage::bsSkinButton13Click},
};

// Five ideographic spaces and a space put the numbers under the "0" of the line above.
const char* const kSkillsHelp = QT_TRANSLATE_NOOP("TDatabasePage",
                                                  "说明：\n"
                                                  "职业(Job)：0-战士\n"
                                                  "\u3000\u3000\u3000\u3000\u3000 1-法师\n"
                                                  "\u3000\u3000\u3000\u3000\u3000 2-道士\n"
                                                  "\n"
                                                  "添加、修改数据时请尽量参照已\n"
                                                  "有数据，以免出错，影响服务器\n"
                                                  "运行！");

const char* const kMonstersHelp = QT_TRANSLATE_NOOP("TDatabasePage",
                                                    "说明：\n"
                                                    "不死系(Undead)：0-否，1-\n"
                                                    "是\n"
                                                    "\n"
                                                    "视觉范围(CoolEye)：怪物\n"
                                                    "对玩家的“视觉”范围，和\n"
                                                    "等级有关\n"
                                                    "\n"
                                                    "经验值(Exp)：怪物被杀死\n"
                                                    "后所得经验值\n"
                                                    "\n"
                                                    "行走步伐(WalkStep)：即一\n"
                                                    "步跨几格\n"
                                                    "\n"
                                                    "攻击速度(ATTACK_SPD)：两\n"
                                                    "次攻击的时间间隔，值越小\n"
                                                    "攻击越快，毫秒单位\n"
                                                    "\n"
                                                    "添加、修改数据时请尽量参\n"
                                                    "照已有数据，以免出错，影\n"
                                                    "响服务器运行！");

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// A panel that rolls up sideways to its title, giving its width to the grid.
QWidget* RollPanel(const QString& title, QWidget* content) {
  auto* panel = new QWidget;
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* header = Named(new QToolButton(panel), "RollButton");
  header->setCheckable(true);
  header->setChecked(true);
  header->setText(title + " «");
  header->setToolButtonStyle(Qt::ToolButtonTextOnly);
  header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout->addWidget(header);
  layout->addWidget(content, 1);
  QObject::connect(header, &QToolButton::toggled, panel, [=](bool open) {
    content->setVisible(open);
    header->setText(open ? title + " «" : "»");
    panel->setMaximumWidth(open ? QWIDGETSIZE_MAX : header->sizeHint().width());
  });
  return panel;
}

}  // namespace

TDatabasePage::TDatabasePage(TFrmMain& main, TFrmDM& dm, QWidget* sheet)
    : QWidget(sheet), main_(main), dm_(dm) {
  setObjectName("DatabasePage");
  // The page scrolls where the window is smaller than it, rather than widening the window
  // past the screen's edge.
  auto* scroll = new QScrollArea(sheet);
  scroll->setObjectName("DatabasePageScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  sheetLayout->addWidget(scroll);
  scroll->setWidget(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto* rootRow = new QHBoxLayout;
  rootRow->addWidget(new QLabel(tr("Server folder:")));
  labelRoot_ = Named(new QLabel, "LabelServerRootDir");
  labelRoot_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  rootRow->addWidget(labelRoot_, 1);
  auto* change = Named(new QPushButton(tr("Change…")), "BtnServerRootDir");
  connect(change, &QPushButton::clicked, this, &TDatabasePage::BtnServerRootDirClick);
  rootRow->addWidget(change);
  layout->addLayout(rootRow);

  // The menu the three grids share.
  PopupMenu1 = Named(new QMenu(this), "bsSkinPopupMenu3");
  QAction* N5 = PopupMenu1->addAction(tr("单行导出"));
  N5->setObjectName("N5");
  connect(N5, &QAction::triggered, this, &TDatabasePage::N5Click);

  bsSkinPageControl2 = Named(new QTabWidget, "bsSkinPageControl2");
  layout->addWidget(bsSkinPageControl2, 1);
  tabs_[0].table = dm.TableMagic;
  tabs_[1].table = dm.TableMonster;
  tabs_[2].table = dm.TableStdItems;
  for (int i = 0; i < 3; ++i) bsSkinPageControl2->addTab(BuildTab(i), tr(kTabs[i].title));
  connect(bsSkinPageControl2, &QTabWidget::currentChanged, this, [this](int index) {
    if (isVisible()) TabShown(index);
  });
  ShowRoot();
}

QWidget* TDatabasePage::BuildTab(int index) {
  const TabLayout& look = kTabs[index];
  Tab& tab = tabs_[size_t(index)];
  tab.searchedField = look.searchedField;
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(tr("查找名称：")));
  tab.findEdit = Named(new QLineEdit, look.findEdit);
  tab.findEdit->setMaximumWidth(120);
  bar->addWidget(tab.findEdit);
  auto* find = Named(new QPushButton(tr("查找")), look.findButton);
  tab.backup = Named(new QPushButton(tr("备份库")), look.backup);
  tab.restore = Named(new QPushButton(tr("恢复库")), look.restore);
  auto* exportAll = Named(new QPushButton(tr("全部导出")), look.exportAll);
  auto* print = Named(new QPushButton(tr("打印")), look.print);
  connect(exportAll, &QPushButton::clicked, this, look.exportAllClick);
  connect(print, &QPushButton::clicked, this, look.printClick);
  for (QPushButton* b : {find, static_cast<QPushButton*>(tab.backup),
                         static_cast<QPushButton*>(tab.restore), exportAll, print}) {
    bar->addWidget(b);
  }
  constexpr void (TDatabasePage::*finds[])() = {&TDatabasePage::BtnFindMagNameClick,
                                                &TDatabasePage::BtnFindMonNameClick,
                                                &TDatabasePage::BtnFindItemNameClick};
  connect(find, &QPushButton::clicked, this, finds[index]);
  connect(tab.backup, &QAbstractButton::clicked, this,
          [this, b = tab.backup] { BtnMagicBaseBakClick(b); });
  connect(tab.restore, &QAbstractButton::clicked, this,
          [this, b = tab.restore] { BtnMagicBaseRestoreClick(b); });
  if (index == 0) bar->addWidget(BuildSkillsBar());
  bar->addStretch(1);
  if (index == 2) bar->addWidget(BuildItemsFilter());
  layout->addLayout(bar);

  TTable* table = tab.table;
  tab.navigator = Named(new TDBNavigator(*table), look.navigator);
  tab.navigator->ConfirmDelete = [this] {
    return main_.bsSkinMessage1->MessageDlg(tr("Delete record?"), TMsgDlgType::mtConfirmation,
                                            TMsgButtons::mbOKCancel) == mrOk;
  };
  layout->addWidget(tab.navigator);
  tab.readOnly = Named(new QLabel, "LabelReadOnly");
  tab.readOnly->setWordWrap(true);
  tab.readOnly->setVisible(false);
  layout->addWidget(tab.readOnly);

  auto* splitter = Named(new QSplitter(Qt::Horizontal), "SplitterHelp");
  splitter->addWidget(BuildHelp(index));
  tab.grid = Named(new TDBGridEh, look.grid);
  tab.grid->setModel(table);
  tab.grid->setFrozenColumns(2);
  tab.grid->setFooterText(0, tr("合计:"));
  tab.grid->setFooterCountColumn(1);
  tab.grid->setTitleFont(GridTitleFont());
  tab.grid->setFooterFont(GridTitleFont());
  tab.grid->setColumnWidth(0, look.firstColumnWidth);
  tab.grid->setContextMenu(PopupMenu1);
  // Each width the user gives a column is kept for the next start, by the column's name.
  connect(tab.grid->View()->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this, index](int column, int, int width) {
            const QString name = ColumnName(index, column);
            if (!name.isEmpty()) EditorSettings::Remember(ColumnWidthKey(index, name), width);
          });
  splitter->addWidget(tab.grid);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({190, 600});
  layout->addWidget(splitter, 1);

  connect(table, &TTable::CursorMoved, this, [this, index](int row) {
    followingTable_ = true;
    tabs_[size_t(index)].grid->setCurrentRow(row);
    followingTable_ = false;
  });
  connect(tab.grid, &TDBGridEh::currentRowChanged, this, [this, index](int row) {
    if (followingTable_) return;
    TTable* t = tabs_[size_t(index)].table;
    try {
      t->MoveTo(row);
    } catch (const std::exception& e) {
      TArdentryApplication::ErrorBox(uilanguage::ErrorText(e));
    }
    // Back on the record the table is on when the move was refused.
    if (t->Active() && t->RecNo() != row) emit t->CursorMoved(t->RecNo());
  });
  connect(tab.grid, &TDBGridEh::postRequested, this, [this, index] {
    try {
      tabs_[size_t(index)].table->Post();
    } catch (const std::exception& e) {
      TArdentryApplication::ErrorBox(uilanguage::ErrorText(e));
    }
  });
  connect(tab.grid, &TDBGridEh::cancelRequested, this,
          [this, index] { tabs_[size_t(index)].table->Cancel(); });
  connect(table, &TTable::Failed, this,
          [](const QString& text) { TArdentryApplication::ErrorBox(text); });
  connect(table, &TTable::StateChanged, this, [this, index] { ShowTableState(index); });
  return page;
}

QWidget* TDatabasePage::BuildSkillsBar() {
  auto* box = new QWidget;
  auto* bar = new QHBoxLayout(box);
  bar->setContentsMargins(8, 0, 0, 0);
  bar->addWidget(new QLabel(tr("修炼经验：")));
  bsSkinSpinEdit1 = Named(new QSpinBox, "bsSkinSpinEdit1");
  bsSkinSpinEdit1->setRange(INT_MIN, INT_MAX);
  // The level and number of the last update made.
  bsSkinSpinEdit1->setValue(EditorSettings::Remembered(kExperienceValueKey, 10).toInt());
  bar->addWidget(bsSkinSpinEdit1);
  const char* names[] = {"bsSkinCheckRadioBox1", "bsSkinCheckRadioBox2", "bsSkinCheckRadioBox3"};
  const char* titles[] = {QT_TR_NOOP("1级技能"), QT_TR_NOOP("2级技能"), QT_TR_NOOP("3级技能")};
  for (int i = 0; i < 3; ++i) {
    levels_[size_t(i)] = Named(new QRadioButton(tr(titles[i])), names[i]);
    bar->addWidget(levels_[size_t(i)]);
  }
  levels_[size_t(std::clamp(EditorSettings::Remembered(kExperienceLevelKey, 0).toInt(), 0, 2))]
      ->setChecked(true);
  auto* alter = Named(new QPushButton(tr("修改经验")), "BtnAlterMagicExp");
  alter->setToolTip(tr("注意:修改为选定等级技能所坜的经验,即此等级技能的所有技能修炼经验."));
  connect(alter, &QPushButton::clicked, this, &TDatabasePage::BtnAlterMagicExpClick);
  bar->addWidget(alter);
  return box;
}

QWidget* TDatabasePage::BuildItemsFilter() {
  auto* group = Named(new QGroupBox(tr("记录过滤")), "bsSkinGroupBox1");
  auto* row = new QHBoxLayout(group);
  row->setContentsMargins(4, 0, 4, 2);
  row->addWidget(new QLabel(tr("过滤号：")));
  ComboBoxFilterItemsMode = Named(new QComboBox, "ComboBoxFilterItemsMode");
  ComboBoxFilterItemsMode->setMinimumWidth(150);
  ComboBoxFilterItemsMode->setMaxVisibleItems(8);
  for (const gamedb::ItemKind& kind : gamedb::ItemKinds()) {
    ComboBoxFilterItemsMode->addItem(KindText(kind.text));
  }
  ComboBoxFilterItemsMode->setPlaceholderText(tr("无"));
  ComboBoxFilterItemsMode->setCurrentIndex(-1);
  connect(ComboBoxFilterItemsMode, &QComboBox::currentIndexChanged, this,
          &TDatabasePage::ComboBoxFilterItemsModeChange);
  row->addWidget(ComboBoxFilterItemsMode);
  return group;
}

QWidget* TDatabasePage::BuildHelp(int index) {
  QWidget* content;
  if (index < 2) {
    auto* memo = Named(new QPlainTextEdit(tr(index == 0 ? kSkillsHelp : kMonstersHelp)),
                       index == 0 ? "MemoMagicHelp" : "MemoMonsterHelp");
    memo->setReadOnly(index == 1);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);  // the notes are laid out line by line
    content = memo;
  } else {
    content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    ListBoxItemsHint = Named(new QListWidget, "ListBoxItemsHint");
    ListBoxItemsHint->setFixedHeight(125);
    MemoItemsHint = Named(new QPlainTextEdit, "MemoItemsHint");
    column->addWidget(ListBoxItemsHint);
    column->addWidget(MemoItemsHint, 1);
  }
  return RollPanel(tr("参考帮助"), content);
}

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
    tab.grid->setPlaceholderText(tr("The table file %1 was not found.")
                                     .arg(QString::fromStdString(tab.table->FilePath.string())));
    return;
  }
  try {
    tab.table->Open();
  } catch (const std::exception& e) {
    ShowTableState(index);
    TArdentryApplication::ErrorBox(uilanguage::ErrorText(e));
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
  tab.grid->setPlaceholderText(
      active ? QString()
             : tr("The table %1 is closed.")
                   .arg(QString::fromStdString(tab.table->FilePath.string())));
  const QString why = tab.table->ReadOnlyReason();
  tab.readOnly->setText(why.isEmpty() ? QString()
                                      : tr("This table can only be read: ") + why + ".");
  tab.readOnly->setVisible(!why.isEmpty());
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
  if (QFileInfo(backup).suffix().isEmpty()) backup += ".DB";
  RememberChooserFolder(backup);
  // A copy that fails says why (through the error box); the table itself is not touched.
  gamedb::CopyTable(source, backup.toStdString(), name);
  main_.bsSkinMessage1->MessageDlg(
      tr("%1 was backed up to \"%2\".")
          .arg(tabs_[size_t(i)].table->TableName, QDir::toNativeSeparators(backup)),
      TMsgDlgType::mtInformation);
}

QString TDatabasePage::ChooserFolder(const QString& root) const {
  const QString remembered = QSettings("Ardentry", "Ardentry").value(kBackupFolderKey).toString();
  const QString folder =
      !remembered.isEmpty() && QFileInfo(remembered).isDir()
          ? remembered
          : QString::fromStdString(
                ArdentryShare::ServerTableFile(root, "x").parent_path().string());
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
  if (const filesafe::Message why = gamedb::RestoreRefusal(chosen.toStdString(), target);
      !why.empty()) {
    main_.bsSkinMessage1->MessageDlg(
        tr("\"%1\" cannot replace \"%2\": %3. Nothing was replaced.")
            .arg(QDir::toNativeSeparators(chosen),
                 QDir::toNativeSeparators(QString::fromStdString(target.string())),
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
    gamedb::RestoreTable(chosen.toStdString(), target, name);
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

void TDatabasePage::BtnAlterMagicExpClick() {
  const auto checked = std::find_if(levels_.begin(), levels_.end(),
                                    [](const QRadioButton* box) { return box->isChecked(); });
  const int level = int(checked - levels_.begin());  // 3 when none is chosen
  const char* columns[] = {" L1Train=", " L2Train=", " L3Train=", ""};
  const QString assignment = columns[level];
  // Every skill changes at once and the old values are not kept, so the user says yes first.
  const QString question = tr("Set the level %1 training experience of every skill to %2?")
                               .arg(level + 1)
                               .arg(QLocale(QLocale::English).toString(bsSkinSpinEdit1->value()));
  if (main_.bsSkinMessage1->MessageDlg(question, TMsgDlgType::mtConfirmation,
                                       TMsgButtons::mbOKCancel) != mrOk) {
    return;
  }
  EditorSettings::Remember(kExperienceLevelKey, level);
  EditorSettings::Remember(kExperienceValueKey, bsSkinSpinEdit1->value());
  // Only the spin edit's number enters the statement, written as digits.
  const QString statement =
      "Update Magic set " + assignment + QString::number(bsSkinSpinEdit1->value());
  const QString root = RootForCommand();
  if (root.isEmpty()) return;
  // An edit of a skill is saved first: the statement rewrites the table it was read from.
  dm_.TableMagic->Post();
  TQuery& query = *dm_.Query1;
  query.Close();
  query.SQL.clear();
  query.SQL << statement;
  query.DatabaseName = QString::fromStdString(ArdentryShare::ServerDatabaseFolder(root).string());
  query.ExecSQL();
  dm_.TableMagic->Refresh();
}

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
  gamedb::WriteTextFile(fileName.toStdString(),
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
      fileName.toStdString(),
      gamedb::ExportRowText(table.File(), table.RecordOf(table.RecNo()), columnFields));
  return true;
}

void TDatabasePage::PrintClick(int tab) {
  tabs_[size_t(tab)].table->Post();
  ShowGridPrintPreview(this, *tabs_[size_t(tab)].grid->View());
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
