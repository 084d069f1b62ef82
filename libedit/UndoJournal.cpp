#include "UndoJournal.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "RangeRewrite.h"

namespace libedit {

using imagelib::TDecodeStatus;
using imagelib::TRangeKind;
using imagelib::TRangeRewrite;
using imagelib::TWIL;

size_t UndoJournal::Step::Bytes() const {
  size_t total = 0;
  for (const auto* entries : {&before, &after}) {
    for (const Entry& e : *entries) total += e.picture.ImageSize() + sizeof(Entry);
  }
  return total;
}

std::vector<UndoJournal::Entry> UndoJournal::Keep(TWIL& wil, ChangeScope scope, int start,
                                                  int count, size_t budget) {
  std::vector<Entry> kept;
  size_t bytes = 0;
  const imagelib::TEntryWalk walk(wil);
  for (int i = start; i < start + count; ++i) {
    Entry e;
    e.picture = wil.DecodeEntry(i);
    // An entry that does not decode whole cannot be written back as it was.
    if (wil.LastDecodeStatus() != TDecodeStatus::Ok) {
      throw std::runtime_error("entry " + std::to_string(i) + " cannot be read whole");
    }
    if (scope == ChangeScope::Offsets) e.picture = {};
    e.x = int16_t(wil.px);
    e.y = int16_t(wil.py);
    // A change larger than the cap is not kept, and is not held in memory to find that out.
    bytes += e.picture.ImageSize() + sizeof(Entry);
    if (bytes > budget) throw std::length_error("too large to keep");
    kept.push_back(std::move(e));
  }
  return kept;
}

bool UndoJournal::StillHolds(TWIL& wil, const Step& step, const std::vector<Entry>& entries) {
  if (step.start + int(entries.size()) > wil.ListedCount()) return false;
  std::vector<Entry> found;
  try {
    found = Keep(wil, step.scope, step.start, int(entries.size()), SIZE_MAX);
  } catch (const std::exception&) {
    return false;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const imagelib::TDIB &a = entries[i].picture, &b = found[i].picture;
    if (entries[i].x != found[i].x || entries[i].y != found[i].y || a.Width() != b.Width() ||
        a.Height() != b.Height() || a.ImageSize() != b.ImageSize() ||
        (a.ImageSize() > 0 && std::memcmp(a.PixelBuffer(), b.PixelBuffer(), a.ImageSize()) != 0)) {
      return false;
    }
  }
  return true;
}

UndoJournal::Files UndoJournal::FilesOf(const TWIL& wil) {
  return {filesafe::StampOf(wil.FileName), filesafe::StampOf(wil.IndexFileName())};
}

void UndoJournal::Before(TWIL& wil, ChangeScope scope, int start, int count) {
  pending_.reset();
  countBefore_ = wil.ListedCount();
  try {
    Step step;
    step.scope = scope;
    step.start = start;
    step.before = Keep(wil, scope, start, count, memoryCap_);
    pending_ = std::move(step);
  } catch (const std::exception&) {
    // Not kept: this change cannot be taken back, and neither can the ones before it, which
    // refer to entries as they were.
    done_.clear();
    undone_.clear();
  }
}

void UndoJournal::After(TWIL& wil, const std::string& name) {
  undone_.clear();
  if (!pending_ || !wil.IsOpen()) return Abandon();
  wil.Close();
  wil.Open();
  if (!wil.IsOpen()) return Abandon();
  Step step = std::move(*pending_);
  pending_.reset();
  step.name = name;
  const int written = int(step.before.size()) + wil.ListedCount() - countBefore_;
  try {
    step.after = Keep(wil, step.scope, step.start, written, memoryCap_);
  } catch (const std::exception&) {
    done_.clear();
    return;
  }
  step.left = FilesOf(wil);
  if (step.Bytes() > memoryCap_) {
    done_.clear();  // too large to keep: the older ones cannot be reached past it
    return;
  }
  done_.push_back(std::move(step));
  Trim();
}

void UndoJournal::Trim() {
  size_t total = 0;
  for (const Step& s : done_) total += s.Bytes();
  while (!done_.empty() && (done_.size() > kMaxChanges || total > memoryCap_)) {
    total -= done_.front().Bytes();
    done_.pop_front();
  }
}

void UndoJournal::Write(TWIL& wil, ChangeScope scope, int start, int replaced,
                        const std::vector<Entry>& entries) {
  const int n = int(entries.size());
  if (scope == ChangeScope::Offsets && n == 1) {
    // One entry's offsets are written in place, as the X and Y buttons write them.
    wil.SetEntryX(start, entries[0].x);
    wil.SetEntryY(start, entries[0].y);
    return;
  }
  TRangeRewrite change;
  change.start = start;
  change.end = start + n - 1;
  if (scope == ChangeScope::Offsets) {
    change.kind = TRangeKind::Reoffset;
  } else if (scope == ChangeScope::Pictures) {
    change.kind = TRangeKind::Repicture;
  } else if (replaced == 0) {
    change.kind = TRangeKind::Insert;
    change.count = n;
  } else if (n == 0) {
    change.kind = TRangeKind::Remove;
    change.end = start + replaced - 1;
  } else {
    change.kind = TRangeKind::Replace;
  }
  change.entry = [&entries](int k) {
    const Entry& e = entries[size_t(k)];
    return imagelib::TNewEntry{e.picture, e.x, e.y};
  };
  wil.RewriteRange(change);
}

UndoJournal::Result UndoJournal::Move(TWIL& wil, std::deque<Step>& from, std::deque<Step>& to,
                                      bool undo) {
  if (from.empty()) return {Outcome::Nothing, {}};
  Step& step = from.back();
  const auto& now = undo ? step.after : step.before;
  const auto& wanted = undo ? step.before : step.after;
  // The files' stamps may not tell a write of the same size made within the clock's tick,
  // so the entries themselves must also be as the step left them.
  if (!wil.IsOpen() || FilesOf(wil) != step.left || !StillHolds(wil, step, now)) {
    return {Outcome::ChangedElsewhere, {}};
  }
  Result result;
  try {
    Write(wil, step.scope, step.start, int(now.size()), wanted);
  } catch (const std::exception& e) {
    result = {Outcome::Failed, filesafe::MessageOf(e)};
  }
  wil.Close();
  wil.Open();
  if (result.outcome == Outcome::Done) {
    step.left = FilesOf(wil);
    to.push_back(std::move(step));
    from.pop_back();
    // The library is again as the next step on this side left it.
    if (!from.empty()) from.back().left = to.back().left;
  }
  return result;
}

UndoJournal::Result UndoJournal::Undo(TWIL& wil) {
  return Move(wil, done_, undone_, true);
}

UndoJournal::Result UndoJournal::Redo(TWIL& wil) {
  return Move(wil, undone_, done_, false);
}

}  // namespace libedit
