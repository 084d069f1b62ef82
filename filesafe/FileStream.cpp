#include "FileStream.h"

#include <stdexcept>
#include <string>

#include "Message.h"
#include "PathText.h"

namespace filesafe {

namespace {
Error CannotOpen(const std::filesystem::path& path, const Message& why) {
  return Error(TR_TEXT("filesafe", "Cannot open file \"%1\". %2"), path, why);
}
Error CannotWrite(const std::filesystem::path& path, const std::error_code& ec) {
  return Error(TR_TEXT("filesafe", "Cannot write file \"%1\". %2"), path, ec.message());
}
}  // namespace

FileStream::~FileStream() {
  Close();
}

FileStream::FileStream(FileStream&& other) noexcept
    : file_(other.file_), path_(std::move(other.path_)) {
  other.file_ = sys::kNone;
}

FileStream& FileStream::operator=(FileStream&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = other.file_;
    path_ = std::move(other.path_);
    other.file_ = sys::kNone;
  }
  return *this;
}

FileStream FileStream::Open(const std::filesystem::path& path, Mode mode) {
  std::error_code ec;
  sys::Native file = sys::kNone;
  switch (mode) {
    case Mode::ReadOnly:
      file = sys::OpenExisting(path, sys::Access::Read, ec);
      break;
    case Mode::ReadWrite:
      file = sys::OpenExisting(path, sys::Access::ReadWrite, ec);
      break;
    case Mode::Create:
      file = sys::CreateOrEmpty(path, ec);
      break;
    case Mode::CreateNew:
      file = sys::CreateNew(path, nullptr, ec);
      break;
  }
  if (file == sys::kNone) throw CannotOpen(path, ec.message());
  FileStream f;
  f.file_ = file;
  f.path_ = path;
  const std::optional<sys::Status> st = sys::StatusOfOpen(file, ec);
  if (!st) throw CannotOpen(path, ec.message());
  if (!st->regular) {
    throw CannotOpen(path, Message(TR_TEXT("filesafe", "It is not a regular file")));
  }
  return f;
}

void FileStream::Close() {
  std::error_code ignored;
  if (file_ != sys::kNone) sys::Close(file_, ignored);
  file_ = sys::kNone;
}

uint64_t FileStream::Size() const {
  std::error_code ec;
  const std::optional<sys::Status> st =
      file_ == sys::kNone ? std::nullopt : sys::StatusOfOpen(file_, ec);
  return st ? st->stamp.size : 0;
}

size_t FileStream::ReadAt(uint64_t offset, void* out, size_t len) const {
  if (file_ == sys::kNone) return 0;
  std::error_code ec;
  return sys::ReadAt(file_, offset, {static_cast<uint8_t*>(out), len}, ec);
}

void FileStream::WriteAt(uint64_t offset, const void* data, size_t len) {
  std::error_code ec;
  if (!sys::WriteAt(file_, offset, {static_cast<const uint8_t*>(data), len}, ec)) {
    throw CannotWrite(path_, ec);
  }
}

void FileStream::Finish() {
  const sys::Native file = file_;
  file_ = sys::kNone;
  std::error_code ec;
  if (file != sys::kNone && !sys::Close(file, ec)) throw CannotWrite(path_, ec);
}

void FileStream::Sync() {
  std::error_code ec;
  if (!sys::Flush(file_, true, ec)) throw CannotWrite(path_, ec);
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  FileStream f = FileStream::Open(path, FileStream::Mode::ReadOnly);
  std::vector<uint8_t> bytes(f.Size());
  bytes.resize(f.ReadAt(0, bytes.data(), bytes.size()));
  return bytes;
}

void WriteWholeFile(const std::filesystem::path& path, const void* data, size_t len) {
  FileStream f = FileStream::Open(path, FileStream::Mode::Create);
  f.WriteAt(0, data, len);
  f.Finish();
}

}  // namespace filesafe
