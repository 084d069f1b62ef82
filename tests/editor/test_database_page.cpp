// The database page driven as a user would, under a real X server, over real table files.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <fstream>

#include "ArdentryApp.h"
#include "ArdentryShare.h"
#include "CodePage.h"
#include "DBGridEh.h"
#include "DBNavigator.h"
#include "DM.h"
#include "DatabasePage.h"
#include "Language.h"
#include "Main.h"
#include "OtherToolsPage.h"
#include "ParadoxBuilder.h"
#include "ParadoxTable.h"
#include "PathText.h"
#include "TableWriter.h"
#include "ValueText.h"
#include "ui_Main.h"

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

std::string Gbk(const char* utf8) {
  return gamedb::TextEncoder(936).FromUtf8(utf8);
}

// The skills table with these names, in this order.
PxTable Skills(const std::vector<const char*>& names) {
  PxTable t = MagicTable();
  const std::vector<PxCell> pattern = t.records[0];
  t.records.clear();
  for (size_t i = 0; i < names.size(); ++i) {
    std::vector<PxCell> record = pattern;
    record[0] = PxShort(int16_t(i + 1));
    record[1] = PxAlpha(Gbk(names[i]));
    t.records.push_back(record);
  }
  return t;
}

const std::vector<const char*> kSwords = {"木剑", "屠龙刀", "铁剑", "裁决之刀", "修罗刀", "长剑"};

QString Text(const fs::path& p) {
  return QString::fromStdString(filesafe::PathText(p));
}
// A path as messages show it, with the system's separators.
QString Shown(const fs::path& p) {
  return QDir::toNativeSeparators(Text(p));
}
// The folder or file a name stands for, whatever its separators and a trailing one.
QString Canonical(const QString& name) {
  return QFileInfo(name).canonicalFilePath();
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A column of a table file, as text.
QStringList Column(const fs::path& file, const char* field) {
  gamedb::ParadoxTable table(file);
  size_t f = 0;
  while (table.FieldName(f) != field) ++f;
  QStringList values;
  for (const auto& record : table.Records()) {
    values << QString::fromStdString(table.Text(f, record[f]));
  }
  return values;
}

}  // namespace

class TestDatabasePage : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<TFrmMain> main;
  std::unique_ptr<TFrmDM> dm;
  QList<TSkinMessage::Shown> messages;
  QStringList errors;
  int answer = mrOk;  // to every message box

  fs::path Root() { return dir->path().toStdString(); }
  // The files come from a system that ignores letter case.
  fs::path DbFolder() { return Root() / "mud2" / "db"; }
  fs::path MagicFile() { return DbFolder() / "MAGIC.DB"; }
  fs::path MonsterFile() { return DbFolder() / "Monster.db"; }
  TDatabasePage& page() { return *main->DatabasePage; }
  const TDatabasePage::Tab& tab(int i) { return page().TabAt(i); }
  template <typename T = QWidget>
  T* Find(const char* name) {
    T* found = main->findChild<T*>(name);
    if (!found) qFatal("no widget %s", name);
    return found;
  }
  QString Placeholder(int i) {
    auto* label = tab(i).grid->findChild<QLabel*>("placeholder");
    return label->isVisible() ? label->text() : QString();
  }

  void ShowTab(int i) {
    main->Form().bsSkinPageControl1->setCurrentWidget(main->Form().bsSkinTabSheet1);
    Find<QTabWidget>("bsSkinPageControl2")->setCurrentIndex(i);
    QCoreApplication::processEvents();
  }
  // Clicked from the event loop, as a user's click is, so that what a handler throws
  // reaches the error box.
  void Click(QAbstractButton* button) {
    QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    QCoreApplication::processEvents();
  }
  void Click(const char* button) { Click(Find<QAbstractButton>(button)); }
  // A menu entry, triggered from the event loop.
  void Click(QAbstractButton*, const char* action) {
    QMetaObject::invokeMethod(Find<QAction>(action), "trigger", Qt::QueuedConnection);
    QCoreApplication::processEvents();
  }
  // Presses find with `text` and gives the row the cursor and the grid are on.
  int FindSkill(const QString& text) {
    Find<QLineEdit>("EditMagName")->setText(text);
    Click("BtnFindMagName");
    const int row = dm->TableMagic->RecNo();
    if (tab(0).grid->currentRow() != row) qFatal("the grid does not show the cursor's row");
    return row;
  }

 private slots:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    fs::create_directories(DbFolder());
    WriteParadox(MagicFile(), Skills(kSwords));
    WriteParadox(MonsterFile(), MonsterTable());
    WriteParadox(DbFolder() / "stditems.DB", StdItemsTable());
    messages.clear();
    errors.clear();
    answer = mrOk;
    TSkinMessage::responder = [this](const TSkinMessage::Shown& shown) {
      messages << shown;
      return answer;
    };
    TArdentryApplication::ErrorBox = [this](const QString& text) { errors << text; };
    QSettings("Ardentry", "Ardentry").clear();
    ArdentryShare::SetServerRootDir(dir->path());
    main = std::make_unique<TFrmMain>();
    dm = std::make_unique<TFrmDM>();
    main->AttachDataModule(*dm);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
  }
  void cleanup() {
    main.reset();
    dm.reset();
    TFileDialog::answers.clear();
    TSelectDirectoryDialog::answers.clear();
  }

  // Tables whose header names no code page are read in the one the user set, 437 unless set.
  void theUnmarkedCodePageComesFromTheSettings() {
    QCOMPARE(gamedb::UnmarkedCodePage(), uint16_t(437));
    for (const auto& [set, read] : {std::pair{936, 936}, std::pair{12345, 936}}) {
      QSettings("Ardentry", "Ardentry").setValue(TFrmDM::kUnmarkedCodePageKey, set);
      TFrmDM module;
      QCOMPARE(gamedb::UnmarkedCodePage(), uint16_t(read));
    }
    gamedb::SetUnmarkedCodePage(437);
  }

  void startingOpensNoTableAndTabsOpenTheirOwn() {
    QCOMPARE(main->Form().bsSkinPageControl1->currentWidget(), main->Form().bsSkinTabSheet3);
    for (TTable* t : {dm->TableMagic, dm->TableMonster, dm->TableStdItems}) QVERIFY(!t->Active());
    auto* tabs = Find<QTabWidget>("bsSkinPageControl2");
    QCOMPARE(QStringList({tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
             QStringList({"技能", "怪物", "物品"}));

    ShowTab(0);
    QVERIFY(dm->TableMagic->Active());
    QVERIFY(!dm->TableMonster->Active());
    QTableView* view = tab(0).grid->View();
    QCOMPARE(view->model()->columnCount(), 19);
    QCOMPARE(view->model()->headerData(18, Qt::Horizontal).toString(), QString("Descr"));
    QCOMPARE(view->model()->index(1, 1).data().toString(), QString("屠龙刀"));
    QCOMPARE(view->columnWidth(0), 43);
    QCOMPARE(tab(0).grid->FooterText(0), QString("合计:"));
    QCOMPARE(tab(0).grid->FooterText(1), QString("6"));
    QVERIFY(Placeholder(0).isEmpty());

    ShowTab(2);
    QVERIFY(dm->TableStdItems->Active());
    // Columns name fields whatever their letter case; one the table lacks stays empty.
    QCOMPARE(dm->TableStdItems->FieldIndex("stdMODE"), dm->TableStdItems->FieldIndex("Stdmode"));
    QCOMPARE(tab(2).grid->View()->columnWidth(0), 75);
    QVERIFY(errors.isEmpty() && messages.isEmpty());
  }

  // No name is cut: the column a tab finds by is as wide as its longest name.
  void theNameColumnFitsTheLongestName() {
    ShowTab(1);
    QTableView* view = tab(1).grid->View();
    QCOMPARE(view->model()->index(2, 0).data().toString(), QString("沃玛教主大刀兵"));
    QVERIFY(view->columnWidth(0) > QFontMetrics(view->font()).horizontalAdvance("沃玛教主大刀兵"));
  }

  // Showing the page never widens the window: the page scrolls inside it instead.
  void thePageFitsTheWindowAsItIs() {
    main->resize(668, 509);  // the window's own size
    QCoreApplication::processEvents();
    QCOMPARE(main->width(), 668);
    ShowTab(2);
    QCoreApplication::processEvents();
    QCOMPARE(main->width(), 668);
  }

  void helpTextsAreTheServerNotes() {
    const QStringList skills = Find<QPlainTextEdit>("MemoMagicHelp")->toPlainText().split('\n');
    QCOMPARE(skills.size(), 8);
    QCOMPARE(skills[2], QString("\u3000\u3000\u3000\u3000\u3000 1-法师"));
    QCOMPARE(skills[7], QString("运行！"));
    auto* monsters = Find<QPlainTextEdit>("MemoMonsterHelp");
    QVERIFY(monsters->isReadOnly());
    const QStringList lines = monsters->toPlainText().split('\n');
    QCOMPARE(lines.size(), 21);
    QCOMPARE(lines[5], QString("对玩家的“视觉”范围，和"));
    QCOMPARE(lines[20], QString("响服务器运行！"));
  }

  void missingAndDamagedTables() {
    fs::remove(MagicFile());
    std::ofstream(MonsterFile(), std::ios::binary | std::ios::trunc) << "not a table";
    ShowTab(0);
    QVERIFY(Placeholder(0).contains("找不到数据表文件"));
    QVERIFY(errors.isEmpty());  // a missing file is no error
    ShowTab(1);
    QVERIFY(!dm->TableMonster->Active());
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("Monster.db"), qPrintable(errors[0]));
    // The grid's place says why, not only the box.
    QVERIFY2(Placeholder(1).contains("无法打开") && Placeholder(1).contains(errors[0]),
             qPrintable(Placeholder(1)));
    // Put in place later, the table opens when its tab is shown again.
    WriteParadox(MagicFile(), MagicTable());
    ShowTab(0);
    QVERIFY(dm->TableMagic->Active());
    QVERIFY(Placeholder(0).isEmpty());
  }

  void findVisitsEachMatchThenRests() {
    ShowTab(0);
    tab(0).grid->setCurrentRow(1);  // on the first of 屠龙刀, 裁决之刀, 修罗刀
    QStatusBar* status = main->Form().bsSkinStatusBar1;
    QCOMPARE(FindSkill("刀"), 3);
    QCOMPARE(FindSkill("刀"), 4);
    QVERIFY(status->currentMessage().isEmpty());
    QCOMPARE(FindSkill("刀"), 5);  // no more: on the last record, at the end
    QVERIFY(dm->TableMagic->Eof());
    QCOMPARE(status->currentMessage(), QString("后面没有记录包含“刀”。"));
    QCOMPARE(FindSkill("刀"), 5);
    QVERIFY(dm->TableMagic->Eof());

    struct Case {
      const char* text;
      int from, to;
    } cases[] = {
        {"   ", 0, 5},         // only blanks: no match, to the end
        {" \t刀 \r\n", 0, 1},  // blanks around the text are not searched for
        {"剑", 0, 2},          // the current record is never compared
        {"", 0, 0},            // nothing at all: no walk
        {"Fire", 2, 5},
    };
    for (const Case& c : cases) {
      tab(0).grid->setCurrentRow(c.from);
      QCOMPARE(dm->TableMagic->RecNo(), c.from);
      QVERIFY(!dm->TableMagic->Eof());
      QCOMPARE(FindSkill(c.text), c.to);
    }
    QVERIFY(errors.isEmpty() && messages.isEmpty());
  }

  // The keys of an edit in the grid: Tab and Shift+Tab walk the record's columns (a frozen
  // one too) without leaving it, and leave it only past its last or first column; Enter
  // posts; Escape cancels the record's edit. Nothing is written into another record.
  void gridKeysKeepAnEditInItsRecord() {
    ShowTab(0);
    QTableView* view = tab(0).grid->View();
    QAbstractItemModel* model = view->model();
    const int last = model->columnCount() - 1;
    const auto before = Bytes(MagicFile());
    // The open cell editor of the grid (on the view or on the frozen columns' overlay).
    const auto editor = [&]() -> QLineEdit* {
      for (QLineEdit* e : tab(0).grid->findChildren<QLineEdit*>()) {
        if (e->isVisible()) return e;
      }
      return nullptr;
    };
    const auto key = [&](int k, Qt::KeyboardModifiers m = {}) {
      if (QLineEdit* e = editor()) {
        QTest::keyClick(e, Qt::Key(k), m);
      } else {
        QTest::keyClick(view, Qt::Key(k), m);
      }
    };
    const auto typeInto = [&](int row, int column, const QString& text) {
      tab(0).grid->setCurrentRow(row);
      view->setCurrentIndex(model->index(row, column));
      QTest::keyClick(view, Qt::Key_F2);
      QVERIFY(editor());
      editor()->setText(text);
    };

    // MagName is a frozen column: Tab goes on to the next column of the same record.
    typeInto(2, 1, "火球");
    key(Qt::Key_Tab);
    QCOMPARE(view->currentIndex(), model->index(2, 2));
    QVERIFY(editor());  // still editing, in the next cell
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(view->currentIndex(), model->index(2, 1));
    QCOMPARE(Bytes(MagicFile()), before);  // nothing written while in the record
    QCOMPARE(dm->TableMagic->DataState(), TTable::State::Edit);
    key(Qt::Key_Escape);  // the editor goes, and the record's edit with it
    QVERIFY(!editor());
    QCOMPARE(dm->TableMagic->DataState(), TTable::State::Browse);
    QCOMPARE(model->index(2, 1).data().toString(), QString("铁剑"));

    // Past the last column the record is left (and posted), without an editor in the next.
    typeInto(3, last, "说明");
    key(Qt::Key_Tab);
    QCOMPARE(view->currentIndex(), model->index(4, 0));
    QVERIFY(!editor());
    QCOMPARE(Column(MagicFile(), "Descr")[3], QString("说明"));
    QCOMPARE(Column(MagicFile(), "MagName")[4], QString("修罗刀"));  // the next record untouched
    const auto posted = Bytes(MagicFile());
    key(Qt::Key_Backtab, Qt::ShiftModifier);  // back, unchanged: nothing is written
    QCOMPARE(view->currentIndex(), model->index(3, last));
    QCOMPARE(Bytes(MagicFile()), posted);

    // Enter posts the record it is in.
    typeInto(0, 1, "木刀");
    key(Qt::Key_Return);  // the editor hands its text over from the event loop
    QTRY_COMPARE(Column(MagicFile(), "MagName")[0], QString("木刀"));
    QCOMPARE(dm->TableMagic->DataState(), TTable::State::Browse);
    QVERIFY(errors.isEmpty());
  }

  // A new record nobody typed into is dropped when it is left, never written empty.
  void anUntouchedNewRecordIsDropped() {
    ShowTab(0);
    auto* navigator = Find<TDBNavigator>("bsSkinDBNavigator1");
    const auto before = Bytes(MagicFile());
    tab(0).grid->setCurrentRow(2);
    Click(navigator->ButtonAt(TDBNavigator::nbInsert));
    QCOMPARE(tab(0).grid->FooterText(1), QString("7"));
    tab(0).grid->setCurrentRow(4);  // the record below the new one
    QCOMPARE(dm->TableMagic->DataState(), TTable::State::Browse);
    QCOMPARE(tab(0).grid->FooterText(1), QString("6"));
    QCOMPARE(dm->TableMagic->RecNo(), 3);  // the same record, one row up
    QCOMPARE(Bytes(MagicFile()), before);
    Click(navigator->ButtonAt(TDBNavigator::nbInsert));
    Click(navigator->ButtonAt(TDBNavigator::nbPost));
    QCOMPARE(Bytes(MagicFile()), before);
    QCOMPARE(tab(0).grid->FooterText(1), QString("6"));
  }

  void editsAreWrittenAndRefusalsChangeNothing() {
    ShowTab(0);
    QAbstractItemModel* model = tab(0).grid->View()->model();
    QVERIFY(model->setData(model->index(2, 1), "金剑", Qt::EditRole));
    QCOMPARE(dm->TableMagic->DataState(), TTable::State::Edit);
    QCOMPARE(Column(MagicFile(), "MagName")[2], QString("铁剑"));  // not yet posted
    tab(0).grid->setCurrentRow(4);                                 // leaving the record posts it
    QCOMPARE(dm->TableMagic->DataState(), TTable::State::Browse);
    QCOMPARE(Column(MagicFile(), "MagName")[2], QString("金剑"));
    QCOMPARE(model->index(2, 1).data().toString(), QString("金剑"));

    const auto before = Bytes(MagicFile());
    // Spell is a short; MagName holds 12 bytes.
    QVERIFY(!model->setData(model->index(0, 4), "40000", Qt::EditRole));
    QVERIFY(!model->setData(model->index(0, 1), "一二三四五六七", Qt::EditRole));
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors[0].contains("40000"), qPrintable(errors[0]));
    // Each refusal names the record and the field.
    QVERIFY2(errors[0].startsWith("第 1 条记录，Spell："), qPrintable(errors[0]));
    QVERIFY2(errors[1].startsWith("第 1 条记录，MagName："), qPrintable(errors[1]));
    QCOMPARE(Bytes(MagicFile()), before);

    // Delete asks first, through the message box.
    auto* navigator = Find<TDBNavigator>("bsSkinDBNavigator1");
    answer = mrCancel;
    Click(navigator->ButtonAt(TDBNavigator::nbDelete));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].buttons, TMsgButtons::mbOKCancel);
    QCOMPARE(Bytes(MagicFile()), before);
    answer = mrOk;
    Click(navigator->ButtonAt(TDBNavigator::nbDelete));
    QCOMPARE(Column(MagicFile(), "MagName"),
             QStringList({"木剑", "屠龙刀", "金剑", "裁决之刀", "长剑"}));
    QCOMPARE(tab(0).grid->FooterText(1), QString("5"));

    // Inserted before the current record, written on post; the new record's first cell has
    // the keyboard.
    Click(navigator->ButtonAt(TDBNavigator::nbInsert));
    QCOMPARE(tab(0).grid->View()->currentIndex(), model->index(dm->TableMagic->RecNo(), 0));
    QCOMPARE(main->focusWidget(), static_cast<QWidget*>(tab(0).grid->View()));
    QVERIFY(model->setData(model->index(dm->TableMagic->RecNo(), 1), "新技能", Qt::EditRole));
    Click(navigator->ButtonAt(TDBNavigator::nbPost));
    QCOMPARE(Column(MagicFile(), "MagName"),
             QStringList({"木剑", "屠龙刀", "金剑", "裁决之刀", "新技能", "长剑"}));

    // Another program changes the table under an edit: the edit is refused, not written
    // over the other change, and stays to be cancelled.
    QVERIFY(model->setData(model->index(0, 1), "我的", Qt::EditRole));
    {
      gamedb::ParadoxTable other(MagicFile());
      auto records = other.Records();
      records[5][1] =
          gamedb::ValueFromText(other.Header().fields[1], "他的", gamedb::TextEncoder(936));
      gamedb::WriteTable(other, records);
    }
    errors.clear();
    Click(navigator->ButtonAt(TDBNavigator::nbPost));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("已被另一个程序修改"), qPrintable(errors[0]));
    QCOMPARE(Column(MagicFile(), "MagName")[5], QString("他的"));
    QCOMPARE(dm->TableMagic->DataState(), TTable::State::Edit);
    // Refresh asks whether to drop the edit, instead of posting it to be refused again.
    messages.clear();
    errors.clear();
    answer = mrCancel;
    Click(navigator->ButtonAt(TDBNavigator::nbRefresh));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].buttons, TMsgButtons::mbOKCancel);
    QCOMPARE(dm->TableMagic->DataState(), TTable::State::Edit);
    QCOMPARE(model->index(0, 1).data().toString(), QString("我的"));
    answer = mrOk;
    Click(navigator->ButtonAt(TDBNavigator::nbRefresh));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join("\n")));
    QCOMPARE(dm->TableMagic->DataState(), TTable::State::Browse);
    QCOMPARE(model->index(5, 1).data().toString(), QString("他的"));
    QCOMPARE(model->index(0, 1).data().toString(), QString("木剑"));
    QCOMPARE(Column(MagicFile(), "MagName")[0], QString("木剑"));
  }

  // A keyed table: a changed key moves the record (and the cursor with it) to where the key
  // belongs, the index changes with the table, and a record without a key is refused by name.
  void aKeyedTableKeepsKeyOrderAndRefusesRecordsWithoutAKey() {
    PxTable keyed = Skills(kSwords);
    keyed.fileType = 0;  // keyed on MagID
    WriteParadox(MagicFile(), keyed);
    ShowTab(0);
    QCOMPARE(dm->TableMagic->ReadOnlyReason(), QString());
    QAbstractItemModel* model = tab(0).grid->View()->model();
    auto* navigator = Find<TDBNavigator>("bsSkinDBNavigator1");
    QVERIFY(model->setData(model->index(1, 0), "10", Qt::EditRole));
    Click(navigator->ButtonAt(TDBNavigator::nbPost));
    QCOMPARE(Column(MagicFile(), "MagID"), QStringList({"1", "3", "4", "5", "6", "10"}));
    QCOMPARE(Column(MagicFile(), "MagName")[5], QString("屠龙刀"));
    QCOMPARE(dm->TableMagic->RecNo(), 5);
    QCOMPARE(tab(0).grid->currentRow(), 5);
    const fs::path index = DbFolder() / "Magic.PX";
    const auto written = Bytes(index);
    gamedb::RebuildIndexes(MagicFile());
    QCOMPARE(Bytes(index), written);

    const auto before = Bytes(MagicFile());
    Click(navigator->ButtonAt(TDBNavigator::nbInsert));
    QVERIFY(model->setData(model->index(dm->TableMagic->RecNo(), 1), "新技能", Qt::EditRole));
    errors.clear();
    Click(navigator->ButtonAt(TDBNavigator::nbPost));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("主键字段 MagID 为空"), qPrintable(errors[0]));
    QCOMPARE(Bytes(MagicFile()), before);
    Click(navigator->ButtonAt(TDBNavigator::nbCancel));
  }

  // Tables copied from Windows servers spell a table's index in another letter case.
  void aKeyedTableWhoseIndexIsSpelledInAnotherCaseIsWritten_data() {
    QTest::addColumn<QString>("spelling");
    QTest::newRow("lower") << "magic.px";
    QTest::newRow("mixed") << "Magic.Px";
  }
  void aKeyedTableWhoseIndexIsSpelledInAnotherCaseIsWritten() {
    QFETCH(QString, spelling);
    const fs::path index = DbFolder() / spelling.toStdString();
    PxTable keyed = Skills(kSwords);
    keyed.fileType = 0;
    WriteParadox(MagicFile(), keyed);
    gamedb::RebuildIndexes(MagicFile());
    // Written anew under the other spelling: on a file system that ignores case a rename to
    // it may leave the old one.
    const std::vector<uint8_t> indexBytes = Bytes(DbFolder() / "MAGIC.PX");
    fs::remove(DbFolder() / "MAGIC.PX");
    std::ofstream(index, std::ios::binary)
        .write(reinterpret_cast<const char*>(indexBytes.data()),
               std::streamsize(indexBytes.size()));
    ShowTab(0);
    QAbstractItemModel* model = tab(0).grid->View()->model();
    QVERIFY(model->setData(model->index(1, 0), "10", Qt::EditRole));
    Click(Find<TDBNavigator>("bsSkinDBNavigator1")->ButtonAt(TDBNavigator::nbPost));
    QCOMPARE(Column(MagicFile(), "MagID"), QStringList({"1", "3", "4", "5", "6", "10"}));
    // The index the write left is the one the new records make.
    const auto written = Bytes(index);
    gamedb::RebuildIndexes(MagicFile());
    QCOMPARE(Bytes(index), written);
    QStringList names;  // of the table's files, nothing left beside them
    for (const auto& e : fs::directory_iterator(DbFolder())) {
      const QString name = QString::fromStdString(e.path().filename().string());
      if (name.toUpper().contains("MAGIC")) names << name;
    }
    names.sort();
    QCOMPARE(names, QStringList({".MAGIC.DB.lock", "MAGIC.DB", spelling}));
  }

  // A table with a secondary index is edited like any other, and its index follows the edit.
  void aTableWithASecondaryIndexIsEditedAndItsIndexFollows() {
    PxTable keyed = Skills(kSwords);
    keyed.fileType = 0;
    WriteParadox(MagicFile(), keyed);
    gamedb::RebuildIndexes(MagicFile());
    // An index on MagName as the engine lays one out: the name, the key, the block number.
    PxTable byName;
    byName.fields = {keyed.fields[1], keyed.fields[0], {"Blk Num", kPxShort, 2}};
    byName.fileType = 5;
    byName.keyFields = 2;
    const fs::path index = DbFolder() / "magic.x02";
    WriteParadox(index, byName);
    ShowTab(0);
    QVERIFY2(dm->TableMagic->ReadOnlyReason().isEmpty(),
             qPrintable(dm->TableMagic->ReadOnlyReason()));
    QAbstractItemModel* model = tab(0).grid->View()->model();
    QVERIFY(model->setData(model->index(0, 1), "阿剑", Qt::EditRole));
    Click(Find<TDBNavigator>("bsSkinDBNavigator1")->ButtonAt(TDBNavigator::nbPost));
    QCOMPARE(Column(MagicFile(), "MagName").front(), QString("阿剑"));

    std::vector<std::string> expected;  // the names in the order of their GBK bytes
    for (const char* name : kSwords) expected.push_back(Gbk(name));
    expected[0] = Gbk("阿剑");
    std::sort(expected.begin(), expected.end());
    const std::vector<uint8_t> file = Bytes(index);
    const gamedb::TableHeader h = gamedb::ParseHeader(file, "magic.x02", true);
    std::vector<std::string> names;
    for (const gamedb::BlockRef& b : gamedb::WalkChain(h, file, "magic.x02")) {
      for (uint32_t r = 0; r < b.records; ++r) {
        const char* name = reinterpret_cast<const char*>(file.data() + b.offset + r * 16);
        names.emplace_back(name, strnlen(name, 12));
      }
    }
    QCOMPARE(h.recordSize, uint16_t(16));
    QCOMPARE(names, expected);
  }

  void backupCopiesTheTableWithItsCompanions() {
    std::ofstream(DbFolder() / "MAGIC.PX", std::ios::binary) << "index";
    const fs::path target = Root() / "backup.DB";

    main->SaveDialog1->FileName = "/elsewhere/d3.wil";  // as another page left it
    TFileDialog::answers.push_back(TDialogAnswer::Cancel());
    Click("BtnMagicBaseBak");
    QVERIFY(!fs::exists(target));
    QCOMPARE(main->SaveDialog1->Filter, QString("数据库(*.DB)|*.DB"));
    QCOMPARE(main->SaveDialog1->Title, QString("保存文件"));
    // The chooser starts in the server's table folder, with no file name.
    QVERIFY(main->SaveDialog1->FileName.endsWith('/'));
    QCOMPARE(Canonical(main->SaveDialog1->FileName), Canonical(Text(DbFolder())));

    // A name without an extension gets the table's, and the message says where the copy is.
    TFileDialog::answers.push_back(TDialogAnswer::Confirm(Text(Root() / "backup")));
    Click("BtnMagicBaseBak");
    QCOMPARE(Bytes(target), Bytes(MagicFile()));
    QCOMPARE(Bytes(Root() / "backup.PX"), Bytes(DbFolder() / "MAGIC.PX"));
    QVERIFY(!dm->TableMagic->Active());  // backing up opens nothing
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].text.contains("已备份到“" + Shown(target)), qPrintable(messages[0].text));
    messages.clear();
    // Now "backup.DB" is there, and the chooser asked about "backup": it is replaced only when
    // the user says so.
    std::ofstream(DbFolder() / "MAGIC.PX", std::ios::binary) << "other index";
    for (const int replace : {int(mrNo), int(mrYes)}) {
      messages.clear();
      answer = replace;
      TFileDialog::answers.push_back(TDialogAnswer::Confirm(Text(Root() / "backup")));
      Click("BtnMagicBaseBak");
      QCOMPARE(messages.value(0).buttons, TMsgButtons::mbYesNo);
      QVERIFY(messages.value(0).text.contains(Shown(target)));
      QCOMPARE(Bytes(Root() / "backup.PX") == Bytes(DbFolder() / "MAGIC.PX"), replace == mrYes);
    }
    answer = mrOk;
    messages.clear();
    // The next chooser starts where the last backup went.
    TFileDialog::answers.push_back(TDialogAnswer::Cancel());
    Click("BtnMagicBaseRestore");
    QCOMPARE(Canonical(main->OpenDialog1->FileName), Canonical(Text(Root())));

    // A copy that cannot be made says why.
    TFileDialog::answers.push_back(
        TDialogAnswer::Confirm(Text(Root() / "no such folder" / "x.DB")));
    Click("BtnMagicBaseBak");
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("no such folder"), qPrintable(errors[0]));

    // A server without the table: its message, and no dialog.
    fs::remove(MonsterFile());
    TFileDialog::answers.push_back(TDialogAnswer::Cancel());
    Click("BtnMobBaseBak");
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("在你的版本目录下没有找到怪物数据库!!"));
    QCOMPARE(messages[0].buttons, TMsgButtons::mbOK);
    QCOMPARE(TFileDialog::answers.size(), size_t(1));
    QVERIFY(messages.size() == 1 && errors.size() == 1);
  }

  void restoreReplacesTheTableOnlyWhenConfirmed() {
    ShowTab(0);
    const fs::path chosen = Root() / "old.DB";
    WriteParadox(chosen, Skills({"旧技能"}));
    const auto before = Bytes(MagicFile());

    TFileDialog::answers.push_back(TDialogAnswer::Cancel());
    Click("BtnMagicBaseRestore");
    QVERIFY(messages.isEmpty());
    QCOMPARE(main->OpenDialog1->Title, QString("打开文件"));
    QCOMPARE(main->OpenDialog1->Filter, QString("数据库(*.DB)|*.DB"));

    answer = mrNo;
    TFileDialog::answers.push_back(TDialogAnswer::Confirm(Text(chosen)));
    Click("BtnMagicBaseRestore");
    QCOMPARE(messages.size(), 1);
    QCOMPARE(
        messages[0].text,
        QString("确定所选文件是你所需的数据库吗？\r(所选的库将替代现有的库)\r\r") + Shown(chosen));
    QCOMPARE(messages[0].buttons, TMsgButtons::mbYesNo);
    QCOMPARE(Bytes(MagicFile()), before);
    QVERIFY(dm->TableMagic->Active());
    QCOMPARE(dm->TableMagic->rowCount(), 6);

    answer = mrYes;
    TFileDialog::answers.push_back(TDialogAnswer::Confirm(Text(chosen)));
    Click("BtnMagicBaseRestore");
    QCOMPARE(Bytes(MagicFile()), Bytes(chosen));
    QVERIFY(dm->TableMagic->Active());
    QCOMPARE(tab(0).grid->View()->model()->index(0, 1).data().toString(), QString("旧技能"));
    QCOMPARE(tab(0).grid->FooterText(1), QString("1"));

    // What is not the same table is refused before the question, naming both files and why:
    // no file, a file that is no table, another table's fields.
    const auto restored = Bytes(MagicFile());
    std::ofstream(Root() / "d3.DB", std::ios::binary) << "0123456789";
    WriteParadox(Root() / "monsters.DB", MonsterTable());
    struct Case {
      const char* file;
      const char* why;
    };
    answer = mrYes;
    for (const Case c : {Case{"vanished.DB", "无法打开"}, Case{"d3.DB", "不是可以读取的数据表"},
                         Case{"monsters.DB", "它的字段"}}) {
      messages.clear();
      TFileDialog::answers.push_back(TDialogAnswer::Confirm(Text(Root() / c.file)));
      Click("BtnMagicBaseRestore");
      QCOMPARE(messages.size(), 1);
      QVERIFY2(messages[0].text.contains(c.file) && messages[0].text.contains("MAGIC.DB") &&
                   messages[0].text.contains(c.why) &&
                   messages[0].text.contains("没有替换任何文件"),
               qPrintable(messages[0].text));
      QCOMPARE(Bytes(MagicFile()), restored);
      QVERIFY(dm->TableMagic->Active());
    }
  }

  void experienceUpdateSetsOneLevelForAllSkills() {
    ShowTab(0);
    Find<QRadioButton>("bsSkinCheckRadioBox3")->setChecked(true);
    Find<QSpinBox>("bsSkinSpinEdit1")->setValue(0);
    // An edit not yet posted is kept, not lost to the statement's rewrite.
    QAbstractItemModel* model = tab(0).grid->View()->model();
    QVERIFY(model->setData(model->index(0, 1), "改名", Qt::EditRole));
    Click("BtnAlterMagicExp");
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QCOMPARE(Column(MagicFile(), "MagName")[0], QString("改名"));
    QCOMPARE(dm->Query1->SQL, QStringList({"Update Magic set  L3Train=0"}));
    QCOMPARE(Column(MagicFile(), "L3Train"), QStringList(6, "0"));
    QCOMPARE(Column(MagicFile(), "L2Train")[0], QString("-50000"));  // other levels kept
    const int l3 = TFrmDM::kMagicColumns.indexOf("L3Train");
    QCOMPARE(tab(0).grid->View()->model()->index(5, l3).data().toString(), QString("0"));

    Find<QRadioButton>("bsSkinCheckRadioBox2")->setChecked(true);
    Find<QSpinBox>("bsSkinSpinEdit1")->setValue(250);
    dm->TableMagic->Close();
    // The statement runs; refreshing the closed table then fails.
    Click("BtnAlterMagicExp");
    QCOMPARE(dm->Query1->SQL, QStringList({"Update Magic set  L2Train=250"}));
    QCOMPARE(Column(MagicFile(), "L2Train"), QStringList(6, "250"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("没有打开"), qPrintable(errors[0]));
  }

  // The experience update says what it will do; cancelled, the table is not touched.
  // On a table that can only be read, the experience update is disabled as the navigator's
  // change buttons are, and says why.
  void experienceUpdateIsDisabledOnAReadOnlyTable() {
    std::ofstream(DbFolder() / "MAGIC.X02", std::ios::binary) << "not an index";
    ShowTab(0);
    QVERIFY(dm->TableMagic->Active());
    QVERIFY(!dm->TableMagic->ReadOnlyReason().isEmpty());
    auto* alter = Find<QPushButton>("BtnAlterMagicExp");
    QVERIFY(!alter->isEnabled());
    QVERIFY(
        !Find<TDBNavigator>("bsSkinDBNavigator1")->ButtonAt(TDBNavigator::nbInsert)->isEnabled());
    QVERIFY2(alter->toolTip().contains(dm->TableMagic->ReadOnlyReason()),
             qPrintable(alter->toolTip()));
  }

  // The status strip's find message goes with the folder it told of.
  void aFolderChangeClearsTheFindMessage() {
    ShowTab(0);
    tab(0).grid->setCurrentRow(4);
    FindSkill("刀");
    QStatusBar* status = main->Form().bsSkinStatusBar1;
    QVERIFY(!status->currentMessage().isEmpty());
    TSelectDirectoryDialog::answers.push_back(TDialogAnswer::Confirm(dir->path()));
    Click("BtnServerRootDir");
    QVERIFY(status->currentMessage().isEmpty());
  }

  void experienceUpdateAsksFirst() {
    ShowTab(0);
    const auto before = Bytes(MagicFile());
    Find<QRadioButton>("bsSkinCheckRadioBox2")->setChecked(true);
    Find<QSpinBox>("bsSkinSpinEdit1")->setValue(12000);
    answer = mrCancel;
    Click("BtnAlterMagicExp");
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("将所有技能的 2 级修炼经验设为 12,000？"));
    QCOMPARE(messages[0].buttons, TMsgButtons::mbOKCancel);
    QCOMPARE(Bytes(MagicFile()), before);
    QVERIFY(errors.isEmpty());
  }

  // A column's width set by the user is the width it has at the next start, and so are the
  // level and number of the last experience update made.
  void columnWidthsAndTheExperienceUpdateAreRemembered() {
    ShowTab(1);
    QTableView* view = tab(1).grid->View();
    const int column = 3;
    const QString name = view->model()->headerData(column, Qt::Horizontal).toString();
    view->horizontalHeader()->resizeSection(column, 177);
    ShowTab(0);
    Find<QRadioButton>("bsSkinCheckRadioBox3")->setChecked(true);
    Find<QSpinBox>("bsSkinSpinEdit1")->setValue(777);
    Click("BtnAlterMagicExp");
    QCOMPARE(Column(MagicFile(), "L3Train"), QStringList(6, "777"));
    main.reset();
    dm.reset();
    main = std::make_unique<TFrmMain>();
    dm = std::make_unique<TFrmDM>();
    main->AttachDataModule(*dm);
    main->show();
    QVERIFY(Find<QRadioButton>("bsSkinCheckRadioBox3")->isChecked());
    QCOMPARE(Find<QSpinBox>("bsSkinSpinEdit1")->value(), 777);
    ShowTab(1);
    view = tab(1).grid->View();
    QCOMPARE(view->model()->headerData(column, Qt::Horizontal).toString(), name);
    QCOMPARE(view->columnWidth(column), 177);
  }

  // Undo on the database page takes back the shown table's last write (an edit, a delete)
  // through the same writer, and Redo (Ctrl+Shift+Z) writes it again; after another
  // program's change either is refused and writes nothing.
  void theLastRecordWrittenIsUndoneAndRedone() {
    ShowTab(0);
    QAction* undo = Find<QAction>("actUndo");
    QAction* redo = Find<QAction>("actRedo");
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    const auto before = Bytes(MagicFile());
    QAbstractItemModel* model = tab(0).grid->View()->model();
    QVERIFY(model->setData(model->index(2, 1), "新名", Qt::EditRole));
    dm->TableMagic->Post();
    const auto edited = Bytes(MagicFile());
    QVERIFY(edited != before);
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
    QCOMPARE(redo->text(), QString("重做刚撤销的记录(&R)"));
    Click(nullptr, "actUndo");
    QCOMPARE(Bytes(MagicFile()), before);
    QVERIFY(!undo->isEnabled() && redo->isEnabled());
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Bytes(MagicFile()), edited);
    QVERIFY(undo->isEnabled() && !redo->isEnabled());

    tab(0).grid->setCurrentRow(4);
    dm->TableMagic->Delete();
    QCOMPARE(Column(MagicFile(), "MagName").size(), 5);
    const auto deleted = Bytes(MagicFile());
    Click(nullptr, "actUndo");
    QCOMPARE(Bytes(MagicFile()), edited);
    Click(nullptr, "actRedo");
    QCOMPARE(Bytes(MagicFile()), deleted);
    Click(nullptr, "actUndo");
    QCOMPARE(Bytes(MagicFile()), edited);
    QVERIFY(errors.isEmpty());

    // A record posted after an undo is a write of its own: there is nothing to redo.
    QVERIFY(model->setData(model->index(0, 1), "又一名", Qt::EditRole));
    dm->TableMagic->Post();
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
    Click(nullptr, "actUndo");
    QCOMPARE(Bytes(MagicFile()), edited);

    // Another program writes the table again, with the record as the undo left it.
    WriteParadox(MagicFile(), Skills(kSwords));
    const auto elsewhere = Bytes(MagicFile());
    Click(nullptr, "actRedo");
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("已被另一个程序修改"), qPrintable(errors[0]));
    QCOMPARE(Bytes(MagicFile()), elsewhere);
  }

  // The same on a keyed table the database engine wrote, with Chinese text: Redo after an
  // undo writes the records as the edit left them, byte for byte as the edit wrote them.
  void undoAndRedoOnATableTheEngineWrote() {
    const fs::path samples = PARADOX_SAMPLES_DIR;
    if (!fs::is_directory(samples)) {
      QSKIP(qPrintable("the engine-written sample tables are not at " + Text(samples)));
    }
    for (const char* name : {"GENERAL.DB", "GENERAL.PX"}) {
      fs::copy_file(samples / "db" / name, Root() / name);
      fs::permissions(Root() / name, fs::perms::owner_write, fs::perm_options::add);
    }
    const fs::path file = Root() / "GENERAL.DB";
    TTable table("GENERAL.DB", {"ID", "NAME", "MONEYS"});
    table.FilePath = file;
    table.Open();
    const QStringList names = Column(file, "NAME");
    QCOMPARE(names, QStringList({"Mari", "Katty", "Elizabet"}));
    QVERIFY(table.setData(table.index(1, 1), "凯蒂", Qt::EditRole));
    table.Post();
    const auto edited = Bytes(file);
    const auto editedIndex = Bytes(Root() / "GENERAL.PX");
    QCOMPARE(Column(file, "NAME"), QStringList({"Mari", "凯蒂", "Elizabet"}));
    QVERIFY(!table.CanRedoWrite());
    table.UndoWrite();
    QCOMPARE(Column(file, "NAME"), names);
    QVERIFY(table.CanRedoWrite() && !table.CanUndoWrite());
    table.RedoWrite();
    QCOMPARE(Bytes(file), edited);
    QCOMPARE(Bytes(Root() / "GENERAL.PX"), editedIndex);

    // Another program's change of the record since the undo refuses the redo.
    table.UndoWrite();
    {
      TTable other("GENERAL.DB", {"ID", "NAME", "MONEYS"});
      other.FilePath = file;
      other.Open();
      QVERIFY(other.setData(other.index(1, 1), "Kate", Qt::EditRole));
      other.Post();
    }
    const auto elsewhere = Bytes(file);
    QVERIFY_THROWS_EXCEPTION(gamedb::TableError, table.RedoWrite());
    QCOMPARE(Bytes(file), elsewhere);
  }

  // Each of the navigator's buttons says what it does, in the window's language.
  void navigatorButtonsSayWhatTheyDo() {
    QStringList tips;
    for (int b = 0; b < TDBNavigator::kButtons; ++b) {
      tips << tab(0).navigator->ButtonAt(TDBNavigator::Button(b))->toolTip();
    }
    tips.removeDuplicates();
    QCOMPARE(tips.size(), int(TDBNavigator::kButtons));
    QCOMPARE(tab(0).navigator->ButtonAt(TDBNavigator::nbPost)->toolTip(),
             QString("把修改后的记录写入表文件"));
    QCOMPARE(tab(0).navigator->ButtonAt(TDBNavigator::nbRefresh)->toolTip(),
             QString("重新读取表文件（其他程序可能已修改过它）"));
  }

  void exportAllAndOneRow() {
    ShowTab(0);
    QAbstractItemModel* model = tab(0).grid->View()->model();
    QVERIFY(model->setData(model->index(0, 1), "  x  ", Qt::EditRole));
    tab(0).grid->setCurrentRow(3);
    tab(0).grid->View()->setColumnHidden(2, true);
    const QString file = dir->path() + "/skills.txt";

    TFileDialog::answers.push_back(TDialogAnswer::Confirm(file));
    Click("bsSkinButton12");
    QCOMPARE(main->SaveDialog1->Filter, QString("文本文件(*.txt)|*.txt"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("技能数据导出成功!!!"));
    const std::vector<uint8_t> bytes = Bytes(file.toStdString());
    const std::string text(bytes.begin(), bytes.end());
    // Stripped, without the hidden third column, the name in the table's own bytes.
    QCOMPARE(QByteArray::fromStdString(text.substr(0, text.find('\n') + 1)),
             QByteArray("1;x;3;5;-3;32767;0;;;0;7;50000;11;-50000;15;;;;\r\n"));
    QVERIFY(text.find("2;" + Gbk("屠龙刀") + ";3;") != std::string::npos);
    QCOMPARE(std::count(text.begin(), text.end(), '\n'), 6);
    QVERIFY(text.size() >= 3 && text.substr(text.size() - 3) == ";\r\n");

    // An existing file is replaced only when the user says so.
    messages.clear();
    answer = mrCancel;
    TFileDialog::answers.push_back(TDialogAnswer::Confirm(file));
    Click("bsSkinButton12");
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("文件已存在，是否覆盖？"));
    QCOMPARE(messages[0].buttons, TMsgButtons::mbOKCancel);
    answer = mrOk;

    // One row: every column, hidden ones too, unstripped, over the file without asking.
    messages.clear();
    tab(0).grid->setCurrentRow(0);
    TFileDialog::answers.push_back(TDialogAnswer::Confirm(file));
    Click(static_cast<QAbstractButton*>(nullptr), "N5");
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("技能数据导出成功!!!"));
    const auto row = Bytes(file.toStdString());
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(row.data()), qsizetype(row.size())),
             QByteArray("1;  x  ;0;3;5;-3;32767;0;;;0;7;50000;11;-50000;15;;;;\r\n"));

    // A file that cannot be written says why; nothing is reported done.
    messages.clear();
    TFileDialog::answers.push_back(TDialogAnswer::Confirm(dir->path() + "/none/x.txt"));
    Click("bsSkinButton12");
    QVERIFY(messages.isEmpty());
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("none/x.txt"), qPrintable(errors[0]));
  }

  void itemKindFilterAndItsNotes() {
    auto* kinds = Find<QComboBox>("ComboBoxFilterItemsMode");
    QCOMPARE(kinds->count(), 45);
    QCOMPARE(kinds->currentIndex(), -1);
    QCOMPARE(kinds->placeholderText(), QString("无"));
    auto* list = Find<QListWidget>("ListBoxItemsHint");
    auto* memo = Find<QPlainTextEdit>("MemoItemsHint");

    // Chosen before the tab was ever shown: the table opens, with no helmets in it.
    kinds->setCurrentIndex(16);
    QCOMPARE(kinds->currentText(), QString("15-头盔"));
    QVERIFY(dm->TableStdItems->Active());
    QCOMPARE(dm->TableStdItems->rowCount(), 0);
    QCOMPARE(list->count(), 4);
    QCOMPARE(memo->toPlainText(),
             QString("HP上限和攻击加速是防御上限和下限\nMP上限和作用延时是魔御上限和下限"));

    kinds->setCurrentIndex(24);  // 25-毒符: a list, no remarks
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->item(3)->text(), QString("5=护身符"));
    QVERIFY(memo->toPlainText().isEmpty());
    kinds->setCurrentIndex(2);  // 1-干肉: neither
    QCOMPARE(list->count(), 0);

    // Find, edits and the export see only the kind's records.
    ShowTab(2);
    kinds->setCurrentIndex(6);  // 5-武器1
    QAbstractItemModel* model = tab(2).grid->View()->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(tab(2).grid->FooterText(1), QString("2"));
    Find<QLineEdit>("EditItemsName")->setText("屠龙");
    Click("BtnFindItemName");
    QCOMPARE(dm->TableStdItems->RecNo(), 1);
    Click("BtnFindItemName");  // 裁决之杖屠龙刀 is of another kind
    QCOMPARE(dm->TableStdItems->RecNo(), 1);
    QVERIFY(dm->TableStdItems->Eof());
    const QString file = dir->path() + "/items.txt";
    TFileDialog::answers.push_back(TDialogAnswer::Confirm(file));
    Click("bsSkinButton7");
    const auto bytes = Bytes(file.toStdString());
    const std::string text(bytes.begin(), bytes.end());
    QCOMPARE(std::count(text.begin(), text.end(), '\n'), 2);
    QVERIFY(text.rfind("1;" + Gbk("屠龙刀") + ";5;", 0) != std::string::npos ||
            text.find("\n1;" + Gbk("屠龙刀") + ";5;") != std::string::npos);

    kinds->setCurrentIndex(7);  // 6-武器2: one record, the file's third
    QVERIFY(model->setData(model->index(0, 1), "裁决", Qt::EditRole));
    Click(Find<TDBNavigator>("bsSkinDBNavigator3")->ButtonAt(TDBNavigator::nbPost));
    QCOMPARE(Column(DbFolder() / "stditems.DB", "Name"),
             QStringList({"木剑", "屠龙刀", "裁决", "金创药(小量)"}));

    kinds->setCurrentIndex(0);  // 无: everything again, from the first, no notes
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(dm->TableStdItems->RecNo(), 0);
    QCOMPARE(list->count(), 0);
    QVERIFY(memo->toPlainText().isEmpty());

    messages.clear();
    kinds->setCurrentIndex(16);
    Click("bsSkinButton7");  // no helmets: nothing to export
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("没有可导出的数据，请复核！"));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
  }

  void printOpensThePreview() {
    ShowTab(1);
    QString shown;
    ModalInterceptor = [&](QDialog& dialog) {
      shown = dialog.metaObject()->className();
      return 0;
    };
    Click("bsSkinButton14");
    ModalInterceptor = nullptr;
    QCOMPARE(shown, QString("QPrintPreviewDialog"));
  }

  void colourPreview() {
    TOtherToolsPage& tools = *main->OtherToolsPage;
    main->Form().bsSkinPageControl1->setCurrentWidget(main->Form().bsSkinTabSheet2);
    QCoreApplication::processEvents();
    tools.TrackEditColor1->setFocus();
    tools.TrackEditColor1->setValue(248);
    QTest::keyClick(tools.TrackEditColor1, Qt::Key_Up);  // the keys step the value
    QCOMPARE(tools.TrackEditColor1->value(), 249);
    tools.TrackEditColor2->setValue(255);
    QCoreApplication::processEvents();
    const QImage label = tools.RzLabel1->grab().toImage();
    QCOMPARE(QColor(label.pixel(1, 1)), QColor(255, 0, 0));
    QCOMPARE(tools.RzLabel1->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    tools.TrackEditColor1->setValue(3);
    QCOMPARE(QColor(tools.RzLabel1->grab().toImage().pixel(1, 1)), QColor(128, 128, 0));
  }

  void itemDatabaseExtension() {
    TOtherToolsPage& tools = *main->OtherToolsPage;
    main->Form().bsSkinPageControl1->setCurrentWidget(main->Form().bsSkinTabSheet2);
    QCoreApplication::processEvents();
    QVERIFY(tools.ReorderItems);
    QVERIFY(!tools.bsSkinButton1->isEnabled());
    QTest::keyClicks(tools.bsSkinFileEdit1, "/tmp");
    QVERIFY(!tools.bsSkinButton1->isEnabled());  // typing does not enable it

    TSelectDirectoryDialog::answers.push_back(TDialogAnswer::Cancel());
    tools.bsSkinFileEdit1ButtonClick();
    QVERIFY(!tools.bsSkinButton1->isEnabled());
    QCOMPARE(main->bsSkinSelectDirectoryDialog1->Title, QString("选择保存文件路径"));

    // A folder that cannot be written: reported; the run can be made again.
    TSelectDirectoryDialog::answers.push_back(TDialogAnswer::Confirm(dir->path() + "/missing"));
    tools.bsSkinFileEdit1ButtonClick();
    Click(tools.bsSkinButton1);
    QCOMPARE(errors.size(), 1);
    QVERIFY(!tools.bsSkinCheckRadioBox4->isEnabled());
    QVERIFY(tools.bsSkinButton1->isEnabled());

    fs::create_directories(Root() / "out");
    TSelectDirectoryDialog::answers.push_back(TDialogAnswer::Confirm(Text(Root() / "out")));
    tools.bsSkinFileEdit1ButtonClick();
    Click(tools.bsSkinButton1);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("物品数据库扩展完成！"));
    QVERIFY(!tools.bsSkinButton1->isEnabled());
    QVERIFY(tools.bsSkinCheckRadioBox4->isEnabled());
    QVERIFY(dm->TableStdItems->Active());
    const fs::path made = Root() / "out" / "NewStdItems.DB";
    // Renumbered densely in the order of the old numbers (0, 1, 5, 9), highest first.
    QCOMPARE(Column(made, "Idx"), QStringList({"3", "2", "1", "0"}));
    QCOMPARE(Column(made, "Name"),
             QStringList({"金创药(小量)", "裁决之杖屠龙刀", "屠龙刀", "木剑"}));
    QCOMPARE(Column(made, "Desc"), QStringList(4, ""));
  }

  void theServerFolderIsAskedForOnce() {
    QSettings("Ardentry", "Ardentry").clear();
#ifdef Q_OS_WIN
    // There a server stands in D:\MirServer\ until another folder is chosen; with none at
    // all, it is asked for as elsewhere.
    QCOMPARE(ArdentryShare::ServerRootDir(), QString("D:\\MirServer\\"));
    ArdentryShare::SetServerRootDir("");
#endif
    ShowTab(0);
    QVERIFY(Placeholder(0).contains("服务器文件夹"));
    TSelectDirectoryDialog::answers.push_back(TDialogAnswer::Cancel());
    Click("BtnMagicBaseBak");
    QVERIFY(messages.isEmpty() && TFileDialog::answers.empty());

    TSelectDirectoryDialog::answers.push_back(TDialogAnswer::Confirm(dir->path()));
    TFileDialog::answers.push_back(TDialogAnswer::Cancel());
    Click("BtnMagicBaseBak");
    QCOMPARE(ArdentryShare::ServerRootDir(), dir->path());
    QVERIFY(TFileDialog::answers.empty());  // went on to the save dialog
    QVERIFY(Find<QLabel>("LabelServerRootDir")->text().contains(dir->path()));
    QVERIFY(dm->TableMagic->Active());  // the shown tab's table is read from there
    QVERIFY(errors.isEmpty());
  }
};

int main(int argc, char** argv) {
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  TArdentryApplication app(argc, argv);
  // The texts these tests expect are the Chinese ones.
  uilanguage::Use("ardentry", uilanguage::kChinese);
  ApplySkin(app);
  TestDatabasePage test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_database_page.moc"
