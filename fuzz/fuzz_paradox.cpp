// The Paradox table reader: header, names, block chain and every value, then each value as
// display text (dates, code page conversion).
#include <cstddef>
#include <cstdint>
#include <span>

#include "CodePage.h"
#include "ParadoxFormat.h"
#include "ValueText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  try {
    const gamedb::TableContents contents =
        gamedb::ParseTable(std::span<const uint8_t>(bytes, size), "fuzz.DB");
    const gamedb::TextDecoder decoder(contents.header.codePage);
    volatile size_t sink = decoder.ToUtf8(contents.header.tableName).size();
    for (const auto& record : contents.records) {
      for (size_t f = 0; f < record.size(); ++f) {
        sink = sink + gamedb::ValueText(contents.header.fields[f], record[f], decoder).size();
      }
    }
  } catch (const gamedb::TableError&) {
  }
  return 0;
}
