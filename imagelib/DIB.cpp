#include "DIB.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "ByteIO.h"
#include "FileNames.h"

namespace imagelib {

namespace {

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};
using PixelStore = std::unique_ptr<uint8_t, FreeDeleter>;

int RowLengthOf(int width, int depth) {
  return int((int64_t(depth) * width + 31) / 32 * 4);
}

[[noreturn]] void Invalid() {
  throw EDIBError(EDIBError::Kind::InvalidGraphic,
                  filesafe::Message(TR_TEXT("imagelib", "DIB is invalid")));
}
[[noreturn]] void ReadError() {
  throw EDIBError(EDIBError::Kind::ReadError,
                  filesafe::Message(TR_TEXT("imagelib", "Stream read error")));
}

struct Channel {
  uint32_t mask;
  int shift;
  int bits;
};

Channel ChannelOf(uint32_t mask) {
  if (mask == 0) return {0, 0, 0};
  const int shift = std::countr_zero(mask);
  const int bits = 32 - std::countl_zero(mask) - shift;
  return {mask, shift, bits};
}

uint32_t PackChannel(const Channel& ch, uint8_t v) {
  if (ch.bits == 0) return 0;
  const uint32_t value = ch.bits >= 8 ? uint32_t(v) << (ch.bits - 8) : uint32_t(v) >> (8 - ch.bits);
  return (value << ch.shift) & ch.mask;
}

uint8_t UnpackChannel(const Channel& ch, uint32_t pixel) {
  if (ch.bits == 0) return 0;
  const uint64_t c = (pixel & ch.mask) >> ch.shift;
  const uint64_t max = ch.mask >> ch.shift;
  if (max == 255) return uint8_t(c);
  // Scaled and rounded, so that a channel of any width, with or without gaps in its mask,
  // runs from 0 to 255 in even steps.
  return uint8_t((c * 255 + max / 2) / max);
}

int IndexAt(const uint8_t* row, int x, int depth) {
  switch (depth) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    default:
      return row[x];
  }
}

void SetIndexAt(uint8_t* row, int x, int depth, int index) {
  switch (depth) {
    case 1: {
      const uint8_t bit = uint8_t(0x80 >> (x & 7));
      row[x >> 3] = uint8_t(index & 1 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      break;
    }
    case 4: {
      const int shift = (x & 1) ? 0 : 4;
      row[x >> 1] = uint8_t((row[x >> 1] & ~(0xF << shift)) | ((index & 0xF) << shift));
      break;
    }
    default:
      row[x] = uint8_t(index);
  }
}

// The container's own tables for reducing a picture to few colours.
ColorTable FixedColorTable(int depth) {
  ColorTable t{};
  if (depth == 1) {
    t[1] = {255, 255, 255, 0};
  } else if (depth == 4) {
    static const uint8_t vga[16][3] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (int i = 0; i < 16; ++i) t[i] = {vga[i][2], vga[i][1], vga[i][0], 0};
  } else {
    // 3 bits of red, 3 of green, 2 of blue.
    for (int i = 0; i < 256; ++i) {
      t[i] = {uint8_t((i & 3) * 255 / 3), uint8_t(((i >> 2) & 7) * 255 / 7),
              uint8_t(((i >> 5) & 7) * 255 / 7), 0};
    }
  }
  return t;
}

}  // namespace

uint32_t PackRGB(const ChannelMasks& m, RGB c) {
  return PackChannel(ChannelOf(m.red), c.r) | PackChannel(ChannelOf(m.green), c.g) |
         PackChannel(ChannelOf(m.blue), c.b);
}

RGB UnpackRGB(const ChannelMasks& m, uint32_t pixel) {
  return {UnpackChannel(ChannelOf(m.red), pixel), UnpackChannel(ChannelOf(m.green), pixel),
          UnpackChannel(ChannelOf(m.blue), pixel)};
}

struct TDIB::SharedImage {
  int width = 0, height = 0, depth = 8;
  ChannelMasks masks = kMasks888;
  ColorTable table = GreyRamp();
  uint32_t compression = biRGB;
  PixelStore pixels;
  size_t size = 0;
  // Run-length data kept as read until the pixels are first used.
  std::vector<uint8_t> packed;

  int RowLength() const { return RowLengthOf(width, depth); }

  std::shared_ptr<SharedImage> Clone() {
    Expand();
    auto copy = std::make_shared<SharedImage>();
    copy->width = width;
    copy->height = height;
    copy->depth = depth;
    copy->masks = masks;
    copy->table = table;
    copy->compression = compression;
    copy->size = size;
    if (size) {
      copy->pixels.reset(static_cast<uint8_t*>(std::malloc(size)));
      if (!copy->pixels)
        throw EDIBError(EDIBError::Kind::OutOfResources,
                        filesafe::Message(TR_TEXT("imagelib", "DIB cannot be made")));
      std::memcpy(copy->pixels.get(), pixels.get(), size);
    }
    return copy;
  }

  void Expand() {
    if (packed.empty()) return;
    std::vector<uint8_t> data;
    data.swap(packed);
    ExpandRle(data);
  }

  // Standard BMP run-length rules; pixels that would fall outside the picture are dropped.
  void ExpandRle(const std::vector<uint8_t>& data) {
    const int rowLength = RowLength();
    auto put = [&](int x, int y, int index) {
      if (x < 0 || x >= width || y < 0 || y >= height) return;
      SetIndexAt(pixels.get() + size_t(y) * rowLength, x, depth, index);
    };
    filesafe::ByteCursor c(data);
    int x = 0, y = 0;
    const bool rle4 = compression == biRLE4;
    while (y < height) {
      auto n = c.U8();
      auto v = c.U8();
      if (!n || !v) break;
      if (*n > 0) {
        for (int i = 0; i < *n && x < width; ++i, ++x) {
          put(x, y, rle4 ? ((i & 1) ? (*v & 0xF) : (*v >> 4)) : *v);
        }
        continue;
      }
      if (*v == 0) {
        x = 0;
        ++y;
      } else if (*v == 1) {
        break;
      } else if (*v == 2) {
        auto dx = c.U8();
        auto dy = c.U8();
        if (!dx || !dy) break;
        x += *dx;
        y += *dy;
      } else {
        const int count = *v;
        const size_t bytes = rle4 ? size_t(count + 1) / 2 : size_t(count);
        auto run = c.Take(bytes);
        for (int i = 0; i < count && size_t(rle4 ? i / 2 : i) < run.size(); ++i, ++x) {
          if (x >= width) continue;
          put(x, y, rle4 ? ((i & 1) ? (run[i / 2] & 0xF) : (run[i / 2] >> 4)) : run[i]);
        }
        if (bytes & 1) c.Skip(1);
      }
    }
  }
};

namespace {
std::shared_ptr<TDIB::SharedImage> EmptyImage() {
  static const auto empty = std::make_shared<TDIB::SharedImage>();
  return empty;
}
}  // namespace

TDIB::TDIB() : image_(EmptyImage()), colorTable_(GreyRamp()) {}

int TDIB::Width() const {
  return image_->width;
}
int TDIB::Height() const {
  return image_->height;
}
int TDIB::BitDepth() const {
  return image_->depth;
}
const ChannelMasks& TDIB::ImageMasks() const {
  return image_->masks;
}
const ColorTable& TDIB::ImageColorTable() const {
  return image_->table;
}
int TDIB::RowLength() const {
  return image_->RowLength();
}
size_t TDIB::ImageSize() const {
  return image_->size;
}
uint32_t TDIB::Compression() const {
  return image_->compression;
}

void TDIB::Clear() {
  image_ = EmptyImage();
}

void TDIB::MakeNewImage(int width, int height, int depth, bool zeroed) {
  switch (depth) {
    case 1:
    case 4:
    case 24:
    case 32:
      if (!(channelMasks_ == kMasks888)) {
        throw EDIBError(EDIBError::Kind::InvalidGraphicOperation,
                        filesafe::Message(TR_TEXT("imagelib", "PixelFormat in invalid")));
      }
      break;
    case 8:
    case 16:
      break;
    default:
      throw EDIBError(EDIBError::Kind::InvalidGraphicOperation,
                      filesafe::Message(TR_TEXT("imagelib", "Bitcount in invalid (%1)"), depth));
  }
  const auto size = filesafe::CheckedMul(uint64_t(RowLengthOf(width, depth)), uint64_t(height));
  if (!size || *size > kMaxImageBytes) {
    throw EDIBError(EDIBError::Kind::OutOfResources,
                    filesafe::Message(TR_TEXT("imagelib", "DIB cannot be made")));
  }
  auto image = std::make_shared<SharedImage>();
  image->width = width;
  image->height = height;
  image->depth = depth;
  image->masks = channelMasks_;
  image->table = colorTable_;
  image->compression = (depth == 16 || depth == 32) ? biBitfields : biRGB;
  image->size = size_t(*size);
  image->pixels.reset(
      static_cast<uint8_t*>(zeroed ? std::calloc(image->size, 1) : std::malloc(image->size)));
  if (!image->pixels)
    throw EDIBError(EDIBError::Kind::OutOfResources,
                    filesafe::Message(TR_TEXT("imagelib", "DIB cannot be made")));
  image_ = std::move(image);
}

void TDIB::Resize(int width, int height, int depth) {
  if (width <= 0 || height <= 0 || depth <= 0) {
    Clear();
    return;
  }
  if (width == Width() && height == Height() && depth == BitDepth() &&
      channelMasks_ == image_->masks) {
    return;
  }
  MakeNewImage(width, height, depth);
}

void TDIB::ResizeForOverwrite(int width, int height, int depth) {
  if (width <= 0 || height <= 0 || depth <= 0) {
    Clear();
    return;
  }
  MakeNewImage(width, height, depth, false);
}

void TDIB::SetWidth(int width) {
  if (Empty()) {
    Resize(width, 1, 8);
  } else {
    Resize(width, Height(), BitDepth());
  }
}

void TDIB::SetHeight(int height) {
  if (Empty()) {
    Resize(1, height, 8);
  } else {
    Resize(Width(), height, BitDepth());
  }
}

void TDIB::SetBitDepth(int depth) {
  if (Empty()) {
    Resize(std::max(1, Width()), std::max(1, Height()), depth);
    return;
  }
  if (depth <= 0) {
    Clear();
    return;
  }
  if (depth == BitDepth() && channelMasks_ == image_->masks) return;

  TDIB old = *this;  // shares the pixels; the new image replaces ours below
  const int oldDepth = old.BitDepth();
  const int w = Width(), h = Height();
  if (depth <= 8 && !(oldDepth <= 8 && depth >= oldDepth)) {
    // Reduce to a fixed table of our own, each colour to its nearest entry.
    const ColorTable saved = colorTable_;
    colorTable_ = FixedColorTable(depth);
    try {
      MakeNewImage(w, h, depth);
    } catch (...) {
      colorTable_ = saved;
      throw;
    }
    NearestColor nearest(colorTable_, 1 << depth);
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = old.ScanLine(y);
      uint8_t* row = ScanLine(y);
      for (int x = 0; x < w; ++x) SetIndexAt(row, x, depth, nearest.Find(old.ColorInRow(src, x)));
    }
    return;
  }
  MakeNewImage(w, h, depth);
  const ChannelMasks masks = image_->masks;
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = old.ScanLine(y);
    uint8_t* dst = ScanLine(y);
    for (int x = 0; x < w; ++x) {
      if (depth <= 8) {
        SetIndexAt(dst, x, depth, IndexAt(src, x, oldDepth));
        continue;
      }
      const RGB c = old.ColorInRow(src, x);
      if (depth == 24) {
        dst[3 * x] = c.b;
        dst[3 * x + 1] = c.g;
        dst[3 * x + 2] = c.r;
      } else if (depth == 16) {
        filesafe::StoreU16(dst + 2 * x, uint16_t(PackRGB(masks, c)));
      } else {
        filesafe::StoreU32(dst + 4 * x, PackRGB(masks, c));
      }
    }
  }
}

void TDIB::ApplyColorTable() {
  if (image_->table == colorTable_) return;
  MutableImage().table = colorTable_;
}

TDIB::SharedImage& TDIB::MutableImage() {
  image_->Expand();
  if (image_.use_count() > 1) image_ = image_->Clone();
  return *image_;
}

uint8_t* TDIB::PixelBuffer() {
  return MutableImage().pixels.get();
}

const uint8_t* TDIB::PixelBuffer() const {
  image_->Expand();
  return image_->pixels.get();
}

uint8_t* TDIB::ScanLine(int y) {
  if (y < 0 || y >= Height()) {
    throw EDIBError(EDIBError::Kind::InvalidGraphicOperation,
                    "Index of the scanning line exceeded the range. (" + std::to_string(y) + ")");
  }
  return PixelBuffer() + size_t(Height() - 1 - y) * RowLength();
}

const uint8_t* TDIB::ScanLine(int y) const {
  if (y < 0 || y >= Height()) {
    throw EDIBError(EDIBError::Kind::InvalidGraphicOperation,
                    "Index of the scanning line exceeded the range. (" + std::to_string(y) + ")");
  }
  return PixelBuffer() + size_t(Height() - 1 - y) * RowLength();
}

RGB TDIB::PixelColor(int x, int y) const {
  return ColorInRow(ScanLine(y), x);
}

RGB TDIB::ColorInRow(const uint8_t* row, int x) const {
  const int depth = BitDepth();
  if (depth <= 8) {
    const RGBQuad& q = image_->table[IndexAt(row, x, depth)];
    return {q.red, q.green, q.blue};
  }
  if (depth == 24) return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
  const uint32_t v = depth == 16 ? filesafe::LoadU16(row + 2 * x) : filesafe::LoadU32(row + 4 * x);
  return UnpackRGB(image_->masks, v);
}

void TDIB::RowColors(int y, std::span<RGB> out) const {
  const uint8_t* row = ScanLine(y);
  const int w = Width();
  // Whole rows at a time: conversions of large pictures spend their time here.
  if (BitDepth() == 24) {
    for (int x = 0; x < w; ++x) out[x] = {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
  } else if (BitDepth() == 32 && image_->masks == kMasks888) {
    for (int x = 0; x < w; ++x) out[x] = {row[4 * x + 2], row[4 * x + 1], row[4 * x]};
  } else {
    for (int x = 0; x < w; ++x) out[x] = ColorInRow(row, x);
  }
}

void TDIB::LoadFromBytes(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M') Invalid();
  if (bytes.size() == 14) {
    Clear();
    return;
  }
  ReadInfoAndPixels(bytes, 14);
}

void TDIB::LoadFromClipboardFormat(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  ReadInfoAndPixels(bytes, 0);
}

void TDIB::LoadFromFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const std::runtime_error& e) {
    throw EDIBError(EDIBError::Kind::ReadError, filesafe::MessageOf(e));
  }
  LoadFromBytes(bytes);
}

void TDIB::ReadInfoAndPixels(std::span<const uint8_t> bytes, size_t infoStart) {
  filesafe::ByteCursor c(bytes.subspan(infoStart));
  const auto headerSize = c.U32();
  if (!headerSize) Invalid();
  // 12: the old core header; 40: the Windows header; 108 and 124: its later versions,
  // whose colour-space fields we do not need.
  if (*headerSize != 12 && *headerSize != 40 && *headerSize != 108 && *headerSize != 124) {
    Invalid();
  }
  std::vector<uint8_t> header(*headerSize - 4);
  if (!c.Read(header.data(), header.size())) ReadError();
  const uint8_t* h = header.data();

  int64_t width, height;
  int depth;
  uint32_t compression = biRGB, imageBytes = 0, usedColors = 0;
  size_t entryBytes = 4;
  if (*headerSize == 12) {
    width = filesafe::LoadU16(h);
    height = filesafe::LoadU16(h + 2);
    depth = filesafe::LoadU16(h + 6);
    entryBytes = 3;
  } else {
    width = filesafe::LoadI32(h);
    height = filesafe::LoadI32(h + 4);
    depth = filesafe::LoadU16(h + 10);
    compression = filesafe::LoadU32(h + 12);
    imageBytes = filesafe::LoadU32(h + 16);
    usedColors = filesafe::LoadU32(h + 28);
  }
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) {
    throw EDIBError(EDIBError::Kind::InvalidGraphicOperation,
                    filesafe::Message(TR_TEXT("imagelib", "Bitcount in invalid (%1)"), depth));
  }
  if (compression > biBitfields) {
    throw EDIBError(EDIBError::Kind::InvalidGraphic,
                    {TR_TEXT("imagelib",
                             "Unsupported BMP compression (%1): only uncompressed, "
                             "RLE8, RLE4 and bitfields pictures can be read"),
                     compression});
  }

  ChannelMasks fileMasks = depth == 16 ? kMasks555 : kMasks888;
  if (compression == biBitfields) {
    uint8_t m[12];
    if (*headerSize >= 108) {
      std::memcpy(m, h + 36, 12);
    } else if (!c.Read(m, 12)) {
      ReadError();
    }
    fileMasks = {filesafe::LoadU32(m), filesafe::LoadU32(m + 4), filesafe::LoadU32(m + 8)};
  }
  TDIB t;
  // 32-bit images are made with 8-8-8 masks only; a file's other masks (10-10-10, another
  // channel order, an alpha channel) are unpacked into them once the pixels are read.
  t.channelMasks_ = depth == 32 ? kMasks888 : fileMasks;

  size_t colors = usedColors;
  if (colors == 0 && depth <= 8) colors = size_t(1) << depth;
  if (colors > 256) colors = 256;
  t.colorTable_ = ColorTable{};
  for (size_t i = 0; i < colors; ++i) {
    uint8_t e[4] = {0, 0, 0, 0};
    if (!c.Read(e, entryBytes)) ReadError();
    t.colorTable_[i] = {e[0], e[1], e[2], 0};
  }

  const bool topDown = height < 0;
  const int64_t rows = topDown ? -height : height;
  if (width <= 0 || rows <= 0 || width > INT32_MAX || rows > INT32_MAX) {
    // Nothing to hold: the picture becomes empty, as for a zero size.
    *this = t;
    return;
  }
  const bool rle = compression == biRLE8 || compression == biRLE4;
  if (rle && (depth != (compression == biRLE8 ? 8 : 4) || topDown)) Invalid();

  const uint64_t rowLength = uint64_t(RowLengthOf(int(std::min<int64_t>(width, INT32_MAX)), depth));
  const auto size = filesafe::CheckedMul(rowLength, uint64_t(rows));
  if (!rle && size && *size > c.Remaining()) ReadError();  // before allocating for it
  t.MakeNewImage(int(width), int(rows), depth);
  SharedImage& img = *t.image_;
  img.compression = compression;
  if (rle) {
    auto packed = c.Take(imageBytes);
    if (packed.size() < imageBytes) ReadError();
    img.packed.assign(packed.begin(), packed.end());
  } else if (!topDown) {
    c.Read(img.pixels.get(), img.size);
  } else {
    for (int64_t y = 0; y < rows; ++y) {
      c.Read(img.pixels.get() + size_t(rows - 1 - y) * rowLength, rowLength);
    }
  }
  if (depth == 32 && !(fileMasks == kMasks888)) {
    for (size_t i = 0; i < img.size; i += 4) {
      uint8_t* p = img.pixels.get() + i;
      filesafe::StoreU32(p, PackRGB(kMasks888, UnpackRGB(fileMasks, filesafe::LoadU32(p))));
    }
  }
  *this = t;
}

std::vector<uint8_t> TDIB::Serialize(size_t prefix) const {
  if (Empty()) return {};
  const int depth = BitDepth();
  const bool masks = depth == 16 || depth == 32;
  const size_t colors = depth <= 8 ? size_t(1) << depth : 0;
  const size_t headerSize = 40 + (masks ? 12 : 0) + colors * 4;
  std::vector<uint8_t> out(prefix + headerSize + ImageSize());
  uint8_t* p = out.data() + prefix;
  filesafe::StoreU32(p, 40);
  filesafe::StoreU32(p + 4, uint32_t(Width()));
  filesafe::StoreU32(p + 8, uint32_t(Height()));
  filesafe::StoreU16(p + 12, 1);
  filesafe::StoreU16(p + 14, uint16_t(depth));
  filesafe::StoreU32(p + 16, masks ? biBitfields : biRGB);
  filesafe::StoreU32(p + 20, uint32_t(ImageSize()));
  filesafe::StoreU32(p + 32, uint32_t(colors));
  p += 40;
  if (masks) {
    filesafe::StoreU32(p, image_->masks.red);
    filesafe::StoreU32(p + 4, image_->masks.green);
    filesafe::StoreU32(p + 8, image_->masks.blue);
    p += 12;
  }
  for (size_t i = 0; i < colors; ++i, p += 4) {
    const RGBQuad& q = image_->table[i];
    p[0] = q.blue;
    p[1] = q.green;
    p[2] = q.red;
    p[3] = 0;
  }
  std::memcpy(p, PixelBuffer(), ImageSize());
  return out;
}

std::vector<uint8_t> TDIB::SaveToClipboardFormat() const {
  return Serialize(0);
}

std::vector<uint8_t> TDIB::SaveToBytes() const {
  std::vector<uint8_t> out = Serialize(14);
  if (out.empty()) return out;
  out[0] = 'B';
  out[1] = 'M';
  filesafe::StoreU32(out.data() + 2, uint32_t(out.size()));
  filesafe::StoreU32(out.data() + 10, uint32_t(out.size() - ImageSize()));
  return out;
}

void TDIB::SaveToFile(const std::filesystem::path& path) const {
  const std::vector<uint8_t> bytes = SaveToBytes();
  WriteWholeFile(path, bytes.data(), bytes.size());
}

}  // namespace imagelib
