#include "SqlSession.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "CodePage.h"
#include "PathText.h"
#include "TableCommit.h"
#include "TableWriter.h"
#include "ValueText.h"

namespace gamedb {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string s) {
  // SQLite folds only ASCII letters when it compares names.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// A name from a table file, safe inside SQL text whatever it holds.
std::string Quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

const char* ColumnType(FieldType type) {
  switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
    case FieldType::Bcd:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Timestamp:
      return "TEXT";
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoIncrement:
    case FieldType::Logical:
      return "INTEGER";
    case FieldType::Number:
    case FieldType::Currency:
      return "REAL";
    case FieldType::Bytes:
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic:
      return "BLOB";
  }
  return "BLOB";
}

bool IsText(FieldType type) {
  return type == FieldType::Alpha || type == FieldType::Memo || type == FieldType::FormattedMemo;
}

// Fields that SQL sees as the text the table shows for them, so that a date compares with
// '2018-01-01' and SQLite's date and time functions take it.
bool IsShownAsText(FieldType type) {
  return IsText(type) || type == FieldType::Date || type == FieldType::Time ||
         type == FieldType::Timestamp;
}

int Bind(sqlite3_stmt* s, int at, const ParadoxTable& table, size_t f, const Value& v) {
  const FieldType type = table.Header().fields[f].type;
  if (v.null) return sqlite3_bind_null(s, at);
  if (IsShownAsText(type)) {
    return sqlite3_bind_text(s, at, table.Text(f, v).c_str(), -1, SQLITE_TRANSIENT);
  }
  switch (ColumnType(type)[0]) {
    case 'I':
      return sqlite3_bind_int64(s, at, v.integer);
    case 'R':
      return sqlite3_bind_double(s, at, v.real);
    case 'T':  // BCD: its decimal text, exact
      return sqlite3_bind_text(s, at, v.text.c_str(), int(v.text.size()), SQLITE_TRANSIENT);
    default:  // bytes, blobs, OLE objects and graphics
      return sqlite3_bind_blob64(s, at, v.text.data(), v.text.size(), SQLITE_TRANSIENT);
  }
}

std::string ColumnText(sqlite3_stmt* s, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return text ? std::string(text, size_t(sqlite3_column_bytes(s, col))) : std::string();
}

// A cell read back from SQLite as the field stores it. Throws std::invalid_argument when
// the value is of a kind the field cannot hold.
Value CellValue(const Field& field, sqlite3_stmt* s, int col, const TextEncoder& encoder) {
  const int kind = sqlite3_column_type(s, col);
  if (kind == SQLITE_NULL) return {};
  Value v;
  v.null = false;
  if (IsText(field.type)) {
    v.text = encoder.FromUtf8(ColumnText(s, col));
    // The format has no empty text apart from NULL.
    return v.text.empty() ? Value{} : v;
  }
  // A number put into a date or time column reaches here as text (the column's type makes
  // it so), and is refused rather than taken for a count of days or milliseconds.
  switch (field.type) {
    case FieldType::Date:
      v.integer = DateValue(ColumnText(s, col));
      return v;
    case FieldType::Time:
      v.integer = TimeValue(ColumnText(s, col));
      return v;
    case FieldType::Timestamp:
      v.real = TimestampValue(ColumnText(s, col));
      return v;
    case FieldType::Logical:  // 1 and 0, or the words a statement may have quoted
      v.integer = LogicalValue(ColumnText(s, col));
      return v;
    default:
      break;
  }
  switch (ColumnType(field.type)[0]) {
    case 'I':
      if (kind == SQLITE_INTEGER) {
        v.integer = sqlite3_column_int64(s, col);
        return v;
      }
      if (kind == SQLITE_FLOAT) {
        const double d = sqlite3_column_double(s, col);
        if (d == std::trunc(d) && std::abs(d) < 9.2e18) {
          v.integer = int64_t(d);
          return v;
        }
      }
      throw filesafe::InvalidArgument(TR_TEXT("gamedb", "%1 is not %2"), Shown(ColumnText(s, col)),
                                      filesafe::Message(TR_TEXT("gamedb", "a whole number")));
    case 'R':
      if (kind != SQLITE_INTEGER && kind != SQLITE_FLOAT) {
        throw filesafe::InvalidArgument(TR_TEXT("gamedb", "%1 is not %2"),
                                        Shown(ColumnText(s, col)),
                                        filesafe::Message(TR_TEXT("gamedb", "a number")));
      }
      v.real = sqlite3_column_double(s, col);
      return v;
    case 'T':
      v.text = ColumnText(s, col);
      return v;
    default:
      v.text.assign(static_cast<const char*>(sqlite3_column_blob(s, col)),
                    size_t(sqlite3_column_bytes(s, col)));
      return v;
  }
}

// Whether a cell read back is the loaded value unchanged, where the loaded value could not
// come back byte for byte: text that is not valid in its code page was shown with
// substitutes, a date or time was shown as near as its text form goes (a timestamp's
// fraction of a millisecond, a day before year 1), and a NaN number became NULL in SQLite.
bool Untouched(const ParadoxTable& table, size_t f, const Value& loaded, sqlite3_stmt* s, int col) {
  if (loaded.null) return false;
  const FieldType type = table.Header().fields[f].type;
  if (IsShownAsText(type)) {
    return sqlite3_column_type(s, col) == SQLITE_TEXT &&
           ColumnText(s, col) == table.Text(f, loaded);
  }
  return ColumnType(type)[0] == 'R' && std::isnan(loaded.real) &&
         sqlite3_column_type(s, col) == SQLITE_NULL;
}

std::string RecordNumber(size_t index) {
  return std::to_string(index + 1);
}

}  // namespace

struct SqlSession::Prepared {
  Statement statement{nullptr, &sqlite3_finalize};
  std::set<std::string> targets;
};

SqlSession::SqlSession(fs::path folder) : folder_(std::move(folder)) {
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw SqlError("cannot start SQLite: " + why);
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // fts3_tokenizer() hands out the address of code in this process: of no use to a statement
  // over the tables, and a step towards running code of the statement's choosing.
  for (int arguments : {1, 2}) {
    sqlite3_create_function(
        db_, "fts3_tokenizer", arguments, SQLITE_UTF8, nullptr,
        [](sqlite3_context* c, int, sqlite3_value**) {
          sqlite3_result_error(c, "fts3_tokenizer() is not available here", -1);
        },
        nullptr, nullptr);
  }
}

SqlSession::~SqlSession() {
  sqlite3_close(db_);
}

void SqlSession::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw SqlError(sqlite3_errmsg(db_));
  }
}

int SqlSession::Authorize(void* self, int action, const char* a, const char*, const char*,
                          const char*) {
  auto* session = static_cast<SqlSession*>(self);
  switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      if (a) session->targets_.insert(Upper(a));
      return SQLITE_OK;
    // The tables' files can follow only changes of their rows; files on disk other than the
    // tables are none of a statement's business.
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_ALTER_TABLE:
    case SQLITE_ANALYZE:
    case SQLITE_REINDEX:
    case SQLITE_PRAGMA:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
      session->denied_ = true;
      return SQLITE_DENY;
    default:
      return SQLITE_OK;
  }
}

SqlSession::Prepared SqlSession::Prepare(std::string_view text) {
  if (text.size() > INT_MAX) throw SqlError("the statement is too long");
  constexpr std::string_view kMissing = "no such table: ";
  for (;;) {
    Prepared p;
    targets_.clear();
    denied_ = false;
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    sqlite3_set_authorizer(db_, &SqlSession::Authorize, this);
    const int rc = sqlite3_prepare_v2(db_, text.data(), int(text.size()), &raw, &tail);
    sqlite3_set_authorizer(db_, nullptr, nullptr);
    p.statement.reset(raw);
    p.targets = targets_;
    if (rc == SQLITE_OK) {
      if (!raw) throw SqlError("there is no statement to run");
      const std::string_view rest = text.substr(size_t(tail - text.data()));
      if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        throw SqlError("only one statement can be run at a time");
      }
      return p;
    }
    if (denied_) {
      throw SqlError(
          "only queries and changes of rows can be run: the tables' files cannot follow "
          "other changes");
    }
    // Tables are loaded as statements name them, so a damaged table that a statement does
    // not use stands in nobody's way.
    const std::string message = sqlite3_errmsg(db_);
    std::string missing = message.rfind(kMissing, 0) == 0 ? message.substr(kMissing.size()) : "";
    if (Upper(missing).rfind("MAIN.", 0) == 0) missing.erase(0, 5);
    if (missing.empty() || !Load(missing)) {
      if (missing.empty()) throw SqlError(message);
      throw SqlError(TR_TEXT("gamedb", "%1 (no %2.DB in %3)"), message, missing, folder_);
    }
  }
}

bool SqlSession::Load(const std::string& name) {
  const std::string key = Upper(name);
  if (tables_.count(key)) return false;
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (Upper(filesafe::PathText(p.extension())) == ".DB" &&
        Upper(filesafe::PathText(p.stem())) == key) {
      files.push_back(p);
    }
  }
  if (ec) throw SqlError(filesafe::PathText(folder_) + ": " + ec.message());
  if (files.empty()) return false;
  if (files.size() > 1) {
    throw SqlError(
        TR_TEXT("gamedb", "%1 holds more than one table named %2 in different letter case"),
        folder_, name);
  }
  auto table = std::make_unique<ParadoxTable>(files[0]);
  if (table->Header().encrypted) {
    throw TableError(table->Name(),
                     {TR_TEXT("gamedb", "the table is encrypted; its records cannot be read")});
  }
  const TableHeader& h = table->Header();
  const std::string sqlName = Quoted(filesafe::PathText(files[0].stem()));
  std::string create = "CREATE TABLE " + sqlName + "(";
  std::string insert = "INSERT INTO " + sqlName + " VALUES(";
  for (size_t f = 0; f < h.fields.size(); ++f) {
    create += (f ? ", " : "") + Quoted(table->FieldName(f)) + " " + ColumnType(h.fields[f].type);
    insert += f ? ", ?" : "?";
  }
  Exec("SAVEPOINT load");
  try {
    Exec((create + ")").c_str());
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, (insert + ")").c_str(), -1, &raw, nullptr) != SQLITE_OK) {
      throw SqlError(sqlite3_errmsg(db_));
    }
    Statement add(raw, &sqlite3_finalize);
    // In the table's order: rowid k is record k, and new rows get rowids after them.
    for (const std::vector<Value>& record : table->Records()) {
      for (size_t f = 0; f < record.size(); ++f) {
        if (Bind(raw, int(f) + 1, *table, f, record[f]) != SQLITE_OK) {
          throw SqlError(sqlite3_errmsg(db_));
        }
      }
      if (sqlite3_step(raw) != SQLITE_DONE) throw SqlError(sqlite3_errmsg(db_));
      sqlite3_reset(raw);
    }
  } catch (const SqlError& e) {
    Exec("ROLLBACK TO load");
    Exec("RELEASE load");
    throw SqlError(TR_TEXT("gamedb", "%1: cannot be loaded: %2"), table->Name(),
                   filesafe::MessageOf(e));
  }
  Exec("RELEASE load");
  tables_.emplace(key, std::move(table));
  return true;
}

void SqlSession::Unload(const std::string& key) {
  const ParadoxTable& table = *tables_.at(key);
  Exec(("DROP TABLE " + Quoted(filesafe::PathText(table.Path().stem()))).c_str());
  tables_.erase(key);
}

std::vector<std::vector<Value>> SqlSession::ReadBack(const ParadoxTable& table) const {
  const TableHeader& h = table.Header();
  // The row id's name, unless a field has taken it; without one every row counts as new.
  std::string rowid;
  for (const char* alias : {"rowid", "_rowid_", "oid"}) {
    bool taken = false;
    for (size_t f = 0; f < h.fields.size(); ++f) {
      taken = taken || Upper(table.FieldName(f)) == Upper(alias);
    }
    if (!taken) {
      rowid = alias;
      break;
    }
  }
  const std::string first = rowid.empty() ? "NULL" : rowid;
  const std::string sql = "SELECT " + first + ", * FROM " +
                          Quoted(filesafe::PathText(table.Path().stem())) +
                          (rowid.empty() ? "" : " ORDER BY " + rowid);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    throw SqlError(sqlite3_errmsg(db_));
  }
  Statement s(raw, &sqlite3_finalize);
  const TextEncoder encoder(h.codePage);
  const auto& loaded = table.Records();
  std::vector<std::vector<Value>> records;
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const int64_t id =
        sqlite3_column_type(raw, 0) == SQLITE_NULL ? 0 : sqlite3_column_int64(raw, 0);
    const bool old = id >= 1 && uint64_t(id) <= loaded.size();
    std::vector<Value> record;
    for (size_t f = 0; f < h.fields.size(); ++f) {
      const int col = int(f) + 1;
      if (old && Untouched(table, f, loaded[size_t(id - 1)][f], raw, col)) {
        record.push_back(loaded[size_t(id - 1)][f]);
        continue;
      }
      try {
        record.push_back(CellValue(h.fields[f], raw, col, encoder));
      } catch (const std::invalid_argument& e) {
        throw TableError(table.Name(), {TR_TEXT("gamedb", "record %1, field %2: %3"),
                                        RecordNumber(records.size()), table.FieldName(f),
                                        filesafe::MessageOf(e)});
      }
      // A value read in a form no writer makes comes back without its bytes; unchanged, it
      // keeps them.
      if (old && !loaded[size_t(id - 1)][f].stored.empty() &&
          SameValue(record.back(), loaded[size_t(id - 1)][f])) {
        record.back() = loaded[size_t(id - 1)][f];
      }
    }
    records.push_back(std::move(record));
  }
  if (rc != SQLITE_DONE) throw SqlError(sqlite3_errmsg(db_));
  return records;
}

std::vector<std::string> SqlSession::WriteBack(const std::set<std::string>& candidates) {
  // Every changed table is made and checked before the first is put in place.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  for (const std::string& key : candidates) {
    const auto it = tables_.find(key);
    if (it == tables_.end()) continue;
    const ParadoxTable& table = *it->second;
    const std::vector<std::vector<Value>> records = ReadBack(table);
    if (records != table.Records()) files.emplace_back(key, TableBytes(table, records));
  }
  // Every table is locked and found unchanged before the first is put in place.
  std::vector<TableLock> locks;
  for (const auto& [key, bytes] : files) locks.push_back(LockUnchanged(*tables_.at(key)));
  std::vector<std::string> written;
  for (size_t i = 0; i < files.size(); ++i) {
    const ParadoxTable& table = *tables_.at(files[i].first);
    PutTableBytes(locks[i], table, files[i].second);
    written.push_back(table.Name());
  }
  return written;
}

SqlSession::ColumnOrigin SqlSession::OriginOf(sqlite3_stmt* s, int col) const {
  const char* table = sqlite3_column_table_name(s, col);
  const char* field = sqlite3_column_origin_name(s, col);
  if (!table || !field) return {};
  const auto it = tables_.find(Upper(table));
  if (it == tables_.end()) return {};
  const std::optional<size_t> f = it->second->FieldNamed(field);
  return f ? ColumnOrigin{it->second.get(), *f} : ColumnOrigin{};
}

// A query's rows read like dump: a value straight from a field is shown as dump shows that
// field (a logical as true or false, bytes in hex, a number without a needless ".0"), and any
// other number in the shortest form that reads back as the same number.
std::string SqlSession::ResultText(sqlite3_stmt* s, int col, const ColumnOrigin& origin) {
  const int kind = sqlite3_column_type(s, col);
  if (origin.table) {
    const Field& field = origin.table->Header().fields[origin.field];
    Value v;
    v.null = false;
    switch (IsShownAsText(field.type) || field.type == FieldType::Bcd ? 'T'
                                                                       : ColumnType(field.type)[0]) {
      case 'I':
        if (kind != SQLITE_INTEGER) break;
        v.integer = sqlite3_column_int64(s, col);
        return origin.table->Text(origin.field, v);
      case 'R':
        if (kind != SQLITE_INTEGER && kind != SQLITE_FLOAT) break;
        v.real = sqlite3_column_double(s, col);
        return origin.table->Text(origin.field, v);
      case 'B':
        if (kind != SQLITE_BLOB) break;
        v.text.assign(static_cast<const char*>(sqlite3_column_blob(s, col)),
                      size_t(sqlite3_column_bytes(s, col)));
        return origin.table->Text(origin.field, v);
      default:  // text, as the table shows it
        break;
    }
    // Otherwise a value of another kind than the field's, put there by the statement: as
    // it is.
  }
  if (kind == SQLITE_FLOAT) return RealText(sqlite3_column_double(s, col));
  return ColumnText(s, col);
}

SqlResult SqlSession::Run(std::string_view text, std::span<const int64_t> parameters) {
  std::vector<std::vector<std::optional<std::string>>> rows;
  SqlResult result = Run(text, parameters, [&](const auto& row) { rows.push_back(row); });
  result.rows = std::move(rows);
  return result;
}

void SqlSession::Interrupt() {
  sqlite3_interrupt(db_);
}

SqlResult SqlSession::Run(std::string_view text, std::span<const int64_t> parameters,
                          const RowSink& sink) {
  Prepared p = Prepare(text);
  sqlite3_stmt* s = p.statement.get();
  const int expected = sqlite3_bind_parameter_count(s);
  if (size_t(expected) != parameters.size()) {
    throw SqlError("the statement takes " + std::to_string(expected) + " parameters, not " +
                   std::to_string(parameters.size()));
  }
  for (size_t i = 0; i < parameters.size(); ++i) sqlite3_bind_int64(s, int(i) + 1, parameters[i]);

  SqlResult result;
  for (int c = 0; c < sqlite3_column_count(s); ++c)
    result.columns.push_back(sqlite3_column_name(s, c));
  Exec("SAVEPOINT run");
  const int64_t before = sqlite3_total_changes64(db_);
  try {
    int rc;
    std::vector<std::optional<std::string>> row(result.columns.size());
    std::vector<ColumnOrigin> origins;
    for (int c = 0; c < int(row.size()); ++c) origins.push_back(OriginOf(s, c));
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      for (int c = 0; c < int(row.size()); ++c) {
        if (sqlite3_column_type(s, c) == SQLITE_NULL) {
          row[size_t(c)].reset();
        } else {
          row[size_t(c)] = ResultText(s, c, origins[size_t(c)]);
        }
      }
      sink(row);
    }
    if (rc != SQLITE_DONE) throw SqlError(sqlite3_errmsg(db_));
    p.statement.reset();
    if (sqlite3_total_changes64(db_) != before) result.written = WriteBack(p.targets);
  } catch (...) {
    p.statement.reset();
    // An interrupted change has already been rolled back whole by SQLite.
    if (!sqlite3_get_autocommit(db_)) {
      Exec("ROLLBACK TO run");
      Exec("RELEASE run");
    }
    // A table another program changed is read again by the next statement that names it,
    // so the change can be made over what its file now holds.
    for (const std::string& key : p.targets) {
      const auto it = tables_.find(key);
      if (it != tables_.end() && ChangedSinceRead(*it->second)) Unload(key);
    }
    throw;
  }
  Exec("RELEASE run");
  // The written tables are read again, so the session holds what their files now hold.
  for (const std::string& name : result.written) {
    const std::string key = Upper(filesafe::PathText(filesafe::PathFromText(name).stem()));
    const std::string sqlName = filesafe::PathText(tables_.at(key)->Path().stem());
    Unload(key);
    Load(sqlName);
  }
  return result;
}

}  // namespace gamedb
