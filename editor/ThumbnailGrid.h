#pragma once
// The thumbnail grid's model and cell painter: six entries a row, each drawn fitted into
// its cell with its number. Thumbnails are kept in a bounded cache, so scrolling decodes
// each visible entry once; the cache is dropped when the library changes.

#include <QAbstractTableModel>
#include <QCache>
#include <QImage>
#include <QStyledItemDelegate>

#include "mywil.h"

class TThumbnailModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kColumns = 6;
  static constexpr int kCellSize = 64;

  explicit TThumbnailModel(imagelib::TWIL& wil, QObject* parent = nullptr);
  // The library was opened, closed or changed: new row count, thumbnails decoded anew.
  void Reset();
  // The same rows, but thumbnails decoded anew.
  void DropThumbnails() { cache_.clear(); }
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Cells past the last entry cannot be selected, so keys and clicks stay on entries.
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  static int EntryOf(const QModelIndex& index) { return index.row() * kColumns + index.column(); }
  bool HasEntry(int n) const { return wil_.IsOpen() && n >= 0 && n < wil_.ListedCount(); }
  // The entry drawn fitted into a cell of `size`, black transparent.
  const QImage& Thumbnail(int n, QSize size) const;

 private:
  imagelib::TWIL& wil_;
  int rows_ = 1;
  mutable QCache<int, QImage> cache_;
};

class TThumbnailDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};
