// The image-library page of the main window: opening a library, the thumbnail grid, the
// preview with its zoom and placement, paging, jumping, autoplay and offsets.

#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>
#include <filesystem>

#include "EditorSettings.h"
#include "FileNames.h"
#include "Main.h"
#include "PathText.h"
#include "TextNumbers.h"
#include "ThumbnailGrid.h"
#include "Translated.h"
#include "WilPainter.h"
#include "ui_Main.h"

namespace fs = std::filesystem;

void TFrmMain::SetUpLibraryPage() {
  thumbnails_ = new TThumbnailModel(*WIL, this);
  QTableView* grid = ui->DrawGrid1;
  grid->setModel(thumbnails_);
  grid->setItemDelegate(new TThumbnailDelegate(grid));
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setDefaultSectionSize(TThumbnailModel::kCellSize);
  grid->verticalHeader()->setDefaultSectionSize(TThumbnailModel::kCellSize);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) DrawGrid1SelectCell(TThumbnailModel::EntryOf(current));
          });

  ui->PaintBox1->OnPaint = [this](QPainter& canvas) { PaintBox1Paint(canvas); };
  ui->ScrollBox1->installEventFilter(this);

  auto* recent = new QMenu(ui->EditFileNameButton);
  recent->setObjectName("RecentLibraries");
  ui->EditFileNameButton->setMenu(recent);
  ui->EditFileNameButton->setPopupMode(QToolButton::MenuButtonPopup);
  connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentLibrariesMenu(recent); });

  connect(ui->EditFileNameButton, &QToolButton::clicked, this, &TFrmMain::EditFileNameButtonClick);
  connect(ui->btnup, &QPushButton::clicked, this, &TFrmMain::btnupClick);
  connect(ui->btndown, &QPushButton::clicked, this, &TFrmMain::btndownClick);
  connect(ui->btnx, &QPushButton::clicked, this, &TFrmMain::btnxClick);
  connect(ui->btny, &QPushButton::clicked, this, &TFrmMain::btnyClick);
  connect(ui->BtnJump, &QPushButton::clicked, this, &TFrmMain::BtnJumpClick);
  connect(ui->BtnAutoPlay, &QPushButton::clicked, this, &TFrmMain::BtnAutoPlayClick);
  connect(ui->btnstop, &QPushButton::clicked, this, &TFrmMain::btnstopClick);
  for (QAbstractButton* option : std::initializer_list<QAbstractButton*>{
           ui->checkboxTransparent, ui->CheckBoxjump, ui->CheckBoxzuobiao, ui->checkboxXY, ui->Rb50,
           ui->rb100, ui->rb200, ui->rb400, ui->rb800, ui->rbauto}) {
    connect(option, &QAbstractButton::clicked, this, &TFrmMain::Rb50Click);
  }
}

void TFrmMain::EditFileNameButtonClick() {
  OpenDialog1->Filter = tr("Wil/Wis File(*.*)|*.*");
  // The chooser starts where the last library was.
  if (const QStringList recent = EditorSettings::RecentLibraries(); !recent.isEmpty()) {
    OpenDialog1->FileName = QFileInfo(recent.first()).absolutePath();
  }
  if (!OpenDialog1->Execute()) return;
  const QString path = OpenDialog1->FileName;
  ui->EditFileName->setText(path);
  if (!QFileInfo::exists(path)) return;
  OpenLibraryFile(path);
}

void TFrmMain::OpenLibraryFile(const QString& chosen) {
  QString path = QFileInfo(chosen).absoluteFilePath();
  if (QFileInfo(path).suffix().compare("wix", Qt::CaseInsensitive) == 0) {
    fs::path data = filesafe::PathFromText(path.toStdString());
    path = QString::fromStdString(
        filesafe::PathText(imagelib::FindIgnoringCase(data.replace_extension(".wil"))));
  }
  ui->EditFileName->setText(path);

  btnstopClick();  // a library being played is replaced cleanly
  if (WIL->IsOpen()) WIL->Close();
  WIL->FileName = path.toStdString();
  try {
    WIL->Open();  // a missing file, a folder or a device is named by the component's warning
  } catch (...) {
    ShowNoLibrary();
    throw;
  }
  if (!WIL->IsOpen()) {
    ShowNoLibrary();
    if (QFileInfo(path).isFile()) {
      bsSkinMessage1->MessageDlg(tr("Protected or damaged file！"), TMsgDlgType::mtInformation);
    }
    return;
  }
  EditorSettings::RememberLibrary(path);
  ui->bsSkinStatusBar1->clearMessage();  // what it said was of the library shown before
  ShowOpenedLibrary(0);
  if (const filesafe::Message problem = WIL->IndexProblem(); !problem.empty()) {
    if (WIL->FileType == 3) {
      bsSkinMessage1->MessageDlg(uilanguage::Translated(problem), TMsgDlgType::mtWarning);
      return;
    }
    // The data file holds every entry: the index can be rebuilt from it.
    if (bsSkinMessage1->MessageDlg(uilanguage::Translated(problem) + "\n\n" +
                                       tr("Rebuild the index from the data file (Repair...)?"),
                                   TMsgDlgType::mtWarning, TMsgButtons::mbYesNo) == mrYes) {
      RepairClick();
    }
  }
}

void TFrmMain::FillRecentLibrariesMenu(QMenu* menu) {
  menu->clear();
  const QStringList recent = EditorSettings::RecentLibraries();
  for (const QString& path : recent) {
    menu->addAction(path, this, [this, path] { OpenLibraryFile(path); });
  }
  if (recent.isEmpty()) menu->addAction(tr("No library opened yet"))->setEnabled(false);
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  // The preview is placed for the scroll box's size, so it is placed again when that changes.
  if (watched == ui->ScrollBox1 && event->type() == QEvent::Resize) {
    if (WIL->IsOpen()) {
      FillInfo(CurrentEntry);
    } else {
      FitSurfaceToScrollBox();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFrmMain::FitSurfaceToScrollBox() {
  ui->PaintBox1->resize(ui->ScrollBox1->width() - 5, ui->ScrollBox1->height() - 5);
}

void TFrmMain::ShowOpenedLibrary(int entry) {
  CurrentEntry = entry;
  thumbnails_->Reset();
  QStringList state;
  if (WIL->ReadOnly())
    state << tr("Read-only: this library can be viewed and exported, not changed");
  if (const filesafe::Message problem = WIL->IndexProblem(); !problem.empty()) {
    state << uilanguage::Translated(problem);
  }
  LabelLibraryState->setText(state.join(" | "));
  LabelLibraryState->setToolTip(LabelLibraryState->text());  // whole, where the strip cuts it
  FillInfo(entry);
}

void TFrmMain::ShowNoLibrary() {
  CurrentEntry = 0;
  thumbnails_->Reset();
  for (QLabel* label : {ui->Labeltype, ui->LabelSize, ui->LabelIndex, ui->LabelX, ui->LabelY,
                        ui->LabelColorCount}) {
    label->clear();
  }
  for (QWidget* b : std::initializer_list<QWidget*>{
           ui->btnup, ui->btndown, ui->BtnJump, ui->BtnAutoPlay, ui->btnstop, ui->btninput,
           ui->BtnOut, ui->btnAdd, ui->btndelete, ui->btnallinput, ui->btnallOut}) {
    b->setEnabled(false);
  }
  ui->btnCreate->setEnabled(true);  // a first library is made without one open
  ui->btnx->setEnabled(true);
  ui->btny->setEnabled(true);
  LabelLibraryState->clear();
  FitSurfaceToScrollBox();  // a surface a fixed zoom enlarged goes with the library
  ui->PaintBox1->update();
}

void TFrmMain::FillInfo(int index) {
  if (!WIL->IsOpen()) return;
  CurrentEntry = index;
  PreviewTransparent = ui->checkboxTransparent->isChecked();
  WIL->GetBitmap(index);
  int w = WIL->Width, h = WIL->Height;
  if (ui->CheckBoxjump->isChecked()) {
    const imagelib::TEntryWalk walk(*WIL);
    while ((w < 2 || h < 2) && CurrentEntry < WIL->ListedCount() - 1) {
      WIL->GetBitmap(++CurrentEntry);
      w = WIL->Width;
      h = WIL->Height;
    }
  }

  // The surface starts from the visible part of the scroll box in every mode, so a
  // surface enlarged by a fixed zoom does not stay as Auto Zoom's frame.
  TFlickerFreePaintBox* surface = ui->PaintBox1;
  FitSurfaceToScrollBox();
  if (ui->rbauto->isChecked()) {
    const int pw = surface->width(), ph = surface->height();
    if (w < pw && h < ph) {
      PreviewScale = 1.0;
      if (ui->checkboxXY->isChecked()) {
        PreviewX = pw / 2 + WIL->px;
        PreviewY = ph / 2 + WIL->py;
      } else {
        PreviewX = (pw - w) / 2;
        PreviewY = (ph - h) / 2;
      }
    } else {
      // Too large for the preview: shrunk to fit it.
      PreviewX = PreviewY = 1;
      PreviewScale = std::min(double(pw) / std::max(w, 1), double(ph) / std::max(h, 1));
    }
  } else {
    PreviewScale = ui->Rb50->isChecked()    ? 0.5
                   : ui->rb200->isChecked() ? 2.0
                   : ui->rb400->isChecked() ? 4.0
                   : ui->rb800->isChecked() ? 8.0
                                            : 1.0;
    PreviewX = PreviewY = 1;
    const int pw = surface->width(), ph = surface->height();
    w = int(std::nearbyint(w * PreviewScale));
    h = int(std::nearbyint(h * PreviewScale));
    if (w >= pw || h >= ph) {
      surface->resize(w, h);
    } else if (ui->checkboxXY->isChecked()) {
      PreviewX = pw / 2 + WIL->px;
      PreviewY = ph / 2 + WIL->py;
    } else {
      PreviewX = (pw - w) / 2;
      PreviewY = (ph - h) / 2;
    }
  }

  ui->LabelX->setText(QString::number(WIL->px));
  ui->LabelY->setText(QString::number(WIL->py));
  ui->LabelSize->setText(QString("%1*%2").arg(w).arg(h));
  ui->LabelIndex->setText(QString("%1/%2").arg(index).arg(WIL->ListedCount() - 1));
  switch (WIL->FileType) {
    case 0:
      ui->Labeltype->setText(tr("ZEV2 Format(1)"));
      break;
    case 1:
      ui->Labeltype->setText(tr("ZEV2 Format(2)"));
      break;
    case 2:
      ui->Labeltype->setText(WIL->OffSet == 0 ? tr("EI3 Format(1)") : tr("EI3 Format(2)"));
      break;
    default:
      ui->Labeltype->setText(tr("WIS Format"));
      break;
  }
  // A .wis file holds no colour count (the component keeps the previous library's): its
  // pixels are always palette indices.
  ui->LabelColorCount->setText(tr("Color(%1)").arg(WIL->FileType == 3 ? 256 : WIL->FileColorCount));
  surface->update();

  SetLibraryButtons();
  EnableMenuActions();  // the undo items name the last change
  if (WIL->ListedCount() == index + 1) {
    ui->btndown->setEnabled(false);
    ui->btnup->setEnabled(true);
  }
  if (index == 0) ui->btnup->setEnabled(false);

  selectingCell_ = true;
  ui->DrawGrid1->setCurrentIndex(thumbnails_->index(CurrentEntry / TThumbnailModel::kColumns,
                                                    CurrentEntry % TThumbnailModel::kColumns));
  selectingCell_ = false;
}

void TFrmMain::SetLibraryButtons() {
  // The buttons that change the library say why they cannot, instead of refusing after the
  // user filled in a dialog.
  const QString refusal = uilanguage::Translated(WIL->WriteRefusal());
  for (QWidget* b : std::initializer_list<QWidget*>{ui->btnallinput, ui->btninput, ui->btnAdd,
                                                    ui->btndelete, ui->btnx, ui->btny}) {
    b->setEnabled(refusal.isEmpty());
    b->setToolTip(refusal);
  }
  for (QWidget* b :
       std::initializer_list<QWidget*>{ui->btnallOut, ui->BtnOut, ui->btnup, ui->btndown,
                                       ui->BtnJump, ui->btnstop, ui->BtnAutoPlay, ui->btnCreate}) {
    b->setEnabled(true);
  }
}

void TFrmMain::DrawGrid1SelectCell(int entry) {
  if (selectingCell_ || !thumbnails_->HasEntry(entry)) return;
  FillInfo(entry);
}

void TFrmMain::PaintBox1Paint(QPainter& canvas) {
  if (WIL->IsOpen()) {
    imagelib::DrawScaled(*WIL, canvas, PreviewX, PreviewY, CurrentEntry, PreviewScale,
                         PreviewTransparent);
  }
  if (ui->CheckBoxzuobiao->isChecked()) {
    const int pw = ui->PaintBox1->width(), ph = ui->PaintBox1->height();
    canvas.setPen(QPen(Qt::black, 0, Qt::DotLine));
    canvas.drawLine(0, ph / 2, pw, ph / 2);
    canvas.drawLine(pw / 2, 0, pw / 2, ph);
  }
}

void TFrmMain::btnupClick() {
  if (!WIL->IsOpen()) return;
  CurrentEntry = std::max(CurrentEntry - 1, 0);
  FillInfo(CurrentEntry);
}

void TFrmMain::btndownClick() {
  if (!WIL->IsOpen()) return;
  CurrentEntry = std::max(std::min(CurrentEntry + 1, WIL->ListedCount() - 1), 0);
  FillInfo(CurrentEntry);
}

void TFrmMain::ChangeOffset(bool x) {
  // The edit starts at the entry's offset, so OK alone changes nothing.
  QString text = "1";
  if (WIL->IsOpen() && CurrentEntry < WIL->ListedCount()) {
    WIL->DecodeEntry(CurrentEntry);
    text = QString::number(x ? WIL->px : WIL->py);
  }
  const bool confirmed = x ? InputDialog->InputQuery(tr("Change the picture abscissa "),
                                                     tr(" Please enter picture abscissa："), text)
                           : InputDialog->InputQuery(tr("Change the picture ordinate "),
                                                     tr(" Please enter picture ordinate："), text);
  if (!confirmed || text.isEmpty()) return;
  const auto value = libedit::ReadWholeNumber(text.toStdString());
  if (!value) {
    bsSkinMessage1->MessageDlg(tr("Please enter the correct format"), TMsgDlgType::mtInformation);
    return;
  }
  WriteOffset(x, libedit::Low16(*value));  // 70000 becomes 4464
}

void TFrmMain::WriteOffset(bool x, int16_t value) {
  const int entry = CurrentEntry;
  RecordChange(libedit::ChangeScope::Offsets, entry, 1,
               (x ? tr("X of %1") : tr("Y of %1")).arg(entry),
               [&] { return x ? WIL->SetEntryX(entry, value) : WIL->SetEntryY(entry, value); });
  FillInfo(entry);
}

void TFrmMain::btnxClick() {
  ChangeOffset(true);
}
void TFrmMain::btnyClick() {
  ChangeOffset(false);
}

void TFrmMain::Rb50Click() {
  SaveViewOptions();
  FillInfo(CurrentEntry);
}

namespace {
QList<QAbstractButton*> DisplayOptions(Ui::TFrmMain& f) {
  return {f.checkboxTransparent, f.CheckBoxjump, f.CheckBoxzuobiao, f.checkboxXY};
}
QList<QAbstractButton*> ZoomChoices(Ui::TFrmMain& f) {
  return {f.Rb50, f.rb100, f.rb200, f.rb400, f.rb800, f.rbauto};
}
}  // namespace

void TFrmMain::RestoreViewOptions() {
  for (QAbstractButton* option : DisplayOptions(*ui)) {
    option->setChecked(
        EditorSettings::Remembered("view/" + option->objectName(), option->isChecked()).toBool());
  }
  const QString zoom = EditorSettings::Remembered("view/zoom").toString();
  for (QAbstractButton* choice : ZoomChoices(*ui)) {
    if (choice->objectName() == zoom) choice->setChecked(true);
  }
}

void TFrmMain::SaveViewOptions() {
  for (QAbstractButton* option : DisplayOptions(*ui)) {
    EditorSettings::Remember("view/" + option->objectName(), option->isChecked());
  }
  for (QAbstractButton* choice : ZoomChoices(*ui)) {
    if (choice->isChecked()) EditorSettings::Remember("view/zoom", choice->objectName());
  }
}

void TFrmMain::BtnJumpClick() {
  if (!WIL->IsOpen()) return;
  QString text;
  if (!InputDialog->InputQuery(tr("Jump "), tr(" Please enter a picture index："), text) ||
      text.isEmpty()) {
    return;
  }
  // A number at the start is read ("12abc" is 12); a text with none, or an entry the library
  // does not hold, is said so instead of going somewhere else.
  static const QRegularExpression leadingNumber(R"(^\s*[+-]?\d)");
  if (!leadingNumber.match(text).hasMatch()) {
    bsSkinMessage1->MessageDlg(tr("\"%1\" is not an entry number").arg(text),
                               TMsgDlgType::mtInformation);
    return;
  }
  const int32_t n = libedit::ReadLeadingNumber(text.toStdString());
  if (n < 0 || n >= WIL->ListedCount()) {
    bsSkinMessage1->MessageDlg(WIL->ListedCount() == 0
                                   ? tr("There is no entry %1: the library holds no entries").arg(n)
                                   : tr("There is no entry %1: the library holds entries 0 to %2")
                                         .arg(n)
                                         .arg(WIL->ListedCount() - 1),
                               TMsgDlgType::mtInformation);
    return;
  }
  FillInfo(n);
}

void TFrmMain::BtnAutoPlayClick() {
  AutoplayStopped = false;
  Timer1->start();
}

void TFrmMain::btnstopClick() {
  AutoplayStopped = true;
  Timer1->stop();
}

void TFrmMain::Timer1Timer() {
  if (!WIL->IsOpen() || CurrentEntry == WIL->ListedCount() - 1 || AutoplayStopped) {
    Timer1->stop();
    return;
  }
  FillInfo(CurrentEntry + 1);
}
