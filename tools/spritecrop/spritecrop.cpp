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
#include <set>
#include <thread>

#include "CommandLine.h"
#include "CropFiles.h"
#include "CropPicture.h"
#include "CropRun.h"
#include "CropText.h"
#include "HelpVersion.h"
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
    "              crop; without it, files are replaced\n"
    "  --          ends the options: every word after it is a file or folder\n";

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

// Options that contradict each other, or say nothing under the others, are refused before any
// file is looked at: a crop that silently took one of them would replace every file.
Options Parse(const std::vector<std::string>& args) {
  Options o;
  std::set<std::string> given;
  bool ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
      return args[++i];
    };
    if (ended || a.size() < 2 || a[0] != '-') {
      o.inputs.push_back(a);
      continue;
    }
    if (a == "--") {
      ended = true;
      continue;
    }
    if (!given.insert(a).second) throw UsageError{a + " is given twice"};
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
    } else {
      throw UsageError{"unknown option: " + a};
    }
  }
  if (given.count("--box")) {
    if (given.count("--scan")) throw UsageError{"--scan and --box crop in two ways: give one"};
    for (const char* scanOnly : {"--border", "--color"}) {
      if (given.count(scanOnly))
        throw UsageError{std::string(scanOnly) + " goes with --scan, not --box"};
    }
  } else if (given.count("--center")) {
    throw UsageError{"--center goes with --box"};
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
// there, or are neither, go to `missing` with what is wrong with them.
std::vector<Job> Jobs(const std::vector<std::string>& inputs,
                      std::vector<std::pair<std::string, std::string>>& missing) {
  std::vector<Job> jobs;
  for (const std::string& input : inputs) {
    const fs::path path = PathFromText(input);
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) {
      missing.push_back({input, "no such file or folder"});
    } else if (!fs::is_directory(st) && !fs::is_regular_file(st)) {
      // A pipe or a device would be waited on or read as nothing.
      missing.push_back({input, "not a regular file or folder"});
    } else if (fs::is_directory(st)) {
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

// Where a job's result goes: the file itself, or its copy under --out.
fs::path Target(const Job& job, const std::string& out) {
  if (out.empty()) return PathFromText(job.source);
  return PathFromText(out) / PathFromText(job.copyName);
}

std::string BoxLine(const std::string& file, std::pair<crop::TPoint, crop::TPoint> box,
                    const crop::TPicture& result) {
  return file + ": (" + std::to_string(box.first.x) + "," + std::to_string(box.first.y) + ")-(" +
         std::to_string(box.second.x) + "," + std::to_string(box.second.y) + ") " +
         std::to_string(result.Width()) + " x " + std::to_string(result.Height());
}

std::string ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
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
  std::vector<std::pair<std::string, std::string>> missing;
  const std::vector<Job> jobs = Jobs(o.inputs, missing);
  if (!o.out.empty()) {
    if (const auto collision = Collision(jobs)) {
      std::fprintf(stderr, "spritecrop: %s; nothing was written\n", collision->c_str());
      return 2;
    }
  }
  cli::LongRun run("spritecrop", "Cropping");
  int missingFailed = 0;
  for (const auto& [input, why] : missing) {
    std::fprintf(stderr, "%s: %s\n", input.c_str(), why.c_str());
    ++missingFailed;
  }
  std::vector<crop::TRunFile> files;
  for (const Job& job : jobs) files.push_back({PathFromText(job.source), Target(job, o.out)});
  crop::TRunSettings settings;
  settings.scan = o.scan;
  settings.border = o.border;
  settings.colour = o.colour;
  settings.box = o.box;
  settings.centre = o.centre;
  settings.skipDamaged = true;  // each is reported, and the exit code tells of them
  const auto progress = run.Progress();
  crop::TRunEvents events;
  events.stop = [&](size_t i) {
    if (run.Stopped()) return true;
    progress(int(i), int(jobs.size()));
    return false;
  };
  // A file is reported once its new contents are on the disk in place.
  events.report = [&](const crop::TRunReport& r) {
    run.ClearProgress();
    const std::string& file = r.index < jobs.size() ? jobs[r.index].source : std::string("?");
    switch (r.kind) {
      case crop::TRunReport::Kind::Cropped:
        std::printf("%s\n", BoxLine(file, r.box, r.picture).c_str());
        break;
      case crop::TRunReport::Kind::Unchanged:
        std::printf("%s: nothing to crop, unchanged\n", file.c_str());
        break;
      case crop::TRunReport::Kind::Skipped:
      case crop::TRunReport::Kind::Failed:
        std::fprintf(stderr, "%s: %s\n", file.c_str(), ErrorText(r.error).c_str());
        break;
    }
    std::fflush(stdout);
  };
#ifdef __GLIBC__
  // Pictures of some hundred kilobytes are made on several threads and dropped on this one,
  // thousands of times: the memory is kept for the next ones instead of being given back to
  // the system and faulted in again each time.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
  const crop::TRunResult result = crop::RunCrop(files, settings, events, threads);
  run.ClearProgress();
  const size_t failed = missingFailed + result.failed + result.skipped;
  std::printf("Cropped: %zu, unchanged: %zu, failed: %zu\n", result.cropped, result.unchanged,
              failed);
  const size_t handled = size_t(std::count(result.handled.begin(), result.handled.end(), true));
  if (result.endedAt) {
    // A save that failed ends the run: the files not saved are as they were.
    std::fprintf(stderr,
                 "spritecrop: stopped at %s, which could not be saved; %zu files were left as "
                 "they were\n",
                 *result.endedAt < jobs.size() ? jobs[*result.endedAt].source.c_str() : "?",
                 jobs.size() - handled);
    return 1;
  }
  if (result.stoppedBefore) {
    return run.ReportStopped(std::to_string(jobs.size() - *result.stoppedBefore) +
                             " files were left as they were");
  }
  return failed ? 1 : 0;
}
