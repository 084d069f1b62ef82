#pragma once
// Writing a table back: every change (an edited cell, records inserted or deleted) makes the
// complete new file, which replaces the old one in one step.

#include <vector>

#include "ParadoxTable.h"
#include "TableLock.h"

namespace gamedb {

// Replaces `table`'s file with the same table holding `records` (one value per field, in
// the table's order); header, fields, names, code page, block size and sort order stay as
// they were. Tables that may only be read and keyed tables are refused, and so is a table
// whose file another program has changed since `table` was read. Throws TableError naming
// the table; the old file is then untouched. `table` itself still describes the old file:
// open the table again to see the new one, or to write it again.
void WriteTable(const ParadoxTable& table, const std::vector<std::vector<Value>>& records);

// The new file WriteTable would put in place, with the same refusals, so that a change to
// several tables can be checked whole before any of them is written.
std::vector<uint8_t> TableBytes(const ParadoxTable& table,
                                const std::vector<std::vector<Value>>& records);

// The table's lock, once its file is still the one `table` read. Throws TableError when
// another program has changed or replaced it since.
TableLock LockUnchanged(const ParadoxTable& table);

// Whether the file is no longer the one `table` read.
bool ChangedSinceRead(const ParadoxTable& table);

}  // namespace gamedb
