#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "EntryLayout.h"

using namespace imagelib;

namespace {

// Entries of these tests are 100 bytes; a FileType 0 library's first may begin at 1080, a
// FileType 1 library's at 1084.
constexpr uint64_t kType0First = 1080, kType1First = 1084;

// A plan as text: the head copied, then the gap around the range (head and tail copied) or
// the zero filler (entry by entry), then the new index, one word a slot: H3 (old slot 3 in
// the head), T3 (in the tail), C3 (copied on its own), S0 (shares new slot 0's bytes), N1
// (new entry 1).
std::string Describe(const TRangePlan& plan) {
  std::ostringstream out;
  out << "head " << plan.head << ", ";
  if (plan.gap) {
    out << "gap " << plan.gap->start << "-" << plan.gap->end;
  } else {
    out << "filler " << plan.filler;
  }
  if (!plan.slots.empty()) out << ":";
  for (const TSlotSource& s : plan.slots) out << ' ' << "HTCSN"[int(s.from)] << s.index;
  return out.str();
}

struct PlanCase {
  const char* name;
  std::vector<int32_t> offsets;
  struct {
    int32_t first, last, made;
  } change;
  uint64_t fileSize;
  bool type1;
  const char* plan;
};

const PlanCase kCases[] = {
    // Ordered libraries: the head and the tail around the range.
    {"replace one",
     {1080, 1180, 1280},
     {1, 1, 1},
     1380,
     false,
     "head 1180, gap 1180-1280: H0 N0 T2"},
    {"insert before",
     {1080, 1180, 1280},
     {1, 0, 2},
     1380,
     false,
     "head 1180, gap 1180-1180: H0 N0 N1 T1 T2"},
    {"insert at the end",
     {1080, 1180, 1280},
     {3, 2, 2},
     1380,
     false,
     "head 1380, gap 1380-1380: H0 H1 H2 N0 N1"},
    {"remove the first two",
     {1080, 1180, 1280},
     {0, 1, 0},
     1380,
     false,
     "head 1080, gap 1080-1280: T2"},
    {"remove all", {1080, 1180}, {0, 1, 0}, 1280, false, "head 1080, gap 1080-1280"},
    // Unused bytes after the range go with it; a slot before the range that lies past it
    // moves with the tail.
    {"gap after the range", {1080, 1280}, {0, 0, 0}, 1380, false, "head 1080, gap 1080-1280: T1"},
    {"kept slot stored after the range",
     {1280, 1080, 1180},
     {1, 1, 1},
     1380,
     false,
     "head 1080, gap 1080-1180: T0 N0 T2"},
    // A kept entry among the range's bytes: one by one, in index order.
    {"out of order", {1280, 1080, 1180}, {0, 1, 2}, 1380, false, "head 1080, filler 0: N0 N1 C2"},
    {"kept slot shares the range's bytes",
     {1080, 1180, 1180, 1280},
     {1, 1, 1},
     1380,
     false,
     "head 1080, filler 0: C0 N0 C2 C3"},
    {"kept slots share each other's bytes",
     {1080, 1080, 1180, 1180},
     {2, 2, 1},
     1280,
     false,
     "head 1080, filler 0: C0 S0 N0 C3"},
    {"a kept slot past the end",
     {1080, 5000},
     {0, 0, 1},
     1180,
     false,
     "head 1080, filler 0: N0 C1"},
    {"a header cut short", {}, {0, -1, 1}, 1000, false, "head 1000, filler 80: N0"},
    // Slots that share a stored entry name the new slot that holds it, not the old one.
    {"shared after an insert",
     {1184, 1084, 1184},
     {0, -1, 1},
     1284,
     true,
     "head 1084, filler 0: N0 C0 C1 S1"},
    // FileType 1: entry 0 stays first, at 1084.
    {"type 1 insert before entry 0",
     {1084, 1184, 1284},
     {0, -1, 1},
     1384,
     true,
     "head 1084, gap 1084-1084: N0 T0 T1 T2"},
    {"type 1 remove entry 0", {1084, 1284}, {0, 0, 0}, 1384, true, "head 1084, gap 1084-1284: T1"},
    {"type 1 insert before a slot sharing entry 0",
     {1084, 1184, 1084},
     {2, 1, 1},
     1284,
     true,
     "head 1084, filler 0: C0 C1 N0 S0"},
    {"type 0 insert before a slot sharing entry 0",
     {1080, 1180, 1080},
     {2, 1, 1},
     1280,
     false,
     "head 1080, gap 1080-1080: T0 T1 N0 T2"},
    {"type 1 replace an entry 0 stored later",
     {1184, 1084},
     {0, 0, 1},
     1284,
     true,
     "head 1084, filler 0: N0 C1"},
    {"type 1 remove, next kept before the range",
     {1184, 1084, 1284},
     {0, 0, 0},
     1384,
     true,
     "head 1184, gap 1184-1284: H1 T2"},
    {"type 1 remove, next kept stored after another",
     {1084, 1384, 1284},
     {0, 0, 0},
     1484,
     true,
     "head 1084, filler 0: C1 C2"},
    {"type 1 remove, next kept not at 1084",
     {1284, 1184, 1384},
     {0, 0, 0},
     1484,
     true,
     "head 1084, filler 0: C1 C2"},
};

TEST(RangePlanTest, EveryLayout) {
  for (const PlanCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto& [first, last, made] = c.change;
    EXPECT_EQ(Describe(PlanRangeRewrite(c.offsets, first, last, made,
                                        c.type1 ? kType1First : kType0First, c.fileSize, c.type1)),
              c.plan);
  }
}

}  // namespace
