#pragma once
// The item table extended: a new table NewStdItems with the item table's fields (and a text
// field Desc where it has none), holding the server's items in descending order of their
// number, optionally numbered again from 0 without gaps.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>

namespace gamedb {

struct ExtensionResult {
  std::filesystem::path path;  // the NewStdItems.DB written
  size_t records = 0;
};

// Writes NewStdItems.DB in `targetFolder` (replacing one there whatever its letter case,
// and removing the index and other files that belonged to it): an unkeyed table with the
// fields of `itemsTable`, plus an alpha field Desc of 80 when it has no field of that name,
// made like it (version, code page, block size, sort order). Its records are the rows of
// StdItems in `rowsFolder`, highest Idx first; Idx counts down to 0 when `renumber`, and the
// item's own fields are copied by name, every other field left empty. The table is made
// whole before anything is written and put in place in one step. Throws TableError (or
// SqlError for the query) naming the table and the reason; NewStdItems is then as it was.
// `progress` is called before each record is made with (done so far, total); a stop
// request ends it between records, or before the table is written, with a TableError.
ExtensionResult ExtendItems(const std::filesystem::path& itemsTable,
                            const std::filesystem::path& rowsFolder,
                            const std::filesystem::path& targetFolder, bool renumber,
                            const std::function<void(int done, int total)>& progress = {},
                            const std::atomic<bool>* stop = nullptr);

}  // namespace gamedb
