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
#include "LayoutWriter.h"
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
  if (FileType == 3 && IsOpen() && !hairFound_) {
    return {TR_TEXT("imagelib",
                    "This library (.wis) cannot be changed: there is no Hair.wil beside it to "
                    "take its palette from")};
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
  const size_t headerSize = RecordHeaderSize();
  // A .wis file's entries end where its table begins.
  const uint64_t fileSize = FileType == 3 ? wisTableAt_ : data_.Size();
  Record r;
  if (FileType == 2 && at <= 0) {
    r.blank = true;
    r.header.assign(headerSize, 0);
    return r;
  }
  if (at < 0 || uint64_t(at) + headerSize > fileSize) {
    throw EWILError(
        TR_TEXT("imagelib",
                "Entry %1 is damaged: its header is not in the file; nothing was written"),
        index);
  }
  r.at = uint64_t(at);
  const auto header = ReadData(r.at, headerSize, forward ? kBatch : kBackwardRead);
  r.header.assign(header.begin(), header.end());
  if (FileType == 2) {
    r.pixels = 2 * uint64_t(std::max(filesafe::LoadI32(r.header.data() + 13), 0));
  } else if (FileType == 3) {
    r.pixels = lengths_[size_t(index)] >= int32_t(headerSize)
                   ? uint64_t(lengths_[size_t(index)]) - headerSize
                   : UINT64_MAX / 2;
  } else {
    const int w = filesafe::LoadI16(r.header.data()), h = filesafe::LoadI16(r.header.data() + 2);
    r.pixels = w > 0 && h > 0 ? uint64_t(w) * uint64_t(h) * uint64_t(bytesPerPixel_) : 0;
  }
  if (r.at + headerSize + r.pixels > fileSize) {
    throw EWILError(TR_TEXT("imagelib",
                            "Entry %1 is damaged: its pixels run past the end of the "
                            "file; nothing was written"),
                    index);
  }
  return r;
}

std::vector<uint8_t> TWIL::LayoutRecordOf(const TDIB& entry, int16_t x, int16_t y) const {
  if (FileType < 2) {
    return EntryRecord(OffSet == 4 ? 1 : 0, int16_t(entry.Width()), int16_t(entry.Height()), x, y,
                       entry.PixelBuffer(), entry.ImageSize());
  }
  return LayoutRecord(FileType, FileType == 2 ? 65536 : 256, EntryPixelsOf(entry, x, y));
}

TWIL::NewRecord TWIL::NewRangeRecord(const TRangeRewrite& change, int k) {
  const TRangeKind kind = change.kind;
  NewRecord n{change.entry(k), {}, {}, 0, std::nullopt};
  const TNewEntry& e = n.entry;
  std::optional<Record> old;
  if (kind == TRangeKind::Repicture || kind == TRangeKind::Reoffset) {
    old = ReadRecord(change.start + k);
    n.header = old->header;  // the entry's own offsets (and their copies) stay, as stored
  }
  if (kind == TRangeKind::Reoffset) {
    filesafe::StoreU16(n.header.data() + XyAt(), uint16_t(e.x));
    filesafe::StoreU16(n.header.data() + XyAt() + 2, uint16_t(e.y));
    n.length = old->pixels;
    n.oldPixelsAt = old->at + n.header.size();
  } else {
    const TDIB& picture = e.picture;
    if (picture.Empty() || picture.BitDepth() != 8 * bytesPerPixel_) {
      throw EWILError(TR_TEXT("imagelib", "New entry %1 is not a %2-bit entry picture"), k,
                      8 * bytesPerPixel_);
    }
    if (FileType >= 2) {
      const int16_t x = old ? filesafe::LoadI16(n.header.data() + XyAt()) : e.x;
      const int16_t y = old ? filesafe::LoadI16(n.header.data() + XyAt() + 2) : e.y;
      n.record = LayoutRecordOf(picture, x, y);
      n.header.clear();
    } else if (old) {
      filesafe::StoreU16(n.header.data(), uint16_t(picture.Width()));
      filesafe::StoreU16(n.header.data() + 2, uint16_t(picture.Height()));
    } else {
      n.header = EntryRecord(OffSet == 4 ? 1 : 0, int16_t(picture.Width()),
                             int16_t(picture.Height()), e.x, e.y, nullptr, 0);
    }
    if (n.record.empty()) n.length = picture.ImageSize();
  }
  return n;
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

  // A .wis file's entries end where its table begins: the tail copied ends there too, and a new
  // table follows. FileType 2 entries follow a header of at most 56 bytes, .wis entries
  // whatever comes first.
  const bool wis = FileType == 3;
  const uint64_t fileSize = wis ? wisTableAt_ : data_.Size();
  uint64_t firstEntryAt = uint64_t(kDataHeaderSize + OffSet + kPaletteBytes);
  if (FileType >= 2) {
    firstEntryAt = wis ? fileSize : uint64_t(kDataHeaderSize);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t o = offsets_[size_t(i)];
      if (o > 0 || (wis && o == 0)) firstEntryAt = std::min(firstEntryAt, uint64_t(o));
    }
  }
  const TRangePlan plan =
      PlanRangeRewrite(std::span<const int32_t>(offsets_.data(), size_t(n)), change.start, last,
                       made, firstEntryAt, fileSize, OffSet == 4);

  FileStream oldIndex;
  if (!wis) oldIndex = FileStream::Open(IndexPath(), FileStream::Mode::ReadOnly);
  const TEntryWalk walk(*this);  // the records of the range and the kept ones, read ahead
  // A .wis file has no index: the rewrite's second file is made and dropped unused.
  const std::filesystem::path indexPath =
      wis ? ResolvedPath(DataPath()).parent_path() /
                filesafe::PathFromText(FileBaseName(FileName) + ".WIX")
          : IndexPath();
  LibraryRewrite rewrite(std::move(lock), DataPath(), indexPath);
  EntrySink data(rewrite.Data());
  std::vector<int32_t> table;
  std::vector<uint32_t> lengths;  // each slot's record length, for a .wis file's table
  table.reserve(plan.slots.size());

  // Bytes of the old file: small ones through the read-ahead, large ones copied in the kernel.
  const auto copy = [&](uint64_t at, uint64_t length) {
    if (length >= kBatch) return data.Copy(data_, at, length);
    const auto bytes = ReadData(at, size_t(length), size_t(length));
    data.Append(bytes.data(), bytes.size());
  };
  const auto copyRecord = [&](int32_t i) {
    const Record r = ReadRecord(i);
    if (r.blank) {
      table.push_back(offsets_[size_t(i)]);
      lengths.push_back(0);
      return;
    }
    const uint64_t length = r.header.size() + r.pixels;
    if (data.Size() + length > uint64_t(INT32_MAX)) throw EWILError(TooLarge());
    table.push_back(int32_t(data.Size()));
    lengths.push_back(uint32_t(length));
    copy(r.at, length);
  };
  const auto writeNew = [&](int k) {
    if (change.stop && change.stop->load()) {
      throw ERangeStopped(
          TR_TEXT("imagelib", "Stopped before entry %1: the library was not changed"),
          change.start + k);
    }
    if (change.progress) change.progress(k, made);
    const NewRecord n = NewRangeRecord(change, k);
    const uint64_t total = n.header.size() + n.length + n.record.size();
    if (data.Size() + total > uint64_t(INT32_MAX)) throw EWILError(TooLarge());
    table.push_back(int32_t(data.Size()));
    lengths.push_back(uint32_t(total));
    data.Append(n.header.data(), n.header.size());
    if (!n.record.empty()) {
      data.Append(n.record.data(), n.record.size());
    } else if (!n.oldPixelsAt) {
      data.Append(n.entry.picture.PixelBuffer(), size_t(n.length));
    } else if (n.length > 0) {
      copy(*n.oldPixelsAt, n.length);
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
        lengths.push_back(wis ? uint32_t(lengths_[size_t(slot.index)]) : 0);
        break;
      case TSlotSource::From::Copied:
        copyRecord(slot.index);
        break;
      case TSlotSource::From::Shared:
        table.push_back(table[size_t(slot.index)]);
        lengths.push_back(lengths[size_t(slot.index)]);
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
  if (wis) {
    // The entry table after the entries.
    const std::vector<uint8_t> records = WisTableBytes(table, lengths, data.Size());
    data.Append(records.data(), records.size());
    data.Flush();
  } else {
    data.Flush();
    if (newCount != n && FileType < 2) StoreCount(rewrite.Data(), int32_t(newCount));
    WriteRangeIndex(rewrite.Index(), oldIndex, table, kind == TRangeKind::Remove, newCount);
  }
  if (change.stop && change.stop->load()) {
    throw ERangeStopped(TR_TEXT(
        "imagelib", "Stopped before the new files were put in place: the library was not changed"));
  }
  CommitRewrite(rewrite, wis ? nullptr : &oldIndex, wis);
  // Read back while the lock is still held, so what is remembered is what was written.
  ImageCount = int32_t(newCount);
  if (wis) {
    LoadWisTable();
  } else {
    LoadIndex(indexFileName_);
  }
  state_ = CurrentState();
  if (change.progress) change.progress(made, made);
}

void TWIL::WriteRangeIndex(RewriteFile& index, FileStream& oldIndex,
                           const std::vector<int32_t>& table, bool removal, int64_t newCount) {
  // The index keeps its header; the table is new. A removal ends the file with the table;
  // otherwise whatever lay past the old table stays, as writing the table in place leaves it.
  // FileType 2: the slot count at 20, the leading skipped slots kept before the table.
  const uint64_t tableAt =
      FileType == 2 ? 24 + 4 * uint64_t(OffSet) : kIndexHeaderSize + uint64_t(OffSet);
  index.AppendCopy(oldIndex, 0, removal ? std::min(oldIndex.Size(), tableAt) : oldIndex.Size());
  std::vector<uint8_t> bytes(table.size() * 4);
  for (size_t i = 0; i < table.size(); ++i)
    filesafe::StoreU32(bytes.data() + 4 * i, uint32_t(table[i]));
  if (!bytes.empty()) index.WriteAt(tableAt, bytes.data(), bytes.size());
  if (FileType == 2) {
    uint8_t value[4];
    filesafe::StoreU32(value, uint32_t(newCount + OffSet));
    index.WriteAt(20, value, 4);
  } else if (newCount != ImageCount) {
    StoreCount(index, int32_t(newCount));
  }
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
  const bool wis = FileType == 3;
  // A .wis file has no index: the rewrite's second file is made and dropped unused.
  LibraryRewrite rewrite(std::move(lock), FileName,
                         wis ? ResolvedPath(DataPath()).parent_path() /
                                   filesafe::PathFromText(FileBaseName(FileName) + ".WIX")
                             : filesafe::PathFromText(indexFileName_));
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
  if (!wis) rewrite.Index().Append(image.index.data(), image.index.size());
  CommitRewrite(rewrite, nullptr, wis);
  // Read back while the lock is still held, as RewriteRange does.
  ReadLibrary();
}

void TWIL::CommitRewrite(LibraryRewrite& rewrite, FileStream* oldIndex, bool dataOnly) {
  try {
    const auto closeOld = [&] {
      data_.Close();
      if (oldIndex) oldIndex->Close();
    };
    if (dataOnly) {
      rewrite.CommitDataOnly(closeOld);
    } else {
      rewrite.Commit(closeOld);
    }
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
