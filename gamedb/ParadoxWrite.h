#pragma once
// The bytes of a Paradox table as a writer lays them out: field values in their
// stored form, and the whole file built from the original header and a list of records.
// The inverse of ParadoxFormat; nothing here touches a file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ParadoxFormat.h"

namespace gamedb {

// Writes `value` into `out` (field.width bytes) as the table stores it. A value the field
// cannot hold, so that it would read back as something else, throws std::invalid_argument
// saying why: -32768 in a short reads as NULL, text longer than an alpha field is cut.
// An empty alpha or bytes value is stored as NULL, which is how the format keeps it. A value
// as it was read, with its stored bytes, is written as those bytes.
void EncodeValue(const Field& field, const Value& value, std::span<uint8_t> out);

// The complete file of a table holding `records`: `header` is the original's header region,
// copied byte for byte but for the record count, the words that describe the blocks and the
// autoincrement counter; the records follow packed into blocks, each filled before the next,
// in the order given or, in a keyed table, in key order. A NULL autoincrement value gets the
// next number. Throws TableError naming `table` for a record of the wrong shape, a value that
// cannot be stored (naming record and field), an empty key field, or two records with one
// key ("key violation").
std::vector<uint8_t> TableFileBytes(std::span<const uint8_t> header, const TableHeader& layout,
                                    const std::vector<std::vector<Value>>& records,
                                    const std::string& table);

// The complete file of records of `recordSize` bytes, `records` holding them one after the
// other in the order they go: `header` copied but for the record count and the words that
// describe the blocks, then the records packed into blocks of `blockBytes`, each filled
// before the next. Throws TableError naming `table` when they need more than 65535 blocks.
std::vector<uint8_t> BlockFileBytes(std::span<const uint8_t> header, size_t recordSize,
                                    size_t blockBytes, std::span<const uint8_t> records,
                                    const std::string& table);

// The header region of a new, empty, unkeyed table holding `fields` (in their order) and
// named `tableName` inside, made like the table `like` (whose header region as stored is
// `likeHeaderBytes`): the same version, code page, block size, sort order and the header
// words nobody needs to change. The field descriptions, names, record size and the words
// that hang on them are the new table's, the table is not encrypted, and the header grows
// in steps of 2 KiB where the names need more room than `like`'s. Records are then laid
// out by TableFileBytes with the header ParseHeader reads from these bytes. Throws
// TableError naming `tableName` when no such table can exist: no fields, a field of the
// wrong size or with a NUL in its name, records too large for the blocks.
std::vector<uint8_t> NewTableHeader(const TableHeader& like,
                                    std::span<const uint8_t> likeHeaderBytes,
                                    const std::vector<Field>& fields, const std::string& tableName);

}  // namespace gamedb
