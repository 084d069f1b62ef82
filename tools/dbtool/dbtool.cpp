// dbtool: the game database's table engine as a command-line program, for scripts and checks.
// Exit 0 on success, 1 on failure, 2 on a usage error.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <csignal>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CodePage.h"
#include "CommandLine.h"
#include "ItemsExtension.h"
#include "LongRun.h"
#include "ParadoxTable.h"
#include "PathText.h"
#include "SqlSession.h"
#include "TableExport.h"
#include "TableFiles.h"
#include "TableRestore.h"
#include "TableWriter.h"

namespace {

using gamedb::ParadoxTable;

using cli::Args;
using cli::UsageError;

// What is wrong with a path the user gave, as the user gave it: a folder that is not there
// (the table engine names only the file), or a table or folder that is another kind of thing.
// Thrown as the command's error; the engine's own words serve for everything else.
void CheckPath(const std::string& given, bool folderWanted) {
  const std::filesystem::path path = filesafe::PathFromText(given);
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(st)) {
    if (folderWanted) throw std::runtime_error(given + ": no such folder");
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
      throw std::runtime_error(given + ": no such folder: " + filesafe::PathText(folder));
    }
    return;
  }
  if (folderWanted && !std::filesystem::is_directory(st)) {
    throw std::runtime_error(given + ": not a folder");
  }
  if (!folderWanted && std::filesystem::is_directory(st)) {
    throw std::runtime_error(given + ": is a folder, not a table");
  }
  if (!folderWanted && !std::filesystem::is_regular_file(st)) {
    throw std::runtime_error(given + ": is not a regular file");
  }
}

void PrintReadOnlyReasons(const ParadoxTable& table, std::ostream& out) {
  for (const filesafe::Message& reason : table.ReadOnlyReasons()) {
    out << "read-only: " << reason << "\n";
  }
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
  if (!table.SecondaryIndexes().empty()) {
    std::cout << "SecondaryIndexes: " << table.SecondaryIndexes().size() << "\n";
  }
  for (const gamedb::SecondaryIndexFiles& s : table.SecondaryIndexes()) {
    std::cout << "  " << filesafe::PathText(s.records.filename());
    if (s.index) std::cout << " (" << filesafe::PathText(s.index->filename()) << ")";
    std::cout << ":";
    for (size_t i = 0; i < s.layout.fields.size(); ++i) {
      std::cout << (i ? ", " : " ") << table.FieldName(s.layout.fields[i]);
    }
    std::cout << "; " << (s.layout.order.caseSensitive ? "case-sensitive" : "case-insensitive")
              << (s.layout.order.descending ? "; descending" : "")
              << (s.layout.maintained ? "; maintained" : "; not maintained") << "\n";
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

int Dump(const std::filesystem::path& path) {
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
  CheckPath(folder, true);
  gamedb::SqlSession session(filesafe::PathFromText(folder));
  // Ctrl+C stops the statement; what it would have changed stays unwritten.
  running = &session;
  struct Done {
    ~Done() { running = nullptr; }
  } done;
  std::signal(SIGINT, [](int) {
    if (running) running->Interrupt();
  });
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
int Export(const Args& a) {
  const std::vector<std::string>& args = a.positional;
  if (args.size() != 2) throw UsageError{"export takes a table and a file"};
  std::string filter;
  CheckPath(args[0], false);
  if (const auto n = a.Value("--filter-stdmode")) {
    long long mode = 0;
    const auto [end, ec] = std::from_chars(n->data(), n->data() + n->size(), mode);
    if (n->empty() || ec != std::errc() || end != n->data() + n->size()) {
      throw UsageError{"--filter-stdmode needs a whole number, not \"" + *n + "\""};
    }
    filter = "Stdmode = " + *n;
  }
  const ParadoxTable table(filesafe::PathFromText(args[0]));
  if (table.Header().encrypted) {
    std::cerr << table.Name() << ": the table is encrypted; its records cannot be read\n";
    return 1;
  }
  const std::vector<bool> allVisible(table.Header().fields.size(), true);
  gamedb::WriteTextFile(
      filesafe::PathFromText(args[1]),
      gamedb::ExportAllText(table, gamedb::FilteredRecords(table, filter), allVisible));
  return 0;
}

// dbtool blob TABLE RECORD FIELD OUT
int Blob(const Args& a) {
  const std::vector<std::string>& args = a.positional;
  if (args.size() != 4) throw UsageError{"blob takes a table, a record, a field and a file"};
  size_t record = 0;
  const std::string& n = args[1];
  const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), record);
  if (n.empty() || ec != std::errc() || end != n.data() + n.size() || record == 0) {
    throw UsageError{"RECORD is a record's number, counted from 1, not \"" + n + "\""};
  }
  CheckPath(args[0], false);
  const ParadoxTable table(filesafe::PathFromText(args[0]));
  const auto& fields = table.Header().fields;
  const std::optional<size_t> named = table.FieldNamed(args[2]);
  if (!named) throw gamedb::TableError(table.Name(), "has no field " + args[2]);
  const size_t field = *named;
  if (!gamedb::IsBlobField(fields[field].type)) {
    throw gamedb::TableError(table.Name(), "field " + args[2] + " holds " +
                                               gamedb::FieldTypeName(fields[field].type) +
                                               " values, not a memo or blob");
  }
  if (record > table.Records().size()) {
    throw gamedb::TableError(
        table.Name(), "has " + std::to_string(table.Records().size()) + " records, not " + n);
  }
  gamedb::WriteTextFile(filesafe::PathFromText(args[3]), table.Records()[record - 1][field].text);
  return 0;
}

// dbtool extend-items ITEMS.DB FOLDER [--no-renumber]; the items are the StdItems table
// beside ITEMS.DB.
int ExtendItems(const Args& a) {
  const std::vector<std::string>& args = a.positional;
  const bool keepNumbers = a.Has("--no-renumber");
  if (args.size() != 2) {
    throw UsageError{"extend-items takes the items table, a folder and --no-renumber"};
  }
  CheckPath(args[0], false);
  CheckPath(args[1], true);
  const std::filesystem::path items = filesafe::PathFromText(args[0]);
  const std::filesystem::path rows = items.has_parent_path() ? items.parent_path() : ".";
  cli::LongRun run("dbtool", "Extending items");
  try {
    const gamedb::ExtensionResult result = gamedb::ExtendItems(
        items, rows, filesafe::PathFromText(args[1]), !keepNumbers, run.Progress(), run.StopFlag());
    run.ClearProgress();
    std::cout << filesafe::PathText(result.path.filename()) << ": " << result.records
              << " records written to " << args[1] << "\n";
    return 0;
  } catch (const std::exception&) {
    if (run.Stopped()) return run.ReportStopped("NewStdItems was not written");
    throw;
  }
}

// dbtool backup TABLE DEST: the table with its index, memo and validity files under DEST's
// name; a DEST without an extension is a table's (".DB").
int Backup(const Args& a) {
  const std::vector<std::string>& args = a.positional;
  if (args.size() != 2) throw UsageError{"backup takes a table and the name of its copy"};
  CheckPath(args[0], false);
  const std::filesystem::path table = filesafe::PathFromText(args[0]);
  std::filesystem::path copy = filesafe::PathFromText(args[1]);
  if (copy.extension().empty()) copy += ".DB";
  gamedb::CopyTable(table, copy, filesafe::PathText(table.filename()));
  std::cout << filesafe::PathText(table.filename()) << " was backed up to "
            << filesafe::PathText(copy) << "\n";
  return 0;
}

// dbtool restore TABLE FROM: FROM's set over the table's, once FROM is read and found to be
// the same table, whole.
int Restore(const Args& a) {
  const std::vector<std::string>& args = a.positional;
  if (args.size() != 2) throw UsageError{"restore takes a table and the copy to restore"};
  CheckPath(args[0], false);
  CheckPath(args[1], false);
  const std::filesystem::path table = filesafe::PathFromText(args[0]);
  const std::filesystem::path copy = filesafe::PathFromText(args[1]);
  const std::string name = filesafe::PathText(table.filename());
  if (const filesafe::Message why = gamedb::RestoreRefusal(copy, table); !why.empty()) {
    std::cerr << args[1] << " cannot replace " << name << ": " << why << "; nothing was replaced\n";
    return 1;
  }
  gamedb::RestoreTable(copy, table, name);
  std::cout << name << " was restored from " << args[1] << "\n";
  return 0;
}

// The commands that take one table.
int OnTable(const char* command, const Args& args,
            const std::function<int(const std::filesystem::path&)>& f) {
  if (args.positional.size() != 1) throw UsageError{std::string(command) + " takes one table"};
  CheckPath(args.positional[0], false);
  return f(filesafe::PathFromText(args.positional[0]));
}

const cli::Commands& Commands() {
  static const cli::Commands commands(
      {"dbtool", "[--unmarked-code-page N] ",
       "dbtool [--unmarked-code-page N] COMMAND TABLE\n"
       "       dbtool [--unmarked-code-page N] sql DBFOLDER \"STATEMENT\"\n"
       "       dbtool [COMMAND] --help\n"
       "       dbtool --version\n",
       "  --unmarked-code-page N\n"
       "                the code page of tables whose header names none (Paradox 3 and\n"
       "                3.5, and later ones holding 0); 437 when not given\n",
       16},
      {
          {"info", "TABLE",
           "version, type, code page, block size, record count, the fields\n"
           "with their types and sizes, and each secondary index with its fields",
           [](const Args& a) {
             return OnTable("info", a, [](auto& t) { return Info(ParadoxTable(t)); });
           }},
          {"dump", "TABLE",
           "one line per record in the table's order, values separated by \";\",\n"
           "NULL as an empty value, text in UTF-8; in a value, \"\\\" is written\n"
           "\"\\\\\", \";\" \"\\;\", a line feed \"\\n\" and a carriage return \"\\r\"",
           [](const Args& a) { return OnTable("dump", a, Dump); }},
          {"check", "TABLE", "validates the table; exit 1 when it is damaged",
           [](const Args& a) {
             return OnTable("check", a, [](auto& t) { return Check(ParadoxTable(t)); });
           }},
          {"reindex", "TABLE",
           "writes the table's indexes (a keyed table's .PX, every secondary\n"
           "index) again from its records",
           [](const Args& a) {
             return OnTable("reindex", a, [](auto& t) {
               gamedb::RebuildIndexes(t);
               return 0;
             });
           }},
          {"backup", "TABLE DEST",
           "copies the table with its index, memo and validity files to DEST\n"
           "(\".DB\" added when it has no extension), each file whole beside its\n"
           "target before any is replaced",
           Backup},
          {"restore", "TABLE FROM",
           "replaces the table and its files with the copy FROM, once FROM is\n"
           "read and has the table's fields (and its .MB where it has memos);\n"
           "the index files FROM has none of go, and a keyed table's index is\n"
           "written again from the restored records, all as one change",
           Restore},
          {"sql", "DBFOLDER \"STATEMENT\"",
           "runs one SQL statement over the folder's tables, each named by its file\n"
           "name without \".DB\"; prints the rows of a query like dump and writes\n"
           "the tables the statement changed back to their files",
           [](const Args& a) {
             if (a.positional.size() != 2) {
               throw UsageError{"sql takes a folder and one statement"};
             }
             return Sql(a.positional[0], a.positional[1]);
           }},
          {"export", "TABLE OUT.txt [--filter-stdmode N]",
           "writes the records (only those whose Stdmode is N with the option) to\n"
           "OUT.txt as the editor exports them: each value followed by \";\",\n"
           "lines ended by CR LF, text in the table's own bytes; prints nothing",
           Export},
          {"blob", "TABLE RECORD FIELD OUT",
           "writes the data of field FIELD of record RECORD (counted from 1 in the\n"
           "table's order) to OUT: a memo's text in the table's own bytes, a\n"
           "blob's or OLE object's bytes, a graphic's picture file",
           Blob},
          {"extend-items", "ITEMS.DB FOLDER [--no-renumber]",
           "writes FOLDER/NewStdItems.DB: ITEMS.DB's fields (and Desc), the items\n"
           "of StdItems beside ITEMS.DB, highest Idx first, numbered again from 0\n"
           "unless --no-renumber",
           ExtendItems},
      });
  return commands;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args = cli::Arguments(argc, argv);
  if (!args.empty() && args[0] == "--unmarked-code-page") {
    unsigned codePage = 0;
    const std::string given = args.size() > 1 ? args[1] : "";
    const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), codePage);
    if (given.empty() || error != std::errc() || end != given.data() + given.size() ||
        codePage == 0 || codePage > 65535) {
      std::cerr << "dbtool: --unmarked-code-page takes a code page number, such as 437\n";
      return cli::kUsageExit;
    }
    try {
      gamedb::SetUnmarkedCodePage(uint16_t(codePage));
    } catch (const std::invalid_argument& e) {
      std::cerr << "dbtool: " << e.what() << "\n";
      return cli::kUsageExit;
    }
    args.erase(args.begin(), args.begin() + 2);
  }
  return Commands().Run(args);
}
