#include "Replace.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>

#include "Lock.h"
#include "Message.h"
#include "PathText.h"

namespace filesafe {

namespace fs = std::filesystem;

namespace {

std::atomic<StepHook> stepHook{nullptr};

void Reached(const char* step) {
  if (const StepHook hook = stepHook.load(std::memory_order_relaxed)) hook(step);
}

fs::path Folder(const fs::path& p) {
  return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

Error CannotCreate(const fs::path& path, const Message& why) {
  return Error(TR_TEXT("filesafe", "Cannot create file \"%1\". %2"), path, why);
}

}  // namespace

void SetStepHook(StepHook hook) {
  stepHook = hook;
}

std::string BesidePrefix(const fs::path& target, const std::string& tag) {
  return "." + PathText(target.filename()) + "." + tag + "-";
}

namespace {

// A hidden name beside `target` that is most likely taken by no file yet.
fs::path HiddenName(const fs::path& target, const std::string& tag) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%012llx",
                static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
  return Folder(target) / PathFromText(BesidePrefix(target, tag) + suffix);
}

constexpr int kNamingAttempts = 8;

// Names a complete unnamed file `target`. A file that another program made under that name
// meanwhile is replaced, as a named file moved over it would replace it.
// One that replaces a file is named beside it first, with no try at the taken name, under
// the one name that a save of that file gives it there: where a killed save left one, the
// next save of the file finds it and takes its name.
bool NameAsTarget(sys::Native file, const fs::path& target, bool replaces, std::error_code& ec) {
  if (!replaces && sys::Name(file, target, ec)) return true;
  if (!replaces && !sys::IsExisting(ec)) return false;
  const fs::path hidden =
      Folder(target) / PathFromText("." + PathText(target.filename()) + ".saving");
  std::error_code ignored;
  ec.clear();
  bool named = sys::Name(file, hidden, ec);
  if (!named && sys::IsExisting(ec)) {
    ec.clear();
    sys::Remove(hidden, ignored);
    named = sys::Name(file, hidden, ec);
  }
  if (!named) return false;
  if (sys::MoveOver(hidden, target, ec)) return true;
  sys::Remove(hidden, ignored);
  return false;
}

// Drops the new contents of a file that is not replaced: nothing of them is left.
void Drop(const NewFile& twin) {
  std::error_code ignored;
  if (twin.file != sys::kNone) sys::Close(twin.file, ignored);
  if (!twin.path.empty()) sys::Remove(twin.path, ignored);
}

}  // namespace

namespace {

// A new file beside `target`; with `like`, given everything of `old` (the open target) that
// decides who may read or write it, or of `target` itself where `old` is kNone.
NewFile MakeBeside(const fs::path& target, const std::string& tag, const sys::Status* like,
                   sys::Native old, std::error_code& ec) {
  NewFile made;
  for (int attempt = 0; attempt < kNamingAttempts; ++attempt) {
    made = {HiddenName(target, tag)};
    ec.clear();
    made.file = sys::CreateNew(made.path, like, ec);
    if (made.file != sys::kNone || !sys::IsExisting(ec)) break;
  }
  if (made.file == sys::kNone) return {};
  if (!like) return made;
  sys::CloseAtEnd opened{sys::kNone};
  if (old == sys::kNone) {
    // To read its attributes the file need only be open; a file this user may only write
    // is opened to write.
    opened.file = old = sys::OpenExisting(target, sys::Access::Read, ec);
    if (old == sys::kNone && sys::IsRefusal(ec)) {
      ec.clear();
      opened.file = old = sys::OpenExisting(target, sys::Access::Write, ec);
    }
  }
  // A target gone meanwhile has nothing more to give than `like`.
  if ((old == sys::kNone && sys::IsMissing(ec)) ||
      (old != sys::kNone && sys::GiveAccessOf(old, made.file, ec))) {
    ec.clear();
    return made;
  }
  Drop(made);
  return {};
}

}  // namespace

NewFile CreateBeside(const fs::path& target, const std::string& tag, const sys::Status* like,
                     std::error_code& ec) {
  return MakeBeside(target, tag, like, sys::kNone, ec);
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

namespace {

// The copy of a file's old bytes that a save in place makes first: beside the name saved,
// named after the file itself, so that it is found with one look and never taken for the
// copy of another file that has the name since.
fs::path CopyName(const fs::path& target, uint64_t id) {
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "%llx", static_cast<unsigned long long>(id));
  return Folder(target) / PathFromText("." + PathText(target.filename()) + ".before-" + suffix);
}

// Copies all of `from` to `to` from the start.
bool CopyAll(sys::Native from, sys::Native to, std::error_code& ec) {
  uint64_t done = 0;
  for (;;) {
    const uint64_t n = sys::CopyRange(from, done, to, done, uint64_t(1) << 30, ec);
    if (n == 0 && !ec) return true;
    if (n == 0) break;
    done += n;
  }
  if (!sys::IsUnsupported(ec) && ec != std::errc::bad_file_descriptor) return false;
  ec.clear();
  std::vector<uint8_t> chunk(1 << 20);
  for (;;) {
    const size_t n = sys::ReadAt(from, done, chunk, ec);
    if (ec) return false;
    if (n == 0) return true;
    if (!sys::WriteAt(to, done, std::span(chunk.data(), n), ec)) return false;
    done += n;
  }
}

constexpr int kCopyPatience = 500;  // looks, 10 ms apart, at the copy of a live writer

// Puts `file` (open to write, the file that `target` names) back from the copy a save in
// place made of its old bytes, where that save died before it removed the copy: it was never
// told done, and may have left the file torn. A live writer's copy is waited for.
void PutBack(const fs::path& target, sys::Native file, const sys::Status& st) {
  const fs::path copyName = CopyName(target, st.stamp.id);
  std::error_code ec;
  sys::CloseAtEnd copy{sys::OpenExisting(copyName, sys::Access::Read, ec)};
  if (copy.file == sys::kNone) return;  // none (or none this user may read)
  bool locked = false;
  for (int look = 0; look < kCopyPatience && !locked; ++look) {
    locked = sys::TryLock(copy.file, ec);
    if (!locked && ec) return;
    if (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!locked) {
    throw CannotCreate(target, std::make_error_code(std::errc::device_or_resource_busy).message());
  }
  // A writer that ended well removed the name before it let the lock go.
  const std::optional<sys::Status> held = sys::StatusOfOpen(copy.file, ec);
  const std::optional<sys::Status> named = sys::StatusOf(copyName, false, ec);
  if (!held || !named || !held->stamp.SameFile(named->stamp)) return;
  if (!CopyAll(copy.file, file, ec) || !sys::Resize(file, held->stamp.size, ec) ||
      !sys::Flush(file, false, ec)) {
    throw CannotCreate(target, ec.message());
  }
  sys::Remove(copyName, ec);
  sys::FlushFolder(Folder(target));
}

// Writes `bytes` over `file` in place, crash-safe: a complete, flushed copy of the old bytes
// is named beside it first, locked while the write goes on, and removed once the new bytes
// are on the disk; a save that dies meanwhile leaves it for the next save to put back
// (PutBack). Where the folder takes no new file there is no copy, and the file is written
// in place as it stands.
void WriteInPlace(const fs::path& path, const fs::path& target, sys::Native file,
                  const sys::Status& st, std::span<const uint8_t> bytes) {
  const fs::path copyName = CopyName(target, st.stamp.id);
  std::error_code ec;
  sys::CloseAtEnd old{sys::OpenExisting(target, sys::Access::Read, ec)};
  NewFile copy;
  if (old.file != sys::kNone) {
    copy.file = sys::CreateUnnamed(Folder(target), ec);
    if (copy.file == sys::kNone && !sys::IsRefusal(ec)) {
      copy = MakeBeside(target, "copying", nullptr, sys::kNone, ec);
    }
  }
  if (copy.file == sys::kNone && !sys::IsRefusal(ec)) throw CannotCreate(path, ec.message());
  if (copy.file != sys::kNone) {
    // Readable by the file's owner alone (the owner's own next save may need to put it back),
    // and locked before it has its name, so that nobody takes it for a dead writer's copy.
    sys::Status own = st;
    own.mode = 0600;
    std::error_code ignored;
    bool made = sys::GivePermissions(copy.file, own, ec) && sys::TryLock(copy.file, ec) &&
                CopyAll(old.file, copy.file, ec) && sys::Flush(copy.file, false, ec);
    if (made && copy.path.empty()) {
      made = sys::Name(copy.file, copyName, ec);
      if (!made && sys::IsExisting(ec)) {  // one that PutBack found no longer needed
        sys::Remove(copyName, ignored);
        ec.clear();
        made = sys::Name(copy.file, copyName, ec);
      }
    } else if (made) {
      made = sys::MoveOver(copy.path, copyName, ec);
    }
    if (!made) {
      Drop(copy);
      throw CannotCreate(path, ec.message());
    }
    copy.path = copyName;
    sys::FlushFolder(Folder(target));
    Reached("copied");
  }
  bool written = sys::WriteAt(file, 0, bytes, ec);
  if (written) Reached("written");
  written = written && sys::Resize(file, bytes.size(), ec);
  if (written) Reached("resized");
  written = written && sys::Flush(file, false, ec);
  if (copy.file != sys::kNone) {
    // A failed write is put back at once. The copy goes only once the file is whole, and
    // that lasts before the save is told done, lest a later save put old bytes over new.
    std::error_code ignored;
    if (written) Reached("flushed");
    const std::optional<sys::Status> kept = sys::StatusOfOpen(copy.file, ignored);
    const bool whole = written || (kept && CopyAll(copy.file, file, ignored) &&
                                   sys::Resize(file, kept->stamp.size, ignored) &&
                                   sys::Flush(file, false, ignored));
    if (whole) {  // else the copy stays for the next save to put back
      sys::Remove(copy.path, ignored);
      sys::FlushFolder(Folder(target));
    }
    sys::Close(copy.file, ignored);
  }
  if (!written) throw CannotCreate(path, ec.message());
}

}  // namespace

void MendInterrupted(const fs::path& path) {
  std::error_code ec;
  const fs::path target = Resolved(path);
  sys::CloseAtEnd file{sys::OpenExisting(target, sys::Access::Write, ec)};
  if (file.file == sys::kNone) return;
  const std::optional<sys::Status> st = sys::StatusOfOpen(file.file, ec);
  if (st && st->regular) PutBack(target, file.file, *st);
}

void ReplaceFileContents(const fs::path& path, std::span<const uint8_t> bytes) {
  ReplaceBatch batch;
  batch.Add(path, bytes);
  const std::vector<Message> outcome = batch.Flush();
  if (!outcome.empty() && !outcome.front().empty()) throw Error(outcome.front());
}

ReplaceBatch::~ReplaceBatch() {
  std::error_code ignored;
  for (const Waiting& p : pending_) {
    Drop(p.twin);
    if (p.old != sys::kNone) sys::Close(p.old, ignored);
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

  // Opening for writing asks exactly what an in-place save asks of the file. A file with no
  // name left was replaced between the open and the look at it (by an earlier batch being put
  // in place, say): the one that took its place is opened instead.
  sys::CloseAtEnd file{sys::kNone};
  std::optional<sys::Status> st;
  bool exists = false;
  for (int attempt = 0; attempt < kNamingAttempts; ++attempt) {
    ec.clear();
    if (file.file != sys::kNone) sys::Close(file.file, ec);
    file.file = sys::OpenExisting(target, sys::Access::Write, ec);
    exists = file.file != sys::kNone;
    if (!exists && !sys::IsMissing(ec)) throw CannotCreate(path, ec.message());
    if (exists && !(st = sys::StatusOfOpen(file.file, ec))) throw CannotCreate(path, ec.message());
    if (!exists || st->links > 0) break;
  }
  if (exists && st->links == 0) {
    throw CannotCreate(path, std::make_error_code(std::errc::device_or_resource_busy).message());
  }
  if (exists && !st->regular)
    throw CannotCreate(path, Message(TR_TEXT("filesafe", "It is not a regular file")));
  if (exists) PutBack(target, file.file, *st);

  if (!exists || st->links == 1) {
    // The new contents are made with no name, or beside the file's name, so that a crash
    // leaves no half of them; one with no name yet is named only once it is on the disk: made
    // under a name, it would take a flush of its folder with its own on some file systems
    // (ext4 without a journal), where a batch flushes each folder once.
    NewFile twin{{}, sys::CreateUnnamed(Folder(target), ec)};
    // One that cannot be given all of what decides who may use the old file (its group, its
    // access list, its attributes) is not used: the old file is written in place instead.
    if (twin.file != sys::kNone && exists && !sys::GiveAccessOf(file.file, twin.file, ec)) {
      Drop(twin);
      twin = {};
    } else if (twin.file == sys::kNone) {
      twin = MakeBeside(target, "saving", exists ? &*st : nullptr, file.file, ec);
    }
    if (twin.file == sys::kNone && !exists) throw CannotCreate(path, ec.message());
    if (twin.file != sys::kNone) {
      if (!sys::WriteAt(twin.file, 0, bytes, ec)) {
        Drop(twin);
        throw CannotCreate(path, ec.message());
      }
      pending_.push_back({path, target, twin, file.file, exists, false});
      file.file = sys::kNone;  // held until the new contents take its place
      pendingBytes_ += bytes.size();
      return;
    }
  }
  // In place: the file keeps everything that it is, and takes the new bytes.
  WriteInPlace(path, target, file.file, *st, bytes);
  // Told as replaced in its turn, like the files flushed with it.
  pending_.push_back({path, target, NewFile{}, sys::kNone, true, true});
}

std::vector<Message> ReplaceBatch::Flush() {
  WriteOut();
  return PutInPlace();
}

void ReplaceBatch::WriteOut() {
  Reached("flush");
  errors_.assign(pending_.size(), std::error_code());
  // Writing out starts for all of them first, so each flush finds the data on its way; the
  // flushes wait on the disk, so several files wait at once.
  std::optional<Helpers> own;
  Helpers& helpers = Threads(helpers_, own, pending_.size());
  helpers.Run(pending_.size(), [&](size_t i) {
    if (!pending_[i].inPlace) sys::StartFlush(pending_[i].twin.file);
  });
  helpers.Run(pending_.size(), [&](size_t i) {
    if (!errors_[i] && !pending_[i].inPlace) sys::Flush(pending_[i].twin.file, false, errors_[i]);
  });
}

Helpers& ReplaceBatch::Threads(const std::shared_ptr<Helpers>& kept, std::optional<Helpers>& own,
                               size_t steps) {
  // No more than the steps need: a single save starts none.
  return kept ? *kept : own.emplace(std::min(kHelpers, std::max<size_t>(steps, 1) - 1));
}

std::vector<Message> ReplaceBatch::PutInPlace() {
  // Files are put in place in their order up to the first that fails; it and the ones after
  // it stay as they were, so that a batch ends with a run of saved files and no gaps.
  if (errors_.size() != pending_.size()) WriteOut();
  Reached("place");
  std::vector<Message> outcome(pending_.size());
  const std::vector<std::error_code> errors = std::move(errors_);
  errors_.clear();
  size_t failed = pending_.size();
  const bool holdOld = sys::MayReplaceOpen();
  std::vector<sys::Native> closing;  // old files, and new ones named now, to close at the end
  for (size_t i = 0; i < pending_.size(); ++i) {
    Waiting& p = pending_[i];
    std::error_code ec;
    if (failed == pending_.size() && errors[i]) {
      outcome[i] = CannotCreate(p.path, errors[i].message()).message();
      failed = i;
    }
    if (!p.twin.path.empty()) {  // moved by its name; one with none is named through it
      sys::Close(p.twin.file, ec);
      p.twin.file = sys::kNone;
    }
    if (p.old != sys::kNone && !holdOld) sys::Close(p.old, ec);
    if (p.old != sys::kNone && holdOld) closing.push_back(p.old);
    p.old = sys::kNone;
  }
  std::vector<fs::path> folders;
  std::vector<sys::Native> named;
  for (size_t i = 0; i < pending_.size(); ++i) {
    Waiting& p = pending_[i];
    if (p.inPlace) continue;  // replaced already, whatever happens to the files beside it
    std::error_code ec;
    if (i < failed && p.twin.path.empty()) {
      if (NameAsTarget(p.twin.file, p.target, p.replaces, ec)) {
        named.push_back(p.twin.file);
        p.twin.file = sys::kNone;
      } else {
        outcome[i] = CannotCreate(p.path, ec.message()).message();
        failed = i;
      }
    } else if (i < failed && !sys::MoveOver(p.twin.path, p.target, ec)) {
      outcome[i] = CannotCreate(p.path, ec.message()).message();
      failed = i;
    }
    if (i >= failed) {
      Drop(p.twin);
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
  // A file named only now was put on the disk with no name: its count of names is put there
  // now. As for the folders, a failure makes the save less durable and does not undo it. The
  // old files go with their last descriptors, each freeing its blocks (which waits where the
  // disk is told of them), several at once and before the folders are flushed: measured on
  // 2,000 sprites, a crop took 0.29 s where they went after it, with the next batch, and
  // 0.26 s this way.
  const size_t flushed = named.size();
  closing.insert(closing.begin(), named.begin(), named.end());
  std::optional<Helpers> own;
  Threads(placers_, own, closing.size()).Run(closing.size(), [&](size_t k) {
    std::error_code ignored;
    if (k < flushed) sys::Flush(closing[k], false, ignored);
    sys::Close(closing[k], ignored);
  });
  for (const fs::path& folder : folders) sys::FlushFolder(folder);
  pending_.clear();
  pendingBytes_ = 0;
  Reached("placed");
  return outcome;
}

}  // namespace filesafe
