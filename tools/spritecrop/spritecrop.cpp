// spritecrop: the cropper's batch crop for scripts.
//   spritecrop [--scan [--border N] [--color NAME]] | [--box W,H [--center CX,CY]]
//              [--out DIR] FILE_OR_FOLDER...
// Exit 0 when every file was handled, 1 when any failed, 2 on a usage error.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <optional>

#include "AutoUnit.h"

namespace {

const char* kUsage =
    "usage: spritecrop [--scan [--border N] [--color NAME]] | [--box W,H [--center CX,CY]]\n"
    "                  [--out DIR] FILE_OR_FOLDER...\n"
    "  --scan      crop each bitmap to its content against the colour, widened by the border\n"
    "              (the default; border 4, colour Black; colours: Black White Red Yellow Green "
    "Blue)\n"
    "  --box W,H   crop each bitmap to W x H around CX,CY, or around the first bitmap's centre\n"
    "  --out DIR   write the cropped copies there under the same names; without it, files are\n"
    "              replaced\n";

struct UsageError {
  QString message;
};

QPoint Pair(const QString& text, const char* option) {
  const QStringList parts = text.split(',');
  if (parts.size() != 2) throw UsageError{QString("%1 needs two numbers: A,B").arg(option)};
  return QPoint(StrToInt(parts[0]), StrToInt(parts[1]));
}

struct Options {
  bool scan = true;
  QString border = "4";
  int colour = 0;
  QPoint box;
  std::optional<QPoint> centre;
  QString out;
  QStringList inputs;
};

Options Parse(const QStringList& args) {
  Options o;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    auto value = [&]() -> QString {
      if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
      return args[++i];
    };
    if (a == "--scan") {
      o.scan = true;
    } else if (a == "--border") {
      o.border = value();
      StrToInt(o.border);
    } else if (a == "--color") {
      const QString name = value();
      o.colour = -1;
      for (int k = 0; k < int(std::size(kScanColours)); ++k) {
        if (name.compare(kScanColours[k].name, Qt::CaseInsensitive) == 0) o.colour = k;
      }
      if (o.colour < 0) throw UsageError{"unknown colour: " + name};
    } else if (a == "--box") {
      o.scan = false;
      o.box = Pair(value(), "--box");
    } else if (a == "--center") {
      o.centre = Pair(value(), "--center");
    } else if (a == "--out") {
      o.out = value();
    } else if (a.startsWith("--")) {
      throw UsageError{"unknown option: " + a};
    } else {
      o.inputs << a;
    }
  }
  if (o.inputs.isEmpty()) throw UsageError{"no file or folder given"};
  return o;
}

// The bitmaps to crop: files as given, folders by their *.bmp entries.
QStringList Files(const QStringList& inputs) {
  QStringList files;
  for (const QString& input : inputs) {
    if (QFileInfo(input).isDir()) {
      const QString folder = QDir(input).absolutePath() + "/";
      for (const TListedBitmap& b : ListBitmaps(folder)) files << folder + b.fileName;
    } else {
      files << input;
    }
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Options o;
  try {
    o = Parse(app.arguments().mid(1));
  } catch (const UsageError& e) {
    std::fprintf(stderr, "spritecrop: %s\n%s", qPrintable(e.message), kUsage);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spritecrop: %s\n%s", e.what(), kUsage);
    return 2;
  }
  if (!o.out.isEmpty() && !QDir().mkpath(o.out)) {
    std::fprintf(stderr, "spritecrop: cannot create %s\n", qPrintable(o.out));
    return 1;
  }
  const QStringList files = Files(o.inputs);
  int cropped = 0, unchanged = 0, failed = 0;
  TGrobals state;
  for (const QString& file : files) {
    try {
      const QImage picture = LoadPicture(file);
      if (o.scan) {
        if (!ScanBox(state, picture, o.border, o.colour)) {
          std::printf("%s: nothing but the scan colour, unchanged\n", qPrintable(file));
          ++unchanged;
          continue;
        }
      } else {
        // Around the given centre, or the first picture's, as the window's batch does.
        if (!o.centre) o.centre = QPoint(picture.width() / 2, picture.height() / 2);
        state.StartPoint = *o.centre - QPoint(o.box.x() / 2, o.box.y() / 2);
        state.EndPoint = *o.centre + QPoint(o.box.x() / 2, o.box.y() / 2);
      }
      const QImage result = CropToBox(picture, state.StartPoint, state.EndPoint);
      const QString target =
          o.out.isEmpty() ? file : QDir(o.out).filePath(QFileInfo(file).fileName());
      SavePictureAsBmp(result, target);
      std::printf("%s: (%d,%d)-(%d,%d) %d x %d\n", qPrintable(file), state.StartPoint.x(),
                  state.StartPoint.y(), state.EndPoint.x(), state.EndPoint.y(), result.width(),
                  result.height());
      ++cropped;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(file), e.what());
      ++failed;
    }
  }
  std::printf("Cropped: %d, unchanged: %d, failed: %d\n", cropped, unchanged, failed);
  return failed ? 1 : 0;
}
