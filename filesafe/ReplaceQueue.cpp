#include "ReplaceQueue.h"

#include <chrono>

namespace filesafe {

ReplaceQueue::ReplaceQueue(size_t batchFiles, size_t batchBytes)
    : batchFiles_(batchFiles),
      batchBytes_(batchBytes),
      filling_(std::make_unique<Batch>(helpers_, placers_)) {}

ReplaceQueue::~ReplaceQueue() {
  for (Flushing& f : flushing_) f.outcome.wait();
}

void ReplaceQueue::Add(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                       Done done) {
  Collect(kFlushing);
  filling_->files.Add(path, bytes);
  filling_->done.push_back(std::move(done));
  filling_->paths.push_back(path);
  if (filling_->files.Pending() >= batchFiles_ || filling_->files.PendingBytes() >= batchBytes_) {
    HandOver();
  }
}

void ReplaceQueue::Finish() {
  HandOver();
  Collect(0);
}

void ReplaceQueue::HandOver() {
  if (filling_->files.Pending() == 0) return;
  Collect(kFlushing - 1);
  std::shared_ptr<Batch> batch = std::move(filling_);
  filling_ = std::make_unique<Batch>(helpers_, placers_);
  std::shared_future<void> writtenBefore, placedBefore;
  if (!flushing_.empty()) {
    writtenBefore = flushing_.back().written;
    placedBefore = flushing_.back().placed;
  }
  std::promise<void> written, placed;
  Flushing& f = flushing_.emplace_back();
  f.done = std::move(batch->done);
  f.paths = std::move(batch->paths);
  f.written = written.get_future().share();
  f.placed = placed.get_future().share();
  auto flush = [batch, writtenBefore, placedBefore, written = std::move(written),
                placed = std::move(placed)]() mutable {
    bool wrote = false, put = false;
    try {
      if (writtenBefore.valid()) writtenBefore.wait();  // the helpers serve one batch at a time
      batch->files.WriteOut();
      written.set_value();
      wrote = true;
      if (placedBefore.valid()) placedBefore.wait();  // in place in the order of Add
      std::vector<Message> outcome = batch->files.PutInPlace();
      placed.set_value();
      put = true;
      return outcome;
    } catch (...) {
      // A failure still ends the wait of the batch after it, which may be the destructor's.
      if (!wrote) written.set_value();
      if (!put) placed.set_value();
      throw;
    }
  };
  f.outcome = std::async(std::launch::async, std::move(flush));
}

void ReplaceQueue::Collect(size_t left) {
  while (!flushing_.empty()) {
    Flushing& oldest = flushing_.front();
    if (flushing_.size() <= left &&
        oldest.outcome.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      return;
    }
    // Out of the queue before its outcome is taken, which may throw: the destructor waits
    // only for batches whose outcome is still to come.
    Flushing told = std::move(oldest);
    flushing_.pop_front();
    std::vector<Message> outcome;
    try {
      outcome = told.outcome.get();
    } catch (const std::exception& e) {
      // Whatever the flush did before it threw, none of its files is told as saved.
      for (const std::filesystem::path& path : told.paths) {
        outcome.push_back(
            Message(TR_TEXT("filesafe", "Cannot create file \"%1\". %2"), path, MessageOf(e)));
      }
    }
    for (size_t i = 0; i < told.done.size(); ++i) told.done[i](outcome.at(i));
  }
}

}  // namespace filesafe
