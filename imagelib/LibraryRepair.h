#pragma once
// Rebuilding a library's index from its data file alone, for a library whose index is lost or
// damaged: the entries are walked from the first one, each header checked against the file,
// and the slots of a damaged index that agree with the walk are kept as they were (their
// order, and slots that share an entry). The old index is kept beside the new one; the data
// file keeps its bytes (only its entry count is set to the new index's when they differ).

#include <cstdint>
#include <filesystem>
#include <functional>

#include "Message.h"

namespace imagelib {

struct TRepairResult {
  int fileType = 0;
  int32_t found = 0;         // entries the walk found, in stored order
  int32_t slotCount = 0;     // slots of the new index
  int32_t keptSlots = 0;     // sound slots of the old index kept
  int32_t droppedSlots = 0;  // slots of the old index left out: more than the entries found
  uint64_t unreadFrom = 0;   // where the walk first stopped
  uint64_t unreadBytes = 0;  // the bytes from there that could not be read as entries
  std::filesystem::path indexFile;
  std::filesystem::path oldIndex;  // the old index as it was; empty when there was none
  bool countSet = false;           // the data file's entry count was changed to `slotCount`
};

// Throws filesafe::Error (naming the file) when the file is not a library whose index can
// be rebuilt (a .wis file holds its own table), or when the new index cannot be written; the
// library is then as it was.
TRepairResult RepairIndex(const std::filesystem::path& dataFile);

// A summary of the result in a few lines, for the tool and the window.
filesafe::Message RepairReport(const TRepairResult& result);

}  // namespace imagelib
