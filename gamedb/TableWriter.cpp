#include "TableWriter.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "ParadoxWrite.h"
#include "PathText.h"
#include "PrimaryIndex.h"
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

void PutTableBytes(const TableLock& lock, const ParadoxTable& table,
                   std::span<const uint8_t> bytes) {
  if (table.Header().fileType != 0) {
    CommitTableFile(lock, table.Path(), bytes, table.Name());
    return;
  }
  FinishInterruptedCommit(lock, table.Path(), table.Name());
  const fs::path folder = fs::canonical(table.Path()).parent_path();
  const std::string indexName = IndexFileName(fs::canonical(table.Path()));
  const std::vector<uint8_t> oldIndex =
      ReadIndexFile(folder / filesafe::PathFromText(indexName), table.Name());
  const std::vector<uint8_t> index = PrimaryIndexBytes(
      bytes, table.Name(), oldIndex, filesafe::PathText(table.Path().stem()) + ".PX");
  CommitTablePair(lock, table.Path(), bytes, indexName, index, table.Name());
}

void RebuildPrimaryIndex(const fs::path& file) {
  const ParadoxTable table(file);
  if (table.Header().fileType != 0) {
    throw TableError(table.Name(), {TR_TEXT("gamedb", "is not keyed: it has no primary index")});
  }
  const TableLock lock = LockUnchanged(table);
  const fs::path target = fs::canonical(file);
  const std::string indexName = IndexFileName(target);
  const std::vector<uint8_t> bytes =
      ReadIndexFile(target.parent_path() / filesafe::PathFromText(indexName), table.Name());
  std::ifstream in(target, std::ios::binary);
  const std::vector<uint8_t> tableBytes{std::istreambuf_iterator<char>(in), {}};
  PutTableFile(
      lock, target.parent_path() / filesafe::PathFromText(indexName),
      PrimaryIndexBytes(tableBytes, table.Name(), bytes, filesafe::PathText(file.stem()) + ".PX"),
      indexName);
}

void WriteTable(const ParadoxTable& table, const std::vector<std::vector<Value>>& records) {
  const std::vector<uint8_t> bytes = TableBytes(table, records);
  const TableLock lock = LockUnchanged(table);
  PutTableBytes(lock, table, bytes);
}

}  // namespace gamedb
