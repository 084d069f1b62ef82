#include "ReplaceQueue.h"

#include <chrono>

namespace filesafe {

ReplaceQueue::ReplaceQueue(size_t batchFiles, size_t batchBytes)
    : batchFiles_(batchFiles),
      batchBytes_(batchBytes),
      filling_(std::make_unique<Batch>(spares_, helpers_)) {}

ReplaceQueue::~ReplaceQueue() {
  if (flushing_.valid()) flushing_.wait();
}

void ReplaceQueue::Add(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                       Done done) {
  Collect(false);
  filling_->files.Add(path, bytes);
  filling_->done.push_back(std::move(done));
  if (filling_->files.Pending() >= batchFiles_ || filling_->files.PendingBytes() >= batchBytes_) {
    HandOver();
  }
}

void ReplaceQueue::Finish() {
  HandOver();
  Collect(true);
  spares_->Clear();  // nothing of the old files is left beside the new ones
}

void ReplaceQueue::HandOver() {
  if (filling_->files.Pending() == 0) return;
  Collect(true);  // one batch on the disk at a time, in their order
  std::shared_ptr<Batch> batch = std::move(filling_);
  filling_ = std::make_unique<Batch>(spares_, helpers_);
  flushingDone_ = std::move(batch->done);
  flushing_ = std::async(std::launch::async, [batch] { return batch->files.Flush(); });
}

void ReplaceQueue::Collect(bool wait) {
  if (!flushing_.valid()) return;
  if (!wait && flushing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  const std::vector<Message> outcome = flushing_.get();
  const std::vector<Done> done = std::move(flushingDone_);
  flushingDone_.clear();
  for (size_t i = 0; i < done.size(); ++i) done[i](outcome.at(i));
}

}  // namespace filesafe
