#pragma once
// A table's secondary indexes as the database engine keeps them. The records of one (.Xnn on
// one field, named after it and case-sensitive; .XGn on several fields, or named, or not
// case-sensitive) are laid out like a keyed table's: the indexed fields, the table's primary
// key, and the number of the table's block that holds the record ("Blk Num"), ordered by
// the indexed fields and then the primary key. Their own index (.Ynn, .YGn) is laid out like
// a primary index over them (PrimaryIndexBytes). A maintained index (file types 5 and 8)
// changes with every change of the table; the engine rebuilds one it does not maintain
// (types 3 and 6) when it is used. We write both kinds again with every change, so none is
// ever left describing records the table no longer holds.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ParadoxFormat.h"

namespace gamedb {

// How an index orders its records, which the header does not say: learnt from the order
// the engine left them in.
struct IndexOrder {
  bool caseSensitive = true;  // alpha values compared as their bytes, or letters in any case
  bool descending = false;
};

struct SecondaryIndexLayout {
  std::vector<size_t> fields;  // the table's fields it orders by, in their order
  bool composite = false;      // an .XGn
  bool maintained = false;
  IndexOrder order;
};

// What the records file of a secondary index (`records`, the bytes of an .Xnn or .XGn named
// `name`) indexes in the table `table`. Throws TableError naming the index for one that is
// damaged or does not fit the table: its fields must be some of the table's, then the
// table's key fields, then the block number.
SecondaryIndexLayout DescribeSecondaryIndex(std::span<const uint8_t> records,
                                            const TableHeader& table, const std::string& name);

// The records file of the index for the complete table file `table`, whose old records file
// `old` gives the header (kept but for the counts and the words that describe the blocks).
// Records are packed into blocks, each filled before the next.
std::vector<uint8_t> SecondaryIndexRecords(std::span<const uint8_t> table,
                                           const std::string& tableName,
                                           const SecondaryIndexLayout& layout,
                                           std::span<const uint8_t> old, const std::string& name);

// A secondary index beside a table file, found whatever the letter case of its files.
struct SecondaryIndexFiles {
  std::filesystem::path records;               // .Xnn or .XGn
  std::optional<std::filesystem::path> index;  // its .Ynn or .YGn, where there is one
  SecondaryIndexLayout layout;
  std::vector<uint8_t> recordBytes, indexBytes;  // the files as they are now
};

// The secondary indexes beside the table file `file` (whose header is `table`), read and
// described, in the order of their names. Throws TableError naming the index for one that
// cannot be read or kept, and for an .Ynn or .YGn without its records file.
std::vector<SecondaryIndexFiles> SecondaryIndexesBeside(const std::filesystem::path& file,
                                                        const TableHeader& table);

}  // namespace gamedb
