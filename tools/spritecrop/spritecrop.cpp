// spritecrop: the cropper's batch crop for scripts.
//   spritecrop [--scan [--border N] [--color NAME]] | [--box W,H [--center CX,CY]]
//              [--out DIR] FILE_OR_FOLDER...
// Exit 0 when every file was handled, 1 when any failed, 2 on a usage error, 130 when
// stopped by Ctrl+C.

#include <algorithm>
#include <cctype>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "CommandLine.h"
#include "CropFiles.h"
#include "CropPicture.h"
#include "CropText.h"
#include "HelpVersion.h"
#include "InOrder.h"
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

// The box a picture is cropped to, or none when it holds nothing to crop. Under --box the
// centre is known (FindFirstCentre) before any picture is cropped.
std::optional<std::pair<crop::TPoint, crop::TPoint>> Box(const crop::TPicture& picture,
                                                         const Options& o) {
  if (picture.Empty()) return std::nullopt;
  if (o.scan) return crop::ScanBox(picture, o.border, o.colour).box;
  const crop::TPoint c = *o.centre, half{o.box.x / 2, o.box.y / 2};
  return std::pair{crop::TPoint{c.x - half.x, c.y - half.y},
                   crop::TPoint{c.x + half.x, c.y + half.y}};
}

// --box without --center crops around the centre of the first bitmap that can be read and
// has pixels, as the window's batch does.
void FindFirstCentre(const std::vector<Job>& jobs, Options& o) {
  if (o.scan || o.centre) return;
  for (const Job& job : jobs) {
    try {
      Target(job, o.out);
      const crop::TPicture picture = crop::LoadBitmapFile(PathFromText(job.source));
      if (picture.Empty()) continue;
      o.centre = crop::TPoint{picture.Width() / 2, picture.Height() / 2};
      return;
    } catch (const std::exception&) {
      // it fails again, and is reported, in its turn
    }
  }
}

std::string BoxLine(const std::string& file, std::pair<crop::TPoint, crop::TPoint> box,
                    const crop::TPicture& result) {
  return file + ": (" + std::to_string(box.first.x) + "," + std::to_string(box.first.y) + ")-(" +
         std::to_string(box.second.x) + "," + std::to_string(box.second.y) + ") " +
         std::to_string(result.Width()) + " x " + std::to_string(result.Height());
}

// What one file comes to, worked out without writing anything: where it goes, the bytes its
// target gets (none when the file stays as it is) and the line that reports it once they are
// in place; or why it failed.
struct Outcome {
  fs::path target;
  std::optional<std::vector<uint8_t>> bytes;
  std::string line;
  bool cropped = false;
  std::optional<std::string> error;
};

// Loads, scans (or places the box), crops and encodes one file; it only reads, and makes the
// folder its copy goes to.
Outcome CropOne(const Job& job, const Options& o) {
  Outcome outcome;
  try {
    outcome.target = Target(job, o.out);
    const crop::TPicture picture = crop::LoadBitmapFile(PathFromText(job.source));
    const auto box = Box(picture, o);
    if (!box) {
      outcome.line = job.source + ": nothing to crop, unchanged";
      // Left as it is; a copy keeps the sequence of frames complete.
      if (!o.out.empty()) outcome.bytes = crop::ReadFileBytes(PathFromText(job.source));
      return outcome;
    }
    const crop::TPicture result = crop::CropToBox(picture, box->first, box->second);
    outcome.bytes = crop::BmpBytes(result);
    outcome.line = BoxLine(job.source, *box, result);
    outcome.cropped = true;
  } catch (const std::exception& e) {
    outcome.error = e.what();
  }
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = cli::Arguments(argc, argv);
  if (app::AsksForHelp(args)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    app::PrintVersion("spritecrop");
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
  crop::TSaveBatch saves([&](const fs::path& file, const filesafe::Message& error) {
    fail(PathText(file), error.Text());
  });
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
  FindFirstCentre(jobs, o);
#ifdef __GLIBC__
  // Pictures of some hundred kilobytes are made on several threads and dropped on this one,
  // thousands of times: the memory is kept for the next ones instead of being given back to
  // the system and faulted in again each time.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
  // The next files are read, cropped and encoded on other threads while this one saves the
  // ones before them, in their order.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
  imagelib::InOrder<Outcome> crops(jobs.size(), threads, 16,
                                   [&](size_t i, unsigned) { return CropOne(jobs[i], o); });
  for (size_t i = 0; i < jobs.size(); ++i) {
    // Between files: what was cropped so far is saved below, the rest stays as it is.
    if (run.Stopped()) break;
    Outcome outcome = crops.Take();
    progress(int(handled++), int(jobs.size()));
    if (outcome.error) {
      saves.Flush();  // the files before it are reported first
      fail(jobs[i].source, *outcome.error);
      continue;
    }
    int& count = outcome.cropped ? cropped : unchanged;
    if (outcome.bytes) {
      saves.Add(*outcome.bytes, outcome.target, report(outcome.line, count));
    } else {
      report(outcome.line, count)();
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
