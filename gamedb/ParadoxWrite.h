#pragma once
// The bytes of an unkeyed Paradox table as a writer lays them out: field values in their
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

// The complete file of an unkeyed table holding `records` in their order: `header` is the
// original's header region, copied byte for byte but for the record count and the words
// that describe the blocks; the records follow packed into blocks, each filled before the
// next. Throws TableError naming `table` for a keyed table (its .PX would be out of date),
// a record of the wrong shape, or a value that cannot be stored, naming record and field.
std::vector<uint8_t> UnkeyedTableBytes(std::span<const uint8_t> header, const TableHeader& layout,
                                       const std::vector<std::vector<Value>>& records,
                                       const std::string& table);

// The header region of a new, empty, unkeyed table holding `fields` (in their order) and
// named `tableName` inside, made like the table `like` (whose header region as stored is
// `likeHeaderBytes`): the same version, code page, block size, sort order and the header
// words nobody needs to change. The field descriptions, names, record size and the words
// that hang on them are the new table's, the table is not encrypted, and the header grows
// in steps of 2 KiB where the names need more room than `like`'s. Records are then laid
// out by UnkeyedTableBytes with the header ParseHeader reads from these bytes. Throws
// TableError naming `tableName` when no such table can exist: no fields, a field of the
// wrong size or with a NUL in its name, records too large for the blocks.
std::vector<uint8_t> NewTableHeader(const TableHeader& like,
                                    std::span<const uint8_t> likeHeaderBytes,
                                    const std::vector<Field>& fields, const std::string& tableName);

}  // namespace gamedb
