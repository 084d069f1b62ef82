// TWIL::RewriteRange: a whole range of entries changed in one rewrite. The bytes before the
// range and the tail after it are copied in chunks from the old file, the new entries are
// written one at a time between them, and the index gets its new table in one write; the
// old files stay as they are until the commit.

#include <algorithm>
#include <string>

#include "ByteIO.h"
#include "LibraryRewrite.h"
#include "WilFormat.h"
#include "mywil.h"

namespace imagelib {

namespace {

constexpr uint64_t kCountField = 44;
constexpr uint64_t kIndexHeaderSize = 48;

std::string Range(int32_t start, int32_t end) {
  return std::to_string(start) + ".." + std::to_string(end);
}

void StoreCount(RewriteFile& file, int32_t count) {
  uint8_t value[4];
  StoreU32(value, uint32_t(count));
  file.WriteAt(kCountField, value, 4);
}

}  // namespace

void TWIL::CheckTakes8BitEntries() const {
  CheckWritable();
  if (!IsOpen()) throw EWILError("No library is open");
  if (pixelFormat_ != wpf8Bit) {
    throw EWILError("This library (FileColorCount " + std::to_string(FileColorCount) +
                    ") cannot take these entries: only libraries of 256 colours are written "
                    "here");
  }
}

void TWIL::RewriteRange(const TRangeRewrite& change) {
  CheckTakes8BitEntries();
  LibraryLock lock = LockForWriting();
  CheckTakes8BitEntries();  // the library may have been read again
  const TRangeKind kind = change.kind;
  const bool insert = kind == TRangeKind::Insert;
  const int32_t n = ImageCount;
  if (insert ? change.start < 0 || change.start > n || change.count < 0
             : change.start < 0 || change.end < change.start || change.end >= n) {
    throw EWILError("Entries " + Range(change.start, insert ? change.start : change.end) +
                    " are not in the library, which holds " + std::to_string(n));
  }
  const int64_t newCount = insert                       ? int64_t(n) + change.count
                           : kind == TRangeKind::Remove ? n - (change.end - change.start + 1)
                                                        : n;
  if (newCount > INT32_MAX) throw EWILError("The library cannot hold that many entries");
  const int made = insert                       ? change.count
                   : kind == TRangeKind::Remove ? 0
                                                : change.end - change.start + 1;

  // What is kept lies before the range's first entry and from the entry after it on; the
  // entries after the range must lie after it in the file for their offsets to move by one
  // amount.
  const uint64_t fileSize = data_.Size();
  const int32_t firstKept = insert ? change.start : change.end + 1;
  const uint64_t headEnd = change.start < n ? uint64_t(offsets_[change.start]) : fileSize;
  const uint64_t tailStart = firstKept < n ? uint64_t(offsets_[firstKept]) : fileSize;
  bool ordered = change.start >= n || offsets_[change.start] >= kDataHeaderSize;
  ordered = ordered && headEnd <= tailStart && tailStart <= fileSize;
  for (int32_t j = firstKept; ordered && j < n; ++j) {
    ordered =
        offsets_[j] >= 0 && uint64_t(offsets_[j]) >= tailStart && uint64_t(offsets_[j]) <= fileSize;
  }
  if (!ordered) {
    throw EWILError("The entries of \"" + FileName +
                    "\" are not stored in their order, so they cannot be moved a range at a "
                    "time; nothing was written");
  }

  {
    const FileStream oldIndex = FileStream::Open(indexFileName_, FileStream::Mode::ReadOnly);
    LibraryRewrite rewrite(std::move(lock), FileName, indexFileName_);
    RewriteFile& data = rewrite.Data();
    data.AppendCopy(data_, 0, headEnd);
    std::vector<int32_t> table(offsets_.begin(), offsets_.begin() + change.start);
    table.reserve(size_t(newCount));
    for (int k = 0; k < made; ++k) {
      if (change.stop && change.stop->load()) {
        throw ERangeStopped("Stopped before entry " + std::to_string(change.start + k) +
                            ": the library was not changed");
      }
      if (change.progress) change.progress(k, made);
      const TNewEntry e = change.entry(k);
      const TDIB& picture = e.picture;
      if (picture.Empty() || picture.BitDepth() != 8) {
        throw EWILError("New entry " + std::to_string(k) + " is not an 8-bit entry picture");
      }
      std::vector<uint8_t> header(static_cast<size_t>(EntryHeaderSize()));
      if (kind == TRangeKind::Repicture) {
        // The entry's own X and Y (and their copies) stay, as stored.
        const int32_t at = offsets_[change.start + k];
        if (at < 0 || data_.ReadAt(uint64_t(at), header.data(), header.size()) < header.size()) {
          throw EWILError("Entry " + std::to_string(change.start + k) +
                          " is damaged: its header is not in the file");
        }
        StoreU16(header.data(), uint16_t(picture.Width()));
        StoreU16(header.data() + 2, uint16_t(picture.Height()));
      } else {
        header = EntryRecord(OffSet == 4 ? 1 : 0, int16_t(picture.Width()),
                             int16_t(picture.Height()), e.x, e.y, nullptr, 0);
      }
      if (data.Size() + header.size() + picture.ImageSize() > uint64_t(INT32_MAX)) {
        throw EWILError("The library cannot grow past 2 GB: its index holds 32-bit offsets");
      }
      table.push_back(int32_t(data.Size()));
      data.Append(header.data(), header.size());
      data.Append(picture.PixelBuffer(), picture.ImageSize());
    }
    const int64_t shift = int64_t(data.Size()) - int64_t(tailStart);
    if (int64_t(fileSize) + shift > INT32_MAX) {
      throw EWILError("The library cannot grow past 2 GB: its index holds 32-bit offsets");
    }
    data.AppendCopy(data_, tailStart, fileSize - tailStart);  // the file ends with the tail
    for (int32_t j = firstKept; j < n; ++j) table.push_back(int32_t(offsets_[j] + shift));
    if (newCount != n) StoreCount(data, int32_t(newCount));

    // The index keeps its header; the table is new. A removal ends the file with the table;
    // otherwise whatever lay past the old table stays, as writing the table in place leaves it.
    RewriteFile& index = rewrite.Index();
    const uint64_t tableAt = kIndexHeaderSize + uint64_t(OffSet);
    index.AppendCopy(oldIndex, 0,
                     kind == TRangeKind::Remove ? std::min(oldIndex.Size(), tableAt)
                                                : oldIndex.Size());
    std::vector<uint8_t> slots(table.size() * 4);
    for (size_t i = 0; i < table.size(); ++i) StoreU32(slots.data() + 4 * i, uint32_t(table[i]));
    if (!slots.empty()) index.WriteAt(tableAt, slots.data(), slots.size());
    if (newCount != n) StoreCount(index, int32_t(newCount));

    if (change.stop && change.stop->load()) {
      throw ERangeStopped("Stopped before the new files were put in place: the library was not "
                          "changed");
    }
    rewrite.Commit();
    // Read back while the lock is still held, so what is remembered is what was written.
    data_ = FileStream::Open(FileName, FileStream::Mode::ReadWrite);
    ImageCount = int32_t(newCount);
    LoadIndex(indexFileName_);
    state_ = CurrentState();
  }
  if (change.progress) change.progress(made, made);
}

}  // namespace imagelib
