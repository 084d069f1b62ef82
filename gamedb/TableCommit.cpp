#include "TableCommit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "ParadoxFormat.h"

namespace gamedb {

namespace fs = std::filesystem;

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

namespace {

std::string TwinPrefix(const fs::path& target) {
  return "." + target.filename().string() + ".writing-";
}

void RemoveDeadTwins(const fs::path& target) {
  const std::string prefix = TwinPrefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
  }
}

// A new, empty file beside `target`, under a hidden name that no other file has; -1 with
// errno set when the folder takes none. `mode` is passed to open, so the umask applies.
int CreateTwin(const fs::path& target, fs::path& twin, mode_t mode) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 8; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    twin = target.parent_path() / (TwinPrefix(target) + suffix);
    const int fd = ::open(twin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

TableError Failure(const std::string& table, const std::string& step, int err,
                   const char* what = "cannot write the new table") {
  return TableError(table, what + (": " + step) + ": " + std::strerror(err));
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Writes `bytes` to a new file beside `target` and puts it on the disk. `old` is the file it
// will replace, whose owner and permissions it takes; without one the file gets the
// permissions any new file gets. On failure the new file is removed and the error thrown,
// its text opened by `what`.
fs::path WriteTwin(const fs::path& target, const struct stat* old, std::span<const uint8_t> bytes,
                   const std::string& table, const char* what) {
  fs::path twin;
  const int fd = CreateTwin(target, twin, old ? 0600 : 0666);
  if (fd < 0) throw Failure(table, "cannot create a file beside it", errno, what);
  const char* step = nullptr;
  if (old && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
    step = "cannot give the new file the table's owner";
  } else if (old && ::fchmod(fd, old->st_mode & 07777) != 0) {
    step = "cannot give the new file the table's permissions";
  } else if (!WriteAll(fd, bytes)) {
    step = "cannot write the new file";
  } else if (::fsync(fd) != 0) {
    step = "cannot put the new file on the disk";
  }
  int err = errno;
  if (::close(fd) != 0 && !step) {
    step = "cannot put the new file on the disk";
    err = errno;
  }
  if (step) {
    ::unlink(twin.c_str());
    throw Failure(table, step, err, what);
  }
  return twin;
}

// Writes `bytes` to a new file beside `target`, puts it on the disk and renames it to
// `target`. `old` is the file it replaces (see WriteTwin). On failure the new file is removed
// and `target` is as it was. `what` opens a failure's text; a file that no lock guards
// (`lockHeld` false) may have a live writer's new file beside it, which stays.
void PutInPlace(const fs::path& target, const struct stat* old, std::span<const uint8_t> bytes,
                const std::string& table, bool lockHeld = true,
                const char* what = "cannot write the new table") {
  if (lockHeld) RemoveDeadTwins(target);
  const fs::path twin = WriteTwin(target, old, bytes, table, what);
  if (::rename(twin.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(twin.c_str());
    throw Failure(table, "cannot put the new file in place", err, what);
  }
  // The new table is in place; a folder that cannot be synced only makes the rename less
  // durable, so it is no reason to report a change that was made as failed.
  SyncFolder(target.parent_path());
}

// A change of a table and its index is begun by this file beside the table, naming each new
// file and the file it replaces: written once both new files are on the disk, so that from
// then on the change can always be finished, and removed once it is.
fs::path MarkerPath(const fs::path& table) {
  return table.parent_path() / ("." + table.filename().string() + ".commit");
}

struct Move {
  std::string twin, target;  // names in the table's folder
};

// The moves a marker names, each checked to be a new file of this writer's naming for the
// table or its index, so that a marker can move nothing else.
std::vector<Move> ReadMarker(const fs::path& marker, const fs::path& table) {
  std::vector<Move> moves;
  FILE* f = std::fopen(marker.c_str(), "rb");
  if (!f) return moves;
  char line[4096];
  std::vector<std::string> names;
  while (std::fgets(line, sizeof line, f)) {
    std::string name(line);
    if (!name.empty() && name.back() == '\n') name.pop_back();
    names.push_back(name);
  }
  std::fclose(f);
  const std::string stem = table.stem().string();
  for (size_t i = 0; i + 1 < names.size(); i += 2) {
    const std::string& target = names[i + 1];
    const fs::path t(target);
    std::string ext = t.extension().string();
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    const bool ours = target == table.filename().string() || (t.stem() == stem && ext == ".PX");
    if (!ours || names[i].rfind(TwinPrefix(t), 0) != 0 || names[i].find('/') != std::string::npos) {
      return {};
    }
    moves.push_back({names[i], target});
  }
  return moves;
}

// The file a table's name stands for (a link followed), which must be a regular file, and
// its status in `st`.
fs::path ExistingTable(const fs::path& file, struct stat& st, const std::string& table) {
  std::error_code ec;
  const fs::path target = fs::canonical(file, ec);
  if (ec) throw Failure(table, "cannot find it", ec.value());
  if (::stat(target.c_str(), &st) != 0) throw Failure(table, "cannot find it", errno);
  if (!S_ISREG(st.st_mode)) throw TableError(table, "is not a regular file");
  return target;
}

}  // namespace

bool InterruptedCommitBeside(const fs::path& file) {
  std::error_code ec;
  const fs::path target = fs::canonical(file, ec);
  return !ec && fs::exists(fs::symlink_status(MarkerPath(target), ec));
}

void FinishInterruptedCommit(const TableLock&, const fs::path& file, const std::string& table) {
  std::error_code ec;
  const fs::path target = fs::canonical(file, ec);
  if (ec) return;
  const fs::path marker = MarkerPath(target);
  if (!fs::exists(fs::symlink_status(marker, ec))) return;
  const fs::path folder = target.parent_path();
  for (const Move& m : ReadMarker(marker, target)) {
    const fs::path twin = folder / m.twin;
    if (fs::exists(fs::symlink_status(twin, ec)) &&
        ::rename(twin.c_str(), (folder / m.target).c_str()) != 0) {
      throw Failure(table, "cannot finish the change a writer began and did not end", errno,
                    "cannot be read");
    }
  }
  SyncFolder(folder);
  ::unlink(marker.c_str());
  SyncFolder(folder);
}

void CommitTablePair(const TableLock& lock, const fs::path& file, std::span<const uint8_t> bytes,
                     const std::string& indexName, std::span<const uint8_t> indexBytes,
                     const std::string& table) {
  FinishInterruptedCommit(lock, file, table);
  struct stat old;
  const fs::path target = ExistingTable(file, old, table);
  const fs::path folder = target.parent_path();
  const fs::path index = folder / indexName;
  struct stat oldIndex;
  const bool indexExists = ::stat(index.c_str(), &oldIndex) == 0;
  if (indexExists && !S_ISREG(oldIndex.st_mode)) {
    throw TableError(table, indexName + " beside it is not a regular file");
  }
  RemoveDeadTwins(target);
  RemoveDeadTwins(index);
  const fs::path indexTwin = WriteTwin(index, indexExists ? &oldIndex : nullptr, indexBytes, table,
                                       "cannot write the new index");
  fs::path tableTwin;
  try {
    tableTwin = WriteTwin(target, &old, bytes, table, "cannot write the new table");
  } catch (...) {
    ::unlink(indexTwin.c_str());
    throw;
  }
  // Both new files are on the disk: the marker makes the change one that an interruption
  // cannot leave half done.
  const std::string names = tableTwin.filename().string() + "\n" + target.filename().string() +
                            "\n" + indexTwin.filename().string() + "\n" + indexName + "\n";
  try {
    PutInPlace(MarkerPath(target), nullptr,
               {reinterpret_cast<const uint8_t*>(names.data()), names.size()}, table, true,
               "cannot begin the change");
  } catch (...) {
    ::unlink(indexTwin.c_str());
    ::unlink(tableTwin.c_str());
    throw;
  }
  FinishInterruptedCommit(lock, target, table);
}

void CommitTableFile(const TableLock& lock, const fs::path& file, std::span<const uint8_t> bytes,
                     const std::string& table) {
  // Its new files must not be taken for a dead writer's.
  FinishInterruptedCommit(lock, file, table);
  struct stat old;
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
  if (ec) throw Failure(table, "cannot find its folder", ec.value());
  PutInPlace(folder / file.filename(), nullptr, bytes, table);
}

void WriteFileWhole(const fs::path& file, std::span<const uint8_t> bytes) {
  const std::string name = file.string();
  const char* what = "cannot write it";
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
  if (ec) throw Failure(name, "cannot find its folder", ec.value(), what);
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) throw Failure(name, "cannot read it", errno, what);
  if (exists && !S_ISREG(old.st_mode)) throw TableError(name, "is not a regular file");
  PutInPlace(target, exists ? &old : nullptr, bytes, name, false, what);
}

}  // namespace gamedb
