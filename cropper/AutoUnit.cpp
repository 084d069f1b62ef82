#include "AutoUnit.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <climits>
#include <cstring>

int StrToInt(const QString& text) {
  bool ok = false;
  const QString trimmed = text.trimmed();
  int value = trimmed.startsWith('$') ? trimmed.mid(1).toInt(&ok, 16) : trimmed.toInt(&ok, 10);
  if (!ok || trimmed.isEmpty()) {
    throw ECropperError(QString("'%1' is not a valid integer value").arg(text).toStdString());
  }
  return value;
}

void ShowMode(int mode, const TModeWidgets& w) {
  if (mode == 1) {
    w.manualPanel->setVisible(true);
    w.folderPanel->setVisible(false);
    w.folderList->setVisible(false);
  } else if (mode == 2) {
    w.manualPanel->setVisible(false);
    w.folderPanel->move(w.folderPanel->x(), 517);
    w.folderPanel->setVisible(true);
    w.folderList->setVisible(true);
  }
}

namespace {

// The colour-table entry nearest to white, for the white outside a picture.
int NearestToWhite(const QList<QRgb>& table) {
  int best = 0, bestDistance = INT_MAX;
  for (int i = 0; i < table.size(); ++i) {
    const int dr = 255 - qRed(table[i]), dg = 255 - qGreen(table[i]), db = 255 - qBlue(table[i]);
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

}  // namespace

QImage CropToBox(const QImage& picture, QPoint a, QPoint b) {
  const int left = std::min(a.x(), b.x()), top = std::min(a.y(), b.y());
  const int w = std::abs(b.x() - a.x()), h = std::abs(b.y() - a.y());
  if (w == 0 || h == 0) return QImage();
  const QImage source =
      picture.depth() < 8 ? picture.convertToFormat(QImage::Format_Indexed8) : picture;
  QImage out(w, h, source.isNull() ? QImage::Format_RGB32 : source.format());
  if (out.isNull()) {
    throw ECropperError(
        QString("A picture of %1 x %2 pixels cannot be made").arg(w).arg(h).toStdString());
  }
  if (out.format() == QImage::Format_Indexed8) {
    out.setColorTable(source.colorTable());
    out.fill(uint(NearestToWhite(source.colorTable())));
  } else {
    out.fill(Qt::white);
  }
  const int bytes = out.depth() / 8;
  const int y0 = std::max(top, 0), y1 = std::min(top + h, source.height());
  const int x0 = std::max(left, 0), x1 = std::min(left + w, source.width());
  for (int y = y0; y < y1 && x1 > x0; ++y) {
    std::memcpy(out.scanLine(y - top) + (x0 - left) * bytes, source.constScanLine(y) + x0 * bytes,
                size_t(x1 - x0) * bytes);
  }
  return out;
}

QRgb ScanColour(int index) {
  if (index < 0 || index >= int(std::size(kScanColours))) return 0;
  return kScanColours[index].rgb;
}

bool ScanBox(TGrobals& state, const QImage& picture, const QString& borderText, int colourIndex) {
  const int border = StrToInt(borderText);
  state.BorderSize = border;
  const QRgb background = ScanColour(colourIndex) & 0xFFFFFF;

  // Rows are read in place; only formats other than 32-bit and 8-bit are converted.
  QImage image = picture;
  if (image.format() != QImage::Format_Indexed8 && image.depth() != 32) {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
  std::vector<bool> isContent;
  if (image.format() == QImage::Format_Indexed8) {
    for (QRgb c : image.colorTable()) isContent.push_back((c & 0xFFFFFF) != background);
    isContent.resize(256, true);  // indexes past the table read as content
  }
  auto content = [&](const uchar* row, int x) {
    if (!isContent.empty()) return bool(isContent[row[x]]);
    return (reinterpret_cast<const QRgb*>(row)[x] & 0xFFFFFF) != background;
  };

  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    int first = 0;
    while (first < image.width() && !content(row, first)) ++first;
    if (first == image.width()) continue;
    int last = image.width() - 1;
    while (!content(row, last)) --last;
    minX = std::min(minX, first);
    maxX = std::max(maxX, last);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  if (minX == INT_MAX) return false;  // nothing but background: no box
  if (border > 0) {
    minX -= border;
    minY -= border;
    maxX += border + 2;
    maxY += border + 1;
  }
  state.StartPoint = QPoint(minX, minY);
  state.EndPoint = QPoint(maxX, maxY);
  return true;
}

namespace {
// The entry of the folder with this name, whatever its letter case; empty when none.
QString FindInFolder(const QString& folder, const QString& name, QDir::Filters filters) {
  const QDir dir(folder);
  if (dir.exists(name)) return name;
  for (const QString& entry : dir.entryList(filters | QDir::Hidden | QDir::System)) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  }
  return {};
}
}  // namespace

std::array<bool, kActionFolderCount> CheckFolders(TGrobals& state) {
  std::array<bool, kActionFolderCount> exists{};
  for (int k = 0; k < kActionFolderCount; ++k) {
    const QString wanted = kActionFolders[k].folder;
    const QString found =
        state.RootFolder.isEmpty()
            ? QString()
            : FindInFolder(state.RootFolder, wanted, QDir::Dirs | QDir::NoDotAndDotDot);
    exists[k] = !found.isEmpty() && QFileInfo(state.RootFolder + found).isDir();
    state.ActionFolders[k] = state.RootFolder + (exists[k] ? found : wanted) + "/";
  }
  return exists;
}

QList<TListedBitmap> ListBitmaps(const QString& folder) {
  QList<TListedBitmap> out;
  const QDir dir(folder);
  if (!dir.exists()) return out;
  const QStringList names = dir.entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString& name : names) {
    if (name.endsWith(".bmp", Qt::CaseInsensitive)) {
      QString caption = name;
      for (QChar& c : caption) {
        if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() - 'A' + 'a');
      }
      out.push_back({caption, name});
    }
  }
  return out;
}

QImage LoadPicture(const QString& path) {
  const QString extension = QFileInfo(path).suffix();
  const QString kind = extension.toLower();
  if (kind == "emf" || kind == "wmf") {
    throw ECropperError(
        "Metafile pictures (.emf, .wmf) cannot be opened here: only bitmaps and icons");
  }
  if (kind != "bmp" && kind != "dib" && kind != "ico") {
    throw ECropperError(
        QString("Unknown picture file extension (.%1)").arg(extension).toStdString());
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw ECropperError(
        QString("Cannot open file \"%1\". %2").arg(path, file.errorString()).toStdString());
  }
  QImageReader reader(&file, kind == "ico" ? "ico" : "bmp");
  QImage image;
  if (!reader.read(&image)) {
    throw ECropperError(kind == "ico" ? "Icon image is not valid" : "Bitmap image is not valid");
  }
  // Fewer than 8 bits a pixel are widened to 8 so every row holds whole bytes.
  if (image.depth() < 8) image = image.convertToFormat(QImage::Format_Indexed8);
  return image;
}

void SavePictureAsBmp(const QImage& picture, const QString& path) {
  if (picture.isNull()) throw ECropperError("An empty (0 x 0) picture cannot be saved");
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    throw ECropperError(
        QString("Cannot create file \"%1\". %2").arg(path, file.errorString()).toStdString());
  }
  QImageWriter writer(&file, "bmp");
  if (!writer.write(picture) || !file.commit()) {
    throw ECropperError(QString("Cannot write file \"%1\". %2")
                            .arg(path, writer.error() != QImageWriter::UnknownError
                                           ? writer.errorString()
                                           : file.errorString())
                            .toStdString());
  }
}
