#pragma once
// TMainFrm: the cropper's one window: the picture area, the manual panel, the folder
// panel and list of the automatic mode, and the mouse information box.

#include <QMainWindow>
#include <memory>

#include "CropperSeams.h"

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
  void SaveCurrent();
  void ShowSelectionSize();
  void ApplyCheckFolders();
  void SetScanActive(bool scan);
  void FitToVisibleControls();
  void CropFolder();

  std::unique_ptr<Ui::TMainFrm> ui;
  bool scanActive_ = true;
  bool batchRunning_ = false;
  bool stopRequested_ = false;
};
