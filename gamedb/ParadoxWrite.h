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
// An empty alpha or bytes value is stored as NULL, which is how the format keeps it.
void EncodeValue(const Field& field, const Value& value, std::span<uint8_t> out);

// The complete file of an unkeyed table holding `records` in their order: `header` is the
// original's header region, copied byte for byte but for the record count and the words
// that describe the blocks; the records follow packed into blocks, each filled before the
// next. Throws TableError naming `table` for a keyed table (its .PX would be out of date),
// a record of the wrong shape, or a value that cannot be stored, naming record and field.
std::vector<uint8_t> UnkeyedTableBytes(std::span<const uint8_t> header, const TableHeader& layout,
                                       const std::vector<std::vector<Value>>& records,
                                       const std::string& table);

}  // namespace gamedb
