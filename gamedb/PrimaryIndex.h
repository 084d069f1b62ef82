#pragma once
// The primary index (.PX) of a keyed table, as the database engine lays it out: a header
// like a table's (file type 1) describing the key fields, then blocks of index records. An
// index record holds the key of a block's first record, that block's number, how many
// records it holds and a word the engine leaves 0. Level 1 describes the table's blocks;
// where one block of the index cannot hold them all, each level above describes the blocks
// of the level below (with the count of the table's records under each), up to the one
// block at the top, the root, which is block 1; one chain runs through all blocks from it.
// Every block holds at most one record fewer than fit, as the engine fills them. A secondary
// index's records (.Xnn, .XGn) are laid out like a keyed table's, and their index (.Ynn,
// .YGn, file type 4 or 7) like a .PX.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ParadoxFormat.h"

namespace gamedb {

// The .PX for `table`, the complete bytes of a keyed table (or the .Ynn for the bytes of an
// .Xnn). `old` is the .PX beside it (empty
// when there is none): where it describes the same key, what the table cannot tell is kept
// from it (its block size, the name it was made under, and the engine's counters and
// pointers of its working memory, which mean nothing in a file); otherwise the header is
// made as for a new index, with the table's block size and `indexName` as its name. Throws
// TableError naming `tableName` for a table that is not keyed or is damaged.
std::vector<uint8_t> PrimaryIndexBytes(std::span<const uint8_t> table, const std::string& tableName,
                                       std::span<const uint8_t> old, const std::string& indexName);

}  // namespace gamedb
