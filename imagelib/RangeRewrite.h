#pragma once
// A change to a whole range of a library's entries, made in one rewrite: new entries
// inserted before an entry, a range replaced by new entries, a range removed, the
// pictures of a range replaced with each entry's own offsets kept, or the offsets of a
// range changed with each entry's own picture kept.

#include <atomic>
#include <cstdint>
#include <functional>

#include "DIB.h"
#include "Message.h"

namespace imagelib {

enum class TRangeKind {
  Insert,     // `count` new entries before entry `start` (start = ImageCount: at the end)
  Replace,    // entries start..end by end - start + 1 new entries
  Remove,     // entries start..end
  Repicture,  // the pictures of start..end; each entry keeps its X and Y
  Reoffset,   // the X and Y of start..end; each entry keeps its picture
};

// New entry k of the range (k from 0), prepared in the library's entry format
// (PrepareEntryPicture; not used by Reoffset), and its offsets (not used by Repicture).
struct TNewEntry {
  TDIB picture;
  int16_t x = 0, y = 0;
};

struct TRangeRewrite {
  TRangeKind kind = TRangeKind::Insert;
  int32_t start = 0;
  int32_t end = -1;   // Replace, Remove, Repicture
  int32_t count = 0;  // Insert
  // Called once per new entry, in order, so only one picture is held at a time.
  std::function<TNewEntry(int k)> entry;
  std::function<void(int done, int total)> progress;
  const std::atomic<bool>* stop = nullptr;
};

// Thrown when a stop request ended a range rewrite: the library is as it was.
class ERangeStopped : public filesafe::Error {
 public:
  using filesafe::Error::Error;
};

}  // namespace imagelib
