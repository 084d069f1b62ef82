#include "ItemsExtension.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"
#include "ParadoxTable.h"
#include "ParadoxWrite.h"
#include "PathText.h"
#include "SqlSession.h"
#include "TableCommit.h"
#include "TableFiles.h"
#include "TableLock.h"
#include "ValueText.h"

namespace gamedb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNewTable = "NewStdItems";
constexpr const char* kRowsTable = "StdItems";
// The server's own tools read the items this way; the order of equal numbers is whatever
// this query gives, so it is run as it stands.
constexpr const char* kRowsQuery = "select * from StdItems order by idx  DESC";
constexpr const char* kNumberField = "Idx";
constexpr const char* kDescField = "Desc";
constexpr uint8_t kDescSize = 80;

// AsInteger sends a cell through WholeNumber, so an empty one is written as 0. AsText hands the
// cell on as it is, and an empty one leaves the field empty.
enum class Copy { AsInteger, AsText };
struct CopiedField {
  const char* name;
  Copy as;
};
// Each name must exist both in the item table and in the query's columns, or the run ends before
// any record is made. Letter case is free, so "AniCount" finds "Anicount". Idx is missing here
// because it may be renumbered and is handled on its own.
constexpr CopiedField kCopied[] = {
    {"Name", Copy::AsText},        {"StdMode", Copy::AsInteger},  {"Shape", Copy::AsInteger},
    {"Weight", Copy::AsInteger},   {"AniCount", Copy::AsInteger}, {"Source", Copy::AsInteger},
    {"Reserved", Copy::AsInteger}, {"Looks", Copy::AsInteger},    {"DuraMax", Copy::AsInteger},
    {"Ac", Copy::AsInteger},       {"Ac2", Copy::AsText},         {"Mac", Copy::AsInteger},
    {"Mac2", Copy::AsInteger},     {"Dc", Copy::AsInteger},       {"DC2", Copy::AsInteger},
    {"Mc", Copy::AsInteger},       {"Mc2", Copy::AsInteger},      {"Sc", Copy::AsInteger},
    {"Sc2", Copy::AsInteger},      {"Need", Copy::AsInteger},     {"NeedLevel", Copy::AsInteger},
    {"Stock", Copy::AsInteger},    {"Price", Copy::AsInteger},
};

// Field names are ASCII wherever the server looks them up; other bytes compare as they are.
bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Gives the index of the first match; `nameOf` lets one search serve both table fields and query
// columns.
template <typename Names, typename NameOf>
std::optional<size_t> Find(const Names& names, std::string_view wanted, NameOf nameOf) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (SameName(nameOf(names[i]), wanted)) return i;
  }
  return std::nullopt;
}

// A cell as a whole number: empty is 0, a whole number written as a real is that number.
int64_t WholeNumber(const std::optional<std::string>& cell) {
  if (!cell) return 0;
  std::string_view s = *cell;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return 0;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc() && end == s.data() + s.size()) return v;
  double d = 0;
  const auto real = std::from_chars(s.data(), s.data() + s.size(), d);
  if (real.ec == std::errc() && real.ptr == s.data() + s.size() && std::isfinite(d) &&
      d == std::trunc(d) && std::abs(d) < 9.2e18) {
    return int64_t(d);
  }
  throw filesafe::InvalidArgument(TR_TEXT("gamedb", "%1 is not %2"), Shown(*cell),
                                  filesafe::Message(TR_TEXT("gamedb", "a whole number")));
}

// One field of the new table and where its value comes from.
struct Source {
  size_t field;
  size_t column;
  Copy as;
};

}  // namespace

ExtensionResult ExtendItems(const fs::path& itemsTable, const fs::path& rowsFolder,
                            const fs::path& targetFolder, bool renumber,
                            const std::function<void(int, int)>& progress,
                            const std::atomic<bool>* stop) {
  const std::string newFile = std::string(kNewTable) + ".DB";
  const auto checkStop = [&] {
    if (stop && stop->load())
      throw TableError(newFile, {TR_TEXT("gamedb", "stopped before it was written")});
  };
  const ParadoxTable items(itemsTable);
  std::vector<Field> fields = items.Header().fields;
  const auto fieldName = [](const Field& f) -> std::string_view { return f.name; };
  if (!Find(fields, kDescField, fieldName)) {
    fields.push_back({kDescField, FieldType::Alpha, kDescSize, kDescSize});
  }
  const std::vector<uint8_t> header =
      NewTableHeader(items.Header(), items.HeaderBytes(), fields, kNewTable);
  const TableHeader layout = ParseHeader(header, newFile);

  SqlSession session(rowsFolder);
  const SqlResult rows = session.Run(kRowsQuery);
  const std::string rowsName = filesafe::PathText(
      FindIgnoringCase(rowsFolder, {std::string(kRowsTable) + ".DB"}).filename());

  const auto columnName = [](const std::string& c) -> std::string_view { return c; };
  const auto source = [&](const char* name, Copy as) {
    const std::optional<size_t> field = Find(fields, name, fieldName);
    if (!field) throw TableError(items.Name(), {TR_TEXT("gamedb", "has no field %1"), name});
    const std::optional<size_t> column = Find(rows.columns, name, columnName);
    if (!column) throw TableError(rowsName, {TR_TEXT("gamedb", "has no field %1"), name});
    return Source{*field, *column, as};
  };
  const Source number = source(kNumberField, Copy::AsInteger);
  std::vector<Source> copied;
  for (const CopiedField& c : kCopied) copied.push_back(source(c.name, c.as));

  const TextEncoder encoder(layout.codePage);
  const TextDecoder decoder(layout.codePage);
  std::vector<std::vector<Value>> records;
  records.reserve(rows.rows.size());
  int64_t counter = int64_t(rows.rows.size()) - 1;
  const int total = int(rows.rows.size());
  for (const auto& row : rows.rows) {
    checkStop();
    if (progress) progress(int(records.size()), total);
    std::vector<Value>& record = records.emplace_back(fields.size());
    const auto put = [&](const Source& s, const std::optional<std::string>& cell) {
      const Field& field = fields[s.field];
      try {
        if (s.as == Copy::AsText) {
          if (cell) record[s.field] = ValueFromText(field, *cell, encoder);
        } else {
          record[s.field] = ValueFromText(field, std::to_string(WholeNumber(cell)), encoder);
        }
      } catch (const std::invalid_argument& e) {
        throw TableError(newFile, {TR_TEXT("gamedb", "record %1, field %2: %3"), records.size(),
                                   decoder.ToUtf8(field.name), filesafe::MessageOf(e)});
      }
    };
    put(number, renumber ? std::optional(std::to_string(counter)) : row[number.column]);
    for (const Source& s : copied) put(s, row[s.column]);
    if (renumber) --counter;
  }
  const std::vector<uint8_t> bytes = TableFileBytes(header, layout, records, newFile);
  checkStop();
  if (progress) progress(total, total);

  const fs::path target = FindIgnoringCase(targetFolder, {newFile});
  const std::string targetName = filesafe::PathText(target.filename());
  const TableLock lock = TableLock::Acquire(target, targetName);
  PutTableFile(lock, target, bytes, targetName);
  // An index or memo file of the table that was replaced would stand for records that are
  // gone; the server's engine would trust it over the new table.
  std::string stale;
  for (const fs::path& companion : TableCompanions(target)) {
    std::error_code ec;
    if (!fs::remove(companion, ec) && ec) {
      stale += (stale.empty() ? "" : ", ") + filesafe::PathText(companion.filename()) + " (" +
               ec.message() + ")";
    }
  }
  if (!stale.empty()) {
    throw TableError(targetName, {TR_TEXT("gamedb",
                                          "was written, but the files of the table it "
                                          "replaced could not be removed: %1; remove "
                                          "them before the server reads it"),
                                  stale});
  }
  return {target, records.size()};
}

}  // namespace gamedb
