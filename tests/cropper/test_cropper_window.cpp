// The cropper's window driven as a user would, under a real X server.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleHints>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "AutoUnit.h"
#include "CropperSeams.h"
#include "Grobals.h"
#include "Language.h"
#include "MainFrm.h"
#include "Sprites.h"
#include "ui_MainFrm.h"

namespace {}  // namespace

class TestCropperWindow : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  // Made in init and destroyed in cleanup, so nothing a test does to the controls reaches the next
  // one.
  std::unique_ptr<TMainFrm> frm;
  // Filled by the ErrorBox hook that init installs. Tests that expect no error check that it is
  // empty.
  QStringList errors;
  Ui::TMainFrm& ui() { return frm->Form(); }
  // The directory lives as long as the test object, so files written by one test are still there
  // in the next. Tests that crop a folder therefore each use a folder name of their own.
  QString Path(const QString& name) { return dir.path() + "/" + name; }
  // The answer must be queued before the click, because the chooser asks for it while click() is
  // still running.
  void Open(const QString& path) {
    TPictureDialog::answers.push_back({true, path});
    ui().btnOpen->click();
  }

  // The client area reaches no further than its visible controls and the layout's margins:
  // a hidden control leaves no empty strip.
  void VerifyWindowFitsVisibleControls() {
    // The measurements below only mean something once the window has reached its final size.
    QTRY_COMPARE(frm->size(), frm->sizeHint());  // the window resizes as its layout settles
    QWidget* client = ui().centralwidget;
    QRect used;
    for (QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (w->isVisible() && w != ui().CurrFile) used |= w->geometry();  // CurrFile takes any width
    }
    const QMargins margins = client->layout()->contentsMargins();
    // QRect::right() is the last column inside the rectangle, hence the extra 1. With controls
    // filling columns 9 to 108 in a client area 118 wide, 118 - 108 - 1 leaves 9, which must equal
    // the right margin.
    QCOMPARE(client->width() - used.right() - 1, margins.right());
    QCOMPARE(client->height() - used.bottom() - 1, margins.bottom());
  }

  // Every text shows whole, and within a panel nothing overlaps its frame or title, or
  // another control.
  void VerifyNothingClippedOrOverlapping() {
    for (QWidget* w : frm->findChildren<QWidget*>()) {
      if (!w->isVisible() || w == ui().CurrFile) continue;
      if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
        // A label or button smaller than its size hint would cut off its text.
        QVERIFY2(w->width() >= w->sizeHint().width() && w->height() >= w->sizeHint().height(),
                 qPrintable(w->objectName()));
      }
    }
    for (QWidget* panel : std::initializer_list<QWidget*>{ui().ManualGrpBox, ui().AutoGrpBox,
                                                          ui().grpDirection, ui().MouseInfoBox}) {
      if (!panel->isVisible()) continue;
      QList<QWidget*> shown;
      for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisible()) shown << w;
      }
      for (QWidget* w : shown) {
        // contentsRect leaves out the panel's frame, so a control reaching into it fails here even
        // though it still lies inside the panel.
        QVERIFY2(panel->contentsRect().contains(w->geometry()), qPrintable(w->objectName()));
        for (QWidget* other : shown) {
          QVERIFY2(w == other || !w->geometry().intersects(other->geometry()),
                   qPrintable(w->objectName() + " overlaps " + other->objectName()));
        }
      }
    }
  }

 private slots:
  // Qt Test calls this before each test function and each data row. Grobals is global and would
  // otherwise carry the mode and selection of the test before.
  void init() {
    Grobals = TGrobals();
    errors.clear();
    // Collecting the text instead of showing a box keeps the run from waiting for someone to close
    // it.
    TCropperApplication::ErrorBox = [this](const QString& text) { errors << text; };
    frm = std::make_unique<TMainFrm>();
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
  }
  // Answers a test queued but did not use are dropped, or the next test's first chooser would
  // receive them.
  void cleanup() {
    frm.reset();
    TPictureDialog::answers.clear();
  }

  void startsInManualMode() {
    QCOMPARE(Grobals.CropMode, 1);
    QVERIFY(ui().ManualGrpBox->isVisible());
    QVERIFY(!ui().AutoGrpBox->isVisible());
    QVERIFY(!ui().lstFolderList->isVisible());
    QVERIFY(!ui().Menu_Mode_Manual->isEnabled());
    QVERIFY(ui().Menu_Mode_Automatic->isEnabled());
    QCOMPARE(ui().CurrFile->text(), QString("none"));
    QCOMPARE(ui().CropImage->size(), QSize(640, 480));
    QVERIFY(ui().btnOpen->isEnabled());
    for (QWidget* w :
         {(QWidget*)ui().btnSaveAs, (QWidget*)ui().btnCrop, (QWidget*)ui().btnSaveThis,
          (QWidget*)ui().btnDoCustBox, (QWidget*)ui().btnAutoSize, (QWidget*)ui().cbAutoScan}) {
      QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    }
    QCOMPARE(ui().lblSelCurW->text(), QString("100"));
    QCOMPARE(ui().cbAutoScan->currentText(), QString("Black"));
  }

  void switchesModes() {
    // Remembered before the switch, because the automatic panel must take exactly the place the
    // manual one leaves.
    const QPoint manualPanelAt = ui().ManualGrpBox->pos();
    ui().Menu_Mode_Automatic->trigger();
    QCOMPARE(Grobals.CropMode, 2);
    QVERIFY(!ui().ManualGrpBox->isVisible());
    QVERIFY(ui().AutoGrpBox->isVisible());
    QTRY_COMPARE(ui().AutoGrpBox->pos(), manualPanelAt);  // laid out as the window settles
    QVERIFY(ui().lstFolderList->isVisible());
    QVERIFY(ui().lstFolderList->showGrid());
    QVERIFY(ui().Menu_Mode_Manual->isEnabled());
    QVERIFY(!ui().Menu_Mode_Automatic->isEnabled());
    ui().Menu_Mode_Manual->trigger();
    QCOMPARE(Grobals.CropMode, 1);
    QVERIFY(ui().ManualGrpBox->isVisible());
  }

  void windowFitsTheControlsOfEachMode() {
    VerifyWindowFitsVisibleControls();
    const QSize manual = frm->size();
    ui().Menu_Mode_Automatic->trigger();
    VerifyWindowFitsVisibleControls();
    // The folder list is shown only in automatic mode, so the window must grow by at least its
    // width, and the check below wants the old size back.
    QVERIFY(frm->width() >= manual.width() + ui().lstFolderList->width());
    ui().Menu_Mode_Manual->trigger();
    VerifyWindowFitsVisibleControls();
    QCOMPARE(frm->size(), manual);
  }

  void nothingIsClippedOrOverlappingInEitherMode() {
    VerifyNothingClippedOrOverlapping();
    const QString root = Path("all");
    // A folder's button shows only if the folder exists, so all of them are made to get the
    // fullest layout. mkpath creates the root along the way.
    for (const TActionFolder& action : kActionFolders) QDir().mkpath(root + "/" + action.folder);
    ui().Menu_Mode_Automatic->trigger();
    TPictureDialog::answers.push_back({true, root});
    ui().btnOpenFolder->click();  // all eleven action buttons shown
    QTRY_COMPARE(frm->size(), frm->sizeHint());
    VerifyNothingClippedOrOverlapping();
    ui().dirRdy->click();        // "Crop Current Folder" shown too
    ui().chkBoxAtScan->click();  // the other captions
    QTRY_COMPARE(frm->size(), frm->sizeHint());
    VerifyNothingClippedOrOverlapping();
  }

  void aLargePictureScrollsAndTheMouseGivesPictureCoordinates() {
    SavePictureAsBmp(Sprite(1000, 800, {900, 700, 50, 50}), Path("large.bmp"));
    Open(Path("large.bmp"));
    QScrollBar* across = ui().ImagePanel->horizontalScrollBar();
    QScrollBar* down = ui().ImagePanel->verticalScrollBar();
    // The scroll bars get their range only after the layout has taken in the new picture.
    QTRY_VERIFY(across->maximum() > 0 && down->maximum() > 0);
    across->setValue(across->maximum());
    down->setValue(down->maximum());
    const QPoint scrolled(across->value(), down->value());
    QVERIFY(scrolled.x() > 0 && scrolled.y() > 0);
    // Through the window, as a real mouse: it lands on whatever lies under the viewport point.
    QWidget* viewport = ui().ImagePanel->viewport();
    QWindow* window = frm->windowHandle();
    // Turns a picture point into a window point by taking off the scroll offset. If the bars stood
    // at (360, 320), picture point (920, 710) would be viewport point (560, 390).
    auto at = [&](QPoint picture) {
      const QPoint inViewport = picture - scrolled;
      // A failing QVERIFY leaves the function with a bare return, which does not compile in a
      // lambda that returns a QPoint, so the check sits in a small lambda of its own.
      [&] { QVERIFY(viewport->rect().contains(inViewport)); }();
      return viewport->mapTo(frm.get(), inViewport);
    };
    QTest::mouseMove(window, at({920, 710}));
    QTRY_COMPARE(ui().lblMouseCurX->text(), QString("920"));
    QCOMPARE(ui().lblMouseCurY->text(), QString("710"));
    QTest::mousePress(window, Qt::LeftButton, {}, at({900, 700}));
    QTest::mouseMove(window, at({950, 750}));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at({950, 750}));
    QCOMPARE(Grobals.StartPoint, QPoint(900, 700));
    QCOMPARE(Grobals.EndPoint, QPoint(950, 750));
    ui().btnCrop->click();
    const QImage block = ui().CropImage->Picture();
    // The end point is not part of the crop: 900 to 950 gives columns 900 to 949, exactly the 50
    // red ones. The last pixel, (49, 49), is picture point (949, 749).
    QCOMPARE(block.size(), QSize(50, 50));
    QCOMPARE(block.pixel(0, 0), qRgb(200, 40, 40));
    QCOMPARE(block.pixel(49, 49), qRgb(200, 40, 40));
    // A picture that fits is shown unscrolled again.
    QTRY_VERIFY(!across->isVisible() && !down->isVisible());
    QCOMPARE(ui().CropImage->pos(), QPoint(0, 0));
  }

  void dragsSelectBothWaysAndCropThenSave() {
    const QString file = Path("s.bmp");
    SavePictureAsBmp(Sprite(100, 80, {10, 10, 20, 20}), file);
    Open(file);
    QVERIFY(ui().btnCrop->isEnabled());
    // The second drag runs from lower right to upper left. The labels still show 30 - 10 = 20 and
    // 25 - 20 = 5, while EndPoint keeps the point where the button was let go, so start may lie
    // beyond end.
    for (auto [from, to] :
         {std::pair{QPoint(10, 20), QPoint(30, 25)}, {QPoint(30, 25), QPoint(10, 20)}}) {
      QTest::mousePress(ui().CropImage, Qt::LeftButton, {}, from);
      QTest::mouseMove(ui().CropImage, to);
      QTest::mouseRelease(ui().CropImage, Qt::LeftButton, {}, to);
      QCOMPARE(ui().lblSelCurW->text(), QString("20"));
      QCOMPARE(ui().lblSelCurH->text(), QString("5"));
      QCOMPARE(Grobals.EndPoint, to);
    }
    QVERIFY(!ui().btnSaveThis->isEnabled());
    // Crops the backward drag, so the box must be put in order first. Its corner, picture point
    // (10, 20), lies in the red block and on the selection's edge, where a frame drawn into the
    // picture would show.
    ui().btnCrop->click();
    QCOMPARE(ui().CropImage->Picture().size(), QSize(20, 5));
    QVERIFY(ui().btnSaveThis->isEnabled());
    QCOMPARE(ui().CropImage->Picture().pixel(0, 0), qRgb(200, 40, 40));  // no frame in the pixels
    // Saving the current picture writes over the file it was opened from and turns the button off
    // until there is something new to save.
    ui().btnSaveThis->click();
    QVERIFY(!ui().btnSaveThis->isEnabled());
    QCOMPARE(LoadPicture(file).size(), QSize(20, 5));
    QVERIFY(errors.isEmpty());
  }

  void makeSelectionAndScan() {
    SavePictureAsBmp(Sprite(640, 480, {100, 50, 40, 70}), Path("m.bmp"));
    Open(Path("m.bmp"));
    // The box is centred on the picture, (320, 240) here, with half its size, rounded down, on
    // each side. 101 gives 50, so it runs from 270 to 370 and is 100 wide. The height keeps its
    // default of 100.
    ui().edBoxcW->setText("101");
    ui().btnDoCustBox->click();
    QCOMPARE(Grobals.StartPoint, QPoint(270, 190));
    QCOMPARE(Grobals.EndPoint, QPoint(370, 290));
    ui().edBoxcH->setText("x");
    QTest::mouseClick(ui().btnDoCustBox, Qt::LeftButton);  // through the event loop's error box
    // value(0) gives an empty string when no error was reported, so the comparison fails plainly
    // where errors[0] would stop the program.
    QCOMPARE(errors.value(0), QString("'x' is not a valid integer value"));
    QCOMPARE(Grobals.EndPoint, QPoint(370, 290));

    // The red block covers columns 100 to 139 and rows 50 to 119. With border 4 the box starts at
    // 100 - 4 and 50 - 4, and ends at 139 + 4 + 2 = 145 and 119 + 4 + 1 = 124, which makes it 49 x
    // 78.
    ui().btnAutoSize->click();
    QCOMPARE(Grobals.StartPoint, QPoint(96, 46));
    QCOMPARE(Grobals.EndPoint, QPoint(145, 124));
    QCOMPARE(ui().lblSelCurW->text(), QString("49"));
    QCOMPARE(ui().lblSelCurH->text(), QString("78"));
    // Queued for Save As. The crop in between opens no chooser, so it does not use the answer up.
    TPictureDialog::answers.push_back({true, Path("other.png")});
    ui().btnCrop->click();
    ui().btnSaveAs->click();
    QCOMPARE(LoadPicture(Path("m.bmp")).size(), QSize(640, 480));  // untouched
    QFile out(Path("other.png"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.read(2), QByteArray("BM"));
  }

  void batchCropsAnActionFolder_data() {
    QTest::addColumn<bool>("scan");
    QTest::newRow("scan") << true;
    QTest::newRow("custom box") << false;
  }
  void batchCropsAnActionFolder() {
    QFETCH(bool, scan);
    const QString root = Path(scan ? "scan" : "box");
    QDir().mkpath(root + "/Walk");
    QDir().mkpath(root + "/Cut");
    SavePictureAsBmp(Sprite(200, 100, {20, 10, 10, 10}), root + "/Cut/A.BMP");
    SavePictureAsBmp(Sprite(300, 300, {150, 150, 20, 30}), root + "/Cut/b.bmp");
    // A second name, outside the folder, makes b.bmp one that is written in place.
    const QString secondName = Path(scan ? "scan-b.bmp" : "box-b.bmp");
    std::filesystem::create_hard_link((root + "/Cut/b.bmp").toStdString(),
                                      secondName.toStdString());
    SavePictureAsBmp(Sprite(50, 50, {}), root + "/Cut/empty.bmp");
    {
      // A bitmap of no pixels (0 x 10): nothing to crop, left as it is.
      QByteArray zero(54, '\0');
      zero[0] = 'B', zero[1] = 'M', zero[10] = 54, zero[14] = 40, zero[22] = 10, zero[26] = 1,
      zero[28] = 24;
      QFile f(root + "/Cut/zero.bmp");
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(zero);
    }

    SavePictureAsBmp(Sprite(640, 480, {}), Path("centre.bmp"));
    Open(Path("centre.bmp"));  // the custom box centres on the picture shown: (320, 240)
    ui().Menu_Mode_Automatic->trigger();
    TPictureDialog::answers.push_back({true, root});
    ui().btnOpenFolder->click();
    QVERIFY(!ui().btnCropFolder->isVisible());
    QVERIFY(!ui().dirStand->isVisible());
    QVERIFY(ui().dirWalk->isVisible());
    QVERIFY(ui().dirCut->isVisible());
    QCOMPARE(ui().CurrFile->text(), root + "/");

    ui().dirCut->click();  // "Harvest"
    QVERIFY(!ui().dirCut->isVisible());
    QVERIFY(ui().dirWalk->isVisible());
    QVERIFY(ui().btnCropFolder->isVisible());
    QCOMPARE(ui().CurrFile->text(), root + "/Cut/");
    QCOMPARE(ui().lstFolderList->rowCount(), 4);

    if (!scan) {
      ui().chkBoxAtScan->click();
      QCOMPARE(ui().chkBoxAtScan->text(), QString("+ DoScan"));
      QCOMPARE(ui().chkBoxAtCust->text(), QString("- DoCustom"));
      QVERIFY(ui().autoBoxW->isEnabled());
      QVERIFY(!ui().AtBorderEdit->isEnabled());
      ui().autoBoxW->setText("100");
      ui().autoBoxH->setText("100");
    }
    ui().btnCropFolder->click();
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join("\n")));
    const QSize a = LoadPicture(root + "/Cut/A.BMP").size();
    const QSize b = LoadPicture(root + "/Cut/b.bmp").size();
    const QSize e = LoadPicture(root + "/Cut/empty.bmp").size();
    if (scan) {
      QCOMPARE(a, QSize(10 + 9, 10 + 8));
      QCOMPARE(b, QSize(20 + 9, 30 + 8));
      QCOMPARE(e, QSize(50, 50));  // nothing but background: unchanged
    } else {
      QCOMPARE(a, QSize(100, 100));
      QCOMPARE(b, QSize(100, 100));
      QCOMPARE(e, QSize(100, 100));
    }
    QCOMPARE(LoadPicture(secondName).size(), b);
    QVERIFY(LoadPicture(root + "/Cut/zero.bmp").isNull());
    QVERIFY(!ui().btnSaveThis->isEnabled());
    QVERIFY(frm->statusBar()->currentMessage().startsWith("Cropped"));
  }

  void anEmptyCropIsNeverSavedOverTheFile() {
    const QString file = Path("e.bmp");
    SavePictureAsBmp(Sprite(30, 20, {5, 5, 3, 3}), file);
    Open(file);
    // Press and release at one point make start and end equal, so the crop that follows yields no
    // picture at all.
    QTest::mouseClick(ui().CropImage, Qt::LeftButton, {}, QPoint(4, 4));  // a 0 x 0 selection
    ui().btnCrop->click();
    QVERIFY(!ui().CropImage->HasPicture());
    QTest::mousePress(ui().CropImage, Qt::LeftButton, {}, QPoint(9, 9));
    QTest::mouseRelease(ui().CropImage, Qt::LeftButton, {}, QPoint(9, 9));
    QVERIFY(!ui().CropImage->HasPicture());  // no made-up white picture
    QTest::mouseClick(ui().btnSaveThis, Qt::LeftButton);
    QCOMPARE(errors.value(0), QString("An empty (0 x 0) picture cannot be saved"));
    // The refused save must leave the file with its old contents.
    QCOMPARE(LoadPicture(file).size(), QSize(30, 20));
  }

  // A folder of sprites whose content touches the left edge: a second crop would grow them.
  QString EdgeSprites(const QString& name, int count) {
    const QString root = Path(name);
    QDir().mkpath(root + "/Walk");
    for (int i = 0; i < count; ++i) {
      // The scan box starts at x = -4, so the first crop is 19 x 18 with four white columns on the
      // left. White is not background, so a second crop would take those columns as content and
      // give 23 x 26. The size thus tells whether a file was cropped once.
      SavePictureAsBmp(Sprite(60, 40, {0, 10, 10, 10}),
                       root + QString("/Walk/F%1.BMP").arg(i, 3, 10, QChar('0')));
    }
    ui().Menu_Mode_Automatic->trigger();
    TPictureDialog::answers.push_back({true, root});
    ui().btnOpenFolder->click();
    ui().dirWalk->click();
    return root + "/Walk/";
  }
  // Runs `during` at the n-th time the running batch lets events through.
  void During(int n, const std::function<void()>& during) {
    if (n <= 1) {
      QTimer::singleShot(0, frm.get(), during);
    } else {
      // Each zero timer fires when events are next let through and sets the one after it, so n
      // counts down one pass at a time. The copies of n and during keep them alive after this call
      // returns. Tying the timer to the window drops it if the window goes first.
      QTimer::singleShot(0, frm.get(), [=, this] { During(n - 1, during); });
    }
  }

  void nothingClickedDuringARunChangesIt() {
    const QString folder = EdgeSprites("midrun", 40);
    QStringList enabledMeanwhile;
    // Set up before the run starts, because the click below returns only when the run is over. For
    // the same reason the action may hold references to local variables.
    During(3, [&] {
      for (QWidget* w : frm->findChildren<QWidget*>()) {
        if (w->isVisible() && w->isEnabled() && qobject_cast<QAbstractButton*>(w)) {
          enabledMeanwhile << w->objectName();
        }
      }
      QTest::mouseClick(ui().chkBoxAtCust, Qt::LeftButton);
      // setText works on a disabled field too, so this shows that the run keeps the border it
      // started with. Border 30 would make the remaining files 71 x 70.
      ui().AtBorderEdit->setText("30");  // as typing would, were it enabled
    });
    ui().btnCropFolder->click();
    // The one button left enabled is the one that stops the run.
    QCOMPARE(enabledMeanwhile, QStringList({"btnCropFolder"}));
    QVERIFY(ui().chkBoxAtScan->isChecked());
    for (const QString& name : QDir(folder).entryList({"*.BMP"})) {
      QCOMPARE(LoadPicture(folder + name).size(), QSize(10 + 9, 10 + 8));
    }
    QVERIFY(ui().chkBoxAtCust->isEnabled());  // given back
    // The controls return to the state they had, not simply to enabled: with scanning chosen, the
    // custom box fields stay off.
    QVERIFY(!ui().autoBoxW->isEnabled());
  }

  void aStoppedRunGoesOnWhereItStopped() {
    const QString folder = EdgeSprites("stopped", 6);
    During(3, [&] { ui().btnCropFolder->click(); });  // "Stop" after two files
    ui().btnCropFolder->click();
    QStringList listed;  // in the list's order, as found on the disk
    for (int k = 0; k < ui().lstFolderList->rowCount(); ++k) {
      listed << ui().lstFolderList->item(k, 0)->data(Qt::UserRole).toString();
    }
    const QString message = frm->statusBar()->currentMessage();
    QVERIFY2(message.startsWith(QString("Stopped before file 3 of 6 (%1)").arg(listed[2])),
             qPrintable(message));
    QCOMPARE(LoadPicture(folder + listed[1]).size(), QSize(19, 18));
    QCOMPARE(LoadPicture(folder + listed[2]).size(), QSize(60, 40));
    ui().AtBorderEdit->setText("1");  // the border shown is the one the rest are cropped with
    ui().btnCropFolder->click();
    QVERIFY2(frm->statusBar()->currentMessage().contains("continuing the stopped run"),
             qPrintable(frm->statusBar()->currentMessage()));
    for (int i = 0; i < 6; ++i) {  // each cropped once: the first two with border 4
      QCOMPARE(LoadPicture(folder + QString("F%1.BMP").arg(i, 3, 10, QChar('0'))).size(),
               i < 2 ? QSize(19, 18) : QSize(13, 12));
    }
  }

  // A damaged bitmap stops a run; once it is gone the run goes on with the folder as it is.
  // With skipping chosen, a run passes damaged bitmaps by and names them at the end.
  void damagedBitmapsStopARunOrAreSkipped() {
    const QString folder = EdgeSprites("damaged", 4);
    const auto damage = [&] {
      QFile bad(folder + "F001.BMP");
      QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
      bad.write("BM not a bitmap");
    };
    damage();
    QTest::mouseClick(ui().btnCropFolder, Qt::LeftButton);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith("F001.BMP: "), qPrintable(errors[0]));
    QCOMPARE(LoadPicture(folder + "F000.BMP").size(), QSize(19, 18));
    QCOMPARE(LoadPicture(folder + "F002.BMP").size(), QSize(60, 40));
    QFile::remove(folder + "F001.BMP");
    errors.clear();
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(ui().btnCropFolder, Qt::LeftButton);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join("\n")));
    for (const char* name : {"F000.BMP", "F002.BMP", "F003.BMP"}) {  // each cropped once
      QCOMPARE(LoadPicture(folder + name).size(), QSize(19, 18));
    }

    const QString again = EdgeSprites("skipping", 4);
    QFile bad(again + "F002.BMP");
    QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("BM not a bitmap");
    bad.close();
    ui().chkSkipDamaged->setChecked(true);
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(ui().btnCropFolder, Qt::LeftButton);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join("\n")));
    const QString message = frm->statusBar()->currentMessage();
    QVERIFY2(message.startsWith("Cropped 3 of 4 files") &&
                 message.endsWith("1 could not be read and were skipped: F002.BMP"),
             qPrintable(message));
    QCOMPARE(LoadPicture(again + "F003.BMP").size(), QSize(19, 18));
  }

  // A run stopped at a damaged bitmap goes on past it once "Skip damaged pictures" is ticked:
  // the settings shown are the resumed run's.
  void aResumedRunTakesTheSettingsShown() {
    const QString folder = EdgeSprites("resumed", 4);
    QFile bad(folder + "F001.BMP");
    QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("BM not a bitmap");
    bad.close();
    QTest::mouseClick(ui().btnCropFolder, Qt::LeftButton);
    QCOMPARE(errors.size(), 1);
    errors.clear();
    ui().chkSkipDamaged->setChecked(true);
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(ui().btnCropFolder, Qt::LeftButton);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join("\n")));
    const QString message = frm->statusBar()->currentMessage();
    QVERIFY2(message.contains("continuing the stopped run") &&
                 message.contains("could not be read and were skipped: F001.BMP"),
             qPrintable(message));
    for (const char* name : {"F000.BMP", "F002.BMP", "F003.BMP"}) {
      QCOMPARE(LoadPicture(folder + name).size(), QSize(19, 18));
    }
  }

  // The pictures offered are those the cropper reads: bitmaps and icons, not metafiles.
  void theChoosersOfferWhatIsRead() {
    for (const TPictureDialog* chooser : {&frm->OpenPic, &frm->SavePic}) {
      QCOMPARE(chooser->Filter(), QString("All (*.bmp *.ico);;Bitmaps (*.bmp);;Icons (*.ico)"));
    }
  }

  // A click that arrives on the button as a run ends, meant for Stop, starts nothing; one
  // a moment later starts a run.
  void aLateClickOnStopStartsNothing() {
    const QString folder = EdgeSprites("late", 3);
    ui().btnCropFolder->click();
    QVERIFY(frm->statusBar()->currentMessage().startsWith("Cropped 3 of 3"));
    frm->statusBar()->showMessage("after the run");
    QTest::mouseClick(ui().btnCropFolder, Qt::LeftButton);
    QCOMPARE(frm->statusBar()->currentMessage(), QString("after the run"));
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(ui().btnCropFolder, Qt::LeftButton);
    QVERIFY(frm->statusBar()->currentMessage().startsWith("Cropped 3 of 3"));
  }

  // The list is in name order whatever case the names are in; one click shows a file, and the
  // new picture shows no stale selection or mouse position; Save As starts at the picture and
  // makes a bitmap file of a name without an extension.
  void theFolderListAndSaveAsAsUsersExpectThem() {
    const QString root = Path("order");
    QDir().mkpath(root + "/Walk");
    for (const char* name : {"000002.bmp", "000000.BMP", "000001.bmp", "00000a.bmp"}) {
      // The width comes from the character code of the sixth letter, so each file can be told by
      // its size: '1' is 49, giving 30 + 49 = 79.
      SavePictureAsBmp(Sprite(30 + name[5], 20, {1, 1, 2, 2}), root + "/Walk/" + name);
    }
    ui().Menu_Mode_Automatic->trigger();
    TPictureDialog::answers.push_back({true, root});
    ui().btnOpenFolder->click();
    ui().dirWalk->click();
    QStringList listed;
    for (int k = 0; k < ui().lstFolderList->rowCount(); ++k) {
      listed << ui().lstFolderList->item(k, 0)->data(Qt::UserRole).toString();
    }
    QCOMPARE(listed, QStringList({"000000.BMP", "000001.bmp", "000002.bmp", "00000a.bmp"}));

    // Marker texts no picture would produce, so the zeros checked below prove that opening a file
    // resets the labels.
    ui().lblSelCurW->setText("77");
    ui().lblMouseCurX->setText("88");
    QTableWidgetItem* second = ui().lstFolderList->item(1, 0);
    // An item view takes its mouse events in the viewport, and visualItemRect gives positions in
    // it.
    QTest::mouseClick(ui().lstFolderList->viewport(), Qt::LeftButton, {},
                      ui().lstFolderList->visualItemRect(second).center());
    QCOMPARE(ui().CurrFile->text(), root + "/Walk/000001.bmp");
    QCOMPARE(ui().lblSelCurW->text(), QString("0"));
    QCOMPARE(ui().lblMouseCurX->text(), QString("0"));

    ui().btnSaveAs->setEnabled(true);
    TPictureDialog::answers.push_back({true, root + "/copy"});
    ui().btnSaveAs->click();
    // The width of 79 shows that the copy holds the file that was clicked.
    QCOMPARE(LoadPicture(root + "/copy.bmp").size(), QSize(30 + '1', 20));
  }

  void closingDuringARunStopsItBetweenFiles() {
    const QString folder = EdgeSprites("closing", 30);
    // The window is closed as the run lets events through for the third time, after two files,
    // which is why exactly two are cropped below.
    During(3, [&] { frm->close(); });
    ui().btnCropFolder->click();
    // The window may vanish only after the run has ended, so the check waits for it.
    QTRY_VERIFY(!frm->isVisible());
    int cropped = 0;
    for (const QString& name : QDir(folder).entryList({"*.BMP"})) {
      const QSize size = LoadPicture(folder + name).size();
      QVERIFY(size == QSize(19, 18) || size == QSize(60, 40));  // whole files, old or new
      cropped += size == QSize(19, 18);
    }
    QCOMPARE(cropped, 2);
  }

  // A save that fails ends the run at its file, in the window as in spritecrop: the files
  // before it stay cropped, it and the files after it are unchanged (but for those whose saves
  // were already on their way, which are reported when in place), and what is reported cropped
  // is what is cropped on the disk. The second file's name leaves no room for the hidden file
  // a save writes beside it, so its save fails whoever runs the test. Saves go in batches of
  // 64 and at most two are on their way, so the files from the fourth batch on are never
  // reached.
  void aFailedSaveEndsTheRunInTheWindowAsInSpritecrop() {
    const QString longName = "F001" + QString(247, 'x') + ".BMP";
    const auto makeFolder = [&](const QString& name) {
      const QString folder = Path(name) + "/Walk/";
      QDir().mkpath(folder);
      for (int i = 0; i < 256; ++i) {
        SavePictureAsBmp(Sprite(60, 40, {0, 10, 10, 10}),
                         folder + QString("F%1.BMP").arg(i, 3, 10, QChar('0')));
      }
      // Named by a rename, which needs no hidden file beside it.
      return QFile::rename(folder + "F001.BMP", folder + longName) ? folder : QString();
    };
    // Which files are cropped on the disk, in list order.
    const auto croppedOnDisk = [&](const QString& folder) {
      std::vector<bool> cropped;
      for (int i = 0; i < 256; ++i) {
        const QString file =
            folder + (i == 1 ? longName : QString("F%1.BMP").arg(i, 3, 10, QChar('0')));
        cropped.push_back(LoadPicture(file).size() == QSize(19, 18));
      }
      return cropped;
    };
    const auto verifyEndedAtTheFailedSave = [&](const std::vector<bool>& cropped, int reported) {
      QVERIFY(cropped[0]);
      for (int i = 1; i < 64; ++i) QVERIFY2(!cropped[size_t(i)], qPrintable(QString::number(i)));
      for (int i = 192; i < 256; ++i) QVERIFY2(!cropped[size_t(i)], qPrintable(QString::number(i)));
      QCOMPARE(int(std::count(cropped.begin(), cropped.end(), true)), reported);
    };

    const QString inWindow = makeFolder("window-failed-save");
    QVERIFY(!inWindow.isEmpty());
    ui().Menu_Mode_Automatic->trigger();
    TPictureDialog::answers.push_back({true, Path("window-failed-save")});
    ui().btnOpenFolder->click();
    ui().dirWalk->click();
    QCOMPARE(ui().lstFolderList->rowCount(), 256);
    QTest::mouseClick(ui().btnCropFolder, Qt::LeftButton);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(longName + ": "), qPrintable(errors[0]));
    const QString status = frm->statusBar()->currentMessage();
    QVERIFY2(status.startsWith("Stopped at " + longName + ": "), qPrintable(status));
    const int windowReported = status.section(": ", 1).section(' ', 0, 0).toInt();
    verifyEndedAtTheFailedSave(croppedOnDisk(inWindow), windowReported);

    const QString byTool = makeFolder("tool-failed-save");
    QVERIFY(!byTool.isEmpty());
    QProcess tool;
    tool.start(SPRITECROP_PATH, {byTool});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 1);
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // The tool names the file with the platform's separators.
    QVERIFY2(err.contains("stopped at " + QDir::toNativeSeparators(byTool + longName)),
             qPrintable(err.left(2000)));
    const qsizetype summary = out.lastIndexOf("Cropped: ");
    QVERIFY2(summary >= 0, qPrintable(out.right(500)));
    const int toolReported = out.mid(summary + 9).section(',', 0, 0).toInt();
    QCOMPARE(int(out.count(": (")), toolReported);  // one line a file cropped
    verifyEndedAtTheFailedSave(croppedOnDisk(byTool), toolReported);
  }

  void customBoxWithoutAPictureIsRefused() {
    const QString root = Path("nopic");
    QDir().mkpath(root + "/Stand");
    SavePictureAsBmp(Sprite(40, 40, {1, 1, 3, 3}), root + "/Stand/a.bmp");
    ui().Menu_Mode_Automatic->trigger();
    TPictureDialog::answers.push_back({true, root});
    ui().btnOpenFolder->click();
    ui().dirStand->click();
    // The custom box is centred on the picture shown, and this test opens none, so there is no
    // centre to work from.
    ui().chkBoxAtCust->click();
    QTest::mouseClick(ui().btnCropFolder, Qt::LeftButton);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors[0].startsWith("Open a picture first"));
    QCOMPARE(LoadPicture(root + "/Stand/a.bmp").size(), QSize(40, 40));
  }

  void cancellingTheBrowserLeavesTheListEmpty() {
    // An answer of false stands for the user pressing Cancel.
    TPictureDialog::answers.push_back({false, {}});
    ui().Menu_Mode_Automatic->trigger();
    ui().btnOpenFolder->click();
    QCOMPARE(ui().lstFolderList->rowCount(), 0);
    // Sends the signal with no item, as the handler must cope with a null pointer.
    ui().lstFolderList->itemDoubleClicked(nullptr);  // an empty list: nothing
    QVERIFY(errors.isEmpty());
  }
};

int main(int argc, char** argv) {
  // Qt needs the application object before any widget is made.
  TCropperApplication app(argc, argv);
  // The texts these tests expect are the English ones.
  uilanguage::Use("pellarycropper", uilanguage::kEnglish);
  TestCropperWindow test;
  // Runs the private slots in the order they are declared and returns the number of failures, so
  // the exit code is zero only if all pass.
  return QTest::qExec(&test, argc, argv);
}

#include "test_cropper_window.moc"
