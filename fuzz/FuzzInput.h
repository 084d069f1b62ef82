#pragma once
// How a fuzz input of two files is laid out: a layout byte, the first file's length, the
// first file, then the second: a library's data file and its index file (or Hair.wil for a
// .wis file), or a table and its memo or index file.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzinput {

// kTable: a table's .DB, then its .MB or .PX (empty when it has neither).
enum Layout : uint8_t { kWilWithIndex = 0, kWis = 1, kTable = 2 };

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
