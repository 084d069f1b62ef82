// The index rebuilt from a data file and a damaged index of any bytes: the walk, the old
// index's slots, and the rebuilt library read back.

#include <algorithm>
#include <filesystem>
#include <string>

#include "ByteIO.h"
#include "FileNames.h"
#include "FuzzInput.h"
#include "FuzzWorkDir.h"
#include "LibraryRepair.h"
#include "mywil.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 5) return 0;
  const size_t dataLength = std::min<size_t>(filesafe::LoadU32(bytes + 1), size - 5);
  const uint8_t* data = bytes + 5;
  const fs::path& dir = FuzzWorkDir("fuzz-repair");
  fs::remove_all(dir);
  fs::create_directories(dir);
  imagelib::WriteWholeFile(dir / "f.wil", data, dataLength);
  // The rest of the input as the index, unless the layout byte's second bit asks for none.
  if (!(bytes[0] & 2))
    imagelib::WriteWholeFile(dir / "f.WIX", data + dataLength, size - 5 - dataLength);
  try {
    const imagelib::TRepairResult r = imagelib::RepairIndex(dir / "f.wil");
    if (r.unreadFrom > dataLength || r.unreadBytes > dataLength - r.unreadFrom) __builtin_trap();
  } catch (const filesafe::Error&) {
    return 0;  // not a library
  }
  imagelib::TWIL wil;
  wil.FileName = (dir / "f.wil").string();
  wil.Open();
  const int32_t last = std::min<int32_t>(wil.ListedCount(), 64);
  for (int32_t i = 0; i < last; ++i) wil.DecodeEntry(i);
  return 0;
}
