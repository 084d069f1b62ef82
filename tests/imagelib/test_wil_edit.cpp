#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ByteIO.h"
#include "EntryPicture.h"
#include "LibraryBuilder.h"
#include "LibraryRewrite.h"
#include "ScratchMount.h"
#include "TempDir.h"
#include "mywil.h"

using namespace imagelib;
using namespace fixtures;

namespace {

struct Layout {
  int fileType;
  int32_t colorCount;
  int bpp;
};
const Layout kLayouts[] = {{0, 256, 1}, {1, 256, 1}, {0, 0x10000, 2}, {1, 0x10000, 2}};

std::string Name(const Layout& l) {
  return "FileType " + std::to_string(l.fileType) + ", " + std::to_string(l.bpp * 8) + "-bit";
}

// Entry k of a test library: (4 + 4k) x 3 pixels, offsets (k, -k), bytes counting from k.
RawEntry Entry(int k, int bpp) {
  RawEntry e{int16_t(4 + 4 * k), 3, int16_t(k), int16_t(-k), {}};
  for (int i = 0; i < e.width * e.height * bpp; ++i) e.pixels.push_back(uint8_t(k + i));
  return e;
}

TDIB Picture(int w, int h, RGB colour) {
  TDIB d;
  d.Resize(w, h, 24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = d.ScanLine(y) + 3 * x;
      p[0] = colour.b, p[1] = colour.g, p[2] = colour.r;
    }
  }
  return d;
}

class WilEditTest : public TempDirTest {
 protected:
  fs::path MakeLibrary(const Layout& l, int entries) {
    RawLibrary lib{.fileType = l.fileType, .colorCount = l.colorCount};
    for (int k = 0; k < entries; ++k) lib.entries.push_back(Entry(k, l.bpp));
    const fs::path p = dir / "lib.wil";
    offsets = WriteRawLibrary(p, lib);
    Open(p);
    return p;
  }
  void Open(const fs::path& p) {
    wil.Close();
    wil.FileName = p.string();
    wil.Open();
    ASSERT_TRUE(wil.IsOpen());
  }
  std::vector<uint8_t> Data() { return ReadFile(dir / "lib.wil"); }
  std::vector<uint8_t> Index() { return ReadFile(dir / "lib.WIX"); }
  int HeaderSize(const Layout& l) const { return l.fileType == 1 ? 12 : 8; }
  int IndexSlot(const Layout& l, int i) const { return 48 + (l.fileType == 1 ? 4 : 0) + 4 * i; }

  TWIL wil;
  std::vector<int32_t> offsets;
};

}  // namespace

TEST_F(WilEditTest, AppendPictureWritesAPaddedEntryThenTheCounts) {
  const RGB colour{20, 235, 10};  // entry 20 of the test palette
  for (const Layout& l : kLayouts) {
    MakeLibrary(l, 2);
    const auto dataBefore = Data(), indexBefore = Index();
    ASSERT_TRUE(wil.AppendPicture(Picture(10, 5, colour), -3, 7)) << wil.LastError();
    EXPECT_EQ(wil.ImageCount, 3);
    const auto data = Data(), index = Index();
    const int hs = HeaderSize(l);
    ASSERT_EQ(data.size(), dataBefore.size() + hs + 12 * 5 * l.bpp) << Name(l);
    EXPECT_TRUE(std::equal(dataBefore.begin() + 48, dataBefore.end(), data.begin() + 48));
    const uint8_t* e = data.data() + dataBefore.size();
    EXPECT_EQ(filesafe::LoadI16(e), 12);
    EXPECT_EQ(filesafe::LoadI16(e + 2), 5);
    EXPECT_EQ(filesafe::LoadI16(e + 4), -3);
    EXPECT_EQ(filesafe::LoadI16(e + 6), 7);
    if (l.fileType == 1) {
      EXPECT_EQ(filesafe::LoadI16(e + 8), -3);
      EXPECT_EQ(filesafe::LoadI16(e + 10), 7);
    }
    for (int y = 0; y < 5; ++y) {
      const uint8_t* row = e + hs + y * 12 * l.bpp;
      const uint32_t inside = l.bpp == 1 ? row[9] : filesafe::LoadU16(row + 18);
      const uint32_t padding = l.bpp == 1 ? row[11] : filesafe::LoadU16(row + 22);
      EXPECT_EQ(inside, l.bpp == 1 ? 20u : PackRGB(kMasks565, colour)) << Name(l);
      EXPECT_EQ(padding, 0u) << Name(l);
    }
    EXPECT_EQ(filesafe::LoadU32(data.data() + 44), 3u);
    ASSERT_EQ(index.size(), indexBefore.size() + 4);
    EXPECT_EQ(filesafe::LoadU32(index.data() + 44), 3u);
    EXPECT_EQ(filesafe::LoadU32(index.data() + IndexSlot(l, 2)), dataBefore.size());

    Open(dir / "lib.wil");
    wil.DecodeEntry(2);
    EXPECT_EQ(wil.Width, 12);
    EXPECT_EQ(wil.px, -3);
    EXPECT_EQ(wil.py, 7);
  }
}

TEST_F(WilEditTest, EmptyEntriesHoldOnePixelOfTheLibrarysSize) {
  for (const Layout& l : kLayouts) {
    for (bool viaSmallPicture : {false, true}) {
      MakeLibrary(l, 1);
      const size_t before = Data().size();
      ASSERT_TRUE(viaSmallPicture ? wil.AppendPicture(Picture(1, 40, {9, 9, 9}), 5, 5)
                                  : wil.AppendEmpty());
      const auto data = Data();
      ASSERT_EQ(data.size(), before + HeaderSize(l) + l.bpp) << Name(l);
      for (int at = 0; at < HeaderSize(l); at += 2)
        EXPECT_EQ(filesafe::LoadI16(data.data() + before + at), 1);
      EXPECT_EQ(data.back(), 0);
      Open(dir / "lib.wil");
      wil.DecodeEntry(1);
      EXPECT_EQ(wil.LastDecodeStatus(), TDecodeStatus::Ok);
      EXPECT_EQ(wil.Width, 1);
      EXPECT_EQ(wil.Height, 1);
      EXPECT_EQ(wil.px, 1);
      EXPECT_EQ(wil.py, 1);
    }
  }
}

TEST_F(WilEditTest, ReplaceWithTheSameSizeRewritesOnlyThePixels) {
  for (const Layout& l : kLayouts) {
    MakeLibrary(l, 6);  // entry 3 is 16 x 3
    const auto dataBefore = Data(), indexBefore = Index();
    ASSERT_TRUE(wil.ReplacePicture(3, Picture(14, 3, {20, 235, 10})));
    const auto data = Data();
    ASSERT_EQ(data.size(), dataBefore.size());
    const size_t start = offsets[3] + HeaderSize(l), end = start + 16 * 3 * l.bpp;
    for (size_t i = 0; i < data.size(); ++i) {
      if (i < start || i >= end) {
        ASSERT_EQ(data[i], dataBefore[i]) << Name(l) << " byte " << i;
      }
    }
    EXPECT_EQ(Index(), indexBefore);
  }
}

// The files a size-changing replacement must produce: the entries before it, the new
// header and pixels, then the old tail; later index slots moved by the change in size.
TEST_F(WilEditTest, ReplaceWithAnotherSizeMovesTheLaterEntries) {
  struct Case {
    int index, width, height;
  };
  for (const Layout& l : kLayouts) {
    // Entry 3 is 16 x 3: the same width alone is another size.
    for (Case c : {Case{3, 30, 7}, Case{5, 4, 2}, Case{0, 8, 1}, Case{3, 16, 5}}) {
      MakeLibrary(l, 6);
      const auto dataBefore = Data(), indexBefore = Index();
      const TDIB picture = Picture(c.width, c.height, {20, 235, 10});
      const TDIB entry = PrepareEntryPicture(picture, wil.PixelFormat(), wil.PaletteTable());
      ASSERT_TRUE(wil.ReplacePicture(c.index, picture));

      const int hs = HeaderSize(l);
      const RawEntry old = Entry(c.index, l.bpp);
      const size_t start = offsets[c.index];
      const size_t oldEnd = start + hs + old.pixels.size();
      std::vector<uint8_t> expected(dataBefore.begin(), dataBefore.begin() + start + hs);
      filesafe::StoreU16(expected.data() + start, uint16_t(entry.Width()));
      filesafe::StoreU16(expected.data() + start + 2, uint16_t(entry.Height()));
      expected.insert(expected.end(), entry.PixelBuffer(), entry.PixelBuffer() + entry.ImageSize());
      expected.insert(expected.end(), dataBefore.begin() + oldEnd, dataBefore.end());
      EXPECT_EQ(Data(), expected) << Name(l) << ", entry " << c.index;

      const int32_t shift = int32_t(entry.ImageSize()) - int32_t(old.pixels.size());
      std::vector<uint8_t> expectedIndex = indexBefore;
      for (int i = c.index + 1; i < 6; ++i) {
        filesafe::StoreU32(expectedIndex.data() + IndexSlot(l, i), uint32_t(offsets[i] + shift));
      }
      EXPECT_EQ(Index(), expectedIndex) << Name(l) << ", entry " << c.index;

      // The component reads the new index at once; X and Y stay.
      wil.DecodeEntry(c.index);
      EXPECT_EQ(wil.Width, entry.Width());
      EXPECT_EQ(wil.px, c.index);
      if (c.index < 5) {
        wil.DecodeEntry(5);
        EXPECT_EQ(wil.Width, 24);
        EXPECT_EQ(wil.py, -5);
      }
      for (const auto& f : fs::directory_iterator(dir)) {
        EXPECT_EQ(f.path().string().find("rewrite"), std::string::npos) << f.path();
      }
    }
  }
}

TEST_F(WilEditTest, SetOffsetsWritesTheLow16BitsInPlace) {
  for (const Layout& l : {kLayouts[0], kLayouts[1]}) {
    MakeLibrary(l, 4);
    const auto before = Data();
    EXPECT_TRUE(wil.SetEntryY(2, -7));
    EXPECT_TRUE(wil.SetEntryX(2, int16_t(uint16_t(70000))));
    auto expected = before;
    filesafe::StoreU16(expected.data() + offsets[2] + 6, uint16_t(-7));
    filesafe::StoreU16(expected.data() + offsets[2] + 4, 4464);
    EXPECT_EQ(Data(), expected);  // a FileType 1 header's copies stay
    wil.DecodeEntry(2);
    EXPECT_EQ(wil.py, -7);
    EXPECT_EQ(wil.px, 4464);
    EXPECT_THROW(wil.SetEntryX(4, 1), EWILError);
  }
}

TEST_F(WilEditTest, ClosedLibraryWritesNothing) {
  MakeLibrary(kLayouts[0], 2);
  const auto before = Data();
  wil.Close();
  EXPECT_TRUE(wil.AppendPicture(Picture(4, 4, {1, 1, 1}), 0, 0));
  EXPECT_TRUE(wil.AppendEmpty());
  EXPECT_TRUE(wil.SetEntryX(0, 9));
  EXPECT_FALSE(wil.ReplacePicture(0, Picture(4, 4, {1, 1, 1})));
  EXPECT_EQ(Data(), before);
}

TEST_F(WilEditTest, LayoutsThatCannotBeWrittenAreRefused) {
  std::vector<std::pair<const char*, fs::path>> libraries;
  // A .wis file without the Hair.wil its palette comes from.
  WriteWis(dir / "w.wis", {{.width = 4, .height = 1, .data = {1, 2, 3, 4}}});
  WriteRawLibrary(dir / "c24.wil",
                  {.colorCount = 0x1000000, .entries = {{1, 1, 0, 0, {1, 2, 3, 4}}}});
  // Damaged counts: a new slot would land in the index's header, or far past its table.
  WriteRawLibrary(dir / "neg.wil", {.entries = {{4, 1, 0, 0, {1, 2, 3, 4}}}, .imageCount = -2});
  WriteRawLibrary(dir / "huge.wil",
                  {.entries = {{4, 1, 0, 0, {1, 2, 3, 4}}}, .imageCount = 2147483647});
  // A data file cut inside its header: it reads as empty while its index lists entries.
  WriteRawLibrary(dir / "cut.wil", {.entries = {{4, 1, 0, 0, {1, 2, 3, 4}}}});
  fs::resize_file(dir / "cut.wil", 40);
  for (const char* name : {"w.wis", "c24.wil", "neg.wil", "huge.wil", "cut.wil"}) {
    Open(dir / name);
    if (std::string(name) == "cut.wil") {
      EXPECT_NE(wil.IndexProblem().Text().find("shorter than its header"), std::string::npos);
    }
    std::map<fs::path, std::vector<uint8_t>> before;
    for (const auto& f : fs::directory_iterator(dir)) before[f.path()] = ReadFile(f.path());
    const TDIB picture = Picture(4, 4, {1, 1, 1});
    EXPECT_FALSE(wil.AppendPicture(picture, 0, 0)) << name;
    EXPECT_NE(wil.LastError().Text().find("cannot be changed"), std::string::npos)
        << wil.LastError();
    EXPECT_FALSE(wil.AppendEmpty()) << name;
    EXPECT_THROW(wil.ReplacePicture(0, picture), EWILError) << name;
    EXPECT_THROW(wil.SetEntryX(0, 1), EWILError) << name;
    EXPECT_THROW(wil.SetEntryY(0, 1), EWILError) << name;
    for (const auto& [path, bytes] : before) EXPECT_EQ(ReadFile(path), bytes) << path;
  }
}

TEST_F(WilEditTest, ReadOnlyLibrariesAreShownButNeverChanged) {
  const fs::path medium = dir / "medium";
  ScratchMount disk(medium, "1m");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Error();
  const fs::path p = medium / "lib.wil";
  RawLibrary lib{.fileType = 0};
  for (int k = 0; k < 3; ++k) lib.entries.push_back(Entry(k, 1));
  WriteRawLibrary(p, lib);
  ASSERT_TRUE(disk.MakeReadOnly());
  const auto data = ReadFile(p), index = ReadFile(medium / "lib.WIX");

  Open(p);
  EXPECT_TRUE(wil.ReadOnly());
  wil.DecodeEntry(2);
  EXPECT_EQ(wil.Width, 12);
  const TDIB picture = Picture(4, 4, {1, 1, 1});
  EXPECT_FALSE(wil.AppendPicture(picture, 0, 0));
  EXPECT_NE(wil.LastError().Text().find("read-only"), std::string::npos) << wil.LastError();
  EXPECT_FALSE(wil.AppendEmpty());
  for (const std::function<void()>& write : std::initializer_list<std::function<void()>>{
           [&] {
             wil.ReplacePicture(0, Picture(40, 4, {1, 1, 1}));
           },
           [&] { wil.ReplacePicture(0, picture); }, [&] { wil.SetEntryX(0, 1); }}) {
    try {
      write();
      ADD_FAILURE() << "a read-only library was written";
    } catch (const EWILError& e) {
      EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(ReadFile(p), data);
  EXPECT_EQ(ReadFile(medium / "lib.WIX"), index);
}

TEST_F(WilEditTest, ALibraryReachedThroughLinksIsChangedWhereItLies) {
  const fs::path store = dir / "store";
  fs::create_directories(store);
  RawLibrary lib;
  for (int k = 0; k < 3; ++k) lib.entries.push_back(Entry(k, 1));
  WriteRawLibrary(store / "lib.wil", lib);
  fs::create_symlink(store / "lib.wil", dir / "link.wil");
  fs::create_symlink(store / "lib.WIX", dir / "link.WIX");
  Open(dir / "link.wil");
  ASSERT_TRUE(wil.ReplacePicture(1, Picture(40, 9, {20, 235, 10})));  // grows: a rewrite
  EXPECT_TRUE(fs::is_symlink(dir / "link.wil"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.WIX"));
  Open(store / "lib.wil");
  wil.DecodeEntry(1);
  EXPECT_EQ(wil.Width, 40);
  wil.DecodeEntry(2);
  EXPECT_EQ(wil.Width, 12);
  for (const fs::path& folder : {dir, store}) {
    for (const auto& f : fs::directory_iterator(folder)) {
      EXPECT_EQ(f.path().string().find("rewrite"), std::string::npos) << f.path();
    }
  }
}

TEST_F(WilEditTest, AFailedAppendIsReportedAndKeepsTheOldEntries) {
  MakeLibrary(kLayouts[0], 2);
  const auto before = Data();
  fs::remove(dir / "lib.WIX");
  EXPECT_FALSE(wil.AppendPicture(Picture(4, 4, {1, 1, 1}), 0, 0));
  EXPECT_NE(wil.LastError().Text().find("lib.WIX"), std::string::npos) << wil.LastError();
  EXPECT_EQ(wil.ImageCount, 2);
  EXPECT_EQ(Data(), before);
}

TEST_F(WilEditTest, InterruptedCommitsAreRolledForwardAndUnfinishedOnesRemoved) {
  const fs::path p = MakeLibrary(kLayouts[0], 3);
  const auto oldData = Data(), oldIndex = Index();
  // Make the files of a replacement, then stop as a kill between the renames would.
  ASSERT_TRUE(wil.ReplacePicture(1, Picture(40, 9, {20, 235, 10})));
  const auto newData = Data(), newIndex = Index();
  wil.Close();
  WriteFile(p, oldData);
  WriteFile(dir / "lib.WIX", oldIndex);
  WriteFile(dir / "lib.wil.rewrite-index-1", newIndex);
  const std::string marker = "lib.wil.rewrite-data-1\nlib.wil\nlib.wil.rewrite-index-1\nlib.WIX\n";
  WriteFile(dir / "lib.wil.rewrite-commit", std::vector<uint8_t>(marker.begin(), marker.end()));
  WriteFile(p, newData);  // the data file was already renamed; only the index was not
  Open(p);
  EXPECT_EQ(Index(), newIndex);
  EXPECT_FALSE(fs::exists(dir / "lib.wil.rewrite-commit"));
  EXPECT_FALSE(fs::exists(dir / "lib.wil.rewrite-index-1"));

  // New files without a marker never reached their commit: they go, the library stays.
  wil.Close();
  WriteFile(dir / "lib.wil.rewrite-data-2", {1, 2, 3});
  WriteFile(dir / "lib.wil.rewrite-index-2", {4, 5, 6});
  Open(p);
  EXPECT_FALSE(fs::exists(dir / "lib.wil.rewrite-data-2"));
  EXPECT_FALSE(fs::exists(dir / "lib.wil.rewrite-index-2"));
  EXPECT_EQ(Data(), newData);
}
