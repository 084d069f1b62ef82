// The main window and its image-library page, driven as a user would, under a real X server.
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "AboutUnit.h"
#include "AddOneWil.h"
#include "AddWil.h"
#include "ArdentryApp.h"
#include "ByteIO.h"
#include "ConvertWil.h"
#include "DelWil.h"
#include "Language.h"
#include "LibraryBuilder.h"
#include "Main.h"
#include "NewWil.h"
#include "OutWil.h"
#include "PathText.h"
#include "ScratchMount.h"
#include "SystemPalette.h"
#include "ThumbnailGrid.h"
#include "ui_AboutUnit.h"
#include "ui_AddOneWil.h"
#include "ui_AddWil.h"
#include "ui_ConvertWil.h"
#include "ui_DelWil.h"
#include "ui_Main.h"
#include "ui_NewWil.h"
#include "ui_OutWil.h"

using namespace fixtures;

namespace {

const char* kLibraryButtons[] = {"btnup",     "btndown",     "BtnJump",  "BtnAutoPlay",
                                 "btnstop",   "btninput",    "BtnOut",   "btnAdd",
                                 "btndelete", "btnallinput", "btnallOut"};

// Entry colour 20 of the test palette.
constexpr QRgb kEntryColour = 0xFF14EB0A;

RawEntry Solid(int16_t w, int16_t h, int16_t x = 0, int16_t y = 0, uint8_t index = 20) {
  return {w, h, x, y, std::vector<uint8_t>(size_t(w) * h, index)};
}

}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir;
  std::unique_ptr<TFrmMain> main;
  QList<TSkinMessage::Shown> messages;
  QStringList errors;

  fs::path Path(const char* name) { return fs::path(dir.path().toStdString()) / name; }
  // A path as text with Qt's separators, which on Windows stand for either of the system's.
  static QString Separated(const std::string& text) {
    return QDir::fromNativeSeparators(QString::fromStdString(text));
  }
  static QString Separated(const fs::path& path) { return Separated(filesafe::PathText(path)); }
  Ui::TFrmMain& ui() { return main->Form(); }
  template <typename T = QWidget>
  T* Find(const char* name) {
    return main->findChild<T*>(name);
  }

  void OpenLibrary(const fs::path& path) {
    TFileDialog::answers.push_back(TDialogAnswer::Confirm(QString::fromStdString(path.string())));
    main->EditFileNameButtonClick();
  }
  // Starts a run of the shown dialog and, while it lets events through (the second time),
  // presses Start again, closes the dialog and presses Exit. True when the dialog stayed.
  static bool StopMidRun(QDialog& dialog, QPushButton* start, QPushButton* exit) {
    bool stayedOpen = false;
    dialog.show();
    QTimer::singleShot(0, &dialog, [&] {
      QTimer::singleShot(0, &dialog, [&] {
        start->click();
        dialog.close();
        stayedOpen = dialog.isVisible();
        exit->click();
      });
    });
    start->click();
    return stayedOpen;
  }
  // A library of n entries, each 4 x 4 with offsets (i, -i).
  fs::path Library(int n, const char* name = "lib.wil") {
    RawLibrary lib;
    for (int i = 0; i < n; ++i) lib.entries.push_back(Solid(4, 4, int16_t(i), int16_t(-i)));
    WriteRawLibrary(Path(name), lib);
    return Path(name);
  }
  // The bounding box of the pixels painted in the entry's colour.
  QRect EntryPixels() {
    const QImage image = ui().PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == kEntryColour) box |= QRect(x, y, 1, 1);
      }
    }
    return box;
  }

 private slots:
  void init() {
    messages.clear();
    errors.clear();
    TSkinMessage::responder = [this](const TSkinMessage::Shown& shown) {
      messages << shown;
      return int(mrOk);
    };
    TArdentryApplication::ErrorBox = [this](const QString& text) { errors << text; };
    QSettings("Ardentry", "Ardentry").clear();
    main = std::make_unique<TFrmMain>();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
  }
  void cleanup() {
    main.reset();
    TFileDialog::answers.clear();
    TInputDialog::answers.clear();
  }

  void startsOnTheLibraryPageWithNothingEnabled() {
    QCOMPARE(main->windowTitle(), QString("Ardentry"));
    QCOMPARE(ui().bsSkinPageControl1->currentWidget(), ui().bsSkinTabSheet3);
    for (int tab : {0, 1, 2}) QVERIFY(ui().bsSkinPageControl1->isTabVisible(tab));
    QCOMPARE(ui().bsSkinPageControl1->tabText(0), QString("数据库管理"));
    QCOMPARE(ui().bsSkinPageControl1->tabText(1), QString("图库"));
    QCOMPARE(ui().bsSkinPageControl1->tabText(2), QString("其他工具"));
    for (const char* name : kLibraryButtons) QVERIFY2(!Find(name)->isEnabled(), name);
    QVERIFY(ui().btnCreate->isEnabled());  // a first library is made with none open
    QVERIFY(ui().btnx->isEnabled());
    QVERIFY(ui().btny->isEnabled());
    QVERIFY(!main->bsSkinButtonLabel1->isVisible());
    QCOMPARE(main->Timer1->interval(), 200);
    QVERIFY(!main->Timer1->isActive());
    QVERIFY(ui().rb100->isChecked());
    QCOMPARE(ui().DrawGrid1->model()->rowCount(), 1);
    QCOMPARE(main->OpenDialog1->Title, QString("打开文件"));
    QCOMPARE(main->bsSkinSelectDirectoryDialog1->Title, QString("选择保存文件路径"));
    QCOMPARE(main->SavePictureDialog1->Title, QString("保存图片"));
  }

  void opensEachLayout_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("colours");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("writable");
    QTest::newRow("FileType 0") << 0 << "ZEV2 格式(1)"
                                << "颜色(256)" << 3 << true;
    QTest::newRow("FileType 1") << 1 << "ZEV2 格式(2)"
                                << "颜色(65536)" << 3 << true;
    QTest::newRow("FileType 2") << 2 << "EI3 格式(2)"
                                << "颜色(0)" << 2 << true;
    // Without the Hair.wil its palette comes from.
    QTest::newRow("wis") << 3 << "WIS 格式"
                         << "颜色(256)" << 1 << false;
  }
  void opensEachLayout() {
    QFETCH(int, layout);
    fs::path p;
    if (layout <= 1) {
      RawLibrary lib{.fileType = layout, .colorCount = layout == 0 ? 256 : 0x10000};
      for (int i = 0; i < 13; ++i) lib.entries.push_back(Solid(4, 4));
      if (layout == 1)
        for (auto& e : lib.entries) e.pixels.resize(32);
      p = Path("lib.wil");
      WriteRawLibrary(p, lib);
    } else if (layout == 2) {
      std::vector<RleEntry> entries(7, {.width = 1, .height = 1, .stream = RleStream({{5}}, true)});
      p = Path("ei.wil");
      WriteRleLibrary(p, entries, 2);
    } else {
      // After another library: nothing of its labels stays.
      WriteRleLibrary(Path("ei.wil"), {{.width = 1, .height = 1, .stream = RleStream({{5}}, true)}},
                      0, -100653312);
      OpenLibrary(Path("ei.wil"));
      p = Path("m.wis");
      WriteWis(p, {{.width = 4, .height = 1, .data = {1, 2, 3, 4}}});
    }
    OpenLibrary(p);
    QVERIFY(main->Library().IsOpen());
    QTEST(ui().Labeltype->text(), "type");
    QTEST(ui().LabelColorCount->text(), "colours");
    QTEST(ui().DrawGrid1->model()->rowCount(), "rows");
    QCOMPARE(ui().LabelIndex->text(), QString("0/%1").arg(main->Library().ImageCount - 1));
    QFETCH(bool, writable);
    for (const char* name : {"btnallinput", "btninput", "btnAdd", "btndelete", "btnx", "btny"}) {
      QCOMPARE(Find(name)->isEnabled(), writable);
      // A disabled one says why.
      QCOMPARE(Find(name)->toolTip().contains("不能修改这个库"), !writable);
    }
    for (const char* name :
         {"btnallOut", "BtnOut", "BtnJump", "btnstop", "BtnAutoPlay", "btnCreate"}) {
      QVERIFY2(Find(name)->isEnabled(), name);
    }
    QVERIFY(!ui().btnup->isEnabled());
    QCOMPARE(ui().btndown->isEnabled(), main->Library().ImageCount > 1);
  }

  void refusesWhatIsNotALibrary() {
    WriteFile(Path("junk.wil"), std::vector<uint8_t>(200, 9));
    OpenLibrary(Path("junk.wil"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("文件受保护或已损坏！"));
    QVERIFY(messages[0].type == TMsgDlgType::mtInformation);
    QVERIFY(!main->Library().IsOpen());
  }

  void damagedLibrariesShowWhatTheIndexHolds() {
    // A count of a billion with three entries listed: three cells, and the count is named.
    RawLibrary lib{.imageCount = 1000000000};
    for (int i = 0; i < 3; ++i) lib.entries.push_back(Solid(4, 4, int16_t(i)));
    WriteRawLibrary(Path("huge.wil"), lib);
    OpenLibrary(Path("huge.wil"));
    QVERIFY(main->Library().IsOpen());
    QCOMPARE(ui().DrawGrid1->model()->rowCount(), 1);
    QCOMPARE(ui().LabelIndex->text(), QString("0/2"));
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].type == TMsgDlgType::mtWarning);
    QVERIFY2(messages[0].text.contains("记有 1000000000 个条目"), qPrintable(messages[0].text));
    QVERIFY(main->LabelLibraryState->text().contains("记有 1000000000 个条目"));
    main->FillInfo(2);
    QVERIFY(!ui().btndown->isEnabled());

    // Without its index nothing can be shown, and the index is named.
    lib.imageCount.reset();
    lib.writeIndex = false;
    WriteRawLibrary(Path("noindex.wil"), lib);
    OpenLibrary(Path("noindex.wil"));
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[1].text.contains("noindex.WIX"), qPrintable(messages[1].text));
    QCOMPARE(ui().DrawGrid1->model()->rowCount(), 1);
    QVERIFY(!ui().DrawGrid1->model()->flags(ui().DrawGrid1->model()->index(0, 0)));
  }

  void opensAtItsDesignedSizeInTheMiddleOfTheScreen() {
    QCOMPARE(main->size(), QSize(668, 509 + main->menuBar()->height()));
    QCOMPARE(ui().ScrollBox1->size(), QSize(419, 279));
    QCOMPARE(ui().PaintBox1->size(), QSize(414, 274));
    const QPoint middle = main->screen()->availableGeometry().center();
    QVERIFY((main->frameGeometry().center() - middle).manhattanLength() <= 2);
  }

  void remembersTheWindowAndTheLastLibraries() {
    main->setGeometry(40, 30, 800, 600);
    QTRY_COMPARE(main->geometry(), QRect(40, 30, 800, 600));
    std::vector<fs::path> libraries;
    for (int i = 0; i < 9; ++i) {
      const std::string name = "lib" + std::to_string(i) + ".wil";
      libraries.push_back(Library(1, name.c_str()));
      OpenLibrary(libraries.back());
    }
    OpenLibrary(libraries[3]);  // again: moves to the front, once
    main->close();
    main = std::make_unique<TFrmMain>();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    QCOMPARE(main->geometry(), QRect(40, 30, 800, 600));

    QMenu* recent = ui().EditFileNameButton->menu();
    QVERIFY(recent);
    emit recent->aboutToShow();
    QStringList shown;
    for (QAction* action : recent->actions()) shown << QFileInfo(action->text()).fileName();
    QCOMPARE(shown, QStringList({"lib3.wil", "lib8.wil", "lib7.wil", "lib6.wil", "lib5.wil",
                                 "lib4.wil", "lib2.wil", "lib1.wil"}));
    recent->actions()[1]->trigger();
    QCOMPARE(Separated(ui().EditFileName->text().toStdString()), Separated(libraries[8]));
    QVERIFY(main->Library().IsOpen());

    // The chooser starts in the last library's folder (a cancelled choice keeps it).
    TFileDialog::answers.push_back(TDialogAnswer::Cancel());
    main->EditFileNameButtonClick();
    QCOMPARE(main->OpenDialog1->FileName, dir.path());
  }

  void opensDroppedLibrariesAndTheDataFileOfAnIndex() {
    const fs::path library = Library(5);
    WriteFile(Path("note.txt"), {1});
    struct Case {
      const char* file;
      bool accepted;
    };
    for (Case c : {Case{"note.txt", false}, Case{"lib.WIX", true}, Case{"lib.wil", true}}) {
      main->Library().Close();
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Path(c.file).string()))});
      QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(main.get(), &enter);
      QCOMPARE(enter.isAccepted(), c.accepted);
      if (!c.accepted) continue;
      QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(main.get(), &drop);
      QTRY_VERIFY2(main->Library().IsOpen(), c.file);
      QCOMPARE(Separated(main->Library().FileName), Separated(library));
      QCOMPARE(ui().LabelIndex->text(), QString("0/4"));
    }
  }

  void fileDialogFiltersNameEachKindOnce() {
    struct Case {
      const char* filter;
      const char* qt;
    };
    // The pictures offered are those the imports read: no metafiles, which they refuse.
    for (Case c : {Case{kPictureFilter,
                        "All pictures (*.bmp *.ico *.png *.jpg *.jpeg *.gif);;Bitmaps (*.bmp);;"
                        "Icons (*.ico);;PNG, JPEG and GIF (*.png *.jpg *.jpeg *.gif)"},
                   Case{"Wil/Wis File(*.*)|*.*", "Wil/Wis File(*.*)"},
                   Case{"All files|*.*", "All files (*.*)"},
                   Case{"数据文件(*.DB)|*.DB", "数据文件(*.DB)"}}) {
      QCOMPARE(QtFileFilter(c.filter), QString::fromUtf8(c.qt));
    }
  }

  // The skin's button look is for our buttons: Qt's own file dialog keeps its tool buttons.
  // They are measured against a sheet that only colours every widget, as the skin does: the
  // Windows style then leaves coloured tool buttons to the sheet, 3 pixels larger.
  void theSkinLeavesTheFileDialogsToolbarAlone() {
    const auto toolButtonSizes = [this] {
      QFileDialog dialog(main.get());
      dialog.setOption(QFileDialog::DontUseNativeDialog);
      dialog.show();
      QList<QSize> sizes;
      for (QToolButton* b : dialog.findChildren<QToolButton*>()) sizes << b->sizeHint();
      return sizes;
    };
    const QList<QSize> skinned = toolButtonSizes();
    const QString skin = qApp->styleSheet();
    qApp->setStyleSheet("QWidget { background-color: #e8edf2; }");
    const QList<QSize> coloured = toolButtonSizes();
    ApplySkin(*qApp);
    QCOMPARE(qApp->styleSheet(), skin);
    QVERIFY(!coloured.isEmpty());
    QCOMPARE(skinned, coloured);
  }

  void thePreviewFollowsTheWindowAndNeverLosesAnEntry() {
    WriteRawLibrary(Path("p.wil"), {.entries = {Solid(20, 10), Solid(600, 20), Solid(2000, 1)}});
    OpenLibrary(Path("p.wil"));
    QCOMPARE(EntryPixels(), QRect(197, 132, 20, 10));
    main->resize(768, 609);
    QTRY_COMPARE(ui().PaintBox1->size(), ui().ScrollBox1->size() - QSize(5, 5));
    const QSize surface = ui().PaintBox1->size();
    QCOMPARE(EntryPixels().center(),
             QRect((surface.width() - 20) / 2, (surface.height() - 10) / 2, 20, 10).center());

    // A fixed zoom makes the surface as large as the scaled entry.
    main->FillInfo(1);
    QCOMPARE(ui().PaintBox1->size(), QSize(600, 20));
    // Auto Zoom shrinks a long thin entry but keeps a pixel of its height.
    ui().rbauto->click();
    main->FillInfo(2);
    QVERIFY(EntryPixels().height() >= 1);
    QVERIFY(EntryPixels().width() > 100);
  }

  void aFailedOpenLeavesNothingOfThePreviousLibrary() {
    OpenLibrary(Library(20));
    ui().rb800->click();
    main->FillInfo(7);
    QVERIFY(!EntryPixels().isEmpty());
    WriteFile(Path("junk.wil"), std::vector<uint8_t>(200, 9));
    OpenLibrary(Path("junk.wil"));
    QCOMPARE(messages.value(0).text, QString("文件受保护或已损坏！"));
    for (QLabel* label : {ui().Labeltype, ui().LabelSize, ui().LabelIndex, ui().LabelX, ui().LabelY,
                          ui().LabelColorCount}) {
      QVERIFY2(label->text().isEmpty(), qPrintable(label->objectName()));
    }
    for (const char* name : kLibraryButtons) QVERIFY2(!Find(name)->isEnabled(), name);
    QCOMPARE(ui().DrawGrid1->model()->rowCount(), 1);
    QCOMPARE(main->CurrentEntry, 0);
    QVERIFY(EntryPixels().isEmpty());
    QCOMPARE(ui().PaintBox1->size(), ui().ScrollBox1->size() - QSize(5, 5));

    // A folder is said to be one, and nothing stays open either.
    OpenLibrary(Library(3));
    OpenLibrary(Path(""));
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[1].text.contains("是文件夹"), qPrintable(messages[1].text));
    QVERIFY(!main->Library().IsOpen());
    QVERIFY(ui().LabelIndex->text().isEmpty());
  }

  void readOnlyLibrariesAreShownAndNeverChanged() {
    const fs::path medium = Path("medium");
    ScratchMount disk(medium, "1m");
    if (!disk.Mounted()) QSKIP("cannot mount a tmpfs here");
    RawLibrary lib;
    for (int i = 0; i < 3; ++i) lib.entries.push_back(Solid(4, 4, int16_t(i)));
    WriteRawLibrary(medium / "ro.wil", lib);
    QVERIFY(disk.MakeReadOnly());
    OpenLibrary(medium / "ro.wil");
    QVERIFY(main->Library().IsOpen());
    QVERIFY(main->LabelLibraryState->text().contains("只读"));
    main->FillInfo(2);
    QCOMPARE(ui().LabelX->text(), QString("2"));
    // Every button that would change it is disabled and says why.
    for (const char* name : {"btnallinput", "btninput", "btnAdd", "btndelete", "btnx", "btny"}) {
      QVERIFY2(!Find(name)->isEnabled(), name);
      QVERIFY2(Find(name)->toolTip().contains("是只读的"), name);
    }
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("5"));
    QMetaObject::invokeMethod(main.get(), "btnxClick", Qt::QueuedConnection);
    QTRY_COMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("是只读的"), qPrintable(errors[0]));
  }

  void aChangeByAnotherProgramIsShownAndOursRefused() {
    const fs::path p = Library(4);
    OpenLibrary(p);
    main->FillInfo(3);
    {
      imagelib::TWIL other;  // as another program would, with a file of its own
      other.FileName = p.string();
      other.Open();
      for (int i = 0; i < 8; ++i) QVERIFY(other.AppendEmpty());
    }
    const auto bytes = ReadFile(p);
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("5"));
    QTest::mouseClick(ui().btnx, Qt::LeftButton);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("已被另一个程序修改"), qPrintable(errors[0]));
    QCOMPARE(ReadFile(p), bytes);
    QCOMPARE(ui().LabelIndex->text(), QString("3/11"));
    QCOMPARE(ui().DrawGrid1->model()->rowCount(), 3);
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("5"));
    ui().btnx->click();  // now it goes through
    QCOMPARE(ui().LabelX->text(), QString("5"));
  }

  void fixedZoomGrowsTheSurface() {
    WriteRawLibrary(Path("big.wil"), {.entries = {Solid(300, 200)}});
    OpenLibrary(Path("big.wil"));
    ui().rb200->click();
    QCOMPARE(ui().PaintBox1->size(), QSize(600, 400));
    QCOMPARE(ui().LabelSize->text(), QString("600*400"));
    QCOMPARE(EntryPixels(), QRect(1, 1, 599, 399));
  }

  void offsetsPlaceTheEntryFromTheCentre() {
    WriteRawLibrary(Path("off.wil"), {.entries = {Solid(20, 10, -20, -45)}});
    OpenLibrary(Path("off.wil"));
    ui().checkboxXY->click();
    QCOMPARE(ui().PaintBox1->size(), QSize(414, 274));
    QCOMPARE(EntryPixels(), QRect(187, 92, 20, 10));
    ui().checkboxXY->click();  // centred instead
    QCOMPARE(EntryPixels(), QRect(197, 132, 20, 10));
  }

  void autoZoomFitsLargeEntries() {
    WriteRawLibrary(Path("huge.wil"), {.entries = {Solid(828, 274)}});
    OpenLibrary(Path("huge.wil"));
    ui().rbauto->click();
    QCOMPARE(main->PreviewScale, 0.5);
    QCOMPARE(EntryPixels(), QRect(1, 1, 413, 137));
  }

  void blankSkipsEntriesSmallerThanTwoPixels() {
    WriteRawLibrary(Path("b.wil"),
                    {.entries = {Solid(4, 4), Solid(1, 1), Solid(1, 1), Solid(5, 5)}});
    OpenLibrary(Path("b.wil"));
    ui().CheckBoxjump->click();
    main->FillInfo(1);
    QCOMPARE(main->CurrentEntry, 3);
    QCOMPARE(ui().LabelIndex->text(), QString("1/3"));
    QCOMPARE(ui().LabelSize->text(), QString("5*5"));
    QCOMPARE(ui().DrawGrid1->currentIndex(), ui().DrawGrid1->model()->index(0, 3));
  }

  // Jump reads the number at the start of the text; a text without one, or an entry the
  // library does not hold, is said so and the entry shown stays.
  void jumpReadsTheNumberAtTheStart() {
    OpenLibrary(Library(20));
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("12abc"));
    ui().BtnJump->click();
    QCOMPARE(main->CurrentEntry, 12);
    QVERIFY(messages.isEmpty());
    for (const auto& [typed, says] :
         std::vector<std::pair<QString, QString>>{{"abc", "“abc”不是条目编号"},
                                                  {"20", "没有条目 20：此图库的条目为 0 到 19"},
                                                  {"-1", "没有条目 -1：此图库的条目为 0 到 19"}}) {
      messages.clear();
      TInputDialog::answers.push_back(TDialogAnswer::Confirm(typed));
      ui().BtnJump->click();
      QCOMPARE(main->CurrentEntry, 12);
      QCOMPARE(messages.size(), 1);
      QCOMPARE(messages[0].text, says);
    }
  }

  // The X and Y dialogs start at the entry's own offsets: OK alone changes nothing.
  void offsetDialogsStartAtTheEntrysOffsets() {
    const fs::path p = Library(3);
    OpenLibrary(p);
    main->FillInfo(2);  // offsets 2, -2
    const auto before = ReadFile(p);
    TInputDialog::answers.push_back(TDialogAnswer::Keep());
    ui().btnx->click();
    TInputDialog::answers.push_back(TDialogAnswer::Keep());
    ui().btny->click();
    QVERIFY(TInputDialog::answers.empty());
    QCOMPARE(ui().LabelX->text(), QString("2"));
    QCOMPARE(ui().LabelY->text(), QString("-2"));
    QCOMPARE(ReadFile(p), before);
    // The real dialog starts at the offset too.
    QString shown;
    QTimer::singleShot(0, [&] {
      if (auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
        shown = d->textValue();
        d->reject();
      }
    });
    ui().btny->click();
    QCOMPARE(shown, QString("-2"));
    QCOMPARE(ReadFile(p), before);
  }

  // An input dialog is wide enough for its title beside the title bar's icon and buttons
  // (about a bar's height each), in a language whose titles run long.
  void inputDialogsAreWideEnoughForTheirTitles() {
    const QString title = "Change the picture abscissa of the entry shown ";
    int width = 0, needed = 0;
    QTimer::singleShot(0, [&] {
      if (auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
        width = d->width();
        needed = d->fontMetrics().horizontalAdvance(d->windowTitle()) +
                 3 * d->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, d);
        d->reject();
      }
    });
    QString value = "1";
    QVERIFY(!main->InputDialog->InputQuery(title, "X:", value));
    QVERIFY2(width >= needed, qPrintable(QString("%1 of %2").arg(width).arg(needed)));
  }

  void offsetsAreWrittenAsTheirLow16Bits() {
    const fs::path p = Library(3);
    OpenLibrary(p);
    main->FillInfo(2);
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("70000"));
    ui().btnx->click();
    QCOMPARE(ui().LabelX->text(), QString("4464"));
    const auto bytes = ReadFile(p);
    const int32_t entry = filesafe::LoadI32(ReadFile(Path("lib.WIX")).data() + 48 + 8);
    QCOMPARE(filesafe::LoadI16(bytes.data() + entry + 4), int16_t(4464));

    TInputDialog::answers.push_back(TDialogAnswer::Confirm("12,5"));
    ui().btny->click();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("请输入正确的格式"));
    QCOMPARE(ReadFile(p), bytes);
  }

  void offsetsBeforeAnyLibraryChangeNothing() {
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("5"));
    ui().btnx->click();
    QVERIFY(TInputDialog::answers.empty());  // it asked
    QVERIFY(messages.isEmpty());
    QVERIFY(errors.isEmpty());
  }

  void errorsReachOneErrorBox() {
    WriteWis(Path("m.wis"), {{.width = 4, .height = 1, .data = {1, 2, 3, 4}}});
    OpenLibrary(Path("m.wis"));
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("5"));
    // The button is disabled on such a library; its handler, run from the event loop, fails.
    QMetaObject::invokeMethod(main.get(), "btnxClick", Qt::QueuedConnection);
    QTRY_COMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("不能修改"), qPrintable(errors[0]));
  }

  void autoplayStopsAtTheLastEntry() {
    OpenLibrary(Library(3));
    ui().BtnAutoPlay->click();
    QTRY_VERIFY_WITH_TIMEOUT(!main->Timer1->isActive(), 3000);
    QCOMPARE(main->CurrentEntry, 2);
    ui().BtnAutoPlay->click();  // on the last entry: stops at the first tick
    QTest::qWait(300);
    QVERIFY(!main->Timer1->isActive());
    QCOMPARE(main->CurrentEntry, 2);
  }

  void pagingAndTheGrid() {
    OpenLibrary(Library(8));
    ui().btndown->click();
    QCOMPARE(main->CurrentEntry, 1);
    ui().btnup->click();
    ui().btnup->click();
    QCOMPARE(main->CurrentEntry, 0);
    // Selecting a cell, by mouse or keys, shows its entry.
    ui().DrawGrid1->setFocus();
    QTest::keyClick(ui().DrawGrid1, Qt::Key_Down);
    QCOMPARE(main->CurrentEntry, 6);
    QCOMPARE(ui().LabelX->text(), QString("6"));
    QTest::keyClick(ui().DrawGrid1, Qt::Key_Right);
    QCOMPARE(main->CurrentEntry, 7);
    QVERIFY(!ui().btndown->isEnabled());
    QTest::keyClick(ui().DrawGrid1, Qt::Key_Right);  // an empty cell shows nothing new
    QCOMPARE(main->CurrentEntry, 7);
    // Keys never put the selection on a cell without an entry.
    const QModelIndex last = ui().DrawGrid1->model()->index(1, 1);
    for (auto [key, modifiers] :
         {std::pair{Qt::Key_End, Qt::ControlModifier}, std::pair{Qt::Key_End, Qt::NoModifier},
          std::pair{Qt::Key_Right, Qt::NoModifier}}) {
      QTest::keyClick(ui().DrawGrid1, key, modifiers);
      QCOMPARE(ui().DrawGrid1->currentIndex(), last);
    }
    QTest::keyClick(ui().DrawGrid1, Qt::Key_Up);
    QTest::keyClick(ui().DrawGrid1, Qt::Key_End);
    QTest::keyClick(ui().DrawGrid1, Qt::Key_Down);  // no entry below the end of row 0
    QCOMPARE(main->CurrentEntry, TThumbnailModel::EntryOf(ui().DrawGrid1->currentIndex()));
  }

  void anEmptyLibraryShowsOnePixel() {
    OpenLibrary(Library(0));
    QCOMPARE(ui().DrawGrid1->model()->rowCount(), 1);
    QCOMPARE(main->Library().GetBitmap(0)->Width(), 1);  // the picture shown is 1 x 1
    QCOMPARE(main->Library().GetBitmap(0)->Height(), 1);
    QVERIFY(!ui().btnup->isEnabled());
    QVERIFY(ui().btndown->isEnabled());
    ui().btndown->click();
    QCOMPARE(main->CurrentEntry, 0);
  }

  void openingAnotherLibraryReplacesTheFirst() {
    OpenLibrary(Library(8, "a.wil"));
    main->FillInfo(7);
    OpenLibrary(Library(2, "b.wil"));
    QCOMPARE(main->CurrentEntry, 0);
    QCOMPARE(ui().LabelIndex->text(), QString("0/1"));
    QCOMPARE(ui().DrawGrid1->model()->rowCount(), 1);
  }

  void exportDialogChecksItsFieldsAndClampsTheRange() {
    OpenLibrary(Library(10));
    const QString out = dir.path() + "/export";
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmOutWil&>(dialog).Form();
      [&] {
        QCOMPARE(f.editBegin->text(), QString("0"));
        QCOMPARE(f.EditEnd->text(), QString("9"));
        QVERIFY(f.EditPicPath->text().isEmpty());
        f.editBegin->setText("1x");
        f.btninput->click();
        f.editBegin->setText("-5");
        f.EditEnd->setText("99999");
        f.btninput->click();
        f.EditPicPath->setText(out);
        f.btninput->click();
      }();
      return dialog.result();
    };
    ui().btnallOut->click();
    ModalInterceptor = nullptr;
    QStringList texts;
    for (const auto& m : messages) texts << m.text;
    QCOMPARE(texts, QStringList({"请输入正确的编号", "请输入导出的位置！", "批量导出图片成功！"}));
    QVERIFY(QFile::exists(out + "/000000.bmp"));
    QVERIFY(QFile::exists(out + "/000009.bmp"));
    QVERIFY(!QFile::exists(out + "/000010.bmp"));
    QVERIFY(QFile::exists(out + "/Placements/000009.txt"));
  }

  void exportAsPngWritesPngPictures() {
    OpenLibrary(Library(2));
    const QString out = dir.path() + "/png";
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmOutWil&>(dialog).Form();
      f.EditPicPath->setText(out);
      f.CheckBoxPng->setChecked(true);
      f.btninput->click();
      return dialog.result();
    };
    ui().btnallOut->click();
    ModalInterceptor = nullptr;
    const QImage png(out + "/000001.png", "PNG");
    QCOMPARE(png.size(), QSize(4, 4));
    QCOMPARE(png.pixel(0, 0), kEntryColour);
    QVERIFY(!QFile::exists(out + "/000001.bmp"));
    QVERIFY(QFile::exists(out + "/Placements/000001.txt"));
  }

  void aLibraryWithoutItsIndexIsOfferedARepair() {
    const fs::path lib = Library(3, "lost.wil");
    fs::remove(Path("lost.WIX"));
    TSkinMessage::responder = [this](const TSkinMessage::Shown& shown) {
      messages << shown;
      return int(shown.buttons == TMsgButtons::mbYesNo ? mrYes : mrOk);
    };
    OpenLibrary(lib);
    QCOMPARE(main->Library().ListedCount(), 3);
    QVERIFY(main->Library().IndexProblem().empty());
    QCOMPARE(ui().LabelIndex->text(), QString("0/2"));  // the last entry is 2
    QVERIFY(messages.size() >= 3);
    QVERIFY2(messages.last().text.contains("找到条目：3 个"), qPrintable(messages.last().text));
    QVERIFY(fs::exists(Path("lost.WIX")));
  }

  void compactAndConvertFromTheFileMenu() {
    RawLibrary gaps{.entries = {Solid(4, 4, 1, 2), Solid(4, 2, 3, 4)}, .gapAfterEntry = 10};
    WriteRawLibrary(Path("gaps.wil"), gaps);
    OpenLibrary(Path("gaps.wil"));
    Find<QAction>("actCompact")->trigger();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("已压缩：节省 20 字节"));
    QCOMPARE(fs::file_size(Path("gaps.wil")), uint64_t(1080 + 24 + 16));
    Find<QAction>("actCompact")->trigger();
    QCOMPARE(messages[1].text, QString("无可节省：库的每个字节都有索引指向"));

    const QString dest = dir.path() + "/gaps2.wil";
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmConvertWil&>(dialog).Form();
      [&] {
        QVERIFY(f.EditDest->text().endsWith("gaps-converted.wil"));
        f.EditDest->setText(dest);
        f.ComboType->setCurrentIndex(2);
        QCOMPARE(f.ComboColors->currentText(), QString("65536"));
        QVERIFY(!f.ComboColors->isEnabled());
        f.btninput->click();
      }();
      return dialog.result();
    };
    Find<QAction>("actConvert")->trigger();
    ModalInterceptor = nullptr;
    QCOMPARE(messages.last().text, QString("已转换：2 个条目"));
    imagelib::TWIL converted;
    converted.FileName = dest.toStdString();
    converted.Open();
    QCOMPARE(converted.FileType, 2);
    QCOMPARE(converted.ListedCount(), 2);
    converted.DecodeEntry(1);
    QCOMPARE(converted.px, 3);
  }

  void aRunningExportCanBeStoppedButNotClosed() {
    OpenLibrary(Library(50));
    bool stayedOpen = false;
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmOutWil&>(dialog).Form();
      f.EditPicPath->setText(dir.path() + "/stopped");
      stayedOpen = StopMidRun(dialog, f.btninput, f.BtnOut);  // Start and closing do nothing
      return dialog.result();
    };
    ui().btnallOut->click();
    ModalInterceptor = nullptr;
    QVERIFY(stayedOpen);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].text.startsWith("导出已停止"), qPrintable(messages[0].text));
    QVERIFY(!QFile::exists(dir.path() + "/stopped/000049.bmp"));
  }

  void leadOutSavesTheShownEntry() {
    OpenLibrary(Library(5));
    main->FillInfo(3);
    TFileDialog::answers.push_back(TDialogAnswer::Cancel());
    ui().BtnOut->click();
    QCOMPARE(main->SavePictureDialog1->FileName, QString("000003.bmp"));
    QVERIFY(messages.isEmpty());
    // Written as the name's extension says; a name of no kind written gets ".bmp".
    for (const auto& [name, written, starts] :
         std::vector<std::tuple<QString, QString, QByteArray>>{
             {"lead.png", "lead.png", "\x89PNG"},
             {"lead.ICO", "lead.ICO", QByteArray("\0\0\1\0", 4)},
             {"lead.jpg", "lead.jpg", "\xFF\xD8"},
             {"lead.bmp", "lead.bmp", "BM"},
             {"lead.emf", "lead.emf.bmp", "BM"},
             {"plain", "plain.bmp", "BM"}}) {
      messages.clear();
      TFileDialog::answers.push_back(TDialogAnswer::Confirm(dir.path() + "/" + name));
      ui().BtnOut->click();
      QCOMPARE(messages.value(0).text, QString("导出图片成功！"));
      QFile file(dir.path() + "/" + written);
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
      QCOMPARE(file.read(starts.size()), starts);
      if (written != name) QVERIFY(!QFile::exists(dir.path() + "/" + name));
    }
    // The chooser asked about "lead", not about "lead.bmp": that one is replaced only when
    // the user says so.
    const QByteArray kept = "kept";
    for (const int answer : {int(mrNo), int(mrYes)}) {
      QFile old(dir.path() + "/lead.bmp");
      QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
      old.write(kept);
      old.close();
      messages.clear();
      TSkinMessage::responder = [&](const TSkinMessage::Shown& shown) {
        messages << shown;
        return shown.buttons == TMsgButtons::mbYesNo ? answer : int(mrOk);
      };
      TFileDialog::answers.push_back(TDialogAnswer::Confirm(dir.path() + "/lead"));
      ui().BtnOut->click();
      QVERIFY(messages.value(0).text.contains("lead.bmp"));
      QVERIFY(old.open(QIODevice::ReadOnly));
      QCOMPARE(old.read(2), answer == mrYes ? QByteArray("BM") : QByteArray("ke"));
    }
    QVERIFY(errors.isEmpty());
  }

  void newLibraryDialogBuildsFromAFolder() {
    const fs::path in = Path("pictures");
    fs::create_directories(in);
    WriteFile(
        in / "a.bmp",
        Bmp({.width = 6, .height = 2, .depth = 24, .pixels = std::vector<uint8_t>(2 * 20, 0x40)}));
    const QString target = QString::fromStdString(Path("new.wil").string());
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmNewWil&>(dialog).Form();
      const bool barHidden = !f.ProgressBar1->isVisible();  // until a run
      f.btninput->click();
      f.EditPicPath->setText(QString::fromStdString(in.string()));
      f.btninput->click();
      f.EditFileName->setText(target);
      f.suiRadioButton2->setChecked(true);
      f.editxy->setText("-5,12");
      f.btninput->click();
      return barHidden ? dialog.result() : -1;
    };
    ui().btnCreate->click();  // with no library open
    ModalInterceptor = nullptr;
    QStringList texts;
    for (const auto& m : messages) texts << m.text;
    QCOMPARE(texts,
             QStringList({"请输入图片所在路径!", "请输入新建数据文件名!", "建立新文件成功!"}));
    imagelib::TWIL built;
    built.FileName = target.toStdString();
    built.Open();
    QCOMPARE(built.ImageCount, 1);
    built.DecodeEntry(0);
    QCOMPARE(built.px, -5);
    QCOMPARE(built.py, 12);
    QVERIFY(!main->Library().IsOpen());  // the main window's library is not touched
    built.Close();                       // on Windows a file held open cannot be replaced

    // The name typed without an extension is the same library: replaced only when the user
    // says so.
    const auto newBytes = ReadFile(Path("new.wil"));
    for (const int answer : {int(mrNo), int(mrYes)}) {
      messages.clear();
      TSkinMessage::responder = [&](const TSkinMessage::Shown& shown) {
        messages << shown;
        return shown.buttons == TMsgButtons::mbYesNo ? answer : int(mrOk);
      };
      ModalInterceptor = [&](QDialog& dialog) {
        auto& f = static_cast<TFrmNewWil&>(dialog).Form();
        f.EditPicPath->setText(QString::fromStdString(in.string()));
        f.EditFileName->setText(QString::fromStdString(Path("new").string()));
        f.suiRadioButton1->setChecked(true);  // not the typed offsets the dialog remembers
        f.btninput->click();
        return dialog.result();
      };
      main->btnCreateClick();
      ModalInterceptor = nullptr;
      QVERIFY(!fs::exists(Path("new")));
      QVERIFY(messages.size() >= 1);
      QVERIFY2(messages[0].text.contains("已存在。要用新图库替换它吗？"),
               qPrintable(messages[0].text));
      QCOMPARE(messages.size(), answer == mrYes ? 2 : 1);
      if (answer == mrYes) QCOMPARE(messages[1].text, QString("建立新文件成功!"));
    }
    QVERIFY(ReadFile(Path("new.wil")) != newBytes);  // offsets 0,0 this time
  }

  // The layout is chosen as Convert offers it, or follows a name ending in .wis; the .wis
  // library is on the palette of the Hair.wil beside it.
  void newLibraryDialogMakesEveryLayout() {
    const fs::path in = Path("pictures");
    fs::create_directories(in);
    WriteFile(
        in / "a.bmp",
        Bmp({.width = 6, .height = 2, .depth = 24, .pixels = std::vector<uint8_t>(2 * 20, 0x40)}));
    WriteHair(Path("Hair.wil"), TestPalette());
    struct Case {
      QString name;
      int chosenType;  // -1: as the name says
      int fileType;
      QString written;
    };
    for (const Case& c :
         {Case{"n.wis", -1, 3, "n.wis"}, Case{"t2", 2, 2, "t2.wil"}, Case{"w", 3, 3, "w.wis"}}) {
      messages.clear();
      bool colorsFixed = false;
      int shownType = -1;
      ModalInterceptor = [&](QDialog& dialog) {
        auto& f = static_cast<TFrmNewWil&>(dialog).Form();
        f.EditPicPath->setText(QString::fromStdString(in.string()));
        f.EditFileName->setText(QString::fromStdString(Path("").string()) + c.name);
        if (c.chosenType >= 0) f.ComboType->setCurrentIndex(c.chosenType);
        shownType = f.ComboType->currentIndex();
        colorsFixed = !f.ComboColors->isEnabled() &&
                      f.ComboColors->currentIndex() == (c.fileType == 2 ? 1 : 0);
        f.btninput->click();
        return dialog.result();
      };
      main->btnCreateClick();
      ModalInterceptor = nullptr;
      QCOMPARE(shownType, c.fileType);
      QVERIFY2(colorsFixed, qPrintable(c.name));
      QCOMPARE(messages.value(0).text, QString("建立新文件成功!"));
      imagelib::TWIL built;
      built.FileName = Path(c.written.toUtf8().constData()).string();
      built.Open();
      QCOMPARE(built.FileType, c.fileType);
      QCOMPARE(built.ImageCount, 1);
      const imagelib::TDIB& d = built.DecodeEntry(0);
      QCOMPARE(built.LastDecodeStatus(), imagelib::TDecodeStatus::Ok);
      QCOMPARE(d.Width(), 8);
      QVERIFY(built.WriteRefusal().empty());
    }
  }

  // New put over the library shown shows the new one, from its first entry: its count, and
  // offsets changed there as it now is.
  void aNewLibraryOverTheOneShownIsShown() {
    const fs::path in = Path("pictures");
    fs::create_directories(in);
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
      WriteFile(in / name, Bmp({.width = 6,
                                .height = 2,
                                .depth = 24,
                                .pixels = std::vector<uint8_t>(2 * 20, 0x40)}));
    }
    OpenLibrary(Library(2));
    main->FillInfo(1);
    TSkinMessage::responder = [&](const TSkinMessage::Shown& shown) {
      messages << shown;
      return shown.buttons == TMsgButtons::mbYesNo ? int(mrYes) : int(mrOk);
    };
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmNewWil&>(dialog).Form();
      f.EditPicPath->setText(QString::fromStdString(in.string()));
      f.EditFileName->setText(QString::fromStdString(Path("lib.wil").string()));
      f.btninput->click();
      return dialog.result();
    };
    ui().btnCreate->click();
    ModalInterceptor = nullptr;
    QCOMPARE(messages.last().text, QString("建立新文件成功!"));
    QCOMPARE(ui().LabelIndex->text(), QString("0/2"));
    QCOMPARE(ui().LabelSize->text(), QString("8*2"));
    QCOMPARE(ui().DrawGrid1->model()->rowCount(), 1);
    messages.clear();
    main->FillInfo(2);
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("7"));
    ui().btnx->click();
    QVERIFY(messages.isEmpty());
    QCOMPARE(ui().LabelX->text(), QString("7"));
  }

  // A folder without bitmaps makes no library: the window says why, and nothing is written.
  void aNewLibraryNeedsBitmaps() {
    fs::create_directories(Path("empty"));
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmNewWil&>(dialog).Form();
      f.EditPicPath->setText(QString::fromStdString(Path("empty").string()));
      f.EditFileName->setText(QString::fromStdString(Path("none.wil").string()));
      f.btninput->click();
      return dialog.result();
    };
    ui().btnCreate->click();
    ModalInterceptor = nullptr;
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].text.startsWith("建立新文件失败!"), qPrintable(messages[0].text));
    QVERIFY2(messages[0].text.contains("文件夹中没有位图"), qPrintable(messages[0].text));
    QVERIFY(!fs::exists(Path("none.wil")));
    QVERIFY(!fs::exists(Path(".none.wil.lock")));
  }

  // Runs the import dialog once: `fill` sets its fields, then Start is pressed.
  void Import(const std::function<void(Ui::TFrmAddWil&)>& fill) {
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmAddWil&>(dialog).Form();
      fill(f);
      f.btninput->click();
      return dialog.result();
    };
    ui().btnallinput->click();
    ModalInterceptor = nullptr;
  }

  // Menus, message boxes and lists have the program's face too: the platform's own faces for
  // them are serif on Wine without its fonts.
  void everyKindOfWidgetHasTheProgramsFace() {
    const QStringList families = QApplication::font().families();
    QCOMPARE(main->menuBar()->font().families(), families);
    QCOMPARE(Find<QMenu>("menuFile")->font().families(), families);
    for (const char* kind : {"QMessageBox", "QAbstractItemView", "QTipLabel"}) {
      QCOMPARE(QApplication::font(kind).families(), families);
    }
  }

  // Under the skin a control that cannot be used looks so: its darkest pixel (the text) is
  // clearly lighter than when it can be used.
  void disabledControlsLookDisabled() {
    OpenLibrary(Library(2));
    const auto darkest = [](QWidget* w) {
      const QImage image = w->grab().toImage();
      int least = 255;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) least = std::min(least, qGray(image.pixel(x, y)));
      return least;
    };
    QStringList lookEnabled;
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmAddWil&>(dialog).Form();
      dialog.show();
      f.RabtnInsert->setChecked(true);  // the range's group can be used
      for (QWidget* w : std::initializer_list<QWidget*>{f.RabtnAdd, f.Label3, f.editBegin}) {
        w->setEnabled(true);
        const int on = darkest(w);
        w->setEnabled(false);
        const int off = darkest(w);
        if (off < on + 60)
          lookEnabled << QString("%1 (%2, %3)").arg(w->objectName()).arg(on).arg(off);
      }
      return 0;
    };
    ui().btnallinput->click();
    ModalInterceptor = nullptr;
    QVERIFY2(lookEnabled.isEmpty(), qPrintable(lookEnabled.join(", ")));
  }

  void importDialogChecksRunsAndShowsTheNewEntries() {
    OpenLibrary(Library(4));
    const fs::path pictures = Path("pics");
    fs::create_directories(pictures);
    for (const char* name : {"a.bmp", "b.bmp"}) {
      WriteFile(pictures / name, Bmp({.width = 6,
                                      .height = 2,
                                      .depth = 24,
                                      .pixels = std::vector<uint8_t>(2 * 20, 0x40)}));
    }
    const QString folder = QString::fromStdString(pictures.string());

    // The fields as the main window leaves them, and how the options enable the others.
    Import([&](Ui::TFrmAddWil& f) {
      QCOMPARE(f.EditEnd->text(), QString("3"));
      QCOMPARE(f.editBegin->text(), QString("0"));
      QVERIFY(f.RabtnAll->isChecked() && f.RabtnAdd->isChecked() && f.RabtnFile->isChecked());
      QVERIFY(!f.bsSkinGroupBox1->isEnabled());
      QVERIFY(!f.ProgressBar1->isVisible());
      f.RabtnPic->setChecked(true);
      QVERIFY(f.RabtnReplace->isChecked());
      QVERIFY(!f.RabtnAdd->isEnabled() && !f.RabtnInsert->isEnabled());
      QVERIFY(f.editBegin->isEnabled() && f.EditEnd->isEnabled());
      QVERIFY(!f.GroupBoxxy->isEnabled());
      QCOMPARE(f.bsSkinStdLabel6->text(), QString("图片所在文件夹："));
      f.Rabtnxy->setChecked(true);
      QCOMPARE(f.bsSkinStdLabel6->text(), QString("坐标所在文件夹："));
      QVERIFY(f.bsSkinGroupBox1->isEnabled() && !f.editBegin->isEnabled());
      QVERIFY(f.GroupBoxxy->isEnabled());
      f.RabtnAll->setChecked(true);
      f.RabtnInsert->setChecked(true);
      QVERIFY(f.editBegin->isEnabled() && !f.EditEnd->isEnabled());
      f.RabtnReplace->setChecked(true);
      QVERIFY(f.EditEnd->isEnabled());
      f.RabtnAdd->setChecked(true);  // Start with no folder
    });
    Import([&](Ui::TFrmAddWil& f) {
      f.EditPicPath->setText(folder);
      f.RabtnInsert->setChecked(true);
      f.editBegin->setText("5x");
    });
    // Too few pictures for the range: one message with both numbers; the dialog stays open
    // with its folder and range.
    bool stayed = false;
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmAddWil&>(dialog).Form();
      f.EditPicPath->setText(folder);
      f.RabtnPic->setChecked(true);
      dialog.show();
      f.btninput->click();
      stayed = dialog.isVisible() && dialog.result() == 0 && f.EditPicPath->text() == folder &&
               f.EditEnd->text() == "3" && f.RabtnPic->isChecked();
      return dialog.result();
    };
    ui().btnallinput->click();
    ModalInterceptor = nullptr;
    QVERIFY(stayed);
    QStringList texts;
    for (const auto& m : messages) texts << m.text;
    // Each refusal is one message, and the dialog keeps what was typed.
    QCOMPARE(texts,
             QStringList({"请输入图片所在路径!", "请输入正确的编号!",
                          "图片数目不够！\n文件夹“" + QString::fromStdString(pictures.string()) +
                              "”中只有 2 张位图，少于范围内的 4 个条目；没有写入任何内容"}));
    QCOMPARE(main->Library().ImageCount, 4);

    // Insert before entry 1: two new entries, the grid and labels follow.
    messages.clear();
    main->FillInfo(3);
    Import([&](Ui::TFrmAddWil& f) {
      f.EditPicPath->setText(folder);
      f.RabtnAll->setChecked(true);  // the dialog remembers "Pictures" from the run before
      f.RabtnInsert->setChecked(true);
      f.editBegin->setText(" 1");
      f.suiRadioButton2->setChecked(true);
      f.editxy->setText("10,-20");
    });
    QCOMPARE(messages.value(0).text, QString("批量导入成功！"));
    QCOMPARE(main->Library().ImageCount, 6);
    QCOMPARE(ui().DrawGrid1->model()->rowCount(), 2);
    QCOMPARE(ui().LabelIndex->text(), QString("3/5"));
    main->FillInfo(2);
    QCOMPARE(ui().LabelX->text(), QString("10"));
    QCOMPARE(ui().LabelSize->text(), QString("8*2"));
    main->FillInfo(3);
    QCOMPARE(ui().LabelX->text(), QString("1"));  // old entry 1, moved back
  }

  void aStoppedImportLeavesTheLibraryAsItWas() {
    const fs::path lib = Library(3);
    OpenLibrary(lib);
    const auto data = ReadFile(lib);
    const fs::path pictures = Path("many");
    fs::create_directories(pictures);
    for (int i = 0; i < 40; ++i) {
      WriteFile(pictures / (std::to_string(100 + i) + ".bmp"),
                Bmp({.width = 6,
                     .height = 2,
                     .depth = 24,
                     .pixels = std::vector<uint8_t>(2 * 20, 0x40)}));
    }
    bool stayedOpen = false;
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmAddWil&>(dialog).Form();
      f.EditPicPath->setText(QString::fromStdString(pictures.string()));
      f.RabtnInsert->setChecked(true);
      stayedOpen = StopMidRun(dialog, f.btninput, f.BtnOut);
      return dialog.result();
    };
    ui().btnallinput->click();
    ModalInterceptor = nullptr;
    QVERIFY(stayedOpen);
    QCOMPARE(messages.value(0).text, QString("批量导入已停止，图库没有改动。"));
    QCOMPARE(ReadFile(lib), data);
    QCOMPARE(main->Library().ImageCount, 3);
  }

  // Offsets from a folder that has offset files for some entries only: how many get 0,0 is
  // said before anything is written, with Cancel; how many files were used, after.
  void anOffsetsImportSaysWhatItWillSetTo00() {
    const fs::path lib = Library(5);
    OpenLibrary(lib);
    const auto data = ReadFile(lib);
    fs::create_directories(Path("cords"));
    WriteFile(Path("cords") / "000001.txt", {'7', '\n', '8', '\n'});
    WriteFile(Path("cords") / "000003.TXT", {'9', '\n', '6', '\n'});
    for (const int answer : {int(mrCancel), int(mrOk)}) {
      messages.clear();
      TSkinMessage::responder = [&](const TSkinMessage::Shown& shown) {
        messages << shown;
        return shown.buttons == TMsgButtons::mbOKCancel ? answer : int(mrOk);
      };
      Import([&](Ui::TFrmAddWil& f) {
        f.Rabtnxy->setChecked(true);
        f.EditPicPath->setText(QString::fromStdString(Path("cords").string()));
      });
      QVERIFY(messages.size() >= 1);
      QCOMPARE(messages[0].buttons, TMsgButtons::mbOKCancel);
      QCOMPARE(messages[0].text,
               QString("条目 0..4 共 5 个，其中 3 个在此文件夹中没有坐标文件，其坐标将设为 "
                       "0,0。要继续吗？"));
      if (answer == mrCancel) {
        QCOMPARE(messages.size(), 1);
        QCOMPARE(ReadFile(lib), data);
      }
    }
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[1].text,
             QString("批量导入成功！\n使用了 2 个坐标文件；3 个条目的坐标设为 0,0。"));
    main->FillInfo(3);
    QCOMPARE(ui().LabelX->text(), QString("9"));
    main->FillInfo(4);
    QCOMPARE(ui().LabelX->text(), QString("0"));
  }

  void deleteDialogRemovesOrBlanksARange() {
    // Without a library every number is refused, and the dialog stays for a correction.
    bool stayed = false;
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFormDel&>(dialog).Form();
      f.editBegin->setText("0");
      f.EditEnd->setText("0");
      f.btninput->click();
      stayed = dialog.result() == 0;
      return dialog.result();
    };
    main->btndeleteClick();
    QVERIFY(stayed);
    QCOMPARE(messages.value(0).text, QString("请输入正确的编号"));

    OpenLibrary(Library(6));
    main->FillInfo(5);
    bool removeByDefault = true;
    auto run = [&](const char* start, const char* end, bool blank) {
      ModalInterceptor = [&](QDialog& dialog) {
        auto& f = static_cast<TFormDel&>(dialog).Form();
        removeByDefault = removeByDefault && f.RabtnDel->isChecked();
        f.editBegin->setText(start);
        f.EditEnd->setText(end);
        f.RabtnNull->setChecked(blank);
        f.btninput->click();
        return dialog.result();
      };
      ui().btndelete->click();
      ModalInterceptor = nullptr;
    };
    messages.clear();
    run("5", "4", false);  // refused at End
    run("2", "3", false);
    run("0", "0", true);
    QStringList texts;
    for (const auto& m : messages) texts << m.text;
    QCOMPARE(texts, QStringList({"请输入正确的编号", "删除第 2 至 3 项（共 2 项）？", "删除成功",
                                 "置空成功"}));
    QVERIFY(removeByDefault);
    QCOMPARE(main->Library().ImageCount, 4);
    QCOMPARE(ui().DrawGrid1->model()->rowCount(), 1);
    QCOMPARE(main->CurrentEntry, 3);              // was past the new end: the last entry is shown
    QCOMPARE(ui().LabelX->text(), QString("5"));  // old entry 5
    main->FillInfo(0);
    QCOMPARE(ui().LabelSize->text(), QString("4*1"));
    QCOMPARE(ui().LabelX->text(), QString("0"));
  }

  void onePictureIsAddedInsertedOrLedIn() {
    OpenLibrary(Library(3));
    auto bmp = [&](const char* name, int w, int h) {
      const int row = (3 * w + 3) / 4 * 4;
      WriteFile(Path(name), Bmp({.width = w,
                                 .height = h,
                                 .depth = 24,
                                 .pixels = std::vector<uint8_t>(size_t(row) * h, 0x40)}));
      return QString::fromStdString(Path(name).string());
    };
    auto add = [&](const QString& file, bool insert, const char* x, const char* y) {
      ModalInterceptor = [&](QDialog& dialog) {
        auto& f = static_cast<TFrmAddOneWil&>(dialog).Form();
        f.EditPic->setText(file);
        f.RabtnInsert->setChecked(insert);
        f.editx->setText(x);
        f.EDITy->setText(y);
        f.btninput->click();
        return dialog.result();
      };
      ui().btnAdd->click();
      ModalInterceptor = nullptr;
    };
    add("", false, "", "");  // no picture chosen
    add(bmp("wide.bmp", 30, 20), false, "", "70000");
    QCOMPARE(main->Library().ImageCount, 4);
    main->FillInfo(3);
    QCOMPARE(ui().LabelSize->text(), QString("32*20"));
    QCOMPARE(ui().LabelX->text(), QString("0"));
    QCOMPARE(ui().LabelY->text(), QString("4464"));

    main->FillInfo(1);
    add(bmp("thin.bmp", 1, 3), true, "-5", "6");  // one pixel wide: stored 4 wide
    QCOMPARE(main->Library().ImageCount, 5);
    QCOMPARE(main->CurrentEntry, 1);
    QCOMPARE(ui().LabelSize->text(), QString("4*3"));
    QCOMPARE(ui().LabelX->text(), QString("-5"));
    main->FillInfo(2);
    QCOMPARE(ui().LabelX->text(), QString("1"));  // the old entry 1, one further on

    // Lead in: the current entry's picture, its offsets kept.
    TFileDialog::answers.push_back(TDialogAnswer::Confirm(bmp("lead.bmp", 10, 7)));
    ui().btninput->click();
    QCOMPARE(ui().LabelSize->text(), QString("12*7"));
    QCOMPARE(ui().LabelX->text(), QString("1"));
    QCOMPARE(main->OpenPictureDialog1->Title, QString("打开图片"));
    TFileDialog::answers.push_back(TDialogAnswer::Cancel());
    ui().btninput->click();
    QStringList texts;
    for (const auto& m : messages) texts << m.text;
    // An insert says it inserted.
    QCOMPARE(texts, QStringList({"请选择要添加图片文件!", "加入图片成功！", "插入图片成功！",
                                 "导入图片成功！", "导入图片失败！"}));

    // An empty library: Insert adds, Lead in has nothing to replace.
    messages.clear();
    OpenLibrary(Library(0, "empty.wil"));
    add(bmp("wide.bmp", 30, 20), true, "", "");
    QCOMPARE(main->Library().ImageCount, 1);
    OpenLibrary(Library(0, "empty.wil"));
    TFileDialog::answers.push_back(TDialogAnswer::Confirm(bmp("lead.bmp", 10, 7)));
    ui().btninput->click();
    QCOMPARE(main->Library().ImageCount, 0);

    // A 16-bit library takes them as 16-bit entries: inserted before the shown entry, then
    // led in over it.
    WriteRawLibrary(Path("c16.wil"),
                    {.colorCount = 0x10000, .entries = {{2, 1, 0, 0, {1, 2, 3, 4}}}});
    OpenLibrary(Path("c16.wil"));
    add(bmp("wide.bmp", 30, 20), true, "3", "4");
    TFileDialog::answers.push_back(TDialogAnswer::Confirm(bmp("lead.bmp", 10, 7)));
    ui().btninput->click();
    texts.clear();
    for (const auto& m : messages) texts << m.text.section('\n', 0, 0);
    QCOMPARE(texts,
             QStringList({"加入图片成功！", "导入图片失败！", "插入图片成功！", "导入图片成功！"}));
    imagelib::TWIL check;
    check.FileName = Path("c16.wil").string();
    check.Open();
    QCOMPARE(check.ImageCount, 2);
    QCOMPARE(check.DecodeEntry(0).BitDepth(), 16);
    QCOMPARE(std::pair(check.Width, check.Height), std::pair(12, 7));
    QCOMPARE(std::pair(check.px, check.py), std::pair(3, 4));
    check.DecodeEntry(1);
    QCOMPARE(std::pair(check.Width, check.Height), std::pair(2, 1));
  }

  void templatesAreExtracted() {
    const QString path = dir.path() + "/t.wil";
    QVERIFY(main->Extractrec("exefile", "wil", path));
    QCOMPARE(ReadFile(path.toStdString()), imagelib::TemplateDataFile());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, main->Extractrec("exefile", "nope", path));
  }

  void aboutDialogShowsOurTexts() {
    bool shown = false;
    ModalInterceptor = [&](QDialog& dialog) {
      auto& about = static_cast<TFrmAbout&>(dialog);
      shown = true;
      [&] {
        QCOMPARE(about.windowTitle(), QString("关于"));
        QCOMPARE(about.Form().EditProductName->text(), QString("Ardentry"));
        QVERIFY(!about.Form().EditVersion->text().isEmpty());
        QVERIFY(!about.Form().EditUpDateTime->text().isEmpty());
        QCOMPARE(about.Form().Image1->pixmap().size(), QSize(162, 50));
      }();
      about.show();
      [&] {
        // Every text reads whole: each label has at least the room its text needs, and no
        // two of them overlap; the logo lies inside its group; OK is a button.
        const QList<QLabel*> labels = about.findChildren<QLabel*>();
        for (QLabel* label : labels) {
          if (label->text().isEmpty() && label != about.Form().Image1) continue;
          QVERIFY2(label->height() >= label->sizeHint().height() &&
                       label->width() >= label->minimumSizeHint().width(),
                   qPrintable(label->objectName()));
          const QRect box(label->mapTo(&about, QPoint(0, 0)), label->size());
          QVERIFY2(about.rect().contains(box), qPrintable(label->objectName()));
          for (QLabel* other : labels) {
            if (other == label || (other->text().isEmpty() && other != about.Form().Image1))
              continue;
            const QRect otherBox(other->mapTo(&about, QPoint(0, 0)), other->size());
            QVERIFY2(!box.intersects(otherBox),
                     qPrintable(label->objectName() + " " + other->objectName()));
          }
        }
        QVERIFY(
            about.Form().bsSkinGroupBox1->contentsRect().contains(about.Form().Image1->geometry()));
        QVERIFY(!about.Form().bsSkinLinkLabelOk->isFlat());
        QCOMPARE(about.size(), QSize(366, 266));
      }();
      QTimer::singleShot(0, &about, [&] { about.Form().bsSkinLinkLabelOk->click(); });
      return about.exec();
    };
    main->bsSkinButtonLabel1Click();
    ModalInterceptor = nullptr;
    QVERIFY(shown);
  }

  // The menus run the buttons' commands, by their shortcuts too, and are enabled as the
  // buttons are while the library page shows.
  void menuCommandsAreTheButtonsCommands() {
    QMenuBar* bar = main->menuBar();
    QStringList titles;
    for (QAction* menu : bar->actions()) titles << menu->text();
    QCOMPARE(titles, QStringList({"文件(&F)", "编辑(&E)", "视图(&V)", "帮助(&H)"}));
    QVERIFY(!Find<QAction>("actAdd")->isEnabled());
    QVERIFY(Find<QAction>("actOpen")->isEnabled());

    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    TFileDialog::answers.push_back(
        TDialogAnswer::Confirm(QString::fromStdString(Library(3).string())));
    QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(main->Library().ImageCount, 3);
    for (const char* name : {"actNew", "actExport", "actAdd", "actImport", "actLeadIn", "actDelete",
                             "actCopyOffsets", "actPasteOffsets", "actMoveLeft"}) {
      QVERIFY2(Find<QAction>(name)->isEnabled(), name);
    }
    ui().bsSkinPageControl1->setCurrentWidget(ui().bsSkinTabSheet1);
    QVERIFY(!Find<QAction>("actDelete")->isEnabled());
    QVERIFY(!Find<QAction>("actPasteOffsets")->isEnabled());
    ui().bsSkinPageControl1->setCurrentWidget(ui().bsSkinTabSheet3);
    QVERIFY(Find<QAction>("actDelete")->isEnabled());

    QStringList shown;
    ModalInterceptor = [&](QDialog& dialog) {
      shown << dialog.objectName();
      return int(mrCancel);
    };
    for (const char* name : {"actNew", "actExport", "actAdd", "actImport", "actDelete", "actAbout"})
      Find<QAction>(name)->trigger();
    ModalInterceptor = nullptr;
    QCOMPARE(shown, QStringList({"TFrmNewWil", "TFrmOutWil", "TFrmAddOneWil", "TFrmAddWil",
                                 "TFormDel", "TFrmAbout"}));
  }

  // Offsets copied from one entry and pasted on a selection of entries, and moved by the
  // arrow keys with Alt (Shift: by ten); every change is in the file.
  void offsetsArePastedAndMovedByKeys() {
    OpenLibrary(Library(8));
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    ui().DrawGrid1->setFocus();
    main->FillInfo(2);
    QTest::keyClick(ui().DrawGrid1, Qt::Key_C, Qt::ControlModifier);
    // Entries 3, 4 and 6 chosen (a block of the grid need not be one run of entries).
    QItemSelectionModel* selection = ui().DrawGrid1->selectionModel();
    auto* grid = ui().DrawGrid1->model();
    selection->select(QItemSelection(grid->index(0, 3), grid->index(0, 4)),
                      QItemSelectionModel::ClearAndSelect);
    selection->select(grid->index(1, 0), QItemSelectionModel::Select);
    QTest::keyClick(ui().DrawGrid1, Qt::Key_V, Qt::ControlModifier);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
    auto offsets = [&](int entry) {
      main->Library().GetBitmap(entry);
      return std::pair{main->Library().px, main->Library().py};
    };
    const std::pair<int, int> copied{2, -2};
    for (int entry : {2, 3, 4, 6}) QCOMPARE(offsets(entry), copied);
    for (int entry : {1, 5, 7}) QCOMPARE(offsets(entry), std::pair(entry, -entry));

    main->FillInfo(7);
    QTest::keyClick(ui().DrawGrid1, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(ui().DrawGrid1, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(main->CurrentEntry, 7);  // the keys moved the offsets, not the grid's cell
    QCOMPARE(offsets(7), std::pair(6, 3));
    QCOMPARE(ui().LabelX->text(), QString("6"));
    QCOMPARE(ui().LabelY->text(), QString("3"));
    main->Library().Close();
    main->Library().Open();
    QCOMPARE(offsets(7), std::pair(6, 3));
  }

  // Zoom steps through the fixed zooms; the zoom and the display options are kept for the
  // next start, and the two "Cords" boxes say what each does.
  void zoomAndDisplayOptionsAreRemembered() {
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(ui().rb200->isChecked());
    for (int i = 0; i < 3; ++i) QTest::keyClick(main.get(), Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(ui().Rb50->isChecked());  // and no further
    Find<QAction>("actCrossHair")->trigger();
    QVERIFY(ui().CheckBoxzuobiao->isChecked());
    ui().checkboxXY->click();
    QVERIFY(Find<QAction>("actPlaceByOffsets")->isChecked());

    main.reset();
    main = std::make_unique<TFrmMain>();
    QVERIFY(ui().Rb50->isChecked());
    QVERIFY(ui().CheckBoxzuobiao->isChecked() && ui().checkboxXY->isChecked());
    QVERIFY(!ui().checkboxTransparent->isChecked() && !ui().CheckBoxjump->isChecked());
    QVERIFY(Find<QAction>("actCrossHair")->isChecked());

    const QString crossHair = ui().CheckBoxzuobiao->toolTip();
    const QString byOffsets = ui().checkboxXY->toolTip();
    QVERIFY(!crossHair.isEmpty() && !byOffsets.isEmpty() && crossHair != byOffsets);
  }

  // A removal says what it will remove and is cancelled by the answer; blanking asks nothing.
  void removalAsksFirst() {
    RawLibrary raw;
    for (int i = 0; i < 1010; ++i) raw.entries.push_back(Solid(1, 1));
    WriteRawLibrary(Path("big.wil"), raw);
    OpenLibrary(Path("big.wil"));
    const auto before = ReadFile(Path("big.wil"));
    auto run = [&](const char* start, const char* end, bool blank, int answer) {
      messages.clear();
      TSkinMessage::responder = [&](const TSkinMessage::Shown& shown) {
        messages << shown;
        return shown.type == TMsgDlgType::mtConfirmation ? answer : int(mrOk);
      };
      ModalInterceptor = [&](QDialog& dialog) {
        auto& f = static_cast<TFormDel&>(dialog).Form();
        f.editBegin->setText(start);
        f.EditEnd->setText(end);
        (blank ? f.RabtnNull : f.RabtnDel)->setChecked(true);
        f.btninput->click();
        return dialog.result();
      };
      ui().btndelete->click();
      ModalInterceptor = nullptr;
    };
    run("10", "1009", false, mrCancel);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("删除第 10 至 1,009 项（共 1,000 项）？"));
    QCOMPARE(messages[0].buttons, TMsgButtons::mbOKCancel);
    QCOMPARE(ReadFile(Path("big.wil")), before);

    run("5", "5", true, mrCancel);  // blanking is not asked about
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QString("置空成功"));

    run("10", "1009", false, mrOk);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(main->Library().ImageCount, 10);
  }

  // Each dialog starts with the choices and the folder it was last left with.
  void dialogsRememberTheirChoicesAndFolders() {
    OpenLibrary(Library(3));
    const QString folder = dir.path() + "/pictures";
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmAddOneWil&>(dialog).Form();
      f.RabtnInsert->setChecked(true);
      f.editx->setText("7");
      f.EDITy->setText("-3");
      f.BtnOut->click();
      return dialog.result();
    };
    ui().btnAdd->click();
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmOutWil&>(dialog).Form();
      TSelectDirectoryDialog::answers.push_back(TDialogAnswer::Confirm(folder));
      f.bsSkinButton1->click();
      f.BtnOut->click();
      return dialog.result();
    };
    ui().btnallOut->click();
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmAddWil&>(dialog).Form();
      f.EditPicPath->setText(folder + "/in");
      f.BtnOut->click();
      return dialog.result();
    };
    ui().btnallinput->click();
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmNewWil&>(dialog).Form();
      f.ComboType->setCurrentIndex(1);
      f.ComboColors->setCurrentIndex(1);
      f.RbBoardBmp->setChecked(true);
      f.BtnOut->click();
      return dialog.result();
    };
    main->btnCreateClick();
    TFileDialog::answers.push_back(TDialogAnswer::Confirm(dir.path() + "/shots/a.bmp"));
    main->SavePictureDialog1->FileName = "x.bmp";
    QVERIFY(main->SavePictureDialog1->Execute());

    main.reset();
    main = std::make_unique<TFrmMain>();
    OpenLibrary(Library(3));
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmAddOneWil&>(dialog).Form();
      [&] {
        QVERIFY(f.RabtnInsert->isChecked());
        QCOMPARE(f.editx->text(), QString("7"));
        QCOMPARE(f.EDITy->text(), QString("-3"));
      }();
      return int(mrCancel);
    };
    ui().btnAdd->click();
    // The export and import dialogs start at the folders they were left with.
    ModalInterceptor = [&](QDialog& dialog) {
      TSelectDirectoryDialog::answers.push_back(TDialogAnswer::Cancel());
      auto& f = static_cast<TFrmOutWil&>(dialog).Form();
      [&] { QCOMPARE(f.EditPicPath->text(), folder); }();
      f.bsSkinButton1->click();
      return int(mrCancel);
    };
    ui().btnallOut->click();
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmAddWil&>(dialog).Form();
      [&] { QCOMPARE(f.EditPicPath->text(), folder + "/in"); }();
      return int(mrCancel);
    };
    ui().btnallinput->click();
    // The new library's layout and colours too.
    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFrmNewWil&>(dialog).Form();
      [&] {
        QCOMPARE(f.ComboType->currentIndex(), 1);
        QCOMPARE(f.ComboColors->currentIndex(), 1);
        QVERIFY(f.RbBoardBmp->isChecked());
      }();
      return int(mrCancel);
    };
    main->btnCreateClick();
    ModalInterceptor = nullptr;
    QCOMPARE(main->bsSkinSelectDirectoryDialog1->Directory, folder);
    // The entry's picture is offered by its number in the folder last saved into.
    TFileDialog::answers.push_back(TDialogAnswer::Cancel());
    main->BtnOutClick();
    QCOMPARE(main->SavePictureDialog1->FileName, dir.path() + "/shots/000000.bmp");
  }

  // Undo and redo by their keys, each item naming the change; after another program changed
  // the library, undo is refused and writes nothing.
  void changesAreUndoneAndRedone() {
    const fs::path lib = Library(6);
    OpenLibrary(lib);
    const fs::path index = main->Library().IndexFileName();
    auto files = [&] { return std::pair{ReadFile(lib), ReadFile(index)}; };
    const auto opened = files();
    QAction* undo = Find<QAction>("actUndo");
    QAction* redo = Find<QAction>("actRedo");
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());

    ModalInterceptor = [&](QDialog& dialog) {
      auto& f = static_cast<TFormDel&>(dialog).Form();
      f.editBegin->setText("1");
      f.EditEnd->setText("2");
      f.btninput->click();
      return dialog.result();
    };
    ui().btndelete->click();
    ModalInterceptor = nullptr;
    const auto removed = files();
    QCOMPARE(undo->text(), QString("撤销 删除 1..2(&U)"));
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(files() == opened);
    QCOMPARE(main->Library().ImageCount, 6);
    QCOMPARE(redo->text(), QString("重做 删除 1..2(&R)"));
    QVERIFY(!undo->isEnabled());
    QTest::keyClick(main.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(files() == removed);
    QCOMPARE(ui().LabelIndex->text(), QString("0/3"));

    main->FillInfo(1);
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("40"));
    main->btnxClick();
    QCOMPARE(undo->text(), QString("撤销 第 1 项的 X(&U)"));
    QTest::keyClick(main.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(files() == removed);

    // Another program changes the entry the remaining step wrote around.
    imagelib::TWIL other;
    other.FileName = lib.string();
    other.Open();
    QVERIFY(other.SetEntryY(0, 5));
    other.Close();
    const auto elsewhere = files();
    messages.clear();
    undo->trigger();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].text.contains("另一个程序"), qPrintable(messages[0].text));
    QVERIFY(files() == elsewhere);
  }

  // An entry too large to decode whole cannot be written back: Undo is greyed and says why,
  // in its text, its tooltip and the status strip, until a change can be undone again.
  void undoSaysWhyItIsNotAvailable() {
    RawLibrary lib;
    lib.entries = {Solid(4, 4), Solid(2001, 1)};
    WriteRawLibrary(Path("lib.wil"), lib);
    OpenLibrary(Path("lib.wil"));
    QAction* undo = Find<QAction>("actUndo");
    main->FillInfo(0);
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("7"));
    main->btnxClick();
    QVERIFY(undo->isEnabled());

    main->FillInfo(1);
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("40"));
    main->btnxClick();
    const QString why = "无法撤销：上一次修改中有一项无法完整读取";
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QString("撤销（不可用）(&U)"));
    QCOMPARE(undo->toolTip(), why);
    QCOMPARE(ui().bsSkinStatusBar1->currentMessage(), why);
    QVERIFY(Find<QMenu>("menuEdit")->toolTipsVisible());
    // The notice is of that library: another one opened does not show it.
    OpenLibrary(Library(2, "other.wil"));
    QVERIFY(ui().bsSkinStatusBar1->currentMessage().isEmpty());
    OpenLibrary(Path("lib.wil"));

    main->FillInfo(0);
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("8"));
    main->btnxClick();
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QString("撤销 第 0 项的 X(&U)"));
    QVERIFY(!undo->toolTip().contains("无法撤销"));
  }
};

int main(int argc, char** argv) {
  // The settings the windows remember go to a folder of the test's own.
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  TArdentryApplication app(argc, argv);
  // The texts these tests expect are the Chinese ones.
  uilanguage::Use("ardentry", uilanguage::kChinese);
  ApplySkin(app);
  TestMainWindow test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
