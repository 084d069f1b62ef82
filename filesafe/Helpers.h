#pragma once
// Threads kept for steps that mostly wait on the disk: a batch of saves puts its files on the
// disk with many of them at once, and starting and ending that many threads for each batch
// costs more than some of the waits.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace filesafe {

class Helpers {
 public:
  // The calling thread of Run works beside `helpers` threads.
  explicit Helpers(size_t helpers);
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;
  ~Helpers();

  // Calls step(i) for every i below `count`, on the helpers and this thread at once, and
  // returns once all are done. `step` does not throw. One Run at a time: a second one while
  // one runs (from a step, or another thread) throws std::logic_error and changes nothing.
  void Run(size_t count, const std::function<void(size_t)>& step);

 private:
  void Work();
  void Serve();
  void Stop();

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(size_t)>* step_ = nullptr;  // set while a Run is in progress
  size_t count_ = 0;
  std::atomic<size_t> next_{0};
  uint64_t round_ = 0;  // one a Run, so that each helper takes part in each once
  size_t busy_ = 0;     // helpers still in this round
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace filesafe
