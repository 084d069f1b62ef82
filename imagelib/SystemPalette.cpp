#include "SystemPalette.h"

#include <cstring>

#include "ByteIO.h"
#include "WilFormat.h"

namespace imagelib {

namespace {
ColorTable MakeSystemPalette() {
  ColorTable t{};
  auto set = [&](int i, int r, int g, int b) { t[i] = {uint8_t(b), uint8_t(g), uint8_t(r), 0}; };
  const int low[10][3] = {{0, 0, 0},      {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                          {0, 0, 128},    {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                          {85, 128, 151}, {157, 185, 200}};
  const int high[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                           {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                           {0, 255, 255},   {255, 255, 255}};
  for (int i = 0; i < 10; ++i) {
    set(i, low[i][0], low[i][1], low[i][2]);
    set(246 + i, high[i][0], high[i][1], high[i][2]);
  }
  int i = 10;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) set(i++, r * 51, g * 51, b * 51);
    }
  }
  for (int k = 0; k < 20; ++k) {
    const int grey = 8 + k * 12;  // between the cube's levels: 8, 20, ..., 236
    set(i++, grey, grey, grey);
  }
  return t;
}
}  // namespace

const ColorTable& SystemPalette() {
  static const ColorTable palette = MakeSystemPalette();
  return palette;
}

std::vector<uint8_t> TemplateDataFile() {
  std::vector<uint8_t> bytes(kDataHeaderSize + kPaletteBytes, 0);
  bytes[0] = uint8_t(kTitleType0.size());
  std::memcpy(bytes.data() + 1, kTitleType0.data(), kTitleType0.size());
  filesafe::StoreU32(bytes.data() + 44, 0);
  filesafe::StoreU32(bytes.data() + 48, 256);
  for (int i = 0; i < 256; ++i) {
    const RGBQuad& q = SystemPalette()[i];
    uint8_t* e = bytes.data() + kDataHeaderSize + 4 * i;
    e[0] = q.blue, e[1] = q.green, e[2] = q.red, e[3] = 0;
  }
  return bytes;
}

std::vector<uint8_t> TemplateIndexFile() {
  std::vector<uint8_t> bytes(48, 0);
  std::memcpy(bytes.data(), kTitleType0.data(), kTitleType0.size());
  return bytes;
}

}  // namespace imagelib
