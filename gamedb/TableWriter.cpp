#include "TableWriter.h"

#include "ParadoxWrite.h"
#include "TableCommit.h"

namespace gamedb {

void WriteTable(const ParadoxTable& table, const std::vector<std::vector<Value>>& records) {
  if (table.ReadOnly()) {
    std::string why;
    for (const std::string& reason : table.ReadOnlyReasons()) {
      why += (why.empty() ? "" : "; ") + reason;
    }
    throw TableError(table.Name(), "can only be read: " + why);
  }
  const std::vector<uint8_t> bytes =
      UnkeyedTableBytes(table.HeaderBytes(), table.Header(), records, table.Name());
  CommitTableFile(table.Path(), bytes, table.Name());
}

}  // namespace gamedb
