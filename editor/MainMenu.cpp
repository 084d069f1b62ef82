// The main window's menu bar and shortcuts. Each command calls the slot its button calls, so
// a menu item and its button can never do different things.

#include <QMenuBar>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>

#include "DatabasePage.h"
#include "ImportRange.h"
#include "Main.h"
#include "Table.h"
#include "ThumbnailGrid.h"
#include "Translated.h"
#include "ui_Main.h"

namespace {

QAction* Command(QMenu* menu, const char* name, const QString& text, QObject* receiver,
                 const std::function<void()>& slot, const QList<QKeySequence>& keys = {}) {
  QAction* action = menu->addAction(text);
  action->setObjectName(name);
  action->setShortcuts(keys);
  QObject::connect(action, &QAction::triggered, receiver, slot);
  return action;
}

// A display option of the page as a checkable item that follows its box both ways.
void OptionItem(QMenu* menu, const char* name, const QString& text, QAbstractButton* box) {
  QAction* action = menu->addAction(text);
  action->setObjectName(name);
  action->setCheckable(true);
  action->setChecked(box->isChecked());
  QObject::connect(box, &QAbstractButton::toggled, action, &QAction::setChecked);
  QObject::connect(action, &QAction::triggered, box, &QAbstractButton::click);
}

// Tells the window when a button's enabled state changes, so its menu item can follow.
class EnabledWatcher : public QObject {
 public:
  EnabledWatcher(QObject* parent, std::function<void()> changed)
      : QObject(parent), changed_(std::move(changed)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) changed_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> changed_;
};

}  // namespace

void TFrmMain::SetUpMenus() {
  Ui::TFrmMain& f = *ui;
  QMenuBar* bar = menuBar();

  QMenu* file = bar->addMenu(tr("&File"));
  file->setObjectName("menuFile");
  Command(file, "actOpen", tr("&Open library..."), this, [this] { EditFileNameButtonClick(); },
          {QKeySequence::Open});
  QMenu* recent = file->addMenu(tr("&Recent libraries"));
  recent->setObjectName("menuRecent");
  connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentLibrariesMenu(recent); });
  QAction* create = Command(file, "actNew", tr("&New library..."), this,
                            [this] { btnCreateClick(); }, {QKeySequence::New});
  QAction* exportAll =
      Command(file, "actExport", tr("&Export..."), this, [this] { btnallOutClick(); });
  QAction* convert =
      Command(file, "actConvert", tr("Con&vert..."), this, [this] { ConvertClick(); });
  QAction* repair = Command(file, "actRepair", tr("&Repair..."), this, [this] { RepairClick(); });
  QAction* compact = Command(file, "actCompact", tr("&Compact"), this, [this] { CompactClick(); });
  file->addSeparator();
  Command(file, "actQuit", tr("&Quit"), this, [this] { close(); }, {QKeySequence::Quit});

  QMenu* edit = bar->addMenu(tr("&Edit"));
  edit->setObjectName("menuEdit");
  edit->setToolTipsVisible(true);  // why Undo is not available
  actUndo_ =
      Command(edit, "actUndo", tr("&Undo"), this, [this] { UndoClick(); }, {QKeySequence::Undo});
  actRedo_ = Command(edit, "actRedo", tr("&Redo"), this, [this] { RedoClick(); },
                     {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y});
  edit->addSeparator();
  QAction* add = Command(edit, "actAdd", tr("&Add picture..."), this, [this] { btnAddClick(); });
  QAction* import =
      Command(edit, "actImport", tr("&Import folder..."), this, [this] { btnallinputClick(); });
  QAction* leadIn =
      Command(edit, "actLeadIn", tr("&Lead in picture..."), this, [this] { btninputClick(); });
  QAction* remove =
      Command(edit, "actDelete", tr("&Delete entries..."), this, [this] { btndeleteClick(); });
  edit->addSeparator();
  QAction* copy = Command(edit, "actCopyOffsets", tr("&Copy offsets"), this,
                          [this] { CopyOffsetsClick(); }, {QKeySequence::Copy});
  QAction* paste = Command(edit, "actPasteOffsets", tr("&Paste offsets"), this,
                           [this] { PasteOffsetsClick(); }, {QKeySequence::Paste});
  QMenu* move = edit->addMenu(tr("&Move offsets"));
  move->setObjectName("menuMoveOffsets");
  const struct {
    const char* name;
    const char* text;
    int dx, dy;
    QKeySequence key;
  } kMoves[] = {
      {"actMoveLeft", QT_TR_NOOP("Left by 1"), -1, 0, Qt::ALT | Qt::Key_Left},
      {"actMoveRight", QT_TR_NOOP("Right by 1"), 1, 0, Qt::ALT | Qt::Key_Right},
      {"actMoveUp", QT_TR_NOOP("Up by 1"), 0, -1, Qt::ALT | Qt::Key_Up},
      {"actMoveDown", QT_TR_NOOP("Down by 1"), 0, 1, Qt::ALT | Qt::Key_Down},
      {"actMoveLeft10", QT_TR_NOOP("Left by 10"), -10, 0, Qt::ALT | Qt::SHIFT | Qt::Key_Left},
      {"actMoveRight10", QT_TR_NOOP("Right by 10"), 10, 0, Qt::ALT | Qt::SHIFT | Qt::Key_Right},
      {"actMoveUp10", QT_TR_NOOP("Up by 10"), 0, -10, Qt::ALT | Qt::SHIFT | Qt::Key_Up},
      {"actMoveDown10", QT_TR_NOOP("Down by 10"), 0, 10, Qt::ALT | Qt::SHIFT | Qt::Key_Down},
  };
  // Export's button is enabled whenever a library is open; these refuse what they cannot do.
  libraryActions_ = {{convert, f.btnallOut}, {repair, f.btnallOut}, {compact, f.btnallOut},
                     {create, f.btnCreate},   {exportAll, f.btnallOut}, {add, f.btnAdd},
                     {import, f.btnallinput}, {leadIn, f.btninput},     {remove, f.btndelete},
                     {copy, f.BtnOut},        {paste, f.btnAdd}};
  for (const auto& m : kMoves) {
    const int dx = m.dx, dy = m.dy;
    QAction* action =
        Command(move, m.name, tr(m.text), this, [this, dx, dy] { MoveOffsets(dx, dy); }, {m.key});
    libraryActions_.emplace_back(action, f.btnAdd);
  }

  QMenu* view = bar->addMenu(tr("&View"));
  view->setObjectName("menuView");
  Command(view, "actZoomIn", tr("Zoom &in"), this, [this] { ZoomInClick(); },
          {QKeySequence::ZoomIn, Qt::CTRL | Qt::Key_Equal});
  Command(view, "actZoomOut", tr("Zoom &out"), this, [this] { ZoomOutClick(); },
          {QKeySequence::ZoomOut});
  OptionItem(view, "actAutoZoom", tr("&Auto Zoom"), f.rbauto);
  view->addSeparator();
  OptionItem(view, "actTransparent", tr("&Transparent"), f.checkboxTransparent);
  OptionItem(view, "actSkipBlank", tr("&Skip blank entries"), f.CheckBoxjump);
  OptionItem(view, "actCrossHair", tr("&Cross-hair"), f.CheckBoxzuobiao);
  OptionItem(view, "actPlaceByOffsets", tr("&Place by offsets"), f.checkboxXY);

  QMenu* help = bar->addMenu(tr("&Help"));
  help->setObjectName("menuHelp");
  Command(help, "actAbout", tr("&About"), this, [this] { bsSkinButtonLabel1Click(); });

  auto* watcher = new EnabledWatcher(this, [this] { EnableMenuActions(); });
  for (const auto& [action, button] : libraryActions_) button->installEventFilter(watcher);
  connect(f.bsSkinPageControl1, &QTabWidget::currentChanged, this, &TFrmMain::EnableMenuActions);
  EnableMenuActions();
}

void TFrmMain::EnableMenuActions() {
  const bool libraryShown = ui->bsSkinPageControl1->currentWidget() == ui->bsSkinTabSheet3;
  for (const auto& [action, button] : libraryActions_) {
    action->setEnabled(libraryShown && button->isEnabled());
  }
  if (ui->bsSkinPageControl1->currentWidget() == ui->bsSkinTabSheet1) {
    // On the database page Undo takes back the shown table's last write, and Redo writes
    // it again.
    const TTable* table = DatabasePage ? DatabasePage->ShownTable() : nullptr;
    const bool active = table && table->Active();
    actUndo_->setEnabled(active && table->CanUndoWrite());
    actUndo_->setText(tr("&Undo the last record written"));
    actUndo_->setToolTip({});
    actRedo_->setEnabled(active && table->CanRedoWrite());
    actRedo_->setText(tr("&Redo the last record undone"));
    return;
  }
  // Undo and redo change the library, so they go where the library's own changes may.
  const bool changeable = libraryShown && ui->btnAdd->isEnabled();
  libedit::UndoJournal& journal = Journal();
  actUndo_->setEnabled(changeable && journal.CanUndo());
  const QString why = journal.CanUndo() ? QString() : WhyNoUndo();
  actUndo_->setText(journal.CanUndo()
                        ? tr("&Undo %1").arg(QString::fromStdString(journal.UndoName()))
                    : why.isEmpty() ? tr("&Undo")
                                    : tr("&Undo (not available)"));
  actUndo_->setToolTip(why);
  actRedo_->setEnabled(changeable && journal.CanRedo());
  actRedo_->setText(journal.CanRedo()
                        ? tr("&Redo %1").arg(QString::fromStdString(journal.RedoName()))
                        : tr("&Redo"));
}

QString TFrmMain::WhyNoUndo() {
  using Dropped = libedit::UndoJournal::Dropped;
  switch (Journal().DroppedBecause()) {
    case Dropped::TooLarge:
      return tr("Undo is not available: the last change replaced or wrote more than %1 MB")
          .arg(libedit::UndoJournal::kDefaultMemory >> 20);
    case Dropped::Unreadable:
      return tr("Undo is not available: an entry of the last change cannot be read whole");
    case Dropped::No:
      break;
  }
  return {};
}

void TFrmMain::ShowWhyNoUndo() {
  if (const QString why = Journal().CanUndo() ? QString() : WhyNoUndo(); !why.isEmpty()) {
    ui->bsSkinStatusBar1->showMessage(why);
  }
}

void TFrmMain::TakeBack(bool undo) {
  if (ui->bsSkinPageControl1->currentWidget() == ui->bsSkinTabSheet1) {
    // A refusal (the record or the table changed since) reaches the error box.
    if (TTable* table = DatabasePage ? DatabasePage->ShownTable() : nullptr; table) {
      undo ? table->UndoWrite() : table->RedoWrite();
    }
    return EnableMenuActions();
  }
  if (!WIL->IsOpen()) return;
  const libedit::UndoJournal::Result result = undo ? Journal().Undo(*WIL) : Journal().Redo(*WIL);
  LibraryChanged();
  using Outcome = libedit::UndoJournal::Outcome;
  if (result.outcome == Outcome::ChangedElsewhere) {
    bsSkinMessage1->MessageDlg(
        undo ? tr("Another program has changed the library since this change, so it cannot be "
                  "undone; nothing was written.")
             : tr("Another program has changed the library since this change was undone, so it "
                  "cannot be redone; nothing was written."),
        TMsgDlgType::mtWarning);
  } else if (result.outcome == Outcome::Failed) {
    bsSkinMessage1->MessageDlg(tr("Nothing was changed:\n") + uilanguage::Translated(result.error),
                               TMsgDlgType::mtWarning);
  }
}

void TFrmMain::ZoomStep(int direction) {
  Ui::TFrmMain& f = *ui;
  const std::vector<QRadioButton*> steps = {f.Rb50, f.rb100, f.rb200, f.rb400, f.rb800};
  auto shown = std::find_if(steps.begin(), steps.end(),
                            [](QRadioButton* step) { return step->isChecked(); });
  // Auto Zoom steps from 100 %.
  const int at = shown == steps.end() ? 1 : int(shown - steps.begin());
  const int next = std::clamp(at + direction, 0, int(steps.size()) - 1);
  if (next != at || shown == steps.end()) steps[size_t(next)]->click();
}

libedit::OffsetPair TFrmMain::CurrentOffsets() {
  WIL->GetBitmap(CurrentEntry);  // the thumbnails decode other entries in between
  return {int16_t(WIL->px), int16_t(WIL->py)};
}

void TFrmMain::CopyOffsetsClick() {
  if (!WIL->IsOpen() || WIL->ListedCount() == 0) return;
  copiedOffsets_ = CurrentOffsets();
}

void TFrmMain::PasteOffsetsClick() {
  if (!copiedOffsets_ || !WIL->IsOpen() || WIL->ListedCount() == 0) return;
  // The selected entries, or the shown one; each run of consecutive entries is one rewrite.
  std::vector<int> entries;
  for (const QModelIndex& cell : ui->DrawGrid1->selectionModel()->selectedIndexes()) {
    if (thumbnails_->HasEntry(TThumbnailModel::EntryOf(cell))) {
      entries.push_back(TThumbnailModel::EntryOf(cell));
    }
  }
  if (entries.empty()) entries.push_back(CurrentEntry);
  std::sort(entries.begin(), entries.end());
  QString failure;
  for (size_t first = 0; first < entries.size() && failure.isEmpty();) {
    size_t last = first;
    while (last + 1 < entries.size() && entries[last + 1] == entries[last] + 1) ++last;
    const int from = entries[first], to = entries[last];
    const auto result = RecordChange(
        libedit::ChangeScope::Offsets, from, to - from + 1,
        tr("paste offsets %1..%2").arg(from).arg(to),
        [&] { return libedit::ImportOffsetsOnly(*WIL, {}, from, to, *copiedOffsets_); });
    if (!result.ok) failure = uilanguage::Translated(result.error);
    first = last + 1;
  }
  LibraryChanged();
  if (!failure.isEmpty()) {
    bsSkinMessage1->MessageDlg(tr("The offsets could not be pasted:\n") + failure,
                               TMsgDlgType::mtWarning);
  }
}

void TFrmMain::MoveOffsets(int dx, int dy) {
  if (!WIL->IsOpen() || WIL->ListedCount() == 0) return;
  const libedit::OffsetPair now = CurrentOffsets();
  if (dx != 0) WriteOffset(true, libedit::Low16(now.x + dx));
  if (dy != 0) WriteOffset(false, libedit::Low16(now.y + dy));
}
