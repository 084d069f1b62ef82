#include "TableFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>

#include "Commit.h"
#include "ParadoxFormat.h"
#include "PathText.h"
#include "Replace.h"
#include "TableCommit.h"
#include "TableLock.h"

namespace gamedb {

namespace fs = std::filesystem;

namespace {

// ASCII only: names of other scripts keep their bytes whatever the program's locale.
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return s;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Extensions below are upper case, with their dot.
bool IsSecondaryIndexExtension(const std::string& ext) {
  // .Xnn and .Ynn with a hexadecimal field number, and .XGn and .YGn for composite keys.
  return ext.size() == 4 && (ext[1] == 'X' || ext[1] == 'Y') && (IsHex(ext[2]) || ext[2] == 'G') &&
         IsHex(ext[3]);
}

// The files that describe the table's records as they were when they were written, and are
// wrong beside any other table.
bool IsIndexOrMemoExtension(const std::string& ext) {
  return ext == ".PX" || ext == ".MB" || IsSecondaryIndexExtension(ext);
}

bool IsCompanionExtension(const std::string& ext) {
  return IsIndexOrMemoExtension(ext) || ext == ".VAL";
}

std::string UpperExtension(const fs::path& file) {
  return Upper(filesafe::PathText(file.extension()));
}

// The folder a path's entry is in, as something that can be listed and opened.
fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The entry of `folder` named `name` regardless of letter case, as FindIgnoringCase chooses.
std::optional<std::string> EntryIgnoringCase(const fs::path& folder, const std::string& name) {
  const std::string wanted = Upper(name);
  std::optional<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string entry = filesafe::PathText(it->path().filename());
    if (entry == name) return entry;
    if (Upper(entry) == wanted && (!found || entry < *found)) found = entry;
  }
  return found;
}

// `what` names the path as %1 and the system's reason as %2.
filesafe::Message Reason(const char* context, const char* what, const fs::path& path,
                         const std::error_code& ec) {
  return {context, what, path, ec.message()};
}

namespace sys = filesafe::sys;

// Unlike a table writer's new file (".NAME.writing-"), a copy's is made before the target's
// lock is taken, so it has a tag of its own that a writer who holds the lock does not remove
// as a dead writer's.
constexpr const char* kCopyTag = "copying";

// One file of the set: where it comes from and what it replaces.
struct FileCopy {
  fs::path source;
  fs::path target;    // beside `to`: an existing entry, or the new name; for messages
  fs::path replaced;  // what the copy is renamed over: `target` with links followed
  bool exists = false;
  sys::Status old;  // of `replaced`, when it exists
  fs::path twin;    // the copy, once begun
  // What the copy holds instead of the source's bytes (a primary index made anew).
  std::optional<std::vector<uint8_t>> bytes;
  // The copy, open and locked until its commit begins: a copy nobody holds locked belongs to
  // a copier that died.
  sys::Native held = sys::kNone;
};

// Lets go of the copies, and removes them when CopyTable leaves before their commit; from then
// on the commit owns them.
struct TwinsGuard {
  std::vector<FileCopy>& copies;
  bool committing = false;
  void Release() {
    for (FileCopy& c : copies) {
      std::error_code ignored;
      if (c.held != sys::kNone) sys::Close(c.held, ignored);
      c.held = sys::kNone;
    }
  }
  ~TwinsGuard() {
    Release();
    for (const FileCopy& c : copies) {
      std::error_code ignored;
      if (!c.twin.empty() && !committing) sys::Remove(c.twin, ignored);
    }
  }
};

// Removes the copies beside `target` that copiers who died left: those nobody holds locked.
// The caller holds the target's lock, under which copies are only ever put in place.
void RemoveAbandonedCopies(const fs::path& target) {
  const std::string prefix = filesafe::BesidePrefix(target, kCopyTag);
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    if (!filesafe::PathText(it->path().filename()).starts_with(prefix)) continue;
    std::error_code failed;
    const sys::CloseAtEnd copy{sys::OpenExisting(it->path(), sys::Access::Read, failed)};
    if (copy.file != sys::kNone && sys::TryLock(copy.file, failed)) sys::Remove(it->path(), failed);
  }
}

class CopyFailure {
 public:
  explicit CopyFailure(const std::string& table) : table_(table) {}
  // Before any target was replaced.
  TableError Unchanged(const filesafe::Message& reason) const {
    return TableError(
        table_, {TR_TEXT("gamedb", "cannot copy the table: %1; nothing was changed"), reason});
  }

 private:
  std::string table_;
};

// What a copy replaces at `target`, or that it makes it. Throws when `target` cannot take it.
FileCopy Destination(const fs::path& source, const fs::path& target, const CopyFailure& fail) {
  FileCopy c;
  c.source = source;
  c.target = target;
  c.replaced = target;
  std::error_code ec;
  if (!sys::StatusOf(target, false, ec)) {
    if (sys::IsMissing(ec)) return c;
    throw fail.Unchanged(Reason(TR_TEXT("gamedb", "cannot look at %1: %2"), target, ec));
  }
  // A link is followed to the file it names, which is replaced; one that names nothing has
  // no file to replace, and replacing the link itself would cut the file off from it.
  const std::optional<sys::Status> old = sys::StatusOf(target, true, ec);
  if (!old)
    throw fail.Unchanged(Reason(TR_TEXT("gamedb", "cannot follow the link %1: %2"), target, ec));
  c.old = *old;
  if (c.old.folder) throw fail.Unchanged({TR_TEXT("gamedb", "%1 is a folder"), target});
  if (!c.old.regular) throw fail.Unchanged({TR_TEXT("gamedb", "%1 is not a regular file"), target});
  c.replaced = fs::canonical(target, ec);
  if (ec)
    throw fail.Unchanged(Reason(TR_TEXT("gamedb", "cannot follow the link %1: %2"), target, ec));
  c.exists = true;
  return c;
}

// Writes the whole of `c.source` to a new file beside `c.replaced` and puts it on the disk.
void MakeTwin(FileCopy& c, const CopyFailure& fail) {
  std::error_code ec;
  const sys::Native in = sys::OpenExisting(c.source, sys::Access::Read, ec);
  if (in == sys::kNone)
    throw fail.Unchanged(Reason(TR_TEXT("gamedb", "cannot read %1: %2"), c.source, ec));
  const sys::CloseAtEnd closer{in};
  const std::optional<sys::Status> source = sys::StatusOfOpen(in, ec);
  if (!source) throw fail.Unchanged(Reason(TR_TEXT("gamedb", "cannot read %1: %2"), c.source, ec));
  if (source->folder) {
    throw fail.Unchanged(Reason(TR_TEXT("gamedb", "cannot read %1: %2"), c.source,
                                std::make_error_code(std::errc::is_a_directory)));
  }
  if (!source->regular) {
    throw fail.Unchanged({TR_TEXT("gamedb", "cannot read %1: not a regular file"), c.source});
  }

  // The copy takes the permissions and owner of the file it replaces, or the source's
  // permissions where it replaces none.
  sys::Status like = c.exists ? c.old : *source;
  std::error_code madeError;
  const filesafe::NewFile twin =
      filesafe::CreateBeside(c.replaced, kCopyTag, c.exists ? &like : nullptr, madeError);
  if (twin.path.empty()) {
    throw fail.Unchanged(
        c.exists && !sys::IsRefusal(madeError) && !sys::IsMissing(madeError)
            ? Reason(TR_TEXT("gamedb", "cannot give the copy the owner of %1: %2"), c.target,
                     madeError)
            : Reason(TR_TEXT("gamedb", "cannot create a file beside %1: %2"), c.target, madeError));
  }
  c.twin = twin.path;
  c.held = twin.file;
  const sys::Native out = twin.file;
  filesafe::Message reason;
  if (!c.exists && !sys::GivePermissions(out, like, ec)) {
    reason =
        Reason(TR_TEXT("gamedb", "cannot give the copy the permissions of %1: %2"), c.target, ec);
  } else {
    // In pieces: a table may be as large as 2 GiB.
    std::vector<uint8_t> chunk(1 << 20);
    if (c.bytes && !sys::WriteAt(out, 0, *c.bytes, ec)) {
      reason = Reason(TR_TEXT("gamedb", "cannot write the copy of %1: %2"), c.target, ec);
    }
    for (uint64_t done = 0; !c.bytes;) {
      const size_t n = sys::ReadAt(in, done, chunk, ec);
      if (ec) {
        reason = Reason(TR_TEXT("gamedb", "cannot read %1: %2"), c.source, ec);
        break;
      }
      if (n == 0) break;
      if (!sys::WriteAt(out, done, std::span(chunk.data(), n), ec)) {
        reason = Reason(TR_TEXT("gamedb", "cannot write the copy of %1: %2"), c.target, ec);
        break;
      }
      done += n;
    }
    if (reason.empty() && !sys::Flush(out, false, ec)) {
      reason = Reason(TR_TEXT("gamedb", "cannot put the copy of %1 on the disk: %2"), c.target, ec);
    }
  }
  if (reason.empty() && !sys::TryLock(out, ec)) {
    reason = Reason(TR_TEXT("gamedb", "cannot lock the copy of %1: %2"), c.target,
                    ec ? ec : std::make_error_code(std::errc::device_or_resource_busy));
  }
  if (!reason.empty()) throw fail.Unchanged(reason);  // the guard removes the twin
}

}  // namespace

fs::path FindIgnoringCase(const fs::path& root, const std::vector<std::string>& parts) {
  fs::path found = root;
  size_t i = 0;
  for (; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // Listings hold neither "." nor "..", and the two need no matching.
    if (part.empty() || part == "." || part == "..") {
      found /= filesafe::PathFromText(part);
      continue;
    }
    const std::optional<std::string> entry = EntryIgnoringCase(found, part);
    if (!entry) break;
    found /= filesafe::PathFromText(*entry);
  }
  for (; i < parts.size(); ++i) found /= filesafe::PathFromText(parts[i]);
  return found;
}

std::vector<fs::path> TableCompanions(const fs::path& table) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(table), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path name = it->path().filename();
    if (name != table.filename() && IsTableFileName(table, name)) {
      names.push_back(filesafe::PathText(name));
    }
  }
  std::sort(names.begin(), names.end());
  std::vector<fs::path> found;
  for (const std::string& name : names) {
    found.push_back(table.parent_path() / filesafe::PathFromText(name));
  }
  return found;
}

bool IsTableFileName(const fs::path& table, const fs::path& name) {
  if (name == table.filename()) return true;
  // The lock file (.NAME.DB.lock) and new files (.NAME.DB.writing-...) have other stems.
  return Upper(filesafe::PathText(name.stem())) == Upper(filesafe::PathText(table.stem())) &&
         IsCompanionExtension(UpperExtension(name));
}

std::optional<fs::path> TableCompanion(const fs::path& table, const std::string& extension) {
  for (const fs::path& companion : TableCompanions(table)) {
    if (UpperExtension(companion) == Upper(extension)) return companion;
  }
  return std::nullopt;
}

bool IsSecondaryIndex(const fs::path& file) {
  return IsSecondaryIndexExtension(UpperExtension(file));
}

void CopyTable(const fs::path& from, const fs::path& to, const std::string& table,
               const IndexMaker& makeIndex) {
  const CopyFailure fail(table);
  std::error_code ec;
  const std::optional<sys::Status> source = sys::StatusOf(from, true, ec);
  if (!source) throw fail.Unchanged(Reason(TR_TEXT("gamedb", "cannot read %1: %2"), from, ec));
  if (source->folder) {
    throw fail.Unchanged(Reason(TR_TEXT("gamedb", "cannot read %1: %2"), from,
                                std::make_error_code(std::errc::is_a_directory)));
  }

  std::vector<FileCopy> copies{Destination(from, to, fail)};
  TwinsGuard guard{copies};
  const bool toExists = copies[0].exists;
  // Checked before either lock is taken: the two names may lead to one lock file, which the
  // second Acquire would wait for in vain.
  if (toExists && copies[0].old.stamp.SameFile(source->stamp)) {
    throw TableError(table, {TR_TEXT("gamedb",
                                     "cannot copy the table onto itself: %1 is the same "
                                     "file as %2; nothing was changed"),
                             to, from});
  }

  std::vector<fs::path> stale;
  {
    // A writer of the source puts a whole new table in place while it holds this lock, so
    // the set read under it is one table's.
    const TableLock sourceLock = TableLock::AcquireToRead(from, table);
    // Companions belong to a file named as a table is (NAME.DB). A copy to "Magic.bak" takes
    // none, and leaves alone the files beside it, which may be another table's "Magic.PX";
    // a copy from such a file takes none of the files beside it either.
    const bool fromTable = UpperExtension(from) == ".DB";
    const bool toTable = UpperExtension(to) == ".DB";
    const std::vector<fs::path> companions =
        fromTable && toTable ? TableCompanions(from) : std::vector<fs::path>{};
    std::set<std::string> sourceExtensions;
    for (const fs::path& companion : companions) {
      const std::string ext = filesafe::PathText(companion.extension());
      if (!sourceExtensions.insert(Upper(ext)).second) {
        const auto other = std::find_if(companions.begin(), companions.end(), [&](const auto& p) {
          return p != companion && UpperExtension(p) == Upper(ext);
        });
        throw fail.Unchanged({TR_TEXT("gamedb",
                                      "%1 has two %2 files beside it (%3, %4); remove "
                                      "the one that does not belong to it"),
                              from, Upper(ext), other->filename(), companion.filename()});
      }
      const fs::path target = FindIgnoringCase(
          to.parent_path(),
          {filesafe::PathText(to.stem()) + filesafe::PathText(companion.extension())});
      copies.push_back(Destination(companion, target, fail));
    }
    if (makeIndex && toTable) {
      // The index comes from the records read under this lock, whatever index (or none)
      // the source has; a new one is named as the table is ("long.db" gets "long.px").
      const auto index = std::find_if(copies.begin() + 1, copies.end(), [](const FileCopy& c) {
        return UpperExtension(c.source) == ".PX";
      });
      std::optional<fs::path> sourceIndex;
      if (index != copies.end()) sourceIndex = index->source;
      std::vector<uint8_t> bytes;
      try {
        bytes = makeIndex(from, sourceIndex);
      } catch (const std::runtime_error& e) {
        throw fail.Unchanged(filesafe::MessageOf(e));
      }
      if (index == copies.end()) {
        const std::string ext = filesafe::PathText(to.extension());
        const bool lower = ext.size() > 1 && ext[1] >= 'a' && ext[1] <= 'z';
        copies.push_back(
            Destination(from,
                        FindIgnoringCase(to.parent_path(),
                                         {filesafe::PathText(to.stem()) + (lower ? ".px" : ".PX")}),
                        fail));
        copies.back().bytes = std::move(bytes);
      } else {
        index->bytes = std::move(bytes);
      }
    }
    // What describes the replaced table, and what would stand beside a copy under a name
    // that differs only in letter case.
    for (const fs::path& old : toTable ? TableCompanions(to) : std::vector<fs::path>{}) {
      const bool copied = std::any_of(copies.begin(), copies.end(), [&](const FileCopy& c) {
        return c.target.filename() == old.filename();
      });
      const std::string ext = UpperExtension(old);
      if (copied || !(IsIndexOrMemoExtension(ext) || sourceExtensions.count(ext))) continue;
      std::error_code ec;
      if (fs::is_directory(fs::symlink_status(old, ec))) {
        throw fail.Unchanged({TR_TEXT("gamedb", "%1 is a folder"), old});
      }
      stale.push_back(old);
    }
    for (FileCopy& c : copies) MakeTwin(c, fail);
  }

  // Writers of the table wait until the whole set is in place, and find the file they read
  // replaced afterwards. A new table has no writers to wait for; its lock is not made.
  const fs::path marker = TableMarkerPath(to);
  std::optional<TableLock> targetLock;
  if (toExists || filesafe::CommitPending(marker)) {
    targetLock.emplace(TableLock::Acquire(to, table));
    FinishInterruptedCommit(*targetLock, to, table);
  }
  for (const FileCopy& c : copies) RemoveAbandonedCopies(c.replaced);
  filesafe::Commit commit(marker);
  for (const FileCopy& c : copies) commit.Put(c.twin, c.replaced);
  for (const fs::path& old : stale) commit.Remove(old);
  guard.Release();
  guard.committing = true;
  try {
    commit.Run();
  } catch (const std::runtime_error& e) {
    throw TableError(table,
                     {TR_TEXT("gamedb", "cannot copy the table: %1"), filesafe::MessageOf(e)});
  }
}

}  // namespace gamedb
