#include "PrimaryIndex.h"

#include <algorithm>
#include <cstring>

#include "ByteIO.h"

namespace gamedb {

namespace {

constexpr size_t kIndexHeaderBytes = 0x800;
constexpr size_t kFieldInfo = 0x58;  // index files keep the short header of old tables

// A short as records store it: big-endian with the sign bit flipped.
void StoreRecordShort(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(0x80 | (v >> 8));
  p[1] = uint8_t(v);
}

size_t NameBytes(uint8_t versionId) {
  return versionId >= 12 ? 261 : 79;
}

struct Entry {
  std::vector<uint8_t> key;
  uint16_t block;
  uint16_t count;
};

// Whether `old` is an index of this key: the same key fields, so its header may be kept.
bool DescribesKey(std::span<const uint8_t> old, const TableHeader& t, size_t recordSize,
                  uint8_t indexType) {
  const size_t n = t.keyFields;
  if (old.size() < kIndexHeaderBytes || filesafe::LoadU16(old.data() + 2) != kIndexHeaderBytes ||
      old[4] != indexType || filesafe::LoadU16(old.data()) != recordSize ||
      filesafe::LoadU16(old.data() + 0x21) != n || old[5] < 1 || old[5] > 32) {
    return false;
  }
  for (size_t f = 0; f < n; ++f) {
    if (old[kFieldInfo + 2 * f] != uint8_t(t.fields[f].type) ||
        old[kFieldInfo + 2 * f + 1] != t.fields[f].size) {
      return false;
    }
  }
  return true;
}

std::vector<uint8_t> NewHeader(const TableHeader& t, size_t recordSize, uint8_t indexType,
                               std::span<const uint8_t> table, const std::string& indexName,
                               const std::string& tableName) {
  std::vector<uint8_t> h(kIndexHeaderBytes);
  const size_t n = t.keyFields;
  const size_t nameBytes = NameBytes(t.versionId);
  const size_t used = kFieldInfo + 2 * n + 4 + nameBytes;
  if (used > h.size() || indexName.size() >= nameBytes) {
    throw TableError(tableName, {TR_TEXT("gamedb", "its key does not fit in an index header")});
  }
  filesafe::StoreU16(&h[0x00], uint16_t(recordSize));
  filesafe::StoreU16(&h[0x02], uint16_t(kIndexHeaderBytes));
  h[0x04] = indexType;
  h[0x05] = t.blockKiB;
  filesafe::StoreU16(&h[0x21], uint16_t(n));
  h[0x29] = t.sortOrder;
  h[0x39] = t.versionId;
  filesafe::StoreU16(&h[0x51], uint16_t(used));
  for (size_t f = 0; f < n; ++f) {
    h[kFieldInfo + 2 * f] = table[(t.versionId >= 5 ? 0x78 : 0x58) + 2 * f];
    h[kFieldInfo + 2 * f + 1] = table[(t.versionId >= 5 ? 0x78 : 0x58) + 2 * f + 1];
  }
  std::copy(indexName.begin(), indexName.end(), h.begin() + long(kFieldInfo + 2 * n + 4));
  return h;
}

}  // namespace

std::vector<uint8_t> PrimaryIndexBytes(std::span<const uint8_t> table, const std::string& tableName,
                                       std::span<const uint8_t> old, const std::string& indexName) {
  const bool secondary = table.size() > 4 && IsSecondaryIndexType(table[4]);
  const TableHeader t = ParseHeader(table, tableName, secondary);
  if (t.fileType == 2)
    throw TableError(tableName, {TR_TEXT("gamedb", "is not keyed: it has no primary index")});
  // A table's index is a .PX; a secondary index's records have theirs in the .Ynn or .YGn.
  const uint8_t indexType = t.fileType == 0 ? 1 : t.fileType <= 5 ? 4 : 7;
  if (t.encrypted)
    throw TableError(tableName, {TR_TEXT("gamedb", "is encrypted: its keys cannot be read")});
  size_t keyBytes = 0;
  for (size_t f = 0; f < t.keyFields; ++f) keyBytes += t.fields[f].width;
  const size_t recordSize = keyBytes + 6;

  std::vector<uint8_t> header =
      DescribesKey(old, t, recordSize, indexType)
          ? std::vector<uint8_t>(old.begin(), old.begin() + kIndexHeaderBytes)
          : NewHeader(t, recordSize, indexType, table, indexName, tableName);
  const size_t blockBytes = size_t(header[0x05]) * 1024;
  // The engine leaves room for one more record in every block of every level.
  const size_t perBlock = (blockBytes - kBlockHeaderBytes) / recordSize - 1;
  if (perBlock < 2)
    throw TableError(tableName, {TR_TEXT("gamedb", "its key is too long for the index's blocks")});

  // Level 1: one record per block of the table, in the chain's (the key's) order.
  std::vector<Entry> level;
  for (const BlockRef& block : WalkChain(t, table, tableName)) {
    if (block.records == 0) continue;
    const uint8_t* first = table.data() + block.offset;
    level.push_back({{first, first + keyBytes}, block.number, uint16_t(block.records)});
  }

  // Each level's records packed into blocks; the level above describes those blocks (by the
  // key of each one's first record and the table's records under it), until one block holds
  // a level: the root.
  std::vector<std::vector<std::vector<Entry>>> levels;  // [level - 1][block][record]
  while (!level.empty()) {
    std::vector<std::vector<Entry>>& blocks = levels.emplace_back();
    std::vector<Entry> above;
    for (size_t i = 0; i < level.size(); i += perBlock) {
      blocks.emplace_back(level.begin() + long(i),
                          level.begin() + long(std::min(level.size(), i + perBlock)));
      size_t below = 0;
      for (const Entry& e : blocks.back()) below += e.count;
      above.push_back({blocks.back().front().key, uint16_t(blocks.size()), uint16_t(below)});
      if (below > 0x7FFF && level.size() > perBlock) {  // a count the level above would hold
        throw TableError(tableName, {TR_TEXT("gamedb",
                                             "one block of its index would stand for %1 records, "
                                             "more than its count holds"),
                                     below});
      }
    }
    if (above.size() == 1) break;
    level = std::move(above);
  }

  // The blocks are written from the root down, so the root is block 1, each level's blocks
  // after the level above; one chain runs through them all in that order.
  std::vector<size_t> firstOfLevel(levels.size());
  size_t count = 0;
  for (size_t l = levels.size(); l-- > 0;) {
    firstOfLevel[l] = count + 1;
    count += levels[l].size();
  }
  if (count > 0xFFFF)
    throw TableError(tableName, {TR_TEXT("gamedb", "its index needs more than 65535 blocks")});
  size_t records = 0;
  for (const auto& blocks : levels) {
    for (const auto& block : blocks) records += block.size();
  }

  std::vector<uint8_t> file(header.size() + count * blockBytes);
  std::copy(header.begin(), header.end(), file.begin());
  uint8_t* h = file.data();
  filesafe::StoreU32(h + 0x06, uint32_t(records));
  for (size_t at : {0x0A, 0x0C, 0x3A}) filesafe::StoreU16(h + at, uint16_t(count));
  filesafe::StoreU16(h + 0x0E, count ? 1 : 0);
  filesafe::StoreU16(h + 0x10, uint16_t(count));
  // The root is block 1, even in the index of an empty table, which has no blocks.
  filesafe::StoreU16(h + 0x1E, 1);
  h[0x20] = uint8_t(levels.size());
  for (size_t l = 0; l < levels.size(); ++l) {
    for (size_t b = 0; b < levels[l].size(); ++b) {
      const size_t number = firstOfLevel[l] + b;
      uint8_t* base = h + header.size() + (number - 1) * blockBytes;
      const std::vector<Entry>& entries = levels[l][b];
      filesafe::StoreU16(base, number < count ? uint16_t(number + 1) : 0);
      filesafe::StoreU16(base + 2, uint16_t(number - 1));
      filesafe::StoreU16(base + 4, uint16_t(int16_t((int(entries.size()) - 1) * int(recordSize))));
      uint8_t* at = base + kBlockHeaderBytes;
      for (const Entry& e : entries) {
        // Above level 1 a record names a block of the level below by its place there.
        const size_t block = l == 0 ? e.block : firstOfLevel[l - 1] + e.block - 1;
        std::copy(e.key.begin(), e.key.end(), at);
        StoreRecordShort(at + keyBytes, uint16_t(block));
        StoreRecordShort(at + keyBytes + 2, e.count);
        StoreRecordShort(at + keyBytes + 4, 0);
        at += recordSize;
      }
    }
  }
  return file;
}

}  // namespace gamedb
