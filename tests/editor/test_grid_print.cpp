// A grid printed to PDF and read back as text, and its print preview, under a real X server.
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ArdentryApp.h"
#include "GridPrint.h"
#include "Language.h"
#include "Seams.h"

namespace {

constexpr int kRows = 120;
const QStringList kNames = {"屠龙刀", "裁决之杖", "骨玉权杖"};

QString Title(int column) {
  return column == 1 ? "名称" : QString("TITLE%1").arg(column, 2, 10, QChar('0'));
}

// Rows carry unique markers: "REC0007" in the first column, "END0007" in the last; the
// second column holds a Chinese name. Every other cell is "c<column>-<row>".
std::unique_ptr<QStandardItemModel> Model(int rows, int columns) {
  auto model = std::make_unique<QStandardItemModel>(rows, columns);
  for (int c = 0; c < columns; ++c) model->setHeaderData(c, Qt::Horizontal, Title(c));
  for (int r = 0; r < rows; ++r) {
    const QString n = QString("%1").arg(r, 4, 10, QChar('0'));
    for (int c = 0; c < columns; ++c) {
      QString text = QString("c%1-%2").arg(c).arg(n);
      if (c == 0) text = "REC" + n;
      if (c == 1) text = kNames[r % kNames.size()];
      if (c == columns - 1) text = "END" + n;
      model->setItem(r, c, new QStandardItem(text));
    }
  }
  return model;
}

void UsePage(QPrinter& printer) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
}

// Qt's PDF text names a glyph that an ideograph shares with a radical by the radical, the
// lower code point, though the page shows the ideograph: read those back as ideographs.
QString Ideographs(QString text) {
  for (QChar& c : text) {
    if (c.unicode() >= 0x2F00 && c.unicode() <= 0x2FD5) {
      c = QString(c).normalized(QString::NormalizationForm_KC).front();
    }
  }
  // The radicals supplement has no compatibility mapping.
  return text
      .replace(QChar(0x2EDA), QChar(0x9875))   // 页
      .replace(QChar(0x2EF0), QChar(0x9F99))   // 龙
      .replace(QChar(0x2EE3), QChar(0x9AA8));  // 骨
}

QStringList PdfPages(const QString& pdf) {
  QProcess tool;
  tool.start("pdftotext", {"-layout", pdf, "-"});
  if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
  QStringList pages = Ideographs(QString::fromUtf8(tool.readAllStandardOutput())).split('\f');
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

int Count(const QString& text, const QString& what) {
  return int(text.count(what));
}

}  // namespace

class TestGridPrint : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir;
  int printed = 0;

  // Prints `view` to a new PDF in the temporary folder and returns its pages' text.
  QStringList Print(const QTableView& view, QString* path = nullptr) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    UsePage(printer);
    const QString file = dir.filePath(QString("grid%1.pdf").arg(++printed));
    printer.setOutputFileName(file);
    if (!PrintToPrinter(printer, view)) return {};
    if (path) *path = file;
    return PdfPages(file);
  }

 private slots:
  void initTestCase() { QVERIFY(dir.isValid()); }
  void cleanup() { ModalInterceptor = nullptr; }

  void everyPageHasHeaderAndCountingFooter_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::newRow("many rows") << kRows << 8;
    QTest::newRow("no rows") << 0 << 8;
    QTest::newRow("columns split") << kRows << 40;
  }
  void everyPageHasHeaderAndCountingFooter() {
    QFETCH(int, rows);
    QFETCH(int, columns);
    const auto model = Model(rows, columns);
    QTableView view;
    view.setModel(model.get());
    const QStringList pages = Print(view);
    QVERIFY(!pages.isEmpty());
    if (rows > 0) QVERIFY2(pages.size() > 1, "the rows should not fit on one page");

    const QRegularExpression footer(R"(第\s*(\d+)\s*页，\s*共\s*(\d+)\s*页)");
    for (int i = 0; i < pages.size(); ++i) {
      const QString& page = pages[i];
      QCOMPARE(Count(page, "Ardentry"), 1);
      QVERIFY2(page.indexOf("Ardentry") < page.indexOf("TITLE00"), "header above the table");
      QCOMPARE(Count(page, "TITLE00"), 1);  // the first column's title on every page
      auto matches = footer.globalMatch(page);
      QVERIFY2(matches.hasNext(), qPrintable(page.right(200)));
      const auto match = matches.next();
      QCOMPARE(match.captured(1).toInt(), i + 1);
      QCOMPARE(match.captured(2).toInt(), int(pages.size()));
      QVERIFY(!matches.hasNext());
      QVERIFY(!page.contains("&["));
    }
  }

  void everyRecordPrintsOnceInOrderWithoutHiddenColumn() {
    const auto model = Model(kRows, 8);
    QTableView view;
    view.setModel(model.get());
    view.setColumnHidden(3, true);
    const QStringList pages = Print(view);
    QVERIFY(pages.size() > 1);
    const QString all = pages.join('\f');

    int next = 0;
    for (const QString& page : pages) {
      QCOMPARE(Count(page, "名称"), 1);
      QCOMPARE(Count(page, "TITLE07"), 1);
      QVERIFY(!page.contains("TITLE03"));
      const QRegularExpression marker(R"(REC(\d{4}))");
      for (auto it = marker.globalMatch(page); it.hasNext();) {
        QCOMPARE(it.next().captured(1).toInt(), next++);
      }
    }
    QCOMPARE(next, kRows);
    for (int r = 0; r < kRows; ++r) {
      const QString n = QString("%1").arg(r, 4, 10, QChar('0'));
      QCOMPARE(Count(all, "END" + n), 1);
      QCOMPARE(Count(all, "c2-" + n), 1);
    }
    QVERIFY(!all.contains(QRegularExpression(R"(c3-\d{4})")));
    for (const QString& name : kNames) QCOMPARE(Count(all, name), kRows / int(kNames.size()));
  }

  // Slightly too wide: scaled onto one page across. Far too wide: split, first column kept.
  void wideGridsScaleOrSplit_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("split");
    QTest::newRow("scaled") << 14 << false;
    QTest::newRow("split") << 40 << true;
  }
  void wideGridsScaleOrSplit() {
    QFETCH(int, columns);
    QFETCH(bool, split);
    const auto model = Model(kRows, columns);
    QTableView view;
    view.setModel(model.get());
    const QStringList pages = Print(view);
    QVERIFY(!pages.isEmpty());
    const QString all = pages.join('\f');

    const auto narrowModel = Model(kRows, 8);
    QTableView narrow;
    narrow.setModel(narrowModel.get());

    for (int c = 0; c < columns; ++c) QVERIFY2(all.contains(Title(c)), qPrintable(Title(c)));
    for (int r = 0; r < kRows; ++r) {
      const QString n = QString("%1").arg(r, 4, 10, QChar('0'));
      QCOMPARE(Count(all, "END" + n), 1);
      if (!split) QCOMPARE(Count(all, "REC" + n), 1);
    }
    if (split) {
      const int across = Count(all, "REC0000");
      QVERIFY(across > 1);
      // Each block repeats the first column for every row it prints.
      for (int r = 0; r < kRows; ++r) {
        QCOMPARE(Count(all, QString("REC%1").arg(r, 4, 10, QChar('0'))), across);
      }
      QCOMPARE(int(pages.size()) % across, 0);
    } else {
      for (const QString& page : pages) {
        QCOMPARE(Count(page, "TITLE00"), 1);
        QCOMPARE(Count(page, Title(columns - 1)), 1);
      }
      // A smaller table takes more rows on a page.
      QVERIFY(Count(pages[0], "END") > Count(Print(narrow)[0], "END"));
    }
  }

  // A range chosen in the print dialog prints those pages, still numbered out of all.
  void pageRangePrintsOnlyThosePages() {
    const auto model = Model(kRows, 8);
    QTableView view;
    view.setModel(model.get());
    const QStringList all = Print(view);
    QVERIFY(all.size() >= 3);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    UsePage(printer);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    printer.setOutputFileName(dir.filePath("range.pdf"));
    QVERIFY(PrintToPrinter(printer, view));
    QCOMPARE(PdfPages(dir.filePath("range.pdf")), QStringList{all[1]});
  }

  void printingTwiceGivesTheSamePages() {
    const auto model = Model(kRows, 40);
    QTableView view;
    view.setModel(model.get());
    const QStringList first = Print(view);
    QVERIFY(!first.isEmpty());
    QCOMPARE(Print(view), first);
  }

  void unwritableFileFails() {
    const auto model = Model(3, 3);
    QTableView view;
    view.setModel(model.get());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("missing/folder/grid.pdf"));
    QVERIFY(!PrintToPrinter(printer, view));
  }

  void headerUsesBoldSerifFace() {
    const auto model = Model(3, 3);
    QTableView view;
    view.setModel(model.get());
    QString pdf;
    QVERIFY(!Print(view, &pdf).isEmpty());
    QProcess tool;
    tool.start("pdffonts", {pdf});
    QVERIFY(tool.waitForFinished(30000));
    const QString fonts = QString::fromUtf8(tool.readAllStandardOutput());
    QVERIFY2(fonts.contains(QRegularExpression("(Serif|Times)[^\\n]*Bold",
                                               QRegularExpression::CaseInsensitiveOption)),
             qPrintable(fonts));
  }

  void previewPaintsTheGridPages() {
    const auto model = Model(kRows, 8);
    QTableView view;
    view.setModel(model.get());

    int previewPages = -1;
    QPageLayout previewLayout;
    int previewResolution = 0;
    ModalInterceptor = [&](QDialog& dialog) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
      if (!preview) return int(mrCancel);
      previewLayout = preview->printer()->pageLayout();
      previewResolution = preview->printer()->resolution();
      dialog.show();
      if (auto* widget = dialog.findChild<QPrintPreviewWidget*>()) {
        widget->updatePreview();
        previewPages = widget->pageCount();
      }
      dialog.reject();
      return int(mrOk);
    };
    QCOMPARE(ShowGridPrintPreview(nullptr, view), int(mrOk));

    // The same pages as a PDF printed with the preview's page layout.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(previewResolution);
    printer.setPageLayout(previewLayout);
    printer.setOutputFileName(dir.filePath("preview.pdf"));
    QVERIFY(PrintToPrinter(printer, view));
    const QStringList pages = PdfPages(dir.filePath("preview.pdf"));
    QVERIFY(pages.size() > 1);
    QCOMPARE(previewPages, int(pages.size()));
  }

  // Run with GRID_PRINT_PDF=<file> to keep a printed grid for looking at (GRID_PRINT_COLUMNS
  // for a wider one).
  void keepPdf() {
    const QString path = qEnvironmentVariable("GRID_PRINT_PDF");
    if (path.isEmpty()) QSKIP("GRID_PRINT_PDF is not set");
    const int columns = qEnvironmentVariableIntValue("GRID_PRINT_COLUMNS");
    const auto model = Model(kRows, std::max(columns, 8));
    QTableView view;
    view.setModel(model.get());
    view.setColumnHidden(3, true);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    UsePage(printer);
    printer.setOutputFileName(path);
    QVERIFY(PrintToPrinter(printer, view));
  }
};

int main(int argc, char** argv) {
  TArdentryApplication app(argc, argv);
  // The texts these tests expect are the Chinese ones.
  uilanguage::Use("ardentry", uilanguage::kChinese);
  TestGridPrint test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_grid_print.moc"
