#pragma once
// Writing a table back: every change (an edited cell, records inserted or deleted) makes the
// complete new file, which replaces the old one in one step.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "ParadoxTable.h"
#include "TableLock.h"

namespace gamedb {

// Replaces `table`'s file with the same table holding `records` (one value per field, in
// the table's order, a keyed table's put in key order); header, fields, names, code page,
// block size and sort order stay as they were, and a keyed table's primary index is written
// with it. Tables that may only be read are refused, and so is a table
// whose file another program has changed since `table` was read. Throws TableError naming
// the table; the old file is then untouched. `table` itself still describes the old file:
// open the table again to see the new one, or to write it again.
void WriteTable(const ParadoxTable& table, const std::vector<std::vector<Value>>& records);

// The new file WriteTable would put in place, with the same refusals, so that a change to
// several tables can be checked whole before any of them is written.
std::vector<uint8_t> TableBytes(const ParadoxTable& table,
                                const std::vector<std::vector<Value>>& records);

// Puts `bytes`, a new file of `table` made by TableBytes, in place under `lock`; a keyed
// table's primary index (.PX) and every secondary index are rebuilt from them and change
// with the table as one.
void PutTableBytes(const TableLock& lock, const ParadoxTable& table,
                   std::span<const uint8_t> bytes);

// Writes the indexes of the table file `file` again from its records (its primary index
// where it is keyed, its secondary indexes), keeping from the old ones what the table
// cannot tell (see PrimaryIndexBytes); an index that already says what it would say stays
// byte for byte. Throws TableError naming the table for a damaged table, or one that has no
// index; the old indexes then stay.
void RebuildIndexes(const std::filesystem::path& file);

// The name of the table file's primary index: the .PX beside it in any letter case, or the
// name a new one gets.
std::string IndexFileName(const std::filesystem::path& table);

// The table's lock, once its file is still the one `table` read. Throws TableError when
// another program has changed or replaced it since.
TableLock LockUnchanged(const ParadoxTable& table);

// Whether the file is no longer the one `table` read.
bool ChangedSinceRead(const ParadoxTable& table);

}  // namespace gamedb
