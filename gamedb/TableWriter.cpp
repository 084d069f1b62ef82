#include "TableWriter.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "FileStream.h"
#include "ParadoxWrite.h"
#include "PathText.h"
#include "PrimaryIndex.h"
#include "SecondaryIndex.h"
#include "TableCommit.h"
#include "TableFiles.h"

namespace gamedb {

namespace fs = std::filesystem;

namespace {

// The index file's bytes, or none where there is no such file. A file larger than any index
// is no index to keep anything from.
std::vector<uint8_t> ReadIndexFile(const fs::path& path, const std::string& table) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return {};
  const uintmax_t size = fs::file_size(path, ec);
  if (ec || size > (uintmax_t(1) << 31)) return {};
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
    throw TableError(table, {TR_TEXT("gamedb", "cannot read its index %1"), path.filename()});
  }
  return bytes;
}

}  // namespace

std::vector<uint8_t> TableBytes(const ParadoxTable& table,
                                const std::vector<std::vector<Value>>& records) {
  if (table.ReadOnly()) {
    throw TableError(table.Name(),
                     {TR_TEXT("gamedb", "can only be read: %1"), table.ReadOnlyReason()});
  }
  return TableFileBytes(table.HeaderBytes(), table.Header(), records, table.Name());
}

bool ChangedSinceRead(const ParadoxTable& table) {
  const std::optional<FileStamp> now = filesafe::StampOf(table.Path());
  return !now || *now != table.Stamp();
}

TableLock LockUnchanged(const ParadoxTable& table) {
  TableLock lock = TableLock::Acquire(table.Path(), table.Name());
  if (ChangedSinceRead(table)) {
    throw TableError(table.Name(),
                     {TR_TEXT("gamedb",
                              "was changed by another program since it was read; "
                              "nothing was written. Read the table again and make the "
                              "change there.")});
  }
  return lock;
}

std::string IndexFileName(const fs::path& table) {
  if (const auto index = TableCompanion(table, ".PX")) return filesafe::PathText(index->filename());
  // A new index is named the way the table is: "long.db" gets "long.px".
  const std::string ext = filesafe::PathText(table.extension());
  const bool lower = ext.size() > 1 && std::islower(static_cast<unsigned char>(ext[1]));
  return filesafe::PathText(table.stem()) + (lower ? ".px" : ".PX");
}

namespace {

// The index files of the complete table file `bytes` that differ from those beside the table
// `file` (found after a link): its primary index where it is keyed, and every secondary index
// with its own index. A file that would say what it says already stays as it is, so the
// engine's own bytes in the unused parts of its blocks are kept.
std::vector<CompanionBytes> IndexFiles(const fs::path& file, std::span<const uint8_t> bytes,
                                       const std::string& table) {
  const fs::path target = fs::canonical(file);
  const TableHeader header = ParseHeader(bytes, table);
  std::vector<CompanionBytes> files;
  const auto add = [&](const std::string& name, std::span<const uint8_t> old,
                       std::vector<uint8_t> made) {
    if (!SaysTheSame(old, made)) files.push_back({name, std::move(made)});
  };
  if (header.fileType == 0) {
    const std::string indexName = IndexFileName(target);
    const std::vector<uint8_t> old =
        ReadIndexFile(target.parent_path() / filesafe::PathFromText(indexName), table);
    add(indexName, old,
        PrimaryIndexBytes(bytes, table, old, filesafe::PathText(file.stem()) + ".PX"));
  }
  for (const SecondaryIndexFiles& s : SecondaryIndexesBeside(target, header)) {
    const std::string name = filesafe::PathText(s.records.filename());
    std::vector<uint8_t> records =
        SecondaryIndexRecords(bytes, table, s.layout, s.recordBytes, name);
    // Its own index, where it has one or the engine would keep one: a new one is named like
    // the records, Y for X ("customer.x06", "customer.y06").
    if (s.index || s.layout.maintained) {
      std::string indexName = name;
      char& x = indexName[indexName.size() - 3];
      x = x == 'x' ? 'y' : 'Y';
      if (s.index) indexName = filesafe::PathText(s.index->filename());
      const std::string inside =
          filesafe::PathText(file.stem()) + "." +
          filesafe::PathText(filesafe::PathFromText(indexName).extension()).substr(1);
      add(indexName, s.indexBytes, PrimaryIndexBytes(records, name, s.indexBytes, inside));
    }
    add(name, s.recordBytes, std::move(records));
  }
  return files;
}

}  // namespace

void PutTableBytes(const TableLock& lock, const ParadoxTable& table,
                   std::span<const uint8_t> bytes) {
  FinishInterruptedCommit(lock, table.Path(), table.Name());
  const std::vector<CompanionBytes> indexes = IndexFiles(table.Path(), bytes, table.Name());
  if (indexes.empty()) {
    CommitTableFile(lock, table.Path(), bytes, table.Name());
  } else {
    CommitTableFiles(lock, table.Path(), bytes, indexes, table.Name());
  }
}

void RebuildIndexes(const fs::path& file) {
  const ParadoxTable table(file);
  if (table.Header().encrypted)
    throw TableError(table.Name(), {TR_TEXT("gamedb", "is encrypted: its keys cannot be read")});
  if (table.Header().fileType != 0 &&
      SecondaryIndexesBeside(fs::canonical(file), table.Header()).empty()) {
    throw TableError(table.Name(), {TR_TEXT("gamedb", "is not keyed: it has no primary index")});
  }
  const TableLock lock = LockUnchanged(table);
  FinishInterruptedCommit(lock, file, table.Name());
  const std::vector<uint8_t> bytes = filesafe::ReadWholeFile(fs::canonical(file));
  const std::vector<CompanionBytes> files = IndexFiles(file, bytes, table.Name());
  if (!files.empty()) CommitTableFiles(lock, file, std::nullopt, files, table.Name());
}

void WriteTable(const ParadoxTable& table, const std::vector<std::vector<Value>>& records) {
  const std::vector<uint8_t> bytes = TableBytes(table, records);
  const TableLock lock = LockUnchanged(table);
  PutTableBytes(lock, table, bytes);
}

}  // namespace gamedb
