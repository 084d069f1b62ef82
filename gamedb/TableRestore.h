#pragma once
// What a restore checks before a backup replaces one of the server's tables: that the chosen
// file is a table at all, that it is the same table (the same fields), and that it brings the
// files the table cannot be without.

#include <filesystem>
#include <string>

namespace gamedb {

// Why `backup` may not replace the table `target`, or empty when it may. Refused: a file that
// cannot be read as a table; fields (names, types, sizes) other than those of `target`, where
// `target` can be read; memo or blob fields without the memo file beside the backup; a keyed
// table without its primary index beside it (the index cannot be rebuilt here).
std::string RestoreRefusal(const std::filesystem::path& backup,
                           const std::filesystem::path& target);

}  // namespace gamedb
