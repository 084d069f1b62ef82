#include "Helpers.h"

#include <stdexcept>

namespace filesafe {

Helpers::Helpers(size_t helpers) {
  try {
    for (size_t t = 0; t < helpers; ++t) threads_.emplace_back([this] { Serve(); });
  } catch (...) {
    Stop();  // the threads that did start end before the error leaves
    throw;
  }
}

Helpers::~Helpers() {
  Stop();
}

void Helpers::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void Helpers::Run(size_t count, const std::function<void(size_t)>& step) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // A second Run would take over the first one's round: its helpers and it would wait on
    // each other for good.
    if (step_) throw std::logic_error("filesafe::Helpers::Run: another Run is in progress");
    step_ = &step;
    count_ = count;
    next_ = 0;
    busy_ = threads_.size();
    ++round_;
  }
  wake_.notify_all();
  Work();
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
  step_ = nullptr;
}

void Helpers::Work() {
  for (size_t i; (i = next_++) < count_;) (*step_)(i);
}

void Helpers::Serve() {
  uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || round_ != seen; });
    if (stop_) return;
    seen = round_;
    lock.unlock();
    Work();
    lock.lock();
    if (--busy_ == 0) done_.notify_one();
  }
}

}  // namespace filesafe
