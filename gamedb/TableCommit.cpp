#include "TableCommit.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "Commit.h"
#include "ParadoxFormat.h"
#include "PathText.h"
#include "Replace.h"
#include "TableFiles.h"

namespace gamedb {

namespace fs = std::filesystem;

namespace {

using filesafe::sys::Status;

constexpr const char* kTag = "writing";  // a table writer's new files: ".NAME.writing-..."

filesafe::Message WriteFailure() {
  return {TR_TEXT("gamedb", "cannot write the new table")};
}

TableError Failure(const std::string& table, const filesafe::Message& step,
                   const std::error_code& ec, const filesafe::Message& what = WriteFailure()) {
  return TableError(table, {TR_TEXT("gamedb", "%1: %2: %3"), what, step, ec.message()});
}

// Writes `bytes` to a new file beside `target` and puts it on the disk. `old` is the file it
// will replace, whose owner and permissions it takes; without one the file gets the
// permissions any new file gets. On failure nothing is left and the error is thrown, its text
// opened by `what`.
fs::path WriteTwin(const fs::path& target, const Status* old, std::span<const uint8_t> bytes,
                   const std::string& table, const filesafe::Message& what) {
  filesafe::Step step;
  std::error_code ec;
  const fs::path twin = filesafe::WriteBeside(target, kTag, old, bytes, step, ec);
  if (twin.empty()) {
    throw Failure(table,
                  step == filesafe::Step::Create
                      ? filesafe::Message(TR_TEXT("gamedb", "cannot create a file beside it"))
                  : step == filesafe::Step::Write
                      ? filesafe::Message(TR_TEXT("gamedb", "cannot write the new file"))
                      : filesafe::Message(TR_TEXT("gamedb", "cannot put the new file on the disk")),
                  ec, what);
  }
  return twin;
}

// Writes `bytes` to a new file beside `target`, puts it on the disk and moves it to `target`.
// `old` is the file it replaces (see WriteTwin). On failure the new file is removed and
// `target` is as it was. `what` opens a failure's text; a file that no lock guards
// (`lockHeld` false) may have a live writer's new file beside it, which stays.
void PutInPlace(const fs::path& target, const Status* old, std::span<const uint8_t> bytes,
                const std::string& table, bool lockHeld = true,
                const filesafe::Message& what = WriteFailure()) {
  if (lockHeld) filesafe::RemoveLeftovers(target, kTag);
  const fs::path twin = WriteTwin(target, old, bytes, table, what);
  std::error_code ec;
  if (!filesafe::PutInPlace(twin, target, ec)) {
    throw Failure(table, filesafe::Message(TR_TEXT("gamedb", "cannot put the new file in place")),
                  ec, what);
  }
}

// The file a table's name stands for (a link followed), which must be a regular file, and
// its status in `st`.
fs::path ExistingTable(const fs::path& file, Status& st, const std::string& table) {
  std::error_code ec;
  const fs::path target = fs::canonical(file, ec);
  if (ec) throw Failure(table, filesafe::Message(TR_TEXT("gamedb", "cannot find it")), ec);
  const std::optional<Status> found = filesafe::sys::StatusOf(target, true, ec);
  if (!found) throw Failure(table, filesafe::Message(TR_TEXT("gamedb", "cannot find it")), ec);
  if (!found->regular)
    throw TableError(table, filesafe::Message(TR_TEXT("gamedb", "is not a regular file")));
  st = *found;
  return target;
}

void Remove(const fs::path& file) {
  std::error_code ignored;
  filesafe::sys::Remove(file, ignored);
}

}  // namespace

fs::path TableMarkerPath(const fs::path& file) {
  std::error_code ec;
  fs::path target = fs::weakly_canonical(fs::absolute(file, ec), ec);
  if (ec) target = file;
  return target.parent_path() /
         filesafe::PathFromText("." + filesafe::PathText(target.filename()) + ".commit");
}

bool InterruptedCommitBeside(const fs::path& file) {
  return filesafe::CommitPending(TableMarkerPath(file));
}

void FinishInterruptedCommit(const TableLock&, const fs::path& file, const std::string& table) {
  const fs::path marker = TableMarkerPath(file);
  const fs::path folder = marker.parent_path();
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(fs::absolute(file, ec), ec);
  const fs::path known = fs::weakly_canonical(fs::absolute(file, ec).parent_path(), ec);
  // A marker may replace the table and the files that belong to it, and nothing else: those
  // beside the file, and those beside the name it is known by where a link led it elsewhere.
  const auto mayTarget = [&](const std::string& name) {
    const fs::path relative = filesafe::PathFromText(name);
    if (!relative.has_parent_path()) return IsTableFileName(resolved, relative);
    const fs::path at = (folder / relative).lexically_normal();
    return at.parent_path() == known && IsTableFileName(file, at.filename());
  };
  try {
    filesafe::RecoverCommit(marker, mayTarget);
  } catch (const std::runtime_error& e) {
    throw TableError(table, filesafe::MessageOf(e));
  }
}

void CommitTableFiles(const TableLock& lock, const fs::path& file,
                      std::optional<std::span<const uint8_t>> bytes,
                      const std::vector<CompanionBytes>& companions, const std::string& table) {
  FinishInterruptedCommit(lock, file, table);
  Status old;
  const fs::path target = ExistingTable(file, old, table);
  const fs::path folder = target.parent_path();
  std::vector<fs::path> twins;
  const auto removeTwins = [&] {
    for (const fs::path& twin : twins) Remove(twin);
  };
  // The table first, then the files that belong to it, each step undone by the one before.
  std::vector<std::pair<fs::path, fs::path>> steps;  // (new file, target)
  try {
    if (bytes) {
      filesafe::RemoveLeftovers(target, kTag);
      twins.push_back(WriteTwin(target, &old, *bytes, table, WriteFailure()));
      steps.emplace_back(twins.back(), target);
    }
    for (const CompanionBytes& companion : companions) {
      const fs::path path = folder / filesafe::PathFromText(companion.name);
      std::error_code ec;
      const std::optional<Status> was = filesafe::sys::StatusOf(path, true, ec);
      if (was && !was->regular) {
        throw TableError(table,
                         {TR_TEXT("gamedb", "%1 beside it is not a regular file"), companion.name});
      }
      filesafe::RemoveLeftovers(path, kTag);
      twins.push_back(WriteTwin(path, was ? &*was : nullptr, companion.bytes, table,
                                {TR_TEXT("gamedb", "cannot write the new %1"), companion.name}));
      steps.emplace_back(twins.back(), path);
    }
  } catch (...) {
    removeTwins();
    throw;
  }
  filesafe::Commit commit(TableMarkerPath(target));
  for (const auto& [made, into] : steps) commit.Put(made, into);
  try {
    commit.Run();
  } catch (const std::runtime_error& e) {
    throw TableError(table, filesafe::MessageOf(e));
  }
}

void CommitTableFile(const TableLock& lock, const fs::path& file, std::span<const uint8_t> bytes,
                     const std::string& table) {
  // Its new files must not be taken for a dead writer's.
  FinishInterruptedCommit(lock, file, table);
  Status old;
  const fs::path target = ExistingTable(file, old, table);
  PutInPlace(target, &old, bytes, table);
}

void PutTableFile(const TableLock& lock, const fs::path& file, std::span<const uint8_t> bytes,
                  const std::string& table) {
  std::error_code ec;
  // A link, even one that names nothing, is an existing entry: replacing it is
  // CommitTableFile's business, which refuses what it cannot follow.
  if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) {
    CommitTableFile(lock, file, bytes, table);
    return;
  }
  const fs::path folder = fs::absolute(file, ec).parent_path();
  if (ec) throw Failure(table, filesafe::Message(TR_TEXT("gamedb", "cannot find its folder")), ec);
  PutInPlace(folder / file.filename(), nullptr, bytes, table);
}

void WriteFileWhole(const fs::path& file, std::span<const uint8_t> bytes) {
  const std::string name = filesafe::PathText(file);
  const filesafe::Message what(TR_TEXT("gamedb", "cannot write it"));
  // Links are followed, even to a file yet to be made: the text lands where they point.
  std::error_code ec;
  fs::path target = fs::absolute(file, ec);
  for (int links = 0; !ec && fs::is_symlink(fs::symlink_status(target, ec)); ++links) {
    if (links == 40) {
      ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
      break;
    }
    const fs::path link = fs::read_symlink(target, ec);
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  // symlink_status reports a file that does not exist yet as an error; only its folder must.
  if (!ec || ec == std::errc::no_such_file_or_directory) {
    const fs::path folder = fs::canonical(target.parent_path(), ec);
    if (!ec) target = folder / target.filename();
  }
  if (ec)
    throw Failure(name, filesafe::Message(TR_TEXT("gamedb", "cannot find its folder")), ec, what);
  const std::optional<Status> old = filesafe::sys::StatusOf(target, true, ec);
  if (!old && !filesafe::sys::IsMissing(ec))
    throw Failure(name, filesafe::Message(TR_TEXT("gamedb", "cannot read it")), ec, what);
  if (old && !old->regular)
    throw TableError(name, filesafe::Message(TR_TEXT("gamedb", "is not a regular file")));
  PutInPlace(target, old ? &*old : nullptr, bytes, name, false, what);
}

}  // namespace gamedb
