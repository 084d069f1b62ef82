#pragma once
// TTable: one table of the game server as the database page uses it: a cursor over the
// records, one record edited at a time, and every posted change written to the file at once
// (the whole new table put in place). It is also the model its grid shows, one column per
// grid column, each bound to the table's field of that name.

#include <QAbstractTableModel>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "ParadoxTable.h"

class TTable : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum class State { Inactive, Browse, Edit, Insert };

  // `gridColumns` name the fields the grid shows, in its order; a name the table lacks
  // shows as an empty column that cannot be edited.
  TTable(const QString& tableName, const QStringList& gridColumns, QObject* parent = nullptr);
  ~TTable() override;

  const QString TableName;         // "Magic.DB"
  std::filesystem::path FilePath;  // where Open reads it
  // With Filtered on, only the records that pass Filter ("Stdmode = 5") are shown, walked,
  // counted and edited. Both are read when the table is opened.
  QString Filter;
  bool Filtered = false;

  // Reads the file. Throws gamedb::TableError naming the table (or the filter's fault); it is
  // then closed.
  void Open();
  // Drops an unposted change.
  void Close();
  bool Active() const { return file_ != nullptr; }
  State DataState() const { return state_; }
  // Why the table may only be read, or empty.
  QString ReadOnlyReason() const;

  // The cursor. Eof is set when Next runs past the last record, on Last, and while the
  // table is closed or empty; moving the cursor otherwise clears it.
  bool Eof() const { return !Active() || eof_; }
  void First();
  void Next();
  void Prior();
  void Last();
  void MoveTo(int row);
  int RecNo() const { return cursor_; }
  // These throw gamedb::TableError while the table is closed.
  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  // Names match whatever their letter case; FieldByName throws for a name the table lacks.
  int FieldIndex(const QString& name) const;
  // The field grid column `column` shows, or -1 when the table has none of that name.
  int ColumnField(int column) const { return columnField_.at(size_t(column)); }
  // The file's record that `row` shows.
  size_t RecordOf(int row) const { return rows_.at(size_t(row)); }
  const gamedb::ParadoxTable& File() const { return *file_; }
  int FieldByName(const QString& name) const;
  QString FieldText(int row, int field) const;

  // The edit of the record under the cursor (Insert: a new empty one before it). Moving the
  // cursor posts it, as do Refresh and a new Insert or Edit; a new record left empty is
  // dropped instead. Post writes the table and
  // reads it again; when the write is refused the edit stays, to be mended or cancelled.
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  // Reads the file again (after another program or a statement changed it), keeping the
  // cursor's place.
  void Refresh();
  // The last record written (an edit or a new record posted, or a record deleted) back as it
  // was, through the same writer; RedoWrite writes it again as that write left it. An edit in
  // progress is posted first (a write of its own: what was undone can then not be redone).
  // Refused with gamedb::TableError, writing nothing, when the record is no longer as the
  // last write or undo left it, or the file changed since it was read.
  bool CanUndoWrite() const { return lastWrite_ && !lastWrite_->undone; }
  bool CanRedoWrite() const { return lastWrite_ && lastWrite_->undone; }
  void UndoWrite();
  void RedoWrite();

  // While controls are disabled the cursor moves without the grid following it.
  void DisableControls();
  void EnableControls();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // An edit from the grid: moves the cursor there and changes its record's field. A value
  // the field cannot take is reported through Failed and changes nothing.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  // The cursor is on `row` (not emitted while controls are disabled).
  void CursorMoved(int row);
  void StateChanged();
  // An edit from the grid was refused, with the reason.
  void Failed(const QString& text);

 private:
  void CheckActive() const;
  // A new record that nothing was typed into.
  bool Untouched() const;
  void SetCursor(int row, bool eof);
  void SetState(State state);
  void Reload(int row);
  std::vector<size_t> ShownRecords(const gamedb::ParadoxTable& file) const;
  void Take(std::unique_ptr<gamedb::ParadoxTable> file, std::vector<size_t> rows);
  const gamedb::Value& Cell(int row, int field) const;
  std::vector<std::vector<gamedb::Value>> RecordsAfterPost() const;

  const QStringList gridColumns_;
  std::vector<int> columnField_;  // the field of each grid column, or -1
  std::unique_ptr<gamedb::ParadoxTable> file_;
  std::vector<size_t> rows_;  // the records shown, as indices into the file's records
  std::unique_ptr<gamedb::TextEncoder> encoder_;
  State state_ = State::Inactive;
  std::vector<gamedb::Value> buffer_;  // the record being edited or inserted
  int cursor_ = 0;
  bool eof_ = true;
  int disabled_ = 0;
  // What the last write did to one record: `before` became `after` (none: no record), at
  // `at` in the file's order where `after` is none.
  struct RecordWrite {
    std::optional<std::vector<gamedb::Value>> before, after;
    size_t at = 0;
    bool undone = false;  // then `before` and `after` are swapped
  };
  // Writes lastWrite_'s `before` where its `after` is, and swaps them.
  void TakeBackWrite();
  std::optional<RecordWrite> lastWrite_;
};
