#include "ParadoxWrite.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "ByteIO.h"
#include "CodePage.h"
#include "ValueText.h"

namespace gamedb {

namespace {

void StoreBigEndian(std::span<uint8_t> out, uint64_t v) {
  for (size_t i = out.size(); i-- > 0; v >>= 8) out[i] = uint8_t(v);
}

filesafe::InvalidArgument Unstorable(filesafe::Message why) {
  return filesafe::InvalidArgument(std::move(why));
}

// The stored integers are offset by half their range, so the most negative value would be
// all zeros: NULL. The usable range is symmetric.
void StoreInteger(std::span<uint8_t> out, int64_t v, const char* kind) {
  const int bits = int(out.size()) * 8;
  const int64_t max = (int64_t(1) << (bits - 1)) - 1;
  if (v < -max || v > max) {
    throw Unstorable({TR_TEXT("gamedb", "%1 is outside the %2 range -%3 to %3"), v, kind, max});
  }
  StoreBigEndian(out, uint64_t(v) ^ (uint64_t(1) << (bits - 1)));
}

// The inverse of the reader's sign-flipped double.
void StoreDouble(std::span<uint8_t> out, double v) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  StoreBigEndian(out, (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63));
}

void StoreText(std::span<uint8_t> out, const std::string& bytes, bool textEndsAtNul) {
  if (bytes.size() > out.size()) {
    throw Unstorable(
        {TR_TEXT("gamedb", "%1 bytes do not fit in a field of %2"), bytes.size(), out.size()});
  }
  if (textEndsAtNul && bytes.find('\0') != std::string::npos) {
    throw Unstorable({TR_TEXT("gamedb", "the text holds a NUL byte, which would end it")});
  }
  std::copy(bytes.begin(), bytes.end(), out.begin());
}

// Decimal text ("-12.5") as 32 digits with `decimals` of them after the point, behind a
// first byte of 0xC0 | places (0x40 | places when negative, the digits then complemented),
// as the database engine writes them; its readers take any other first byte of a negative
// value for NULL.
void StoreBcd(std::span<uint8_t> out, const std::string& text, int decimals) {
  const auto bad = [&] {
    return Unstorable({TR_TEXT("gamedb", "\"%1\" is not a decimal number"), text});
  };
  const bool negative = !text.empty() && text[0] == '-';
  const std::string body = text.substr(negative ? 1 : 0);
  const size_t dot = body.find('.');
  std::string integer = body.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : body.substr(dot + 1);
  const auto digitsOnly = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (integer.empty() && fraction.empty()) throw bad();
  if (!digitsOnly(integer) || !digitsOnly(fraction)) throw bad();
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  while (fraction.size() > size_t(decimals) && fraction.back() == '0') fraction.pop_back();
  if (fraction.size() > size_t(decimals)) {
    throw Unstorable({TR_TEXT("gamedb", "\"%1\" has more than %2 decimal places"), text, decimals});
  }
  if (integer.size() > size_t(32 - decimals)) {
    throw Unstorable({TR_TEXT("gamedb", "\"%1\" has more than %2 digits before the point"), text,
                      32 - decimals});
  }
  fraction.resize(size_t(decimals), '0');
  const std::string digits = std::string(32 - decimals - integer.size(), '0') + integer + fraction;
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  const bool below = negative && !zero;
  out[0] = uint8_t((below ? 0x40 : 0xC0) | decimals);
  for (size_t i = 0; i < 32; ++i) {
    out[1 + i / 2] |= uint8_t((digits[i] - '0') << (i % 2 ? 0 : 4));
  }
  if (below) {
    for (uint8_t& b : out.subspan(1)) b = uint8_t(~b);
  }
}

std::string Num(uint64_t n) {
  return std::to_string(n);
}

}  // namespace

void EncodeValue(const Field& field, const Value& value, std::span<uint8_t> out) {
  // A memo or blob as it was read points into the .MB, which stays as it is. Its data cannot
  // be checked here; values of these fields are only ever made by the reader.
  if (!value.stored.empty() && value.stored.size() == out.size() &&
      (IsBlobField(field.type) ||
       DecodeValue(field, {reinterpret_cast<const uint8_t*>(value.stored.data()), out.size()}) ==
           value)) {
    std::copy(value.stored.begin(), value.stored.end(), out.begin());
    return;
  }
  std::fill(out.begin(), out.end(), uint8_t(0));
  if (value.null) return;
  switch (field.type) {
    case FieldType::Alpha:
      StoreText(out, value.text, true);
      return;  // empty text stays all zeros: the format has no empty alpha apart from NULL
    case FieldType::Bytes:
      StoreText(out, value.text, false);
      return;
    case FieldType::Short:
      StoreInteger(out, value.integer, "short");
      return;
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::AutoIncrement:
      StoreInteger(out, value.integer, FieldTypeName(field.type));
      return;
    case FieldType::Logical:
      if (value.integer != 0 && value.integer != 1) {
        throw Unstorable({TR_TEXT("gamedb", "%1 is not a logical value (0 or 1)"), value.integer});
      }
      out[0] = uint8_t(0x80 | value.integer);
      return;
    case FieldType::Number:
    case FieldType::Currency:
    case FieldType::Timestamp:
      StoreDouble(out, value.real);
      // Only a NaN with every bit set is stored as zeros; it would read back as NULL.
      if (std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0; })) {
        throw Unstorable({TR_TEXT("gamedb", "this NaN would read back as NULL")});
      }
      return;
    case FieldType::Bcd:
      StoreBcd(out, value.text, field.size);
      return;
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
      break;
  }
  throw Unstorable(
      {TR_TEXT("gamedb", "%1 fields keep their data in the .MB file, which is not written"),
       FieldTypeName(field.type)});
}

std::vector<uint8_t> TableFileBytes(std::span<const uint8_t> header, const TableHeader& t,
                                    const std::vector<std::vector<Value>>& records,
                                    const std::string& table) {
  if (header.size() != t.headerSize) {
    throw TableError(table, {TR_TEXT("gamedb", "the header to keep has %1 bytes, not %2"),
                             Num(header.size()), Num(t.headerSize)});
  }
  const size_t blockBytes = t.BlockBytes();

  // A new record without a number gets the next one, and the counter never falls behind a
  // number stored, so the database engine hands out no number twice.
  const bool counts = std::any_of(t.fields.begin(), t.fields.end(), [](const Field& f) {
    return f.type == FieldType::AutoIncrement;
  });
  int64_t counter = t.autoIncrement;
  for (size_t f = 0; counts && f < t.fields.size(); ++f) {
    if (t.fields[f].type != FieldType::AutoIncrement) continue;
    for (const std::vector<Value>& record : records) {
      if (f < record.size() && !record[f].null) counter = std::max(counter, record[f].integer);
    }
  }
  const auto nextNumber = [&](size_t r) {
    if (counter >= INT32_MAX) {
      throw TableError(table, {TR_TEXT("gamedb",
                                       "record %1 needs an autoincrement number, and "
                                       "every number up to %2 is taken"),
                               Num(r + 1), Num(INT32_MAX)});
    }
    Value number;
    number.null = false;
    number.integer = ++counter;
    return number;
  };

  // Every record in its stored form, in the order given.
  const TextDecoder decoder(t.codePage);
  std::vector<uint8_t> encoded(records.size() * t.recordSize);
  for (size_t r = 0; r < records.size(); ++r) {
    const std::vector<Value>& record = records[r];
    if (record.size() != t.fields.size()) {
      throw TableError(table, {TR_TEXT("gamedb", "record %1 has %2 values for %3 fields"),
                               Num(r + 1), Num(record.size()), Num(t.fields.size())});
    }
    uint8_t* at = encoded.data() + r * t.recordSize;
    for (size_t f = 0; f < record.size(); ++f) {
      const Field& field = t.fields[f];
      const std::string name = decoder.ToUtf8(field.name);
      if (f < t.keyFields && record[f].null && field.type != FieldType::AutoIncrement) {
        throw TableError(table, {TR_TEXT("gamedb",
                                         "record %1: the key field %2 is empty; a keyed "
                                         "table's records need every key field"),
                                 Num(r + 1), name});
      }
      const bool numbered = field.type == FieldType::AutoIncrement && record[f].null;
      try {
        EncodeValue(field, numbered ? nextNumber(r) : record[f], {at, field.width});
      } catch (const std::invalid_argument& e) {
        throw TableError(table, {TR_TEXT("gamedb", "record %1, field %2: %3"), Num(r + 1), name,
                                 filesafe::MessageOf(e)});
      }
      at += field.width;
    }
  }

  // A keyed table keeps its records in key order. The stored forms sort as their values do
  // (numbers and dates are stored so that their bytes do; alpha as their bytes), and the key
  // fields lead the record, so the order is that of each record's first bytes.
  std::vector<size_t> order(records.size());
  for (size_t r = 0; r < order.size(); ++r) order[r] = r;
  if (t.keyFields) {
    size_t keyBytes = 0;
    for (size_t f = 0; f < t.keyFields; ++f) keyBytes += t.fields[f].width;
    const auto key = [&](size_t r) { return encoded.data() + r * t.recordSize; };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return std::memcmp(key(a), key(b), keyBytes) < 0; });
    for (size_t i = 1; i < order.size(); ++i) {
      if (std::memcmp(key(order[i - 1]), key(order[i]), keyBytes) != 0) continue;
      std::string shown;
      for (size_t f = 0; f < t.keyFields; ++f) {
        shown += (f ? ", " : "") + ValueText(t.fields[f], records[order[i]][f], decoder);
      }
      throw TableError(table, {TR_TEXT("gamedb",
                                       "key violation: records %1 and %2 both have the "
                                       "key (%3)"),
                               Num(order[i - 1] + 1), Num(order[i] + 1), shown});
    }
  }

  std::vector<uint8_t> sorted(encoded.size());
  for (size_t r = 0; r < order.size(); ++r) {
    std::memcpy(sorted.data() + r * t.recordSize, encoded.data() + order[r] * t.recordSize,
                t.recordSize);
  }
  std::vector<uint8_t> file = BlockFileBytes(header, t.recordSize, blockBytes, sorted, table);
  if (counts) filesafe::StoreU32(file.data() + 0x49, uint32_t(counter));
  return file;
}

std::vector<uint8_t> BlockFileBytes(std::span<const uint8_t> header, size_t recordSize,
                                    size_t blockBytes, std::span<const uint8_t> records,
                                    const std::string& table) {
  const size_t count = records.size() / recordSize;
  const size_t perBlock = (blockBytes - kBlockHeaderBytes) / recordSize;
  const size_t blocks = (count + perBlock - 1) / perBlock;
  if (blocks > 0xFFFF) {
    throw TableError(table,
                     {TR_TEXT("gamedb", "%1 records need %2 blocks; a table holds at most 65535"),
                      Num(count), Num(blocks)});
  }
  std::vector<uint8_t> file(header.size() + blocks * blockBytes);
  std::copy(header.begin(), header.end(), file.begin());
  uint8_t* h = file.data();
  filesafe::StoreU32(h + 0x06, uint32_t(count));
  for (size_t at : {0x0A, 0x0C, 0x3A}) filesafe::StoreU16(h + at, uint16_t(blocks));
  filesafe::StoreU16(h + 0x0E, blocks ? 1 : 0);
  filesafe::StoreU16(h + 0x10, uint16_t(blocks));
  for (size_t block = 1, r = 0; block <= blocks; ++block) {
    uint8_t* base = h + header.size() + (block - 1) * blockBytes;
    const size_t n = std::min(perBlock, count - r);
    filesafe::StoreU16(base, block < blocks ? uint16_t(block + 1) : 0);
    filesafe::StoreU16(base + 2, uint16_t(block - 1));
    filesafe::StoreU16(base + 4, uint16_t(int16_t((int(n) - 1) * int(recordSize))));
    std::memcpy(base + kBlockHeaderBytes, records.data() + r * recordSize, n * recordSize);
    r += n;
  }
  return file;
}

std::vector<uint8_t> NewTableHeader(const TableHeader& like, std::span<const uint8_t> likeBytes,
                                    const std::vector<Field>& fields,
                                    const std::string& tableName) {
  const auto fault = [&](const filesafe::Message& what) { return TableError(tableName, what); };
  // Versions before 4 end the fixed part at 0x58, the field descriptions follow there.
  const size_t fieldInfo = like.versionId >= 5 ? 0x78 : 0x58;
  if (likeBytes.size() != like.headerSize || likeBytes.size() < fieldInfo) {
    throw fault({TR_TEXT("gamedb", "the header to start from has %1 bytes, not %2"),
                 Num(likeBytes.size()), Num(like.headerSize)});
  }
  if (fields.empty()) throw fault({TR_TEXT("gamedb", "a table needs at least one field")});
  if (fields.size() > 255)
    throw fault({TR_TEXT("gamedb", "%1 fields are more than 255"), Num(fields.size())});
  size_t recordSize = 0;
  for (const Field& f : fields) {
    if (f.name.find('\0') != std::string::npos)
      throw fault({TR_TEXT("gamedb", "a field name holds a NUL byte")});
    recordSize += f.width;
  }
  if (recordSize + kBlockHeaderBytes > like.BlockBytes()) {
    throw fault({TR_TEXT("gamedb", "records of %1 bytes do not fit in blocks of %2"),
                 Num(recordSize), Num(like.BlockBytes())});
  }
  const size_t tableNameBytes = like.versionId >= 12 ? 261 : 79;
  if (tableName.size() >= tableNameBytes || tableName.find('\0') != std::string::npos) {
    throw fault({TR_TEXT("gamedb", "the name does not fit in the header's %1 bytes"),
                 Num(tableNameBytes - 1)});
  }

  // The name of the sort order follows the field numbers; it is the one thing past the
  // fixed part worth keeping. Anything that does not look like such a name is left out.
  const size_t likeFields = like.fields.size();
  size_t at = fieldInfo + 6 * likeFields + 4 + tableNameBytes;
  for (const Field& f : like.fields) at += f.name.size() + 1;
  at += 2 * likeFields;
  std::string sortName;
  for (; at < likeBytes.size() && likeBytes[at] != 0; ++at) sortName += char(likeBytes[at]);
  const bool nameLike =
      at < likeBytes.size() && sortName.size() <= 32 &&
      std::all_of(sortName.begin(), sortName.end(), [](char c) { return c > ' ' && c < 0x7F; });
  if (!nameLike) sortName.clear();

  const size_t n = fields.size();
  size_t used = fieldInfo + 6 * n + 4 + tableNameBytes + 2 * n;
  for (const Field& f : fields) used += f.name.size() + 1;
  if (!sortName.empty()) used += sortName.size() + 1;
  constexpr size_t kHeaderStep = 0x800;
  const size_t headerSize = used <= like.headerSize
                                ? like.headerSize
                                : (used + kHeaderStep - 1) / kHeaderStep * kHeaderStep;
  if (headerSize > 0xFFFF)
    throw fault({TR_TEXT("gamedb", "the field names take more room than a header has")});

  std::vector<uint8_t> out(headerSize);
  std::copy(likeBytes.begin(), likeBytes.begin() + fieldInfo, out.begin());
  uint8_t* h = out.data();
  filesafe::StoreU16(h + 0x00, uint16_t(recordSize));
  filesafe::StoreU16(h + 0x02, uint16_t(headerSize));
  h[0x04] = 2;                                // unkeyed
  std::fill(h + 0x06, h + 0x12, uint8_t(0));  // no records, no blocks yet
  filesafe::StoreU16(h + 0x3A, 0);
  h[0x15] = 0;  // the primary index's field: there is none
  filesafe::StoreU16(h + 0x21, uint16_t(n));
  filesafe::StoreU16(h + 0x23, 0);  // key fields
  // The engine's own pointers to the table name's pointer and to the field descriptions.
  filesafe::StoreU32(h + 0x30, uint32_t(fieldInfo + 2 * n));
  filesafe::StoreU32(h + 0x34, uint32_t(fieldInfo));
  if (fieldInfo == 0x78) {
    filesafe::StoreU32(h + 0x25, 0xFF00FF00);  // the encryption word is the one at 0x5C
    filesafe::StoreU32(h + 0x5C, 0);
    filesafe::StoreU16(h + 0x64, uint16_t(n + 1));  // the next field number
    // A copy of the field count that some writers keep and others leave zero.
    if (h[0x68] | h[0x69]) filesafe::StoreU16(h + 0x68, uint16_t(n));
  } else {
    filesafe::StoreU32(h + 0x25, 0);
  }

  at = fieldInfo;
  for (const Field& f : fields) {
    h[at++] = uint8_t(f.type);
    h[at++] = f.size;
  }
  at += 4 + 4 * n;  // the pointers to the names, which only mean something in memory
  std::copy(tableName.begin(), tableName.end(), h + at);
  at += tableNameBytes;
  for (const Field& f : fields) {
    std::copy(f.name.begin(), f.name.end(), h + at);
    at += f.name.size() + 1;
  }
  for (size_t i = 0; i < n; ++i, at += 2) filesafe::StoreU16(h + at, uint16_t(i + 1));
  std::copy(sortName.begin(), sortName.end(), h + at);
  filesafe::StoreU16(h + 0x51, uint16_t(used));

  // What a reader makes of the bytes must be the table asked for; a field whose size does
  // not suit its type ends here rather than in a file.
  const TableHeader made = ParseHeader(out, tableName);
  for (size_t i = 0; i < n; ++i) {
    if (made.fields[i].width != fields[i].width) {
      throw fault({TR_TEXT("gamedb", "field %1 of type %2 cannot take %3 bytes"), Num(i + 1),
                   FieldTypeName(fields[i].type), Num(fields[i].width)});
    }
  }
  return out;
}

}  // namespace gamedb
