// The cropper's work spread over threads: results come in order, a stop starts nothing more,
// and a failure reaches the caller at its item.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

#include "InOrder.h"

TEST(InOrder, TakesEveryResultInOrderWhateverOrderTheWorkEnds) {
  for (const unsigned threads : {1u, 2u, 5u}) {
    std::vector<size_t> taken;
    crop::InOrder<size_t>(
        200, threads, 8,
        [](size_t i) {
          // Uneven work, so that later items often end first.
          std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 300));
          return i * i;
        },
        [&](size_t i, size_t& square) {
          EXPECT_EQ(square, i * i);
          taken.push_back(i);
          return true;
        });
    ASSERT_EQ(taken.size(), 200u);
    for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], i);
  }
}

TEST(InOrder, AStopStartsNoMoreWorkAndAFailureReachesTheCallerAtItsItem) {
  std::atomic<size_t> started{0};
  size_t last = 0;
  crop::InOrder<int>(
      1000, 2, 4, [&](size_t) { return int(++started); },
      [&](size_t i, int&) {
        last = i;
        return i < 10;
      });
  EXPECT_EQ(last, 10u);
  EXPECT_LE(started.load(), 10u + 1 + 4) << "no more than the look-ahead past the stop";

  std::vector<size_t> taken;
  EXPECT_THROW(crop::InOrder<int>(
                   100, 2, 4,
                   [](size_t i) {
                     if (i == 7) throw std::runtime_error("damaged");
                     return int(i);
                   },
                   [&](size_t i, int&) {
                     taken.push_back(i);
                     return true;
                   }),
               std::runtime_error);
  EXPECT_EQ(taken.size(), 7u);
}
