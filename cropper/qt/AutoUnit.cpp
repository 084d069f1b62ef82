#include "AutoUnit.h"

#include <QCoreApplication>
#include <cstring>

#include "PathText.h"
#include "Replace.h"
#include "Translated.h"

namespace {
// The window's own refusals, in the context of the core's (spritecrop loads no catalogue, and
// speaks English).
struct AutoUnit {
  Q_DECLARE_TR_FUNCTIONS(AutoUnit)
};

// Runs one of the core's routines, its refusals in the window's language.
template <class F>
auto Translating(F&& f) {
  try {
    return f();
  } catch (const crop::TCropError& e) {
    throw InWindowLanguage(e);
  }
}

// The QImage format a 32-bit picture of the core goes back to.
QImage::Format WideFormat(const QImage& image) {
  return image.format() == QImage::Format_ARGB32 ||
                 (image.depth() > 8 && image.format() != QImage::Format_RGB32 &&
                  image.format() != QImage::Format_BGR888 && image.hasAlphaChannel())
             ? QImage::Format_ARGB32
             : QImage::Format_RGB32;
}
}  // namespace

ECropperError InWindowLanguage(const crop::TCropError& error) {
  QString text = QCoreApplication::translate("AutoUnit", error.Source());
  const std::vector<std::string>& args = error.Args();
  // All arguments at once, so one's text is never taken for another's place.
  if (args.size() == 1) text = text.arg(QString::fromStdString(args[0]));
  if (args.size() >= 2) {
    text = text.arg(QString::fromStdString(args[0]), QString::fromStdString(args[1]));
  }
  return ECropperError(text.toStdString());
}

std::filesystem::path FilePath(const QString& path) {
  return filesafe::PathFromText(path.toStdString());
}

crop::TPicture ToPicture(const QImage& source) {
  crop::TPicture picture;
  if (source.isNull()) return picture;
  QImage image = source;
  if (image.depth() < 8) {
    image = image.convertToFormat(QImage::Format_Indexed8);
  } else if (image.format() != QImage::Format_Indexed8 &&
             image.format() != QImage::Format_BGR888 && image.format() != QImage::Format_RGB32 &&
             image.format() != QImage::Format_ARGB32) {
    image = image.convertToFormat(WideFormat(image));
  }
  const int depth = image.format() == QImage::Format_Indexed8 ? 8
                    : image.format() == QImage::Format_BGR888 ? 24
                                                              : 32;
  if (depth == 8) {
    imagelib::ColorTable& table = picture.dib.ColorTableRef();
    table = {};
    picture.colours = int(image.colorCount());
    for (int i = 0; i < picture.colours; ++i) {
      const QRgb c = image.color(i);
      table[i] = {uchar(qBlue(c)), uchar(qGreen(c)), uchar(qRed(c)), 0};
    }
  }
  picture.dib.Resize(image.width(), image.height(), depth);
  const size_t lineBytes = size_t(image.width()) * depth / 8;
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(picture.dib.ScanLine(y), image.constScanLine(y), lineBytes);
  }
  return picture;
}

QImage ToQImage(const crop::TPicture& picture, QImage::Format wide) {
  if (picture.Empty()) return QImage();
  const int depth = picture.dib.BitDepth();
  QImage image(picture.Width(), picture.Height(),
               depth == 8 ? QImage::Format_Indexed8 : depth == 24 ? QImage::Format_BGR888 : wide);
  if (image.isNull()) {
    throw InWindowLanguage(
        crop::TCropError(CROP_TEXT("AutoUnit", "A picture of %1 x %2 pixels cannot be made"),
                         {std::to_string(picture.Width()), std::to_string(picture.Height())}));
  }
  if (depth == 8) {
    QList<QRgb> table(picture.colours);
    const imagelib::ColorTable& t = picture.dib.ImageColorTable();
    for (int i = 0; i < table.size(); ++i) table[i] = qRgb(t[i].red, t[i].green, t[i].blue);
    image.setColorTable(table);
  }
  const size_t lineBytes = size_t(picture.Width()) * depth / 8;
  for (int y = 0; y < picture.Height(); ++y) {
    std::memcpy(image.scanLine(y), picture.dib.ScanLine(y), lineBytes);
  }
  return image;
}

int StrToInt(const QString& text) {
  return Translating([&] { return crop::StrToInt(text.toStdString()); });
}

int BorderFromText(const QString& text, int pictureSide) {
  return Translating([&] { return crop::BorderFromText(text.toStdString(), pictureSide); });
}

void ShowMode(int mode, const TModeWidgets& w) {
  // What goes is hidden before what comes is shown, so the window never grows to hold both.
  if (mode == 1) {
    w.folderPanel->setVisible(false);
    w.folderList->setVisible(false);
    w.manualPanel->setVisible(true);
  } else if (mode == 2) {
    w.manualPanel->setVisible(false);
    w.folderPanel->setVisible(true);
    w.folderList->setVisible(true);
  }
}

QImage CropToBox(const QImage& picture, QPoint a, QPoint b) {
  return Translating([&] {
    return ToQImage(crop::CropToBox(ToPicture(picture), {a.x(), a.y()}, {b.x(), b.y()}),
                    WideFormat(picture));
  });
}

bool ScanBox(TGrobals& state, const QImage& picture, const QString& borderText, int colourIndex) {
  const crop::TScan scan = Translating(
      [&] { return crop::ScanBox(ToPicture(picture), borderText.toStdString(), colourIndex); });
  state.BorderSize = scan.border;
  if (!scan.box) return false;
  state.StartPoint = QPoint(scan.box->first.x, scan.box->first.y);
  state.EndPoint = QPoint(scan.box->second.x, scan.box->second.y);
  return true;
}

std::array<bool, kActionFolderCount> CheckFolders(TGrobals& state) {
  std::array<crop::TFoundFolder, kActionFolderCount> found;
  if (!state.RootFolder.isEmpty()) {
    found = crop::FindActionFolders(FilePath(state.RootFolder));
  } else {
    for (int k = 0; k < kActionFolderCount; ++k) found[k].name = kActionFolders[k].folder;
  }
  std::array<bool, kActionFolderCount> exists{};
  for (int k = 0; k < kActionFolderCount; ++k) {
    exists[k] = found[k].exists;
    state.ActionFolders[k] = state.RootFolder + QString::fromStdString(found[k].name) + "/";
  }
  return exists;
}

QList<TListedBitmap> ListBitmaps(const QString& folder) {
  QList<TListedBitmap> out;
  for (const crop::TListedBitmap& b : crop::ListBitmaps(FilePath(folder))) {
    out.push_back({QString::fromStdString(b.caption), QString::fromStdString(b.fileName)});
  }
  return out;
}

QImage LoadPicture(const QString& path) {
  const std::filesystem::path file = FilePath(path);
  return Translating([&] {
    const crop::TPictureKind kind = crop::PictureKindOf(file);
    const std::vector<uint8_t> bytes = crop::ReadFileBytes(file);
    if (kind == crop::TPictureKind::Bitmap) return ToQImage(crop::ReadBitmap(bytes));
    QImage image;
    if (!image.loadFromData(bytes.data(), int(bytes.size()), "ico"))
      throw ECropperError(AutoUnit::tr("Icon image is not valid").toStdString());
    // Fewer than 8 bits a pixel are widened to 8 so every row holds whole bytes.
    if (image.depth() < 8) image = image.convertToFormat(QImage::Format_Indexed8);
    return image;
  });
}

std::vector<uint8_t> BmpBytes(const QImage& picture) {
  return Translating([&] { return crop::BmpBytes(ToPicture(picture)); });
}

void SavePictureAsBmp(const QImage& picture, const QString& path) {
  const std::vector<uint8_t> bytes = BmpBytes(picture);
  try {
    filesafe::ReplaceFileContents(FilePath(path), bytes);
  } catch (const std::runtime_error& e) {
    throw ECropperError(uilanguage::ErrorText(e).toStdString());
  }
}
