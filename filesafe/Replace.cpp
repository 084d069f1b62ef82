#include "Replace.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "Message.h"
#include "PathText.h"

namespace filesafe {

namespace fs = std::filesystem;

namespace {

fs::path Folder(const fs::path& p) {
  return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

Error CannotCreate(const fs::path& path, const Message& why) {
  return Error(TR_TEXT("filesafe", "Cannot create file \"%1\". %2"), path, why);
}

}  // namespace

std::string BesidePrefix(const fs::path& target, const std::string& tag) {
  return "." + PathText(target.filename()) + "." + tag + "-";
}

NewFile CreateBeside(const fs::path& target, const std::string& tag, const sys::Status* like,
                     std::error_code& ec) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    NewFile made{Folder(target) / PathFromText(BesidePrefix(target, tag) + suffix)};
    ec.clear();
    made.file = sys::CreateNew(made.path, like, ec);
    if (made.file != sys::kNone) return made;
    if (!sys::IsExisting(ec)) break;
  }
  return {};
}

bool RemoveLeftovers(const fs::path& target, const std::string& tag) {
  const std::string prefix = BesidePrefix(target, tag);
  bool removed = false;
  std::error_code ec;
  for (fs::directory_iterator it(Folder(target), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code gone;
    if (PathText(it->path().filename()).starts_with(prefix)) {
      removed = fs::remove(it->path(), gone) || removed;
    }
  }
  return removed;
}

fs::path WriteBeside(const fs::path& target, const std::string& tag, const sys::Status* like,
                     std::span<const uint8_t> bytes, Step& step, std::error_code& ec) {
  NewFile made = CreateBeside(target, tag, like, ec);
  if (made.path.empty()) {
    step = Step::Create;
    return {};
  }
  bool written = sys::WriteAt(made.file, 0, bytes, ec);
  step = Step::Write;
  if (written) {
    written = sys::Flush(made.file, false, ec);
    step = Step::Flush;
  }
  std::error_code closing;
  if (!sys::Close(made.file, closing) && written) {
    written = false;
    ec = closing;
  }
  if (!written) {
    std::error_code ignored;
    sys::Remove(made.path, ignored);
    return {};
  }
  return made.path;
}

bool PutInPlace(const fs::path& written, const fs::path& target, std::error_code& ec) {
  if (!sys::MoveOver(written, target, ec)) {
    std::error_code ignored;
    sys::Remove(written, ignored);
    return false;
  }
  // The new file is in place; a folder that cannot be flushed only makes the move less
  // durable, so it is no reason to report a change that was made as failed.
  sys::FlushFolder(Folder(target));
  return true;
}

void ReplaceFileContents(const fs::path& path, std::span<const uint8_t> bytes) {
  ReplaceBatch batch;
  batch.Add(path, bytes);
  const std::vector<Message> outcome = batch.Flush();
  if (!outcome.empty() && !outcome.front().empty()) throw Error(outcome.front());
}

ReplaceBatch::~ReplaceBatch() {
  for (const Waiting& p : pending_) {
    std::error_code ignored;
    sys::Close(p.twin.file, ignored);
    sys::Remove(p.twin.path, ignored);
  }
}

void ReplaceBatch::Add(const fs::path& path, std::span<const uint8_t> bytes) {
  // A link is followed to the file it names, as writing through it would; a plain file is
  // replaced where it is named, which spares a run of many files the lookups.
  fs::path target = path;
  std::error_code ec;
  const std::optional<sys::Status> named = sys::StatusOf(path, false, ec);
  if (named && named->link) {
    target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec || target.empty()) target = path;
  }

  // Opening for writing asks exactly what an in-place save asks of the file.
  ec.clear();
  sys::CloseAtEnd file{sys::OpenExisting(target, sys::Access::Write, ec)};
  const bool exists = file.file != sys::kNone;
  if (!exists && !sys::IsMissing(ec)) throw CannotCreate(path, ec.message());
  std::optional<sys::Status> st;
  if (exists && !(st = sys::StatusOfOpen(file.file, ec))) throw CannotCreate(path, ec.message());
  if (exists && !st->regular)
    throw CannotCreate(path, Message(TR_TEXT("filesafe", "It is not a regular file")));

  if (!exists || st->links == 1) {
    // A new file is made beside its name too, so that a crash leaves no half of it.
    NewFile twin = CreateBeside(target, "saving", exists ? &*st : nullptr, ec);
    if (twin.path.empty() && !exists) throw CannotCreate(path, ec.message());
    if (!twin.path.empty()) {
      if (!sys::WriteAt(twin.file, 0, bytes, ec)) {
        std::error_code ignored;
        sys::Close(twin.file, ignored);
        sys::Remove(twin.path, ignored);
        throw CannotCreate(path, ec.message());
      }
      // Writing out starts now, so the flush finds the data on its way.
      sys::StartFlush(twin.file);
      pending_.push_back({path, target, twin});
      pendingBytes_ += bytes.size();
      return;
    }
  }
  // In place: the file keeps everything that it is, and takes the new bytes.
  if (!sys::WriteAt(file.file, 0, bytes, ec) || !sys::Resize(file.file, bytes.size(), ec) ||
      !sys::Flush(file.file, false, ec)) {
    throw CannotCreate(path, ec.message());
  }
}

std::vector<Message> ReplaceBatch::Flush() {
  // Files are put in place in their order up to the first that fails; it and the ones after
  // it stay as they were, so that a batch ends with a run of saved files and no gaps.
  std::vector<Message> outcome(pending_.size());
  size_t failed = pending_.size();
  for (size_t i = 0; i < pending_.size(); ++i) {
    std::error_code ec;
    if (failed == pending_.size() && !sys::Flush(pending_[i].twin.file, false, ec)) {
      outcome[i] = CannotCreate(pending_[i].path, ec.message()).message();
      failed = i;
    }
    sys::Close(pending_[i].twin.file, ec);
  }
  std::vector<fs::path> folders;
  for (size_t i = 0; i < pending_.size(); ++i) {
    const Waiting& p = pending_[i];
    std::error_code ec;
    if (i < failed && !sys::MoveOver(p.twin.path, p.target, ec)) {
      outcome[i] = CannotCreate(p.path, ec.message()).message();
      failed = i;
    }
    if (i >= failed) {
      sys::Remove(p.twin.path, ec);
      if (outcome[i].empty()) {
        outcome[i] =
            CannotCreate(p.path, Message(TR_TEXT("filesafe",
                                                 "Not saved: the save of \"%1\" before it failed"),
                                         pending_[failed].path))
                .message();
      }
      continue;
    }
    const fs::path folder = Folder(p.target);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  for (const fs::path& folder : folders) sys::FlushFolder(folder);
  pending_.clear();
  pendingBytes_ = 0;
  return outcome;
}

}  // namespace filesafe
