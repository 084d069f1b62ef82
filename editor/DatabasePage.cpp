#include "DatabasePage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <exception>

#include "ArdentryApp.h"
#include "DBGridEh.h"
#include "DBNavigator.h"
#include "DM.h"
#include "DatabasePageTabs.h"
#include "EditorSettings.h"
#include "ItemKinds.h"
#include "Main.h"
#include "Translated.h"

// The page's layout: the server folder's row, the three tabs with their bars, navigators,
// grids and reference notes.

using database_page::KindText;
using database_page::kTabs;
using database_page::Named;
using database_page::TabLayout;

const TabLayout database_page::kTabs[3] = {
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

namespace {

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
  // The panel is the connection's context, so the connection ends with the panel. The captured
  // pointers are its own children and live no longer than it does.
  QObject::connect(header, &QToolButton::toggled, panel, [=](bool open) {
    content->setVisible(open);
    // The text changes before sizeHint() is read, so the closed panel is limited to the width of
    // the lone arrow rather than that of the full title. QWIDGETSIZE_MAX lifts the limit again on
    // opening.
    header->setText(open ? title + " «" : "»");
    panel->setMaximumWidth(open ? QWIDGETSIZE_MAX : header->sizeHint().width());
  });
  return panel;
}

}  // namespace

// Wraps the page in a scroll area on the given sheet, then builds the folder row, the shared menu
// and the three tabs. No table is opened here; that waits until the page is shown.
TDatabasePage::TDatabasePage(TFrmMain& main, TFrmDM& dm, QWidget* sheet)
    : QWidget(sheet), main_(main), dm_(dm) {
  setObjectName("DatabasePage");
  // The page scrolls where the window is smaller than it, rather than widening the window
  // past the screen's edge.
  auto* scroll = new QScrollArea(sheet);
  scroll->setObjectName("DatabasePageScroll");
  // Lets the page grow with the window; without it the page would keep its own size inside the
  // scroll area.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  sheetLayout->addWidget(scroll);
  // The scroll area takes the page over as its child, so the page is deleted with it.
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
  // The menu does not say which grid it was opened on, so N5Click goes by the current tab.
  QAction* N5 = PopupMenu1->addAction(tr("单行导出"));
  N5->setObjectName("N5");
  connect(N5, &QAction::triggered, this, &TDatabasePage::N5Click);

  bsSkinPageControl2 = Named(new QTabWidget, "bsSkinPageControl2");
  layout->addWidget(bsSkinPageControl2, 1);
  // The tables must be in place before BuildTab runs, as it hands them to the navigator and the
  // grid.
  tabs_[0].table = dm.TableMagic;
  tabs_[1].table = dm.TableMonster;
  tabs_[2].table = dm.TableStdItems;
  for (int i = 0; i < 3; ++i) bsSkinPageControl2->addTab(BuildTab(i), tr(kTabs[i].title));
  // Connected after the tabs are added, because adding the first tab already changes the current
  // index. While the page is hidden a tab change opens nothing; showEvent then opens the tab that
  // is current.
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
  tab.navigator->ConfirmDropEdit = [this] {
    return main_.bsSkinMessage1->MessageDlg(
               tr("The record being edited has not been written. Drop the edit and read the "
                  "table again?"),
               TMsgDlgType::mtConfirmation, TMsgButtons::mbOKCancel) == mrOk;
  };
  // The new record's first cell takes the keyboard, so typing fills it in.
  tab.navigator->Inserted = [this, index] {
    const Tab& t = tabs_[size_t(index)];
    QTableView* view = t.grid->View();
    const int row = t.table->RecNo();
    for (int column = 0; column < view->model()->columnCount(); ++column) {
      if (view->isColumnHidden(column)) continue;
      view->setCurrentIndex(view->model()->index(row, column));
      break;
    }
    view->setFocus();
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

// Skills and monsters get a fixed text. Items get an empty list and memo, which
// ComboBoxFilterItemsModeChange fills for the chosen kind.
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
