#include "MainFrm.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QStatusBar>
#include <QStyleHints>
#include <QTimer>
#include <algorithm>
#include <thread>

#include "AutoUnit.h"
#include "CropRun.h"
#include "Grobals.h"
#include "Language.h"
#include "PathText.h"
#include "Translated.h"
#include "ui_MainFrm.h"

namespace {
// The list position the colour box's text selects; -1 for typed text that selects none.
int SelectedColour(const QComboBox* box) {
  return box->findText(box->currentText());
}

void RetainPlaceWhenHidden(QWidget* widget) {
  QSizePolicy policy = widget->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget->setSizePolicy(policy);
}

struct HourGlass {
  HourGlass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourGlass() { QGuiApplication::restoreOverrideCursor(); }
};
}  // namespace

TMainFrm::TMainFrm(QWidget* parent)
    : QMainWindow(parent),
      OpenPic(this, TPictureDialog::Kind::Open, tr("Open")),
      SavePic(this, TPictureDialog::Kind::Save, tr("Save As")),
      FolderBrowser(this, TPictureDialog::Kind::Folder, tr("Select Directory")),
      ui(std::make_unique<Ui::TMainFrm>()) {
  ui->setupUi(this);
  // The form's positions are laid out for a small 11-pixel font.
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);
  // The action buttons keep their places while hidden, so the folder panel does not jump as
  // folders come and go; a hidden panel or list gives up its room.
  for (int k = 0; k < kActionFolderCount; ++k) RetainPlaceWhenHidden(ActionButton(k));
  RetainPlaceWhenHidden(ui->btnCropFolder);
  // Room for a signed five-digit coordinate, so moving the mouse does not resize the window.
  for (QLabel* value : {ui->lblMouseCurX, ui->lblMouseCurY, ui->lblSelCurW, ui->lblSelCurH}) {
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance("-00000"));
  }
  // The window sizes itself to its visible controls, also when a mode switch hides some.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // FormCreate
  setWindowTitle(tr("PellaryCropper - sprite cropper by the Ardentry project"));
  Grobals.CropMode = 1;

  connect(ui->Menu_Program_Close, &QAction::triggered, this, &TMainFrm::Menu_Program_CloseClick);
  connect(ui->Menu_Mode_Manual, &QAction::triggered, this, &TMainFrm::Menu_Mode_ManualClick);
  connect(ui->Menu_Mode_Automatic, &QAction::triggered, this, &TMainFrm::Menu_Mode_AutomaticClick);
  // Each language is named in itself, so it can be found whichever one is shown.
  auto* languages = new QActionGroup(this);
  for (auto [action, code] : {std::pair{ui->Menu_Language_System, ""},
                              std::pair{ui->Menu_Language_English, uilanguage::kEnglish},
                              std::pair{ui->Menu_Language_Chinese, uilanguage::kChinese}}) {
    languages->addAction(action);
    action->setChecked(uilanguage::Stored(TCropperApplication::Settings()) == code);
    connect(action, &QAction::triggered, this, [this, code] {
      QSettings settings = TCropperApplication::Settings();
      uilanguage::Store(settings, code);
      statusBar()->showMessage(tr("The language is used from the next start of PellaryCropper."));
    });
  }
  connect(ui->btnOpen, &QPushButton::clicked, this, &TMainFrm::btnOpenClick);
  connect(ui->btnSaveAs, &QPushButton::clicked, this, &TMainFrm::btnSaveAsClick);
  connect(ui->btnSaveThis, &QPushButton::clicked, this, &TMainFrm::btnSaveThisClick);
  connect(ui->btnDoCustBox, &QPushButton::clicked, this, &TMainFrm::btnDoCustBoxClick);
  connect(ui->btnCrop, &QPushButton::clicked, this, &TMainFrm::btnCropClick);
  connect(ui->btnAutoSize, &QPushButton::clicked, this, &TMainFrm::btnAutoSizeClick);
  connect(ui->CropImage, &TCropImage::MouseDown, this, &TMainFrm::CropImageMouseDown);
  connect(ui->CropImage, &TCropImage::MouseMove, this, &TMainFrm::CropImageMouseMove);
  connect(ui->CropImage, &TCropImage::MouseUp, this, &TMainFrm::CropImageMouseUp);
  connect(ui->lstFolderList, &QTableWidget::itemDoubleClicked, this,
          &TMainFrm::lstFolderListDblClick);
  // One click shows the picture too, as a list of files is expected to.
  connect(ui->lstFolderList, &QTableWidget::itemClicked, this, &TMainFrm::lstFolderListDblClick);
  connect(ui->btnOpenFolder, &QPushButton::clicked, this, &TMainFrm::btnOpenFolderClick);
  connect(ui->chkBoxAtScan, &QCheckBox::clicked, this, &TMainFrm::chkBoxAtScanClick);
  connect(ui->chkBoxAtCust, &QCheckBox::clicked, this, &TMainFrm::chkBoxAtCustClick);
  connect(ui->btnCropFolder, &QPushButton::clicked, this, &TMainFrm::btnCropFolderClick);
  ui->btnCropFolder->installEventFilter(this);
  for (int k = 0; k < kActionFolderCount; ++k) {
    connect(ActionButton(k), &QAbstractButton::clicked, this,
            [this, k] { ActionFolderClick(k + 1); });
  }
  ShowMode(1, {ui->ManualGrpBox, ui->AutoGrpBox, ui->lstFolderList});
}

TMainFrm::~TMainFrm() = default;

QAbstractButton* TMainFrm::ActionButton(int index) const {
  return findChild<QAbstractButton*>(kActionFolders[index].button);
}

void TMainFrm::Menu_Program_CloseClick() {
  close();
}

void TMainFrm::Menu_Mode_ManualClick() {
  SetMode(1);
}
void TMainFrm::Menu_Mode_AutomaticClick() {
  SetMode(2);
}

void TMainFrm::SetMode(int mode) {
  ForgetStoppedBatch();
  // The disabled item names the mode in force.
  ui->Menu_Mode_Manual->setEnabled(mode != 1);
  ui->Menu_Mode_Automatic->setEnabled(mode != 2);
  Grobals.CropMode = mode;
  ShowMode(mode, {ui->ManualGrpBox, ui->AutoGrpBox, ui->lstFolderList});
}

void TMainFrm::LoadFile(const QString& path) {
  LoadPictureShown(LoadPicture(path), path);  // an error leaves everything as it was
}

void TMainFrm::LoadPictureShown(const QImage& picture, const QString& path) {
  ui->CropImage->SetPicture(picture);
  ui->CropImage->HideFrame();
  // Nothing is selected or pointed at in the new picture yet.
  for (QLabel* value : {ui->lblMouseCurX, ui->lblMouseCurY, ui->lblSelCurW, ui->lblSelCurH}) {
    value->setText("0");
  }
  Grobals.CurrentFile = path;
  ui->CurrFile->setText(path);
}

void TMainFrm::btnOpenClick() {
  if (!OpenPic.Execute()) return;
  LoadFile(OpenPic.FileName);
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui->btnSaveAs, ui->btnCrop, ui->btnDoCustBox, ui->lblBoxW, ui->edBoxcW, ui->lblBoxH,
           ui->edBoxcH, ui->btnAutoSize, ui->lblMaScanCol, ui->cbAutoScan, ui->lblMaBorder,
           ui->edBorder}) {
    w->setEnabled(true);
  }
}

void TMainFrm::SaveCurrent() {
  if (Grobals.CurrentFile.isEmpty()) {
    throw ECropperError(
        tr("No picture has been opened, so there is no file to save over: use Save As")
            .toStdString());
  }
  SavePictureAsBmp(ui->CropImage->Picture(), Grobals.CurrentFile);
  ui->btnSaveThis->setEnabled(false);
}

void TMainFrm::btnSaveAsClick() {
  // Beside the picture shown, under its name, rather than wherever the program started.
  if (!Grobals.CurrentFile.isEmpty()) SavePic.FileName = Grobals.CurrentFile;
  if (!SavePic.Execute()) return;
  QString file = SavePic.FileName;
  if (QFileInfo(file).suffix().isEmpty()) file += ".bmp";  // it is saved as a bitmap
  SavePictureAsBmp(ui->CropImage->Picture(), file);
  ui->btnSaveThis->setEnabled(false);
}

void TMainFrm::btnSaveThisClick() {
  SaveCurrent();
}

void TMainFrm::ShowSelectionSize() {
  ui->lblSelCurW->setText(QString::number(std::abs(Grobals.EndPoint.x() - Grobals.StartPoint.x())));
  ui->lblSelCurH->setText(QString::number(std::abs(Grobals.EndPoint.y() - Grobals.StartPoint.y())));
}

void TMainFrm::CropImageMouseDown(QPoint at) {
  if (!ui->CropImage->HasPicture() && Grobals.CurrentFile.isEmpty()) {  // nothing opened yet
    QImage blank(ui->CropImage->size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    ui->CropImage->SetPicture(blank);
  }
  Grobals.StartPoint = Grobals.EndPoint = at;
  Grobals.Dragging = true;
  ui->CropImage->ShowFrame(at, at);
  ShowSelectionSize();
}

void TMainFrm::CropImageMouseMove(QPoint at) {
  if (!Grobals.Dragging) {
    ui->lblMouseCurX->setText(QString::number(at.x()));
    ui->lblMouseCurY->setText(QString::number(at.y()));
    return;
  }
  Grobals.EndPoint = at;
  ui->CropImage->ShowFrame(Grobals.StartPoint, at);
  ShowSelectionSize();
}

void TMainFrm::CropImageMouseUp(QPoint at) {
  Grobals.EndPoint = at;
  Grobals.Dragging = false;
  ui->CropImage->ShowFrame(Grobals.StartPoint, at);
  ShowSelectionSize();
}

void TMainFrm::btnDoCustBoxClick() {
  const int w = StrToInt(ui->edBoxcW->text()), h = StrToInt(ui->edBoxcH->text());
  const QImage& picture = ui->CropImage->Picture();
  const int cx = picture.width() / 2, cy = picture.height() / 2;
  Grobals.StartPoint = QPoint(cx - w / 2, cy - h / 2);
  Grobals.EndPoint = QPoint(cx + w / 2, cy + h / 2);
  ui->CropImage->ShowFrame(Grobals.StartPoint, Grobals.EndPoint);
}

void TMainFrm::btnCropClick() {
  ui->CropImage->HideFrame();
  ui->CropImage->SetPicture(
      CropToBox(ui->CropImage->Picture(), Grobals.StartPoint, Grobals.EndPoint));
  ui->btnSaveThis->setEnabled(true);
}

void TMainFrm::btnAutoSizeClick() {
  bool found;
  {
    HourGlass wait;
    found = ScanBox(Grobals, ui->CropImage->Picture(), ui->edBorder->text(),
                    SelectedColour(ui->cbAutoScan));
  }
  if (!found) {
    ui->CropImage->HideFrame();  // nothing but background: no box to show
    statusBar()->showMessage(tr("The picture holds nothing but the scan colour: no box"));
    return;
  }
  ui->CropImage->ShowFrame(Grobals.StartPoint, Grobals.EndPoint);
  ShowSelectionSize();
}

void TMainFrm::lstFolderListDblClick() {
  QTableWidgetItem* item = ui->lstFolderList->currentItem();
  if (ui->lstFolderList->rowCount() == 0 || !item) return;
  LoadFile(Grobals.ListFolder + item->data(Qt::UserRole).toString());
  ui->btnSaveThis->setEnabled(false);
}

void TMainFrm::ApplyCheckFolders() {
  const auto exists = CheckFolders(Grobals);
  for (int k = 0; k < kActionFolderCount; ++k) {
    ActionButton(k)->setVisible(exists[k]);
  }
  ui->btnCropFolder->setVisible(Grobals.ActionIndex >= 1 &&
                                Grobals.ActionIndex <= kActionFolderCount);
}

void TMainFrm::btnOpenFolderClick() {
  ui->lstFolderList->setRowCount(0);
  ForgetStoppedBatch();
  statusBar()->clearMessage();
  if (!QFileInfo(Grobals.RootFolder).isDir()) Grobals.RootFolder.clear();
  FolderBrowser.FileName = Grobals.RootFolder;
  if (!FolderBrowser.Execute()) return;
  Grobals.RootFolder = FolderBrowser.FileName;
  if (!Grobals.RootFolder.endsWith('/')) Grobals.RootFolder += '/';
  Grobals.ListFolder = Grobals.RootFolder;
  if (QFileInfo(Grobals.RootFolder).isDir()) ui->CurrFile->setText(Grobals.RootFolder);
  Grobals.ActionIndex = 0;
  ApplyCheckFolders();
}

void TMainFrm::ActionFolderClick(int number) {
  ui->lstFolderList->setRowCount(0);
  ForgetStoppedBatch();
  statusBar()->clearMessage();
  Grobals.ActionIndex = number;
  ApplyCheckFolders();
  ActionButton(number - 1)->setVisible(false);
  const QString folder = Grobals.ActionFolders[number - 1];
  ListFolderFiles(folder);
  ui->CurrFile->setText(folder);
  Grobals.ListFolder = folder;
}

void TMainFrm::ListFolderFiles(const QString& folder) {
  ui->lstFolderList->setRowCount(0);
  for (const TListedBitmap& bitmap : ListBitmaps(folder)) {
    auto* item = new QTableWidgetItem(bitmap.caption);
    item->setData(Qt::UserRole, bitmap.fileName);  // opened and saved under the name found
    const int row = ui->lstFolderList->rowCount();
    ui->lstFolderList->insertRow(row);
    ui->lstFolderList->setItem(row, 0, item);
  }
}

void TMainFrm::SetScanActive(bool scan) {
  ForgetStoppedBatch();
  scanActive_ = scan;
  ui->chkBoxAtScan->setChecked(scan);
  ui->chkBoxAtCust->setChecked(!scan);
  ui->chkBoxAtScan->setText(scan ? tr("- DoScan") : tr("+ DoScan"));
  ui->chkBoxAtCust->setText(scan ? tr("+ DoCustom") : tr("- DoCustom"));
  for (QWidget* w : std::initializer_list<QWidget*>{ui->lblAtBorder, ui->AtBorderEdit,
                                                    ui->lblAtScanCol, ui->cmBoxAtScan}) {
    w->setEnabled(scan);
  }
  for (QWidget* w :
       std::initializer_list<QWidget*>{ui->lblAtBoxW, ui->autoBoxW, ui->lblAtBoxH, ui->autoBoxH}) {
    w->setEnabled(!scan);
  }
}

// Each click hands the active part to the other box.
void TMainFrm::chkBoxAtScanClick() {
  SetScanActive(!scanActive_);
}
void TMainFrm::chkBoxAtCustClick() {
  SetScanActive(!scanActive_);
}

void TMainFrm::btnCropFolderClick() {
  if (batchRunning_) {
    stopRequested_ = true;  // the run stops before its next file
    return;
  }
  // The folder as it is now: files may have gone or come since it was listed.
  ListFolderFiles(Grobals.ListFolder);
  if (ui->lstFolderList->rowCount() == 0) return;
  if (stopped_ && stopped_->listFolder == Grobals.ListFolder) {
    // The files already handled are not cropped again; the others are cropped with the
    // settings shown now (a border or "Skip damaged pictures" changed meanwhile counts). A
    // custom box keeps the centre of the picture shown when the run began.
    const TStoppedBatch resume = *stopped_;
    TBatchSettings now = ReadBatchSettings();
    if (!now.scan && !resume.settings.scan) now.centre = resume.settings.centre;
    CropFolder(now, resume.done);
    return;
  }
  CropFolder(ReadBatchSettings(), {});
}

TMainFrm::TBatchSettings TMainFrm::ReadBatchSettings() const {
  TBatchSettings settings;
  settings.scan = scanActive_;
  settings.skipDamaged = ui->chkSkipDamaged->isChecked();
  if (scanActive_) {
    settings.border = ui->AtBorderEdit->text();
    BorderFromText(settings.border);  // refused before any file is touched
    settings.colour = SelectedColour(ui->cmBoxAtScan);
    return settings;
  }
  if (!ui->CropImage->HasPicture()) {
    throw ECropperError(
        tr("Open a picture first: the custom box is centred on the picture shown when the run "
           "starts")
            .toStdString());
  }
  settings.boxHalf = QPoint(StrToInt(ui->autoBoxW->text()) / 2, StrToInt(ui->autoBoxH->text()) / 2);
  settings.centre =
      QPoint(ui->CropImage->Picture().width() / 2, ui->CropImage->Picture().height() / 2);
  return settings;
}

void TMainFrm::ForgetStoppedBatch() {
  stopped_.reset();
}

void TMainFrm::LockBatchControls(bool locked) {
  if (locked) {
    lockedControls_.clear();
    QList<QWidget*> controls = ui->AutoGrpBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    controls << ui->lstFolderList << ui->TopMenu << ui->CropImage << ui->ManualGrpBox;
    for (QWidget* w : controls) {
      if (w == ui->btnCropFolder) continue;  // it is "Stop" meanwhile
      lockedControls_.append({w, w->isEnabled()});
      w->setEnabled(false);
    }
    return;
  }
  for (const auto& [w, enabled] : lockedControls_) w->setEnabled(enabled);
  lockedControls_.clear();
}

bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
  // The button turns back from "Stop" under the cursor as a run ends: a click that arrives
  // then was meant for Stop, and starts nothing.
  const QEvent::Type type = event->type();
  if (watched == ui->btnCropFolder && !batchRunning_ && batchEnded_.isValid() &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
       type == QEvent::MouseButtonDblClick) &&
      batchEnded_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::closeEvent(QCloseEvent* event) {
  if (batchRunning_) {
    // The run stops between files, as Stop does, and the window closes then.
    stopRequested_ = true;
    closeAfterBatch_ = true;
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

namespace {
// An error of the run in the window's language.
QString RunErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const crop::TCropError& e) {
    return QString::fromStdString(InWindowLanguage(e).what());
  } catch (const std::exception& e) {
    return uilanguage::ErrorText(e);
  } catch (...) {
    return TMainFrm::tr("Unknown error");
  }
}
}  // namespace

void TMainFrm::CropFolder(const TBatchSettings& settings, const QSet<QString>& done) {
  const int total = ui->lstFolderList->rowCount();
  batchRunning_ = true;
  stopRequested_ = false;
  stopped_.reset();
  ui->btnCropFolder->setText(tr("Stop"));
  LockBatchControls(true);
  HourGlass wait;
  // The files left to crop: a stopped run goes on with the others, whatever the folder holds
  // then.
  QStringList names;  // as they are on the disk
  std::vector<int> rows;
  std::vector<crop::TRunFile> files;
  for (int k = 0; k < total; ++k) {
    const QString name = ui->lstFolderList->item(k, 0)->data(Qt::UserRole).toString();
    if (done.contains(name)) continue;
    names << name;
    rows.push_back(k);
    const std::filesystem::path path = FilePath(Grobals.ListFolder + name);
    files.push_back({path, path});
  }
  crop::TRunSettings run;
  run.scan = settings.scan;
  run.border = settings.border.toStdString();
  run.colour = settings.colour;
  run.box = {2 * settings.boxHalf.x(), 2 * settings.boxHalf.y()};
  run.centre = crop::TPoint{settings.centre.x(), settings.centre.y()};
  run.skipDamaged = settings.skipDamaged;
  if (settings.scan) Grobals.BorderSize = BorderFromText(settings.border);  // as the scan sets it
  const QString resumed =
      done.isEmpty()
          ? QString()
          : tr(" (continuing the stopped run: %1 files were done before)").arg(done.size());
  QStringList skipped;
  crop::TRunEvents events;
  events.stop = [&](size_t i) {
    QCoreApplication::processEvents();  // repaints, and lets "Stop" be pressed
    if (stopRequested_) return true;
    statusBar()->showMessage(
        tr("Cropping file %1 of %2: %3%4").arg(rows[i] + 1).arg(total).arg(names[i], resumed));
    ui->lstFolderList->setCurrentCell(rows[i], 0);
    return false;
  };
  // The picture area shows each file as it is handled: its cropped picture once that is on
  // the disk, or the picture that held nothing to crop.
  events.report = [&](const crop::TRunReport& r) {
    if (r.kind == crop::TRunReport::Kind::Skipped) skipped << names[int(r.index)];
    if (r.kind != crop::TRunReport::Kind::Cropped && r.kind != crop::TRunReport::Kind::Unchanged)
      return;
    LoadPictureShown(r.picture.Empty() ? QImage() : ToQImage(r.picture),
                     Grobals.ListFolder + names[int(r.index)]);
    if (r.kind == crop::TRunReport::Kind::Cropped) {
      Grobals.StartPoint = QPoint(r.box.first.x, r.box.first.y);
      Grobals.EndPoint = QPoint(r.box.second.x, r.box.second.y);
      ShowSelectionSize();
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
  const auto finish = [&] {
    batchRunning_ = false;
    batchEnded_.start();
    ui->btnCropFolder->setText(tr("Crop Current Folder"));
    LockBatchControls(false);
    ui->btnSaveThis->setEnabled(false);
    if (closeAfterBatch_) QTimer::singleShot(0, this, &QWidget::close);
  };
  crop::TRunResult result;
  try {
    result = crop::RunCrop(files, run, events, threads);
  } catch (...) {
    finish();  // the run could not start its threads: nothing was changed
    throw;
  }
  finish();
  QSet<QString> handled = done;
  for (size_t i = 0; i < files.size(); ++i) {
    if (result.handled[i]) handled.insert(names[int(i)]);
  }
  const int cropped = int(result.cropped);
  if (result.endedAt) {
    // The files not yet handled are unchanged; a new run goes on with them.
    stopped_ = TStoppedBatch{settings, handled, Grobals.ListFolder};
    const QString at = *result.endedAt < files.size() ? names[int(*result.endedAt)] : QString();
    statusBar()->showMessage(tr("Stopped at %1: %2 cropped").arg(at).arg(cropped));
    throw ECropperError(tr("%1: %2 (the files cropped before it stay cropped; it and the "
                           "files not yet cropped are unchanged)")
                            .arg(at, RunErrorText(result.error))
                            .toStdString());
  }
  if (result.stoppedBefore) {
    stopped_ = TStoppedBatch{settings, handled, Grobals.ListFolder};
    const size_t k = *result.stoppedBefore;
    statusBar()->showMessage(tr("Stopped before file %1 of %2 (%3): %4 cropped%5; "
                                "\"Crop Current Folder\" goes on from there")
                                 .arg(rows[k] + 1)
                                 .arg(total)
                                 .arg(names[int(k)])
                                 .arg(cropped)
                                 .arg(resumed));
    return;
  }
  QString message = tr("Cropped %1 of %2 files; %3 held nothing to crop%4")
                        .arg(cropped)
                        .arg(total - done.size())
                        .arg(result.unchanged)
                        .arg(resumed);
  if (!skipped.isEmpty()) {
    message += tr("; %1 could not be read and were skipped: %2")
                   .arg(skipped.size())
                   .arg(skipped.join(", "));
  }
  statusBar()->showMessage(message);
}
