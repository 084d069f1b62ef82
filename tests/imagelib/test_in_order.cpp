// Work spread over threads: results come in order, the end of the run starts nothing more, a
// failure reaches the caller at its item, and a thread that cannot start ends the others.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <concepts>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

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

namespace {

// A thread that cannot be started past the first `startable`, as when the system has no more.
struct ScarceThread {
  static inline int startable = 0, started = 0, joined = 0;
  template <std::invocable F>
  explicit ScarceThread(F&& f) {
    if (started == startable)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    thread = std::thread(std::forward<F>(f));
    ++started;
  }
  void join() {
    thread.join();
    ++joined;
  }
  std::thread thread;
};

}  // namespace

// A thread that cannot be started: the ones that did are stopped and joined, and the error
// leaves the constructor, whichever thread it was.
TEST(InOrder, AThreadThatCannotStartStopsTheOthersAndLeavesTheConstructor) {
  for (const int startable : {0, 1, 3}) {
    SCOPED_TRACE(startable);
    ScarceThread::startable = startable;
    ScarceThread::started = ScarceThread::joined = 0;
    EXPECT_THROW(
        (InOrder<int, ScarceThread>(1000, 4, 4, [](size_t i, unsigned) { return int(i); })),
        std::system_error);
    EXPECT_EQ(ScarceThread::started, startable);
    EXPECT_EQ(ScarceThread::joined, startable);
  }
}
