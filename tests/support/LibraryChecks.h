#pragma once
// What a reader sees of a library, for tests that change libraries and compare: shaded
// pictures to write, and one fingerprint per entry to compare before and after.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "DIB.h"
#include "mywil.h"

namespace fixtures {

// A 24-bit picture whose bytes count up from `shade`.
imagelib::TDIB ShadedPicture(int w, int h, uint8_t shade);
// Writes an 8-bit FileType 0 library of `entries` entries of side x side pixels; entry k
// has offsets (k, -k).
void WriteShadedLibrary(const std::filesystem::path& lib, int entries, int side);
// Size, offsets and pixels of entry i as decoded.
uint64_t Fingerprint(imagelib::TWIL& wil, int32_t i);
// Every entry's fingerprint; empty when the library does not open.
std::vector<uint64_t> Fingerprints(const std::filesystem::path& lib);

}  // namespace fixtures
