// Writes an item table shaped like the game server's for the database benchmark, and the
// same rows as an SQL script for the sqlite3 shell to load as the baseline.
//   gentable TABLE.DB SCRIPT.sql ROWS
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ParadoxBuilder.h"

namespace {

// Item names in GBK, as the table stores them, and in UTF-8, as the script gives them.
struct Name {
  const char* gbk;
  const char* utf8;
};
constexpr Name kNames[] = {
    {"\xC4\xBE\xBD\xA3", "木剑"},
    {"\xCD\xC0\xC1\xFA\xB5\xB6", "屠龙刀"},
    {"\xB2\xC3\xBE\xF6\xD6\xAE\xD5\xC8", "裁决之杖"},
    {"\xBD\xF0\xB4\xB4\xD2\xA9", "金创药"},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gentable TABLE.DB SCRIPT.sql ROWS\n");
    return 2;
  }
  const int rows = std::atoi(argv[3]);
  fixtures::PxTable table = fixtures::StdItemsTable();
  table.records.clear();
  std::ofstream sql(argv[2]);
  sql << "BEGIN;\nCREATE TABLE StdItems(";
  for (size_t f = 0; f < table.fields.size(); ++f) {
    sql << (f ? ", " : "") << table.fields[f].name
        << (table.fields[f].type == fixtures::kPxAlpha ? " TEXT" : " INTEGER");
  }
  sql << ");\n";
  for (int i = 0; i < rows; ++i) {
    const Name& name = kNames[i % 4];
    const std::string number = std::to_string(i % 1000);
    const int32_t idx = i + i / 7;  // gaps, as where items were removed
    std::vector<fixtures::PxCell> record{fixtures::PxLong(idx), fixtures::PxAlpha(name.gbk + number)};
    sql << "INSERT INTO StdItems VALUES(" << idx << ",'" << name.utf8 << number << "'";
    for (int16_t v = 0; v < 20; ++v) {
      const bool null = v == 5 && i % 3 == 0;
      const int16_t value = int16_t((i * 7 + v * 13) % 200 - 50);
      record.push_back(null ? fixtures::PxCell{} : fixtures::PxShort(value));
      sql << ",";
      if (null) {
        sql << "NULL";
      } else {
        sql << value;
      }
    }
    const int32_t price = (i * 37) % 100000;
    record.push_back(fixtures::PxLong(price));
    record.push_back(i % 2 ? fixtures::PxLong(i) : fixtures::PxCell{});
    sql << "," << price << "," << (i % 2 ? std::to_string(i) : "NULL") << ");\n";
    table.records.push_back(std::move(record));
  }
  sql << "COMMIT;\n";
  fixtures::WriteParadox(argv[1], table);
  return sql ? 0 : 1;
}
