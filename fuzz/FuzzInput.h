#pragma once
// How a fuzz input for the library reader is laid out: a layout byte, the data file's
// length, the data file, then the index file (or Hair.wil for a .wis file).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzinput {

enum Layout : uint8_t { kWilWithIndex = 0, kWis = 1 };

inline std::vector<uint8_t> Pack(Layout layout, const std::vector<uint8_t>& data,
                                 const std::vector<uint8_t>& second) {
  std::vector<uint8_t> out{layout};
  const uint32_t n = uint32_t(data.size());
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

}  // namespace fuzzinput
