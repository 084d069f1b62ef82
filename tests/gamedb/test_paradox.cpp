// The table reader over bytes: values of every type, the block chain, damage, code pages.
#include <gtest/gtest.h>

#include <functional>

#include "CodePage.h"
#include "ParadoxBuilder.h"
#include "ParadoxFormat.h"
#include "ValueText.h"

using namespace fixtures;
using gamedb::ParseTable;
using gamedb::TableError;

namespace {

// The decoder is built from the code page in the parsed header, so Alpha bytes come out as UTF-8
// for that table. `at` throws on a missing record, but the field index is unchecked: a record must
// hold a value for each header field.
std::vector<std::string> Texts(const gamedb::TableContents& c, size_t record) {
  gamedb::TextDecoder decoder(c.header.codePage);
  std::vector<std::string> texts;
  for (size_t f = 0; f < c.header.fields.size(); ++f) {
    texts.push_back(gamedb::ValueText(c.header.fields[f], c.records.at(record)[f], decoder));
  }
  return texts;
}

// Header and block words are stored low byte first: 1018, or 0x03FA, becomes FA 03. Nothing is
// bounds-checked, so `at + 1` must lie inside the buffer.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

// One short field in blocks of 1 KiB: 509 records a block, three blocks.
PxTable ThreeBlocks() {
  // A block of 1024 bytes gives 6 to its own head, which leaves room for 1018 / 2 = 509 records.
  // 1200 records are then 509 + 509 + 182. The value of a record equals its index, so a test can
  // tell from the value which block it came from.
  PxTable t{.tableName = "T", .fields = {{"N", kPxShort, 2}}, .blockKiB = 1};
  for (int i = 0; i < 1200; ++i) t.records.push_back({PxShort(int16_t(i))});
  return t;
}

}  // namespace

TEST(ParadoxValues, EveryTypeRoundTripsAndNullIsNotZero) {
  // Milliseconds in a day. A timestamp counts them on the same day numbers as a date, so day
  // 730120 times kDay is midnight of 2000-01-01.
  constexpr double kDay = 86400000;
  struct Case {
    PxField field;
    PxCell cell;
    std::string text;
  };
  // Day 1 is 0001-01-01, and a time is milliseconds since midnight: 45005123 = 12 * 3600000 + 30 *
  // 60000 + 5 * 1000 + 123. For BCD the field size is the number of decimals, so -12.5 with 2 of
  // them shows as -12.50. The integer limits stop at -32767 and -2147483647, because the next
  // lower number has no stored form apart from NULL.
  const std::vector<Case> cases = {
      {{"Name", kPxAlpha, 10}, PxAlpha("\xBB\xF0\xC7\xF2\xCA\xF5"), "火球术"},
      {{"Full", kPxAlpha, 4}, PxAlpha("\xC4\xBE\xBD\xA3"), "木剑"},
      {{"Zero", kPxShort, 2}, PxShort(0), "0"},
      {{"Max", kPxShort, 2}, PxShort(32767), "32767"},
      {{"Min", kPxShort, 2}, PxShort(-32767), "-32767"},
      {{"Neg", kPxShort, 2}, PxShort(-1), "-1"},
      {{"LMax", kPxLong, 4}, PxLong(2147483647), "2147483647"},
      {{"LMin", kPxLong, 4}, PxLong(-2147483647), "-2147483647"},
      {{"LZero", kPxLong, 4}, PxLong(0), "0"},
      {{"Num", kPxNumber, 8}, PxDouble(-1.5), "-1.5"},
      {{"NumZero", kPxNumber, 8}, PxDouble(0), "0"},
      {{"Big", kPxNumber, 8}, PxDouble(1e300), "1e+300"},
      {{"Money", kPxCurrency, 8}, PxDouble(1234.25), "1234.25"},
      {{"Yes", kPxLogical, 1}, PxLogical(true), "true"},
      {{"No", kPxLogical, 1}, PxLogical(false), "false"},
      {{"Day", kPxDate, 4}, PxLong(730120), "2000-01-01"},
      {{"First", kPxDate, 4}, PxLong(1), "0001-01-01"},
      {{"At", kPxTime, 4}, PxLong(45005123), "12:30:05.123"},
      {{"Stamp", kPxTimestamp, 8}, PxDouble(730120 * kDay + 45005000), "2000-01-01 12:30:05"},
      {{"Auto", kPxAutoInc, 4}, PxLong(42), "42"},
      {{"Dec", kPxBcd, 2}, PxBcd("-12.5", 2), "-12.50"},
      {{"DecPos", kPxBcd, 3}, PxBcd("98765.432", 3), "98765.432"},
      {{"DecZero", kPxBcd, 0}, PxBcd("0", 0), "0"},
      {{"Raw", kPxBytes, 3}, {0x01, 0xAB, 0x00}, "01ab00"},
  };
  // One table carries all the types side by side, with two records: the values above and a row of
  // empty cells, which the builder stores as NULL. A zero and a NULL of the same field can thus be
  // compared within one parse.
  PxTable t{.tableName = "all"};
  std::vector<PxCell> values, nulls;
  for (const Case& c : cases) {
    t.fields.push_back(c.field);
    values.push_back(c.cell);
    nulls.push_back({});
  }
  t.records = {values, nulls};
  const auto contents = ParseTable(ParadoxBytes(t), "all.DB");
  // Fatal, because the loops below index records 0 and 1 directly.
  ASSERT_EQ(contents.records.size(), 2u);
  const auto texts = Texts(contents, 0);
  for (size_t i = 0; i < cases.size(); ++i) {
    // The zero, false and first-day cases matter most here: a reader that took a small value for
    // NULL would fail on them.
    EXPECT_FALSE(contents.records[0][i].null) << cases[i].field.name;
    EXPECT_EQ(texts[i], cases[i].text) << cases[i].field.name;
    EXPECT_TRUE(contents.records[1][i].null) << cases[i].field.name;
  }
  // NULL shows as empty text whatever the type, so the expected row is a vector of empty strings.
  EXPECT_EQ(Texts(contents, 1), std::vector<std::string>(cases.size()));
  // What is shown, edited back unchanged, is the stored value again; nothing is NULL.
  const gamedb::TextEncoder encoder(936);
  for (size_t i = 0; i < cases.size(); ++i) {
    const gamedb::Field& field = contents.header.fields[i];
    // The whole Value is compared, null flag included, so text has to lead back to the member that
    // the reader fills for that type.
    EXPECT_EQ(gamedb::ValueFromText(field, texts[i], encoder), contents.records[0][i])
        << cases[i].field.name;
    // Empty text means NULL for Alpha too, so an edit cannot produce an empty string that differs
    // from NULL.
    EXPECT_TRUE(gamedb::ValueFromText(field, "", encoder).null) << cases[i].field.name;
  }
  // Alpha keeps the table's bytes; only the text shown is converted.
  EXPECT_EQ(contents.records[0][0].text, "\xBB\xF0\xC7\xF2\xCA\xF5");
  EXPECT_EQ(contents.records[0][3].integer, 32767);
}

TEST(ParadoxValues, EditedTextThatIsNoValueIsRefused) {
  struct Case {
    PxField field;
    const char* text;
  };
  // Range, syntax and calendar are all covered: 40000 exceeds a short, "12a" has a trailing
  // letter, 2001 is no leap year, 24:00:00 is one past the last second, "12:00" lacks seconds,
  // "1,5" has a comma for the point, "1.234" has three decimals for a field of two, and "0g" is
  // not hexadecimal.
  const Case cases[] = {
      {{"S", kPxShort, 2}, "40000"},     {{"S", kPxShort, 2}, "-32768"},
      {{"S", kPxShort, 2}, "12a"},       {{"L", kPxLong, 4}, "1.5"},
      {{"B", kPxLogical, 1}, "yes"},     {{"D", kPxDate, 4}, "2001-02-29"},
      {{"D", kPxDate, 4}, "2001-13-01"}, {{"T", kPxTime, 4}, "24:00:00"},
      {{"T", kPxTime, 4}, "12:00"},      {{"N", kPxNumber, 8}, "1,5"},
      {{"A", kPxAlpha, 4}, "火球术"},    // six bytes in GBK
      {{"A", kPxAlpha, 8}, "ð¡"},  // no GBK bytes for it
      {{"C", kPxBcd, 2}, "1.234"},       {{"X", kPxBytes, 2}, "0g"},
  };
  const gamedb::TextEncoder encoder(936);
  for (const Case& c : cases) {
    PxTable t{.tableName = "one", .fields = {c.field}};
    // The field description comes from parsing a table without records, so its type, size and
    // width are those the reader would hand to an editor.
    const gamedb::Field field = ParseTable(ParadoxBytes(t), "one.DB").header.fields[0];
    EXPECT_THROW(gamedb::ValueFromText(field, c.text, encoder), std::invalid_argument) << c.text;
  }
}

TEST(ParadoxTable, HeaderAndFieldsOfAServerTable) {
  const auto c = ParseTable(ParadoxBytes(StdItemsTable()), "StdItems.DB");
  const gamedb::TableHeader& h = c.header;
  EXPECT_EQ(h.recordSize, 66);
  EXPECT_EQ(h.versionId, 12);
  EXPECT_EQ(h.fileType, 2);
  EXPECT_EQ(h.codePage, 936);
  // The header stores the block size in KiB; BlockBytes turns the 2 of this table into 2048.
  EXPECT_EQ(h.BlockBytes(), 2048u);
  EXPECT_EQ(h.tableName, "StdItems");
  // Fatal, because field 23 is read below.
  ASSERT_EQ(h.fields.size(), 24u);
  EXPECT_EQ(h.fields[1].name, "Name");
  EXPECT_EQ(h.fields[1].type, gamedb::FieldType::Alpha);
  EXPECT_EQ(h.fields[1].size, 14);
  EXPECT_EQ(h.fields[23].name, "Stock");
  ASSERT_EQ(c.records.size(), 4u);
  EXPECT_EQ(Texts(c, 2)[0], "5");
  EXPECT_EQ(Texts(c, 2)[1], "裁决之杖屠龙刀");  // fills its 14 bytes, no NUL
}

TEST(ParadoxTable, RecordsFollowTheChainNotTheFile) {
  PxTable t = ThreeBlocks();
  // Shortens the third block to 5 records, values 1018 to 1022, so that a partly filled block
  // stands in the middle of the chain.
  t.records.resize(2 * 509 + 5);
  std::vector<uint8_t> b = ParadoxBytes(t);
  // Chain 1 -> 3 -> 2: block 3 is read second.
  Put16(b, PxBlockOffset(t, 1), 3);
  // The first word of a block is the number of the next one, with 0 at the end of the chain, and
  // the word at +2 is the previous one. Both directions must be changed together, since the reader
  // rejects a back link that disagrees.
  Put16(b, PxBlockOffset(t, 3), 2);
  Put16(b, PxBlockOffset(t, 3) + 2, 1);
  Put16(b, PxBlockOffset(t, 2), 0);
  Put16(b, PxBlockOffset(t, 2) + 2, 3);
  // The header's last block has to be the one where the chain ends, now block 2, or the table is
  // refused.
  Put16(b, kPxLastBlock, 2);
  const auto c = ParseTable(b, "T.DB");
  ASSERT_EQ(c.records.size(), t.records.size());
  EXPECT_EQ(c.records[508][0].integer, 508);
  // Block 1 ends at index 508. Block 3 follows with 1018 to 1022 at indexes 509 to 513, then block
  // 2 starts at index 514 with value 509 and ends the table with 1017.
  EXPECT_EQ(c.records[509][0].integer, 1018);
  EXPECT_EQ(c.records[513][0].integer, 1022);
  EXPECT_EQ(c.records[514][0].integer, 509);
  EXPECT_EQ(c.records.back()[0].integer, 1017);
}

TEST(ParadoxTable, EmptyTableIsTheHeaderAlone) {
  PxTable t = MagicTable();
  t.records.clear();
  const std::vector<uint8_t> b = ParadoxBytes(t);
  // No block is laid out for an empty table: the file is just the 2048 bytes of header.
  EXPECT_EQ(b.size(), 2048u);
  EXPECT_TRUE(ParseTable(b, "Magic.DB").records.empty());
}

// The code page tables without one are read in, set for a test and put back after it.
struct UnmarkedCodePageFor {
  // The setting is global to the process, so it has to be undone even when a failed ASSERT leaves
  // the test early; the destructor sees to that.
  explicit UnmarkedCodePageFor(uint16_t codePage) { gamedb::SetUnmarkedCodePage(codePage); }
  // Puts back the default of 437 and not the value found on construction, so two of these must not
  // be nested.
  ~UnmarkedCodePageFor() { gamedb::SetUnmarkedCodePage(437); }
};

TEST(ParadoxTable, OlderVersionsReadTheSameRecords) {
  // Ids below 5 have no extended header and no code page; below 12 the table name is shorter.
  // A server that kept such tables in GBK sets that as the code page of unmarked tables.
  const UnmarkedCodePageFor gbk(936);
  // The ids lie on both sides of the two limits, 5 and 12, where the layout of the header changes.
  for (uint8_t version : {3, 4, 5, 9, 10, 11, 12}) {
    PxTable t = MonsterTable();
    t.versionId = version;
    const auto c = ParseTable(ParadoxBytes(t), "Monster.DB");
    EXPECT_EQ(c.header.versionId, version);
    // For ids 3 and 4 the header reports 0, yet the names below still decode: the decoder takes 0
    // as the unmarked code page, which is 936 for this test.
    EXPECT_EQ(c.header.codePage, version >= 5 ? 936 : 0) << int(version);
    ASSERT_EQ(c.header.fields.size(), 22u) << int(version);
    EXPECT_EQ(c.header.fields[21].name, "ATTACK_SPD") << int(version);
    EXPECT_EQ(c.header.tableName, "Monster") << int(version);
    ASSERT_EQ(c.records.size(), 3u) << int(version);
    EXPECT_EQ(Texts(c, 2)[0], "沃玛教主大刀兵") << int(version);
    EXPECT_EQ(Texts(c, 2)[7], "-1") << int(version);
  }
}

TEST(ParadoxTable, EncryptedTablesGiveTheirHeaderButNoRecords) {
  // One id on each side of 5, so that encryption is recognised both without and with the extended
  // header.
  for (uint8_t version : {4, 12}) {
    PxTable t = MagicTable();
    t.versionId = version;
    t.encryption = 0x12345678;
    const auto c = ParseTable(ParadoxBytes(t), "Magic.DB");
    EXPECT_TRUE(c.header.encrypted) << int(version);
    EXPECT_EQ(c.header.fields.size(), 19u);
    EXPECT_TRUE(c.records.empty());
  }
  // The counterpart: the same table without encryption must not carry the flag.
  EXPECT_FALSE(ParseTable(ParadoxBytes(MagicTable()), "Magic.DB").header.encrypted);
}

TEST(ParadoxTable, DamageIsNamedNeverTrusted) {
  const PxTable t = ThreeBlocks();  // blocks 1, 2 (full) and 3
  const size_t b1 = PxBlockOffset(t, 1), b2 = PxBlockOffset(t, 2), b3 = PxBlockOffset(t, 3);
  struct Case {
    const char* name;
    // Changes a copy of the good file in place. The lambdas capture the block offsets by
    // reference, so they may run only while those locals live.
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* fault;
  };
  // Each case breaks one thing, so the message can be tied to it. The word at +4 of a block is a
  // byte count of records: 5 is no multiple of the 2-byte record, and 2040 is more than a block of
  // 1024 holds. Adding 1 to the low byte of the record count turns 1200 (0x04B0) into 1201 without
  // a carry.
  const std::vector<Case> cases = {
      {"short file", [](auto& b) { b.resize(0x40); }, "truncated header: the file has 64 bytes"},
      {"cut in the header", [](auto& b) { b.resize(0x700); }, "truncated header: it takes 2048"},
      {"chain loop", [&](auto& b) { Put16(b, b3, 1); }, "the block chain loops back to block 1"},
      {"block to itself", [&](auto& b) { Put16(b, b2, 2); }, "block 2 points to itself"},
      {"pointer past the end", [&](auto& b) { Put16(b, b1, 9); },
       "block 1 points to block 9, past the last block 3"},
      {"first block past the end", [](auto& b) { Put16(b, kPxFirstBlock, 4); },
       "first block 4 is past the last block 3"},
      {"more blocks than the file", [](auto& b) { Put16(b, kPxFileBlocks, 40); },
       "the header counts 40 blocks, the file holds 3"},
      {"wrong back link", [&](auto& b) { Put16(b, b2 + 2, 3); },
       "block 2 names block 3 as its previous one, not 1"},
      {"record size", [](auto& b) { Put16(b, 0, 3); }, "record size 3 is not the sum"},
      {"record size word", [&](auto& b) { Put16(b, b2 + 4, 5); }, "block 2 has a bad record size"},
      {"too many records in a block", [&](auto& b) { Put16(b, b2 + 4, 2 * 1020); },
       "block 2 has a bad record size"},
      {"record count", [](auto& b) { b[kPxRecordCount] += 1; },
       "the header counts 1201 records, the block chain holds 1200"},
      // Never reserved for before the chain is counted: that would be 100 GB.
      {"huge record count",
       [](auto& b) { std::fill_n(b.begin() + kPxRecordCount, 4, uint8_t(0xFF)); },
       "the header counts 4294967295 records, the block chain holds 1200"},
      {"last block", [](auto& b) { Put16(b, kPxLastBlock, 2); },
       "the header names block 2 as the last one, the chain ends at block 3"},
      {"unknown field type", [](auto& b) { b[kPxFieldInfo] = 0x07; },
       "field 1 (N) has the unknown type 7"},
      {"field size", [](auto& b) { b[kPxFieldInfo + 1] = 4; },
       "of type short has the invalid size 4"},
      {"field count", [](auto& b) { Put16(b, 0x21, 4000); }, "4000 fields do not fit"},
      {"no fields", [](auto& b) { Put16(b, 0x21, 0); }, "the table has no fields"},
      {"version", [](auto& b) { b[0x39] = 2; }, "unknown version id 2"},
      {"index file", [](auto& b) { b[0x04] = 1; }, "file type 1 is not a data table"},
      {"block size", [](auto& b) { b[0x05] = 0; }, "block size 0 KiB"},
      {"names past the header",
       [](auto& b) { std::fill(b.begin() + 0x100, b.begin() + 0x800, 'x'); },
       "the field names run past the header"},
  };
  const std::vector<uint8_t> good = ParadoxBytes(t);
  // The undamaged file must parse first; otherwise the errors below could come from the fixture
  // and not from the damage.
  ASSERT_EQ(ParseTable(good, "T.DB").records.size(), 1200u);
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    c.damage(b);
    try {
      ParseTable(b, "T.DB");
      // Not fatal, so the remaining cases still run. An exception of another type is not caught
      // here and fails the test.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const TableError& e) {
      const std::string text = e.what();
      // rfind with position 0 tests for a prefix: the message must start with the file name that
      // was passed to ParseTable.
      EXPECT_EQ(text.rfind("T.DB: ", 0), 0u) << c.name << ": " << text;
      EXPECT_NE(text.find(c.fault), std::string::npos) << c.name << ": " << text;
    }
  }
}

// A cut before the last record's end fails cleanly; a cut after it, in the last block's
// unused bytes, is how some writers leave a file, and reads whole.
TEST(ParadoxTable, EveryTruncationFailsCleanlyOrKeepsEveryRecord) {
  PxTable t = MagicTable();
  t.blockKiB = 1;
  const std::vector<uint8_t> good = ParadoxBytes(t);
  const auto whole = ParseTable(good, "Magic.DB").records;
  size_t recordSize = 0;
  for (const PxField& f : t.fields) recordSize += PxFieldWidth(f);
  // The 6 bytes are the block's head. The sum holds only while all records fit in block 1, as the
  // three of this table do.
  const size_t recordsEnd = PxBlockOffset(t, 1) + 6 + t.records.size() * recordSize;
  // Tries all shorter lengths, the empty file included; the full length is the reference read
  // above.
  for (size_t size = 0; size < good.size(); ++size) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + size);
    if (size < recordsEnd) {
      EXPECT_THROW(ParseTable(cut, "Magic.DB"), TableError) << size;
    } else {
      const auto read = ParseTable(cut, "Magic.DB");
      EXPECT_EQ(read.records, whole) << size;
      // The reader reports how many bytes of the last block are absent. The whole file is 2048 +
      // 1024 = 3072 bytes, so a cut at 3000 gives 72.
      EXPECT_EQ(read.header.lastBlockShortBy, good.size() - size);
    }
  }
}

TEST(CodePage, TextOfTheTablesCodePage) {
  struct Case {
    uint16_t codePage;
    std::string bytes, utf8;
  };
  // Bytes that cannot be converted become U+FFFD and decoding goes on, even for a code page
  // without a converter, where ASCII still passes. The literal after \xFF is split because a
  // following b would be read as another hex digit of the escape.
  for (const Case& c : {Case{936, "\xCB\xB5\xC3\xF7 ok", "说明 ok"},
                        Case{0, "\x82", "é"},  // tables that name none: 437 unless set
                        Case{1252, "caf\xE9", "café"}, Case{437, "\x82", "é"},
                        Case{850, "\x82", "é"}, Case{852, "\xA5", "ą"}, Case{866, "\x80", "А"},
                        Case{1250, "\xB9", "ą"}, Case{1251, "\xC0", "А"},
                        Case{936,
                             "a\xFF"
                             "b",
                             "a\uFFFD"
                             "b"},                           // not GBK
                        Case{936, "\xCB", "\uFFFD"},         // cut after a lead byte
                        Case{7, "x\xC2", "x\uFFFD"}}) {  // no converter at all
    EXPECT_EQ(gamedb::TextDecoder(c.codePage).ToUtf8(c.bytes), c.utf8) << c.codePage;
  }
  EXPECT_EQ(gamedb::TextEncoder(1252).FromUtf8("café"), "caf\xE9");
  EXPECT_EQ(gamedb::TextEncoder(0).FromUtf8("é"), "\x82");
  // Encoding is stricter than decoding: a character the code page lacks throws, since a substitute
  // would be stored in the table as if it were the text.
  EXPECT_THROW(gamedb::TextEncoder(1252).FromUtf8("鹿"), std::invalid_argument);
  const UnmarkedCodePageFor gbk(936);
  // Code page 0 now means 936 in both directions, where it meant 437 a few lines above.
  EXPECT_EQ(gamedb::TextDecoder(0).ToUtf8("\xC2\xB9"), "鹿");
  EXPECT_EQ(gamedb::TextEncoder(0).FromUtf8("鹿"), "\xC2\xB9");
  EXPECT_THROW(gamedb::SetUnmarkedCodePage(7), std::invalid_argument);
  // The refused call must leave the earlier setting in force.
  EXPECT_EQ(gamedb::UnmarkedCodePage(), 936);
}
