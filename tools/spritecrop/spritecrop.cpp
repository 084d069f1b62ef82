// spritecrop: the cropper's batch crop for scripts.
//   spritecrop [--scan [--border N] [--color NAME]] | [--box W,H [--center CX,CY]]
//              [--out DIR] FILE_OR_FOLDER...
// Exit 0 when every file was handled, 1 when any failed, 2 on a usage error, 130 when
// stopped by Ctrl+C.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <optional>

#include <QHash>

#include "AutoUnit.h"
#include "CommandLine.h"
#include "LongRun.h"

namespace {

const char* kUsage =
    "usage: spritecrop [--scan [--border N] [--color NAME]] | [--box W,H [--center CX,CY]]\n"
    "                  [--out DIR] FILE_OR_FOLDER...\n"
    "       spritecrop --help | --version\n"
    "  --scan      crop each bitmap to its content against the colour, widened by the border\n"
    "              (the default; border 4, colour Black; colours: Black White Red Yellow Green "
    "Blue)\n"
    "  --box W,H   crop each bitmap to W x H around CX,CY, or around the first bitmap's centre\n"
    "  --out DIR   write the cropped copies there under the same names (a folder's files under\n"
    "              the folder's name, DIR/Walk/000.bmp), and copies of files with nothing to\n"
    "              crop; without it, files are replaced\n";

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
      BorderFromText(o.border);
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

// A bitmap to crop, and where its copy goes under --out: a folder's files keep the
// folder's name (out/Walk/000.bmp), so frames of two actions never meet.
struct Job {
  QString source;
  QString copyName;
};

// The bitmaps to crop: files as given, folders by their *.bmp entries; inputs that are not
// there go to `missing`.
QList<Job> Jobs(const QStringList& inputs, QStringList& missing) {
  QList<Job> jobs;
  for (const QString& input : inputs) {
    const QFileInfo info(input);
    if (!info.exists()) {
      missing << input;
    } else if (info.isDir()) {
      const QString folder = QDir(input).absolutePath() + "/";
      const QString name = QDir(folder).dirName();
      for (const TListedBitmap& b : ListBitmaps(folder)) {
        jobs.push_back({folder + b.fileName, name + "/" + b.fileName});
      }
    } else {
      jobs.push_back({input, info.fileName()});
    }
  }
  return jobs;
}

// Two inputs whose copies would land on one name, or nothing.
std::optional<QString> Collision(const QList<Job>& jobs) {
  QHash<QString, QString> seen;
  for (const Job& job : jobs) {
    const QString key = QDir::cleanPath(job.copyName);
    if (seen.contains(key)) {
      return QString("%1 and %2 would both be copied to %3").arg(seen[key], job.source, key);
    }
    seen.insert(key, job.source);
  }
  return std::nullopt;
}

QByteArray FileBytes(const QString& source) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    throw ECropperError(
        QString("Cannot open file \"%1\". %2").arg(source, in.errorString()).toStdString());
  }
  return in.readAll();
}

}  // namespace

int main(int argc, char** argv) {
  if (cli::AsksForHelp({argv + 1, argv + argc})) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    cli::PrintVersion("spritecrop");
    return 0;
  }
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
  QStringList missing;
  const QList<Job> jobs = Jobs(o.inputs, missing);
  if (!o.out.isEmpty()) {
    if (const auto collision = Collision(jobs)) {
      std::fprintf(stderr, "spritecrop: %s; nothing was written\n", qPrintable(*collision));
      return 2;
    }
  }
  int cropped = 0, unchanged = 0, failed = 0;
  cli::LongRun run("spritecrop", "Cropping");
  const auto fail = [&](const QString& file, const QString& error) {
    run.ClearProgress();
    std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(error));
    ++failed;
  };
  for (const QString& input : missing) fail(input, "no such file or folder");
  // A file is reported, and counted, once its new contents are on the disk in place.
  TSaveBatch saves(fail);
  const auto report = [&run](const QString& line, int& count) {
    return [line, &count, &run] {
      run.ClearProgress();
      std::printf("%s\n", qPrintable(line));
      std::fflush(stdout);
      ++count;
    };
  };
  const auto progress = run.Progress();
  TGrobals state;
  int handled = 0;
  for (const Job& job : jobs) {
    // Between files: what was cropped so far is saved below, the rest stays as it is.
    if (run.Stopped()) break;
    progress(handled++, int(jobs.size()));
    const QString& file = job.source;
    try {
      const QString target = o.out.isEmpty() ? file : QDir(o.out).filePath(job.copyName);
      if (!o.out.isEmpty() && !QDir().mkpath(QFileInfo(target).path())) {
        throw ECropperError(
            QString("Cannot create folder %1").arg(QFileInfo(target).path()).toStdString());
      }
      const QImage picture = LoadPicture(file);
      if (picture.isNull() || (o.scan && !ScanBox(state, picture, o.border, o.colour))) {
        const QString done = QString("%1: nothing to crop, unchanged").arg(file);
        // Left as it is; a copy keeps the sequence of frames complete.
        if (o.out.isEmpty()) {
          report(done, unchanged)();
        } else {
          saves.Add(FileBytes(file), target, report(done, unchanged));
        }
        continue;
      }
      if (!o.scan) {
        // Around the given centre, or the first picture's, as the window's batch does.
        if (!o.centre) o.centre = QPoint(picture.width() / 2, picture.height() / 2);
        state.StartPoint = *o.centre - QPoint(o.box.x() / 2, o.box.y() / 2);
        state.EndPoint = *o.centre + QPoint(o.box.x() / 2, o.box.y() / 2);
      }
      const QImage result = CropToBox(picture, state.StartPoint, state.EndPoint);
      saves.Add(PictureAsBmp(result, target), target,
                report(QString("%1: (%2,%3)-(%4,%5) %6 x %7")
                           .arg(file)
                           .arg(state.StartPoint.x())
                           .arg(state.StartPoint.y())
                           .arg(state.EndPoint.x())
                           .arg(state.EndPoint.y())
                           .arg(result.width())
                           .arg(result.height()),
                       cropped));
    } catch (const std::exception& e) {
      saves.Flush();  // the files before it are reported first
      fail(file, e.what());
    }
  }
  saves.Flush();
  run.ClearProgress();
  std::printf("Cropped: %d, unchanged: %d, failed: %d\n", cropped, unchanged, failed);
  if (run.Stopped() && handled < jobs.size()) {
    return run.ReportStopped(std::to_string(jobs.size() - handled) +
                             " files were left as they were");
  }
  return failed ? 1 : 0;
}
