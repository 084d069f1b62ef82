#pragma once
// TFrmDM: the data module holding the game server's three tables and the shared query.
// Creating it opens nothing: the page opens a table when it is first shown.

#include <QObject>
#include <QStringList>

#include "SqlSession.h"
#include "Table.h"

// Query1: one SQL statement run over the tables of a folder of the server's database.
class TQuery : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  QString DatabaseName;  // the folder whose tables the statement names
  QStringList SQL;

  void Close() { Result = {}; }
  // Runs the statement; the tables it changed are written back. Throws gamedb::SqlError or
  // gamedb::TableError.
  void ExecSQL();
  gamedb::SqlResult Result;  // the rows of the last statement
};

class TFrmDM : public QObject {
  Q_OBJECT
 public:
  explicit TFrmDM(QObject* parent = nullptr);
  ~TFrmDM() override;
  static inline TFrmDM* FrmDM = nullptr;  // the program's one data module, while it exists
  // The setting that names the code page of tables whose header names none (437 unless set).
  static constexpr char kUnmarkedCodePageKey[] = "database/UnmarkedCodePage";

  // The grid's columns of each table, in their order.
  static const QStringList kMagicColumns, kMonsterColumns, kStdItemsColumns;

  TTable* TableMagic;
  TTable* TableMonster;
  TTable* TableStdItems;
  TQuery* Query1;
};
