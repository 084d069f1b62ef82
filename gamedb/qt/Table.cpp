#include "Table.h"

#include <algorithm>

#include "TableExport.h"
#include "TableWriter.h"
#include "Translated.h"
#include "ValueText.h"

using gamedb::TableError;
using gamedb::Value;

TTable::TTable(const QString& tableName, const QStringList& gridColumns, QObject* parent)
    : QAbstractTableModel(parent), TableName(tableName), gridColumns_(gridColumns) {}

TTable::~TTable() = default;

void TTable::Open() {
  if (Active()) return;
  auto file = std::make_unique<gamedb::ParadoxTable>(FilePath);
  // Checked before anything changes, so a bad filter leaves the table closed.
  std::vector<size_t> rows = ShownRecords(*file);
  beginResetModel();
  Take(std::move(file), std::move(rows));
  cursor_ = 0;
  eof_ = rows_.empty();
  endResetModel();
  emit StateChanged();
  if (!disabled_) emit CursorMoved(cursor_);
}

std::vector<size_t> TTable::ShownRecords(const gamedb::ParadoxTable& file) const {
  if (Filtered) return gamedb::FilteredRecords(file, Filter.toStdString());
  std::vector<size_t> all(file.Records().size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  return all;
}

void TTable::Take(std::unique_ptr<gamedb::ParadoxTable> file, std::vector<size_t> rows) {
  file_ = std::move(file);
  rows_ = std::move(rows);
  encoder_ = std::make_unique<gamedb::TextEncoder>(file_->Header().codePage);
  columnField_.clear();
  for (const QString& column : gridColumns_) columnField_.push_back(FieldIndex(column));
  buffer_.clear();
  state_ = State::Browse;
}

void TTable::Close() {
  if (!Active()) return;
  beginResetModel();
  file_.reset();
  rows_.clear();
  encoder_.reset();
  columnField_.clear();
  buffer_.clear();
  state_ = State::Inactive;
  cursor_ = 0;
  eof_ = true;
  endResetModel();
  emit StateChanged();
}

QString TTable::ReadOnlyReason() const {
  if (!Active()) return {};
  return uilanguage::Translated(file_->ReadOnlyReason());
}

void TTable::CheckActive() const {
  if (!Active())
    throw TableError(TableName.toStdString(), {TR_TEXT("gamedb", "the table is not open")});
}

int TTable::RecordCount() const {
  CheckActive();
  return int(rows_.size());
}

int TTable::FieldIndex(const QString& name) const {
  if (!Active()) return -1;
  const auto& fields = file_->Header().fields;
  for (size_t f = 0; f < fields.size(); ++f) {
    if (QString::fromStdString(file_->FieldName(f)).compare(name, Qt::CaseInsensitive) == 0) {
      return int(f);
    }
  }
  return -1;
}

int TTable::FieldByName(const QString& name) const {
  CheckActive();
  const int f = FieldIndex(name);
  if (f < 0) {
    throw TableError(TableName.toStdString(),
                     {TR_TEXT("gamedb", "has no field %1"), name.toStdString()});
  }
  return f;
}

const Value& TTable::Cell(int row, int field) const {
  if (state_ != State::Browse && row == cursor_) return buffer_.at(size_t(field));
  const int record = state_ == State::Insert && row > cursor_ ? row - 1 : row;
  return file_->Records().at(rows_.at(size_t(record))).at(size_t(field));
}

QString TTable::FieldText(int row, int field) const {
  CheckActive();
  return QString::fromStdString(file_->Text(size_t(field), Cell(row, field)));
}

void TTable::SetCursor(int row, bool eof) {
  const int rows = rowCount();
  cursor_ = std::clamp(row, 0, std::max(rows - 1, 0));
  eof_ = eof || rows == 0;
  if (!disabled_) emit CursorMoved(cursor_);
}

void TTable::SetState(State state) {
  state_ = state;
  emit StateChanged();
}

bool TTable::Untouched() const {
  return state_ == State::Insert &&
         std::all_of(buffer_.begin(), buffer_.end(), [](const Value& v) { return v.null; });
}

void TTable::MoveTo(int row) {
  // The grid reports the row it already shows; that is no move and keeps the end flag.
  if (!Active() || row == cursor_) return;
  if (Untouched()) {
    // Dropped, so the rows below it move up one.
    const int dropped = cursor_;
    Cancel();
    return SetCursor(row > dropped ? row - 1 : row, false);
  }
  Post();
  SetCursor(row, false);
}

void TTable::First() {
  CheckActive();
  Post();
  SetCursor(0, false);
}

void TTable::Next() {
  CheckActive();
  if (Untouched()) return Cancel();  // the record it stood before is the next one
  Post();
  const bool last = cursor_ + 1 >= rowCount();
  SetCursor(last ? cursor_ : cursor_ + 1, last);
}

void TTable::Prior() {
  CheckActive();
  Post();
  SetCursor(cursor_ - 1, false);
}

void TTable::Last() {
  CheckActive();
  Post();
  SetCursor(rowCount() - 1, true);
}

void TTable::Edit() {
  CheckActive();
  if (state_ != State::Browse) return;
  if (file_->ReadOnly()) {
    throw TableError(TableName.toStdString(),
                     {TR_TEXT("gamedb", "can only be read: %1"), file_->ReadOnlyReason()});
  }
  if (rows_.empty()) return Insert();
  buffer_ = file_->Records().at(rows_.at(size_t(cursor_)));
  SetState(State::Edit);
}

void TTable::Insert() {
  CheckActive();
  Post();
  if (file_->ReadOnly()) {
    throw TableError(TableName.toStdString(),
                     {TR_TEXT("gamedb", "can only be read: %1"), file_->ReadOnlyReason()});
  }
  const int at = rows_.empty() ? 0 : cursor_;
  beginInsertRows({}, at, at);
  buffer_.assign(file_->Header().fields.size(), Value{});
  cursor_ = at;
  state_ = State::Insert;
  endInsertRows();
  emit StateChanged();
  SetCursor(at, false);
}

std::vector<std::vector<Value>> TTable::RecordsAfterPost() const {
  std::vector<std::vector<Value>> records = file_->Records();
  if (state_ == State::Edit) records.at(rows_.at(size_t(cursor_))) = buffer_;
  if (state_ == State::Insert) {
    // Before the record it was inserted at; at the end when no record is shown.
    const size_t at = size_t(cursor_) < rows_.size() ? rows_[size_t(cursor_)] : records.size();
    records.insert(records.begin() + ptrdiff_t(at), buffer_);
  }
  return records;
}

void TTable::Post() {
  if (!Active() || state_ == State::Browse) return;
  // A new record nobody typed into is no record: it goes, as it would in any data grid.
  if (Untouched()) return Cancel();
  if (state_ == State::Edit && buffer_ == file_->Records().at(rows_.at(size_t(cursor_)))) {
    return SetState(State::Browse);  // nothing changed: nothing to write
  }
  const std::vector<Value> posted = buffer_;
  RecordWrite write{std::nullopt, posted, 0};
  if (state_ == State::Edit) write.before = file_->Records().at(rows_.at(size_t(cursor_)));
  gamedb::WriteTable(*file_, RecordsAfterPost());
  lastWrite_ = std::move(write);
  Reload(cursor_);
  // A keyed table put the record where its key belongs: the cursor goes with it.
  const size_t keys = file_->Header().keyFields;
  for (size_t row = 0; keys && row < rows_.size(); ++row) {
    const std::vector<Value>& record = file_->Records()[rows_[row]];
    if (std::equal(posted.begin(), posted.begin() + long(keys), record.begin(),
                   gamedb::SameValue)) {
      SetCursor(int(row), false);
      break;
    }
  }
}

void TTable::Cancel() {
  if (!Active() || state_ == State::Browse) return;
  if (state_ == State::Insert) {
    beginRemoveRows({}, cursor_, cursor_);
    state_ = State::Browse;
    endRemoveRows();
  }
  buffer_.clear();
  SetState(State::Browse);
  SetCursor(cursor_, false);
  if (rowCount()) emit dataChanged(index(cursor_, 0), index(cursor_, columnCount() - 1));
}

void TTable::Delete() {
  CheckActive();
  if (state_ == State::Insert) return Cancel();
  if (rows_.empty()) return;
  std::vector<std::vector<Value>> records = file_->Records();
  const size_t at = rows_.at(size_t(cursor_));
  RecordWrite write{records[at], std::nullopt, at};
  records.erase(records.begin() + ptrdiff_t(at));
  gamedb::WriteTable(*file_, records);
  lastWrite_ = std::move(write);
  Reload(cursor_);
}

void TTable::UndoWrite() {
  CheckActive();
  Post();
  if (!CanUndoWrite()) return;
  TakeBackWrite();
}

void TTable::RedoWrite() {
  CheckActive();
  Post();
  if (!CanRedoWrite()) return;
  TakeBackWrite();
}

void TTable::TakeBackWrite() {
  RecordWrite& w = *lastWrite_;
  std::vector<std::vector<Value>> records = file_->Records();
  size_t at = std::min(w.at, records.size());
  if (w.after) {
    // The record as the write left it; a keyed table may have moved it since.
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto& record) {
      return std::equal(record.begin(), record.end(), w.after->begin(), w.after->end(),
                        gamedb::SameValue);
    });
    if (found == records.end()) {
      throw TableError(
          TableName.toStdString(),
          {TR_TEXT("gamedb", "the record is no longer as it was written; nothing was written")});
    }
    at = size_t(found - records.begin());
  }
  if (!w.before) {
    records.erase(records.begin() + ptrdiff_t(at));
  } else if (!w.after) {
    records.insert(records.begin() + ptrdiff_t(at), *w.before);
  } else {
    records[at] = *w.before;
  }
  gamedb::WriteTable(*file_, records);
  std::swap(w.before, w.after);
  w.at = at;
  w.undone = !w.undone;
  Reload(cursor_);
}

void TTable::Refresh() {
  CheckActive();
  Post();
  Reload(cursor_);
}

void TTable::Reload(int row) {
  std::unique_ptr<gamedb::ParadoxTable> file;
  std::vector<size_t> rows;
  try {
    file = std::make_unique<gamedb::ParadoxTable>(FilePath);
    rows = ShownRecords(*file);
  } catch (...) {
    // Never shown half-loaded: a table that cannot be read again is closed.
    Close();
    throw;
  }
  beginResetModel();
  Take(std::move(file), std::move(rows));
  endResetModel();
  emit StateChanged();
  SetCursor(row, false);
}

void TTable::DisableControls() {
  ++disabled_;
}

void TTable::EnableControls() {
  if (disabled_ > 0 && --disabled_ == 0 && Active()) emit CursorMoved(cursor_);
}

int TTable::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !Active()) return 0;
  return int(rows_.size()) + (state_ == State::Insert ? 1 : 0);
}

int TTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(gridColumns_.size());
}

QVariant TTable::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const int field = columnField_.at(size_t(index.column()));
  if (field < 0) return {};
  return QString::fromStdString(file_->Text(size_t(field), Cell(index.row(), field)));
}

QVariant TTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return gridColumns_.value(section);
  return section + 1;
}

Qt::ItemFlags TTable::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.isValid() && Active() && !file_->ReadOnly() &&
      columnField_.at(size_t(index.column())) >= 0) {
    flags |= Qt::ItemIsEditable;
  }
  return flags;
}

bool TTable::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const int field = columnField_.at(size_t(index.column()));
  try {
    const Value v = gamedb::ValueFromText(file_->Header().fields.at(size_t(field)),
                                          value.toString().toStdString(), *encoder_);
    MoveTo(index.row());
    if (state_ == State::Browse) Edit();
    if (Cell(cursor_, field) == v) return true;
    buffer_.at(size_t(field)) = v;
  } catch (const std::exception& e) {
    // Which value was refused: the record (counted from 1) and the field.
    emit Failed(tr("record %1, %2: %3")
                    .arg(index.row() + 1)
                    .arg(QString::fromStdString(file_->FieldName(size_t(field))),
                         uilanguage::ErrorText(e)));
    return false;
  }
  emit dataChanged(this->index(cursor_, 0), this->index(cursor_, columnCount() - 1));
  return true;
}
