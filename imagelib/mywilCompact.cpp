// TWIL::Compact: a rewrite of the data file without the bytes no slot lists. The listed
// records are taken as byte ranges and merged where they overlap or touch, so slots that
// share bytes (or point into each other's) keep that, and every range moves down by the bytes
// left out before it. A .wis file's records are its table's (offset, length) pairs; its
// table is written anew after the kept bytes.

#include <algorithm>

#include "ByteIO.h"
#include "WilFormat.h"
#include "mywil.h"

namespace imagelib {

void TWIL::CheckCompactable() const {
  if (!IsOpen()) throw EWILError(TR_TEXT("imagelib", "No library is open"));
  if (readOnly_) {
    throw EWILError(TR_TEXT("imagelib",
                            "The library \"%1\" is read-only: it can be viewed and "
                            "exported, but not changed"),
                    FileName);
  }
  if (const filesafe::Message problem = IndexProblem(); !problem.empty()) {
    throw EWILError(TR_TEXT("imagelib", "%1. Repair the index before compacting the library."),
                    problem);
  }
}

uint64_t TWIL::Compact() {
  CheckCompactable();
  LibraryLock lock = LockForWriting();
  CheckCompactable();
  const bool wis = FileType == 3;
  const uint64_t fileSize = data_.Size();
  // A .wis file's entries end where its table begins.
  const uint64_t entriesEnd = wis ? wisTableAt_ : fileSize;
  const int32_t n = ListedCount();
  const size_t headerSize = FileType == 2 ? kRleEntryHeaderSize
                            : wis         ? size_t(kWisEntryHeaderSize)
                                          : size_t(EntryHeaderSize());

  struct Span {
    uint64_t start, end;
  };
  std::vector<Span> records;
  std::vector<uint8_t> header(headerSize);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t at = offsets_[i];
    if (FileType == 2 && at <= 0) continue;  // a blank entry has no bytes
    if (at < 0 || uint64_t(at) + headerSize > entriesEnd) {
      throw EWILError(TR_TEXT("imagelib",
                              "Entry %1 is damaged: its header is not in the file; nothing "
                              "was written"),
                      i);
    }
    uint64_t length = headerSize;
    if (wis) {
      length = uint64_t(std::max(lengths_[size_t(i)], 0));
      if (length < headerSize) {
        throw EWILError(TR_TEXT("imagelib",
                                "Entry %1 is damaged: its table record is shorter than an "
                                "entry header; nothing was written"),
                        i);
      }
    } else if (data_.ReadAt(uint64_t(at), header.data(), headerSize); FileType == 2) {
      length += 2 * uint64_t(std::max(filesafe::LoadI32(header.data() + 13), 0));
    } else {
      const int w = filesafe::LoadI16(header.data()), h = filesafe::LoadI16(header.data() + 2);
      if (w > 0 && h > 0) length += uint64_t(w) * uint64_t(h) * uint64_t(bytesPerPixel_);
    }
    if (uint64_t(at) + length > entriesEnd) {
      throw EWILError(TR_TEXT("imagelib",
                              "Entry %1 is damaged: its pixels run past the end of the "
                              "file; nothing was written"),
                      i);
    }
    records.push_back({uint64_t(at), uint64_t(at) + length});
  }
  std::sort(records.begin(), records.end(),
            [](const Span& a, const Span& b) { return a.start < b.start; });
  // What lies before the first entry is the file's head; a .wis file's is all of it.
  uint64_t headEnd = FileType == 2 ? kDataHeaderSize : wis ? entriesEnd : FirstEntryAt(FileType);
  if (!records.empty()) headEnd = std::min(headEnd, records.front().start);
  headEnd = std::min(headEnd, entriesEnd);
  std::vector<Span> kept{{0, headEnd}};
  for (const Span& r : records) {
    if (r.start <= kept.back().end) {
      kept.back().end = std::max(kept.back().end, r.end);
    } else {
      kept.push_back(r);
    }
  }
  uint64_t newSize = 0;
  for (const Span& s : kept) newSize += s.end - s.start;
  if (wis) newSize += 12 * (uint64_t(n) + 1);
  if (newSize >= fileSize) return 0;

  // Each slot moves down by the bytes left out before its range.
  std::vector<uint64_t> removedBefore(kept.size());
  uint64_t written = 0;
  for (size_t k = 0; k < kept.size(); ++k) {
    removedBefore[k] = kept[k].start - written;
    written += kept[k].end - kept[k].start;
  }
  TLibraryImage image;
  for (const Span& s : kept) image.data.push_back({false, s.start, s.end - s.start});
  const auto moved = [&](int32_t at) {
    const auto span = std::upper_bound(kept.begin(), kept.end(), uint64_t(at),
                                       [](uint64_t o, const Span& s) { return o < s.start; });
    return int32_t(uint64_t(at) - removedBefore[size_t(span - kept.begin()) - 1]);
  };
  if (wis) {
    // Each record as it was (its third word too) but for its offset, then the record that
    // locates the table: the one whose entry ends where the table starts.
    const uint64_t tableAt = newSize - 12 * (uint64_t(n) + 1);
    image.bytes.resize(12 * (size_t(n) + 1), 0);
    data_.ReadAt(wisTableAt_, image.bytes.data(), 12 * size_t(n));
    uint32_t lastAt = uint32_t(tableAt), lastLength = 0;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t at = moved(offsets_[size_t(i)]);
      const uint32_t length = uint32_t(lengths_[size_t(i)]);
      filesafe::StoreU32(image.bytes.data() + 12 * size_t(i), uint32_t(at));
      if (uint64_t(at) + length == tableAt) lastAt = uint32_t(at), lastLength = length;
    }
    filesafe::StoreU32(image.bytes.data() + 12 * size_t(n), lastAt);
    filesafe::StoreU32(image.bytes.data() + 12 * size_t(n) + 4, lastLength);
    image.data.push_back({true, 0, image.bytes.size()});
    RewriteFilesLocked(std::move(lock), image);
    return fileSize - newSize;
  }

  const uint64_t tableAt = FileType == 2 ? 24 + 4 * uint64_t(OffSet) : 48 + uint64_t(OffSet);
  image.index.resize(size_t(tableAt + 4 * uint64_t(n)));
  FileStream::Open(IndexPath(), FileStream::Mode::ReadOnly)
      .ReadAt(0, image.index.data(), size_t(tableAt));  // closed before the commit
  for (int32_t i = 0; i < n; ++i) {
    int32_t at = offsets_[i];
    if (!(FileType == 2 && at <= 0)) at = moved(at);
    filesafe::StoreU32(image.index.data() + tableAt + 4 * size_t(i), uint32_t(at));
  }
  // The count of a FileType 2 index is of its slots, the skipped leading ones included.
  if (FileType == 2) filesafe::StoreU32(image.index.data() + 20, uint32_t(n + OffSet));
  RewriteFilesLocked(std::move(lock), image);
  return fileSize - newSize;
}

}  // namespace imagelib
