// Work spread over threads: results come in order, the end of the run starts nothing more, and
// a failure reaches the caller at its item.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

#include "InOrder.h"

using imagelib::InOrder;

TEST(InOrder, TakesEveryResultInOrderWhateverOrderTheWorkEnds) {
  for (const unsigned threads : {1u, 2u, 5u}) {
    std::mutex mutex;
    std::set<unsigned> workers;
    InOrder<size_t> squares(200, threads, 8, [&](size_t i, unsigned worker) {
      {
        const std::lock_guard<std::mutex> lock(mutex);
        workers.insert(worker);
      }
      // Uneven work, so that later items often end first.
      std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 300));
      return i * i;
    });
    for (size_t i = 0; i < 200; ++i) ASSERT_EQ(squares.Take(), i * i) << threads << " threads";
    EXPECT_THROW(squares.Take(), std::logic_error);
    ASSERT_FALSE(workers.empty());
    EXPECT_LT(*workers.rbegin(), threads) << "a worker's number is below the thread count";
  }
}

TEST(InOrder, ItsEndStartsNoMoreWorkAndAFailureReachesTheCallerAtItsItem) {
  std::atomic<size_t> started{0};
  {
    InOrder<int> run(1000, 2, 4, [&](size_t, unsigned) { return int(++started); });
    for (int i = 0; i < 10; ++i) run.Take();
  }
  EXPECT_LE(started.load(), 10u + 4) << "no more than the look-ahead past the last taken";

  InOrder<int> failing(100, 2, 4, [](size_t i, unsigned) {
    if (i == 7) throw std::runtime_error("damaged");
    return int(i);
  });
  for (int i = 0; i < 7; ++i) EXPECT_EQ(failing.Take(), i);
  EXPECT_THROW(failing.Take(), std::runtime_error);
}
