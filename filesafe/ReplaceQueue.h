#pragma once
// Durable replacements of many files that keep the caller working while the disk does: each
// file is written beside its target at once, as a ReplaceBatch writes it, and each full batch
// is put on the disk and in place on a thread of its own while the next one is written. A
// batch is put on the disk while the one before it is put in place, and the batches are put
// in place one after another, so the files are put in place in the order they were added and
// no more than three batches wait in memory.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Replace.h"

namespace filesafe {

class ReplaceQueue {
 public:
  // What one save came to: empty once the file is in place on the disk, else the reason it
  // was left as it was (ReplaceBatch::Flush's texts).
  using Done = std::function<void(const Message& error)>;

  // A batch is handed over once it holds `batchFiles` files or `batchBytes` bytes.
  ReplaceQueue(size_t batchFiles, size_t batchBytes);
  ReplaceQueue(const ReplaceQueue&) = delete;
  ReplaceQueue& operator=(const ReplaceQueue&) = delete;
  // Waits for the batches being flushed (without telling their outcomes); files not yet
  // handed over stay as they were.
  ~ReplaceQueue();

  // Throws as ReplaceFileContents does, for this file alone (its `done` is never called); the
  // queue goes on. The outcomes of batches flushed meanwhile are told first, in their order.
  void Add(const std::filesystem::path& path, std::span<const uint8_t> bytes, Done done);
  // Hands over what waits and returns once every file added is in place or failed, each
  // `done` called, in the order of Add, on this thread, and nothing of the old files left.
  void Finish();

 private:
  struct Batch {
    Batch(std::shared_ptr<Helpers> helpers, std::shared_ptr<Helpers> placers)
        : files(std::move(helpers), std::move(placers)) {}
    ReplaceBatch files;
    std::vector<Done> done;
    std::vector<std::filesystem::path> paths;  // for the outcome of a flush that threw
  };
  // A batch handed over, until its outcomes are told.
  struct Flushing {
    std::vector<Done> done;
    std::vector<std::filesystem::path> paths;
    std::shared_future<void> written, placed;  // its steps, which the next batch waits for
    std::future<std::vector<Message>> outcome;
  };
  void HandOver();
  // Tells the outcomes of the oldest batches being flushed, in their order: of those already
  // flushed, and of more, waiting for them, until no more than `left` are on their way.
  void Collect(size_t left);

  static constexpr size_t kFlushing = 2;  // batches on their way at once
  size_t batchFiles_, batchBytes_;
  // Kept for every batch: a batch is put on the disk on the helpers while the one before it
  // is put in place on the placers.
  std::shared_ptr<Helpers> helpers_ = std::make_shared<Helpers>(ReplaceBatch::kHelpers);
  std::shared_ptr<Helpers> placers_ = std::make_shared<Helpers>(ReplaceBatch::kHelpers);
  std::unique_ptr<Batch> filling_;
  std::deque<Flushing> flushing_;
};

}  // namespace filesafe
