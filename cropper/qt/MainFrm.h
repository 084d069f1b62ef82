#pragma once
// TMainFrm: the cropper's one window: the picture area, the manual panel, the folder
// panel and list of the automatic mode, and the mouse information box.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPoint>
#include <QSet>
#include <memory>
#include <optional>

#include "CropperSeams.h"

class QAbstractButton;

namespace Ui {
class TMainFrm;
}

class TMainFrm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainFrm(QWidget* parent = nullptr);
  ~TMainFrm() override;
  Ui::TMainFrm& Form() { return *ui; }

  TPictureDialog OpenPic, SavePic, FolderBrowser;

 public slots:
  void Menu_Program_CloseClick();
  void Menu_Mode_ManualClick();
  void Menu_Mode_AutomaticClick();
  void btnOpenClick();
  void btnSaveAsClick();
  void btnSaveThisClick();
  void CropImageMouseDown(QPoint at);
  void CropImageMouseMove(QPoint at);
  void CropImageMouseUp(QPoint at);
  void btnDoCustBoxClick();
  void btnCropClick();
  void btnAutoSizeClick();
  void lstFolderListDblClick();
  void btnOpenFolderClick();
  void ActionFolderClick(int number);  // the eleven action buttons, 1 to 11
  void chkBoxAtScanClick();
  void chkBoxAtCustClick();
  void btnCropFolderClick();

 private:
  void SetMode(int mode);
  void LoadFile(const QString& path);
  // Shows the picture as the file `path` holds it.
  void LoadPictureShown(const QImage& picture, const QString& path);
  void SaveCurrent();
  void ShowSelectionSize();
  void ApplyCheckFolders();
  void SetScanActive(bool scan);
  QAbstractButton* ActionButton(int index) const;  // in table order, from 0
  // What a batch crops with, taken when it starts so nothing clicked meanwhile changes it.
  struct TBatchSettings {
    bool scan = true;
    bool skipDamaged = false;  // a picture that cannot be read is listed and passed over
    QString border;
    int colour = 0;
    QPoint boxHalf;  // half the custom box's width and height
    QPoint centre;   // of the picture shown when the run started
  };
  TBatchSettings ReadBatchSettings() const;
  // Crops the listed files but those in `done` (a stopped run's files already handled).
  void CropFolder(const TBatchSettings& settings, const QSet<QString>& done);
  // Lists the bitmaps of the folder shown, as they are now on the disk.
  void ListFolderFiles(const QString& folder);
  // Every control that could change a running batch is disabled, then given back.
  void LockBatchControls(bool locked);
  // A new list or a new mode starts the next batch afresh.
  void ForgetStoppedBatch();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TMainFrm> ui;
  bool scanActive_ = true;
  bool batchRunning_ = false;
  bool stopRequested_ = false;
  QElapsedTimer batchEnded_;  // since the last run ended: a click meant for its Stop is dropped
  bool closeAfterBatch_ = false;
  // A batch stopped (or stopped by an error) before its end: where and how it goes on.
  struct TStoppedBatch {
    TBatchSettings settings;
    QSet<QString> done;  // the files it cropped or found nothing to crop in
    QString listFolder;
  };
  std::optional<TStoppedBatch> stopped_;
  QList<QPair<QWidget*, bool>> lockedControls_;
};
