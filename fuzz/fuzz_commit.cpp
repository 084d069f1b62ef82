// The commit marker's reader: whatever it accepts is written again as the same steps.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Commit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const auto steps = filesafe::ParseCommitMarker(std::span(bytes, size));
  if (!steps) return 0;
  const std::string text = filesafe::CommitMarkerText(*steps);
  const auto again =
      filesafe::ParseCommitMarker({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (!again || *again != *steps) __builtin_trap();
  return 0;
}
