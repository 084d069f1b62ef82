#include "TableExport.h"

#include <charconv>
#include <cstdint>
#include <span>

#include "TableCommit.h"

namespace gamedb {

namespace {

bool IsWholeNumberField(FieldType type) {
  return type == FieldType::Short || type == FieldType::Long || type == FieldType::AutoIncrement;
}

// Appends rather than returns: an export of the whole table then costs no string per value.
void AppendFieldText(std::string& out, const ParadoxTable& table, size_t field, const Value& v) {
  if (v.null) return;
  const FieldType type = table.Header().fields.at(field).type;
  if (type == FieldType::Alpha || type == FieldType::Memo || type == FieldType::FormattedMemo) {
    out += v.text;
  } else if (IsWholeNumberField(type)) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v.integer).ptr;
    out.append(digits, end);
  } else {
    out += table.Text(field, v);
  }
}

bool Blank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

const std::vector<Value>& RecordAt(const ParadoxTable& table, size_t record) {
  if (record >= table.Records().size()) {
    throw TableError(table.Name(), "there is no record " + std::to_string(record + 1));
  }
  return table.Records()[record];
}

std::string_view TrimmedBlanks(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string FieldExportText(const ParadoxTable& table, size_t field, const Value& v) {
  std::string text;
  AppendFieldText(text, table, field, v);
  return text;
}

std::string ExportAllText(const ParadoxTable& table, const std::vector<size_t>& records,
                          const std::vector<bool>& visible) {
  const size_t fields = table.Header().fields.size();
  if (visible.size() < fields) {
    throw TableError(table.Name(), "the grid has fewer columns than the table has fields");
  }
  std::string out;
  // One allocation for most tables: a value's text is seldom longer than its stored bytes
  // plus its ";".
  out.reserve(records.size() * (size_t(table.Header().recordSize) + 2 * fields + 2));
  for (const size_t r : records) {
    const std::vector<Value>& record = RecordAt(table, r);
    for (size_t i = 0; i < fields; ++i) {
      if (!visible[i]) continue;
      // Appended in place and trimmed there, without a string per value.
      const size_t start = out.size();
      AppendFieldText(out, table, i, record[i]);
      size_t end = out.size();
      while (end > start && Blank(out[end - 1])) --end;
      size_t first = start;
      while (first < end && Blank(out[first])) ++first;
      out.resize(end);
      if (first > start) out.erase(start, first - start);
      out += ';';
    }
    out += "\r\n";
  }
  return out;
}

std::string ExportRowText(const ParadoxTable& table, size_t record,
                          const std::vector<int>& columnFields) {
  const std::vector<Value>& values = RecordAt(table, record);
  std::string out;
  for (size_t c = 0; c < columnFields.size(); ++c) {
    const int field = columnFields[c];
    if (field < 0 || size_t(field) >= values.size()) {
      throw TableError(table.Name(), "the grid's column " + std::to_string(c + 1) +
                                         " shows no field of the table");
    }
    AppendFieldText(out, table, size_t(field), values[size_t(field)]);
    out += ';';
  }
  out += "\r\n";
  return out;
}

void WriteTextFile(const std::filesystem::path& file, std::string_view bytes) {
  WriteFileWhole(file, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<size_t> FilteredRecords(const ParadoxTable& table, std::string_view filter) {
  std::vector<size_t> kept;
  const auto& records = table.Records();
  if (TrimmedBlanks(filter).empty()) {
    for (size_t r = 0; r < records.size(); ++r) kept.push_back(r);
    return kept;
  }
  const size_t eq = filter.find('=');
  const std::string_view name = TrimmedBlanks(filter.substr(0, eq));
  const std::string_view number =
      eq == std::string_view::npos ? std::string_view() : TrimmedBlanks(filter.substr(eq + 1));
  int64_t wanted = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), wanted);
  if (name.empty() || number.empty() || ec != std::errc() || end != number.data() + number.size()) {
    throw TableError(
        table.Name(),
        {TR_TEXT("gamedb", "the filter \"%1\" is not of the form FIELD = NUMBER"), filter});
  }
  const auto& fields = table.Header().fields;
  const std::optional<size_t> named = table.FieldNamed(name);
  if (!named) {
    throw TableError(table.Name(),
                     {TR_TEXT("gamedb", "the filter names no field of the table: %1"), name});
  }
  const size_t field = *named;
  if (!IsWholeNumberField(fields[field].type)) {
    throw TableError(table.Name(),
                     {TR_TEXT("gamedb", "the filter's field %1 is a %2 field, not a whole number"),
                      table.FieldName(field), FieldTypeName(fields[field].type)});
  }
  for (size_t r = 0; r < records.size(); ++r) {
    const Value& v = records[r][field];
    if (!v.null && v.integer == wanted) kept.push_back(r);
  }
  return kept;
}

}  // namespace gamedb
