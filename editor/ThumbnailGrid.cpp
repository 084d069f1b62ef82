/*
 * Numbers the cells row by row and paints the library entry of each. The model supplies no item
 * data: the delegate asks it whether a cell has an entry, and then for the image, which is decoded
 * on first use and cached by entry number. Row count and cache are not derived afresh from the
 * library, so Reset has to follow a change to it.
 */
#include "ThumbnailGrid.h"

#include <QPainter>

#include "WilPainter.h"

// Each image is inserted at the default cost of 1, so the limit is 1024 thumbnails whatever their
// size; the least recently used go first.
TThumbnailModel::TThumbnailModel(imagelib::TWIL& wil, QObject* parent)
    : QAbstractTableModel(parent), wil_(wil), cache_(1024) {}

void TThumbnailModel::Reset() {
  beginResetModel();
  cache_.clear();
  // 13 entries give 13 / 6 + 1 = 3 rows. 12 also give 3, the last without entries, and a closed
  // library keeps one such row.
  rows_ = wil_.IsOpen() ? wil_.ListedCount() / kColumns + 1 : 1;
  endResetModel();
}

int TThumbnailModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int TThumbnailModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant TThumbnailModel::data(const QModelIndex&, int) const {
  return {};
}

Qt::ItemFlags TThumbnailModel::flags(const QModelIndex& index) const {
  return HasEntry(EntryOf(index)) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

const QImage& TThumbnailModel::Thumbnail(int n, QSize size) const {
  // An image cached for another cell size counts as a miss, and the insert below replaces it.
  if (QImage* cached = cache_.object(n); cached && cached->size() == size) return *cached;
  auto* image = new QImage(size, QImage::Format_ARGB32_Premultiplied);
  image->fill(Qt::transparent);
  {
    QPainter p(image);
    imagelib::DrawInRect(wil_, p, QRect(QPoint(0, 0), size), n);
  }
  // The cache owns the image from here. The reference returned holds only until a later insert
  // evicts the entry or the cache is cleared, so use it at once.
  cache_.insert(n, image);
  return *image;
}

void TThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);  // background, selection and focus
  // The cast requires a view set directly on a TThumbnailModel, with no proxy model between.
  const auto* model = static_cast<const TThumbnailModel*>(index.model());
  const int n = TThumbnailModel::EntryOf(index);
  if (!model->HasEntry(n)) return;
  const QRect r = option.rect;
  painter->drawImage(r.topLeft(), model->Thumbnail(n, r.size()));
  const QString number = QString::asprintf("%.5d", n);
  const QRect textRect = r.adjusted(0, 0, -1, -1);
  painter->save();
  painter->setPen(option.palette.color(QPalette::Text));
  painter->drawText(textRect, Qt::AlignRight | Qt::AlignBottom, number);
  // The thumbnail covers the cell, so the selection is framed on top of it.
  if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    // A pen two pixels wide reaches one pixel to each side of its line, so the inset of one keeps
    // the frame inside the cell.
    painter->drawRect(r.adjusted(1, 1, -1, -1));
  }
  painter->restore();
}
