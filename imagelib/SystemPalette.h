#pragma once
// The default 256-colour palette of new libraries, and the empty library they start from.

#include <array>
#include <cstdint>
#include <vector>

#include "ColorTable.h"

namespace imagelib {

// Entries 0 to 9 and 246 to 255 are the system colours; 10 to 245 a 6 x 6 x 6 colour cube
// followed by a ramp of 20 greys.
const ColorTable& SystemPalette();

// An empty FileType 0 library: the 56-byte header (count 0, FileColorCount 256) and the
// system palette, 1080 bytes; and its 48-byte index with count 0.
std::vector<uint8_t> TemplateDataFile();
std::vector<uint8_t> TemplateIndexFile();

}  // namespace imagelib
