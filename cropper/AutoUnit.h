#pragma once
// The cropper's routines over its state and a picture: the crop to a box, the scan for
// the content's bounding box, the action folders and their bitmaps, picture files.

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <stdexcept>

#include "Grobals.h"
#include "ReplaceQueue.h"

// An error shown to the user with the platform's wording.
class ECropperError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "'%s' is not a valid integer value" unless the whole text is a whole number.
int StrToInt(const QString& text);

// A border size: a whole number whose box around a picture of up to `pictureSide` pixels a
// side can be computed without overflow; otherwise the conversion error's like.
int BorderFromText(const QString& text, int pictureSide = 0);

struct TModeWidgets {
  QWidget* manualPanel;
  QWidget* folderPanel;
  QWidget* folderList;
};
// Shows the controls of mode 1 (manual) or 2 (automatic: the folder panel in the manual
// panel's place, and the folder list); other values do nothing.
void ShowMode(int mode, const TModeWidgets& widgets);

// The box between a and b of the picture, white where it lies outside; the picture keeps
// its pixel format (and colour table).
QImage CropToBox(const QImage& picture, QPoint a, QPoint b);

// The scan colours, in list order.
struct TScanColour {
  const char* name;
  QRgb rgb;
};
inline constexpr TScanColour kScanColours[] = {{"Black", 0x000000}, {"White", 0xFFFFFF},
                                               {"Red", 0xFF0000},   {"Yellow", 0xFFFF00},
                                               {"Green", 0x008000}, {"Blue", 0x0000FF}};
// The colour of list position `index`, black when no item is selected (index < 0).
QRgb ScanColour(int index);

// Scans the picture for pixels that differ from the colour and sets BorderSize,
// StartPoint and EndPoint to the content's box widened by the border (B left and above,
// B + 1 right, B below; nothing for B <= 0). The border text is read first: a text that is
// not a whole number raises the conversion error and changes nothing. A picture without
// content yields no box: false, and the points keep their values.
bool ScanBox(TGrobals& state, const QImage& picture, const QString& borderText, int colourIndex);

// The eleven action folders: button captions and folder names, in table order.
struct TActionFolder {
  const char* button;
  const char* caption;
  const char* folder;
};
inline constexpr TActionFolder kActionFolders[kActionFolderCount] = {
    {"dirStand", "Stand", "Stand"},    {"dirWalk", "Walk", "Walk"},
    {"dirRun", "Run", "Run"},          {"dirHit", "Hit", "Hit"},
    {"dirHit1", "Hit1", "Hit1"},       {"dirHit2", "Hit2", "Hit2"},
    {"dirSpell", "Spell", "Spell"},    {"dirCut", "Harvest", "Cut"},
    {"dirStruck", "Struck", "Struck"}, {"dirDie", "Die", "Die"},
    {"dirRdy", "ReadyHit", "HitReady"}};

// Rebuilds ActionFolders from RootFolder (each folder found whatever its letter case);
// returns which exist. "Crop Current Folder" shows when ActionIndex is 1 to 11.
std::array<bool, kActionFolderCount> CheckFolders(TGrobals& state);

// One entry per name in the folder matching "*.bmp" (letter case ignored), in the order
// the file system gives them: its caption in lower case, and the name as found.
struct TListedBitmap {
  QString caption;
  QString fileName;
};
QList<TListedBitmap> ListBitmaps(const QString& folder);

// Pictures: by extension, with the platform's messages for what cannot be read.
QImage LoadPicture(const QString& path);
// Writes BMP whatever the name's extension, as an in-place save would (never a file the
// user may not write; through links; mode, owner and hard links kept), all or nothing
// where the platform allows.
void SavePictureAsBmp(const QImage& picture, const QString& path);
// The bytes as the file's contents, saved the same way.
void ReplaceFileBytes(const QByteArray& bytes, const QString& path);
// The picture as the bytes of a BMP file; `path` names it in a refusal.
QByteArray PictureAsBmp(const QImage& picture, const QString& path);

// Saves of many pictures, made safe together: each is written beside its file at once, and
// batches of them are put on the disk and in place with a few flushes instead of two a file,
// while the next pictures are cropped.
class TSaveBatch {
 public:
  // Called for each file a save left as it was, with the reason.
  using Failed = std::function<void(const QString& file, const QString& error)>;
  explicit TSaveBatch(Failed failed);
  ~TSaveBatch();
  // `done` (or `failed`) is called, in the order of Add, once the file is on the disk in place:
  // during a later Add, or in Flush.
  void Add(const QByteArray& bytes, const QString& path, std::function<void()> done);
  // Returns once every file added is in place or failed, and told.
  void Flush();

 private:
  filesafe::ReplaceQueue queue_;
  Failed failed_;
};
