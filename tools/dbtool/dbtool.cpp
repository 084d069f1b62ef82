// dbtool: the game database's table engine as a command-line program, for scripts and checks.
// Exit 0 on success, 1 on failure, 2 on a usage error.

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "CodePage.h"
#include "ItemsExtension.h"
#include "ParadoxTable.h"
#include "SqlSession.h"
#include "TableExport.h"
#include "TableWriter.h"

namespace {

using gamedb::ParadoxTable;

constexpr int kUsageError = 2;

const char* kUsage =
    "usage: dbtool [--unmarked-code-page N] COMMAND TABLE\n"
    "       dbtool [--unmarked-code-page N] sql DBFOLDER \"STATEMENT\"\n"
    "  --unmarked-code-page N\n"
    "                the code page of tables whose header names none (Paradox 3 and\n"
    "                3.5, and later ones holding 0); 437 when not given\n"
    "  info TABLE    version, type, code page, block size, record count, and the fields\n"
    "                with their types and sizes\n"
    "  dump TABLE    one line per record in the table's order, values separated by \";\",\n"
    "                NULL as an empty value, text in UTF-8; in a value, \"\\\" is written\n"
    "                \"\\\\\", \";\" \"\\;\", a line feed \"\\n\" and a carriage return \"\\r\"\n"
    "  check TABLE   validates the table; exit 1 when it is damaged\n"
    "  reindex TABLE writes a keyed table's primary index (.PX) again from its records\n"
    "  sql DBFOLDER \"STATEMENT\"\n"
    "                runs one SQL statement over the folder's tables, each named by its file\n"
    "                name without \".DB\"; prints the rows of a query like dump and writes\n"
    "                the tables the statement changed back to their files\n"
    "  export TABLE OUT.txt [--filter-stdmode N]\n"
    "                writes the records (only those whose Stdmode is N with the option) to\n"
    "                OUT.txt as the editor exports them: each value followed by \";\",\n"
    "                lines ended by CR LF, text in the table's own bytes; prints nothing\n"
    "  blob TABLE RECORD FIELD OUT\n"
    "                writes the data of field FIELD of record RECORD (counted from 1 in the\n"
    "                table's order) to OUT: a memo's text in the table's own bytes, a\n"
    "                blob's or OLE object's bytes, a graphic's picture file\n"
    "  extend-items ITEMS.DB FOLDER [--no-renumber]\n"
    "                writes FOLDER/NewStdItems.DB: ITEMS.DB's fields (and Desc), the items\n"
    "                of StdItems beside ITEMS.DB, highest Idx first, numbered again from 0\n"
    "                unless --no-renumber\n";

void PrintReadOnlyReasons(const ParadoxTable& table, std::ostream& out) {
  for (const std::string& reason : table.ReadOnlyReasons()) out << "read-only: " << reason << "\n";
}

int Info(const ParadoxTable& table) {
  const gamedb::TableHeader& h = table.Header();
  std::cout << "Table: " << table.Name() << "\n"
            << "Version: " << gamedb::VersionName(h.versionId) << " (id " << int(h.versionId)
            << ")\n"
            << "Type: " << int(h.fileType) << (h.fileType == 0 ? " (keyed)" : " (unkeyed)") << "\n"
            << "CodePage: " << h.codePage
            << (h.codePage ? ""
                           : " (none; read as " + std::to_string(gamedb::UnmarkedCodePage()) + ")")
            << "\n"
            << "BlockSize: " << h.BlockBytes() << "\n"
            << "RecordSize: " << h.recordSize << "\n"
            << "Records: " << h.recordCount << "\n"
            << "Fields: " << h.fields.size() << "\n";
  for (size_t i = 0; i < h.fields.size(); ++i) {
    const gamedb::Field& f = h.fields[i];
    std::cout << "  " << table.FieldName(i) << " " << gamedb::FieldTypeName(f.type) << " "
              << int(f.size) << "\n";
  }
  PrintReadOnlyReasons(table, std::cout);
  return 0;
}

// A value on a line of dump or sql output: what would end the value or the line is escaped,
// so every line reads back into its values.
void AppendEscaped(std::string& line, const std::string& value) {
  for (char c : value) {
    switch (c) {
      case '\\':
        line += "\\\\";
        break;
      case ';':
        line += "\\;";
        break;
      case '\n':
        line += "\\n";
        break;
      case '\r':
        line += "\\r";
        break;
      default:
        line += c;
    }
  }
}

int Dump(const std::string& path) {
  // One record at a time: a dump of a large table never holds all of it.
  std::string line;
  ParadoxTable::ForEachRecord(path, [&](const ParadoxTable& table, const auto& record) {
    line.clear();
    for (size_t i = 0; i < record.size(); ++i) {
      if (i) line += ';';
      AppendEscaped(line, table.Text(i, record[i]));
    }
    line += '\n';
    std::cout << line;
  });
  return 0;
}

int Check(const ParadoxTable& table) {
  const gamedb::TableHeader& h = table.Header();
  if (h.encrypted) {
    // Only the header could be read; the blocks are scrambled.
    std::cout << table.Name() << ": the header is sound, but the table is encrypted: its "
              << h.recordCount << " records in " << h.fileBlocks << " blocks cannot be checked\n";
    PrintReadOnlyReasons(table, std::cout);
    return 0;
  }
  // Opening the table has checked the header, the names and the whole block chain.
  std::cout << table.Name() << ": ok, " << h.recordCount << " records in " << h.fileBlocks
            << " blocks\n";
  if (h.lastBlockShortBy) {
    std::cout << "note: the file's last block ends " << h.lastBlockShortBy
              << " bytes early, after its last record; the next write gives it its full size\n";
  }
  PrintReadOnlyReasons(table, std::cout);
  return 0;
}

gamedb::SqlSession* running = nullptr;  // for Ctrl+C

int Sql(const std::string& folder, const std::string& statement) {
  gamedb::SqlSession session(folder);
  // Ctrl+C stops the statement; what it would have changed stays unwritten.
  running = &session;
  struct Done {
    ~Done() { running = nullptr; }
  } done;
  struct sigaction stop {};
  stop.sa_handler = [](int) {
    if (running) running->Interrupt();
  };
  sigaction(SIGINT, &stop, nullptr);
  // Rows are printed as they come: a result of any size takes the memory of one row.
  std::string line;
  session.Run(statement, {}, [&](const auto& row) {
    line.clear();
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) line += ';';
      AppendEscaped(line, row[i].value_or(""));
    }
    line += '\n';
    std::cout << line;
  });
  return 0;
}

// dbtool export TABLE OUT.txt [--filter-stdmode N], its own arguments checked here.
int Export(const std::vector<std::string>& args) {
  std::string filter;
  if (args.size() == 5 && args[3] == "--filter-stdmode") {
    long long mode = 0;
    const std::string& n = args[4];
    const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), mode);
    if (n.empty() || ec != std::errc() || end != n.data() + n.size()) {
      std::cerr << "dbtool: --filter-stdmode needs a whole number, not \"" << n << "\"\n";
      return kUsageError;
    }
    filter = "Stdmode = " + n;
  } else if (args.size() != 3) {
    std::cerr << kUsage;
    return kUsageError;
  }
  try {
    const ParadoxTable table(args[1]);
    if (table.Header().encrypted) {
      std::cerr << table.Name() << ": the table is encrypted; its records cannot be read\n";
      return 1;
    }
    const std::vector<bool> allVisible(table.Header().fields.size(), true);
    gamedb::WriteTextFile(
        args[2], gamedb::ExportAllText(table, gamedb::FilteredRecords(table, filter), allVisible));
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}

// dbtool blob TABLE RECORD FIELD OUT
int Blob(const std::vector<std::string>& args) {
  if (args.size() != 5) {
    std::cerr << kUsage;
    return kUsageError;
  }
  size_t record = 0;
  const std::string& n = args[2];
  const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), record);
  if (n.empty() || ec != std::errc() || end != n.data() + n.size() || record == 0) {
    std::cerr << "dbtool: RECORD is a record's number, counted from 1, not \"" << n << "\"\n";
    return kUsageError;
  }
  try {
    const ParadoxTable table(args[1]);
    const auto& fields = table.Header().fields;
    const std::optional<size_t> named = table.FieldNamed(args[3]);
    if (!named) throw gamedb::TableError(table.Name(), "has no field " + args[3]);
    const size_t field = *named;
    if (!gamedb::IsBlobField(fields[field].type)) {
      throw gamedb::TableError(table.Name(), "field " + args[3] + " holds " +
                                                 gamedb::FieldTypeName(fields[field].type) +
                                                 " values, not a memo or blob");
    }
    if (record > table.Records().size()) {
      throw gamedb::TableError(
          table.Name(), "has " + std::to_string(table.Records().size()) + " records, not " + n);
    }
    gamedb::WriteTextFile(args[4], table.Records()[record - 1][field].text);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}

// dbtool extend-items ITEMS.DB FOLDER [--no-renumber]; the items are the StdItems table
// beside ITEMS.DB.
int ExtendItems(const std::vector<std::string>& args) {
  const bool keepNumbers = args.size() == 4 && args[3] == "--no-renumber";
  if (args.size() != 3 && !keepNumbers) {
    std::cerr << kUsage;
    return kUsageError;
  }
  try {
    const std::filesystem::path items(args[1]);
    const std::filesystem::path rows = items.has_parent_path() ? items.parent_path() : ".";
    const gamedb::ExtensionResult result = gamedb::ExtendItems(items, rows, args[2], !keepNumbers);
    std::cout << result.path.filename().string() << ": " << result.records << " records written to "
              << args[2] << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--unmarked-code-page") {
    unsigned codePage = 0;
    const std::string given = args.size() > 1 ? args[1] : "";
    const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), codePage);
    if (given.empty() || error != std::errc() || end != given.data() + given.size() ||
        codePage == 0 || codePage > 65535) {
      std::cerr << "dbtool: --unmarked-code-page takes a code page number, such as 437\n";
      return kUsageError;
    }
    try {
      gamedb::SetUnmarkedCodePage(uint16_t(codePage));
    } catch (const std::invalid_argument& e) {
      std::cerr << "dbtool: " << e.what() << "\n";
      return kUsageError;
    }
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "help")) {
    std::cout << kUsage;
    return 0;
  }
  if (!args.empty() && args[0] == "export") return Export(args);
  if (!args.empty() && args[0] == "extend-items") return ExtendItems(args);
  if (!args.empty() && args[0] == "blob") return Blob(args);
  const bool known =
      !args.empty() && (args[0] == "info" || args[0] == "dump" || args[0] == "check" ||
                        args[0] == "sql" || args[0] == "reindex");
  if (args.size() != (known && args[0] == "sql" ? 3 : 2) || !known) {
    if (!args.empty() && !known) std::cerr << "dbtool: unknown command: " << args[0] << "\n";
    std::cerr << kUsage;
    return kUsageError;
  }
  try {
    if (args[0] == "sql") return Sql(args[1], args[2]);
    if (args[0] == "dump") return Dump(args[1]);
    if (args[0] == "reindex") {
      gamedb::RebuildPrimaryIndex(args[1]);
      return 0;
    }
    const ParadoxTable table(args[1]);
    if (args[0] == "info") return Info(table);
    return Check(table);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
