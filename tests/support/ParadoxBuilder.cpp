#include "ParadoxBuilder.h"

#include <bit>
#include <stdexcept>

#include "LibraryBuilder.h"

namespace fixtures {

namespace {

PxCell BigEndian(uint64_t v, int bytes) {
  PxCell out(bytes);
  for (int i = bytes - 1; i >= 0; --i, v >>= 8) out[i] = uint8_t(v);
  return out;
}

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

PxField Short(const std::string& name) {
  return {name, kPxShort, 2};
}
PxField Long(const std::string& name) {
  return {name, kPxLong, 4};
}

}  // namespace

PxCell PxShort(int16_t v) {
  return BigEndian(uint16_t(v) ^ 0x8000u, 2);
}
PxCell PxLong(int32_t v) {
  return BigEndian(uint32_t(v) ^ 0x80000000u, 4);
}
PxCell PxDouble(double v) {
  uint64_t bits = std::bit_cast<uint64_t>(v);
  bits = (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
  return BigEndian(bits, 8);
}
PxCell PxLogical(bool v) {
  return {uint8_t(v ? 0x81 : 0x80)};
}
PxCell PxAlpha(const std::string& bytes) {
  return PxCell(bytes.begin(), bytes.end());
}

PxCell PxBcd(const std::string& text, int decimals) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string unsignedText = text.substr(negative ? 1 : 0);
  const size_t dot = unsignedText.find('.');
  std::string integer = unsignedText.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : unsignedText.substr(dot + 1);
  fraction.resize(size_t(decimals), '0');
  const std::string digits = std::string(32 - decimals - integer.size(), '0') + integer + fraction;
  PxCell out(17);
  out[0] = uint8_t((negative ? 0x40 : 0xC0) | decimals);
  for (size_t i = 0; i < 32; ++i) out[1 + i / 2] |= uint8_t((digits[i] - '0') << (i % 2 ? 0 : 4));
  if (negative) {
    for (size_t i = 1; i < out.size(); ++i) out[i] = uint8_t(~out[i]);
  }
  return out;
}

size_t PxFieldWidth(const PxField& f) {
  switch (f.type) {
    case kPxShort:
      return 2;
    case kPxLogical:
      return 1;
    case kPxLong:
    case kPxDate:
    case kPxTime:
    case kPxAutoInc:
      return 4;
    case kPxNumber:
    case kPxCurrency:
    case kPxTimestamp:
      return 8;
    case kPxBcd:
      return 17;
    default:
      return f.size;
  }
}

size_t PxBlockOffset(const PxTable& t, int block) {
  return kPxHeaderSize + size_t(block - 1) * t.blockKiB * 1024;
}

std::vector<uint8_t> ParadoxBytes(const PxTable& t) {
  size_t recordSize = 0;
  for (const PxField& f : t.fields) recordSize += PxFieldWidth(f);
  const size_t blockBytes = size_t(t.blockKiB) * 1024;
  const size_t perBlock = (blockBytes - 6) / recordSize;
  const size_t blocks = (t.records.size() + perBlock - 1) / perBlock;

  std::vector<uint8_t> b(kPxHeaderSize + blocks * blockBytes);
  const size_t n = t.fields.size();
  Put16(b, 0x00, uint16_t(recordSize));
  Put16(b, 0x02, kPxHeaderSize);
  b[0x04] = t.fileType;
  b[0x05] = t.blockKiB;
  Put32(b, kPxRecordCount, uint32_t(t.records.size()));
  Put16(b, 0x0A, uint16_t(blocks));
  Put16(b, kPxFileBlocks, uint16_t(blocks));
  Put16(b, kPxFirstBlock, blocks ? 1 : 0);
  Put16(b, kPxLastBlock, uint16_t(blocks));
  Put16(b, 0x21, uint16_t(n));
  if (t.fileType != 2) Put16(b, 0x23, t.keyFields);
  b[0x29] = 0x62;  // sort order
  b[0x39] = t.versionId;
  Put16(b, 0x3A, uint16_t(blocks));
  const bool longHeader = t.versionId >= 5;
  size_t at = longHeader ? kPxFieldInfo : 0x58;
  Put32(b, 0x30, uint32_t(at + 2 * n));
  Put32(b, 0x34, uint32_t(at));
  if (longHeader) {
    Put32(b, 0x25, 0xFF00FF00);
    Put16(b, 0x58, 0x010C);
    Put16(b, 0x5A, 0x010C);
    Put32(b, 0x5C, t.encryption);
    Put16(b, 0x64, uint16_t(n + 1));
    Put16(b, 0x6A, t.codePage);
  } else {
    Put32(b, 0x25, t.encryption);
  }
  for (const PxField& f : t.fields) {
    b[at++] = f.type;
    b[at++] = f.size;
  }
  at += 4 + 4 * n;  // the engine's in-memory pointers to the names
  const size_t tableNameBytes = t.versionId >= 12 ? 261 : 79;
  std::copy(t.tableName.begin(), t.tableName.end(), b.begin() + at);
  at += tableNameBytes;
  for (const PxField& f : t.fields) {
    std::copy(f.name.begin(), f.name.end(), b.begin() + at);
    at += f.name.size() + 1;
  }
  for (size_t i = 0; i < n; ++i, at += 2) Put16(b, at, uint16_t(i + 1));
  const std::string sortName = "ANSIINTL";
  std::copy(sortName.begin(), sortName.end(), b.begin() + at);
  at += sortName.size() + 1;
  if (at > kPxHeaderSize) throw std::length_error("fixture table: header too long");
  Put16(b, 0x51, uint16_t(at));

  for (size_t block = 1, r = 0; block <= blocks; ++block) {
    const size_t base = PxBlockOffset(t, int(block));
    const size_t count = std::min(perBlock, t.records.size() - r);
    Put16(b, base, block < blocks ? uint16_t(block + 1) : 0);
    Put16(b, base + 2, uint16_t(block - 1));
    Put16(b, base + 4, uint16_t(int16_t((int(count) - 1) * int(recordSize))));
    size_t pos = base + 6;
    for (size_t i = 0; i < count; ++i, ++r) {
      const auto& record = t.records[r];
      for (size_t f = 0; f < n; ++f) {
        const size_t width = PxFieldWidth(t.fields[f]);
        if (f < record.size()) {
          const PxCell& cell = record[f];
          std::copy(cell.begin(), cell.begin() + std::min(width, cell.size()), b.begin() + pos);
        }
        pos += width;
      }
    }
  }
  return b;
}

void WriteParadox(const std::filesystem::path& path, const PxTable& table) {
  WriteFile(path, ParadoxBytes(table));
}

PxTable MagicTable() {
  PxTable t;
  t.tableName = "Magic";
  t.fields = {Short("MagID"),        {"MagName", kPxAlpha, 12},
              Short("EffectType"),   Short("Effect"),
              Short("Spell"),        Short("Power"),
              Short("MaxPower"),     Short("DefSpell"),
              Short("DefPower"),     Short("DefMaxPower"),
              Short("Job"),          Short("NeedL1"),
              Long("L1Train"),       Short("NeedL2"),
              Long("L2Train"),       Short("NeedL3"),
              Long("L3Train"),       Short("Delay"),
              {"Descr", kPxAlpha, 8}};
  auto magic = [](int16_t id, const std::string& name, int16_t job, int32_t train,
                  const std::string& descr) {
    return std::vector<PxCell>{PxShort(id),
                               PxAlpha(name),
                               PxShort(0),
                               PxShort(id),
                               PxShort(5),
                               PxShort(-3),
                               PxShort(32767),
                               PxShort(0),
                               {},
                               {},
                               PxShort(job),
                               PxShort(7),
                               PxLong(train),
                               PxShort(11),
                               PxLong(-train),
                               PxShort(15),
                               {},
                               {},
                               PxAlpha(descr)};
  };
  t.records = {
      magic(3, "\xBB\xF9\xB1\xBE\xBD\xA3\xCA\xF5", 0, 50000, ""),               // 基本剑术
      magic(1, "\xBB\xF0\xC7\xF2\xCA\xF5", 1, 2147483647, "\xCB\xB5\xC3\xF7"),  // 火球术, 说明
      magic(13, "\xC1\xE9\xBB\xEA\xBB\xF0\xB7\xFB\xBD\xA3\xB7\xA8", 2, 0, "Fire"),  // 灵魂火符剑法
  };
  return t;
}

PxTable MonsterTable() {
  PxTable t;
  t.tableName = "Monster";
  t.fields = {{"Name", kPxAlpha, 14}};
  for (const char* name : {"Race", "RaceImg", "Appr", "Lvl", "Undead", "CoolEye"}) {
    t.fields.push_back(Short(name));
  }
  t.fields.push_back(Long("Exp"));
  for (const char* name : {"HP", "MP", "AC", "MAC", "DC", "DCMAX", "MC", "SC", "SPEED", "HIT",
                           "WALK_SPD", "WalkStep", "WaLkWait", "ATTACK_SPD"}) {
    t.fields.push_back(Short(name));
  }
  auto monster = [](const std::string& name, int16_t level, int32_t exp) {
    std::vector<PxCell> r{PxAlpha(name),  PxShort(30), PxShort(19),    PxShort(0),
                          PxShort(level), PxShort(0),  PxShort(level), PxLong(exp)};
    for (int16_t v = 1; v <= 14; ++v) r.push_back(v == 9 ? PxCell{} : PxShort(int16_t(v * 10)));
    return r;
  };
  t.records = {
      monster("\xC2\xB9", 1, 10),                                          // 鹿
      monster("\xF7\xBC\xF7\xC3\xD5\xBD\xBD\xAB", 30, 200000),             // 骷髅战将
      monster("\xCE\xD6\xC2\xEA\xBD\xCC\xD6\xF7\xB4\xF3\xB5\xB6\xB1\xF8",  // 沃玛教主大刀兵
              45, -1)};
  return t;
}

PxTable StdItemsTable() {
  PxTable t;
  t.tableName = "StdItems";
  t.fields = {Long("Idx"), {"Name", kPxAlpha, 14}};
  for (const char* name : {"Stdmode", "Shape", "Weight", "Anicount", "Source", "Reserved", "Looks",
                           "DuraMax", "AC",    "Ac2",    "Mac",      "Mac2",   "Dc",       "Dc2",
                           "Mc",      "Mc2",   "Sc",     "Sc2",      "Need",   "NeedLevel"}) {
    t.fields.push_back(Short(name));
  }
  t.fields.push_back(Long("Price"));
  t.fields.push_back(Long("Stock"));
  auto item = [](int32_t idx, const std::string& name, int16_t mode, int32_t price) {
    std::vector<PxCell> r{PxLong(idx), PxAlpha(name)};
    for (int16_t v = 0; v < 20; ++v) r.push_back(v == 5 ? PxCell{} : PxShort(v == 0 ? mode : v));
    r.push_back(PxLong(price));
    r.push_back({});
    return r;
  };
  // Idx runs 0, 1, 5, 9: the server's tables have gaps where items were removed.
  t.records = {
      item(0, "\xC4\xBE\xBD\xA3", 5, 100),                                        // 木剑
      item(1, "\xCD\xC0\xC1\xFA\xB5\xB6", 5, 5000000),                            // 屠龙刀
      item(5, "\xB2\xC3\xBE\xF6\xD6\xAE\xD5\xC8\xCD\xC0\xC1\xFA\xB5\xB6", 6, 1),  // 裁决之杖屠龙刀
      item(9, "\xBD\xF0\xB4\xB4\xD2\xA9\x28\xD0\xA1\xC1\xBF\x29", 0, 0)};  // 金创药(小量)
  return t;
}

}  // namespace fixtures
