// BMP reading (file and clipboard forms), run-length expansion, conversion and writing.
#include <span>

#include "DIB.h"

static void Exercise(imagelib::TDIB& dib) {
  if (dib.Empty()) return;
  volatile uint8_t sink = dib.PixelBuffer()[dib.ImageSize() - 1];
  (void)sink;
  dib.SaveToBytes();
  // Conversions cost time a pixel; the huge pictures a few bytes can claim are left out.
  if (uint64_t(dib.Width()) * uint64_t(dib.Height()) > (1u << 20)) return;
  dib.SetBitDepth(24);
  dib.SetBitDepth(8);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::span<const uint8_t> input(bytes, size);
  try {
    imagelib::TDIB dib;
    dib.LoadFromBytes(input);
    Exercise(dib);
  } catch (const imagelib::EDIBError&) {
  }
  if (size > 14) {
    try {
      imagelib::TDIB clip;
      clip.LoadFromClipboardFormat(input.subspan(14));
      Exercise(clip);
    } catch (const imagelib::EDIBError&) {
    }
  }
  return 0;
}
