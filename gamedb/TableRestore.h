#pragma once
// What a restore checks before a backup replaces one of the server's tables: that the chosen
// file is a table at all, that it is the same table (the same fields), and that it brings the
// files the table cannot be without.

#include <filesystem>
#include <string>

#include "Message.h"

namespace gamedb {

// Why `backup` may not replace the table `target`, or empty when it may. Refused: a file that
// cannot be read as a table; fields (names, types, sizes) other than those of `target`, where
// `target` can be read; memo or blob fields without the memo file beside the backup.
filesafe::Message RestoreRefusal(const std::filesystem::path& backup,
                                 const std::filesystem::path& target);

// Replaces the table `target` with `backup` and its companions (CopyTable); a keyed table's
// primary index is then rebuilt from its records, so a backup without one, or with one out
// of date, leaves a true index. Throws TableError naming `table`.
void RestoreTable(const std::filesystem::path& backup, const std::filesystem::path& target,
                  const std::string& table);

}  // namespace gamedb
