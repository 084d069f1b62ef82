#include "TableWriter.h"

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
  return UnkeyedTableBytes(table.HeaderBytes(), table.Header(), records, table.Name());
}

void WriteTable(const ParadoxTable& table, const std::vector<std::vector<Value>>& records) {
  CommitTableFile(table.Path(), TableBytes(table, records), table.Name());
}

}  // namespace gamedb
