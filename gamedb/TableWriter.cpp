#include "TableWriter.h"

#include <sys/stat.h>

#include "ParadoxWrite.h"
#include "TableCommit.h"

namespace gamedb {

std::vector<uint8_t> TableBytes(const ParadoxTable& table,
                                const std::vector<std::vector<Value>>& records) {
  if (table.ReadOnly()) {
    std::string why;
    for (const std::string& reason : table.ReadOnlyReasons()) {
      why += (why.empty() ? "" : "; ") + reason;
    }
    throw TableError(table.Name(), "can only be read: " + why);
  }
  return TableFileBytes(table.HeaderBytes(), table.Header(), records, table.Name());
}

bool ChangedSinceRead(const ParadoxTable& table) {
  struct stat now;
  return ::stat(table.Path().c_str(), &now) != 0 || FileStamp::Of(now) != table.Stamp();
}

TableLock LockUnchanged(const ParadoxTable& table) {
  TableLock lock = TableLock::Acquire(table.Path(), table.Name());
  if (ChangedSinceRead(table)) {
    throw TableError(table.Name(),
                     "was changed by another program since it was read; nothing was written. "
                     "Read the table again and make the change there.");
  }
  return lock;
}

void WriteTable(const ParadoxTable& table, const std::vector<std::vector<Value>>& records) {
  const std::vector<uint8_t> bytes = TableBytes(table, records);
  const TableLock lock = LockUnchanged(table);
  CommitTableFile(lock, table.Path(), bytes, table.Name());
}

}  // namespace gamedb
