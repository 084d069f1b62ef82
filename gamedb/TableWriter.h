#pragma once
// Writing a table back: every change (an edited cell, records inserted or deleted) makes the
// complete new file, which replaces the old one in one step.

#include <vector>

#include "ParadoxTable.h"

namespace gamedb {

// Replaces `table`'s file with the same table holding `records` (one value per field, in
// the table's order); header, fields, names, code page, block size and sort order stay as
// they were. Tables that may only be read and keyed tables are refused. Throws TableError
// naming the table; the old file is then untouched. `table` itself still describes the
// old file: open the table again to see the new one.
void WriteTable(const ParadoxTable& table, const std::vector<std::vector<Value>>& records);

// The new file WriteTable would put in place, with the same refusals, so that a change to
// several tables can be checked whole before any of them is written.
std::vector<uint8_t> TableBytes(const ParadoxTable& table,
                                const std::vector<std::vector<Value>>& records);

}  // namespace gamedb
