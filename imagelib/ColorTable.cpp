#include "ColorTable.h"

#include <algorithm>
#include <cstdlib>

namespace imagelib {

ColorTable GreyRamp() {
  // Every new picture starts from it, so it is built once.
  static const ColorTable ramp = [] {
    ColorTable t;
    for (int i = 0; i < 256; ++i) t[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    return t;
  }();
  return ramp;
}

ColorTable ColorTableFromBytes(std::span<const uint8_t, 1024> bytes) {
  ColorTable t;
  for (int i = 0; i < 256; ++i) {
    t[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
  }
  return t;
}

CellAnswers::CellAnswers() : cells_(new std::atomic<const uint8_t*>[kCells]) {
  for (size_t i = 0; i < kCells; ++i) cells_[i].store(nullptr, std::memory_order_relaxed);
}

const uint8_t* CellAnswers::Keep(size_t cell, const std::array<uint8_t, kCellColours>& answers) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (const uint8_t* first = cells_[cell].load(std::memory_order_relaxed)) return first;
  const uint8_t* kept = kept_.emplace_back(answers).data();
  cells_[cell].store(kept, std::memory_order_release);
  return kept;
}

NearestColor::NearestColor(const ColorTable& table, int count, CellAnswers* shared)
    : table_(table),
      count_(count < 1     ? 1
             : count > 256 ? 256
                           : count),
      answers_(shared) {
  keys_.fill(0);
}

namespace {
int Distance(const RGBQuad& e, RGB c) {
  const int dr = int(e.red) - c.r, dg = int(e.green) - c.g, db = int(e.blue) - c.b;
  return dr * dr + dg * dg + db * db;
}
}  // namespace

uint8_t NearestColor::Find(RGB c) {
  if (answers_) {
    if (const uint8_t* answers = answers_->Of(CellAnswers::CellOf(c)))
      return answers[CellAnswers::InCell(c)];
  }
  const uint32_t rgb = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
  const uint32_t slot = (rgb ^ (rgb >> 12) ^ (rgb >> 7)) & (kCacheSlots - 1);
  const uint32_t key = rgb | (1u << 24);
  if (keys_[slot] != key) {
    keys_[slot] = key;
    values_[slot] = Search(c);
  }
  return values_[slot];
}

void NearestColor::FindAll(std::span<const RGB> colours, uint8_t* out) {
  for (size_t i = 0; i < colours.size(); ++i) out[i] = Find(colours[i]);
}

uint8_t NearestColor::Search(RGB c) {
  // A few colours are searched through the whole table; the cells pay off for more.
  constexpr int kSearchesBeforeCells = 64;
  // A cell searched this often is mostly searched much more: answering all of its colours
  // then costs less than searching on.
  constexpr int kSearchesBeforeAnswers = kCellColours / 4;
  if (searches_ < kSearchesBeforeCells) {
    ++searches_;
    return SearchTable(c);
  }
  if (cells_.empty()) {
    cells_.resize(CellAnswers::kCells);
    if (!answers_) answers_ = (own_ = std::make_unique<CellAnswers>()).get();
  }
  const size_t at = CellAnswers::CellOf(c);
  Cell& cell = cells_[at];
  if (cell.candidates.empty()) FindCandidates(at);
  if (++cell.searches >= kSearchesBeforeAnswers) return AnswerCell(at)[CellAnswers::InCell(c)];
  return SearchCell(c, cell.candidates);
}

void NearestColor::FindCandidates(size_t at) {
  constexpr int side = 8 - kCellBits, span = (1 << kCellBits) - 1;
  const int lo[3] = {int(at >> (2 * side)) << kCellBits,
                     int((at >> side) & ((1 << side) - 1)) << kCellBits,
                     int(at & ((1 << side) - 1)) << kCellBits};
  const int hi[3] = {lo[0] + span, lo[1] + span, lo[2] + span};
  // An entry can be nearest to some colour of the cell only if its least distance to the
  // cell is within the greatest distance of the entry that is surely closest.
  std::array<int, 256> least{};
  int bound = 1 << 30;
  for (int i = 0; i < count_; ++i) {
    const int v[3] = {table_[i].red, table_[i].green, table_[i].blue};
    int dmin = 0, dmax = 0;
    for (int k = 0; k < 3; ++k) {
      const int below = v[k] < lo[k] ? lo[k] - v[k] : v[k] > hi[k] ? v[k] - hi[k] : 0;
      const int far = std::max(std::abs(v[k] - lo[k]), std::abs(v[k] - hi[k]));
      dmin += below * below;
      dmax += far * far;
    }
    least[i] = dmin;
    bound = std::min(bound, dmax);
  }
  std::vector<Candidate>& cell = cells_[at].candidates;
  for (int i = 0; i < count_; ++i) {
    if (least[i] <= bound) cell.push_back({least[i], uint8_t(i)});
  }
  std::stable_sort(cell.begin(), cell.end(),
                   [](const Candidate& a, const Candidate& b) { return a.least < b.least; });
}

const uint8_t* NearestColor::AnswerCell(size_t at) {
  // Another thread's lookup may have answered it since this one last looked.
  if (const uint8_t* answered = answers_->Of(at)) return answered;
  const Cell& cell = cells_[at];
  std::array<uint8_t, kCellColours> answers;
  constexpr int side = 8 - kCellBits, mask = (1 << kCellBits) - 1;
  const int r0 = int(at >> (2 * side)) << kCellBits;
  const int g0 = int((at >> side) & ((1 << side) - 1)) << kCellBits;
  const int b0 = int(at & ((1 << side) - 1)) << kCellBits;
  for (int i = 0; i < kCellColours; ++i) {
    const RGB c{uint8_t(r0 + (i >> (2 * kCellBits))), uint8_t(g0 + ((i >> kCellBits) & mask)),
                uint8_t(b0 + (i & mask))};
    answers[size_t(i)] = SearchCell(c, cell.candidates);
  }
  return answers_->Keep(at, answers);
}

uint8_t NearestColor::SearchTable(RGB c) const {
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < count_; ++i) {
    const int d = Distance(table_[i], c);
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return uint8_t(best);
}

uint8_t NearestColor::SearchCell(RGB c, const std::vector<Candidate>& candidates) const {
  int best = 256, bestDistance = 1 << 30;
  for (const Candidate& k : candidates) {
    // No entry from here on comes nearer than its distance to the whole cell.
    if (k.least > bestDistance) break;
    const int d = Distance(table_[k.index], c);
    if (d < bestDistance || (d == bestDistance && k.index < best)) bestDistance = d, best = k.index;
  }
  return uint8_t(best);
}

}  // namespace imagelib
