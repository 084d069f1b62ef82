#include "DBGridEh.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleOption>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

QFont GridTitleFont() {
  QFont font;
  font.setFamilies(
      {"SimSun", "宋体", "Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Zen Hei"});
  font.setPixelSize(12);
  return font;
}

namespace {

// Narrow enough for any column a table is laid out with, wide enough still to be taken with the
// mouse and widened again.
constexpr int kLeastColumnWidth = 10;

// Tab and Shift+Tab walk the columns of the current record in the grid's order, the frozen
// ones included (the overlay alone would jump from its last column to the next record), and
// leave the record only from its last or first column; an editor moves along within the
// record only, so typing on never lands in another record.
class TGridView : public QTableView {
 public:
  // Just stores the pointer: both views are built in the grid's initialiser list, before the
  // grid's own members are complete, so grid_ must not be used here.
  TGridView(TDBGridEh* grid, QWidget* parent) : QTableView(parent), grid_(grid) {}

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    if (action == MoveNext || action == MovePrevious) {
      return grid_->TabTarget(currentIndex(), action == MovePrevious);
    }
    return QTableView::moveCursor(action, modifiers);
  }
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    const QModelIndex from = currentIndex();
    switch (hint) {
      case QAbstractItemDelegate::EditNextItem:
      case QAbstractItemDelegate::EditPreviousItem:
        // NoHint only closes the editor. With the hint passed on, the base class would move and
        // open the next editor itself, even in another record, which TabFrom does not do.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        return grid_->TabFrom(from, hint == QAbstractItemDelegate::EditPreviousItem);
      case QAbstractItemDelegate::SubmitModelCache:  // Enter
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        return emit grid_->postRequested();
      case QAbstractItemDelegate::RevertModelCache:  // Escape
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        return emit grid_->cancelRequested();
      default:
        return QTableView::closeEditor(editor, hint);
    }
  }

 private:
  TDBGridEh* grid_;
};

}  // namespace

// With columns 0..4 and column 2 hidden, Tab goes from column 1 to 3 in the same record and from
// column 4 to column 0 of the next one; Shift+Tab goes from column 0 to column 4 of the previous
// one. Where no further record exists, `from` itself comes back, which TabFrom takes as no move.
QModelIndex TDBGridEh::TabTarget(const QModelIndex& from, bool backwards) const {
  QAbstractItemModel* model = view_->model();
  if (!model || !from.isValid()) return from;
  const int columns = model->columnCount(), step = backwards ? -1 : 1;
  for (int column = from.column() + step; column >= 0 && column < columns; column += step) {
    if (!view_->isColumnHidden(column)) return model->index(from.row(), column);
  }
  // Past the record's last (first) column: the first (last) column of the next (previous).
  const int row = from.row() + step;
  if (row < 0 || row >= model->rowCount()) return from;
  for (int column = backwards ? columns - 1 : 0; column >= 0 && column < columns; column += step) {
    if (!view_->isColumnHidden(column)) return model->index(row, column);
  }
  return from;
}

void TDBGridEh::TabFrom(const QModelIndex& from, bool backwards) {
  const QModelIndex to = TabTarget(from, backwards);
  view_->setCurrentIndex(to);
  // A new record or no move at all ends the editing: the focus returns to the main view and no
  // editor opens.
  if (to.row() != from.row() || to == from) return view_->setFocus();
  // Within the record the edit goes on, on the view that shows the cell.
  QTableView* shows = to.column() < frozen_ ? frozenView_ : view_;
  shows->edit(to);
}

// Searches row by row from the cell after the current one and stops at the last row without
// wrapping round. With 3 columns and (2, 2) current, the first cell tried is (3, 0); with no
// current cell, col starts at -1 so that (0, 0) comes first. An empty text is refused, as
// contains() would match every cell.
bool TDBGridEh::FindNext(const QString& text, int column, bool matchCase, bool wholeCell) {
  QAbstractItemModel* model = view_->model();
  if (!model || text.isEmpty()) return false;
  const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const QModelIndex current = view_->currentIndex();
  const int rows = model->rowCount(), columns = model->columnCount();
  int row = current.isValid() ? current.row() : 0;
  int col = current.isValid() ? current.column() : -1;
  for (;;) {
    if (++col >= columns) {
      col = 0;
      if (++row >= rows) return false;
    }
    if (view_->isColumnHidden(col) || (column >= 0 && col != column)) continue;
    const QString cell = model->index(row, col).data().toString();
    if (wholeCell ? cell.compare(text, cs) == 0 : cell.contains(text, cs)) {
      view_->setCurrentIndex(model->index(row, col));
      return true;
    }
  }
}

void TDBGridEh::ShowFindDialog() {
  if (!findDialog_) {
    findDialog_ = new QDialog(this);
    findDialog_->setObjectName("GridFindDialog");
    findDialog_->setWindowTitle(tr("Find"));
    auto* text = new QLineEdit;
    text->setObjectName("findText");
    auto* column = new QComboBox;
    column->setObjectName("findColumn");
    auto* matchCase = new QCheckBox(tr("Match case"));
    matchCase->setObjectName("matchCase");
    auto* wholeCell = new QCheckBox(tr("Whole cell"));
    wholeCell->setObjectName("wholeCell");
    auto* result = new QLabel;
    result->setObjectName("findResult");
    auto* next = new QPushButton(tr("Find next"));
    next->setObjectName("findNext");
    next->setDefault(true);
    auto* close = new QPushButton(tr("Close"));
    auto* form = new QFormLayout;
    form->addRow(tr("Text:"), text);
    form->addRow(tr("Column:"), column);
    form->addRow(matchCase);
    form->addRow(wholeCell);
    form->addRow(result);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    form->addRow(buttons);
    findDialog_->setLayout(form);
    connect(close, &QPushButton::clicked, findDialog_, &QDialog::reject);
    // Closed by its button, Esc or its window's frame, it gives the keyboard back to the grid.
    connect(findDialog_, &QDialog::finished, this, [this] {
      window()->activateWindow();
      view_->setFocus();
    });
    connect(next, &QPushButton::clicked, this, [=, this] {
      const bool found = FindNext(text->text(), column->currentData().toInt(),
                                  matchCase->isChecked(), wholeCell->isChecked());
      result->setText(found ? QString() : tr("No further cell holds \"%1\".").arg(text->text()));
    });
  }
  // The columns as the grid shows them now.
  auto* column = findDialog_->findChild<QComboBox*>("findColumn");
  column->clear();
  column->addItem(tr("All columns"), -1);
  if (QAbstractItemModel* model = view_->model()) {
    for (int c = 0; c < model->columnCount(); ++c) {
      if (!view_->isColumnHidden(c))
        column->addItem(model->headerData(c, Qt::Horizontal).toString(), c);
    }
  }
  findDialog_->findChild<QLabel*>("findResult")->clear();
  findDialog_->show();
  findDialog_->raise();
  // The keyboard goes to the find text: typed into the grid, it would edit the current cell.
  findDialog_->activateWindow();
  findDialog_->findChild<QLineEdit*>("findText")->setFocus();
}

TDBGridEh::TDBGridEh(QWidget* parent)
    : QWidget(parent),
      view_(new TGridView(this, this)),
      frozenView_(new TGridView(this, view_)),  // created after the view's parts, so above them
      footer_(new QWidget(this)),
      placeholder_(new QLabel(this)) {
  view_->setObjectName("view");
  frozenView_->setObjectName("frozenView");
  footer_->setObjectName("footer");
  placeholder_->setObjectName("placeholder");

  for (QTableView* view : {view_, frozenView_}) {
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalHeader()->hide();
    // Qt's least width is its font's widest glyph, which in a Chinese face is wider than the
    // columns the tables are laid out with.
    view->horizontalHeader()->setMinimumSectionSize(kLeastColumnWidth);
    // The views' own scrolling to the current cell would slide it under the overlay, or
    // scroll the grid back to the left for a frozen cell; KeepVisible does it instead.
    view->setAutoScroll(false);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& pos) { ShowMenu(view, pos); });
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int size) {
              if (column < frozen_) {
                view_->setColumnWidth(column, size);
                frozenView_->setColumnWidth(column, size);
              }
              Relayout();
            });
  }

  // The skin frames every table view; the overlay must sit flush on the view's cells.
  frozenView_->setStyleSheet("QTableView { border: none; }");
  frozenView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozenView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Keys always go to the main view, which moves across every column; clicks on the
  // overlay focus it, and the overlay draws its current cell as focused meanwhile.
  frozenView_->setFocusProxy(view_);
  frozenView_->hide();
  // The overlay only ever scrolls with the main view (the wheel over it is handed on to
  // the view), so the two cannot drift apart.
  connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, frozenView_->verticalScrollBar(),
          &QScrollBar::setValue);
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { footer_->update(); });

  auto* find = new QShortcut(QKeySequence::Find, this, [this] { ShowFindDialog(); });
  find->setContext(Qt::WidgetWithChildrenShortcut);
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  frozenView_->viewport()->installEventFilter(this);
  footer_->installEventFilter(this);

  placeholder_->setAlignment(Qt::AlignCenter);
  placeholder_->setWordWrap(true);
  placeholder_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_);
  layout->addWidget(footer_);
  layout->addWidget(placeholder_);
  Relayout();
}

void TDBGridEh::setModel(QAbstractItemModel* model) {
  // Cut before the views change over: otherwise an old model or selection model that lives on
  // would still drive this grid.
  if (QAbstractItemModel* old = view_->model()) disconnect(old, nullptr, this, nullptr);
  if (QItemSelectionModel* old = view_->selectionModel()) disconnect(old, nullptr, this, nullptr);
  view_->setModel(model);
  frozenView_->setModel(model);
  // Each setModel call gives its view a fresh selection model, so the sharing must come after
  // both, and the connections below must use the shared one.
  frozenView_->setSelectionModel(view_->selectionModel());
  if (model) {
    const auto changed = [this] { footer_->update(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    // A reset or a changed number of columns can leave the overlay showing the wrong sections, so
    // hiding and widths are applied anew; added or removed rows just affect the footer's count.
    const auto reshaped = [this] { ApplyFrozen(); };
    connect(model, &QAbstractItemModel::modelReset, this, reshaped);
    connect(model, &QAbstractItemModel::columnsInserted, this, reshaped);
    connect(model, &QAbstractItemModel::columnsRemoved, this, reshaped);
    QItemSelectionModel* selection = view_->selectionModel();
    connect(selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { KeepVisible(current); });
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit currentRowChanged(current.row()); });
  }
  ApplyFrozen();
}

void TDBGridEh::setFrozenColumns(int count) {
  frozen_ = std::max(0, count);
  ApplyFrozen();
}

void TDBGridEh::setColumnWidth(int column, int px) {
  // Sets the main view alone; for a frozen column the sectionResized handler copies the width to
  // the overlay.
  view_->setColumnWidth(column, px);
}

void TDBGridEh::setFooterText(int column, const QString& text) {
  footerTexts_[column] = text;
  footer_->update();
}

void TDBGridEh::setFooterCountColumn(int column) {
  countColumn_ = column;
  footer_->update();
}

QString TDBGridEh::FooterText(int column) const {
  if (column == countColumn_)
    return QString::number(view_->model() ? view_->model()->rowCount() : 0);
  return footerTexts_.value(column);
}

void TDBGridEh::setTitleFont(const QFont& font) {
  view_->horizontalHeader()->setFont(font);
  frozenView_->horizontalHeader()->setFont(font);
}

void TDBGridEh::setFooterFont(const QFont& font) {
  footer_->setFont(font);
}

int TDBGridEh::currentRow() const {
  return view_->currentIndex().row();
}

void TDBGridEh::setCurrentRow(int row) {
  const QAbstractItemModel* model = view_->model();
  if (!model) return;
  // Keeps the current column. With no current cell column() is -1, which becomes 0.
  const QModelIndex index = model->index(row, std::max(0, view_->currentIndex().column()));
  if (!index.isValid()) return;
  view_->setCurrentIndex(index);
  KeepVisible(index);  // also when the cell was current already
}

void TDBGridEh::setPlaceholderText(const QString& text) {
  placeholder_->setText(text);
  const bool grid = text.isEmpty();
  view_->setVisible(grid);
  footer_->setVisible(grid);
  placeholder_->setVisible(!grid);
}

bool TDBGridEh::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint:
      if (watched == footer_) {
        PaintFooter();
        return true;
      }
      break;
    case QEvent::Resize:
      if (watched == view_->viewport()) Relayout();
      break;
    case QEvent::Wheel:
      if (watched == frozenView_->viewport()) {
        QApplication::sendEvent(view_->viewport(), event);
        return true;
      }
      break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      if (watched == view_) frozenView_->viewport()->update();
      break;
    case QEvent::KeyPress:
      if (watched == view_ && view_->model()) {
        // Keys reach the view itself only outside an editor: there Enter posts the record and
        // Escape cancels its edit. An editor's own Enter and Escape do the same.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
          emit postRequested();
          return true;
        }
        if (key == Qt::Key_Escape) {
          emit cancelRequested();
          return true;
        }
      }
      // A frozen cell's editor belongs on the overlay: under it, it could not be seen.
      if (watched == view_ && view_->currentIndex().isValid() &&
          view_->currentIndex().column() < frozen_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Printable text without Ctrl or Alt, or F2, starts an edit and goes to the overlay;
        // arrows and Ctrl+C fall through to the main view. The filter sits on the overlay's
        // viewport, not on frozenView_ itself, so the event sent there does not come back here.
        const bool typed = !key->text().isEmpty() && key->text().front().isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed || key->key() == Qt::Key_F2) {
          QApplication::sendEvent(frozenView_, event);
          return true;
        }
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TDBGridEh::ApplyFrozen() {
  const int columns = view_->model() ? view_->model()->columnCount() : 0;
  for (int column = 0; column < columns; ++column) {
    // The width first: showing a section gives it its stored width, which the section
    // resize handler would otherwise copy back to the main view.
    if (column < frozen_) frozenView_->setColumnWidth(column, view_->columnWidth(column));
    // Hiding a section reports a resize to 0, but only columns from frozen_ on are hidden here and
    // the resize handler does not copy those, so the main view keeps their widths.
    frozenView_->setColumnHidden(column, column >= frozen_);
  }
  frozenView_->setVisible(frozen_ > 0);
  Relayout();
}

int TDBGridEh::FrozenWidth() const {
  const int columns = view_->model() ? view_->model()->columnCount() : 0;
  int width = 0;
  // The smaller number counts because frozen_ may exceed the model's columns: with frozen_ at 3
  // and 2 columns, two widths are summed. A hidden column adds 0.
  for (int column = 0; column < std::min(frozen_, columns); ++column)
    width += view_->columnWidth(column);
  return width;
}

void TDBGridEh::Relayout() {
  const QRect port = view_->viewport()->geometry();
  const int headerHeight = view_->horizontalHeader()->height();
  frozenView_->horizontalHeader()->setFixedHeight(headerHeight);
  // The overlay is placed in view_'s own coordinates and starts one header height above the
  // viewport, so that the two headers coincide. With the viewport at y = 25 and 300 high, and a
  // header of 24, the overlay starts at y = 1 and is 324 high. Its width stops at the viewport's.
  frozenView_->setGeometry(port.x(), port.y() - headerHeight, std::min(FrozenWidth(), port.width()),
                           port.height() + headerHeight);
  footer_->setFixedHeight(view_->verticalHeader()->defaultSectionSize());
  footer_->update();
}

void TDBGridEh::KeepVisible(const QModelIndex& index) {
  if (!index.isValid()) return;
  QScrollBar* sideways = view_->horizontalScrollBar();
  const int before = sideways->value();
  view_->scrollTo(index);
  if (index.column() < frozen_) {
    sideways->setValue(before);  // the overlay shows it wherever the grid is scrolled
    return;
  }
  // Pixels of the cell that lie under the overlay. With 120 frozen pixels and the cell's left edge
  // at 80, 40 are covered, so a bar at 200 goes back to 160 and the cell starts at 120. Bar units
  // are pixels because the views scroll per pixel.
  const int covered = FrozenWidth() - view_->visualRect(index).left();
  if (covered > 0) sideways->setValue(sideways->value() - covered);
}

void TDBGridEh::ShowMenu(QTableView* view, const QPoint& pos) {
  const QModelIndex index = view->indexAt(pos);
  if (!menu_ || !index.isValid()) return;
  // The clicked cell becomes current before the menu opens, so actions that use the current cell
  // act on the clicked one. A click beside the cells has already returned without a menu.
  view_->setCurrentIndex(index);
  menu_->popup(view->viewport()->mapToGlobal(pos));
}

void TDBGridEh::PaintFooter() {
  QPainter painter(footer_);
  const QPalette& palette = footer_->palette();
  painter.fillRect(footer_->rect(), palette.window());
  const QAbstractItemModel* model = view_->model();
  if (!model) return;

  QStyleOption option;
  option.initFrom(view_);
  const QColor grid = QColor::fromRgba(
      QRgb(view_->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view_)));
  const QHeaderView* header = view_->horizontalHeader();
  // The viewport's left edge in the footer's coordinates; the cell positions below are counted
  // from it, as the header's are from the viewport.
  const int left = view_->viewport()->mapTo(this, QPoint()).x() - footer_->x();
  const int width = view_->viewport()->width();
  const int height = footer_->height();
  const int frozenWidth = std::min(FrozenWidth(), width);
  const int columns = model->columnCount();

  painter.setPen(grid);
  painter.drawLine(left - 1, 0, left - 1, height - 1);  // closes the first cell's box
  // The scrolling cells are clipped where the overlay hides the view's own.
  for (const bool frozen : {false, true}) {
    painter.setClipRect(frozen ? QRect(left, 0, frozenWidth, height)
                               : QRect(left + frozenWidth, 0, width - frozenWidth, height));
    const int first = frozen ? 0 : std::min(frozen_, columns);
    const int last = frozen ? std::min(frozen_, columns) : columns;
    for (int column = first; column < last; ++column) {
      if (header->isSectionHidden(column)) continue;
      // sectionPosition ignores scrolling and sectionViewportPosition subtracts it: scrolled by
      // 40, a frozen column at 50 stays at left + 50, while a scrolling one at 150 is drawn at
      // left + 110.
      const int x = left + (frozen ? header->sectionPosition(column)
                                   : header->sectionViewportPosition(column));
      const QRect cell(x, 0, header->sectionSize(column), height);
      if (cell.right() < left || cell.left() > left + width) continue;
      // Grid lines on the cell's right and bottom edges, as the view draws its cells.
      painter.setPen(grid);
      painter.drawLine(cell.topRight(), cell.bottomRight());
      painter.drawLine(cell.bottomLeft(), cell.bottomRight());
      painter.setPen(palette.color(QPalette::WindowText));
      painter.drawText(cell.adjusted(0, 0, -1, -1), Qt::AlignCenter, FooterText(column));
    }
  }
}
