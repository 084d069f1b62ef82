#pragma once
// TDBGridEh: the database page's grid over one table. Records are rows and fields are
// columns; the first columns can stay in place while the rest scroll sideways, and a
// footer row under the records holds fixed texts and the record count.

#include <QFont>
#include <QMap>
#include <QModelIndex>
#include <QWidget>

class QAbstractItemModel;
class QDialog;
class QLabel;
class QMenu;
class QTableView;

// The grids' title and footer face: "宋体" at 12 pixels, or a Simplified Chinese face.
QFont GridTitleFont();

class TDBGridEh : public QWidget {
  Q_OBJECT
 public:
  explicit TDBGridEh(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model);
  QTableView* View() const { return view_; }

  // The first `count` columns stay at the left edge when the grid scrolls sideways.
  void setFrozenColumns(int count);
  void setColumnWidth(int column, int px);

  void setFooterText(int column, const QString& text);
  // The footer's `column` shows the model's row count, kept current.
  void setFooterCountColumn(int column);
  // What the footer shows under `column`.
  QString FooterText(int column) const;

  void setTitleFont(const QFont& font);
  void setFooterFont(const QFont& font);
  // Shown on a right-click over a cell, once that cell is current; not owned.
  void setContextMenu(QMenu* menu) { menu_ = menu; }

  int currentRow() const;
  // Moves the current cell to `row`, keeping its column, and scrolls it into view.
  void setCurrentRow(int row);

  // A non-empty text takes the place of the grid, e.g. to say that the table is missing.
  void setPlaceholderText(const QString& text);

  // The grid's find (Ctrl+F opens its dialog): the next cell after the current one, row by
  // row, whose text contains `text` (equals it with `wholeCell`), in `column` or in every
  // shown column with -1. Moves there and gives true; false, staying, when none follows.
  bool FindNext(const QString& text, int column, bool matchCase, bool wholeCell);
  void ShowFindDialog();

  // Where Tab (Shift+Tab with `backwards`) goes from `from`: the record's next (previous)
  // shown column, past its last (first) one the next (previous) record's first (last).
  QModelIndex TabTarget(const QModelIndex& from, bool backwards) const;
  // Tab out of an editor at `from`: the edit goes on in the record's next cell; past its
  // last cell the cursor leaves the record without an editor.
  void TabFrom(const QModelIndex& from, bool backwards);

 signals:
  void currentRowChanged(int row);
  // Enter: the current record is to be posted. Escape: its edit is to be cancelled.
  void postRequested();
  void cancelRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The overlay's columns and widths follow the main view's.
  void ApplyFrozen();
  // Places the overlay over the frozen columns and repaints the footer.
  void Relayout();
  int FrozenWidth() const;
  // Scrolls `index` into view, clear of the overlay when it is not a frozen cell.
  void KeepVisible(const QModelIndex& index);
  void ShowMenu(QTableView* view, const QPoint& pos);
  void PaintFooter();

  QTableView* view_;
  QTableView* frozenView_;  // the overlay over the frozen columns
  QWidget* footer_;
  QLabel* placeholder_;
  QMenu* menu_ = nullptr;
  int frozen_ = 0;
  int countColumn_ = -1;
  QMap<int, QString> footerTexts_;
  QDialog* findDialog_ = nullptr;
};
