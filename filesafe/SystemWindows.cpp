#include <windows.h>

// After windows.h, which it needs.
#include <aclapi.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "System.h"

namespace filesafe {

namespace fs = std::filesystem;

namespace {

// Windows' error codes with the system's own texts, in UTF-8.
class WindowsErrors : public std::error_category {
 public:
  const char* name() const noexcept override { return "windows"; }
  std::string message(int code) const override {
    // The system's words for this one differ between versions and say nothing of what to do.
    if (code == ERROR_SHARING_VIOLATION) {
      return "It is open in another program, which must close it before it can be replaced";
    }
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    if (length > 0) {
      const int bytes =
          ::WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
      out.resize(size_t(bytes));
      ::WideCharToMultiByte(CP_UTF8, 0, text, int(length), out.data(), bytes, nullptr, nullptr);
    }
    if (text) ::LocalFree(text);
    while (!out.empty() &&
           (out.back() == '\n' || out.back() == '\r' || out.back() == '.' || out.back() == ' ')) {
      out.pop_back();
    }
    return out.empty() ? "Windows error " + std::to_string(code) : out;
  }
};

std::error_code Error(DWORD code = ::GetLastError()) {
  static const WindowsErrors category;
  return {int(code), category};
}

// Other programs may read, write, rename and delete a file we hold open, as they may on
// POSIX systems: a library open in the editor must not block a save by another program.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int64_t Nanoseconds(const FILETIME& t) {
  return int64_t((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 100;
}

sys::Status FromInformation(const BY_HANDLE_FILE_INFORMATION& info) {
  sys::Status s;
  const DWORD attributes = info.dwFileAttributes;
  s.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  s.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  s.regular = !s.folder && !s.link;
  s.links = info.nNumberOfLinks;
  s.mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  s.stamp = {info.dwVolumeSerialNumber, (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
             (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
             Nanoseconds(info.ftLastWriteTime)};
  return s;
}

OVERLAPPED At(uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = DWORD(offset & 0xFFFFFFFFu);
  at.OffsetHigh = DWORD(offset >> 32);
  return at;
}

// The largest piece one call reads or writes.
constexpr size_t kPiece = size_t(1) << 30;

}  // namespace

std::optional<FileStamp> StampOf(const fs::path& path) {
  std::error_code ec;
  const std::optional<sys::Status> status = sys::StatusOf(path, true, ec);
  if (!status) return std::nullopt;
  return status->stamp;
}

namespace sys {

std::optional<Status> StatusOf(const fs::path& path, bool followLinks, std::error_code& ec) {
  // Backup semantics open folders too; only the attributes are asked for.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ec = Error();
    return std::nullopt;
  }
  std::optional<Status> status = StatusOfOpen(file, ec);
  ::CloseHandle(file);
  return status;
}

std::optional<Status> StatusOfOpen(Native file, std::error_code& ec) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(file, &info)) {
    ec = Error();
    return std::nullopt;
  }
  return FromInformation(info);
}

Native OpenExisting(const fs::path& path, Access access, std::error_code& ec) {
  const DWORD rights = access == Access::Read    ? GENERIC_READ
                       : access == Access::Write ? GENERIC_WRITE
                                                 : GENERIC_READ | GENERIC_WRITE;
  const HANDLE file = ::CreateFileW(path.c_str(), rights, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ec = Error();
  return file;
}

Native CreateNew(const fs::path& path, const Status* like, std::error_code& ec) {
  // The folder's permissions are inherited; a read-only file is never replaced, since it
  // cannot be opened to write in the first place, so `like` has nothing more to give.
  (void)like;
  // With the right to set its access list, which GiveAccessOf may copy to it.
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | WRITE_DAC,
                                    kShareAll, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ec = Error();
  return file;
}

Native CreateUnnamed(const fs::path& folder, std::error_code& ec) {
  (void)folder;
  ec = std::make_error_code(std::errc::operation_not_supported);
  return kNone;
}

bool Name(Native file, const fs::path& path, std::error_code& ec) {
  (void)file;
  (void)path;
  ec = std::make_error_code(std::errc::operation_not_supported);
  return false;
}

Native CreateOrEmpty(const fs::path& path, std::error_code& ec) {
  // Opened and then emptied, not created anew: a hidden or system file keeps what it is.
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ec = Error();
    return kNone;
  }
  if (!Resize(file, 0, ec)) {
    ::CloseHandle(file);
    return kNone;
  }
  return file;
}

bool Close(Native file, std::error_code& ec) {
  if (::CloseHandle(file)) return true;
  ec = Error();
  return false;
}

size_t ReadAt(Native file, uint64_t offset, std::span<uint8_t> bytes, std::error_code& ec) {
  size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED at = At(offset + done);
    DWORD got = 0;
    const DWORD want = DWORD(std::min(bytes.size() - done, kPiece));
    if (!::ReadFile(file, bytes.data() + done, want, &got, &at)) {
      if (::GetLastError() != ERROR_HANDLE_EOF) ec = Error();
      break;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

bool WriteAt(Native file, uint64_t offset, std::span<const uint8_t> bytes, std::error_code& ec) {
  size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED at = At(offset + done);
    DWORD put = 0;
    const DWORD want = DWORD(std::min(bytes.size() - done, kPiece));
    if (!::WriteFile(file, bytes.data() + done, want, &put, &at)) {
      ec = Error();
      return false;
    }
    if (put == 0) {
      ec = Error(ERROR_DISK_FULL);
      return false;
    }
    done += put;
  }
  return true;
}

bool Resize(Native file, uint64_t size, std::error_code& ec) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = LONGLONG(size);
  if (::SetFileInformationByHandle(file, FileEndOfFileInfo, &end, sizeof end)) return true;
  ec = Error();
  return false;
}

bool Flush(Native file, bool, std::error_code& ec) {
  if (::FlushFileBuffers(file)) return true;
  ec = Error();
  return false;
}

void StartFlush(Native) {}

namespace {

// Renames `from` over `to` while other handles hold `to` open with delete sharing (every open
// of ours gives it), which only a rename with POSIX semantics may do (Windows 10 1709 and
// later, on NTFS). The error when it cannot.
DWORD RenameOverOpenFile(const fs::path& from, const fs::path& to) {
  const HANDLE file = ::CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ::GetLastError();
  // FILE_RENAME_INFO as Windows 10 lays it out, with flags in place of ReplaceIfExists.
  struct RenameInfo {
    DWORD flags;
    HANDLE root;
    DWORD length;
    WCHAR name[1];
  };
  constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;
  constexpr auto kRenameInfoEx = FILE_INFO_BY_HANDLE_CLASS(22);
  const std::wstring target = fs::absolute(to).native();
  std::vector<uint8_t> buffer(offsetof(RenameInfo, name) + (target.size() + 1) * sizeof(WCHAR));
  auto* info = reinterpret_cast<RenameInfo*>(buffer.data());
  info->flags = kReplaceIfExists | kPosixSemantics;
  info->root = nullptr;
  info->length = DWORD(target.size() * sizeof(WCHAR));
  std::memcpy(info->name, target.c_str(), (target.size() + 1) * sizeof(WCHAR));
  const DWORD error = ::SetFileInformationByHandle(file, kRenameInfoEx, info, DWORD(buffer.size()))
                          ? ERROR_SUCCESS
                          : ::GetLastError();
  ::CloseHandle(file);
  return error;
}

}  // namespace

bool MoveOver(const fs::path& from, const fs::path& to, std::error_code& ec) {
  // A file that another program holds open without delete sharing cannot be replaced; such
  // holds (a virus scanner's, an indexer's) are usually short, so the move is tried for a
  // while before the refusal is reported.
  for (int attempt = 0;; ++attempt) {
    // Written through, where the target is not held open: the move is on the disk on return.
    if (::MoveFileExW(from.c_str(), to.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    DWORD error = ::GetLastError();
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
      const DWORD posix = RenameOverOpenFile(from, to);
      if (posix == ERROR_SUCCESS) return true;
      // Without POSIX renames (an older Windows, another file system) the first refusal
      // stands.
      if (posix != ERROR_INVALID_PARAMETER && posix != ERROR_NOT_SUPPORTED &&
          posix != ERROR_INVALID_FUNCTION) {
        error = posix;
      }
    }
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                      error == ERROR_LOCK_VIOLATION;
    if (!held || attempt == 50) {
      // A target that may be written and still cannot be replaced is held open elsewhere:
      // said so, rather than "Access denied".
      const DWORD attributes = ::GetFileAttributesW(to.c_str());
      if (held && attributes != INVALID_FILE_ATTRIBUTES &&
          !(attributes & FILE_ATTRIBUTE_READONLY)) {
        error = ERROR_SHARING_VIOLATION;
      }
      ec = Error(error);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool Remove(const fs::path& path, std::error_code& ec) {
  if (::DeleteFileW(path.c_str())) return true;
  ec = Error();
  return false;
}

void FlushFolder(const fs::path&) {
  // MoveFileExW with MOVEFILE_WRITE_THROUGH returns once the move is on the disk.
}

bool MayWrite(const fs::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
}

// Windows has no exchange of names, no copy between files in the kernel that keeps the
// caller's offsets, and shares blocks only on ReFS: the callers take their slower ways.
bool Exchange(const fs::path&, const fs::path&, std::error_code& ec) {
  ec = Error(ERROR_NOT_SUPPORTED);
  return false;
}

uint64_t CopyRange(Native, uint64_t, Native, uint64_t, uint64_t, std::error_code& ec) {
  ec = Error(ERROR_NOT_SUPPORTED);
  return 0;
}

bool ShareRange(Native, uint64_t, Native, uint64_t, uint64_t, std::error_code& ec) {
  ec = Error(ERROR_NOT_SUPPORTED);
  return false;
}

bool MayShareBlocks(Native) {
  return false;
}

void StartFlush(Native, uint64_t, uint64_t) {}

void ForgetCached(Native, uint64_t, uint64_t) {}

bool GivePermissions(Native, const Status&, std::error_code&) {
  return true;
}

bool GiveAccessOf(Native old, Native made, std::error_code& ec) {
  // A new file inherits its folder's access list, which is all an old file holds unless it
  // has entries of its own or refuses inheritance: only then is the old list copied. Owners
  // are not given (that takes a privilege), nor alternate data streams.
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL list = nullptr;
  DWORD got = ::GetSecurityInfo(old, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                &list, nullptr, &descriptor);
  if (got != ERROR_SUCCESS) {
    ec = Error(got);
    return false;
  }
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ::GetSecurityDescriptorControl(descriptor, &control, &revision);
  const bool kept = (control & SE_DACL_PROTECTED) != 0;
  bool own = false;
  for (DWORD i = 0; list && i < list->AceCount && !own; ++i) {
    void* entry = nullptr;
    own = ::GetAce(list, i, &entry) && !(static_cast<ACE_HEADER*>(entry)->AceFlags & INHERITED_ACE);
  }
  if (kept || own) {
    got = ::SetSecurityInfo(
        made, SE_FILE_OBJECT,
        DACL_SECURITY_INFORMATION |
            (kept ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION),
        nullptr, nullptr, list, nullptr);
  }
  ::LocalFree(descriptor);
  if (got != ERROR_SUCCESS) {
    ec = Error(got);
    return false;
  }
  return true;
}

// Older versions refuse to replace a file open anywhere.
bool MayReplaceOpen() {
  return false;
}

bool IsUnsupported(const std::error_code& ec) {
  return ec.value() == ERROR_NOT_SUPPORTED;
}

Native OpenLockFile(const fs::path& path, std::error_code& ec) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD refused = ::GetLastError();
    if (refused == ERROR_ACCESS_DENIED || refused == ERROR_WRITE_PROTECT) {
      // Locking needs no write access: an existing lock file in a folder closed to us serves.
      file = ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE) ec = Error(refused);
    } else {
      ec = Error(refused);
    }
  }
  return file;
}

bool TryLock(Native file, std::error_code& ec) {
  // Far past any byte a file holds, so that the lock of a file itself never stands in the
  // way of reading it: Windows' byte-range locks are obeyed by every read and write.
  OVERLAPPED at = At(uint64_t(1) << 62);
  if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    return true;
  }
  const DWORD error = ::GetLastError();
  if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) ec = Error(error);
  return false;
}

bool IsRefusal(const std::error_code& ec) {
  return ec.value() == ERROR_ACCESS_DENIED || ec.value() == ERROR_WRITE_PROTECT;
}

bool IsMissing(const std::error_code& ec) {
  return ec.value() == ERROR_FILE_NOT_FOUND || ec.value() == ERROR_PATH_NOT_FOUND;
}

bool IsExisting(const std::error_code& ec) {
  return ec.value() == ERROR_FILE_EXISTS || ec.value() == ERROR_ALREADY_EXISTS;
}

}  // namespace sys
}  // namespace filesafe
