#pragma once
// A table's files as a set: finding them whatever their letter case (tables copied from
// Windows arrive as mud2/db/MAGIC.DB where the server asks for Mud2/DB/Magic.DB), and copying
// a table with the files that belong to it, so that a backup or a restore never pairs a table
// with another table's index.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gamedb {

// root/parts[0]/parts[1]/..., each part spelled as the existing entry it names regardless of
// ASCII letter case. An entry spelled exactly as the part wins; among several others the first
// in name order does. From the first part that names nothing, the parts are kept as given, so
// the result is the path that would be there and a "not found" message can name it.
std::filesystem::path FindIgnoringCase(const std::filesystem::path& root,
                                       const std::vector<std::string>& parts);

// The files beside the table file `table` that belong to it: its base name in any letter
// case with the extension (in any letter case) .PX (primary index), .MB (memo and blob data),
// .VAL (validity checks) or a secondary index's (.Xnn, .Ynn, .XGn, .YGn, n a hexadecimal
// digit). Sorted by name. The table itself, its lock file and hidden new files are none of
// them.
std::vector<std::filesystem::path> TableCompanions(const std::filesystem::path& table);

// Whether `name` is the table file `table` itself or one of its companions (above), whatever
// the companion's letter case: the one rule by which every reader and writer finds them.
bool IsTableFileName(const std::filesystem::path& table, const std::filesystem::path& name);

// The companion of the table file `table` with `extension` (".PX", ".MB") in any letter case.
std::optional<std::filesystem::path> TableCompanion(const std::filesystem::path& table,
                                                    const std::string& extension);

// Whether the file's extension, in any letter case, is a secondary index's.
bool IsSecondaryIndex(const std::filesystem::path& file);

// Makes the primary index of a copy from the source table file and its index, if it has one.
using IndexMaker = std::function<std::vector<uint8_t>(
    const std::filesystem::path& table, const std::optional<std::filesystem::path>& index)>;

// Copies the table file `from` to `to` with its companions, each named after `to`'s base name
// with the extension as the source spells it, and replacing a file beside `to` whose name
// differs only in letter case. Index and memo files beside `to` that the source has no
// counterpart of describe the replaced table and are removed; a .VAL file without one stays.
// With `makeIndex`, the copy's primary index is what it makes (under the source's lock) in
// place of the source's. An existing file is replaced through a symbolic link that names it,
// and keeps its mode, owner and group; a new file takes the source's mode. Each file is
// written whole to a new file beside its target, then all of them take their places and the
// stale ones go as one change (filesafe::Commit) under the target's lock, which the next
// reader or writer of the table finishes where it was cut off. Throws TableError naming
// `table` and the reason; where the change was not begun or was undone, nothing at the
// target has changed and no new file is left. Copying a table onto itself is refused.
void CopyTable(const std::filesystem::path& from, const std::filesystem::path& to,
               const std::string& table, const IndexMaker& makeIndex = nullptr);

}  // namespace gamedb
