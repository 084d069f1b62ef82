#include "DatabasePage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <climits>

#include "ArdentryShare.h"
#include "DM.h"
#include "DatabasePageTabs.h"
#include "EditorSettings.h"
#include "Main.h"
#include "PathText.h"

// The skills' tab: one training experience given to every skill of a level at once.

using database_page::Named;

namespace {

const char kExperienceLevelKey[] = "database/ExperienceLevel";
const char kExperienceValueKey[] = "database/ExperienceValue";

}  // namespace

QWidget* TDatabasePage::BuildSkillsBar() {
  auto* box = new QWidget;
  auto* bar = new QHBoxLayout(box);
  bar->setContentsMargins(8, 0, 0, 0);
  bar->addWidget(new QLabel(tr("修炼经验：")));
  bsSkinSpinEdit1 = Named(new QSpinBox, "bsSkinSpinEdit1");
  bsSkinSpinEdit1->setRange(INT_MIN, INT_MAX);
  // The level and number of the last update made.
  bsSkinSpinEdit1->setValue(EditorSettings::Remembered(kExperienceValueKey, 10).toInt());
  bar->addWidget(bsSkinSpinEdit1);
  const char* names[] = {"bsSkinCheckRadioBox1", "bsSkinCheckRadioBox2", "bsSkinCheckRadioBox3"};
  const char* titles[] = {QT_TR_NOOP("1级技能"), QT_TR_NOOP("2级技能"), QT_TR_NOOP("3级技能")};
  for (int i = 0; i < 3; ++i) {
    levels_[size_t(i)] = Named(new QRadioButton(tr(titles[i])), names[i]);
    bar->addWidget(levels_[size_t(i)]);
  }
  levels_[size_t(std::clamp(EditorSettings::Remembered(kExperienceLevelKey, 0).toInt(), 0, 2))]
      ->setChecked(true);
  auto* alter = Named(new QPushButton(tr("修改经验")), "BtnAlterMagicExp");
  alter->setToolTip(tr("注意:修改为选定等级技能所坜的经验,即此等级技能的所有技能修炼经验."));
  connect(alter, &QPushButton::clicked, this, &TDatabasePage::BtnAlterMagicExpClick);
  bar->addWidget(alter);
  return box;
}

void TDatabasePage::BtnAlterMagicExpClick() {
  const auto checked = std::find_if(levels_.begin(), levels_.end(),
                                    [](const QRadioButton* box) { return box->isChecked(); });
  const int level = int(checked - levels_.begin());  // 3 when none is chosen
  const char* columns[] = {" L1Train=", " L2Train=", " L3Train=", ""};
  const QString assignment = columns[level];
  // Every skill changes at once and the old values are not kept, so the user says yes first.
  const QString question = tr("Set the level %1 training experience of every skill to %2?")
                               .arg(level + 1)
                               .arg(QLocale(QLocale::English).toString(bsSkinSpinEdit1->value()));
  if (main_.bsSkinMessage1->MessageDlg(question, TMsgDlgType::mtConfirmation,
                                       TMsgButtons::mbOKCancel) != mrOk) {
    return;
  }
  EditorSettings::Remember(kExperienceLevelKey, level);
  EditorSettings::Remember(kExperienceValueKey, bsSkinSpinEdit1->value());
  // Only the spin edit's number enters the statement, written as digits.
  const QString statement =
      "Update Magic set " + assignment + QString::number(bsSkinSpinEdit1->value());
  const QString root = RootForCommand();
  if (root.isEmpty()) return;
  // An edit of a skill is saved first: the statement rewrites the table it was read from.
  dm_.TableMagic->Post();
  TQuery& query = *dm_.Query1;
  query.Close();
  query.SQL.clear();
  query.SQL << statement;
  query.DatabaseName =
      QString::fromStdString(filesafe::PathText(ArdentryShare::ServerDatabaseFolder(root)));
  query.ExecSQL();
  dm_.TableMagic->Refresh();
}
