// Library recognition, index and palette loading and decoding of every layout.

#include <algorithm>
#include <filesystem>
#include <string>

#include "ByteIO.h"
#include "FileNames.h"
#include "FuzzInput.h"
#include "FuzzWorkDir.h"
#include "mywil.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 5) return 0;
  const uint8_t layout = bytes[0] & 1;
  const size_t dataLength = std::min<size_t>(filesafe::LoadU32(bytes + 1), size - 5);
  const uint8_t* data = bytes + 5;
  const uint8_t* second = data + dataLength;
  const size_t secondLength = size - 5 - dataLength;

  const fs::path& dir = FuzzWorkDir("fuzz");
  const fs::path library = dir / (layout == fuzzinput::kWis ? "f.wis" : "f.wil");
  const fs::path other = dir / (layout == fuzzinput::kWis ? "Hair.wil" : "f.WIX");
  fs::remove(dir / "f.wis");
  fs::remove(dir / "f.wil");
  imagelib::WriteWholeFile(library, data, dataLength);
  imagelib::WriteWholeFile(other, second, secondLength);

  imagelib::TWIL wil;
  wil.FileName = library.string();
  wil.Open();
  if (!wil.IsOpen()) return 0;
  volatile size_t said = wil.IndexProblem().Text().size();  // reads every count it names
  (void)said;
  const int32_t last = std::min<int32_t>(wil.ImageCount, 64);
  for (int32_t i = -1; i <= last; ++i) {
    const imagelib::TDIB& picture = wil.DecodeEntry(i);
    if (!picture.Empty()) {
      // Touch the first and last byte so a wrong size shows up under the sanitizer.
      volatile uint8_t sink = picture.PixelBuffer()[0];
      sink = picture.PixelBuffer()[picture.ImageSize() - 1];
      (void)sink;
    }
  }
  return 0;
}
