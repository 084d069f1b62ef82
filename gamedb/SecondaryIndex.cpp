#include "SecondaryIndex.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "FileStream.h"
#include "ParadoxWrite.h"
#include "PathText.h"
#include "TableFiles.h"

namespace gamedb {

namespace fs = std::filesystem;

namespace {

std::string Num(uint64_t n) {
  return std::to_string(n);
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
           return up(x) == up(y);
         });
}

// Code pages of two-byte characters, whose second byte may look like an ASCII letter.
bool TwoByteCodePage(uint16_t codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

char Folded(uint8_t c) {
  return char(c >= 'a' && c <= 'z' ? c - 32 : c);
}

// Alpha bytes compared with ASCII letters in either case alike; the two bytes of a character
// of a two-byte code page are taken together, so its second byte is never folded.
int CompareFolded(const uint8_t* a, const uint8_t* b, size_t n, bool twoByte) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) {
      if (twoByte && a[i] >= 0x81 && i + 1 < n) {
        ++i;
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
      }
      continue;
    }
    const uint8_t x = uint8_t(Folded(a[i])), y = uint8_t(Folded(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

struct KeyPart {
  size_t offset, width;
  bool alpha;
};

// Compares two records of an index by its key (the indexed fields, then the primary key).
class KeyOrder {
 public:
  KeyOrder(std::vector<KeyPart> parts, IndexOrder order, bool twoByte)
      : parts_(std::move(parts)), order_(order), twoByte_(twoByte) {}

  int Compare(const uint8_t* a, const uint8_t* b) const {
    for (const KeyPart& p : parts_) {
      const int c = p.alpha && !order_.caseSensitive
                        ? CompareFolded(a + p.offset, b + p.offset, p.width, twoByte_)
                        : std::memcmp(a + p.offset, b + p.offset, p.width);
      if (c != 0) return order_.descending ? -c : c;
    }
    return 0;
  }

 private:
  std::vector<KeyPart> parts_;
  IndexOrder order_;
  bool twoByte_;
};

// The key of the index's own records: each field's place in them.
std::vector<KeyPart> IndexKey(const TableHeader& x) {
  std::vector<KeyPart> parts;
  size_t at = 0;
  for (size_t f = 0; f < x.keyFields; ++f) {
    parts.push_back({at, x.fields[f].width, x.fields[f].type == FieldType::Alpha});
    at += x.fields[f].width;
  }
  return parts;
}

// The order the engine left the records in: as bytes where they are in that order (the
// engine's order for every index on one field), else in any letter case; descending where
// they run the other way.
IndexOrder LearntOrder(std::span<const uint8_t> file, const TableHeader& x,
                       const std::string& name) {
  std::vector<const uint8_t*> records;
  for (const BlockRef& block : WalkChain(x, file, name)) {
    for (uint32_t r = 0; r < block.records; ++r) {
      records.push_back(file.data() + block.offset + size_t(r) * x.recordSize);
    }
  }
  for (const IndexOrder order : {IndexOrder{true, false}, IndexOrder{false, false},
                                 IndexOrder{true, true}, IndexOrder{false, true}}) {
    const KeyOrder key(IndexKey(x), order, TwoByteCodePage(x.codePage));
    bool holds = true;
    for (size_t i = 1; holds && i < records.size(); ++i) {
      holds = key.Compare(records[i - 1], records[i]) <= 0;
    }
    if (holds) return order;
  }
  // Records in no order an index keeps: they are put in the first one.
  return {};
}

}  // namespace

SecondaryIndexLayout DescribeSecondaryIndex(std::span<const uint8_t> records,
                                            const TableHeader& table, const std::string& name) {
  const TableHeader x = ParseHeader(records, name, true);
  const auto fault = [&](const filesafe::Message& what) { return TableError(name, what); };
  if (x.keyFields <= table.keyFields || x.fields.size() != size_t(x.keyFields) + 1) {
    throw fault({TR_TEXT("gamedb",
                         "its %1 fields (%2 in the key) are not indexed fields, the table's "
                         "%3 key fields and a block number"),
                 Num(x.fields.size()), Num(x.keyFields), Num(table.keyFields)});
  }
  const auto sameKind = [](const Field& a, const Field& b) {
    return a.type == b.type && a.size == b.size;
  };
  SecondaryIndexLayout layout;
  const size_t indexed = x.keyFields - table.keyFields;
  for (size_t i = 0; i < indexed; ++i) {
    const auto it = std::find_if(table.fields.begin(), table.fields.end(), [&](const Field& f) {
      return SameName(f.name, x.fields[i].name) && sameKind(f, x.fields[i]);
    });
    if (it == table.fields.end()) {
      throw fault(
          {TR_TEXT("gamedb", "the table has no field %1 of its type and size"), x.fields[i].name});
    }
    layout.fields.push_back(size_t(it - table.fields.begin()));
  }
  for (size_t k = 0; k < table.keyFields; ++k) {
    if (!sameKind(x.fields[indexed + k], table.fields[k])) {
      throw fault({TR_TEXT("gamedb", "its field %1 is not the table's key field %2"),
                   x.fields[indexed + k].name, table.fields[k].name});
    }
  }
  const Field& block = x.fields.back();
  if (block.type != FieldType::Short) {
    throw fault({TR_TEXT("gamedb", "its last field %1 is not a block number"), block.name});
  }
  layout.composite = x.fileType >= 6;
  layout.maintained = x.fileType == 5 || x.fileType == 8;
  // An index on one field kept in its own .Xnn compares as bytes; a composite or named one
  // may not, and says how only through its records' order.
  if (layout.composite) layout.order = LearntOrder(records, x, name);
  return layout;
}

std::vector<uint8_t> SecondaryIndexRecords(std::span<const uint8_t> table,
                                           const std::string& tableName,
                                           const SecondaryIndexLayout& layout,
                                           std::span<const uint8_t> old, const std::string& name) {
  const TableHeader t = ParseHeader(table, tableName);
  const TableHeader x = ParseHeader(old, name, true);
  std::vector<size_t> fieldAt(t.fields.size() + 1, 0);
  for (size_t f = 0; f < t.fields.size(); ++f) fieldAt[f + 1] = fieldAt[f] + t.fields[f].width;
  size_t keyBytes = 0;
  for (size_t k = 0; k < t.keyFields; ++k) keyBytes += t.fields[k].width;

  // Each record of the table as the index holds it, in the chain's order.
  const std::vector<BlockRef> chain = WalkChain(t, table, tableName);
  size_t count = 0;
  for (const BlockRef& block : chain) count += block.records;
  std::vector<uint8_t> made;
  made.reserve(count * x.recordSize);
  for (const BlockRef& block : chain) {
    for (uint32_t r = 0; r < block.records; ++r) {
      const uint8_t* record = table.data() + block.offset + size_t(r) * t.recordSize;
      for (const size_t f : layout.fields) {
        made.insert(made.end(), record + fieldAt[f], record + fieldAt[f + 1]);
      }
      made.insert(made.end(), record, record + keyBytes);
      // A short as records store it: big-endian with the sign bit flipped.
      made.push_back(uint8_t(0x80 | (block.number >> 8)));
      made.push_back(uint8_t(block.number));
    }
  }
  if (made.size() != count * x.recordSize) {
    throw TableError(name, {TR_TEXT("gamedb", "its records of %1 bytes do not fit the table"),
                            Num(x.recordSize)});
  }
  std::vector<size_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = i;
  const KeyOrder key(IndexKey(x), layout.order, TwoByteCodePage(x.codePage));
  const auto at = [&](size_t i) { return made.data() + i * x.recordSize; };
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return key.Compare(at(a), at(b)) < 0; });
  std::vector<uint8_t> sorted(made.size());
  for (size_t i = 0; i < count; ++i) {
    std::memcpy(sorted.data() + i * x.recordSize, at(order[i]), x.recordSize);
  }
  return BlockFileBytes(old.first(x.headerSize), x.recordSize, x.BlockBytes(), sorted, name);
}

std::vector<SecondaryIndexFiles> SecondaryIndexesBeside(const fs::path& file,
                                                        const TableHeader& table) {
  // By extension in upper case: ".X06" with its ".Y06".
  std::map<std::string, fs::path> records, indexes;
  for (const fs::path& companion : TableCompanions(file)) {
    if (!IsSecondaryIndex(companion)) continue;
    std::string ext = filesafe::PathText(companion.extension());
    std::transform(ext.begin(), ext.end(), ext.begin(), Folded);
    (ext[1] == 'X' ? records : indexes)[ext.substr(2)] = companion;
  }
  std::vector<SecondaryIndexFiles> found;
  for (const auto& [number, path] : indexes) {
    if (!records.count(number)) {
      throw TableError(filesafe::PathText(path.filename()),
                       {TR_TEXT("gamedb", "the records of this secondary index are missing")});
    }
  }
  for (const auto& [number, path] : records) {
    const std::string name = filesafe::PathText(path.filename());
    SecondaryIndexFiles s;
    s.records = path;
    try {
      s.recordBytes = filesafe::ReadWholeFile(path);
      if (const auto it = indexes.find(number); it != indexes.end()) {
        s.index = it->second;
        s.indexBytes = filesafe::ReadWholeFile(it->second);
      }
    } catch (const std::runtime_error& e) {
      throw TableError(name, {TR_TEXT("gamedb", "cannot read it: %1"), filesafe::MessageOf(e)});
    }
    s.layout = DescribeSecondaryIndex(s.recordBytes, table, name);
    found.push_back(std::move(s));
  }
  return found;
}

}  // namespace gamedb
