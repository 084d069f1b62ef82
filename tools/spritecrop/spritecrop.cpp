// spritecrop: the cropper's batch crop for scripts.
//   spritecrop [--scan [--border N] [--color NAME]] | [--box W,H [--center CX,CY]]
//              [--out DIR] FILE_OR_FOLDER...
// Exit 0 when every file was handled, 1 when any failed, 2 on a usage error, 130 when
// stopped by Ctrl+C.

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "CommandLine.h"
#include "CropFiles.h"
#include "CropPicture.h"
#include "CropText.h"
#include "LongRun.h"
#include "PathText.h"

namespace {

namespace fs = std::filesystem;
using filesafe::PathFromText;
using filesafe::PathText;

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

using cli::UsageError;

crop::TPoint Pair(const std::string& text, const char* option) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) {
    throw UsageError{std::string(option) + " needs two numbers: A,B"};
  }
  return {crop::StrToInt(text.substr(0, comma)), crop::StrToInt(text.substr(comma + 1))};
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

struct Options {
  bool scan = true;
  std::string border = "4";
  int colour = 0;
  crop::TPoint box;
  std::optional<crop::TPoint> centre;
  std::string out;
  std::vector<std::string> inputs;
};

Options Parse(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
      return args[++i];
    };
    if (a == "--scan") {
      o.scan = true;
    } else if (a == "--border") {
      o.border = value();
      crop::BorderFromText(o.border);
    } else if (a == "--color") {
      const std::string name = value();
      o.colour = -1;
      for (int k = 0; k < int(std::size(crop::kScanColours)); ++k) {
        if (SameIgnoringCase(name, crop::kScanColours[k].name)) o.colour = k;
      }
      if (o.colour < 0) throw UsageError{"unknown colour: " + name};
    } else if (a == "--box") {
      o.scan = false;
      o.box = Pair(value(), "--box");
    } else if (a == "--center") {
      o.centre = Pair(value(), "--center");
    } else if (a == "--out") {
      o.out = value();
    } else if (a.starts_with("--")) {
      throw UsageError{"unknown option: " + a};
    } else {
      o.inputs.push_back(a);
    }
  }
  if (o.inputs.empty()) throw UsageError{"no file or folder given"};
  return o;
}

// A bitmap to crop, as it is named in messages, and where its copy goes under --out: a
// folder's files keep the folder's name (out/Walk/000.bmp), so frames of two actions never
// meet.
struct Job {
  std::string source;
  std::string copyName;
};

// The bitmaps to crop: files as given, folders by their *.bmp entries; inputs that are not
// there go to `missing`.
std::vector<Job> Jobs(const std::vector<std::string>& inputs, std::vector<std::string>& missing) {
  std::vector<Job> jobs;
  for (const std::string& input : inputs) {
    const fs::path path = PathFromText(input);
    std::error_code ec;
    if (!fs::exists(path, ec)) {
      missing.push_back(input);
    } else if (fs::is_directory(path, ec)) {
      fs::path folder = fs::absolute(path, ec).lexically_normal();
      if (!folder.has_filename()) folder = folder.parent_path();  // the trailing separator
      const std::string name = PathText(folder.filename());
      for (const crop::TListedBitmap& b : crop::ListBitmaps(folder)) {
        jobs.push_back({PathText(folder / PathFromText(b.fileName)), name + "/" + b.fileName});
      }
    } else {
      jobs.push_back({input, PathText(path.filename())});
    }
  }
  return jobs;
}

// Two inputs whose copies would land on one name, or nothing.
std::optional<std::string> Collision(const std::vector<Job>& jobs) {
  std::map<std::string, std::string> seen;
  for (const Job& job : jobs) {
    const auto [at, added] = seen.emplace(job.copyName, job.source);
    if (!added)
      return at->second + " and " + job.source + " would both be copied to " + job.copyName;
  }
  return std::nullopt;
}

// Where a job's result goes, its folder made.
fs::path Target(const Job& job, const std::string& out) {
  if (out.empty()) return PathFromText(job.source);
  const fs::path target = PathFromText(out) / PathFromText(job.copyName);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec || !fs::is_directory(target.parent_path(), ec)) {
    throw std::runtime_error("Cannot create folder " + PathText(target.parent_path()));
  }
  return target;
}

// The box a picture is cropped to, or none when it holds nothing to crop.
std::optional<std::pair<crop::TPoint, crop::TPoint>> Box(const crop::TPicture& picture,
                                                         Options& o) {
  if (picture.Empty()) return std::nullopt;
  if (o.scan) return crop::ScanBox(picture, o.border, o.colour).box;
  // Around the given centre, or the first picture's, as the window's batch does.
  if (!o.centre) o.centre = crop::TPoint{picture.Width() / 2, picture.Height() / 2};
  const crop::TPoint c = *o.centre, half{o.box.x / 2, o.box.y / 2};
  return std::pair{crop::TPoint{c.x - half.x, c.y - half.y},
                   crop::TPoint{c.x + half.x, c.y + half.y}};
}

std::string BoxLine(const std::string& file, std::pair<crop::TPoint, crop::TPoint> box,
                    const crop::TPicture& result) {
  return file + ": (" + std::to_string(box.first.x) + "," + std::to_string(box.first.y) + ")-(" +
         std::to_string(box.second.x) + "," + std::to_string(box.second.y) + ") " +
         std::to_string(result.Width()) + " x " + std::to_string(result.Height());
}

// What one file comes to, worked out without writing anything: the bytes its target gets
// (none when the file stays as it is) and the line that reports it once they are in place.
struct Outcome {
  std::optional<std::vector<uint8_t>> bytes;
  std::string line;
  bool cropped = false;
};

// Loads, scans (or places the box), crops and encodes one file; it only reads. The first
// picture fixes the centre of --box without --center for the files after it.
Outcome CropOne(const Job& job, Options& o) {
  const crop::TPicture picture = crop::LoadBitmapFile(PathFromText(job.source));
  const auto box = Box(picture, o);
  if (!box) {
    Outcome unchanged{std::nullopt, job.source + ": nothing to crop, unchanged"};
    // Left as it is; a copy keeps the sequence of frames complete.
    if (!o.out.empty()) unchanged.bytes = crop::ReadFileBytes(PathFromText(job.source));
    return unchanged;
  }
  const crop::TPicture result = crop::CropToBox(picture, box->first, box->second);
  return {crop::BmpBytes(result), BoxLine(job.source, *box, result), true};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = cli::Arguments(argc, argv);
  if (cli::AsksForHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    cli::PrintVersion("spritecrop");
    return 0;
  }
  Options o;
  try {
    o = Parse(args);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "spritecrop: %s\n%s", e.message.c_str(), kUsage);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spritecrop: %s\n%s", e.what(), kUsage);
    return 2;
  }
  std::vector<std::string> missing;
  const std::vector<Job> jobs = Jobs(o.inputs, missing);
  if (!o.out.empty()) {
    if (const auto collision = Collision(jobs)) {
      std::fprintf(stderr, "spritecrop: %s; nothing was written\n", collision->c_str());
      return 2;
    }
  }
  int cropped = 0, unchanged = 0, failed = 0;
  cli::LongRun run("spritecrop", "Cropping");
  const auto fail = [&](const std::string& file, const std::string& error) {
    run.ClearProgress();
    std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
    ++failed;
  };
  for (const std::string& input : missing) fail(input, "no such file or folder");
  // A file is reported, and counted, once its new contents are on the disk in place.
  crop::TSaveBatch saves(
      [&](const fs::path& file, const std::string& error) { fail(PathText(file), error); });
  const auto report = [&run](const std::string& line, int& count) {
    return [line, &count, &run] {
      run.ClearProgress();
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      ++count;
    };
  };
  const auto progress = run.Progress();
  size_t handled = 0;
  for (const Job& job : jobs) {
    // Between files: what was cropped so far is saved below, the rest stays as it is.
    if (run.Stopped()) break;
    progress(int(handled++), int(jobs.size()));
    try {
      const fs::path target = Target(job, o.out);
      const Outcome outcome = CropOne(job, o);
      int& count = outcome.cropped ? cropped : unchanged;
      if (outcome.bytes) {
        saves.Add(*outcome.bytes, target, report(outcome.line, count));
      } else {
        report(outcome.line, count)();
      }
    } catch (const std::exception& e) {
      saves.Flush();  // the files before it are reported first
      fail(job.source, e.what());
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
