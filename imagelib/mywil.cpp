#include "mywil.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "ByteIO.h"
#include "LibraryRewrite.h"
#include "PathText.h"
#include "WilFormat.h"

namespace imagelib {

namespace fs = std::filesystem;

namespace {

// The last part of a path, by the platform's separators.
std::string LastPart(const std::string& path) {
  return filesafe::PathText(filesafe::PathFromText(path).filename());
}

std::string ExtensionOf(const std::string& name) {
  const std::string last = LastPart(name);
  const size_t dot = last.rfind('.');
  return dot == std::string::npos ? "" : last.substr(dot);
}

int DepthOf(int pixelFormat) {
  switch (pixelFormat) {
    case wpf16Bit:
      return 16;
    case wpf24Bit:
      return 24;
    case wpf32Bit:
      return 32;
    default:
      return 8;
  }
}

// An index file's int32 values: `count` of them from `offset`, as many as the file holds.
class IndexFile {
 public:
  explicit IndexFile(const std::string& name)
      : file_(FileStream::Open(filesafe::PathFromText(name), FileStream::Mode::ReadOnly)),
        size_(file_.Size()) {}

  int32_t I32At(uint64_t offset) const {
    uint8_t b[4] = {0, 0, 0, 0};
    file_.ReadAt(offset, b, 4);
    return filesafe::LoadI32(b);
  }

  std::vector<int32_t> Offsets(uint64_t offset, int64_t count) const {
    std::vector<int32_t> out;
    if (count <= 0 || offset >= size_) return out;
    out.resize(std::min<uint64_t>(uint64_t(count), (size_ - offset) / 4));
    // Read straight into the table, then put each value in host order.
    const size_t got = file_.ReadAt(offset, out.data(), out.size() * 4);
    out.resize(got / 4);
    auto* bytes = reinterpret_cast<uint8_t*>(out.data());
    for (size_t i = 0; i < out.size(); ++i) out[i] = filesafe::LoadI32(bytes + 4 * i);
    return out;
  }

 private:
  FileStream file_;
  uint64_t size_;
};

constexpr int kOpenAttempts = 5;

// Why a path cannot be opened as a library, or nothing when it names a file.
filesafe::Message WhyNotAFile(const std::string& name) {
  std::error_code ec;
  const std::optional<filesafe::sys::Status> st =
      filesafe::sys::StatusOf(filesafe::PathFromText(name), true, ec);
  if (!st) {
    if (ec == std::errc::not_a_directory) {
      return {TR_TEXT("imagelib", "%1 is not a library file: part of its path is a file."), name};
    }
    if (filesafe::sys::IsMissing(ec)) return {TR_TEXT("imagelib", "%1 不存在."), name};
    return {TR_TEXT("imagelib", "%1 cannot be read. %2"), name, ec.message()};
  }
  if (st->folder) return {TR_TEXT("imagelib", "%1 is a folder, not a library file."), name};
  if (!st->regular) {
    return {TR_TEXT("imagelib", "%1 is not a library file (it is a device, pipe or socket)."),
            name};
  }
  return {};
}

}  // namespace

void ApplyPixelFormat(TDIB& dib, int code, TDIB& bitmap) {
  ChannelMasks masks;
  switch (code) {
    case wpf8Bit:
    case wpf24Bit:
    case wpf32Bit:
      masks = kMasks888;
      break;
    case wpf16Bit:
      masks = kMasks565;
      break;
    default:
      return;
  }
  // An empty picture has no pixels to convert; it takes the depth when it is next sized.
  for (TDIB* p : {&dib, &bitmap}) {
    p->SetChannelMasks(masks);
    if (!p->Empty()) p->SetBitDepth(DepthOf(code));
  }
}

std::string FileBaseName(const std::string& fileName) {
  const std::string name = LastPart(fileName);
  const std::string ext = ExtensionOf(name);
  if (ext.empty()) return name;
  return name.substr(0, name.find(ext));
}

TWIL::TWIL() {
  dib_.SetChannelMasks(kMasks888);
  bitmap_.Resize(1, 1, 8);
}

void TWIL::Open() {
  if (FileName.empty()) throw EWILError("FileName not assigned..");
  if (const filesafe::Message problem = WhyNotAFile(FileName); !problem.empty()) {
    if (OnWarning) OnWarning(problem);
    return;
  }
  const bool openedHere = !data_.IsOpen();
  for (int attempt = 1;; ++attempt) {
    if (!data_.IsOpen()) {
      try {
        OpenDataFile();
      } catch (const EWILError& e) {
        if (OnWarning) OnWarning(e.message());
        return;
      }
    }
    ReadLibrary();
    // A library replaced while it was read is read again, so the index and the data
    // always belong together.
    if (!openedHere || !data_.IsOpen() || IsCurrent() || attempt == kOpenAttempts) break;
    data_.Close();
  }
}

void TWIL::OpenDataFile() {
  if (HasRewriteFiles(DataPath())) {
    // Taking the lock finishes a commit a dead writer left; a refusal (a folder this user may
    // not change) leaves it unfinished.
    bool unfinishable = false;
    try {
      // A commit takes moments: wait for it, or finish it for a writer that died. Files of
      // an unfinished rewrite go only when no live writer owns them.
      if (IsCommitting(DataPath())) {
        LibraryLock::Acquire(DataPath());
      } else {
        LibraryLock::TryAcquire(DataPath());
      }
    } catch (const std::runtime_error&) {
      // Could not finish it, or a writer stayed busy longer than we wait: a marker now is one
      // that nobody here can finish.
      unfinishable = true;
    }
    if (unfinishable && IsCommitting(DataPath())) {
      // Between its two renames the library is new data with the old index, or the reverse:
      // never shown, since every entry could read as another's bytes. (A marker seen without
      // such a refusal belongs to a live writer, whose commit the caller's reading detects.)
      throw EWILError(TR_TEXT("imagelib",
                              "A change to \"%1\" was interrupted while it was being put in "
                              "place, and it cannot be finished here (the folder cannot be "
                              "changed by this user, or another program is still at it). Open "
                              "the library once as a user who may change its folder, and the "
                              "change is finished."),
                      FileName);
    }
  }
  try {
    data_ = FileStream::Open(DataPath(), FileStream::Mode::ReadWrite);
    readOnly_ = false;
  } catch (const std::runtime_error&) {
    // A file the user may only read is still shown and exported.
    data_ = FileStream::Open(DataPath(), FileStream::Mode::ReadOnly);
    readOnly_ = true;
  }
}

void TWIL::ReadLibrary() {
  ForgetReadAhead();
  // Taken before anything is read, so a change made meanwhile shows as a difference.
  state_ = CurrentState();
  const fs::path path = filesafe::PathFromText(FileName);
  const std::string folder =
      path.has_parent_path() ? filesafe::PathText(path.parent_path() / "") : "";
  if (ExtensionOf(FileName) == ".wis") {
    wisFolder_ = folder;
    pixelFormat_ = wpf8Bit;
    bytesPerPixel_ = 1;
    ApplyPixelFormat(dib_, pixelFormat_, bitmap_);
    FileType = 3;
    OffSet = 0;
    LoadWisTable();
    return;
  }

  std::array<uint8_t, kDataHeaderSize> header{};
  data_.ReadAt(0, header.data(), header.size());
  FileColorCount = filesafe::LoadI32(header.data() + 48);
  ChoosePixelFormat(FileColorCount);
  ApplyPixelFormat(dib_, pixelFormat_, bitmap_);

  const int type = RecognizeDataHeader(header);
  if (type < 0) {
    data_.Close();
    return;
  }
  FileType = type;
  if (type == 0 || type == 1) ImageCount = filesafe::LoadI32(header.data() + 44);
  if (type == 2) {
    // Whatever its FileColorCount says, its pixels are 16-bit 5-6-5: entries written into it
    // are prepared so.
    pixelFormat_ = wpf16Bit;
    bytesPerPixel_ = 2;
    ApplyPixelFormat(dib_, pixelFormat_, bitmap_);
  }

  indexFileName_ = filesafe::PathText(
      FindIgnoringCase(filesafe::PathFromText(folder + FileBaseName(FileName) + ".WIX")));
  LoadIndex(indexFileName_);
  if (FileType == 0 || FileType == 1) LoadPalette();
}

TWIL::FileState TWIL::CurrentState() const {
  FileState s;
  std::error_code ec;
  const auto st =
      data_.IsOpen() ? filesafe::sys::StatusOfOpen(data_.Descriptor(), ec) : std::nullopt;
  if (!st) return s;
  s.device = st->stamp.device;
  s.inode = st->stamp.id;
  s.size = st->stamp.size;
  uint8_t count[4] = {0, 0, 0, 0};
  data_.ReadAt(44, count, 4);
  s.count = filesafe::LoadI32(count);
  return s;
}

bool TWIL::IsCurrent() const {
  const std::optional<filesafe::FileStamp> now = filesafe::StampOf(DataPath());
  return now && now->device == state_.device && now->id == state_.inode &&
         !IsCommitting(DataPath());
}

void TWIL::ChoosePixelFormat(int32_t colorCount) {
  if (colorCount == 256) {
    pixelFormat_ = wpf8Bit;
    bytesPerPixel_ = 1;
  } else if (colorCount == 0x10000) {
    pixelFormat_ = wpf16Bit;
    bytesPerPixel_ = 2;
  } else if (colorCount == 0x1000000) {
    pixelFormat_ = wpf24Bit;
    bytesPerPixel_ = 4;
  } else if (colorCount > 0x1000000) {
    pixelFormat_ = wpf32Bit;
    bytesPerPixel_ = 4;
  }
}

void TWIL::Close() {
  data_.Close();
  // Given back, not only emptied: the next library may be far smaller.
  offsets_ = {};
  lengths_ = {};
  offsetsXY_ = {};
  scratch_ = {};
  window_ = {};
  ForgetReadAhead();
  indexError_.clear();
  OffSet = 0;
  FileType = 0;
}

void TWIL::LoadIndex(const std::string& indexFileName) {
  std::optional<IndexFile> file;
  try {
    file.emplace(indexFileName);
  } catch (const std::runtime_error& e) {
    // A missing or unreadable index keeps the table as it was.
    indexError_ = {TR_TEXT("imagelib", "The library's index cannot be read: %1"),
                   filesafe::MessageOf(e)};
    return;
  }
  indexError_.clear();
  switch (FileType) {
    case 0:
      OffSet = 0;
      offsets_ = file->Offsets(48, file->I32At(44));
      break;
    case 1: {
      OffSet = 4;
      const int32_t count = file->I32At(44);
      offsets_ = file->Offsets(52, count);
      // Files that say FileType 1 but are laid out as FileType 0. An empty FileType 1
      // library has no first entry to judge by and stays FileType 1.
      if (count > 0 && (offsets_.empty() || offsets_[0] != kType1FirstEntry)) {
        offsets_ = file->Offsets(48, count);
        FileType = 0;
        OffSet = 0;
      }
      break;
    }
    case 2: {
      offsets_ = file->Offsets(24, file->I32At(20));
      const auto firstKept =
          std::find_if(offsets_.begin(), offsets_.end(), [](int32_t o) { return o >= 0; });
      OffSet = int32_t(firstKept - offsets_.begin());
      if (!offsets_.empty() && firstKept == offsets_.end()) {
        indexError_ = {
            TR_TEXT("imagelib", "Every slot of the index \"%1\" is negative: it lists no entry"),
            indexFileName};
      }
      offsets_.erase(offsets_.begin(), firstKept);
      ImageCount = int32_t(offsets_.size());
      break;
    }
    default:
      return;
  }
  offsetsXY_.clear();
}

void TWIL::SetPalette(const uint8_t* bytes, size_t len) {
  std::memcpy(palette_.data(), bytes, std::min(len, palette_.size()));
  paletteTable_ = ColorTableFromBytes(palette_);
  blackIndex_ = NearestColor(paletteTable_, 256).Find({0, 0, 0});
  bitmap_.ColorTableRef() = paletteTable_;
  if (!bitmap_.Empty()) bitmap_.ApplyColorTable();
}

void TWIL::LoadPalette() {
  std::array<uint8_t, kPaletteBytes> bytes = palette_;
  data_.ReadAt(OffSet == 4 ? 60 : 56, bytes.data(), bytes.size());
  SetPalette(bytes.data(), bytes.size());
}

void TWIL::LoadWisTable() {
  try {
    const fs::path hair = FindIgnoringCase(
        filesafe::PathFromText(wisFolder_.empty() ? "." : wisFolder_) / "Hair.wil");
    FileStream f = FileStream::Open(hair, FileStream::Mode::ReadOnly);
    std::array<uint8_t, kPaletteBytes> bytes = palette_;
    f.ReadAt(56, bytes.data(), bytes.size());
    SetPalette(bytes.data(), bytes.size());
    hairFound_ = true;
  } catch (const std::runtime_error&) {
    // Without Hair.wil the previous palette stays in use.
    hairFound_ = false;
  }

  offsets_.clear();
  lengths_.clear();
  indexError_.clear();
  const uint64_t size = data_.Size();
  wisTableAt_ = size;
  if (size < 12) {
    indexError_ = {TR_TEXT("imagelib", "\"%1\" is too short to hold an entry table"), FileName};
  } else {
    uint8_t last[12];
    data_.ReadAt(size - 12, last, 12);
    const int64_t start = int64_t(filesafe::LoadI32(last)) + filesafe::LoadI32(last + 4);
    if (start < 0 || uint64_t(start) > size - 12) {
      indexError_ = {TR_TEXT("imagelib", "The entry table of \"%1\" starts outside the file"),
                     FileName};
    } else {
      wisTableAt_ = uint64_t(start);
      const uint64_t count = (size - uint64_t(start) - 12) / 12;
      std::vector<uint8_t> table(count * 12);
      data_.ReadAt(uint64_t(start), table.data(), table.size());
      offsets_.resize(count);
      lengths_.resize(count);
      for (size_t i = 0; i < count; ++i) {
        offsets_[i] = filesafe::LoadI32(table.data() + 12 * i);
        lengths_[i] = filesafe::LoadI32(table.data() + 12 * i + 4);
      }
    }
  }
  ImageCount = int32_t(offsets_.size());
  offsetsXY_.clear();
}

int32_t TWIL::ListedCount() const {
  return int32_t(std::min<int64_t>(std::max(ImageCount, 0), int64_t(offsets_.size())));
}

filesafe::Message TWIL::IndexProblem() const {
  if (!IsOpen()) return {};
  if (!indexError_.empty() || FileType >= 2) return indexError_;
  const uint64_t firstEntryAt = uint64_t(kDataHeaderSize + OffSet + kPaletteBytes);
  if (data_.Size() < firstEntryAt) {
    return {TR_TEXT("imagelib",
                    "The data file \"%1\" is %2 bytes, shorter than its header and "
                    "palette (%3 bytes): it is damaged"),
            FileName, data_.Size(), firstEntryAt};
  }
  if (ImageCount < 0) {
    return {TR_TEXT("imagelib", "The entry count in the header of \"%1\" is damaged (%2)"),
            FileName, ImageCount};
  }
  if (size_t(ImageCount) > offsets_.size()) {
    return {TR_TEXT("imagelib",
                    "The header of \"%1\" counts %2 entries, but its index \"%3\" "
                    "lists %4: the count is damaged, and only the %4 listed entries "
                    "can be read"),
            FileName, ImageCount, indexFileName_, offsets_.size()};
  }
  return {};
}

const TDIB* TWIL::GetBitmap(int32_t index) {
  if (LibType != ltLoadBmp) return nullptr;
  return &DecodeEntry(index);
}

const TDIB& TWIL::DecodeEntry(int32_t index) {
  if (index < 0 || index >= ImageCount) {
    bitmap_.Resize(1, 1, bitmap_.Empty() ? 8 : bitmap_.BitDepth());
    status_ = TDecodeStatus::OutOfRange;
    return bitmap_;
  }
  status_ = TDecodeStatus::Ok;
  if (walks_ == 0) ForgetReadAhead();
  if (size_t(index) >= offsets_.size()) {
    MakeEmpty(TDecodeStatus::Damaged);  // the index lists no offset for it
  } else if (FileType == 2) {
    DecodeRleRows(index);
  } else if (FileType == 3) {
    DecodeWis(index);
  } else {
    DecodeRaw(index);
  }
  Width = bitmap_.Width();
  Height = bitmap_.Height();
  if (size_t(index) < offsetsXY_.size()) {
    px = offsetsXY_[index].first;
    py = offsetsXY_[index].second;
  } else {
    px = py = 0;
  }
  return bitmap_;
}

bool TWIL::SizeIsDecoded(int width, int height, int limit) {
  if (width > limit || height > limit) {
    status_ = TDecodeStatus::OverLimit;  // the previous picture stays
    return false;
  }
  if (width <= 0 || height <= 0) {
    MakeEmpty(TDecodeStatus::Empty);
    return false;
  }
  return true;
}

void TWIL::MakeEmpty(TDecodeStatus status) {
  bitmap_.Clear();
  status_ = status;
}

void TWIL::StoreOffsets(int32_t index, int16_t x, int16_t y) {
  // Made on the first decode, so opening a large library costs only its index.
  if (offsetsXY_.size() < offsets_.size()) offsetsXY_.resize(offsets_.size());
  offsetsXY_[index] = {x, y};
}

void TWIL::ShowDecoded() {
  bitmap_ = dib_;  // shares the pixels; no copy
  dib_.Clear();
}

namespace {
// What one read brings in during a walk: enough for dozens of small entries.
constexpr size_t kWalkReadAhead = 256 * 1024;
// The length of an entry whose end the index does not tell.
constexpr size_t kEntryGuess = 16 * 1024;
// The largest entry record: beyond it a distance between offsets says nothing of the entry.
constexpr size_t kLargestEntry = size_t(TWIL::kMaxRawSide) * TWIL::kMaxRawSide * 4 + 12;
}  // namespace

std::span<const uint8_t> TWIL::ReadData(uint64_t offset, size_t length, size_t ahead) {
  if (offset >= windowStart_ && offset - windowStart_ <= windowLength_ &&
      length <= windowLength_ - (offset - windowStart_)) {
    return {window_.data() + (offset - windowStart_), length};
  }
  size_t want = std::max(length, ahead);
  if (want > window_.size()) {
    // Grown only as far as the file goes, so a damaged length costs no memory.
    const uint64_t size = data_.Size();
    want = size_t(std::min<uint64_t>(want, size > offset ? size - offset : 0));
    if (want > window_.size()) window_.resize(want);
  }
  windowStart_ = offset;
  windowLength_ = data_.ReadAt(offset, window_.data(), want);
  return {window_.data(), std::min(length, windowLength_)};
}

size_t TWIL::ReadAheadFor(int32_t index) const {
  size_t expected = kEntryGuess;
  if (FileType == 3) {
    expected = size_t(std::max(lengths_[index], 0));
  } else if (size_t(index) + 1 < offsets_.size() && offsets_[index + 1] > offsets_[index]) {
    expected = size_t(offsets_[index + 1] - offsets_[index]);
  }
  expected = std::min(expected, kLargestEntry);
  return walks_ > 0 ? std::max(expected, kWalkReadAhead) : expected;
}

void TWIL::DecodeRaw(int32_t index) {
  ApplyPixelFormat(dib_, pixelFormat_, bitmap_);
  const int32_t offset = offsets_[index];
  const size_t headerSize = EntryHeaderSize();
  if (offset < 0) return MakeEmpty(TDecodeStatus::Damaged);
  const auto header = ReadData(uint64_t(offset), headerSize, ReadAheadFor(index));
  if (header.size() < headerSize) return MakeEmpty(TDecodeStatus::Damaged);
  const int w = filesafe::LoadI16(header.data()), h = filesafe::LoadI16(header.data() + 2);
  StoreOffsets(index, filesafe::LoadI16(header.data() + 4), filesafe::LoadI16(header.data() + 6));
  if (!SizeIsDecoded(w, h, kMaxRawSide)) return;

  dib_.ColorTableRef() = paletteTable_;
  const int depth = DepthOf(pixelFormat_);
  const uint8_t black = pixelFormat_ == wpf8Bit ? blackIndex_ : 0;
  const size_t sourceRow = size_t(w) * size_t(bytesPerPixel_);
  const size_t wanted = sourceRow * size_t(h);
  // Usually already in the window the header came in.
  const auto source = ReadData(uint64_t(offset) + headerSize, wanted, wanted);
  if (source.size() < wanted) status_ = TDecodeStatus::Damaged;
  const size_t rowLength = size_t((int64_t(w) * depth + 31) / 32 * 4);
  if (sourceRow == rowLength && pixelFormat_ != wpf24Bit) {
    // Rows already 4-byte aligned, as every writer of ours lays them out: one copy into the
    // picture, and black only where the file ends early.
    dib_.ResizeForOverwrite(w, h, depth);
    uint8_t* pixels = dib_.PixelBuffer();
    std::memcpy(pixels, source.data(), source.size());
    std::memset(pixels + source.size(), black, wanted - source.size());
  } else {
    dib_.Resize(w, h, depth);
    uint8_t* pixels = dib_.PixelBuffer();
    if (black != 0) std::memset(pixels, black, dib_.ImageSize());
    const size_t fullRows = source.size() / sourceRow;
    for (size_t r = 0; r < fullRows; ++r) {
      const uint8_t* src = source.data() + r * sourceRow;
      uint8_t* dst = pixels + r * rowLength;
      if (pixelFormat_ == wpf24Bit) {
        // Four bytes a pixel in the file (blue, green, red, unused), three in the picture.
        for (int x = 0; x < w; ++x) std::memcpy(dst + 3 * x, src + 4 * x, 3);
      } else {
        std::memcpy(dst, src, sourceRow);
      }
    }
  }
  ShowDecoded();
}

void TWIL::DecodeWis(int32_t index) {
  ApplyPixelFormat(dib_, wpf8Bit, bitmap_);
  const int32_t offset = offsets_[index];
  const int32_t length = lengths_[index];
  if (offset < 0 || length < kWisEntryHeaderSize) return MakeEmpty(TDecodeStatus::Damaged);
  const auto entry = ReadData(uint64_t(offset), size_t(length), ReadAheadFor(index));
  if (entry.size() < kWisEntryHeaderSize) return MakeEmpty(TDecodeStatus::Damaged);
  const bool runLength = entry[0] != 0;
  const int w = filesafe::LoadI16(entry.data() + 4), h = filesafe::LoadI16(entry.data() + 6);
  StoreOffsets(index, filesafe::LoadI16(entry.data() + 8), filesafe::LoadI16(entry.data() + 10));
  if (!SizeIsDecoded(w, h, kMaxRawSide)) return;
  if (entry.size() < size_t(length)) status_ = TDecodeStatus::Damaged;

  dib_.ColorTableRef() = paletteTable_;
  dib_.Resize(w, h, 8);
  const int rowLength = dib_.RowLength();
  const size_t pictureBytes = dib_.ImageSize();
  // Decoded top row first into the scratch buffer, then turned upside down.
  scratch_.resize(pictureBytes);
  std::fill(scratch_.begin(), scratch_.end(), blackIndex_);
  DecodeWisPixels(entry.subspan(kWisEntryHeaderSize), runLength, w, rowLength, scratch_);
  uint8_t* pixels = dib_.PixelBuffer();
  for (int r = 0; r < h; ++r) {
    std::memcpy(pixels + size_t(h - 1 - r) * rowLength, scratch_.data() + size_t(r) * rowLength,
                rowLength);
  }
  ShowDecoded();
}

void TWIL::DecodeRleRows(int32_t index) {
  const int32_t offset = offsets_[index];
  if (offset <= 0) return MakeEmpty(TDecodeStatus::Empty);
  const auto header = ReadData(uint64_t(offset), kRleEntryHeaderSize, ReadAheadFor(index));
  if (header.size() < kRleEntryHeaderSize) return MakeEmpty(TDecodeStatus::Damaged);
  const int w = filesafe::LoadI16(header.data()), h = filesafe::LoadI16(header.data() + 2);
  StoreOffsets(index, filesafe::LoadI16(header.data() + 4), filesafe::LoadI16(header.data() + 6));
  const int32_t words = filesafe::LoadI32(header.data() + 13);
  if (!SizeIsDecoded(w, h, kMaxRleSide)) return;

  const size_t wanted = words < 0 ? 0 : size_t(words) * 2;
  const auto stream = ReadData(uint64_t(offset) + kRleEntryHeaderSize, wanted, wanted);
  if (words < 0 || stream.size() < wanted) status_ = TDecodeStatus::Damaged;

  dib_.SetChannelMasks(kMasks565);
  dib_.Resize(w, h, 16);
  DecodeRleRowStream(stream, w, h, dib_.ScanLine(0), -dib_.RowLength());
  ShowDecoded();
}

}  // namespace imagelib
