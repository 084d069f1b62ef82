#include "GridPrint.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Seams.h"

namespace {

// Below this a scaled table is too small to read; its columns go onto more pages instead.
constexpr double kMinScale = 0.6;
constexpr double kCellPoints = 9;
constexpr double kTitlePoints = 16;

QFont PageTitleFont() {
  QFont font;
  // Times New Roman is missing from most Linux servers; a CJK serif keeps the title serif.
  font.setFamilies({"Times New Roman", "Noto Serif CJK SC", "serif"});
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(kTitlePoints);
  font.setBold(true);
  return font;
}

// Item and monster names are Chinese: the cells need a face with CJK glyphs. Where SimSun
// is missing, Latin text takes DejaVu Sans before the CJK faces: Qt's PDF output loses the
// text of digits that follow letters in Noto CJK ("REC0001" copies as "REC"), so the page
// looks right but cannot be searched.
QFont CellFont(bool bold = false) {
  QFont font;
  font.setFamilies({"SimSun", "宋体", "DejaVu Sans", "Noto Sans CJK SC", "Noto Serif CJK SC",
                    "WenQuanYi Zen Hei"});
  font.setPointSizeF(kCellPoints);
  font.setBold(bold);
  return font;
}

// Tahoma at 11 pixels, as the page numbers have always been printed (8.25 points).
QFont FooterFont() {
  QFont font;
  font.setFamilies({"Tahoma", "DejaVu Sans", "Noto Sans CJK SC", "WenQuanYi Zen Hei"});
  font.setPointSizeF(8.25);
  return font;
}

// The height of a line in `font` on `device`, whichever of its faces a character is drawn
// in: Chinese text falls back from the Latin face to a CJK one whose lines are taller, and a
// row or footer sized for the first face alone cuts it.
double LineHeight(const QFont& font, QPaintDevice* device) {
  double height = QFontMetricsF(font, device).height();
  for (const QString& family : font.families()) {
    QFont face = font;
    face.setFamilies({family});
    if (QFontInfo(face).family().compare(family, Qt::CaseInsensitive) != 0) continue;  // missing
    height = std::max(height, QFontMetricsF(face, device).height());
  }
  return height;
}

QString FooterText(int page, int pages) {
  return QCoreApplication::translate("GridPrint", "第 %1 页，共 %2 页").arg(page).arg(pages);
}

// Where everything goes, worked out before the first page so that every footer knows the
// page count. Lengths are device pixels of the printer, before `scale`.
struct TLayout {
  const QAbstractItemModel* model = nullptr;
  QModelIndex root;
  std::vector<int> rows;     // model rows, in order
  std::vector<int> columns;  // logical columns, in the view's order
  std::vector<double> widths;
  std::vector<std::vector<size_t>> blocks;  // indices into `columns`, one page across each
  double scale = 1;
  double padX = 0, padY = 0;
  double titleRowHeight = 0, rowHeight = 0;
  int rowsPerPage = 1;
  int bands = 1;  // pages down

  int PageCount() const { return bands * int(blocks.size()); }
  QString Title(size_t column) const {
    return model->headerData(columns[column], Qt::Horizontal, Qt::DisplayRole).toString();
  }
  QModelIndex Index(int row, size_t column) const {
    return model->index(row, columns[column], root);
  }
};

std::vector<std::vector<size_t>> SplitColumns(const std::vector<double>& widths, double width) {
  std::vector<std::vector<size_t>> blocks;
  if (widths.empty()) return {{}};
  std::vector<size_t> block{0};
  double used = widths[0];
  for (size_t c = 1; c < widths.size(); ++c) {
    if (block.size() > 1 && used + widths[c] > width) {
      blocks.push_back(block);
      block = {0};
      used = widths[0];
    }
    block.push_back(c);
    used += widths[c];
  }
  blocks.push_back(block);
  return blocks;
}

TLayout Plan(QPrinter& printer, const QTableView& view, const QSizeF& body) {
  TLayout layout;
  QAbstractItemModel* model = view.model();
  if (!model) {
    layout.blocks = {{}};
    return layout;
  }
  layout.model = model;
  layout.root = view.rootIndex();
  // A table model hands out its records in batches; the print is of the whole table.
  while (model->canFetchMore(layout.root)) model->fetchMore(layout.root);

  for (int row = 0; row < model->rowCount(layout.root); ++row) {
    if (!view.isRowHidden(row)) layout.rows.push_back(row);
  }
  const QHeaderView* header = view.horizontalHeader();
  for (int visual = 0; visual < model->columnCount(layout.root); ++visual) {
    const int logical = header ? header->logicalIndex(visual) : visual;
    if (logical >= 0 && !view.isColumnHidden(logical)) layout.columns.push_back(logical);
  }

  const double point = printer.resolution() / 72.0;
  layout.padX = 3 * point;
  layout.padY = 1.5 * point;
  const QFontMetricsF cell(CellFont(), &printer), title(CellFont(true), &printer);
  layout.rowHeight = std::ceil(LineHeight(CellFont(), &printer) + 2 * layout.padY);
  layout.titleRowHeight = std::ceil(LineHeight(CellFont(true), &printer) + 2 * layout.padY);

  // No column may take more than half the page, so that any column fits beside the first;
  // longer texts are cut short.
  const double widest = body.width() / 2;
  for (size_t c = 0; c < layout.columns.size(); ++c) {
    double width = title.horizontalAdvance(layout.Title(c));
    for (int row : layout.rows) {
      const QString text = layout.Index(row, c).data(Qt::DisplayRole).toString();
      width = std::max(width, cell.horizontalAdvance(text));
    }
    layout.widths.push_back(std::min(widest, std::ceil(width + 2 * layout.padX)));
  }

  double total = 0;
  for (double width : layout.widths) total += width;
  if (total > body.width() && body.width() / total >= kMinScale) {
    layout.scale = body.width() / total;
    layout.blocks = SplitColumns(layout.widths, total);
  } else {
    layout.blocks = SplitColumns(layout.widths, body.width());
  }

  const double room = body.height() / layout.scale - layout.titleRowHeight;
  layout.rowsPerPage = std::max(1, int(room / layout.rowHeight));
  const int rows = int(layout.rows.size());
  layout.bands = std::max(1, (rows + layout.rowsPerPage - 1) / layout.rowsPerPage);
  return layout;
}

void PaintCell(QPainter& painter, const QRectF& rect, const QString& text, Qt::Alignment align,
               double padX) {
  painter.drawRect(rect);
  const QRectF inner = rect.adjusted(padX, 0, -padX, 0);
  const QString shown = QFontMetricsF(painter.font(), painter.device())
                            .elidedText(text, Qt::ElideRight, inner.width());
  painter.drawText(inner, int(align | Qt::AlignVCenter), shown);
}

// One band of rows, one block of columns, at the painter's origin.
void PaintTable(QPainter& painter, const TLayout& layout, int band,
                const std::vector<size_t>& block) {
  painter.setPen(QPen(Qt::black, layout.padY / 3));
  painter.setFont(CellFont(true));
  double x = 0;
  for (size_t c : block) {
    const QRectF rect(x, 0, layout.widths[c], layout.titleRowHeight);
    painter.fillRect(rect, QColor(225, 225, 225));
    PaintCell(painter, rect, layout.Title(c), Qt::AlignHCenter, layout.padX);
    x += layout.widths[c];
  }

  painter.setFont(CellFont());
  const size_t first = size_t(band) * size_t(layout.rowsPerPage);
  const size_t last = std::min(layout.rows.size(), first + size_t(layout.rowsPerPage));
  double y = layout.titleRowHeight;
  for (size_t r = first; r < last; ++r, y += layout.rowHeight) {
    x = 0;
    for (size_t c : block) {
      const QModelIndex index = layout.Index(layout.rows[r], c);
      const QVariant align = index.data(Qt::TextAlignmentRole);
      const Qt::Alignment horizontal = align.isValid()
                                           ? Qt::Alignment(align.toInt()) & Qt::AlignHorizontal_Mask
                                           : Qt::Alignment(Qt::AlignLeft);
      const QRectF rect(x, y, layout.widths[c], layout.rowHeight);
      PaintCell(painter, rect, index.data(Qt::DisplayRole).toString(), horizontal, layout.padX);
      x += layout.widths[c];
    }
  }
}

}  // namespace

bool PrintToPrinter(QPrinter& printer, const QTableView& view) {
  const QFont titleFont = PageTitleFont();
  const QFontMetricsF titleMetrics(titleFont, &printer);
  const double footerLine = LineHeight(FooterFont(), &printer);
  const double mm = printer.resolution() / 25.4;
  const QRectF page(0, 0, printer.width(), printer.height());
  const double headerHeight = std::ceil(titleMetrics.height() + 4 * mm);
  const double footerHeight = std::ceil(footerLine + 3 * mm);
  const QRectF body(0, headerHeight, page.width(), page.height() - headerHeight - footerHeight);
  const TLayout layout = Plan(printer, view, body.size());

  // The print dialog's page range picks pages; the footers still count all of them.
  const int pages = layout.PageCount();
  int from = 1, to = pages;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = std::max(1, printer.fromPage());
    to = std::min(pages, printer.toPage() > 0 ? printer.toPage() : pages);
  }

  QPainter painter;
  if (!painter.begin(&printer)) return false;
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Pages across (column blocks) come right after one another, so a band reads side by side.
  for (int number = from; number <= to; ++number) {
    if (number > from && !printer.newPage()) return false;
    const int band = (number - 1) / int(layout.blocks.size());
    const auto& block = layout.blocks[size_t((number - 1) % int(layout.blocks.size()))];

    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    painter.drawText(QRectF(0, 0, page.width(), titleMetrics.height()), Qt::AlignHCenter,
                     "Ardentry");
    painter.setFont(FooterFont());
    painter.drawText(QRectF(0, page.height() - footerLine, page.width(), footerLine),
                     Qt::AlignHCenter | Qt::AlignVCenter, FooterText(number, pages));

    if (layout.model) {
      painter.save();
      painter.translate(body.topLeft());
      painter.scale(layout.scale, layout.scale);
      PaintTable(painter, layout, band, block);
      painter.restore();
    }
  }
  return painter.end();
}

int ShowGridPrintPreview(QWidget* parent, const QTableView& view) {
  QPrintPreviewDialog dialog(parent);
  dialog.setWindowTitle(QCoreApplication::translate("GridPrint", "打印预览"));
  QObject::connect(
      &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&dialog, &view](QPrinter* printer) {
        if (!PrintToPrinter(*printer, view)) {
          TSkinMessage(&dialog).MessageDlg(QCoreApplication::translate("GridPrint", "无法打印。"),
                                           TMsgDlgType::mtError);
        }
      });
  return ShowModal(dialog);
}
