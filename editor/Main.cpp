#include "Main.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <stdexcept>

#include "AboutUnit.h"
#include "AddOneWil.h"
#include "AddWil.h"
#include "DIBImage.h"
#include "DM.h"
#include "DatabasePage.h"
#include "DelWil.h"
#include "EditorSettings.h"
#include "FileNames.h"
#include "NewWil.h"
#include "OtherToolsPage.h"
#include "OutWil.h"
#include "PathText.h"
#include "PictureFile.h"
#include "Replace.h"
#include "SystemPalette.h"
#include "Translated.h"
#include "ui_AddWil.h"
#include "ui_Main.h"
#include "ui_OutWil.h"

// What the imports read: metafiles are refused, so they are not offered.
const char* const kPictureFilter = QT_TRANSLATE_NOOP(
    "TFrmMain",
    "All pictures (*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif)|*.bmp;*.ico;*.png;*.jpg;*.jpeg;*.gif|"
    "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|PNG, JPEG and GIF "
    "(*.png;*.jpg;*.jpeg;*.gif)|*.png;*.jpg;*.jpeg;*.gif");
// What Lead out writes, each by its name's extension.
const char* const kSavePictureFilter = QT_TRANSLATE_NOOP(
    "TFrmMain",
    "Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|Icons (*.ico)|*.ico");

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TFrmMain>()) {
  ui->setupUi(this);
  FrmMain = this;

  bsSkinMessage1 = new TSkinMessage(this);
  OpenDialog1 =
      new TFileDialog(this, TFileDialog::Kind::Open, tr("打开文件"), tr("数据文件(*.DB)|*.DB"));
  OpenDialog1->setObjectName("OpenDialog1");
  OpenDialog1->mustExist = true;
  SaveDialog1 = new TFileDialog(this, TFileDialog::Kind::Save, tr("保存文件"), tr("All files|*.*"));
  SaveDialog1->setObjectName("SaveDialog1");
  OpenPictureDialog1 =
      new TFileDialog(this, TFileDialog::Kind::Open, tr("Open Picture"), tr(kPictureFilter));
  OpenPictureDialog1->setObjectName("OpenPictureDialog1");
  SavePictureDialog1 =
      new TFileDialog(this, TFileDialog::Kind::Save, tr("Save file"), tr(kSavePictureFilter));
  SavePictureDialog1->setObjectName("SavePictureDialog1");
  InputDialog = new TInputDialog(this);
  bsSkinSelectDirectoryDialog1 = new TSelectDirectoryDialog(this, tr("选择保存文件路径"));
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(200);
  connect(Timer1, &QTimer::timeout, this, &TFrmMain::Timer1Timer);

  bsSkinStdLabel1 = new QLabel("Ardentry", this);
  bsSkinStdLabel1->setObjectName("bsSkinStdLabel1");
  bsSkinButtonLabel1 = new QLabel("<a href=\"about\">" + tr("About") + "</a>", this);
  bsSkinButtonLabel1->setObjectName("bsSkinButtonLabel1");
  bsSkinButtonLabel1->setVisible(false);  // nothing in the editor shows it
  connect(bsSkinButtonLabel1, &QLabel::linkActivated, this, &TFrmMain::bsSkinButtonLabel1Click);
  LabelLibraryState = new QLabel(this);
  LabelLibraryState->setObjectName("LabelLibraryState");
  ui->bsSkinStatusBar1->addWidget(bsSkinStdLabel1);
  ui->bsSkinStatusBar1->addWidget(LabelLibraryState, 1);
  ui->bsSkinStatusBar1->addPermanentWidget(bsSkinButtonLabel1);

  // FormCreate: the library component, owned by the window.
  WIL = std::make_unique<imagelib::TWIL>();
  WIL->OnWarning = [this](const filesafe::Message& text) {
    bsSkinMessage1->MessageDlg(uilanguage::Translated(text), TMsgDlgType::mtWarning);
  };
  // Another program changed the library under a change of ours: show it as it now is.
  WIL->OnReopened = [this] {
    if (!WIL->IsOpen()) return ShowNoLibrary();
    ShowOpenedLibrary(std::clamp(CurrentEntry, 0, std::max(WIL->ListedCount() - 1, 0)));
  };

  connect(ui->btnallOut, &QPushButton::clicked, this, &TFrmMain::btnallOutClick);
  connect(ui->BtnOut, &QPushButton::clicked, this, &TFrmMain::BtnOutClick);
  connect(ui->btnCreate, &QPushButton::clicked, this, &TFrmMain::btnCreateClick);
  connect(ui->btnallinput, &QPushButton::clicked, this, &TFrmMain::btnallinputClick);
  connect(ui->btndelete, &QPushButton::clicked, this, &TFrmMain::btndeleteClick);
  connect(ui->btnAdd, &QPushButton::clicked, this, &TFrmMain::btnAddClick);
  connect(ui->btninput, &QPushButton::clicked, this, &TFrmMain::btninputClick);

  SetUpLibraryPage();
  RestoreViewOptions();
  SetUpMenus();

  // Where the user left the window, else at its designed size in the middle of the screen,
  // the menu bar added so the pages keep their designed layout.
  setAcceptDrops(true);
  if (!restoreGeometry(EditorSettings::MainWindowGeometry())) {
    // The height the window's layout gives the bar, which under the Windows style is a pixel
    // more than the bar's size hint.
    const QSize designed(668, 509 + menuBar()->heightForWidth(668));
    // The frame is what stands in the middle. Its size is known once the window exists, at
    // once on Windows; a window manager of X tells it only later.
    create();
    const QMargins frame = windowHandle()->frameMargins();
    const QRect framed = QStyle::alignedRect(
        Qt::LeftToRight, Qt::AlignCenter, designed.grownBy(frame), screen()->availableGeometry());
    setGeometry(framed.marginsRemoved(frame));
  }
}

// Defined in this file because destroying the unique_ptr to Ui::TFrmMain needs the complete type
// from ui_Main.h. The pointer is cleared only while it still names this window, so another window
// that has taken it over keeps it.
TFrmMain::~TFrmMain() {
  // FormDestroy
  if (FrmMain == this) FrmMain = nullptr;
}

// The page is chosen again on each show event, but the splitter is set on the first one only, so a
// position the user gave it later is kept.
void TFrmMain::showEvent(QShowEvent* event) {
  ui->bsSkinPageControl1->setCurrentWidget(ui->bsSkinTabSheet3);
  QMainWindow::showEvent(event);
  if (!shownBefore_) {
    // The preview starts 279 pixels high; the grid takes the rest.
    shownBefore_ = true;
    QSplitter* splitter = ui->bsSkinSplitter1;
    // A splitter 500 pixels high with a handle of 5 leaves 216 for the grid. The lower bound of 1
    // matters in a very small window, where the difference could be zero or negative and the grid
    // would start collapsed.
    splitter->setSizes({279, std::max(splitter->height() - splitter->handleWidth() - 279, 1)});
  }
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  EditorSettings::SaveMainWindowGeometry(saveGeometry());
  event->accept();
  QApplication::quit();  // closing the main window ends the program, whatever else is open
}

namespace {
// The library a dropped file names: a .wil or .wis itself, or the data file of a .wix.
QString DroppedLibrary(const QMimeData* data) {
  // The first local file with a matching suffix wins and the rest are passed over. An empty result
  // makes dragEnterEvent leave the drag unaccepted.
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "wil" || suffix == "wis" || suffix == "wix") return path;
  }
  return {};
}
}  // namespace

void TFrmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedLibrary(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// The path is read now and copied into the lambda, since the event and its data do not outlast
// this handler.
void TFrmMain::dropEvent(QDropEvent* event) {
  const QString path = DroppedLibrary(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Opened once the drop has finished, so the program that dragged is not kept waiting
  // by a message box.
  QTimer::singleShot(0, this, [this, path] { OpenLibraryFile(path); });
}

// A second call returns at once, which keeps the pages and connections from being made twice.
// DatabasePage has to come first, as the other page takes a reference to it.
void TFrmMain::AttachDataModule(TFrmDM& dm) {
  if (DatabasePage) return;
  DatabasePage = new TDatabasePage(*this, dm, ui->bsSkinTabSheet1);
  OtherToolsPage = new TOtherToolsPage(*this, *DatabasePage, ui->bsSkinTabSheet2);
  // The undo item follows the shown table's last write.
  for (TTable* table : {dm.TableMagic, dm.TableMonster, dm.TableStdItems}) {
    connect(table, &TTable::StateChanged, this, &TFrmMain::EnableMenuActions);
  }
  // Found by object name: if the tab widget were renamed in the page, findChild would give null
  // and the menus would stop following its tabs.
  connect(DatabasePage->findChild<QTabWidget*>("bsSkinPageControl2"), &QTabWidget::currentChanged,
          this, &TFrmMain::EnableMenuActions);
}

bool TFrmMain::Extractrec(const QString& type, const QString& name, const QString& destination) {
  std::vector<uint8_t> bytes;
  if (type == "exefile" && name == "wil") {
    bytes = imagelib::TemplateDataFile();
  } else if (type == "exefile" && name == "wix") {
    bytes = imagelib::TemplateIndexFile();
  } else {
    throw std::runtime_error(
        QString("Resource %1 of type %2 not found").arg(name, type).toStdString());
  }
  imagelib::WriteWholeFile(filesafe::PathFromText(destination.toStdString()), bytes.data(),
                           bytes.size());
  return true;
}

void TFrmMain::btnallOutClick() {
  if (!WIL->IsOpen()) return;
  TFrmOutWil dialog(*this);
  dialog.Form().editBegin->setText("0");
  dialog.Form().EditEnd->setText(QString::number(WIL->ListedCount() - 1));
  ShowModal(dialog);
}

void TFrmMain::BtnOutClick() {
  if (!WIL->IsOpen()) return;
  SavePictureDialog1->FileName = QString::asprintf("%.6d.bmp", CurrentEntry);
  if (!SavePictureDialog1->Execute()) return;
  // The picture is written as its name says; a name that says no kind we write gets ".bmp",
  // so no file holds other bytes than its name promises.
  QString path = SavePictureDialog1->FileName;
  const QString kind = QFileInfo(path).suffix().toLower();
  const bool bitmap = kind == "bmp" || kind == "dib";
  if (!bitmap && kind != "png" && kind != "jpg" && kind != "jpeg" && kind != "ico") {
    path += ".bmp";
    // The chooser asked about the name without ".bmp", not about this one.
    if (QFileInfo::exists(path) &&
        bsSkinMessage1->MessageDlg(tr("%1 exists. Replace it?").arg(QDir::toNativeSeparators(path)),
                                   TMsgDlgType::mtConfirmation, TMsgButtons::mbYesNo) != mrYes) {
      return;
    }
  }
  if (const imagelib::TDIB* picture = WIL->GetBitmap(CurrentEntry)) {
    std::vector<uint8_t> bytes;
    if (bitmap || path.endsWith(".bmp")) {
      bytes = picture->SaveToBytes();
    } else {
      QByteArray encoded;
      QBuffer buffer(&encoded);
      buffer.open(QIODevice::WriteOnly);
      if (!imagelib::ToQImage(*picture)
               .convertToFormat(QImage::Format_ARGB32)
               .save(&buffer, kind.toLatin1().constData())) {
        throw std::runtime_error(tr("Cannot write the picture \"%1\" as %2")
                                     .arg(QDir::toNativeSeparators(path), kind.toUpper())
                                     .toStdString());
      }
      bytes.assign(encoded.begin(), encoded.end());
    }
    // Whole or not at all: the file the user chose is never left half-written.
    filesafe::ReplaceFileContents(filesafe::PathFromText(path.toStdString()), bytes);
  }
  bsSkinMessage1->MessageDlg(tr("Export pictures success！"), TMsgDlgType::mtInformation);
}

void TFrmMain::btnallinputClick() {
  if (!WIL->IsOpen()) return;
  TFrmAddWil dialog(*this);
  dialog.Form().EditEnd->setText(QString::number(WIL->ListedCount() - 1));
  ShowModal(dialog);
}

void TFrmMain::btnAddClick() {
  if (!WIL->IsOpen()) return;
  TFrmAddOneWil dialog(*this);
  ShowModal(dialog);
}

void TFrmMain::btninputClick() {
  QString failure;
  const bool chosen = OpenPictureDialog1->Execute();
  QApplication::processEvents();
  bool ok = false;
  if (chosen) {
    try {
      const imagelib::TDIB picture = imagelib::LoadPictureFile(
          filesafe::PathFromText(OpenPictureDialog1->FileName.toStdString()));
      WIL->CheckChangeable();
      // An empty library has no entry to replace.
      const int entry = CurrentEntry;
      ok = WIL->ListedCount() > 0 &&
           RecordChange(libedit::ChangeScope::Entries, entry, 1, tr("lead in %1").arg(entry),
                        [&] { return WIL->ReplacePicture(entry, picture); });
    } catch (const std::exception& e) {
      failure = "\n" + uilanguage::ErrorText(e);
    }
    if (WIL->IsOpen()) LibraryChanged();
  }
  bsSkinMessage1->MessageDlg(ok ? tr("Successful import!") : tr("Failed to import!") + failure,
                             TMsgDlgType::mtInformation);
}

void TFrmMain::btndeleteClick() {
  TFormDel dialog(*this);  // also without a library: its checks then refuse every number
  ShowModal(dialog);
}

// FileName stays as it is across the close, so Open reads the same library, and Journal(), which
// looks up by that name, still finds its undo history.
void TFrmMain::LibraryChanged() {
  WIL->Close();
  WIL->Open();
  if (!WIL->IsOpen()) return ShowNoLibrary();
  ShowOpenedLibrary(std::clamp(CurrentEntry, 0, std::max(WIL->ListedCount() - 1, 0)));
}

void TFrmMain::btnCreateClick() {
  TFrmNewWil dialog(*this);
  ShowModal(dialog);
  // A new library put over the one shown is another library: it is shown from its start, and
  // the old one's changes can no longer be undone.
  if (dialog.ReplacedShown()) {
    journals_.erase(WIL->FileName);
    OpenLibraryFile(QString::fromStdString(WIL->FileName));
  }
}

void TFrmMain::bsSkinButtonLabel1Click() {
  TFrmAbout about(this);
  ShowModal(about);
}
