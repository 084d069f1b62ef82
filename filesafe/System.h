#pragma once
// The operating system's file calls that safe writing is made of. Each platform has one file
// that implements them (SystemPosix.cpp, SystemWindows.cpp); nothing above this header knows
// which platform it runs on. Failures return false or kNone and leave the reason in an
// std::error_code whose message is the system's own text.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "FileStamp.h"

namespace filesafe::sys {

#ifdef _WIN32
using Native = void*;  // a HANDLE
inline Native const kNone = reinterpret_cast<void*>(intptr_t(-1));
#else
using Native = int;  // a descriptor
inline constexpr Native kNone = -1;
#endif

struct Status {
  bool regular = false, folder = false, link = false;
  uint64_t links = 1;
  // Permission bits (on Windows 0444 or 0666, by the read-only attribute), owner and group.
  uint32_t mode = 0, owner = 0, group = 0;
  FileStamp stamp;
};

std::optional<Status> StatusOf(const std::filesystem::path& path, bool followLinks,
                               std::error_code& ec);
std::optional<Status> StatusOfOpen(Native file, std::error_code& ec);

enum class Access { Read, Write, ReadWrite };
// An existing file, never made; opening a FIFO or a device does not wait on it (whether it is
// a regular file is the caller's to check).
Native OpenExisting(const std::filesystem::path& path, Access access, std::error_code& ec);
// A file that does not exist yet, for reading and writing. With `like`, it takes that file's
// permissions, owner and group (a failure to give them is a failure); without, it gets what
// any new file gets.
Native CreateNew(const std::filesystem::path& path, const Status* like, std::error_code& ec);
// A file made or emptied, for reading and writing.
Native CreateOrEmpty(const std::filesystem::path& path, std::error_code& ec);
// A file with no name yet in `folder`, for reading and writing, with what any new file gets;
// nothing with `ec` set where the platform or file system makes none. Until Name gives it
// one, a crash leaves nothing of it in the folder.
Native CreateUnnamed(const std::filesystem::path& folder, std::error_code& ec);
// Gives a file of CreateUnnamed the name `path` in its folder; fails where a file has that
// name (IsExisting).
bool Name(Native file, const std::filesystem::path& path, std::error_code& ec);
bool Close(Native file, std::error_code& ec);
// Closes a file when the scope it was opened in ends, whichever way.
struct CloseAtEnd {
  Native file;
  ~CloseAtEnd() {
    std::error_code ignored;
    if (file != kNone) Close(file, ignored);
  }
};

// Reads up to `bytes.size()` at `offset`; how many arrived (fewer at the end of the file).
size_t ReadAt(Native file, uint64_t offset, std::span<uint8_t> bytes, std::error_code& ec);
bool WriteAt(Native file, uint64_t offset, std::span<const uint8_t> bytes, std::error_code& ec);
bool Resize(Native file, uint64_t size, std::error_code& ec);
// Puts what was written on the disk; `dataOnly` spares a flush of times that do not matter.
bool Flush(Native file, bool dataOnly, std::error_code& ec);
// Starts putting what was written on the disk without waiting, where the platform can.
void StartFlush(Native file);

// Puts `from` in the place of `to`, replacing a file there, in one step that a crash leaves
// done or not done. A file another program holds open is waited for a little.
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to,
              std::error_code& ec);
bool Remove(const std::filesystem::path& path, std::error_code& ec);
// Makes the names changed in a folder last; where the platform does so with the move, nothing.
void FlushFolder(const std::filesystem::path& folder);

// Whether this user may write the file (as far as its permissions tell).
bool MayWrite(const std::filesystem::path& path);

// For rewrites of large files.
// Exchanges the names of two files in one step, so that the file replaced stays under the
// other name and the step can be undone by exchanging again.
bool Exchange(const std::filesystem::path& a, const std::filesystem::path& b, std::error_code& ec);
// Copies up to `length` bytes of `from` at `fromOffset` to `to` at `toOffset` without passing
// them through the process; how many were copied (0 at the end of `from`, or on failure with
// `ec` set).
uint64_t CopyRange(Native from, uint64_t fromOffset, Native to, uint64_t toOffset, uint64_t length,
                   std::error_code& ec);
// Makes the blocks of `to` at `toOffset` the very blocks of `from` at `fromOffset`, shared
// between the two files until one is written; offsets and length are whole blocks.
bool ShareRange(Native from, uint64_t fromOffset, Native to, uint64_t toOffset, uint64_t length,
                std::error_code& ec);
// Whether the file system of the file is one known to share blocks between files.
bool MayShareBlocks(Native file);
// Starts putting a range of what was written on the disk without waiting.
void StartFlush(Native file, uint64_t offset, uint64_t length);
// Lets the system drop what it keeps in memory of a range of a file that will not be read
// again (what is not yet on the disk stays until it is); where the platform decides alone,
// nothing.
void ForgetCached(Native file, uint64_t offset, uint64_t length);
// Gives the file the permission bits of `like` (on Windows it keeps what it inherited).
bool GivePermissions(Native file, const Status& like, std::error_code& ec);
// Gives `made` the owner, group, permission bits, access list and extended attributes (the
// user and security namespaces and the access lists) of `old`, as `cp -a` keeps them, so
// that a new file may take the old one's place without changing who may read or write it.
// False with `ec` set where any of it cannot be given: `made` must not take the place then.
// On Windows the access list is copied where the old file has entries of its own.
bool GiveAccessOf(Native old, Native made, std::error_code& ec);
// Whether a file that this process holds open may be replaced by a move (else its handles
// are closed first).
bool MayReplaceOpen();
// Whether an error means that the platform or the file system has no such step, or not
// between these files: the caller takes a slower way.
bool IsUnsupported(const std::error_code& ec);

// A lock file beside a target, made where missing. Where the folder takes no new file, an
// existing lock file is opened to read (locking needs no more); `ec` says why when there is
// none.
Native OpenLockFile(const std::filesystem::path& path, std::error_code& ec);
// Takes the exclusive lock of the open file without waiting: false when another holds it
// (ec empty) or the lock cannot be taken (ec set). Closing the file releases it.
bool TryLock(Native file, std::error_code& ec);

// Whether an error means that the folder takes no new file (permissions, read-only volume).
bool IsRefusal(const std::error_code& ec);
// Whether an error means that a file or a folder of the path does not exist (not that a part
// of the path is a file).
bool IsMissing(const std::error_code& ec);
bool IsExisting(const std::error_code& ec);

}  // namespace filesafe::sys
