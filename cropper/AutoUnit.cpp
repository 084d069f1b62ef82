#include "AutoUnit.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <climits>
#include <cstring>
#include <span>
#include <utility>

#include "DIB.h"
#include "Replace.h"
#include "Translated.h"

namespace {
// The refusals in the window's language where the window runs; spritecrop loads no catalogue,
// so they stay English there.
struct AutoUnit {
  Q_DECLARE_TR_FUNCTIONS(AutoUnit)
};
}  // namespace

int StrToInt(const QString& text) {
  bool ok = false;
  const QString trimmed = text.trimmed();
  int value = trimmed.startsWith('$') ? trimmed.mid(1).toInt(&ok, 16) : trimmed.toInt(&ok, 10);
  if (!ok || trimmed.isEmpty()) {
    throw ECropperError(AutoUnit::tr("'%1' is not a valid integer value").arg(text).toStdString());
  }
  return value;
}

int BorderFromText(const QString& text, int pictureSide) {
  const int border = StrToInt(text);
  // The box must be computable: its corners and its size within the whole numbers.
  if (border > 0 && pictureSide + int64_t(2) * border + 3 > INT_MAX) {
    throw ECropperError(AutoUnit::tr("'%1' is not a valid border size: the box would be too large")
                            .arg(text)
                            .toStdString());
  }
  return border;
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

namespace {

// The table entry for the white outside a picture: white itself, else white added where
// the table has room, else the entry nearest to white.
int WhiteIndex(QList<QRgb>& table) {
  int best = 0, bestDistance = INT_MAX;
  for (int i = 0; i < table.size(); ++i) {
    const int dr = 255 - qRed(table[i]), dg = 255 - qGreen(table[i]), db = 255 - qBlue(table[i]);
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) bestDistance = d, best = i;
  }
  if (bestDistance != 0 && table.size() < 256) {
    table.push_back(qRgb(255, 255, 255));
    return int(table.size()) - 1;
  }
  return best;
}

}  // namespace

QImage CropToBox(const QImage& picture, QPoint a, QPoint b) {
  // In 64 bits: a box from far-off points must be refused, not wrapped.
  const int64_t left = std::min(a.x(), b.x()), top = std::min(a.y(), b.y());
  const int64_t w = std::abs(int64_t(b.x()) - a.x()), h = std::abs(int64_t(b.y()) - a.y());
  if (w == 0 || h == 0) return QImage();
  const QImage source =
      picture.depth() < 8 ? picture.convertToFormat(QImage::Format_Indexed8) : picture;
  QImage out;
  if (w <= INT_MAX && h <= INT_MAX) {
    out = QImage(int(w), int(h), source.isNull() ? QImage::Format_RGB32 : source.format());
  }
  if (out.isNull()) {
    throw ECropperError(
        AutoUnit::tr("A picture of %1 x %2 pixels cannot be made").arg(w).arg(h).toStdString());
  }
  const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(top + h, source.height());
  const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + w, source.width());
  if (out.format() == QImage::Format_Indexed8) {
    QList<QRgb> table = source.colorTable();
    const bool outside = x0 != left || y0 != top || x1 != left + w || y1 != top + h;
    const int white = outside ? WhiteIndex(table) : 0;
    out.setColorTable(table);
    out.fill(uint(white));
  } else {
    out.fill(Qt::white);
  }
  const int bytes = out.depth() / 8;
  for (int64_t y = y0; y < y1 && x1 > x0; ++y) {
    std::memcpy(out.scanLine(int(y - top)) + (x0 - left) * bytes,
                source.constScanLine(int(y)) + x0 * bytes, size_t(x1 - x0) * bytes);
  }
  return out;
}

QRgb ScanColour(int index) {
  if (index < 0 || index >= int(std::size(kScanColours))) return 0;
  return kScanColours[index].rgb;
}

bool ScanBox(TGrobals& state, const QImage& picture, const QString& borderText, int colourIndex) {
  const int border = BorderFromText(borderText, std::max(picture.width(), picture.height()));
  state.BorderSize = border;
  const QRgb background = ScanColour(colourIndex) & 0xFFFFFF;

  // Rows are read in place; only formats other than 32-bit and 8-bit are converted.
  QImage image = picture;
  if (image.format() != QImage::Format_Indexed8 && image.format() != QImage::Format_BGR888 &&
      image.depth() != 32) {
    image = image.convertToFormat(QImage::Format_RGB32);
  }
  const bool bgr = image.format() == QImage::Format_BGR888;
  const uchar background3[3] = {uchar(qBlue(background)), uchar(qGreen(background)),
                                uchar(qRed(background))};
  std::vector<bool> isContent;
  if (image.format() == QImage::Format_Indexed8) {
    for (QRgb c : image.colorTable()) isContent.push_back((c & 0xFFFFFF) != background);
    isContent.resize(256, true);  // indexes past the table read as content
  }
  auto content = [&](const uchar* row, int x) {
    if (!isContent.empty()) return bool(isContent[row[x]]);
    if (bgr) return std::memcmp(row + 3 * x, background3, 3) != 0;
    return (reinterpret_cast<const QRgb*>(row)[x] & 0xFFFFFF) != background;
  };

  // Rows of nothing but background are passed over with one comparison.
  QByteArray backgroundRow;
  if (bgr) {
    backgroundRow.resize(qsizetype(image.width()) * 3);
    for (int x = 0; x < image.width(); ++x)
      std::memcpy(backgroundRow.data() + 3 * x, background3, 3);
  }
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    if (bgr && std::memcmp(row, backgroundRow.constData(), size_t(backgroundRow.size())) == 0)
      continue;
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
  // In name order, letter case aside, as the folders' owners see them listed on Windows.
  std::sort(out.begin(), out.end(), [](const TListedBitmap& a, const TListedBitmap& b) {
    const int c = QString::compare(a.fileName, b.fileName, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.fileName < b.fileName;
  });
  return out;
}

namespace {

quint32 U32(const uchar* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}
void Put32(QByteArray& out, int at, quint32 v) {
  for (int i = 0; i < 4; ++i) out[at + i] = char(v >> (8 * i));
}

// How many colour-table entries the file gives (its used-colours field, or the depth's
// full table), so a 16-colour sprite keeps a 16-colour table.
int TableSize(const QByteArray& bytes, int depth) {
  const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
  const int full = 1 << depth;
  if (bytes.size() < 50 || U32(b + 14) == 12) return full;
  const quint32 used = U32(b + 46);
  return used == 0 || used > quint32(full) ? full : int(used);
}

// A bitmap through imagelib's bounded reader: every pixel comes from the file, or is
// index 0 where a run-length picture skips pixels; damaged files are refused. Pictures of
// 8 bits or fewer become 8-bit with their own table, 24-bit stays 24-bit, 32-bit with the
// usual masks stays 32-bit, anything else becomes 32-bit.
QImage ReadBitmap(const QByteArray& bytes) {
  imagelib::TDIB dib;
  try {
    dib.LoadFromBytes(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    if (dib.Empty()) return QImage();  // nothing to crop
    dib.PixelBuffer();                 // run-length pixels are expanded now
  } catch (const std::exception&) {
    throw ECropperError(AutoUnit::tr("Bitmap image is not valid").toStdString());
  }
  const int w = dib.Width(), h = dib.Height(), depth = dib.BitDepth();
  if (depth <= 8) {
    QImage image(w, h, QImage::Format_Indexed8);
    if (image.isNull())
      throw ECropperError(AutoUnit::tr("Bitmap image is not valid").toStdString());
    int highest = 0;
    for (int y = 0; y < h; ++y) {
      const uint8_t* src = dib.ScanLine(y);
      uchar* dst = image.scanLine(y);
      for (int x = 0; x < w; ++x) {
        dst[x] = depth == 8   ? src[x]
                 : depth == 4 ? (x & 1 ? src[x / 2] & 0xF : src[x / 2] >> 4)
                              : (src[x / 8] >> (7 - x % 8)) & 1;
        highest = std::max(highest, int(dst[x]));
      }
    }
    // Indexes past a short table are kept, with black entries for them.
    QList<QRgb> table(std::max(TableSize(bytes, depth), highest + 1));
    const imagelib::ColorTable& t = dib.ImageColorTable();
    for (int i = 0; i < table.size(); ++i) table[i] = qRgb(t[i].red, t[i].green, t[i].blue);
    image.setColorTable(table);
    return image;
  }
  const bool plain32 = depth == 32 && dib.ImageMasks() == imagelib::kMasks888;
  QImage image(w, h, depth == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32);
  if (image.isNull()) throw ECropperError(AutoUnit::tr("Bitmap image is not valid").toStdString());
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = dib.ScanLine(y);
    if (depth == 24) {
      std::memcpy(image.scanLine(y), src, size_t(w) * 3);
      continue;
    }
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      if (plain32) {
        dst[x] = 0xFF000000 | U32(src + 4 * x);
      } else {
        const imagelib::RGB c = dib.ColorInRow(src, x);
        dst[x] = qRgb(c.r, c.g, c.b);
      }
    }
  }
  return image;
}

// The same kinds written back; a null result for other pictures, which Qt's writer takes.
QByteArray WritePlainBmp(const QImage& image) {
  int depth;
  switch (image.format()) {
    case QImage::Format_Indexed8:
      depth = 8;
      break;
    case QImage::Format_BGR888:
      depth = 24;
      break;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
      depth = 32;
      break;
    default:
      return {};
  }
  const int colours = depth == 8 ? int(image.colorCount()) : 0;
  const int rowBytes = (image.width() * depth + 31) / 32 * 4;
  const int pixelOffset = 54 + 4 * colours;
  QByteArray out(pixelOffset + qsizetype(rowBytes) * image.height(), '\0');
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, quint32(out.size()));
  Put32(out, 10, quint32(pixelOffset));
  Put32(out, 14, 40);
  Put32(out, 18, quint32(image.width()));
  Put32(out, 22, quint32(image.height()));
  out[26] = 1;
  out[28] = char(depth);
  Put32(out, 34, quint32(rowBytes * image.height()));
  Put32(out, 46, quint32(colours));
  for (int i = 0; i < colours; ++i) {
    const QRgb c = image.color(i);
    out[54 + 4 * i] = char(qBlue(c));
    out[55 + 4 * i] = char(qGreen(c));
    out[56 + 4 * i] = char(qRed(c));
  }
  const int lineBytes = image.width() * depth / 8;
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(out.data() + pixelOffset + qsizetype(image.height() - 1 - y) * rowBytes,
                image.constScanLine(y), size_t(lineBytes));
  }
  return out;
}

}  // namespace

QImage LoadPicture(const QString& path) {
  const QString extension = QFileInfo(path).suffix();
  const QString kind = extension.toLower();
  if (kind == "emf" || kind == "wmf") {
    throw ECropperError(
        AutoUnit::tr("Metafile pictures (.emf, .wmf) cannot be opened here: only bitmaps and icons")
            .toStdString());
  }
  if (kind != "bmp" && kind != "dib" && kind != "ico") {
    throw ECropperError(
        AutoUnit::tr("Unknown picture file extension (.%1)").arg(extension).toStdString());
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw ECropperError(
        AutoUnit::tr("Cannot open file \"%1\". %2").arg(path, file.errorString()).toStdString());
  }
  const QByteArray bytes = file.readAll();
  if (kind != "ico") return ReadBitmap(bytes);
  QImage image;
  if (!image.loadFromData(bytes, "ico"))
    throw ECropperError(AutoUnit::tr("Icon image is not valid").toStdString());
  // Fewer than 8 bits a pixel are widened to 8 so every row holds whole bytes.
  if (image.depth() < 8) image = image.convertToFormat(QImage::Format_Indexed8);
  return image;
}

QByteArray PictureAsBmp(const QImage& picture, const QString& path) {
  if (picture.isNull())
    throw ECropperError(AutoUnit::tr("An empty (0 x 0) picture cannot be saved").toStdString());
  QByteArray bytes = WritePlainBmp(picture);
  if (bytes.isEmpty()) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "bmp").write(picture)) {
      throw ECropperError(
          AutoUnit::tr("Cannot write file \"%1\": the picture cannot be stored as BMP")
              .arg(path)
              .toStdString());
    }
  }
  return bytes;
}

void SavePictureAsBmp(const QImage& picture, const QString& path) {
  ReplaceFileBytes(PictureAsBmp(picture, path), path);
}

namespace {

// What waits for a flush before it is worth one: enough files or bytes that the flush's cost
// is spread thin, few enough that a stop or a crash loses little work.
constexpr qsizetype kBatchFiles = 64;
constexpr size_t kBatchBytes = 32u << 20;

std::filesystem::path FilePath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

TSaveBatch::~TSaveBatch() = default;  // what was not flushed stays as it was

void TSaveBatch::Add(const QByteArray& bytes, const QString& path, std::function<void()> done) {
  try {
    batch_.Add(FilePath(path), std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         size_t(bytes.size())));
  } catch (const std::runtime_error& e) {
    Flush();  // the files before it are reported first, in their order
    failed_(path, uilanguage::ErrorText(e));
    return;
  }
  waiting_.append({path, std::move(done)});
  if (waiting_.size() >= kBatchFiles || batch_.PendingBytes() >= kBatchBytes) Flush();
}

void TSaveBatch::Flush() {
  const std::vector<filesafe::Message> outcome = batch_.Flush();
  const auto waiting = std::exchange(waiting_, {});
  for (qsizetype i = 0; i < waiting.size(); ++i) {
    const filesafe::Message& error = outcome.at(size_t(i));
    if (error.empty()) {
      waiting[i].second();
    } else {
      failed_(waiting[i].first, uilanguage::Translated(error));
    }
  }
}

void ReplaceFileBytes(const QByteArray& bytes, const QString& path) {
  try {
    filesafe::ReplaceFileContents(
        FilePath(path),
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
  } catch (const std::runtime_error& e) {
    throw ECropperError(uilanguage::ErrorText(e).toStdString());
  }
}
