#pragma once
// Work on many items spread over the processor's cores, its results taken in the items' order
// by one thread: pictures are read and converted on other threads while the caller writes the
// ones before them where they belong.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace imagelib {

// Calls work(i, worker) for every i below `count` on `threads` threads of its own (worker is
// the thread's number, below `threads`, for what each thread keeps for itself), never more
// than `ahead` items past the last one taken. Take() gives the results in order; an exception
// of work(i) is thrown by the Take() of item i. Work starts at once; the end of the object
// starts no more, waits for what runs and drops what was not taken. A thread that cannot be
// started ends the ones that did in the same way, and its error leaves the constructor.
// Thread is std::thread; tests give one that can fail to start.
template <typename Result, typename Thread = std::thread>
class InOrder {
 public:
  using Work = std::function<Result(size_t item, unsigned worker)>;

  InOrder(size_t count, unsigned threads, size_t ahead, Work work)
      : count_(count), work_(std::move(work)), slots_(std::max<size_t>(ahead, 1)) {
    const unsigned n = std::max(threads, 1u);
    try {
      for (unsigned t = 0; t < n; ++t) pool_.emplace_back([this, t] { Run(t); });
    } catch (...) {
      // The started threads use this object: they end before its members do.
      Stop();
      throw;
    }
  }
  InOrder(const InOrder&) = delete;
  InOrder& operator=(const InOrder&) = delete;
  ~InOrder() { Stop(); }

  // The next item's result, once its work is done.
  Result Take() {
    Slot slot;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (taken_ >= count_) throw std::logic_error("InOrder: every item was taken");
      const size_t i = taken_;
      awaited_ = i;
      forTaker_.wait(lock, [&] { return slots_[i % slots_.size()].done; });
      awaited_ = SIZE_MAX;
      slot = std::move(slots_[i % slots_.size()]);
      slots_[i % slots_.size()] = Slot{};
      ++taken_;
      // Threads are woken only when what they wait for has come: waking one costs more than
      // most of the small steps they take.
      if (idleWorkers_ > 0) forWorkers_.notify_one();
    }
    if (slot.error) std::rethrow_exception(slot.error);
    return std::move(*slot.result);
  }

 private:
  struct Slot {
    bool done = false;
    std::optional<Result> result;
    std::exception_ptr error;
  };

  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    forWorkers_.notify_all();
    for (Thread& t : pool_) t.join();
  }

  void Run(unsigned worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      while (!stop_ && next_ < count_ && next_ >= taken_ + slots_.size()) {
        ++idleWorkers_;
        forWorkers_.wait(lock);
        --idleWorkers_;
      }
      if (stop_ || next_ >= count_) return;
      const size_t i = next_++;
      lock.unlock();
      Slot made{true, std::nullopt, nullptr};
      try {
        made.result.emplace(work_(i, worker));
      } catch (...) {
        made.error = std::current_exception();
      }
      lock.lock();
      slots_[i % slots_.size()] = std::move(made);
      if (awaited_ == i) forTaker_.notify_one();
    }
  }

  const size_t count_;
  const Work work_;
  std::mutex mutex_;
  std::condition_variable forTaker_, forWorkers_;
  std::vector<Slot> slots_;  // item i in slot i % slots_.size()
  size_t next_ = 0, taken_ = 0, awaited_ = SIZE_MAX;
  int idleWorkers_ = 0;
  bool stop_ = false;
  std::vector<Thread> pool_;  // last: its threads start once the rest is made
};

}  // namespace imagelib
