#pragma once
// A table's records as the text the editor's grid exports: values separated by ";" (one after
// the last value too), lines ended by "\r\n", text in the table's own bytes so that a GBK name
// comes out as the server stores it. No header line, no quoting: the server's tools read
// these files as they are.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ParadoxTable.h"

namespace gamedb {

// Field `field`'s text for value `v`: an alpha or memo value's stored bytes, NULL as nothing,
// whole numbers in decimal, anything else as ValueText shows it.
std::string FieldExportText(const ParadoxTable& table, size_t field, const Value& v);

// One line per record of `records` (indices into table.Records(), in that order). Field i
// belongs to the grid column at position i; a visible column adds its value without leading
// or trailing blanks and control bytes (<= 0x20), then ";"; a hidden one adds nothing.
// Throws TableError when `visible` has fewer entries than the table has fields, or when an
// index is not a record of the table.
std::string ExportAllText(const ParadoxTable& table, const std::vector<size_t>& records,
                          const std::vector<bool>& visible);

// One line for record `record`: for every grid column in order, hidden ones too, the value of
// field columnFields[c] as it stands, then ";". A column whose field the table lacks (-1)
// throws TableError naming the column's position, counted from 1.
std::string ExportRowText(const ParadoxTable& table, size_t record,
                          const std::vector<int>& columnFields);

// Creates or replaces `file` with `bytes` so that no failure leaves it half-written (see
// WriteFileWhole). Throws std::runtime_error naming the file and the reason.
void WriteTextFile(const std::filesystem::path& file, std::string_view bytes);

// The records, in table order, whose field named by `filter` ("Stdmode = 5": a field name in
// any letter case, "=", a whole number) holds that number; NULL never does. An empty filter
// keeps every record. Throws TableError on any other form, an unknown field or a field that
// holds no numbers.
std::vector<size_t> FilteredRecords(const ParadoxTable& table, std::string_view filter);

}  // namespace gamedb
