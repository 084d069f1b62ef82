#include "ParadoxTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "BlobFile.h"
#include "PathText.h"
#include "SecondaryIndex.h"
#include "System.h"
#include "TableCommit.h"
#include "TableFiles.h"
#include "TableLock.h"
#include "ValueText.h"

namespace gamedb {

namespace fs = std::filesystem;

namespace {

// The largest file a header can describe: 65535 header bytes and 65535 blocks of 32 KiB.
constexpr uint64_t kMaxTableBytes = 65535 + 65535ull * 32 * 1024;

}  // namespace

struct ParadoxTable::FileRead {
  FileStamp stamp;
  std::vector<uint8_t> bytes;
  bool writable = true;  // neither marked read-only nor closed to this user
};

ParadoxTable::FileRead ParadoxTable::ReadFile(const fs::path& path, const std::string& name,
                                              uint64_t maxBytes) {
  std::error_code ec;
  if (fs::is_directory(path, ec))
    throw TableError(name, filesafe::Message(TR_TEXT("gamedb", "is a folder, not a table")));
  // Only a regular file of a size a header can describe is read: a pipe would never end,
  // and a device such as /dev/zero never stops giving bytes.
  namespace sys = filesafe::sys;
  const std::optional<sys::Status> named = sys::StatusOf(path, true, ec);
  if (!named) throw TableError(name, {TR_TEXT("gamedb", "cannot open: %1"), ec.message()});
  if (!named->regular)
    throw TableError(name, filesafe::Message(TR_TEXT("gamedb", "is not a regular file")));
  if (named->stamp.size > maxBytes)
    throw TableError(name, filesafe::Message(TR_TEXT("gamedb", "is larger than any table")));
  const sys::Native file = sys::OpenExisting(path, sys::Access::Read, ec);
  if (file == sys::kNone)
    throw TableError(name, {TR_TEXT("gamedb", "cannot open: %1"), ec.message()});
  const sys::CloseAtEnd closer{file};
  // Taken before the bytes: a change written over the file while it is read then makes the
  // stamp differ, and a write of what was read is refused.
  const std::optional<sys::Status> status = sys::StatusOfOpen(file, ec);
  if (!status) throw TableError(name, {TR_TEXT("gamedb", "cannot read: %1"), ec.message()});
  if (!status->regular)
    throw TableError(name, filesafe::Message(TR_TEXT("gamedb", "is not a regular file")));
  FileRead read{status->stamp, {}, (status->mode & 0222) != 0 && sys::MayWrite(path)};
  std::vector<uint8_t>& bytes = read.bytes;
  uint8_t chunk[1 << 16];
  for (;;) {
    const size_t n = sys::ReadAt(file, bytes.size(), chunk, ec);
    if (ec) throw TableError(name, {TR_TEXT("gamedb", "cannot read: %1"), ec.message()});
    if (n == 0) break;
    if (bytes.size() + n > maxBytes)
      throw TableError(name, filesafe::Message(TR_TEXT("gamedb", "is larger than any table")));
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return read;
}

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

TableContents ParadoxTable::ParseWithBlobs(const fs::path& file, std::span<const uint8_t> bytes,
                                           const std::string& name) {
  const std::optional<BlobFile> blobs = ReadBlobs(file, ParseHeader(bytes, name));
  return ParseTable(bytes, name, blobs ? &*blobs : nullptr);
}

ParadoxTable::FileRead ParadoxTable::ReadTableFile(const fs::path& file) {
  const std::string name = filesafe::PathText(file.filename());
  // A change of the table and its index that a writer began and did not end is finished
  // first, under the lock, so the two are read as one change made them. Where it cannot be,
  // the table file is still whole: the old one or the new one.
  if (InterruptedCommitBeside(file)) {
    try {
      const TableLock lock = TableLock::AcquireToRead(file, name);
      FinishInterruptedCommit(lock, file, name);
    } catch (const TableError&) {
    }
  }
  return ReadFile(file, name, kMaxTableBytes);
}

ParadoxTable::ParadoxTable(const fs::path& file) : ParadoxTable(file, ReadTableFile(file), true) {}

void ParadoxTable::ForEachRecord(const fs::path& file, const RecordSink& sink) {
  const FileRead read = ReadTableFile(file);
  const ParadoxTable table(file, read, false);
  if (table.Header().encrypted) {
    throw TableError(table.Name(), "the table is encrypted; its records cannot be read");
  }
  const std::optional<BlobFile> blobs = ReadBlobs(file, table.Header());
  gamedb::ForEachRecord(
      table.Header(), read.bytes, table.Name(),
      [&](const std::vector<Value>& record) { sink(table, record); }, blobs ? &*blobs : nullptr);
}

std::optional<BlobFile> ParadoxTable::ReadBlobs(const fs::path& file, const TableHeader& header) {
  if (header.encrypted || std::none_of(header.fields.begin(), header.fields.end(),
                                       [](const Field& f) { return IsBlobField(f.type); })) {
    return std::nullopt;
  }
  if (const auto memo = TableCompanion(file, ".MB")) {
    const std::string name = filesafe::PathText(memo->filename());
    // Offsets into the .MB are 32 bits wide: nothing past 4 GiB can be named.
    return BlobFile(ReadFile(*memo, name, uint64_t(1) << 32).bytes, name);
  }
  return BlobFile::Missing(filesafe::PathText(file.stem()) + ".MB");
}

ParadoxTable::ParadoxTable(const fs::path& file, const FileRead& read, bool keepRecords)
    : path_(file),
      stamp_(read.stamp),
      name_(filesafe::PathText(file.filename())),
      contents_(keepRecords ? ParseWithBlobs(file, read.bytes, name_)
                            : TableContents{ParseHeader(read.bytes, name_), {}}),
      headerBytes_(read.bytes.begin(), read.bytes.begin() + contents_.header.headerSize),
      decoder_(contents_.header.codePage) {
  const TableHeader& h = contents_.header;
  if (!read.writable) {
    readOnlyReasons_.push_back({TR_TEXT(
        "gamedb", "the file is read-only: it can be viewed and exported, but not changed")});
  }
  if (h.encrypted) {
    readOnlyReasons_.push_back(
        {TR_TEXT("gamedb", "the table is encrypted; its records cannot be read")});
  }
  // Secondary indexes change with every change of the table; one that cannot be kept would
  // be left describing records the table no longer holds.
  if (!h.encrypted) {
    try {
      // Beside the file a link names, where a write finds them.
      std::error_code ec;
      const fs::path target = fs::canonical(file, ec);
      secondaryIndexes_ = SecondaryIndexesBeside(ec ? file : target, h);
    } catch (const TableError& e) {
      readOnlyReasons_.push_back({TR_TEXT("gamedb", "a secondary index cannot be kept with it: %1"),
                                  filesafe::MessageOf(e)});
    }
  }
}

filesafe::Message ParadoxTable::ReadOnlyReason() const {
  filesafe::Message why;
  for (const filesafe::Message& reason : readOnlyReasons_) {
    why = why.empty() ? reason : filesafe::Message(TR_TEXT("gamedb", "%1; %2"), why, reason);
  }
  return why;
}

std::string ParadoxTable::Text(size_t field, const Value& value) const {
  return ValueText(contents_.header.fields.at(field), value, decoder_);
}

std::string ParadoxTable::FieldName(size_t field) const {
  return decoder_.ToUtf8(contents_.header.fields.at(field).name);
}

std::optional<size_t> ParadoxTable::FieldNamed(std::string_view name) const {
  for (size_t f = 0; f < contents_.header.fields.size(); ++f) {
    if (Upper(FieldName(f)) == Upper(std::string(name))) return f;
  }
  return std::nullopt;
}

}  // namespace gamedb
