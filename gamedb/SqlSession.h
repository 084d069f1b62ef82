#pragma once
// SQL over a folder of Paradox tables. The tables a statement names are loaded into an
// in-memory SQLite database, each under its file name without ".DB" (found whatever its
// letter case), with one column per field: alpha and BCD as UTF-8 TEXT, integers as INTEGER,
// logicals as INTEGER 1 or 0, number and currency as REAL, bytes as BLOB, NULL as NULL, and
// dates, times and timestamps as TEXT in the forms SQLite's date and time functions use:
// YYYY-MM-DD, HH:MM:SS and YYYY-MM-DD HH:MM:SS, with .mmm when the milliseconds are not
// zero. The statement runs there, and every table it changed is written back to its file,
// each cell read back in the same form (a logical also as TRUE or FALSE in any letter case,
// a timestamp also with a T between date and time); a cell in no such form is refused. A
// value the text cannot show exactly (a fraction of a millisecond, a day before year 1) is
// kept as stored while its cell holds the text it was loaded as. A query's rows show a
// field's value as dump shows it, and other numbers in the shortest form that reads back.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ParadoxTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gamedb {

// A statement SQLite refused or failed to run, with SQLite's message.
class SqlError : public filesafe::Error {
 public:
  using filesafe::Error::Error;
};

struct SqlResult {
  std::vector<std::string> columns;
  std::vector<std::vector<std::optional<std::string>>> rows;  // nullopt is NULL
  std::vector<std::string> written;  // file names of the tables written back, in name order
};

class SqlSession {
 public:
  explicit SqlSession(std::filesystem::path folder);
  ~SqlSession();
  SqlSession(const SqlSession&) = delete;
  SqlSession& operator=(const SqlSession&) = delete;

  // Runs one statement with `parameters` bound to its ?1..?n, so that values never become
  // part of the statement's text. The changed tables are checked whole (read-only and keyed
  // tables refused, every value encoded in its table's code page and fitting its field)
  // before the first is written; on any refusal nothing is written and the session's data
  // is as before. Throws SqlError for the statement and TableError for a table.
  SqlResult Run(std::string_view statement, std::span<const int64_t> parameters = {});
  // The same, handing each row of the result to `row` as it comes instead of keeping it, so
  // a result of any size takes no more memory than one row.
  using RowSink = std::function<void(const std::vector<std::optional<std::string>>& row)>;
  SqlResult Run(std::string_view statement, std::span<const int64_t> parameters,
                const RowSink& row);
  // Makes the statement now running stop with SqlError ("interrupted"), nothing written.
  // Safe from a signal handler or another thread.
  void Interrupt();

 private:
  struct Prepared;
  Prepared Prepare(std::string_view statement);
  bool Load(const std::string& name);
  void Unload(const std::string& key);
  std::vector<std::vector<Value>> ReadBack(const ParadoxTable& table) const;
  // The table field a result column shows as it is, where it is one.
  struct ColumnOrigin {
    const ParadoxTable* table = nullptr;
    size_t field = 0;
  };
  ColumnOrigin OriginOf(sqlite3_stmt* s, int col) const;
  static std::string ResultText(sqlite3_stmt* s, int col, const ColumnOrigin& origin);
  std::vector<std::string> WriteBack(const std::set<std::string>& candidates);
  void Exec(const char* sql);
  static int Authorize(void* self, int action, const char* a, const char* b, const char* db,
                       const char* trigger);

  std::filesystem::path folder_;
  sqlite3* db_ = nullptr;
  // The loaded tables by their SQLite name in upper case, as SQLite compares names.
  std::map<std::string, std::unique_ptr<ParadoxTable>> tables_;
  // Filled while a statement is prepared: the tables it may change, and whether it asked
  // for something the session does not allow.
  std::set<std::string> targets_;
  bool denied_ = false;
};

}  // namespace gamedb
