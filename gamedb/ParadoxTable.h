#pragma once
// A Paradox table file read whole and checked: its header, fields and records, and the
// reasons it may only be read (encryption, a secondary index that cannot be kept).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "BlobFile.h"
#include "CodePage.h"
#include "FileStamp.h"  // filesafe's
#include "ParadoxFormat.h"
#include "SecondaryIndex.h"

namespace gamedb {

using filesafe::FileStamp;

class ParadoxTable {
 public:
  // Throws TableError naming the file when it cannot be read or is damaged.
  explicit ParadoxTable(const std::filesystem::path& file);

  // Reads the table and passes each record to `sink`, in the chain's order, instead of
  // keeping them: one pass over a large table holds one record at a time. The table `sink`
  // gets has its header and names but no Records(). Throws as the constructor does, before
  // any record is passed (the whole chain is checked first), and for an encrypted table,
  // whose records cannot be read.
  using RecordSink = std::function<void(const ParadoxTable&, const std::vector<Value>&)>;
  static void ForEachRecord(const std::filesystem::path& file, const RecordSink& sink);

  const std::filesystem::path& Path() const { return path_; }
  // The file as it was when it was read, so that a write can tell whether another program
  // has changed it since.
  const FileStamp& Stamp() const { return stamp_; }
  const std::string& Name() const { return name_; }
  const TableHeader& Header() const { return contents_.header; }
  const std::vector<std::vector<Value>>& Records() const { return contents_.records; }
  // The header region as stored, which a rewrite keeps byte for byte.
  std::span<const uint8_t> HeaderBytes() const { return headerBytes_; }
  bool ReadOnly() const { return !readOnlyReasons_.empty(); }
  const std::vector<filesafe::Message>& ReadOnlyReasons() const { return readOnlyReasons_; }
  // The reasons as one message, joined by "; "; empty for a table that may be changed.
  filesafe::Message ReadOnlyReason() const;

  // The secondary indexes beside it, as they were when it was read.
  const std::vector<SecondaryIndexFiles>& SecondaryIndexes() const { return secondaryIndexes_; }

  // Field i of a record, or a field's name, as UTF-8 text.
  std::string Text(size_t field, const Value& value) const;
  std::string FieldName(size_t field) const;
  // The field of that name in any ASCII letter case, as SQL and the server's tools find
  // fields; none when the table has no such field.
  std::optional<size_t> FieldNamed(std::string_view name) const;

 private:
  struct FileRead;
  static FileRead ReadTableFile(const std::filesystem::path& file);
  static FileRead ReadFile(const std::filesystem::path& path, const std::string& name,
                           uint64_t maxBytes);
  // The table's .MB where it has memo or blob fields (standing for a missing one when the
  // table has none beside it), or none.
  static std::optional<BlobFile> ReadBlobs(const std::filesystem::path& file,
                                           const TableHeader& header);
  static TableContents ParseWithBlobs(const std::filesystem::path& file,
                                      std::span<const uint8_t> bytes, const std::string& name);
  ParadoxTable(const std::filesystem::path& file, const FileRead& read, bool keepRecords);

  std::filesystem::path path_;
  FileStamp stamp_;
  std::string name_;
  TableContents contents_;
  std::vector<uint8_t> headerBytes_;
  TextDecoder decoder_;
  std::vector<filesafe::Message> readOnlyReasons_;
  std::vector<SecondaryIndexFiles> secondaryIndexes_;
};

}  // namespace gamedb
