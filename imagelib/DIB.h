#pragma once
// TDIB: the editor's picture with direct access to its pixels, laid out as a
// device-independent bitmap (rows padded to 4 bytes, bottom row first), with a
// colour table, channel masks and copy-on-write storage; reads and writes BMP.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "ColorTable.h"

#include "Message.h"

namespace imagelib {

struct ChannelMasks {
  uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
  bool operator==(const ChannelMasks&) const = default;
};
inline constexpr ChannelMasks kMasks888{0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr ChannelMasks kMasks555{0x7C00, 0x03E0, 0x001F};
inline constexpr ChannelMasks kMasks565{0xF800, 0x07E0, 0x001F};

// Packs 8-bit channels into a pixel value (the top bits of each), and unpacks them again
// (each channel scaled to 0..255 whatever its width; a zero mask gives 0).
uint32_t PackRGB(const ChannelMasks& masks, RGB c);
RGB UnpackRGB(const ChannelMasks& masks, uint32_t pixel);

class EDIBError : public filesafe::Error {
 public:
  enum class Kind { InvalidGraphic, InvalidGraphicOperation, OutOfResources, ReadError };
  EDIBError(Kind kind, filesafe::Message message)
      : filesafe::Error(std::move(message)), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

enum BmpCompression : uint32_t { biRGB = 0, biRLE8 = 1, biRLE4 = 2, biBitfields = 3 };

class TDIB {
 public:
  // Pictures larger than this are refused as if the system could not make them.
  static constexpr uint64_t kMaxImageBytes = 256ull << 20;

  TDIB();

  int Width() const;
  int Height() const;
  int BitDepth() const;
  bool Empty() const { return Width() == 0 || Height() == 0; }

  void SetWidth(int width);
  void SetHeight(int height);
  void SetBitDepth(int depth);
  void Resize(int width, int height, int depth);
  // A new image whose pixels are left as the allocator gives them, for callers that
  // write every byte of the buffer themselves.
  void ResizeForOverwrite(int width, int height, int depth);

  // Masks for the next new image (taken by the next Resize or SetBitDepth).
  ChannelMasks& ChannelMasksForNew() { return channelMasks_; }
  void SetChannelMasks(const ChannelMasks& m) { channelMasks_ = m; }
  // Masks of the image held now.
  const ChannelMasks& ImageMasks() const;

  // Editable colour table; ApplyColorTable gives it to the image.
  ColorTable& ColorTableRef() { return colorTable_; }
  const ColorTable& ColorTableRef() const { return colorTable_; }
  void ApplyColorTable();
  const ColorTable& ImageColorTable() const;

  int RowLength() const;
  size_t ImageSize() const;
  // Compression the pixels were read with (0 none, 1 RLE8, 2 RLE4, 3 bitfields).
  uint32_t Compression() const;

  // Bottom row first. The writable forms make the image private first.
  uint8_t* PixelBuffer();
  const uint8_t* PixelBuffer() const;
  // Row y counted from the top.
  uint8_t* ScanLine(int y);
  const uint8_t* ScanLine(int y) const;

  RGB PixelColor(int x, int y) const;  // y counted from the top
  // Colour of pixel x in a row of this picture (from ScanLine).
  RGB ColorInRow(const uint8_t* row, int x) const;
  // The colours of row y (from the top), one a pixel: `out` holds Width() of them.
  void RowColors(int y, std::span<RGB> out) const;
  void Clear();

  // True when both pictures hold the very same storage (no copy was made).
  bool SharesImageWith(const TDIB& other) const { return image_ == other.image_; }

  // BMP files; errors are EDIBError. Reading nothing leaves the picture unchanged.
  void LoadFromBytes(std::span<const uint8_t> bytes);
  void LoadFromFile(const std::filesystem::path& path);
  std::vector<uint8_t> SaveToBytes() const;
  void SaveToFile(const std::filesystem::path& path) const;
  // The clipboard's device-independent-bitmap form: a BMP without its file header.
  void LoadFromClipboardFormat(std::span<const uint8_t> bytes);
  std::vector<uint8_t> SaveToClipboardFormat() const;

  struct SharedImage;

 private:
  void MakeNewImage(int width, int height, int depth, bool zeroed = true);
  SharedImage& MutableImage();
  void ReadInfoAndPixels(std::span<const uint8_t> bytes, size_t infoStart);
  // The information header, table or masks and pixels, after `prefix` zero bytes.
  std::vector<uint8_t> Serialize(size_t prefix) const;

  std::shared_ptr<SharedImage> image_;
  ChannelMasks channelMasks_ = kMasks888;
  ColorTable colorTable_;
};

}  // namespace imagelib
