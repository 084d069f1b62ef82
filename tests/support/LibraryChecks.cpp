#include "LibraryChecks.h"

#include "LibraryBuilder.h"

namespace fixtures {

imagelib::TDIB ShadedPicture(int w, int h, uint8_t shade) {
  imagelib::TDIB d;
  d.Resize(w, h, 24);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = d.ScanLine(y);
    for (int x = 0; x < 3 * w; ++x) row[x] = uint8_t(shade + x + y);
  }
  return d;
}

void WriteShadedLibrary(const std::filesystem::path& lib, int entries, int side) {
  RawLibrary spec;
  for (int k = 0; k < entries; ++k) {
    RawEntry e{int16_t(side), int16_t(side), int16_t(k), int16_t(-k), {}};
    e.pixels.resize(size_t(side) * side);
    for (size_t i = 0; i < e.pixels.size(); ++i) e.pixels[i] = uint8_t(k * 7 + i);
    spec.entries.push_back(std::move(e));
  }
  WriteRawLibrary(lib, spec);
}

uint64_t Fingerprint(imagelib::TWIL& wil, int32_t i) {
  const imagelib::TDIB& d = wil.DecodeEntry(i);
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(uint64_t(wil.Width)), mix(uint64_t(wil.Height)), mix(uint64_t(wil.px)), mix(uint64_t(wil.py));
  for (size_t k = 0; k < d.ImageSize(); ++k) mix(d.PixelBuffer()[k]);
  return h;
}

std::vector<uint64_t> Fingerprints(const std::filesystem::path& lib) {
  imagelib::TWIL wil;
  wil.FileName = lib.string();
  wil.Open();
  std::vector<uint64_t> out;
  if (!wil.IsOpen()) return out;
  for (int32_t i = 0; i < wil.ImageCount; ++i) out.push_back(Fingerprint(wil, i));
  return out;
}

}  // namespace fixtures
