#pragma once
// Entries made from pictures on several threads, ahead of the one thread that writes them in
// order: matching each pixel to the palette is most of an import's work.

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <thread>

#include "ColorTable.h"
#include "InOrder.h"

namespace libedit {

// make(k, nearest) for every k below `count`, each thread with a lookup of its own over a
// copy of the palette, all of them sharing the parts of the colour cube they answered whole;
// Take() gives them in order (see imagelib::InOrder).
template <typename Made>
class MadeAhead {
 public:
  using Make = std::function<Made(size_t k, imagelib::NearestColor& nearest)>;

  MadeAhead(const imagelib::ColorTable& palette, size_t count, Make make)
      : palette_(palette), make_(std::move(make)) {
    // A few threads keep the writer busy.
    const unsigned threads = unsigned(std::clamp<size_t>(
        std::min<size_t>(std::thread::hardware_concurrency(), 4), 1, std::max<size_t>(count, 1)));
    for (unsigned t = 0; t < threads; ++t) nearest_.emplace_back(palette_, 256, &answers_);
    made_.emplace(count, threads, 2 * threads,
                  [this](size_t k, unsigned worker) { return make_(k, nearest_[worker]); });
  }

  Made Take() { return made_->Take(); }

 private:
  const imagelib::ColorTable palette_;
  const Make make_;
  imagelib::CellAnswers answers_;
  std::deque<imagelib::NearestColor> nearest_;   // one a thread, never moved
  std::optional<imagelib::InOrder<Made>> made_;  // last: its threads end before the rest
};

}  // namespace libedit
