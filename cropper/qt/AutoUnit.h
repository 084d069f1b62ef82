#pragma once
// The cropper core's routines for the window, on Qt's pictures and texts: conversions of
// QImage to the core's pictures and back, the core's refusals in the window's language, the
// icons only Qt reads, and the controls of each mode.

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "CropFiles.h"
#include "CropPicture.h"
#include "CropText.h"
#include "Grobals.h"

using crop::kActionFolders;
using crop::TActionFolder;
using crop::kScanColours;

// An error shown to the user, in the window's language.
class ECropperError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The core's refusal translated where the window runs in another language than English.
ECropperError InWindowLanguage(const crop::TCropError& error);

// The path of a text the window holds (UTF-8 on every platform).
std::filesystem::path FilePath(const QString& path);

// The picture as the core holds it: 8-bit keeps its table, 24-bit and 32-bit (with or without
// transparency) their bytes; pictures of fewer bits become 8-bit and other formats 32-bit.
crop::TPicture ToPicture(const QImage& image);
// Back: Indexed8, BGR888, or `wide` (Format_RGB32 or Format_ARGB32) for 32 bits.
QImage ToQImage(const crop::TPicture& picture, QImage::Format wide = QImage::Format_RGB32);

// See crop::StrToInt and crop::BorderFromText.
int StrToInt(const QString& text);
int BorderFromText(const QString& text, int pictureSide = 0);

struct TModeWidgets {
  QWidget* manualPanel;
  QWidget* folderPanel;
  QWidget* folderList;
};
// Shows the controls of mode 1 (manual) or 2 (automatic: the folder panel in the manual
// panel's place, and the folder list); other values do nothing.
void ShowMode(int mode, const TModeWidgets& widgets);

// See crop::CropToBox; the picture keeps its format.
QImage CropToBox(const QImage& picture, QPoint a, QPoint b);

// Sets BorderSize, and StartPoint and EndPoint to the box crop::ScanBox finds. A border text
// that is not a whole number raises the conversion error and changes nothing. A picture
// without content yields no box: false, and the points keep their values.
bool ScanBox(TGrobals& state, const QImage& picture, const QString& borderText, int colourIndex);

// Rebuilds ActionFolders from RootFolder (each folder found whatever its letter case);
// returns which exist. "Crop Current Folder" shows when ActionIndex is 1 to 11.
std::array<bool, kActionFolderCount> CheckFolders(TGrobals& state);

// See crop::ListBitmaps.
struct TListedBitmap {
  QString caption;
  QString fileName;
};
QList<TListedBitmap> ListBitmaps(const QString& folder);

// Bitmaps and icons, by extension, with the platform's messages for what cannot be read.
QImage LoadPicture(const QString& path);
// The picture as the bytes of a BMP file.
std::vector<uint8_t> BmpBytes(const QImage& picture);
// Writes BMP whatever the name's extension, as an in-place save would (never a file the
// user may not write; through links; mode, owner and hard links kept), all or nothing
// where the platform allows.
void SavePictureAsBmp(const QImage& picture, const QString& path);
