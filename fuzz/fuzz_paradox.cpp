// The Paradox table reader: header, names, block chain and every value, memos and blobs from
// the second file as the memo file, then each value as display text (dates, code page
// conversion), the table written again from what was read and, keyed, its index made with
// the second file as the old index; and the second file as a secondary index's records.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "BlobFile.h"
#include "CodePage.h"
#include "FuzzInput.h"
#include "ParadoxFormat.h"
#include "ParadoxWrite.h"
#include "PrimaryIndex.h"
#include "SecondaryIndex.h"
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
      const std::vector<uint8_t> rewritten = gamedb::TableFileBytes(
          table.first(contents.header.headerSize), contents.header, contents.records, "fuzz.DB");
      // A keyed table's index, keeping what it can from the second file taken as its old one.
      const std::vector<uint8_t> old(bytes + 5 + tableSize, bytes + size);
      if (contents.header.fileType == 0) {
        const std::vector<uint8_t> index =
            gamedb::PrimaryIndexBytes(rewritten, "fuzz.DB", old, "fuzz.PX");
        sink = sink + index.size() + gamedb::SaysTheSame(old, index);
      }
      // The second file as a secondary index's records: described, rebuilt, and indexed.
      try {
        const gamedb::SecondaryIndexLayout layout =
            gamedb::DescribeSecondaryIndex(old, contents.header, "fuzz.X02");
        const std::vector<uint8_t> records =
            gamedb::SecondaryIndexRecords(rewritten, "fuzz.DB", layout, old, "fuzz.X02");
        sink = sink + gamedb::SaysTheSame(old, records) +
               gamedb::PrimaryIndexBytes(records, "fuzz.X02", {}, "fuzz.Y02").size();
      } catch (const gamedb::TableError&) {
      }
    }
  } catch (const gamedb::TableError&) {
  }
  return 0;
}
