#pragma once
// TWIL: opens an image library (.wil + .wix, or .wis with Hair.wil), recognises its
// layout, loads its index and palette and decodes entries into one shared picture.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DIB.h"
#include "FileNames.h"
#include "LibraryImage.h"
#include "LibraryLock.h"
#include "Message.h"
#include "PathText.h"
#include "RangeRewrite.h"

namespace imagelib {

enum TLibType { ltLoadBmp = 0, ltLoadMemory = 1, ltLoadMunual = 2, ltUseCache = 3 };

// The pixel format of a library's raw entries, chosen from its FileColorCount.
enum TWilPixelFormat { wpf8Bit = 0, wpf16Bit = 1, wpf24Bit = 2, wpf32Bit = 3 };

// What the last decode found, for callers that check a library as a whole.
enum class TDecodeStatus { Ok, Empty, OverLimit, Damaged, OutOfRange };

class EWILError : public filesafe::Error {
 public:
  using filesafe::Error::Error;
};

// Prepares the working DIB and the shared picture for a pixel format; other codes change nothing.
void ApplyPixelFormat(TDIB& dib, int code, TDIB& bitmap);
// File name without folder and extension, cut before the extension's first occurrence.
std::string FileBaseName(const std::string& fileName);

class TEntryWalk;
class LibraryRewrite;
class RewriteFile;

class TWIL {
 public:
  static constexpr int kMaxRawSide = 2000;  // FileType 0, 1 and 3
  static constexpr int kMaxRleSide = 1000;  // FileType 2

  TWIL();

  std::string FileName;
  int32_t ImageCount = 0;
  TLibType LibType = ltLoadBmp;
  int32_t px = 0;
  int32_t py = 0;
  int32_t OffSet = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t FileType = 0;
  int32_t FileColorCount = 0;

  // Receives the " 不存在." warning of Open, and what a path that is no file is instead.
  std::function<void(const filesafe::Message&)> OnWarning;
  // Called when a change found that another program had changed the library since it was
  // read: the component has read it again, so views of it should be refreshed.
  std::function<void()> OnReopened;
  // What a change does when another program changed the library since it was read. Unset
  // (the editor): it is refused, since the entry the user chose from what was shown may have
  // moved. Set (wiltool, whose command names entries of the library as it is): it is made
  // to the library as it now is.
  bool FollowChanges = false;

  void Open();
  void Close();
  bool IsOpen() const { return data_.IsOpen(); }
  // Opened for reading only, since the file may not be written: every change is refused.
  bool ReadOnly() const { return readOnly_; }
  void LoadIndex(const std::string& indexFileName);
  void LoadPalette();
  void LoadWisTable();

  // The shared picture, valid until the next decode; nothing unless LibType is ltLoadBmp.
  const TDIB* GetBitmap(int32_t index);
  const TDIB& DecodeEntry(int32_t index);
  TDecodeStatus LastDecodeStatus() const { return status_; }

  // Changing the library (FileType 0 and 1 libraries of 8, 16 or 32 bits; others are refused
  // with EWILError and nothing is written). Appends return false on an error, with the
  // reason in LastError(); the others let errors reach the caller.
  bool AppendPicture(const TDIB& picture, int16_t x, int16_t y);
  // Several pictures appended as one change, each as AppendPicture would (offsets X, Y).
  bool AppendPictures(const std::vector<TDIB>& pictures, int16_t x, int16_t y);
  bool AppendEmpty();
  bool ReplacePicture(int32_t index, const TDIB& picture);
  bool SetEntryX(int32_t index, int16_t x);
  bool SetEntryY(int32_t index, int16_t y);
  const filesafe::Message& LastError() const { return lastError_; }
  // A whole range changed in one rewrite of both files (FileType 0 and 1 libraries; others
  // are refused with EWILError before anything is written). Every entry outside the range
  // reads as before, however the entries are stored. Errors reach the caller and leave the
  // library as it was; so does a stop (ERangeStopped). Afterwards the component holds the
  // new index and count.
  void RewriteRange(const TRangeRewrite& change);
  // Both files written anew as `image` tells them over the current data file, in one rewrite
  // like RewriteRange's (refused the same way); afterwards the library is read again.
  void RewriteFiles(const TLibraryImage& image);
  // Leaves out the bytes of the data file that no slot lists (what other tools' edits leave
  // behind), in one rewrite like RewriteFiles'; entries keep their stored order and slots that
  // share bytes still share them. FileType 0, 1 and 2 libraries whose every listed entry lies
  // wholly in the file; EWILError otherwise, before anything is written. Returns the bytes
  // saved; nothing is written when there is nothing to save.
  uint64_t Compact();
  // Why the open library cannot be changed (its layout, its pixel format, read-only, a
  // damaged count), naming what and why; empty when it can be.
  filesafe::Message WriteRefusal() const;
  // EWILError unless a library is open and can be changed.
  void CheckChangeable() const;

  // How many entries can be read: the header's count where the index lists them all, else
  // as many as it lists. Whatever walks a library's entries stops here, never at a damaged
  // count of billions.
  int32_t ListedCount() const;
  // What is wrong with the library's index (or a .wis file's entry table), naming the file;
  // empty when nothing is.
  filesafe::Message IndexProblem() const;

  const std::string& IndexFileName() const { return indexFileName_; }
  // The two as paths (the names are UTF-8 text on every platform).
  std::filesystem::path DataPath() const { return filesafe::PathFromText(FileName); }
  std::filesystem::path IndexPath() const { return filesafe::PathFromText(indexFileName_); }
  // For the editing operations that write the files themselves.
  FileStream& DataFile() { return data_; }
  const std::array<uint8_t, 1024>& Palette() const { return palette_; }
  const ColorTable& PaletteTable() const { return paletteTable_; }
  // Data-file offset of each entry that the index lists (entry i at [i]).
  const std::vector<int32_t>& EntryOffsets() const { return offsets_; }
  int PixelFormat() const { return pixelFormat_; }
  int BytesPerPixel() const { return bytesPerPixel_; }

 private:
  friend class TEntryWalk;

  // Bytes [offset, offset + length) of the data file (fewer where it ends), from the
  // read-ahead window when it holds them, else read with at least `ahead` bytes.
  std::span<const uint8_t> ReadData(uint64_t offset, size_t length, size_t ahead);
  // How much to read for an entry whose first bytes are not in the window.
  size_t ReadAheadFor(int32_t index) const;
  void ForgetReadAhead() { windowLength_ = 0; }
  void ChoosePixelFormat(int32_t colorCount);
  void SetPalette(const uint8_t* bytes, size_t len);
  void StoreOffsets(int32_t index, int16_t x, int16_t y);
  void DecodeRaw(int32_t index);
  void DecodeWis(int32_t index);
  void DecodeRleRows(int32_t index);
  void MakeEmpty(TDecodeStatus status);
  // Whether an entry of this size is drawn: larger than the limit keeps the previous
  // picture, no pixels make it empty.
  bool SizeIsDecoded(int width, int height, int limit);
  void CheckWritable() const;
  // What Open does once the data file is open: layout, index and palette.
  void ReadLibrary();
  void OpenDataFile();
  // Whether the open data file is still the file at FileName, with no rewrite of it half done.
  bool IsCurrent() const;
  // The library's lock, once the library is known to be as it was read; otherwise the
  // library is read again, and the change refused (or, with FollowChanges, locked anew).
  LibraryLock LockForWriting();
  int EntryHeaderSize() const { return 8 + (OffSet == 4 ? 4 : 0); }
  // The header of a stored record in this layout, and where its X and Y lie in it.
  size_t RecordHeaderSize() const {
    return FileType == 2 ? 17 : FileType == 3 ? 12 : size_t(EntryHeaderSize());
  }
  size_t XyAt() const { return FileType == 3 ? 8 : 4; }
  // An entry's record in this layout, from a picture in the library's entry format.
  std::vector<uint8_t> LayoutRecordOf(const TDIB& entry, int16_t x, int16_t y) const;
  int32_t EntryOffset(int32_t index) const;
  // Entry records appended in place under the lock held: entries and slots, then counts.
  void AppendRecords(const LibraryLock& held, const std::vector<std::vector<uint8_t>>& records);
  std::vector<uint8_t> RecordOf(const TDIB& entry, int16_t x, int16_t y) const;
  void WriteEntryField(int32_t index, int field, int16_t value);
  void RewriteRangeLocked(LibraryLock lock, const TRangeRewrite& change);
  // Commits a rewrite with this library's own handles on the old files closed meanwhile,
  // and opens the data file again, whether the commit was made or undone.
  void CommitRewrite(LibraryRewrite& rewrite, FileStream* oldIndex, bool dataOnly = false);
  void RewriteFilesLocked(LibraryLock lock, const TLibraryImage& image);
  void CheckCompactable() const;
  // An entry's header and the length of its pixels, refused with EWILError when they are not
  // wholly in the file.
  struct Record {
    bool blank = false;  // a FileType 2 slot of zero or less: no bytes
    uint64_t at = 0;
    std::vector<uint8_t> header;
    uint64_t pixels = 0;
  };
  Record ReadRecord(int32_t index);
  // The record a range rewrite writes for its new entry `k`: a header, then the picture's
  // pixels, the old entry's pixels from `oldPixelsAt` (offsets changed) or, in the layouts
  // that encode pictures, a whole `record`.
  struct NewRecord {
    TNewEntry entry;
    std::vector<uint8_t> header, record;
    uint64_t length = 0;                  // of the pixels after the header
    std::optional<uint64_t> oldPixelsAt;  // where the old entry's pixels are, when kept
  };
  NewRecord NewRangeRecord(const TRangeRewrite& change, int k);
  // The new index of a range rewrite whose slots are `table`, made from the old one.
  void WriteRangeIndex(RewriteFile& index, FileStream& oldIndex, const std::vector<int32_t>& table,
                       bool removal, int64_t newCount);
  // Whether entry `index` shares its bytes with another slot, so writing them in place
  // would change that entry too.
  bool SharesBytes(int32_t index) const;
  void ShowDecoded();

  // What a writer checks to see that nobody changed the library since it was read.
  struct FileState {
    uint64_t device = 0, inode = 0, size = 0;
    int32_t count = 0;
    bool operator==(const FileState&) const = default;
  };
  FileState CurrentState() const;

  FileStream data_;
  bool readOnly_ = false;
  FileState state_;
  std::string indexFileName_;
  filesafe::Message indexError_;  // why the index or the entry table could not be read
  std::string wisFolder_;
  uint64_t wisTableAt_ = 0;  // where a .wis file's entry table starts: its entries end there
  bool hairFound_ = false;   // a .wis file's palette was read from its Hair.wil
  std::vector<int32_t> offsets_;
  std::vector<int32_t> lengths_;
  std::vector<std::pair<int32_t, int32_t>> offsetsXY_;  // X and Y of each decoded entry
  std::array<uint8_t, 1024> palette_{};
  ColorTable paletteTable_{};
  uint8_t blackIndex_ = 0;
  int pixelFormat_ = wpf8Bit;
  int bytesPerPixel_ = 1;
  TDIB dib_;
  TDIB bitmap_;
  TDecodeStatus status_ = TDecodeStatus::Ok;
  std::vector<uint8_t> scratch_;
  // The last bytes read from the data file, at windowStart_; only grows, so walks allocate
  // nothing per entry.
  std::vector<uint8_t> window_;
  uint64_t windowStart_ = 0;
  size_t windowLength_ = 0;
  int walks_ = 0;
  filesafe::Message lastError_;
};

// While one exists, decodes read ahead: whatever visits many entries in order (a check, an
// export, a page of thumbnails) pays one read for many of them. Outside a walk each decode
// reads its entry afresh, in one read, so it shows what another program wrote a moment ago.
class TEntryWalk {
 public:
  explicit TEntryWalk(TWIL& wil) : wil_(wil) { ++wil_.walks_; }
  ~TEntryWalk() {
    if (--wil_.walks_ == 0) wil_.ForgetReadAhead();
  }
  TEntryWalk(const TEntryWalk&) = delete;
  TEntryWalk& operator=(const TEntryWalk&) = delete;

 private:
  TWIL& wil_;
};

}  // namespace imagelib
