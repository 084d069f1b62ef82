// TWIL::RewriteRange: a whole range of entries changed in one rewrite, as PlanRangeRewrite
// (EntryLayout.h) lays it out. Where every kept entry lies before the range's bytes or after
// them (the usual case), the head and the tail are copied in chunks from the old file and the
// new entries written between them. Where not (entries stored out of order, or slots sharing
// bytes with the range), the entries are written one by one in index order, slots that shared
// bytes sharing them again. The old files stay as they are until the commit.

#include <algorithm>
#include <optional>
#include <string>

#include "ByteIO.h"
#include "EntryLayout.h"
#include "LibraryRewrite.h"
#include "WilFormat.h"
#include "mywil.h"

namespace imagelib {

namespace {

constexpr uint64_t kCountField = 44;
constexpr uint64_t kIndexHeaderSize = 48;
constexpr size_t kBatch = 1 << 20;
constexpr size_t kBackwardRead = 16 << 10;  // a sprite's record, mostly
filesafe::Message TooLarge() {
  return {TR_TEXT("imagelib", "The library cannot grow past 2 GB: its index holds 32-bit offsets")};
}

std::string Range(int32_t start, int32_t end) {
  return std::to_string(start) + ".." + std::to_string(end);
}

void StoreCount(RewriteFile& file, int32_t count) {
  uint8_t value[4];
  filesafe::StoreU32(value, uint32_t(count));
  file.WriteAt(kCountField, value, 4);
}

// The new data file, written in batches: entries of a few hundred bytes cost one write per
// megabyte, not one each.
class EntrySink {
 public:
  explicit EntrySink(RewriteFile& file) : file_(file) {}
  uint64_t Size() const { return file_.Size() + pending_.size(); }
  void Append(const uint8_t* bytes, size_t length) {
    pending_.insert(pending_.end(), bytes, bytes + length);
    if (pending_.size() >= kBatch) Flush();
  }
  void Copy(const FileStream& from, uint64_t offset, uint64_t length) {
    Flush();
    file_.AppendCopy(from, offset, length);
  }
  bool SharesBlocks() const { return file_.SharesBlocks(); }
  void Flush() {
    if (pending_.empty()) return;
    file_.Append(pending_.data(), pending_.size());
    pending_.clear();
  }

 private:
  RewriteFile& file_;
  std::vector<uint8_t> pending_;
};

}  // namespace

filesafe::Message TWIL::WriteRefusal() const {
  if (FileType == 2) {
    return {TR_TEXT("imagelib",
                    "This library (FileType 2) cannot be changed: its entries are 16-bit "
                    "run-length rows, which are not written here; only FileType 0 and FileType 1 "
                    "libraries are")};
  }
  if (FileType == 3) {
    return {TR_TEXT("imagelib",
                    "This library (.wis, FileType 3) cannot be changed: its entries and entry "
                    "table are not written here; only FileType 0 and FileType 1 libraries are")};
  }
  if (!IsOpen()) return {};
  if (pixelFormat_ == wpf24Bit) {
    return {TR_TEXT("imagelib",
                    "This library (FileColorCount 16777216) cannot be changed: the "
                    "layout of its 24-bit entries is not defined")};
  }
  if (readOnly_) {
    return {TR_TEXT("imagelib",
                    "The library \"%1\" is read-only: it can be viewed and "
                    "exported, but not changed"),
            FileName};
  }
  // A count the index does not back would put new slots outside the index's table; a
  // missing index or a cut data file would be rewritten from what could not be read.
  if (const filesafe::Message problem = IndexProblem(); !problem.empty()) {
    return {TR_TEXT("imagelib",
                    "%1. The library can be viewed and exported, but it cannot be changed."),
            problem};
  }
  return {};
}

void TWIL::CheckWritable() const {
  if (filesafe::Message refusal = WriteRefusal(); !refusal.empty()) {
    throw EWILError(std::move(refusal));
  }
}

void TWIL::CheckChangeable() const {
  CheckWritable();
  if (!IsOpen()) throw EWILError(TR_TEXT("imagelib", "No library is open"));
}

TWIL::Record TWIL::ReadRecord(int32_t index) {
  // Read ahead only where the next slot's entry follows this one; entries stored backwards
  // would otherwise read a whole window for each one.
  const bool forward = size_t(index) + 1 < offsets_.size() && offsets_[index + 1] > offsets_[index];
  const int32_t at = offsets_[index];
  const size_t headerSize = size_t(EntryHeaderSize());
  const uint64_t fileSize = data_.Size();
  if (at < 0 || uint64_t(at) + headerSize > fileSize) {
    throw EWILError(
        TR_TEXT("imagelib",
                "Entry %1 is damaged: its header is not in the file; nothing was written"),
        index);
  }
  Record r;
  r.at = uint64_t(at);
  const auto header = ReadData(r.at, headerSize, forward ? kBatch : kBackwardRead);
  r.header.assign(header.begin(), header.end());
  const int w = filesafe::LoadI16(r.header.data()), h = filesafe::LoadI16(r.header.data() + 2);
  r.pixels = w > 0 && h > 0 ? uint64_t(w) * uint64_t(h) * uint64_t(bytesPerPixel_) : 0;
  if (r.at + headerSize + r.pixels > fileSize) {
    throw EWILError(TR_TEXT("imagelib",
                            "Entry %1 is damaged: its pixels run past the end of the "
                            "file; nothing was written"),
                    index);
  }
  return r;
}

void TWIL::RewriteRange(const TRangeRewrite& change) {
  CheckChangeable();
  LibraryLock lock = LockForWriting();
  CheckChangeable();  // the library may have been read again
  RewriteRangeLocked(std::move(lock), change);
}

void TWIL::RewriteRangeLocked(LibraryLock lock, const TRangeRewrite& change) {
  const TRangeKind kind = change.kind;
  const bool insert = kind == TRangeKind::Insert;
  const int32_t n = ImageCount;
  if (insert ? change.start < 0 || change.start > n || change.count < 0
             : change.start < 0 || change.end < change.start || change.end >= n) {
    throw EWILError(TR_TEXT("imagelib", "Entries %1 are not in the library, which holds %2"),
                    Range(change.start, insert ? change.start : change.end), n);
  }
  const int32_t last = insert ? change.start - 1 : change.end;  // the slots given up
  const int64_t newCount = insert                       ? int64_t(n) + change.count
                           : kind == TRangeKind::Remove ? n - (last - change.start + 1)
                                                        : n;
  if (newCount > INT32_MAX)
    throw EWILError(TR_TEXT("imagelib", "The library cannot hold that many entries"));
  const int made = insert ? change.count : kind == TRangeKind::Remove ? 0 : last - change.start + 1;

  const uint64_t fileSize = data_.Size();
  const uint64_t firstEntryAt = uint64_t(kDataHeaderSize + OffSet + kPaletteBytes);
  const TRangePlan plan =
      PlanRangeRewrite(std::span<const int32_t>(offsets_.data(), size_t(n)), change.start, last,
                       made, firstEntryAt, fileSize, OffSet == 4);

  FileStream oldIndex = FileStream::Open(IndexPath(), FileStream::Mode::ReadOnly);
  const TEntryWalk walk(*this);  // the records of the range and the kept ones, read ahead
  LibraryRewrite rewrite(std::move(lock), DataPath(), IndexPath());
  EntrySink data(rewrite.Data());
  std::vector<int32_t> table;
  table.reserve(plan.slots.size());

  // Bytes of the old file: small ones through the read-ahead, large ones copied in the kernel.
  const auto copy = [&](uint64_t at, uint64_t length) {
    if (length >= kBatch) return data.Copy(data_, at, length);
    const auto bytes = ReadData(at, size_t(length), size_t(length));
    data.Append(bytes.data(), bytes.size());
  };
  const auto copyRecord = [&](int32_t i) {
    const Record r = ReadRecord(i);
    const uint64_t length = r.header.size() + r.pixels;
    if (data.Size() + length > uint64_t(INT32_MAX)) throw EWILError(TooLarge());
    table.push_back(int32_t(data.Size()));
    copy(r.at, length);
  };
  const auto writeNew = [&](int k) {
    if (change.stop && change.stop->load()) {
      throw ERangeStopped(
          TR_TEXT("imagelib", "Stopped before entry %1: the library was not changed"),
          change.start + k);
    }
    if (change.progress) change.progress(k, made);
    const TNewEntry e = change.entry(k);
    std::vector<uint8_t> header;
    std::optional<Record> old;
    if (kind == TRangeKind::Repicture || kind == TRangeKind::Reoffset) {
      old = ReadRecord(change.start + k);
      header = old->header;  // the entry's own offsets (and their copies) stay, as stored
    }
    const uint8_t* pixels = nullptr;
    uint64_t length = 0;
    if (kind == TRangeKind::Reoffset) {
      filesafe::StoreU16(header.data() + 4, uint16_t(e.x));
      filesafe::StoreU16(header.data() + 6, uint16_t(e.y));
      length = old->pixels;
    } else {
      const TDIB& picture = e.picture;
      if (picture.Empty() || picture.BitDepth() != 8 * bytesPerPixel_) {
        throw EWILError(TR_TEXT("imagelib", "New entry %1 is not a %2-bit entry picture"), k,
                        8 * bytesPerPixel_);
      }
      if (old) {
        filesafe::StoreU16(header.data(), uint16_t(picture.Width()));
        filesafe::StoreU16(header.data() + 2, uint16_t(picture.Height()));
      } else {
        header = EntryRecord(OffSet == 4 ? 1 : 0, int16_t(picture.Width()),
                             int16_t(picture.Height()), e.x, e.y, nullptr, 0);
      }
      pixels = picture.PixelBuffer();
      length = picture.ImageSize();
    }
    if (data.Size() + header.size() + length > uint64_t(INT32_MAX)) throw EWILError(TooLarge());
    table.push_back(int32_t(data.Size()));
    data.Append(header.data(), header.size());
    if (pixels) {
      data.Append(pixels, size_t(length));
    } else {
      copy(old->at + header.size(), length);
    }
  };

  data.Copy(data_, 0, plan.head);
  const std::vector<uint8_t> filler(size_t(plan.filler), 0);
  data.Append(filler.data(), filler.size());
  for (const TSlotSource& slot : plan.slots) {
    switch (slot.from) {
      case TSlotSource::From::Head:
      case TSlotSource::From::Tail:  // moved below, once the tail's shift is known
        table.push_back(offsets_[slot.index]);
        break;
      case TSlotSource::From::Copied:
        copyRecord(slot.index);
        break;
      case TSlotSource::From::Shared:
        table.push_back(table[size_t(slot.index)]);
        break;
      case TSlotSource::From::New:
        writeNew(slot.index);
        break;
    }
  }
  if (const std::optional<TKeptGap>& gap = plan.gap) {
    // Where the file system shares blocks between files, a few bytes of gap before the tail
    // (no slot points into them; every reader finds an entry through its slot) put the tail
    // at the same place within a block as in the old file, so its blocks are shared instead
    // of copied.
    constexpr uint64_t kBlock = RewriteFile::kShareBlock;
    if (data.SharesBlocks() && fileSize - gap->end >= 2 * kBlock) {
      const std::vector<uint8_t> pad((gap->end % kBlock + kBlock - data.Size() % kBlock) % kBlock);
      data.Append(pad.data(), pad.size());
    }
    const int64_t shift = int64_t(data.Size()) - int64_t(gap->end);
    if (int64_t(fileSize) + shift > INT32_MAX) throw EWILError(TooLarge());
    data.Copy(data_, gap->end, fileSize - gap->end);  // the file ends with the tail
    for (size_t i = 0; i < table.size(); ++i) {
      if (plan.slots[i].from == TSlotSource::From::Tail) table[i] = int32_t(table[i] + shift);
    }
  }
  data.Flush();
  if (newCount != n) StoreCount(rewrite.Data(), int32_t(newCount));

  // The index keeps its header; the table is new. A removal ends the file with the table;
  // otherwise whatever lay past the old table stays, as writing the table in place leaves it.
  RewriteFile& index = rewrite.Index();
  const uint64_t tableAt = kIndexHeaderSize + uint64_t(OffSet);
  index.AppendCopy(
      oldIndex, 0,
      kind == TRangeKind::Remove ? std::min(oldIndex.Size(), tableAt) : oldIndex.Size());
  std::vector<uint8_t> bytes(table.size() * 4);
  for (size_t i = 0; i < table.size(); ++i)
    filesafe::StoreU32(bytes.data() + 4 * i, uint32_t(table[i]));
  if (!bytes.empty()) index.WriteAt(tableAt, bytes.data(), bytes.size());
  if (newCount != n) StoreCount(index, int32_t(newCount));

  if (change.stop && change.stop->load()) {
    throw ERangeStopped(TR_TEXT(
        "imagelib", "Stopped before the new files were put in place: the library was not changed"));
  }
  CommitRewrite(rewrite, &oldIndex);
  // Read back while the lock is still held, so what is remembered is what was written.
  ImageCount = int32_t(newCount);
  LoadIndex(indexFileName_);
  state_ = CurrentState();
  if (change.progress) change.progress(made, made);
}

void TWIL::RewriteFiles(const TLibraryImage& image) {
  CheckChangeable();
  LibraryLock lock = LockForWriting();
  CheckChangeable();
  RewriteFilesLocked(std::move(lock), image);
}

void TWIL::RewriteFilesLocked(LibraryLock lock, const TLibraryImage& image) {
  const uint64_t fileSize = data_.Size();
  const TEntryWalk walk(*this);
  LibraryRewrite rewrite(std::move(lock), FileName, indexFileName_);
  EntrySink data(rewrite.Data());
  size_t own = 0;
  for (const TLibraryImage::Piece& p : image.data) {
    if (p.own) {
      if (own + p.length > image.bytes.size())
        throw EWILError(TR_TEXT("imagelib", "The bytes to write are incomplete"));
      data.Append(image.bytes.data() + own, size_t(p.length));
      own += size_t(p.length);
    } else if (p.from + p.length > fileSize) {
      throw EWILError(
          TR_TEXT("imagelib", "The library is shorter than expected; nothing was written"));
    } else if (p.length >= kBatch) {
      data.Copy(data_, p.from, p.length);
    } else {
      const auto bytes = ReadData(p.from, size_t(p.length), kBackwardRead);
      data.Append(bytes.data(), bytes.size());
    }
  }
  data.Flush();
  rewrite.Index().Append(image.index.data(), image.index.size());
  CommitRewrite(rewrite, nullptr);
  // Read back while the lock is still held, as RewriteRange does.
  ReadLibrary();
}

void TWIL::CommitRewrite(LibraryRewrite& rewrite, FileStream* oldIndex) {
  try {
    rewrite.Commit([&] {
      data_.Close();
      if (oldIndex) oldIndex->Close();
    });
  } catch (...) {
    // The library stays open on what is there now: the old files where the change was undone.
    try {
      data_ = FileStream::Open(DataPath(), FileStream::Mode::ReadWrite);
    } catch (const std::exception&) {
      // Left closed, as IsOpen() tells; the commit's own error is the one to report.
    }
    throw;
  }
  data_ = FileStream::Open(DataPath(), FileStream::Mode::ReadWrite);
}

}  // namespace imagelib
