#include "LibraryRepair.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ByteIO.h"
#include "FileNames.h"
#include "LibraryLock.h"
#include "LibraryRewrite.h"
#include "PathText.h"
#include "SystemPalette.h"
#include "WilFormat.h"
#include "mywil.h"

namespace imagelib {

namespace fs = std::filesystem;

namespace {

size_t ReadFrom(void* context, uint64_t offset, uint8_t* out, size_t length) {
  return static_cast<const FileStream*>(context)->ReadAt(offset, out, length);
}

int BytesPerPixelOf(int32_t colorCount) {
  if (colorCount == 0x10000) return 2;
  if (colorCount >= 0x1000000) return 4;
  return 1;  // 256, and whatever the readers take as 8-bit
}

// The old index's header and the slots the data file could give entries to.
struct OldIndex {
  std::vector<uint8_t> header;  // up to where its table begins
  std::vector<int32_t> slots;
  int64_t unread = 0;  // slots the file holds past those
};

// A blank FileType 2 slot takes no bytes of the data file, so the file bounds them not; far more
// than any library has, and little memory.
constexpr int64_t kMostBlankSlots = int64_t(1) << 20;

// Read in pieces and only as far as the data file of `dataSize` bytes could hold entries, so a
// huge or hostile index costs no more memory than its library could need.
std::optional<OldIndex> ReadOldIndex(const fs::path& path, int fileType, uint64_t dataSize) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const FileStream f = FileStream::Open(path, FileStream::Mode::ReadOnly);
  const uint64_t size = f.Size();
  const size_t countAt = fileType == 2 ? 20 : 44;
  const size_t tableAt = fileType == 2 ? 24 : fileType == 1 ? 52 : 48;
  OldIndex old;
  old.header.resize(size_t(std::min<uint64_t>(size, tableAt)));
  old.header.resize(f.ReadAt(0, old.header.data(), old.header.size()));
  if (old.header.size() < countAt + 4) return old;
  const int64_t count = filesafe::LoadI32(old.header.data() + countAt);
  const int64_t held = size > tableAt ? int64_t((size - tableAt) / 4) : 0;
  const int64_t listed = std::max<int64_t>(0, std::min(count, held));
  const uint64_t smallest = fileType == 2 ? kRleEntryHeaderSize : fileType == 1 ? 12 : 8;
  const int64_t mostEntries = int64_t(dataSize / smallest);
  int64_t entries = 0, blanks = 0, i = 0;
  std::vector<uint8_t> piece(64 * 1024);
  while (i < listed) {
    const size_t want = size_t(std::min<int64_t>(listed - i, int64_t(piece.size() / 4))) * 4;
    const size_t got = f.ReadAt(tableAt + 4 * uint64_t(i), piece.data(), want) / 4;
    if (got == 0) break;
    size_t k = 0;
    for (; k < got; ++k) {
      const int32_t o = filesafe::LoadI32(piece.data() + 4 * k);
      const bool blank = fileType == 2 && o <= 0;
      if (blank ? blanks == kMostBlankSlots : entries == mostEntries) break;
      ++(blank ? blanks : entries);
      old.slots.push_back(o);
    }
    i += int64_t(k);
    if (k < got) break;
  }
  old.unread = listed - i;
  return old;
}

// "NAME.old", or "NAME.old2" and on where that is taken: a kept index is never written over.
fs::path KeptName(const fs::path& index) {
  for (int n = 1;; ++n) {
    fs::path p = index;
    p += n == 1 ? ".old" : ".old" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(p, ec))) return p;
  }
}

// A copy of the old index as it is, whatever its size, a piece at a time.
void KeepOldIndex(const fs::path& from, const fs::path& to) {
  const FileStream in = FileStream::Open(from, FileStream::Mode::ReadOnly);
  FileStream out = FileStream::Open(to, FileStream::Mode::CreateNew);
  std::vector<uint8_t> piece(1024 * 1024);
  uint64_t at = 0;
  for (size_t got; (got = in.ReadAt(at, piece.data(), piece.size())) > 0; at += got) {
    out.WriteAt(at, piece.data(), got);
  }
  out.Sync();
  out.Finish();
}

}  // namespace

TRepairResult RepairIndex(const fs::path& dataFile) {
  const std::string name = filesafe::PathText(dataFile.filename());
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".wis") == 0) {
    throw filesafe::Error(TR_TEXT("imagelib",
                                  "\"%1\" is a .wis file: its entry table is in the file "
                                  "itself, and it has no index to rebuild"),
                          dataFile);
  }
  LibraryLock lock = LibraryLock::Acquire(dataFile);
  FileStream data = FileStream::Open(dataFile, FileStream::Mode::ReadOnly);
  std::array<uint8_t, kDataHeaderSize> header{};
  data.ReadAt(0, header.data(), header.size());
  TRepairResult r;
  r.fileType = RecognizeDataHeader(header);
  if (r.fileType < 0) {
    throw filesafe::Error(
        TR_TEXT("imagelib", "\"%1\" is not a library: its header is none of the known layouts"),
        dataFile);
  }
  const int bpp = BytesPerPixelOf(filesafe::LoadI32(header.data() + 48));
  const uint64_t size = data.Size();
  TEntryWalkResult walk = WalkEntries(r.fileType, bpp, size, ReadFrom, &data);
  r.unreadFrom = walk.end;

  const fs::path folder = dataFile.has_parent_path() ? dataFile.parent_path() : fs::path(".");
  r.indexFile = FindIgnoringCase(folder / filesafe::PathFromText(FileBaseName(name) + ".WIX"));
  const std::optional<OldIndex> old = ReadOldIndex(r.indexFile, r.fileType, size);

  // Bytes no entry takes (another tool's gap) end the walk; where an old slot lists an entry
  // further on that a walk from there finds, the walk goes on from it.
  if (old) {
    std::vector<int32_t> further(old->slots.begin(), old->slots.end());
    std::sort(further.begin(), further.end());
    for (int32_t o : further) {
      if (o <= 0 || uint64_t(o) <= walk.end || uint64_t(o) >= size) continue;
      TEntryWalkResult more = WalkEntriesFrom(uint64_t(o), r.fileType, bpp, size, ReadFrom, &data);
      if (more.entries.empty()) continue;
      r.unreadBytes += uint64_t(o) - walk.end;
      walk.entries.insert(walk.entries.end(), more.entries.begin(), more.entries.end());
      walk.end = more.end;
    }
  }
  r.unreadBytes += size - walk.end;
  r.found = int32_t(walk.entries.size());

  // The old slots that list an entry of the walk keep their places (an index of another
  // program's may list entries out of order, or one entry many times); FileType 2 slots of
  // zero or less are blank entries, sound as they are. A slot that lists nothing is given
  // the next entry no slot lists after the entry before it, so a few damaged slots of an
  // ordered index come back as they were; entries still unlisted follow in stored order.
  std::unordered_map<int32_t, size_t> position;
  for (size_t i = 0; i < walk.entries.size(); ++i) position.emplace(walk.entries[i].offset, i);
  std::vector<bool> used(walk.entries.size(), false);
  if (old) {
    for (int32_t o : old->slots) {
      if (const auto p = position.find(o); p != position.end()) used[p->second] = true;
    }
  }
  std::vector<int32_t> table;
  if (old) r.droppedSlots = int32_t(old->unread);
  size_t after = 0;  // walk position from which a damaged slot takes its entry
  if (old) {
    for (int32_t o : old->slots) {
      if (r.fileType == 2 && o <= 0) {
        table.push_back(o);
        ++r.keptSlots;
        continue;
      }
      if (const auto p = position.find(o); p != position.end()) {
        table.push_back(o);
        ++r.keptSlots;
        after = p->second + 1;
        continue;
      }
      size_t next = after;
      while (next < used.size() && used[next]) ++next;
      if (next < used.size()) {
        used[next] = true;
        table.push_back(walk.entries[next].offset);
        after = next + 1;
      } else {
        ++r.droppedSlots;  // more slots than entries: nothing left for it to list
      }
    }
  }
  for (size_t i = 0; i < used.size(); ++i) {
    if (!used[i]) table.push_back(walk.entries[i].offset);
  }
  if (r.fileType == 1 && !table.empty() && table.front() != kType1FirstEntry) {
    // Readers tell FileType 1 by entry 0 at 1084; the entry stored there comes first.
    const auto first = std::find(table.begin(), table.end(), kType1FirstEntry);
    if (first != table.end()) std::rotate(table.begin(), first, first + 1);
  }
  r.slotCount = int32_t(table.size());

  // The new index: the old one's header where it has one, else the header new libraries get.
  const size_t tableAt = r.fileType == 2 ? 24 : r.fileType == 1 ? 52 : 48;
  std::vector<uint8_t> bytes(tableAt, 0);
  if (r.fileType != 2) {
    const std::vector<uint8_t> fresh = TemplateIndexFile();
    std::copy(fresh.begin(), fresh.begin() + 44, bytes.begin());
  }
  if (old) std::copy(old->header.begin(), old->header.end(), bytes.begin());
  filesafe::StoreU32(bytes.data() + (r.fileType == 2 ? 20 : 44), uint32_t(r.slotCount));
  bytes.resize(tableAt + 4 * table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    filesafe::StoreU32(bytes.data() + tableAt + 4 * i, uint32_t(table[i]));
  }

  if (old) {
    r.oldIndex = KeptName(r.indexFile);
    KeepOldIndex(r.indexFile, r.oldIndex);
  }
  data.Close();
  {
    LibraryRewrite rewrite(std::move(lock), dataFile, r.indexFile);
    rewrite.Index().Append(bytes.data(), bytes.size());
    rewrite.CommitIndexOnly();
    // FileType 0 and 1 count their entries in the data file too; set last, so a failure
    // before it leaves a library that reads as many entries as both counts allow.
    if (r.fileType != 2 && filesafe::LoadI32(header.data() + 44) != r.slotCount) {
      FileStream d = FileStream::Open(dataFile, FileStream::Mode::ReadWrite);
      uint8_t count[4];
      filesafe::StoreU32(count, uint32_t(r.slotCount));
      d.WriteAt(44, count, 4);
      d.Sync();
      d.Finish();
      r.countSet = true;
    }
  }
  return r;
}

filesafe::Message RepairReport(const TRepairResult& r) {
  filesafe::Message m{TR_TEXT("imagelib",
                              "Entries found: %1 (in stored order)\nIndex slots: %2, %3 of them "
                              "kept from the old index\nUnread: %4 bytes from offset %5"),
                      r.found, r.slotCount, r.keptSlots, r.unreadBytes, r.unreadFrom};
  if (!r.oldIndex.empty()) {
    m = {TR_TEXT("imagelib", "%1\nThe old index is kept as %2"), m, r.oldIndex};
  }
  if (r.droppedSlots > 0) {
    m = {TR_TEXT("imagelib", "%1\n%2 slots of the old index are left out: no entry is left for them"),
         m, r.droppedSlots};
  }
  if (r.countSet) m = {TR_TEXT("imagelib", "%1\nThe data file's entry count is now %2"), m, r.slotCount};
  return m;
}

}  // namespace imagelib
