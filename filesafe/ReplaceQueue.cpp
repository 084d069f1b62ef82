#include "ReplaceQueue.h"

#include <chrono>

namespace filesafe {

ReplaceQueue::ReplaceQueue(size_t batchFiles, size_t batchBytes)
    : batchFiles_(batchFiles),
      batchBytes_(batchBytes),
      filling_(std::make_unique<Batch>(spares_, helpers_, placers_)) {}

ReplaceQueue::~ReplaceQueue() {
  for (Flushing& f : flushing_) f.outcome.wait();
}

void ReplaceQueue::Add(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                       Done done) {
  Collect(kFlushing);
  filling_->files.Add(path, bytes);
  filling_->done.push_back(std::move(done));
  if (filling_->files.Pending() >= batchFiles_ || filling_->files.PendingBytes() >= batchBytes_) {
    HandOver();
  }
}

void ReplaceQueue::Finish() {
  HandOver();
  Collect(0);
  spares_->Clear(helpers_.get());  // nothing of the old files is left beside the new ones
}

void ReplaceQueue::HandOver() {
  if (filling_->files.Pending() == 0) return;
  Collect(kFlushing - 1);
  std::shared_ptr<Batch> batch = std::move(filling_);
  filling_ = std::make_unique<Batch>(spares_, helpers_, placers_);
  std::shared_future<void> writtenBefore, placedBefore;
  if (!flushing_.empty()) {
    writtenBefore = flushing_.back().written;
    placedBefore = flushing_.back().placed;
  }
  std::promise<void> written, placed;
  Flushing& f = flushing_.emplace_back();
  f.done = std::move(batch->done);
  f.written = written.get_future().share();
  f.placed = placed.get_future().share();
  // A promise that a failure leaves unkept still ends the wait of the batch after it.
  auto flush = [batch, writtenBefore, placedBefore, written = std::move(written),
                placed = std::move(placed)]() mutable {
    if (writtenBefore.valid()) writtenBefore.wait();  // the helpers serve one batch at a time
    batch->files.WriteOut();
    written.set_value();
    if (placedBefore.valid()) placedBefore.wait();  // in place in the order of Add
    std::vector<Message> outcome = batch->files.PutInPlace();
    placed.set_value();
    return outcome;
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
    const std::vector<Message> outcome = oldest.outcome.get();
    const std::vector<Done> done = std::move(oldest.done);
    flushing_.pop_front();
    for (size_t i = 0; i < done.size(); ++i) done[i](outcome.at(i));
  }
}

}  // namespace filesafe
