// The operations of TWIL that change a library: appends, replacing an entry's picture, and
// offsets. Appends write the entry and its index slot before the counts, so a failure leaves
// a library that opens with its old entries; a replacement that changes the entry's size
// rewrites both files through LibraryRewrite.

#include <cstring>
#include <string>

#include "ByteIO.h"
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

void TWIL::CheckWritable() const {
  if (FileType == 2 || FileType == 3) {
    throw EWILError("This library (FileType " + std::to_string(FileType) +
                    ") cannot be changed: only FileType 0 and FileType 1 libraries are written");
  }
  if (!IsOpen()) return;
  if (pixelFormat_ == wpf24Bit) {
    throw EWILError(
        "This library (FileColorCount 16777216) cannot be changed: the layout of its 24-bit "
        "entries is not defined");
  }
  if (readOnly_) {
    throw EWILError("The library \"" + FileName +
                    "\" is read-only: it can be viewed and exported, but not changed");
  }
  // A count the index does not back would put new slots outside the index's table.
  if (ImageCount < 0 || size_t(ImageCount) > offsets_.size()) {
    throw EWILError("The library \"" + FileName + "\" is damaged: its header counts " +
                    std::to_string(ImageCount) + " entries and its index lists " +
                    std::to_string(offsets_.size()) + ", so it cannot be changed");
  }
}

LibraryLock TWIL::LockForWriting() {
  ForgetReadAhead();  // what is read after a change must be what the change left
  for (int attempt = 1;; ++attempt) {
    {
      LibraryLock lock = LibraryLock::Acquire(FileName);
      if (IsCurrent() && CurrentState() == state_) return lock;
    }
    // Another program changed the library since it was read.
    Close();
    Open();
    if (OnReopened) OnReopened();
    if (!FollowChanges || !IsOpen() || attempt == kLockAttempts) {
      // What was asked refers to entries that may no longer be there.
      throw EWILError("The library \"" + FileName +
                      "\" was changed by another program. It has been read again and nothing "
                      "was written; check the entry and try again.");
    }
    CheckWritable();
  }
}

int32_t TWIL::EntryOffset(int32_t index) const {
  if (index < 0 || index >= ImageCount || size_t(index) >= offsets_.size()) {
    throw EWILError("Entry " + std::to_string(index) + " is not in the library");
  }
  return offsets_[index];
}

void TWIL::AppendEntry(const LibraryLock&, int16_t width, int16_t height, int16_t x, int16_t y,
                       const uint8_t* pixels, size_t length) {
  const uint64_t entryOffset = data_.Size();
  if (entryOffset + EntryHeaderSize() + length > uint64_t(INT32_MAX)) {
    throw EWILError("The library cannot grow past 2 GB: its index holds 32-bit offsets");
  }
  const std::vector<uint8_t> bytes =
      EntryRecord(OffSet == 4 ? 1 : 0, width, height, x, y, pixels, length);

  FileStream index = FileStream::Open(indexFileName_, FileStream::Mode::ReadWrite);
  const int32_t count = ImageCount + 1;
  uint8_t value[4];
  data_.WriteAt(entryOffset, bytes.data(), bytes.size());
  StoreU32(value, uint32_t(entryOffset));
  index.WriteAt(kIndexHeaderSize + uint64_t(OffSet) + 4 * uint64_t(ImageCount), value, 4);
  StoreU32(value, uint32_t(count));
  index.WriteAt(kCountField, value, 4);
  index.Finish();
  data_.WriteAt(kCountField, value, 4);
  ImageCount = count;
  // The table follows the files, so the next change is checked against them.
  offsets_.resize(size_t(count) - 1);
  offsets_.push_back(int32_t(entryOffset));
  state_ = CurrentState();
}

bool TWIL::AppendPicture(const TDIB& picture, int16_t x, int16_t y) {
  lastError_.clear();
  if (picture.Width() < 2 || picture.Height() < 2) return AppendEmpty();
  try {
    CheckWritable();
    if (!IsOpen()) return true;
    const LibraryLock lock = LockForWriting();
    const TDIB entry = PrepareEntryPicture(picture, pixelFormat_, paletteTable_);
    AppendEntry(lock, int16_t(entry.Width()), int16_t(entry.Height()), x, y, entry.PixelBuffer(),
                entry.ImageSize());
    return true;
  } catch (const std::exception& e) {
    lastError_ = e.what();
    return false;
  }
}

bool TWIL::AppendEmpty() {
  lastError_.clear();
  try {
    CheckWritable();
    if (!IsOpen()) return true;
    const LibraryLock lock = LockForWriting();
    // One black pixel of the library's own size, so it reads back without touching the next entry.
    const std::vector<uint8_t> pixel(size_t(bytesPerPixel_), 0);
    AppendEntry(lock, 1, 1, 1, 1, pixel.data(), pixel.size());
    return true;
  } catch (const std::exception& e) {
    lastError_ = e.what();
    return false;
  }
}

bool TWIL::ReplacePicture(int32_t index, const TDIB& picture) {
  CheckWritable();
  if (!IsOpen()) return false;
  LibraryLock lock = LockForWriting();
  const TDIB entry = PrepareEntryPicture(picture, pixelFormat_, paletteTable_);
  const int32_t offset = EntryOffset(index);
  uint8_t header[4];
  if (offset < 0 || data_.ReadAt(uint64_t(offset), header, 4) < 4) {
    throw EWILError("Entry " + std::to_string(index) +
                    " is damaged: its header is not in the file");
  }
  const int oldWidth = LoadI16(header), oldHeight = LoadI16(header + 2);
  if (entry.Width() == oldWidth && entry.Height() == oldHeight) {
    data_.WriteAt(uint64_t(offset) + EntryHeaderSize(), entry.PixelBuffer(), entry.ImageSize());
    return true;
  }
  RewriteWithEntry(std::move(lock), index, oldWidth, oldHeight, entry);
  return true;
}

void TWIL::RewriteWithEntry(LibraryLock lock, int32_t index, int oldWidth, int oldHeight,
                            const TDIB& entry) {
  const uint64_t fileSize = data_.Size();
  const uint64_t start = uint64_t(offsets_[index]);
  const uint64_t bpp = uint64_t(bytesPerPixel_);
  const uint64_t oldPixels =
      oldWidth > 0 && oldHeight > 0 ? uint64_t(oldWidth) * uint64_t(oldHeight) * bpp : 0;
  const uint64_t oldEnd = std::min(fileSize, start + EntryHeaderSize() + oldPixels);
  const int64_t shift = int64_t(entry.ImageSize()) - int64_t(oldPixels);
  if (fileSize + uint64_t(std::max<int64_t>(shift, 0)) > uint64_t(INT32_MAX)) {
    throw EWILError("The library cannot grow past 2 GB: its index holds 32-bit offsets");
  }

  std::vector<uint8_t> header(size_t(EntryHeaderSize()), 0);
  data_.ReadAt(start, header.data(), header.size());  // X, Y (and their copies) stay
  StoreU16(header.data(), uint16_t(entry.Width()));
  StoreU16(header.data() + 2, uint16_t(entry.Height()));

  const FileStream oldIndex = FileStream::Open(indexFileName_, FileStream::Mode::ReadOnly);
  {
    LibraryRewrite rewrite(std::move(lock), FileName, indexFileName_);
    RewriteFile& data = rewrite.Data();
    data.AppendCopy(data_, 0, start);
    data.Append(header.data(), header.size());
    data.Append(entry.PixelBuffer(), entry.ImageSize());
    data.AppendCopy(data_, oldEnd, fileSize - oldEnd);

    // Every later entry moves by the change in size, as the index lists them.
    RewriteFile& ix = rewrite.Index();
    ix.AppendCopy(oldIndex, 0, oldIndex.Size());
    const size_t last = std::min<size_t>(size_t(std::max(ImageCount, 0)), offsets_.size());
    std::vector<uint8_t> slots;
    for (size_t i = size_t(index) + 1; i < last; ++i) {
      uint8_t value[4];
      StoreU32(value, uint32_t(int64_t(offsets_[i]) + shift));
      slots.insert(slots.end(), value, value + 4);
    }
    if (!slots.empty()) {
      ix.WriteAt(kIndexHeaderSize + uint64_t(OffSet) + 4 * (uint64_t(index) + 1), slots.data(),
                 slots.size());
    }
    rewrite.Commit();
    // Read back while the lock is still held, so what is remembered is what was written.
    data_ = FileStream::Open(FileName, FileStream::Mode::ReadWrite);
    LoadIndex(indexFileName_);
    state_ = CurrentState();
  }
}

void TWIL::WriteEntryField(int32_t index, int field, int16_t value) {
  CheckWritable();
  if (!IsOpen()) return;
  const LibraryLock lock = LockForWriting();
  const int32_t offset = EntryOffset(index);
  if (offset < 0 || uint64_t(offset) + EntryHeaderSize() > data_.Size()) {
    throw EWILError("Entry " + std::to_string(index) +
                    " is damaged: its header is not in the file");
  }
  uint8_t bytes[2];
  StoreU16(bytes, uint16_t(value));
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
