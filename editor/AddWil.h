#pragma once
// TFrmAddWil: imports a folder into the current library: pictures with offsets (added at
// the end, inserted, or numbered over a range), pictures only, or offsets only.

#include <memory>
#include <optional>
#include <string>

#include "ImportRange.h"
#include "RunDialog.h"

namespace Ui {
class TFrmAddWil;
}
class TFrmMain;

class TFrmAddWil : public TRunDialog {
  Q_OBJECT
 public:
  explicit TFrmAddWil(TFrmMain& main);
  ~TFrmAddWil() override;
  Ui::TFrmAddWil& Form() { return *ui; }

 public slots:
  void btninputClick();
  void RabtnPicClick();     // an import content became selected
  void RabtnInsertClick();  // an import method became selected
  void bsSkinButton1Click();

 private:
  // How a Start ended. Refused: a check or the user said no before anything was written; its
  // one message is shown and the dialog stays as it was.
  enum class Outcome { Done, Failed, Stopped, Refused };
  // The three contents: checks with their messages, then the run (a failure's reason in
  // failure_).
  Outcome AddAll();
  Outcome AddPic();
  Outcome AddXy();
  // Start and End as index fields of 0 .. ImageCount - 1 with End >= Start; otherwise the
  // message, the focus on the field, and nothing.
  std::optional<std::pair<int, int>> ReadRange(const QString& message);
  // The folder's bitmaps, or nothing when it cannot be listed (said, naming it).
  Outcome Finished(const libedit::ImportResult& result);

  std::unique_ptr<Ui::TFrmAddWil> ui;
  QString failure_;      // why the run failed, shown after "批量导入失败！"
  QString unreadable_;   // pictures stored as black entries, shown after "批量导入成功！"
  QString offsetsUsed_;  // how many offset files an offsets import read
};
