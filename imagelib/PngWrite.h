#pragma once
// A picture as a PNG file: 8-bit RGBA, black pixels transparent (the game draws black as
// transparent), so a paint program shows the sprite as the game does. Written without a
// compression library, as stored deflate blocks: larger than a compressed PNG, read by every
// PNG reader.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "DIB.h"

namespace imagelib {

std::vector<uint8_t> EncodePng(const TDIB& picture);
// An empty picture is written as one transparent pixel. std::runtime_error naming the file
// when it cannot be written.
void SavePngFile(const TDIB& picture, const std::filesystem::path& path);

}  // namespace imagelib
