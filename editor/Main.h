#pragma once
// TFrmMain: the editor's main window with its three pages, the shared message box and
// dialogs, and the image-library page's browser and preview.

#include <QImage>
#include <QMainWindow>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ImportRange.h"
#include "Seams.h"
#include "UndoJournal.h"
#include "mywil.h"

namespace Ui {
class TFrmMain;
}
class QTimer;
class QLabel;
class QMenu;
class QAbstractButton;
class TThumbnailModel;
class TDatabasePage;
class TOtherToolsPage;
class TFrmDM;

// The picture choosers' filter: the platform's picture kinds, and the others we read.
// Shown through TFrmMain::tr, which gives it in the language of the windows.
extern const char* const kPictureFilter;

class TFrmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFrmMain(QWidget* parent = nullptr);
  ~TFrmMain() override;

  // The program's one main window, while it exists.
  static inline TFrmMain* FrmMain = nullptr;

  imagelib::TWIL& Library() { return *WIL; }
  Ui::TFrmMain& Form() { return *ui; }

  // Shared components of the pages and dialogs.
  TSkinMessage* bsSkinMessage1;
  TFileDialog* OpenDialog1;
  TFileDialog* SaveDialog1;
  TFileDialog* OpenPictureDialog1;
  TFileDialog* SavePictureDialog1;
  TInputDialog* InputDialog;
  TSelectDirectoryDialog* bsSkinSelectDirectoryDialog1;
  QTimer* Timer1;
  QImage Image1;
  QLabel* bsSkinStdLabel1;     // the status strip's title
  QLabel* bsSkinButtonLabel1;  // "About", hidden
  QLabel* LabelLibraryState;   // read-only or damaged, in the status strip

  // View state of the image-library page.
  int32_t CurrentEntry = 0;
  int PreviewX = 0, PreviewY = 0;
  double PreviewScale = 0;
  bool PreviewTransparent = false;
  bool AutoplayStopped = false;

 public slots:
  void EditFileNameButtonClick();
  void FillInfo(int index);
  void btnupClick();
  void btndownClick();
  void btnxClick();
  void btnyClick();
  void Rb50Click();
  void BtnJumpClick();
  void BtnAutoPlayClick();
  void btnstopClick();
  void Timer1Timer();
  void bsSkinButtonLabel1Click();
  void btnallOutClick();
  void BtnOutClick();
  void btnCreateClick();
  void btnallinputClick();
  void btndeleteClick();
  void btnAddClick();
  void btninputClick();  // "Lead in"
  // The menus' own commands.
  void RepairClick();
  void CompactClick();
  void ConvertClick();
  void CopyOffsetsClick();
  void PasteOffsetsClick();
  void ZoomInClick() { ZoomStep(+1); }
  void ZoomOutClick() { ZoomStep(-1); }
  // The shown entry's offsets moved by (dx, dy), written as the X and Y buttons write them.
  void MoveOffsets(int dx, int dy);
  void UndoClick() { TakeBack(true); }
  void RedoClick() { TakeBack(false); }

 public:
  // The library was changed by a dialog: read it again and show it, on the current entry.
  void LibraryChanged();
  // The open library's last changes, kept while the editor runs.
  libedit::UndoJournal& Journal() { return journals_[WIL->FileName]; }
  // Runs `job`, a change of `count` entries from `start` of the open library (as
  // UndoJournal::Before takes them) that gives a bool or an ImportResult, and keeps it for
  // Undo under `name` when it succeeds.
  template <typename Job>
  auto RecordChange(libedit::ChangeScope scope, int start, int count, const QString& name,
                    Job job) {
    Journal().Before(*WIL, scope, start, count);
    auto result = job();
    if (Succeeded(result)) {
      Journal().After(*WIL, name.toStdString());
      ShowWhyNoUndo();
    } else {
      Journal().Abandon();
    }
    return result;
  }
  // Opens the library at `path` as the chooser does (the command line, a drop and the list of
  // recent libraries come here too). A .wix stands for the data file beside it.
  void OpenLibraryFile(const QString& path);
  // Builds the database and other-tools pages over the data module, which is made after
  // the window.
  void AttachDataModule(TFrmDM& dm);
  TDatabasePage* DatabasePage = nullptr;
  TOtherToolsPage* OtherToolsPage = nullptr;
  // Writes an embedded template ("exefile": "wil" or "wix") to the path; an unknown one raises.
  bool Extractrec(const QString& type, const QString& name, const QString& destination);

 protected:
  void showEvent(QShowEvent* event) override;    // FormShow
  void closeEvent(QCloseEvent* event) override;  // FormClose
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetUpLibraryPage();
  void PaintBox1Paint(QPainter& canvas);
  void DrawGrid1SelectCell(int entry);
  void SetLibraryButtons();
  // The page for a library just opened (or read again), showing `entry`.
  void ShowOpenedLibrary(int entry);
  // The page as before any library: nothing of a library that is closed stays shown.
  void ShowNoLibrary();
  void ChangeOffset(bool x);
  // The preview surface as large as the visible part of the scroll box.
  void FitSurfaceToScrollBox();
  void FillRecentLibrariesMenu(QMenu* menu);
  void SetUpMenus();
  // Library commands are enabled as their buttons are, and only while the library page shows.
  void EnableMenuActions();
  void ZoomStep(int direction);
  // The view's options as they were left, and kept whenever one changes.
  void RestoreViewOptions();
  void SaveViewOptions();
  // The shown entry's offsets as stored.
  libedit::OffsetPair CurrentOffsets();
  void WriteOffset(bool x, int16_t value);
  void TakeBack(bool undo);
  // Why the open library's changes so far cannot be undone (the journal gave them up); empty
  // when they can, or when there were none.
  QString WhyNoUndo();
  // The same in the status strip, right after a change that gave them up.
  void ShowWhyNoUndo();
  static bool Succeeded(bool ok) { return ok; }
  static bool Succeeded(const libedit::ImportResult& result) { return result.ok; }

  std::unique_ptr<Ui::TFrmMain> ui;
  std::unique_ptr<imagelib::TWIL> WIL;
  TThumbnailModel* thumbnails_ = nullptr;
  bool selectingCell_ = false;  // the grid follows FillInfo; it does not call it back
  bool shownBefore_ = false;
  // Each library command of the menus with the button it stands for.
  std::vector<std::pair<QAction*, QAbstractButton*>> libraryActions_;
  std::optional<libedit::OffsetPair> copiedOffsets_;
  std::map<std::string, libedit::UndoJournal> journals_;  // by library
  QAction* actUndo_ = nullptr;
  QAction* actRedo_ = nullptr;
};
