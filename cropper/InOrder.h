#pragma once
// Work on many items spread over the processor's cores, its results taken in the items' order
// on the calling thread: the cropper reads, crops and encodes the next pictures while it saves
// the ones before them.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace crop {

// Calls work(i) for every i below `count` on `threads` threads of its own, never more than
// `ahead` items past the last one taken, and take(i, result) for each i in order on this
// thread. When take returns false no later item's work is started, and what was done is
// dropped. An exception of work(i) is thrown here in place of take(i).
template <typename Result, typename Work, typename Take>
void InOrder(size_t count, unsigned threads, size_t ahead, Work work, Take take) {
  ahead = std::max<size_t>(ahead, 1);
  struct Slot {
    bool done = false;
    std::optional<Result> result;
    std::exception_ptr error;
  };
  // Threads are woken only when what they wait for has come: waking one costs more than most
  // of the small steps they take.
  struct Shared {
    std::mutex mutex;
    std::condition_variable forTaker, forWorkers;
    std::vector<Slot> slots;  // item i in slot i % ahead
    size_t next = 0, taken = 0, awaited = SIZE_MAX;
    int idleWorkers = 0;
    bool stop = false;
    std::vector<std::thread> pool;
    ~Shared() {  // whichever way the run ends, its threads are stopped and waited for first
      {
        const std::lock_guard<std::mutex> lock(mutex);
        stop = true;
      }
      forWorkers.notify_all();
      for (std::thread& t : pool) t.join();
    }
  } s;
  s.slots.resize(ahead);
  const auto worker = [&] {
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
      while (!s.stop && s.next < count && s.next >= s.taken + ahead) {
        ++s.idleWorkers;
        s.forWorkers.wait(lock);
        --s.idleWorkers;
      }
      if (s.stop || s.next >= count) return;
      const size_t i = s.next++;
      lock.unlock();
      Slot made{true, std::nullopt, nullptr};
      try {
        made.result.emplace(work(i));
      } catch (...) {
        made.error = std::current_exception();
      }
      lock.lock();
      s.slots[i % ahead] = std::move(made);
      if (s.awaited == i) s.forTaker.notify_one();
    }
  };
  for (unsigned t = 0; t < std::max(threads, 1u); ++t) s.pool.emplace_back(worker);

  for (size_t i = 0; i < count; ++i) {
    Slot slot;
    {
      std::unique_lock<std::mutex> lock(s.mutex);
      s.awaited = i;
      s.forTaker.wait(lock, [&] { return s.slots[i % ahead].done; });
      s.awaited = SIZE_MAX;
      slot = std::move(s.slots[i % ahead]);
      s.slots[i % ahead] = Slot{};
    }
    if (slot.error) std::rethrow_exception(slot.error);
    const bool more = take(i, *slot.result);
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.taken = i + 1;
    if (!more) {
      s.stop = true;
      return;
    }
    if (s.idleWorkers > 0) s.forWorkers.notify_one();
  }
}

}  // namespace crop
