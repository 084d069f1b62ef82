#include "Commit.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <random>
#include <stdexcept>

#include "FileStream.h"
#include "Message.h"
#include "PathText.h"
#include "Replace.h"
#include "System.h"

namespace filesafe {

namespace fs = std::filesystem;

namespace {

// ---- The marker's text: a line a field, names escaped so that any name fits on one line.

constexpr std::string_view kHeader = "commit 1";

std::string Escaped(const std::string& name) {
  std::string s;
  for (const char c : name) {
    if (c == '\\') {
      s += "\\\\";
    } else if (c == '\n') {
      s += "\\n";
    } else {
      s += c;
    }
  }
  return s;
}

std::optional<std::string> Unescaped(std::string_view text) {
  std::string s;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      s += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    if (text[i] == '\\') {
      s += '\\';
    } else if (text[i] == 'n') {
      s += '\n';
    } else {
      return std::nullopt;
    }
  }
  return s;
}

std::optional<uint64_t> Number(std::string_view text) {
  uint64_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return n;
}

class Lines {
 public:
  explicit Lines(std::span<const uint8_t> bytes)
      : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()) {}
  bool AtEnd() const { return at_ == text_.size(); }
  // The next whole line (ended by a newline), without it.
  std::optional<std::string_view> Next() {
    const size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text_.substr(at_, end - at_);
    at_ = end + 1;
    return line;
  }
  // The value of the next line, which must be `key` followed by one space.
  std::optional<std::string_view> Field(std::string_view key) {
    const std::optional<std::string_view> line = Next();
    if (!line || line->size() <= key.size() || !line->starts_with(key) ||
        (*line)[key.size()] != ' ') {
      return std::nullopt;
    }
    return line->substr(key.size() + 1);
  }
  std::optional<std::string> Name(std::string_view key) {
    const std::optional<std::string_view> value = Field(key);
    if (!value) return std::nullopt;
    std::optional<std::string> name = Unescaped(*value);
    if (!name || name->empty()) return std::nullopt;
    return name;
  }
  std::optional<uint64_t> Id(std::string_view key) {
    const std::optional<std::string_view> value = Field(key);
    return value ? Number(*value) : std::nullopt;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// Markers of earlier writers: pairs of lines (new file, target), each pair followed by
// "inode N" where the writer named the new file's identity.
std::optional<std::vector<CommitStep>> ParseEarlierMarker(std::span<const uint8_t> bytes) {
  Lines text(bytes);
  std::vector<std::string_view> lines;
  for (std::optional<std::string_view> line; (line = text.Next());) lines.push_back(*line);
  if (!text.AtEnd()) return std::nullopt;
  std::vector<CommitStep> steps;
  for (size_t i = 0; i < lines.size();) {
    if (i + 1 == lines.size() || lines[i].empty() || lines[i + 1].empty()) return std::nullopt;
    CommitStep& step = steps.emplace_back();
    step.made = step.kept = std::string(lines[i]);
    step.target = std::string(lines[i + 1]);
    i += 2;
    if (i < lines.size() && lines[i].starts_with("inode ")) {
      const std::optional<uint64_t> id = Number(lines[i].substr(6));
      if (!id) return std::nullopt;
      step.madeId = *id;
      ++i;
    }
  }
  if (steps.empty()) return std::nullopt;
  return steps;
}

}  // namespace

std::string CommitMarkerText(const std::vector<CommitStep>& steps) {
  std::string text = std::string(kHeader) + "\n";
  for (const CommitStep& s : steps) {
    if (s.made.empty()) {
      text += "remove\ntarget " + Escaped(s.target) + "\nkept " + Escaped(s.kept) + "\n";
    } else {
      text += "put\nmade " + Escaped(s.made) + "\nmade-id " + std::to_string(s.madeId) +
              "\ntarget " + Escaped(s.target) + "\n";
    }
    text += "old-id " + std::to_string(s.oldId) + "\n";
  }
  return text + "end " + std::to_string(steps.size()) + "\n";
}

std::optional<std::vector<CommitStep>> ParseCommitMarker(std::span<const uint8_t> bytes) {
  Lines lines(bytes);
  const std::optional<std::string_view> header = lines.Next();
  if (!header) return std::nullopt;
  if (*header != kHeader) return ParseEarlierMarker(bytes);
  std::vector<CommitStep> steps;
  for (;;) {
    const std::optional<std::string_view> kind = lines.Next();
    if (!kind) return std::nullopt;
    CommitStep step;
    std::optional<std::string> made, target, kept;
    std::optional<uint64_t> madeId, oldId;
    if (*kind == "put") {
      if (!(made = lines.Name("made")) || !(madeId = lines.Id("made-id")) ||
          !(target = lines.Name("target"))) {
        return std::nullopt;
      }
      kept = made;
    } else if (*kind == "remove") {
      if (!(target = lines.Name("target")) || !(kept = lines.Name("kept"))) return std::nullopt;
      madeId = 0;
    } else if (kind->starts_with("end ")) {
      if (Number(kind->substr(4)) != steps.size() || !lines.AtEnd() || steps.empty()) {
        return std::nullopt;
      }
      return steps;
    } else {
      return std::nullopt;
    }
    if (!(oldId = lines.Id("old-id"))) return std::nullopt;
    steps.push_back({made.value_or(""), *target, *kept, *madeId, *oldId});
  }
}

namespace {

std::mutex hookMutex;
std::function<void(size_t)> hook;

void CutOffPoint(size_t point) {
  std::function<void(size_t)> h;
  {
    const std::lock_guard<std::mutex> hold(hookMutex);
    h = hook;
  }
  if (h) h(point);
}

fs::path Folder(const fs::path& p) {
  return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

// The identity of the file a name stands for (the name itself, never what a link names); 0
// where there is none.
uint64_t IdOf(const fs::path& path) {
  std::error_code ec;
  const std::optional<sys::Status> st = sys::StatusOf(path, false, ec);
  return st ? st->stamp.id : 0;
}

std::string RandomSuffix() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
  return suffix;
}

fs::path HiddenName(const fs::path& target, const std::string& tag) {
  return Folder(target) / PathFromText(BesidePrefix(target, tag) + RandomSuffix());
}

Error StepError(const CommitStep& s, const fs::path& folder, const std::error_code& ec) {
  return Error(TR_TEXT("filesafe", "Cannot put the new file in place of \"%1\". %2"),
               folder / PathFromText(s.target), ec.message());
}

// The steps of one change, named from the marker's folder.
class Steps {
 public:
  Steps(fs::path marker, std::vector<CommitStep> steps)
      : marker_(std::move(marker)), folder_(Folder(marker_)), steps_(std::move(steps)) {}

  // Renames last only once the folders they were made in are on the disk.
  void FlushFolders() const {
    std::vector<fs::path> folders{folder_};
    for (const CommitStep& s : steps_) {
      const fs::path f = Folder(Path(s.target));
      if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
    }
    for (const fs::path& f : folders) sys::FlushFolder(f);
  }

  void Make() {
    for (size_t i = 0; i < steps_.size(); ++i) {
      try {
        MakeStep(steps_[i]);
      } catch (const std::exception& e) {
        Refused(i, e);
      }
      CutOffPoint(i + 1);
    }
    for (const CommitStep& s : steps_) {
      if (!Done(s)) {
        FlushFolders();
        throw Error(TR_TEXT("filesafe",
                            "The new file of \"%1\" was not put in place; the change is finished "
                            "the next time the file is opened"),
                    Path(s.target));
      }
    }
    // Each kept name now holds an old file, or nothing.
    std::error_code ec;
    for (const CommitStep& s : steps_) {
      if (!s.made.empty() && s.madeId == 0) continue;  // an earlier writer's: nothing kept
      sys::Remove(Path(s.kept), ec);
    }
    FlushFolders();
    sys::Remove(marker_, ec);
    FlushFolders();
    CutOffPoint(steps_.size() + 1);
  }

 private:
  fs::path Path(const std::string& name) const { return folder_ / PathFromText(name); }

  bool Done(const CommitStep& s) const {
    const uint64_t target = IdOf(Path(s.target));
    if (s.made.empty()) return target == 0 || target != s.oldId;
    if (s.madeId == 0) return target != 0 && IdOf(Path(s.made)) == 0;
    return target == s.madeId;
  }

  void MakeStep(const CommitStep& s) const {
    if (Done(s)) return;
    std::error_code ec;
    const fs::path target = Path(s.target);
    if (s.made.empty()) {
      if (!sys::MoveOver(target, Path(s.kept), ec)) throw StepError(s, folder_, ec);
      return;
    }
    const fs::path made = Path(s.made);
    if (s.madeId != 0 && IdOf(made) != s.madeId) {
      throw Error(TR_TEXT("filesafe", "The new file \"%1\" is missing"), made);
    }
    // An exchange keeps the old file under the new one's name, so the step can be undone.
    if (s.madeId != 0 && IdOf(target) != 0) {
      if (sys::Exchange(made, target, ec)) return;
      if (!sys::IsUnsupported(ec)) throw StepError(s, folder_, ec);
      ec.clear();
    }
    if (!sys::MoveOver(made, target, ec)) throw StepError(s, folder_, ec);
  }

  // Whether a step made can be taken back, the old file being where the step left it.
  bool Undoable(const CommitStep& s) const {
    if (s.madeId == 0 && !s.made.empty()) return false;
    const uint64_t kept = IdOf(Path(s.kept));
    if (s.made.empty()) return IdOf(Path(s.target)) == 0 && kept == s.oldId;
    return s.oldId == 0 ? kept == 0 : kept == s.oldId;
  }

  // Step `failed` cannot be made: the steps before it are taken back where all of them can
  // be, and the change is left to be finished otherwise.
  [[noreturn]] void Refused(size_t failed, const std::exception& e) const {
    bool undoable = true;
    for (size_t i = 0; i < failed; ++i)
      undoable = undoable && (!Done(steps_[i]) || Undoable(steps_[i]));
    if (!undoable) {
      FlushFolders();
      throw Error(TR_TEXT("filesafe",
                          "%1; the files are part changed, and the change is finished the next "
                          "time they are opened"),
                  MessageOf(e));
    }
    try {
      for (size_t i = failed; i-- > 0;) {
        if (Done(steps_[i])) UndoStep(steps_[i]);
      }
    } catch (const std::exception&) {
      FlushFolders();
      throw Error(TR_TEXT("filesafe", "%1; undoing it failed too"), MessageOf(e));
    }
    std::error_code ec;
    for (const CommitStep& s : steps_) {
      if (!s.made.empty() && IdOf(Path(s.made)) == s.madeId) sys::Remove(Path(s.made), ec);
    }
    FlushFolders();
    sys::Remove(marker_, ec);
    FlushFolders();
    throw Error(TR_TEXT("filesafe", "%1; the change was undone and the files are as they were"),
                MessageOf(e));
  }

  void UndoStep(const CommitStep& s) const {
    std::error_code ec;
    const fs::path target = Path(s.target), kept = Path(s.kept);
    bool undone;
    if (s.made.empty()) {
      undone = sys::MoveOver(kept, target, ec);  // the removed file back
    } else if (s.oldId != 0) {
      undone = sys::Exchange(kept, target, ec);  // the old file back, the new one beside
    } else {
      undone = sys::MoveOver(target, kept, ec);  // the new file back beside, nothing there
    }
    if (!undone) throw StepError(s, folder_, ec);
  }

  fs::path marker_, folder_;
  std::vector<CommitStep> steps_;
};

// A name from the marker's folder: relative, and naming a file.
bool IsRelativeName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  const fs::path p = PathFromText(name);
  return p.is_relative() && !p.has_root_name() && p.filename() != "." && p.filename() != ".." &&
         !p.filename().empty();
}

// The marker is written whole under this name's start first, so that what a writer killed
// meanwhile leaves is known by its name.
std::string MarkerDraftPrefix(const fs::path& marker) {
  return PathText(marker.filename()) + ".new-";
}

void PutMarker(const fs::path& marker, const std::string& text) {
  std::error_code ec;
  fs::path draft;
  sys::Native file = sys::kNone;
  for (int attempt = 0; attempt < 8 && file == sys::kNone; ++attempt) {
    draft = Folder(marker) / PathFromText(MarkerDraftPrefix(marker) + RandomSuffix());
    ec.clear();
    file = sys::CreateNew(draft, nullptr, ec);
    if (file == sys::kNone && !sys::IsExisting(ec)) break;
  }
  bool written =
      file != sys::kNone &&
      sys::WriteAt(file, 0, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, ec) &&
      sys::Flush(file, false, ec);
  std::error_code closing;
  if (file != sys::kNone && !sys::Close(file, closing) && written) {
    written = false;
    ec = closing;
  }
  if (!written || !sys::MoveOver(draft, marker, ec)) {
    std::error_code ignored;
    if (file != sys::kNone) sys::Remove(draft, ignored);
    throw Error(TR_TEXT("filesafe", "Cannot begin the change: cannot write \"%1\". %2"), marker,
                ec.message());
  }
  sys::FlushFolder(Folder(marker));
}

}  // namespace

void SetCommitHook(std::function<void(size_t)> h) {
  const std::lock_guard<std::mutex> hold(hookMutex);
  hook = std::move(h);
}

void Commit::Put(const fs::path& made, const fs::path& target) {
  made_.push_back(made);
  targets_.push_back(target);
}

void Commit::Remove(const fs::path& target) {
  made_.emplace_back();
  targets_.push_back(target);
}

void Commit::Run() {
  const fs::path folder = Folder(marker_);
  std::vector<CommitStep> steps;
  const auto dropNewFiles = [&] {
    std::error_code ec;
    for (const fs::path& made : made_) {
      if (!made.empty()) sys::Remove(made, ec);
    }
  };
  try {
    if (CommitPending(marker_)) {
      throw Error(TR_TEXT("filesafe", "An earlier change of these files is not finished (\"%1\")"),
                  marker_);
    }
    // Names from the marker's folder, with the links of the folders on the way followed.
    // (never of the file itself: a step replaces or removes the name it is given).
    const auto resolved = [](const fs::path& p) {
      std::error_code ec;
      const fs::path whole = fs::absolute(p, ec);
      const fs::path parent = fs::weakly_canonical(whole.parent_path(), ec);
      return ec ? whole : parent / whole.filename();
    };
    const fs::path from = resolved(folder / "marker").parent_path();
    const auto name = [&](const fs::path& p) {
      return PathText(resolved(p).lexically_relative(from));
    };
    for (size_t i = 0; i < targets_.size(); ++i) {
      if (!made_[i].empty() && Folder(resolved(made_[i])) != Folder(resolved(targets_[i]))) {
        throw std::logic_error("a commit's new file lies beside its target");
      }
      CommitStep s;
      s.target = name(targets_[i]);
      s.oldId = IdOf(targets_[i]);
      if (made_[i].empty()) {
        if (s.oldId == 0) continue;  // nothing to remove
        s.kept = name(HiddenName(targets_[i], "removed"));
      } else {
        s.made = s.kept = name(made_[i]);
        s.madeId = IdOf(made_[i]);
        if (s.madeId == 0)
          throw Error(TR_TEXT("filesafe", "The new file \"%1\" is missing"), made_[i]);
      }
      steps.push_back(s);
    }
    if (steps.empty()) return;
    PutMarker(marker_, CommitMarkerText(steps));
  } catch (...) {
    dropNewFiles();
    throw;
  }
  CutOffPoint(0);
  Steps(marker_, std::move(steps)).Make();
}

bool CommitPending(const fs::path& marker) {
  std::error_code ec;
  return sys::StatusOf(marker, false, ec).has_value();
}

void RecoverCommit(const fs::path& marker,
                   const std::function<bool(const std::string& name)>& mayTarget) {
  // A marker's draft belongs to a writer that died before its change began.
  const std::string draft = MarkerDraftPrefix(marker);
  std::error_code ec;
  for (fs::directory_iterator it(Folder(marker), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (PathText(it->path().filename()).starts_with(draft)) sys::Remove(it->path(), ignored);
  }
  if (!CommitPending(marker)) return;
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(marker);
  } catch (const std::exception& e) {
    throw Error(TR_TEXT("filesafe", "Cannot finish the change begun in \"%1\": %2"), marker,
                MessageOf(e));
  }
  std::optional<std::vector<CommitStep>> steps = ParseCommitMarker(bytes);
  const std::string markerName = PathText(marker.filename());
  const auto fits = [&](const CommitStep& s) {
    const auto isTarget = [&](const std::string& name) {
      for (const CommitStep& t : *steps) {
        if (t.target == name) return true;
      }
      return false;
    };
    // A new or kept file lies beside its target.
    return IsRelativeName(s.target) && IsRelativeName(s.kept) &&
           (s.made.empty() || s.made == s.kept) &&
           PathFromText(s.kept).parent_path() == PathFromText(s.target).parent_path() &&
           mayTarget(s.target) && !isTarget(s.kept) && s.kept != markerName &&
           s.target != markerName;
  };
  bool valid = steps.has_value();
  for (size_t i = 0; valid && i < steps->size(); ++i) valid = fits((*steps)[i]);
  if (!valid) {
    throw Error(TR_TEXT("filesafe",
                        "Cannot finish the change begun in \"%1\": it is damaged or names files "
                        "that are not its own. Restore the files from a backup, then remove it"),
                marker);
  }
  Steps(marker, std::move(*steps)).Make();
}

}  // namespace filesafe
