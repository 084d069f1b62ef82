// The operations of TWIL that change a library: appends, replacing an entry's picture, and
// offsets. Appends write the entry and its index slot before the counts, so a failure leaves
// a library that opens with its old entries; a replacement that changes the entry's size
// rewrites both files through LibraryRewrite.

#include <cstring>
#include <string>

#include "ByteIO.h"
#include "EntryLayout.h"
#include "EntryPicture.h"
#include "LibraryRewrite.h"
#include "WilFormat.h"
#include "mywil.h"

namespace imagelib {

namespace {
constexpr uint64_t kCountField = 44;
constexpr int kIndexHeaderSize = 48;
constexpr int kLockAttempts = 5;
}  // namespace

LibraryLock TWIL::LockForWriting() {
  ForgetReadAhead();  // what is read after a change must be what the change left
  for (int attempt = 1;; ++attempt) {
    {
      LibraryLock lock = LibraryLock::Acquire(DataPath());
      if (IsCurrent() && CurrentState() == state_) return lock;
    }
    // Another program changed the library since it was read.
    Close();
    Open();
    if (OnReopened) OnReopened();
    if (!FollowChanges || !IsOpen() || attempt == kLockAttempts) {
      // What was asked refers to entries that may no longer be there.
      throw EWILError(TR_TEXT("imagelib",
                              "The library \"%1\" was changed by another program. "
                              "It has been read again and nothing was written; "
                              "check the entry and try again."),
                      FileName);
    }
    CheckWritable();
  }
}

int32_t TWIL::EntryOffset(int32_t index) const {
  if (index < 0 || index >= ImageCount || size_t(index) >= offsets_.size()) {
    throw EWILError(TR_TEXT("imagelib", "Entry %1 is not in the library"), index);
  }
  return offsets_[index];
}

void TWIL::AppendRecords(const LibraryLock&, const std::vector<std::vector<uint8_t>>& records) {
  const uint64_t first = data_.Size();
  uint64_t total = 0;
  for (const auto& r : records) total += r.size();
  if (first + total > uint64_t(INT32_MAX)) {
    throw EWILError(
        TR_TEXT("imagelib", "The library cannot grow past 2 GB: its index holds 32-bit offsets"));
  }
  // Entries and slots first, the counts last: until the counts are written the library
  // reads as before, so a failure or a kill in between changes nothing a reader sees.
  FileStream index = FileStream::Open(IndexPath(), FileStream::Mode::ReadWrite);
  std::vector<uint8_t> bytes, slots;
  bytes.reserve(size_t(total));
  uint64_t at = first;
  for (const auto& r : records) {
    bytes.insert(bytes.end(), r.begin(), r.end());
    uint8_t value[4];
    filesafe::StoreU32(value, uint32_t(at));
    slots.insert(slots.end(), value, value + 4);
    at += r.size();
  }
  data_.WriteAt(first, bytes.data(), bytes.size());
  index.WriteAt(kIndexHeaderSize + uint64_t(OffSet) + 4 * uint64_t(ImageCount), slots.data(),
                slots.size());
  const int32_t count = ImageCount + int32_t(records.size());
  uint8_t value[4];
  filesafe::StoreU32(value, uint32_t(count));
  index.WriteAt(kCountField, value, 4);
  index.Finish();
  data_.WriteAt(kCountField, value, 4);
  ImageCount = count;
  // The table follows the files, so the next change is checked against them.
  offsets_.resize(size_t(count) - records.size());
  for (uint64_t o = first; const auto& r : records) {
    offsets_.push_back(int32_t(o));
    o += r.size();
  }
  state_ = CurrentState();
}

std::vector<uint8_t> TWIL::RecordOf(const TDIB& entry, int16_t x, int16_t y) const {
  return EntryRecord(OffSet == 4 ? 1 : 0, int16_t(entry.Width()), int16_t(entry.Height()), x, y,
                     entry.PixelBuffer(), entry.ImageSize());
}

bool TWIL::AppendPictures(const std::vector<TDIB>& pictures, int16_t x, int16_t y) {
  lastError_.clear();
  try {
    CheckWritable();
    if (!IsOpen()) return true;
    LibraryLock lock = LockForWriting();
    if (FileType >= 2) {
      // Run-length and .wis entries have no room to grow in place, and a .wis file's table
      // follows its entries: the new entries go in through one rewrite at the end.
      std::vector<TNewEntry> entries;
      for (const TDIB& picture : pictures) {
        if (picture.Width() < 2 || picture.Height() < 2) {
          TNewEntry blank{{}, 1, 1};
          blank.picture.SetChannelMasks(bytesPerPixel_ == 2 ? kMasks565 : kMasks888);
          blank.picture.Resize(1, 1, 8 * bytesPerPixel_);  // black (palette index 0)
          blank.picture.ColorTableRef() = paletteTable_;
          entries.push_back(std::move(blank));
        } else {
          entries.push_back({PrepareEntryPicture(picture, pixelFormat_, paletteTable_), x, y});
        }
      }
      TRangeRewrite change;
      change.kind = TRangeKind::Insert;
      change.start = ImageCount;
      change.count = int32_t(entries.size());
      change.entry = [&](int k) { return entries[size_t(k)]; };
      RewriteRangeLocked(std::move(lock), change);
      return true;
    }
    std::vector<std::vector<uint8_t>> records;
    for (const TDIB& picture : pictures) {
      if (picture.Width() < 2 || picture.Height() < 2) {
        // One black pixel of the library's own size, so it reads back without touching the
        // next entry.
        const std::vector<uint8_t> pixel(size_t(bytesPerPixel_), 0);
        records.push_back(EntryRecord(OffSet == 4 ? 1 : 0, 1, 1, 1, 1, pixel.data(), pixel.size()));
      } else {
        records.push_back(
            RecordOf(PrepareEntryPicture(picture, pixelFormat_, paletteTable_), x, y));
      }
    }
    AppendRecords(lock, records);
    return true;
  } catch (const std::exception& e) {
    lastError_ = filesafe::MessageOf(e);
    return false;
  }
}

bool TWIL::AppendPicture(const TDIB& picture, int16_t x, int16_t y) {
  return AppendPictures({picture}, x, y);
}

bool TWIL::AppendEmpty() {
  return AppendPictures({TDIB()}, 1, 1);
}

bool TWIL::SharesBytes(int32_t index) const {
  return AnySlotShared(std::span<const int32_t>(offsets_.data(), size_t(ImageCount)), index, index);
}

bool TWIL::ReplacePicture(int32_t index, const TDIB& picture) {
  CheckWritable();
  if (!IsOpen()) return false;
  LibraryLock lock = LockForWriting();
  const TDIB entry = PrepareEntryPicture(picture, pixelFormat_, paletteTable_);
  const int32_t offset = EntryOffset(index);
  const auto rewrite = [&] {
    TRangeRewrite change;
    change.kind = TRangeKind::Repicture;
    change.start = index;
    change.end = index;
    change.entry = [&](int) { return TNewEntry{entry}; };
    RewriteRangeLocked(std::move(lock), change);
    return true;
  };
  // Encoded entries change length with their pixels: always rewritten.
  if (FileType >= 2) return rewrite();
  uint8_t header[4];
  if (offset < 0 || data_.ReadAt(uint64_t(offset), header, 4) < 4) {
    throw EWILError(TR_TEXT("imagelib", "Entry %1 is damaged: its header is not in the file"),
                    index);
  }
  if (entry.Width() == filesafe::LoadI16(header) &&
      entry.Height() == filesafe::LoadI16(header + 2) && !SharesBytes(index)) {
    data_.WriteAt(uint64_t(offset) + EntryHeaderSize(), entry.PixelBuffer(), entry.ImageSize());
    return true;
  }
  // A new size moves the entries after it; shared bytes must stay the other slot's.
  return rewrite();
}

void TWIL::WriteEntryField(int32_t index, int field, int16_t value) {
  CheckWritable();
  if (!IsOpen()) return;
  LibraryLock lock = LockForWriting();
  const int32_t offset = EntryOffset(index);
  // A FileType 2 blank has no bytes: it gets a record of its own, of no pixels.
  const bool blank = FileType == 2 && offset <= 0;
  if (!blank && (offset < 0 || uint64_t(offset) + RecordHeaderSize() > data_.Size())) {
    throw EWILError(TR_TEXT("imagelib", "Entry %1 is damaged: its header is not in the file"),
                    index);
  }
  field += int(XyAt()) - 4;  // a .wis header holds X and Y four bytes later
  if (blank || SharesBytes(index)) {
    // The other slots keep their offsets: this one gets bytes of its own.
    uint8_t xy[4] = {0, 0, 0, 0};
    if (!blank) data_.ReadAt(uint64_t(offset) + XyAt(), xy, 4);
    filesafe::StoreU16(xy + field - XyAt(), uint16_t(value));
    TRangeRewrite change;
    change.kind = TRangeKind::Reoffset;
    change.start = index;
    change.end = index;
    change.entry = [&](int) {
      return TNewEntry{{}, filesafe::LoadI16(xy), filesafe::LoadI16(xy + 2)};
    };
    return RewriteRangeLocked(std::move(lock), change);
  }
  uint8_t bytes[2];
  filesafe::StoreU16(bytes, uint16_t(value));
  data_.WriteAt(uint64_t(offset) + field, bytes, 2);
}

bool TWIL::SetEntryX(int32_t index, int16_t x) {
  WriteEntryField(index, 4, x);
  return true;
}

bool TWIL::SetEntryY(int32_t index, int16_t y) {
  WriteEntryField(index, 6, y);
  return true;
}

}  // namespace imagelib
