// The Paradox table reader: header, names, block chain and every value, memos and blobs from
// the memo file, then each value as display text (dates, code page conversion), and the
// table written again from what was read.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "BlobFile.h"
#include "CodePage.h"
#include "FuzzInput.h"
#include "ParadoxFormat.h"
#include "ParadoxWrite.h"
#include "ValueText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 5 || bytes[0] != fuzzinput::kTable) return 0;
  const uint32_t tableSize = uint32_t(bytes[1]) | uint32_t(bytes[2]) << 8 |
                             uint32_t(bytes[3]) << 16 | uint32_t(bytes[4]) << 24;
  if (tableSize > size - 5) return 0;
  const std::span<const uint8_t> table(bytes + 5, tableSize);
  const gamedb::BlobFile blobs(std::vector<uint8_t>(bytes + 5 + tableSize, bytes + size),
                               "fuzz.MB");
  try {
    const gamedb::TableContents contents = gamedb::ParseTable(table, "fuzz.DB", &blobs);
    const gamedb::TextDecoder decoder(contents.header.codePage);
    volatile size_t sink = decoder.ToUtf8(contents.header.tableName).size();
    for (const auto& record : contents.records) {
      for (size_t f = 0; f < record.size(); ++f) {
        sink = sink + gamedb::ValueText(contents.header.fields[f], record[f], decoder).size();
      }
    }
    if (!contents.header.encrypted) {
      sink = sink + gamedb::TableFileBytes(table.first(contents.header.headerSize), contents.header,
                                           contents.records, "fuzz.DB")
                        .size();
    }
  } catch (const gamedb::TableError&) {
  }
  return 0;
}
