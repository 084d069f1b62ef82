// The database page's grid over a plain model, driven by keys, clicks and the wheel under a
// real X server.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "ArdentryApp.h"
#include "DBGridEh.h"
#include "Language.h"

namespace {

constexpr int kRows = 50;
constexpr int kColumns = 30;
constexpr int kFrozen = 2;
const QColor kFrozenColour(200, 30, 30);

// Counts the paints of one widget, to see that a change reached the screen.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// What the window system sends for a double-click; QTest sends only the last event.
void DoubleClick(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// A right-click as the window system delivers it: the button, then a context menu event,
// which QTest does not make.
void RightClick(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::RightButton, {}, at);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &menu);
}

}  // namespace

class TestDBGrid : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QStandardItemModel> model;
  std::unique_ptr<TDBGridEh> grid;

  QTableView* view() { return grid->View(); }
  QTableView* overlay() { return grid->findChild<QTableView*>("frozenView"); }
  QWidget* footer() { return grid->findChild<QWidget*>("footer"); }
  QScrollBar* sideways() { return view()->horizontalScrollBar(); }
  int frozenWidth() { return view()->columnWidth(0) + view()->columnWidth(1); }
  // The cell's rectangle in the grid's coordinates, on the view that shows it.
  QRect InGrid(QTableView* on, int row, int column) {
    const QRect r = on->visualRect(model->index(row, column));
    return r.translated(on->viewport()->mapTo(grid.get(), QPoint()));
  }
  // True when the cell is wholly in the main view's viewport and clear of the overlay.
  bool ShownBeside(int row, int column) {
    const QRect r = view()->visualRect(model->index(row, column));
    return r.left() >= frozenWidth() && r.right() < view()->viewport()->width() && r.top() >= 0 &&
           r.bottom() < view()->viewport()->height();
  }

 private slots:
  void init() {
    model = std::make_unique<QStandardItemModel>(kRows, kColumns);
    for (int c = 0; c < kColumns; ++c) {
      model->setHorizontalHeaderItem(c, new QStandardItem(QString("字段%1").arg(c)));
      for (int r = 0; r < kRows; ++r) {
        auto* item = new QStandardItem(QString("%1-%2").arg(r).arg(c));
        if (c == 0) item->setBackground(kFrozenColour);
        model->setItem(r, c, item);
      }
    }
    grid = std::make_unique<TDBGridEh>();
    grid->setModel(model.get());
    grid->setFrozenColumns(kFrozen);
    grid->setColumnWidth(0, 43);
    grid->setTitleFont(GridTitleFont());
    grid->setFooterFont(GridTitleFont());
    grid->setFooterText(0, "合计:");
    grid->setFooterCountColumn(1);
    grid->resize(520, 320);
    grid->show();
    grid->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(grid.get()));
  }

  void cleanup() {
    grid.reset();
    model.reset();
  }

  // Ctrl+F opens the grid's find; Find next goes row by row from the current cell, in one
  // column or all, and says when nothing follows.
  void ctrlFFindsTheNextCell() {
    model->setData(model->index(3, 2), "金剑");
    model->setData(model->index(7, 4), "屠龙金剑");
    model->setData(model->index(9, 2), "金剑");
    view()->setCurrentIndex(model->index(0, 0));
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_F, Qt::ControlModifier);
    auto* dialog = grid->findChild<QDialog*>("GridFindDialog");
    QVERIFY(dialog && dialog->isVisible());
    dialog->findChild<QLineEdit*>("findText")->setText("金剑");
    auto* next = dialog->findChild<QPushButton*>("findNext");
    next->click();
    QCOMPARE(view()->currentIndex(), model->index(3, 2));
    next->click();
    QCOMPARE(view()->currentIndex(), model->index(7, 4));
    dialog->findChild<QCheckBox*>("wholeCell")->setChecked(true);
    next->click();
    QCOMPARE(view()->currentIndex(), model->index(9, 2));
    next->click();  // nothing after: it stays, and says so
    QCOMPARE(view()->currentIndex(), model->index(9, 2));
    QVERIFY(dialog->findChild<QLabel*>("findResult")->text().contains("No further cell"));
    // In one column only.
    view()->setCurrentIndex(model->index(0, 0));
    auto* column = dialog->findChild<QComboBox*>("findColumn");
    dialog->findChild<QCheckBox*>("wholeCell")->setChecked(false);
    column->setCurrentIndex(column->findData(4));
    next->click();
    QCOMPARE(view()->currentIndex(), model->index(7, 4));
    QVERIFY(!grid->FindNext("jin", -1, false, false));
  }

  // The find box takes the keyboard as it opens, so what is typed for it never edits the
  // current cell; closing it gives the keyboard back to the grid.
  void theFindBoxTakesTheKeyboard() {
    const QVariant before = model->data(model->index(2, 2));
    view()->setCurrentIndex(model->index(2, 2));
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_F, Qt::ControlModifier);
    auto* dialog = grid->findChild<QDialog*>("GridFindDialog");
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* text = dialog->findChild<QLineEdit*>("findText");
    QTRY_COMPARE(QApplication::focusWidget(), text);
    QTest::keyClicks(QApplication::focusWidget(), "137");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(text->text(), QString("137"));
    QCOMPARE(model->data(model->index(2, 2)), before);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(grid.get()));
    QTRY_COMPARE(QApplication::focusWidget(), view());
  }

  void frozenColumnsStayAtTheLeftWhenScrolledSideways() {
    sideways()->setValue(sideways()->maximum());
    QVERIFY(sideways()->value() > 1000);
    QCoreApplication::processEvents();

    QVERIFY(overlay()->isVisible());
    const QRect port = view()->viewport()->geometry();
    const int titles = view()->horizontalHeader()->height();
    QCOMPARE(overlay()->geometry(),
             QRect(port.x(), port.y() - titles, frozenWidth(), port.height() + titles));
    QCOMPARE(overlay()->indexAt(QPoint(5, 5)).column(), 0);
    QCOMPARE(overlay()->indexAt(QPoint(view()->columnWidth(0) + 2, 5)).column(), 1);
    QVERIFY(view()->indexAt(QPoint(5, 5)).column() > kFrozen);
    for (int c = kFrozen; c < kColumns; ++c) QVERIFY(overlay()->isColumnHidden(c));

    // Column 0 is painted at the left edge, under its title, and nothing scrolled covers it.
    const QImage shot = grid->grab().toImage();
    const QRect cell = InGrid(overlay(), 3, 0);
    QVERIFY(cell.left() < 5);
    QCOMPARE(shot.pixelColor(cell.center()), kFrozenColour);
    const QRect title = overlay()->horizontalHeader()->geometry().translated(
        overlay()->mapTo(grid.get(), QPoint()));
    QVERIFY(title.bottom() < cell.top());

    // The footer's frozen texts stay put; its scrolled cells stay empty.
    QCOMPARE(grid->FooterText(0), QString("合计:"));
    QCOMPARE(grid->FooterText(1), QString::number(kRows));
    QCOMPARE(grid->FooterText(5), QString());
    const QImage foot = footer()->grab().toImage();
    const int left = view()->viewport()->mapTo(grid.get(), QPoint()).x() - footer()->x();
    auto inked = [&](int from, int to) {
      int dark = 0;
      for (int x = from; x < to; ++x)
        for (int y = 0; y < foot.height() - 1; ++y) dark += qGray(foot.pixel(x, y)) < 100;
      return dark;
    };
    const int first = view()->columnWidth(0);
    QVERIFY(inked(left + 2, left + first - 2) > 10);
    QVERIFY(inked(left + first + 2, left + frozenWidth() - 2) > 5);
    QCOMPARE(inked(left + frozenWidth() + 1, foot.width() - 2), 0);
  }

  void frozenWidthsFollowEitherHeader() {
    sideways()->setValue(300);
    const int first = view()->columnWidth(0);  // as wide as the style's font makes it
    for (QTableView* resized : {view(), overlay()}) {
      const int width = resized == view() ? 130 : 70;
      resized->horizontalHeader()->resizeSection(1, width);
      QCOMPARE(view()->columnWidth(1), width);
      QCOMPARE(overlay()->columnWidth(1), width);
      QCOMPARE(overlay()->columnWidth(0), first);
      QCOMPARE(overlay()->width(), first + width);
      QCOMPARE(overlay()->indexAt(QPoint(first + width - 3, 5)).column(), 1);
    }
    grid->setColumnWidth(0, 75);
    QCOMPARE(overlay()->columnWidth(0), 75);
    QCOMPARE(overlay()->width(), 75 + 70);
  }

  void verticalScrollingStaysInStep() {
    QScrollBar* main = view()->verticalScrollBar();
    QScrollBar* frozen = overlay()->verticalScrollBar();
    main->setValue(217);
    QCOMPARE(frozen->value(), 217);
    QCOMPARE(overlay()->rowAt(10), view()->rowAt(10));

    // The wheel over the frozen columns scrolls the whole grid.
    const QPoint at = overlay()->viewport()->rect().center();
    QWheelEvent wheel(at, overlay()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(overlay()->viewport(), &wheel);
    QVERIFY(main->value() > 217);
    QCOMPARE(frozen->value(), main->value());

    // Scrolled to the end, then rows go: both views end up on the same last rows.
    main->setValue(main->maximum());
    model->removeRows(10, 30);
    QTRY_COMPARE(frozen->maximum(), main->maximum());
    QCOMPARE(frozen->value(), main->value());
    QCOMPARE(overlay()->rowAt(view()->viewport()->height() - 3),
             view()->rowAt(view()->viewport()->height() - 3));

    // Rows come and the new last one is made current at once, before either view has
    // laid itself out again.
    model->insertRows(model->rowCount(), 30);
    grid->setCurrentRow(model->rowCount() - 1);
    QTRY_COMPARE(frozen->maximum(), main->maximum());
    QCOMPARE(main->value(), main->maximum());
    QCOMPARE(frozen->value(), main->value());
    // A taller window while scrolled to the end.
    grid->resize(grid->width(), grid->height() + 200);
    QTRY_COMPARE(frozen->maximum(), main->maximum());
    QCOMPARE(frozen->value(), main->value());
  }

  void footerCountFollowsTheModel() {
    PaintCounter counter(footer());
    auto expect = [&](int rows) {
      QCOMPARE(grid->FooterText(1), QString::number(rows));
      QTRY_VERIFY(counter.paints > 0);
      counter.paints = 0;
    };
    QCOMPARE(grid->FooterText(1), QString::number(kRows));
    model->insertRows(4, 3);
    expect(kRows + 3);
    model->removeRows(0, 10);
    expect(kRows - 7);
    model->clear();
    expect(0);
    model->appendRow(new QStandardItem("x"));
    expect(1);
    QCOMPARE(grid->FooterText(0), QString("合计:"));
  }

  void contextMenuOpensOnTheClickedCell_data() {
    QTest::addColumn<bool>("onFrozen");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("frozen column") << true << 4 << 1;
    QTest::newRow("scrolled column") << false << 6 << 3;
  }
  void contextMenuOpensOnTheClickedCell() {
    QFETCH(bool, onFrozen);
    QFETCH(int, row);
    QFETCH(int, column);
    QMenu menu;
    QAction* action = menu.addAction("删除记录");
    grid->setContextMenu(&menu);
    view()->setCurrentIndex(model->index(0, 0));
    int triggeredOnRow = -1, triggeredOnColumn = -1;
    connect(action, &QAction::triggered, this, [&] {
      triggeredOnRow = grid->currentRow();
      triggeredOnColumn = view()->currentIndex().column();
    });
    connect(&menu, &QMenu::aboutToShow, this, [&] {
      QTimer::singleShot(0, &menu, [&] {
        action->trigger();
        menu.close();
      });
    });

    QTableView* on = onFrozen ? overlay() : view();
    const QPoint at = on->visualRect(model->index(row, column)).center();
    RightClick(on->viewport(), at);
    QTRY_COMPARE(triggeredOnRow, row);
    QCOMPARE(triggeredOnColumn, column);
    QVERIFY(!menu.isVisible());
  }

  void keyboardMovesRowsAndKeepsTheCellInSight() {
    QSignalSpy rows(grid.get(), &TDBGridEh::currentRowChanged);
    view()->setFocus();
    grid->setCurrentRow(2);
    QCOMPARE(rows.takeLast().at(0).toInt(), 2);
    QTest::keyClick(view(), Qt::Key_Down);
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.takeLast().at(0).toInt(), 3);
    QCOMPARE(grid->currentRow(), 3);
    QTest::keyClick(view(), Qt::Key_Right);
    QCOMPARE(rows.count(), 0);  // same row, another column

    // From the far right leftwards to the frozen boundary: every cell beside the overlay.
    QTest::keyClick(view(), Qt::Key_End);
    QCOMPARE(view()->currentIndex().column(), kColumns - 1);
    QVERIFY(ShownBeside(3, kColumns - 1));
    for (int c = kColumns - 2; c >= kFrozen; --c) {
      QTest::keyClick(view(), Qt::Key_Left);
      QCOMPARE(view()->currentIndex().column(), c);
      QVERIFY2(ShownBeside(3, c), qPrintable(QString("column %1").arg(c)));
    }
    // Into the frozen columns the grid stays where it was scrolled: the overlay shows them.
    sideways()->setValue(sideways()->maximum());
    QTest::keyClick(view(), Qt::Key_Left);
    QCOMPARE(view()->currentIndex().column(), kFrozen - 1);
    QCOMPARE(sideways()->value(), sideways()->maximum());
    // And out again: the next column comes out from under the overlay.
    QTest::keyClick(view(), Qt::Key_Right);
    QCOMPARE(view()->currentIndex().column(), kFrozen);
    QVERIFY(ShownBeside(3, kFrozen));

    // Down the rows past the bottom of the view, and a jump by row number.
    for (int r = 4; r < 30; ++r) QTest::keyClick(view(), Qt::Key_Down);
    QVERIFY(ShownBeside(29, kFrozen));
    QCOMPARE(overlay()->verticalScrollBar()->value(), view()->verticalScrollBar()->value());
    grid->setCurrentRow(45);
    QCOMPARE(view()->currentIndex(), model->index(45, kFrozen));
    QVERIFY(ShownBeside(45, kFrozen));
    QCOMPARE(rows.count(), 27);
  }

  void placeholderTakesThePlaceOfTheGrid() {
    auto* label = grid->findChild<QLabel*>("placeholder");
    QVERIFY(label);
    QVERIFY(!label->isVisible());
    const QString text = "The table file /x/Magic.DB was not found.";
    grid->setPlaceholderText(text);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), text);
    QVERIFY(label->wordWrap());
    QVERIFY(!view()->isVisible());
    QVERIFY(!footer()->isVisible());
    grid->setPlaceholderText({});
    QVERIFY(!label->isVisible());
    QVERIFY(view()->isVisible());
    QVERIFY(footer()->isVisible());
    QVERIFY(overlay()->isVisible());
  }

  void editingCommitsToTheModel_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("how");
    for (int column : {0, 5})
      for (const char* how : {"double-click", "F2", "typing"})
        QTest::addRow("column %d by %s", column, how) << column << QString(how);
  }
  void editingCommitsToTheModel() {
    QFETCH(int, column);
    QFETCH(QString, how);
    const QModelIndex index = model->index(7, column);
    sideways()->setValue(column < kFrozen ? sideways()->maximum() : 0);
    view()->setFocus();
    grid->setCurrentRow(7);
    view()->setCurrentIndex(index);
    // A frozen cell is edited on the overlay, where it can be seen.
    QTableView* shownOn = column < kFrozen ? overlay() : view();

    QString typed = "v42";
    if (how == "double-click") {
      DoubleClick(shownOn->viewport(), shownOn->visualRect(index).center());
    } else if (how == "F2") {
      QTest::keyClick(view(), Qt::Key_F2);
    } else {
      QTest::keyClick(view(), Qt::Key_X);
      typed.prepend('x');
    }
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->parentWidget(), shownOn->viewport());
    QVERIFY(shownOn->viewport()->rect().contains(editor->geometry()));
    QTest::keyClicks(editor, "v42");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(model->data(index).toString(), typed);  // the delegate commits queued
    QTRY_VERIFY(view()->hasFocus());
  }

  // Run with DBGRID_SCREENSHOT=<file> to look at the grid scrolled sideways.
  void screenshot() {
    const QString path = qEnvironmentVariable("DBGRID_SCREENSHOT");
    if (path.isEmpty()) QSKIP("DBGRID_SCREENSHOT is not set");
    sideways()->setValue(sideways()->maximum() / 2);
    grid->setCurrentRow(4);
    QVERIFY(grid->grab().save(path));
  }
};

int main(int argc, char** argv) {
  TArdentryApplication app(argc, argv);
  // The texts these tests expect are the English ones.
  uilanguage::Use("ardentry", uilanguage::kEnglish);
  ApplySkin(app);
  TestDBGrid test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_db_grid.moc"
