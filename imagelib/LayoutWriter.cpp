#include "LayoutWriter.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "ByteIO.h"
#include "DIB.h"
#include "LibraryRewrite.h"
#include "PathText.h"
#include "SystemPalette.h"
#include "WilFormat.h"
#include "mywil.h"

namespace imagelib {

namespace fs = std::filesystem;

namespace {

constexpr size_t kBatch = 1 << 20;
// .wis entries start past a few zero bytes, so that no entry lies at offset 0, which readers
// of the slot-based layouts take as a blank.
constexpr size_t kWisLead = 16;

fs::path IndexFor(const fs::path& dataFile) {
  return dataFile.parent_path() /
         filesafe::PathFromText(FileBaseName(filesafe::PathText(dataFile.filename())) + ".WIX");
}

void PutPalette(uint8_t* at, const ColorTable& palette) {
  for (int i = 0; i < 256; ++i) {
    at[4 * i] = palette[i].blue, at[4 * i + 1] = palette[i].green, at[4 * i + 2] = palette[i].red;
    at[4 * i + 3] = 0;
  }
}

std::vector<uint8_t> DataHeader(const TLayoutShape& shape) {
  if (shape.fileType == 3) return std::vector<uint8_t>(kWisLead, 0);
  if (shape.fileType == 2) {
    std::vector<uint8_t> h(FirstEntryAt(2), 0);
    std::memcpy(h.data() + 2, kTitleType2.data(), kTitleType2.size());
    filesafe::StoreU32(h.data() + 48, uint32_t(shape.colors));
    return h;
  }
  const std::string_view title = shape.fileType == 1 ? kTitleType1 : kTitleType0;
  std::vector<uint8_t> h(FirstEntryAt(shape.fileType), 0);
  h[0] = uint8_t(title.size());
  std::memcpy(h.data() + 1, title.data(), title.size());
  filesafe::StoreU32(h.data() + 48, uint32_t(shape.colors));
  PutPalette(h.data() + (shape.fileType == 1 ? 60 : 56), shape.palette);
  return h;
}

}  // namespace

const char* TLayoutWriter::RefusalOf(const TLayoutShape& shape) {
  if (shape.fileType < 0 || shape.fileType > 3) return "the layout is 0, 1, 2 or 3";
  if (shape.colors != 256 && shape.colors != 65536) return "the colours are 256 or 65536";
  if (shape.fileType == 2 && shape.colors != 65536) return "FileType 2 entries are 65536 colours";
  if (shape.fileType == 3 && shape.colors != 256) return ".wis entries are 256 colours";
  return nullptr;
}

TLayoutWriter::TLayoutWriter(const fs::path& dataFile, const TLayoutShape& shape)
    : shape_(shape), rewrite_(std::make_unique<LibraryRewrite>(dataFile, IndexFor(dataFile))) {
  Append(DataHeader(shape));
}

TLayoutWriter::~TLayoutWriter() = default;

void TLayoutWriter::Append(const std::vector<uint8_t>& bytes) {
  if (size_ + bytes.size() > uint64_t(INT32_MAX)) {
    throw EWILError(
        TR_TEXT("imagelib", "The library cannot grow past 2 GB: its index holds 32-bit offsets"));
  }
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  size_ += bytes.size();
  if (pending_.size() >= kBatch) {
    rewrite_->Data().Append(pending_.data(), pending_.size());
    pending_.clear();
  }
}

std::vector<uint8_t> LayoutRecord(int fileType, int32_t colors, const TEntryPixels& e) {
  const int w = e.width, h = e.height;
  const int limit = fileType == 2 ? TWIL::kMaxRleSide : TWIL::kMaxRawSide;
  if (w < 1 || h < 1 || w > limit || h > limit || e.values.size() != size_t(w) * size_t(h)) {
    throw EWILError(TR_TEXT("imagelib",
                            "An entry of %1 x %2 pixels cannot be written in this "
                            "layout (at most %3 pixels a side)"),
                    w, h, limit);
  }
  std::vector<uint8_t> record;
  if (fileType == 2) {
    const std::vector<uint16_t> words = EncodeRleRows(e.values, w, h);
    record.resize(kRleEntryHeaderSize + 2 * words.size(), 0);
    filesafe::StoreU16(record.data(), uint16_t(w));
    filesafe::StoreU16(record.data() + 2, uint16_t(h));
    filesafe::StoreU16(record.data() + 4, uint16_t(e.x));
    filesafe::StoreU16(record.data() + 6, uint16_t(e.y));
    filesafe::StoreU32(record.data() + 13, uint32_t(words.size()));
    for (size_t i = 0; i < words.size(); ++i)
      filesafe::StoreU16(record.data() + kRleEntryHeaderSize + 2 * i, words[i]);
  } else if (fileType == 3) {
    std::vector<uint8_t> indices(e.values.size());
    std::transform(e.values.begin(), e.values.end(), indices.begin(),
                   [](uint16_t v) { return uint8_t(v); });
    const size_t padded = size_t((w + 3) / 4 * 4);
    const std::vector<uint8_t> rle = EncodeWisRunLength(indices, w, h);
    const bool runLength = rle.size() < padded * size_t(h);
    record.resize(kWisEntryHeaderSize, 0);
    record[0] = runLength ? 1 : 0;
    filesafe::StoreU16(record.data() + 4, uint16_t(w));
    filesafe::StoreU16(record.data() + 6, uint16_t(h));
    filesafe::StoreU16(record.data() + 8, uint16_t(e.x));
    filesafe::StoreU16(record.data() + 10, uint16_t(e.y));
    if (runLength) {
      record.insert(record.end(), rle.begin(), rle.end());
    } else {
      record.resize(kWisEntryHeaderSize + padded * size_t(h), 0);
      for (int r = 0; r < h; ++r) {
        std::memcpy(record.data() + kWisEntryHeaderSize + size_t(r) * padded,
                    indices.data() + size_t(r) * size_t(w), size_t(w));
      }
    }
  } else {
    const size_t bpp = colors == 256 ? 1 : 2;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * bpp);
    for (int r = 0; r < h; ++r) {
      const uint16_t* src = e.values.data() + size_t(h - 1 - r) * size_t(w);
      uint8_t* dst = pixels.data() + size_t(r) * size_t(w) * bpp;
      for (int x = 0; x < w; ++x) {
        if (bpp == 1) {
          dst[x] = uint8_t(src[x]);
        } else {
          filesafe::StoreU16(dst + 2 * x, src[x]);
        }
      }
    }
    record = EntryRecord(fileType, int16_t(w), int16_t(h), e.x, e.y, pixels.data(), pixels.size());
  }
  return record;
}

TEntryPixels EntryPixelsOf(const TDIB& picture, int16_t x, int16_t y) {
  TEntryPixels e{picture.Width(), picture.Height(), x, y, {}};
  e.values.resize(size_t(e.width) * size_t(e.height));
  const bool sixteen = picture.BitDepth() == 16;
  for (int r = 0; r < e.height; ++r) {
    const uint8_t* row = picture.ScanLine(r);
    uint16_t* out = e.values.data() + size_t(r) * size_t(e.width);
    for (int c = 0; c < e.width; ++c) out[c] = sixteen ? filesafe::LoadU16(row + 2 * c) : row[c];
  }
  return e;
}

int32_t TLayoutWriter::WriteEntry(const TEntryPixels& e) {
  const int32_t at = int32_t(size_);
  const std::vector<uint8_t> record = LayoutRecord(shape_.fileType, shape_.colors, e);
  if (shape_.fileType == 3) records_.emplace_back(at, uint32_t(record.size()));
  Append(record);
  return at;
}

int32_t TLayoutWriter::WriteBlank() {
  if (shape_.fileType == 2) return 0;
  TEntryPixels one{1, 1, 1, 1, {0}};
  if (shape_.fileType == 3) return WriteEntry(one);
  const int32_t at = int32_t(size_);
  const std::vector<uint8_t> pixel(shape_.colors == 256 ? 1 : 2, 0);
  Append(EntryRecord(shape_.fileType, 1, 1, 1, 1, pixel.data(), pixel.size()));
  return at;
}

void TLayoutWriter::AddSlot(int32_t offset) {
  slots_.push_back(offset);
}

void TLayoutWriter::Commit() {
  const uint32_t count = uint32_t(slots_.size());
  if (shape_.fileType == 3) {
    // One record per slot, then the record that locates the table: the last stored entry's,
    // whose end is where the table starts.
    std::map<int32_t, uint32_t> lengths(records_.begin(), records_.end());
    const uint32_t tableAt = uint32_t(size_);
    std::vector<uint8_t> table(12 * (slots_.size() + 1), 0);
    for (size_t i = 0; i < slots_.size(); ++i) {
      filesafe::StoreU32(table.data() + 12 * i, uint32_t(slots_[i]));
      filesafe::StoreU32(table.data() + 12 * i + 4, lengths[slots_[i]]);
    }
    uint8_t* last = table.data() + 12 * slots_.size();
    if (records_.empty()) {
      filesafe::StoreU32(last, tableAt);
    } else {
      filesafe::StoreU32(last, uint32_t(records_.back().first));
      filesafe::StoreU32(last + 4, records_.back().second);
    }
    Append(table);
    rewrite_->Data().Append(pending_.data(), pending_.size());
    rewrite_->CommitDataOnly();
    return;
  }
  rewrite_->Data().Append(pending_.data(), pending_.size());
  pending_.clear();
  std::vector<uint8_t> index;
  if (shape_.fileType == 2) {
    index.assign(24, 0);
    std::memcpy(index.data(), kTitleType2.data(), kTitleType2.size());
    filesafe::StoreU32(index.data() + 20, count);
  } else {
    index = TemplateIndexFile();
    if (shape_.fileType == 1) index.resize(52, 0);
    filesafe::StoreU32(index.data() + 44, count);
    uint8_t value[4];
    filesafe::StoreU32(value, count);
    rewrite_->Data().WriteAt(44, value, 4);
  }
  const size_t tableAt = index.size();
  index.resize(tableAt + 4 * slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i)
    filesafe::StoreU32(index.data() + tableAt + 4 * i, uint32_t(slots_[i]));
  rewrite_->Index().Append(index.data(), index.size());
  rewrite_->Commit();
}

}  // namespace imagelib
