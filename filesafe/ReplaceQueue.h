#pragma once
// Durable replacements of many files that keep the caller working while the disk does: each
// file is written beside its target at once, as a ReplaceBatch writes it, and each full batch
// is put on the disk and in place on a thread of its own while the next one is written. At
// most one batch is being flushed at a time, so the files are put in place in the order they
// were added and no more than two batches wait in memory. The old contents of the files are
// written over with the new contents of later ones (SpareFiles) instead of being removed.

#include <cstddef>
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
  // Waits for the batch being flushed (without telling its outcomes); files not yet handed
  // over stay as they were.
  ~ReplaceQueue();

  // Throws as ReplaceFileContents does, for this file alone (its `done` is never called); the
  // queue goes on. The outcomes of batches flushed meanwhile are told first, in their order.
  void Add(const std::filesystem::path& path, std::span<const uint8_t> bytes, Done done);
  // Hands over what waits and returns once every file added is in place or failed, each
  // `done` called, in the order of Add, on this thread, and nothing of the old files left.
  void Finish();

 private:
  struct Batch {
    Batch(std::shared_ptr<SpareFiles> spares, std::shared_ptr<Helpers> helpers)
        : files(std::move(spares), std::move(helpers)) {}
    ReplaceBatch files;
    std::vector<Done> done;
  };
  void HandOver();
  // Tells the outcomes of the batch being flushed; with `wait`, waits for them.
  void Collect(bool wait);

  size_t batchFiles_, batchBytes_;
  std::shared_ptr<SpareFiles> spares_ = std::make_shared<SpareFiles>();
  // Kept for every batch, each flushed on a thread of its own.
  std::shared_ptr<Helpers> helpers_ = std::make_shared<Helpers>(ReplaceBatch::kHelpers);
  std::unique_ptr<Batch> filling_;
  std::vector<Done> flushingDone_;
  std::future<std::vector<Message>> flushing_;
};

}  // namespace filesafe
