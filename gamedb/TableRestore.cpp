#include "TableRestore.h"

#include <algorithm>

#include "FileStream.h"
#include "ParadoxTable.h"
#include "PathText.h"
#include "PrimaryIndex.h"
#include "TableFiles.h"

namespace gamedb {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

}  // namespace

filesafe::Message RestoreRefusal(const fs::path& backup, const fs::path& target) {
  std::unique_ptr<ParadoxTable> chosen;
  try {
    chosen = std::make_unique<ParadoxTable>(backup);
  } catch (const std::exception& e) {
    return {TR_TEXT("gamedb", "it is not a table that can be read (%1)"), filesafe::MessageOf(e)};
  }
  const TableHeader& h = chosen->Header();
  std::error_code ec;
  if (fs::exists(target, ec)) {
    try {
      const ParadoxTable current(target);
      const auto& mine = current.Header().fields;
      bool same = mine.size() == h.fields.size();
      for (size_t f = 0; same && f < mine.size(); ++f) {
        same = Upper(mine[f].name) == Upper(h.fields[f].name) && mine[f].type == h.fields[f].type &&
               mine[f].size == h.fields[f].size;
      }
      if (!same) {
        return {TR_TEXT("gamedb",
                        "its fields (names, types or sizes) are not those of %1, so it "
                        "is another table"),
                target.filename()};
      }
    } catch (const std::exception&) {
      // A damaged server table is what a backup is for: it cannot be compared, only replaced.
    }
  }
  const bool memo = std::any_of(h.fields.begin(), h.fields.end(),
                                [](const Field& f) { return IsBlobField(f.type); });
  if (memo && !TableCompanion(backup, ".MB")) {
    return {TR_TEXT("gamedb",
                    "it has memo or blob fields but no memo file (.MB) beside it, so "
                    "their contents would be lost")};
  }
  return {};
}

void RestoreTable(const fs::path& backup, const fs::path& target, const std::string& table) {
  // A keyed table's index comes from the records it describes, whatever index (or none) the
  // backup had, and takes its place in the one change with them.
  IndexMaker makeIndex;
  if (ParadoxTable(backup).Header().fileType == 0) {
    makeIndex = [&](const fs::path& records, const std::optional<fs::path>& index) {
      return PrimaryIndexBytes(filesafe::ReadWholeFile(records), table,
                               index ? filesafe::ReadWholeFile(*index) : std::vector<uint8_t>{},
                               filesafe::PathText(target.stem()) + ".PX");
    };
  }
  CopyTable(backup, target, table, makeIndex);
}

}  // namespace gamedb
