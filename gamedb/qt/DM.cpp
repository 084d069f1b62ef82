#include "DM.h"

#include <QSettings>

#include "CodePage.h"
#include "PathText.h"

const QStringList TFrmDM::kMagicColumns = {
    "MagID",    "MagName",  "EffectType",  "Effect", "Spell",  "Power",   "MaxPower",
    "DefSpell", "DefPower", "DefMaxPower", "Job",    "NeedL1", "L1Train", "NeedL2",
    "L2Train",  "NeedL3",   "L3Train",     "Delay",  "Descr"};
const QStringList TFrmDM::kMonsterColumns = {
    "Name",  "Race", "RaceImg",  "Appr",     "Lvl",      "Undead",    "CoolEye", "Exp",
    "HP",    "MP",   "AC",       "MAC",      "DC",       "DCMAX",     "MC",      "SC",
    "SPEED", "HIT",  "WALK_SPD", "WalkStep", "WaLkWait", "ATTACK_SPD"};
const QStringList TFrmDM::kStdItemsColumns = {
    "Idx",     "Name", "Stdmode", "Shape",     "Weight", "Anicount", "Source", "Reserved", "Looks",
    "DuraMax", "AC",   "Ac2",     "Mac",       "Mac2",   "Dc",       "Dc2",    "Mc",       "Mc2",
    "Sc",      "Sc2",  "Need",    "NeedLevel", "Price",  "Stock",    "Desc"};

void TQuery::ExecSQL() {
  gamedb::SqlSession session(filesafe::PathFromText(DatabaseName.toStdString()));
  Result = session.Run(SQL.join("\n").toStdString());
}

TFrmDM::TFrmDM(QObject* parent) : QObject(parent) {
  setObjectName("FrmDM");
  FrmDM = this;
  // The code page of tables whose header names none; a value the system cannot convert
  // leaves the engine's own.
  const uint unmarked = QSettings("Ardentry", "Ardentry").value(kUnmarkedCodePageKey, 437).toUInt();
  try {
    if (unmarked > 0 && unmarked <= 0xFFFF) gamedb::SetUnmarkedCodePage(uint16_t(unmarked));
  } catch (const std::invalid_argument&) {
  }
  TableMagic = new TTable("Magic.DB", kMagicColumns, this);
  TableMagic->setObjectName("TableMagic");
  TableMonster = new TTable("Monster.DB", kMonsterColumns, this);
  TableMonster->setObjectName("TableMonster");
  TableStdItems = new TTable("StdItems.DB", kStdItemsColumns, this);
  TableStdItems->setObjectName("TableStdItems");
  Query1 = new TQuery(this);
  Query1->setObjectName("Query1");
}

TFrmDM::~TFrmDM() {
  if (FrmDM == this) FrmDM = nullptr;
}
