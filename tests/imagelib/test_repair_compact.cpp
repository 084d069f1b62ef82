// The run-length writers against the readers' decoders, the entry walk, the index rebuilt
// from a data file, and compaction of libraries other tools left with gaps.
#include <gtest/gtest.h>

#include <cstring>

#include "ByteIO.h"
#include "LibraryBuilder.h"
#include "LibraryChecks.h"
#include "LibraryDirTest.h"
#include "LibraryRepair.h"
#include "WilFormat.h"

using namespace imagelib;
using namespace fixtures;

namespace {

TEST(RleRowsWriter, EveryRowDecodesAsWrittenAndRecordsStayInsideTheirLength) {
  struct Case {
    const char* name;
    int width, height;
    std::function<uint16_t(int x, int y)> pixel;
  };
  const Case cases[] = {
      {"all black", 7, 3, [](int, int) { return uint16_t(0); }},
      {"no black", 5, 4, [](int x, int y) { return uint16_t(1 + x + 7 * y); }},
      {"black edges and middle", 9, 3,
       [](int x, int) { return uint16_t(x == 0 || x == 4 || x >= 7 ? 0 : 0xF800 + x); }},
      {"one pixel", 1, 1, [](int, int) { return uint16_t(0x1234); }},
      {"widest, alternating", 1000, 2,
       [](int x, int y) { return uint16_t((x + y) % 2 ? 0 : 0xFFFF); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> pixels;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) pixels.push_back(c.pixel(x, y));
    const std::vector<uint16_t> words = EncodeRleRows(pixels, c.width, c.height);
    // height + 1 records, each N words long, covering the stream exactly.
    size_t pos = 0;
    int records = 0;
    for (; pos < words.size(); ++records) pos += 1 + words[pos];
    EXPECT_EQ(pos, words.size());
    EXPECT_EQ(records, c.height + 1);
    std::vector<uint8_t> bytes(2 * words.size());
    for (size_t i = 0; i < words.size(); ++i) filesafe::StoreU16(bytes.data() + 2 * i, words[i]);
    std::vector<uint8_t> out(2 * pixels.size(), 0);  // a decoded picture starts black
    DecodeRleRowStream(bytes, c.width, c.height, out.data(), 2 * c.width);
    for (size_t i = 0; i < pixels.size(); ++i) {
      ASSERT_EQ(filesafe::LoadU16(out.data() + 2 * i), pixels[i]) << "pixel " << i;
    }
  }
}

TEST(WisRunLengthWriter, DecodesToThePaddedRowsAndIsShortOnRuns) {
  struct Case {
    int width, height;
    bool runs;  // long runs of one value
  };
  for (const Case c : {Case{3, 2, false}, Case{4, 3, true}, Case{5, 70, true}, Case{300, 2, false},
                       Case{300, 2, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::vector<uint8_t> pixels;
    for (int i = 0; i < c.width * c.height; ++i)
      pixels.push_back(c.runs ? uint8_t(i / 400) : uint8_t(i * 7 + 1));
    const std::vector<uint8_t> rle = EncodeWisRunLength(pixels, c.width, c.height);
    const int padded = (c.width + 3) / 4 * 4;
    std::vector<uint8_t> out(size_t(padded) * c.height, 0xEE);
    DecodeWisPixels(rle, true, c.width, padded, out);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < padded; ++x) {
        const uint8_t want = x < c.width ? pixels[size_t(y * c.width + x)] : 0;
        ASSERT_EQ(out[size_t(y * padded + x)], want) << x << "," << y;
      }
    }
    if (c.runs && pixels.size() >= 100) {
      EXPECT_LT(rle.size(), pixels.size() / 10);
    }
  }
}

size_t FromVector(void* context, uint64_t offset, uint8_t* out, size_t length) {
  const auto& v = *static_cast<const std::vector<uint8_t>*>(context);
  if (offset >= v.size()) return 0;
  const size_t n = std::min<size_t>(length, v.size() - offset);
  std::memcpy(out, v.data() + offset, n);
  return n;
}

RawEntry Entry(int k, int bpp = 1) {
  RawEntry e{int16_t(4 + 4 * (k % 3)), int16_t(2 + k % 2), int16_t(k), int16_t(-k), {}};
  for (int i = 0; i < e.width * e.height * bpp; ++i) e.pixels.push_back(uint8_t(k * 5 + i + 1));
  return e;
}

class RepairTest : public LibraryDirTest {
 protected:
  fs::path lib() const { return dir / "lib.wil"; }
  fs::path index() const { return dir / "lib.WIX"; }
  std::vector<int32_t> Raw(int fileType, int entries, int32_t colors = 256,
                           std::vector<int> slots = {}, size_t gap = 0, int emptyEntry = -1) {
    RawLibrary l{.fileType = fileType, .colorCount = colors};
    for (int k = 0; k < entries; ++k) {
      l.entries.push_back(k == emptyEntry ? RawEntry{} : Entry(k, colors == 256 ? 1 : 2));
    }
    l.slotEntries = std::move(slots);
    l.gapAfterEntry = gap;
    return WriteRawLibrary(lib(), l);
  }
  std::vector<RleEntry> RleEntries() {
    std::vector<RleEntry> es;
    for (int k = 0; k < 4; ++k) {
      std::vector<std::vector<uint16_t>> rows(size_t(2 + k), std::vector<uint16_t>(size_t(3 + k)));
      for (auto& r : rows)
        for (size_t i = 0; i < r.size(); ++i) r[i] = uint16_t(0x1000 * k + i + 1);
      es.push_back(
          {int16_t(3 + k), int16_t(2 + k), int16_t(k), int16_t(k + 1), RleStream(rows, true)});
    }
    return es;
  }
};

TEST_F(RepairTest, TheWalkFindsEveryEntryAndStopsWhereNoneCanBe) {
  Raw(1, 3, 0x10000);
  std::vector<uint8_t> bytes = ReadFile(lib());
  TEntryWalkResult w = WalkEntries(1, 2, bytes.size(), FromVector, &bytes);
  ASSERT_EQ(w.entries.size(), 3u);
  EXPECT_EQ(w.entries[0].offset, 1084);
  EXPECT_EQ(w.entries[1].offset, int32_t(1084 + w.entries[0].length));
  EXPECT_EQ(w.end, bytes.size());

  // Cut inside the last entry's pixels: two found, the rest unread.
  const uint64_t cut = bytes.size() - 3;
  w = WalkEntries(1, 2, cut, FromVector, &bytes);
  EXPECT_EQ(w.entries.size(), 2u);
  EXPECT_EQ(w.end, uint64_t(w.entries[1].offset) + w.entries[1].length);
  // A header of a negative side is no entry; one of 0 x 0 is an empty entry, its header alone.
  filesafe::StoreU16(bytes.data() + w.end, uint16_t(-3));
  EXPECT_EQ(WalkEntries(1, 2, bytes.size(), FromVector, &bytes).entries.size(), 2u);
  filesafe::StoreU32(bytes.data() + w.end, 0);
  w = WalkEntries(1, 2, bytes.size(), FromVector, &bytes);
  ASSERT_GE(w.entries.size(), 3u);
  EXPECT_EQ(w.entries[2].length, 12u);
  // Zeros that run to the end of the file are no row of empty entries: they are left unread.
  std::vector<uint8_t> grown = ReadFile(lib());
  const size_t whole = grown.size();
  grown.resize(whole + 4096, 0);
  w = WalkEntries(1, 2, grown.size(), FromVector, &grown);
  EXPECT_EQ(w.entries.size(), 3u);
  EXPECT_EQ(w.end, whole);

  // FileType 2 entries after a 56-byte header and after the bare 28 bytes.
  WriteRleLibrary(lib(), RleEntries());
  bytes = ReadFile(lib());
  EXPECT_EQ(WalkEntries(2, 2, bytes.size(), FromVector, &bytes).entries.size(), 4u);
  bytes.erase(bytes.begin() + 28, bytes.begin() + 56);
  w = WalkEntries(2, 2, bytes.size(), FromVector, &bytes);
  ASSERT_EQ(w.entries.size(), 4u);
  EXPECT_EQ(w.entries[0].offset, 28);
}

TEST_F(RepairTest, AMissingIndexIsRebuiltForEveryLayout) {
  struct Case {
    int fileType;
    int32_t colors;
    int emptyEntry;  // a 0 x 0 entry, its header alone
  };
  for (const Case c :
       {Case{0, 256, -1}, Case{1, 256, -1}, Case{0, 0x10000, -1}, Case{1, 0x10000, -1},
        Case{2, 0, -1}, Case{0, 256, 1}, Case{1, 0x10000, 1}, Case{0, 256, 5}}) {
    SCOPED_TRACE("FileType " + std::to_string(c.fileType) + ", " + std::to_string(c.colors) +
                 ", empty entry " + std::to_string(c.emptyEntry));
    if (c.fileType == 2) {
      WriteRleLibrary(lib(), RleEntries());
    } else {
      Raw(c.fileType, 6, c.colors, {}, 0, c.emptyEntry);
    }
    const std::vector<uint64_t> before = Fingerprints(lib());
    const std::vector<uint8_t> data = ReadFile(lib());
    fs::remove(index());
    const TRepairResult r = RepairIndex(lib());
    EXPECT_EQ(r.found, int32_t(before.size()));
    EXPECT_EQ(r.slotCount, r.found);
    EXPECT_EQ(r.unreadBytes, 0u);
    EXPECT_TRUE(r.oldIndex.empty());
    EXPECT_FALSE(r.countSet);
    EXPECT_EQ(Fingerprints(lib()), before);
    EXPECT_EQ(ReadFile(lib()), data);
  }
}

TEST_F(RepairTest, ADamagedSlotOfAnOrderedIndexComesBackAsItWas) {
  Raw(1, 5);
  const std::vector<uint64_t> before = Fingerprints(lib());
  std::vector<uint8_t> idx = ReadFile(index());
  filesafe::StoreU32(idx.data() + 52 + 4 * 2, uint32_t(-5));
  WriteFile(index(), idx);
  const TRepairResult r = RepairIndex(lib());
  EXPECT_EQ(r.keptSlots, 4);
  EXPECT_EQ(Fingerprints(lib()), before);
}

TEST_F(RepairTest, ADamagedIndexOfAForeignLayoutKeepsItsSoundSlots) {
  // Slots out of stored order, two sharing entry 0's bytes; then slot 3 damaged and the table
  // cut short by two slots (the count still says six).
  Raw(0, 5, 256, {2, 0, 0, 4, 1, 3});
  const std::vector<uint64_t> before = Fingerprints(lib());
  std::vector<uint8_t> idx = ReadFile(index());
  const std::vector<uint8_t> data = ReadFile(lib());
  filesafe::StoreU32(idx.data() + 48 + 4 * 3, 77777);
  idx.resize(idx.size() - 8);
  WriteFile(index(), idx);

  const TRepairResult r = RepairIndex(lib());
  EXPECT_EQ(r.found, 5);
  EXPECT_EQ(r.keptSlots, 3);
  EXPECT_EQ(r.slotCount, 6);
  EXPECT_FALSE(r.countSet);
  EXPECT_EQ(ReadFile(r.oldIndex), idx);
  EXPECT_EQ(r.oldIndex.filename(), "lib.WIX.old");
  EXPECT_EQ(ReadFile(lib()), data);

  wil.FileName = lib().string();
  wil.Open();
  ASSERT_TRUE(wil.IndexProblem().empty()) << wil.IndexProblem().Text();
  for (int i : {0, 1, 2}) EXPECT_EQ(Fingerprint(wil, i), before[size_t(i)]) << i;
  EXPECT_EQ(wil.EntryOffsets()[1], wil.EntryOffsets()[2]);
  // The damaged slot takes the next entry no slot listed after entry 0 (entry 1); the entries
  // still unlisted (3 and 4) follow in stored order.
  EXPECT_EQ(Fingerprint(wil, 3), before[4]);
  EXPECT_EQ(Fingerprint(wil, 4), before[5]);
  EXPECT_EQ(Fingerprint(wil, 5), before[3]);
  wil.Close();

  // A second repair keeps the first one's kept index too.
  EXPECT_EQ(RepairIndex(lib()).oldIndex.filename(), "lib.WIX.old2");
  EXPECT_TRUE(fs::exists(r.oldIndex));
}

TEST_F(RepairTest, AnIndexOfMoreSlotsThanTheDataFileCouldHoldIsReadOnlyAsFarAsItCould) {
  // Every slot lists entry 0, so each would be kept; the count says as many as an index can.
  const std::vector<int32_t> offsets = Raw(0, 3);
  const uint64_t dataSize = fs::file_size(lib());
  std::vector<uint8_t> idx = ReadFile(index());
  filesafe::StoreU32(idx.data() + 44, uint32_t(INT32_MAX));
  const size_t extra = 200000;
  idx.resize(idx.size() + 4 * extra);
  for (size_t i = 0; i < extra; ++i) {
    filesafe::StoreU32(idx.data() + idx.size() - 4 * (i + 1), uint32_t(offsets[0]));
  }
  WriteFile(index(), idx);

  const TRepairResult r = RepairIndex(lib());
  const int32_t most = int32_t(dataSize / 8);  // a FileType 0 entry takes 8 bytes at least
  EXPECT_EQ(r.slotCount, most);
  EXPECT_EQ(r.keptSlots, most);
  EXPECT_EQ(r.droppedSlots, int32_t(3 + extra) - most);
  EXPECT_NE(RepairReport(r).Text().find(std::to_string(r.droppedSlots) + " slots of the old index"),
            std::string::npos);
  EXPECT_EQ(ReadFile(r.oldIndex), idx);
}

TEST_F(RepairTest, AWalkGoesOnPastGapsAtTheEntriesTheOldIndexLists) {
  // Four bytes no slot lists after each entry; slot 2 damaged.
  Raw(0, 4, 256, {}, 4);
  const std::vector<uint64_t> before = Fingerprints(lib());
  const std::vector<uint8_t> good = ReadFile(index());
  std::vector<uint8_t> idx = good;
  filesafe::StoreU32(idx.data() + 48 + 4 * 2, 3);
  WriteFile(index(), idx);
  TRepairResult r = RepairIndex(lib());
  EXPECT_EQ(r.found, 3);  // entry 2 lies past a gap that no sound slot leads beyond
  EXPECT_EQ(r.unreadFrom, 1080 + uint64_t(Entry(0).pixels.size()) + 8);
  // With entry 2's slot sound too, every entry is found, and only the gaps are unread.
  WriteFile(index(), good);
  r = RepairIndex(lib());
  EXPECT_EQ(r.found, 4);
  EXPECT_EQ(r.keptSlots, 4);
  EXPECT_EQ(r.unreadBytes, 4u * 4);
  EXPECT_EQ(Fingerprints(lib()), before);

  // Without an index, the walk ends at the first gap.
  fs::remove(index());
  EXPECT_EQ(RepairIndex(lib()).found, 1);
}

TEST_F(RepairTest, ACutDataFileIsReadUpToItsLastWholeEntry) {
  Raw(0, 4);
  std::vector<uint8_t> data = ReadFile(lib());
  const std::vector<uint64_t> before = Fingerprints(lib());
  data.resize(data.size() - 2);
  WriteFile(lib(), data);
  fs::remove(index());
  const TRepairResult r = RepairIndex(lib());
  EXPECT_EQ(r.found, 3);
  EXPECT_TRUE(r.countSet);  // the header counted the lost entry
  EXPECT_EQ(filesafe::LoadI32(ReadFile(lib()).data() + 44), 3);
  EXPECT_EQ(r.unreadBytes + r.unreadFrom, data.size());
  EXPECT_GT(r.unreadBytes, 0u);
  const std::vector<uint64_t> after = Fingerprints(lib());
  EXPECT_EQ(after, std::vector<uint64_t>(before.begin(), before.begin() + 3));
  EXPECT_NE(RepairReport(r).Text().find("Unread: " + std::to_string(r.unreadBytes) + " bytes"),
            std::string::npos);
}

TEST_F(RepairTest, WhatHasNoIndexToRebuildIsRefusedUntouched) {
  WriteWis(dir / "a.wis", {{false, 4, 1, 0, 0, {1, 2, 3, 4}}});
  EXPECT_THROW(RepairIndex(dir / "a.wis"), filesafe::Error);
  WriteFile(dir / "b.wil", std::vector<uint8_t>(2000, 7));
  EXPECT_THROW(RepairIndex(dir / "b.wil"), filesafe::Error);
  EXPECT_FALSE(fs::exists(dir / "b.WIX"));
  EXPECT_EQ(ReadFile(dir / "b.wil"), std::vector<uint8_t>(2000, 7));
}

TEST_F(RepairTest, CompactionLeavesOutUnlistedBytesAndKeepsSharedSlots) {
  struct Case {
    int fileType;
    int32_t colors;
  };
  for (const Case c : {Case{0, 256}, Case{1, 0x10000}}) {
    SCOPED_TRACE("FileType " + std::to_string(c.fileType));
    // Stored 0..4 with 6 bytes after each; slots out of order, entry 0 (at 1084 in FileType 1)
    // first and listed twice; entry 3 listed by no slot.
    Raw(c.fileType, 5, c.colors, {0, 4, 2, 0, 1}, 6);
    const uint64_t size = fs::file_size(lib());
    const std::vector<uint64_t> before = Fingerprints(lib());
    wil.FileName = lib().string();
    wil.Open();
    const uint64_t entry3 = uint64_t(Entry(3).width) * Entry(3).height * (c.colors == 256 ? 1 : 2) +
                            (c.fileType == 1 ? 12 : 8);
    EXPECT_EQ(wil.Compact(), 5 * 6 + entry3);
    EXPECT_EQ(fs::file_size(lib()), size - 5 * 6 - entry3);
    EXPECT_EQ(wil.EntryOffsets()[0], wil.EntryOffsets()[3]);
    if (c.fileType == 1) {
      EXPECT_EQ(wil.EntryOffsets()[0], 1084);
    }
    wil.Close();
    EXPECT_EQ(Fingerprints(lib()), before);

    // Nothing more to save: nothing is written.
    const std::vector<uint8_t> data = ReadFile(lib());
    const auto stamp = filesafe::StampOf(lib());
    wil.Open();
    EXPECT_EQ(wil.Compact(), 0u);
    wil.Close();
    EXPECT_EQ(filesafe::StampOf(lib())->id, stamp->id);
    EXPECT_EQ(ReadFile(lib()), data);
  }
}

TEST_F(RepairTest, CompactionOfRunLengthLibrariesKeepsBlankSlots) {
  std::vector<RleEntry> es = RleEntries();
  es.insert(es.begin() + 1, RleEntry{.empty = true});
  WriteRleLibrary(lib(), es, 2);
  std::vector<uint8_t> data = ReadFile(lib());
  data.resize(data.size() + 40, 9);  // left behind at the end
  WriteFile(lib(), data);
  const std::vector<uint64_t> before = Fingerprints(lib());
  wil.FileName = lib().string();
  wil.Open();
  EXPECT_EQ(wil.Compact(), 40u);
  EXPECT_EQ(wil.OffSet, 2);
  EXPECT_EQ(wil.EntryOffsets()[1], 0);
  wil.Close();
  EXPECT_EQ(Fingerprints(lib()), before);
}

TEST_F(RepairTest, CompactionOfAWisFileRewritesItsTableAfterTheKeptEntries) {
  const auto entry = [](int16_t h, uint8_t v) {
    return Bytes()
        .u8(0)
        .zeros(3)
        .i16(4)
        .i16(h)
        .i16(h)
        .i16(-h)
        .raw(std::vector<uint8_t>(4 * size_t(h), v))
        .data;
  };
  // Entries at 512 (16 bytes), 533 (20, listed by no record) and 553 (16, listed twice), with
  // 5 bytes after the first and 3 before the table; a record's third word is not ours to drop.
  Bytes b;
  b.zeros(512).raw(entry(1, 1)).zeros(5).raw(entry(2, 2)).raw(entry(1, 3)).zeros(3);
  b.i32(553).i32(16).i32(7).i32(512).i32(16).i32(0).i32(553).i32(16).i32(0).i32(0).i32(572).i32(0);
  const fs::path wis = dir / "a.wis";
  WriteFile(wis, b.data);
  const std::vector<uint64_t> before = Fingerprints(wis);
  ASSERT_EQ(before.size(), 3u);
  wil.FileName = wis.string();
  wil.Open();
  EXPECT_EQ(wil.Compact(), 28u);
  EXPECT_EQ(wil.EntryOffsets(), (std::vector<int32_t>{528, 512, 528}));
  wil.Close();
  const std::vector<uint8_t> data = ReadFile(wis);
  ASSERT_EQ(data.size(), 592u);
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 528),
            std::vector<uint8_t>(b.data.begin(), b.data.begin() + 528));
  const Bytes table = Bytes()
                          .i32(528)
                          .i32(16)
                          .i32(7)
                          .i32(512)
                          .i32(16)
                          .i32(0)
                          .i32(528)
                          .i32(16)
                          .i32(0)
                          .i32(528)
                          .i32(16)
                          .i32(0);
  EXPECT_EQ(std::vector<uint8_t>(data.begin() + 544, data.end()), table.data);
  EXPECT_EQ(Fingerprints(wis), before);

  // Nothing more to save: the file is not rewritten.
  const auto stamp = filesafe::StampOf(wis);
  wil.Open();
  EXPECT_EQ(wil.Compact(), 0u);
  wil.Close();
  EXPECT_EQ(filesafe::StampOf(wis)->id, stamp->id);
  EXPECT_EQ(ReadFile(wis), data);

  // A record that runs into the table is damage, not bytes to drop.
  std::vector<uint8_t> damaged = data;
  filesafe::StoreU32(damaged.data() + 544 + 4, 40);
  WriteFile(wis, damaged);
  wil.Open();
  EXPECT_THROW(wil.Compact(), EWILError);
  wil.Close();
  EXPECT_EQ(ReadFile(wis), damaged);
}

TEST_F(RepairTest, CompactionRefusesADamagedLibraryAndWritesNothing) {
  Raw(0, 3, 256, {}, 4);
  std::vector<uint8_t> data = ReadFile(lib());
  data.resize(data.size() - 5);  // the last entry's pixels run past the end
  WriteFile(lib(), data);
  wil.FileName = lib().string();
  wil.Open();
  EXPECT_THROW(wil.Compact(), EWILError);
  wil.Close();
  EXPECT_EQ(ReadFile(lib()), data);
}

}  // namespace
