#include "UndoJournal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "ByteIO.h"
#include "LibraryRewrite.h"
#include "RangeRewrite.h"
#include "WilFormat.h"

namespace libedit {

using imagelib::TDecodeStatus;
using imagelib::TRangeKind;
using imagelib::TRangeRewrite;
using imagelib::TWIL;

imagelib::TDIB UndoJournal::Entry::Picture(int bitDepth) const {
  imagelib::TDIB picture;
  if (width == 0) return picture;
  picture.ResizeForOverwrite(width, height, bitDepth);
  if (picture.ImageSize() != pixels.size())
    throw std::logic_error("a kept entry's pixels do not fill its picture");
  std::copy(pixels.begin(), pixels.end(), picture.PixelBuffer());
  return picture;
}

size_t UndoJournal::Step::Bytes() const {
  size_t total = 0;
  for (const auto* entries : {&before, &after}) {
    for (const Entry& e : *entries) total += e.Bytes();
  }
  if (layouts) {
    for (const auto* image : {&layouts->before, &layouts->after}) {
      total += image->bytes.size() + image->index.size() +
               image->data.size() * sizeof(imagelib::TLibraryImage::Piece);
    }
  }
  return total;
}

bool UndoJournal::MayKeep(TWIL& wil, ChangeScope scope, int start, int count) const {
  size_t bytes = 0;
  const int end = std::min(start + count, wil.ListedCount());
  for (int i = std::max(start, 0); i < end; ++i) {
    // As Keep counts them: a picture holds at least its stored pixel bytes.
    if (scope != ChangeScope::Offsets) bytes += size_t(EntryBytesOf(wil, i).length);
    bytes += sizeof(Entry);
    if (bytes > memoryCap_) return false;
  }
  return true;
}

std::vector<UndoJournal::Entry> UndoJournal::Keep(TWIL& wil, ChangeScope scope, int start,
                                                  int count, size_t budget) {
  std::vector<Entry> kept;
  size_t bytes = 0;
  const imagelib::TEntryWalk walk(wil);
  for (int i = start; i < start + count; ++i) {
    Entry e;
    const imagelib::TDIB& picture = wil.DecodeEntry(i);
    // An entry that does not decode whole cannot be written back as it was.
    if (wil.LastDecodeStatus() != TDecodeStatus::Ok) {
      throw std::runtime_error("entry " + std::to_string(i) + " cannot be read whole");
    }
    if (scope != ChangeScope::Offsets && !picture.Empty()) {
      e.width = picture.Width();
      e.height = picture.Height();
      e.pixels.assign(picture.PixelBuffer(), picture.PixelBuffer() + picture.ImageSize());
    }
    e.x = int16_t(wil.px);
    e.y = int16_t(wil.py);
    // A change larger than the cap is not kept, and is not held in memory to find that out.
    bytes += e.Bytes();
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
    const Entry &a = entries[i], &b = found[i];
    if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height ||
        a.pixels != b.pixels) {
      return false;
    }
  }
  return true;
}

bool UndoJournal::PrintHolds(TWIL& wil, const Step& step, bool undo) {
  try {
    return Fingerprint(wil, step.start, undo ? step.written : step.replaced) ==
           (undo ? step.layouts->afterPrint : step.layouts->beforePrint);
  } catch (const std::exception&) {
    return false;
  }
}

UndoJournal::Files UndoJournal::FilesOf(const TWIL& wil) {
  return {filesafe::StampOf(wil.DataPath()), filesafe::StampOf(wil.IndexPath())};
}

bool UndoJournal::WrittenBackAlike(TWIL& wil, ChangeScope scope, int start,
                                   const std::vector<Entry>& entries) {
  // Bytes a rewrite leaves to line up blocks are in neither state's entries.
  if (imagelib::RewriteMayAlignTail(wil.DataFile())) return false;
  const int n = wil.ListedCount();
  const std::vector<int32_t>& offsets = wil.EntryOffsets();
  for (int i = 1; i < n; ++i) {
    if (offsets[size_t(i)] <= offsets[size_t(i) - 1]) return false;
  }
  // A rewrite ends the index with its table.
  const auto index = filesafe::StampOf(wil.IndexFileName());
  if (!index || index->size != 48 + uint64_t(wil.OffSet) + 4 * uint64_t(n)) return false;
  const uint64_t fileSize = wil.DataFile().Size();
  for (size_t k = 0; k < entries.size(); ++k) {
    const int i = start + int(k);
    const EntryBytes e = EntryBytesOf(wil, i);
    if (e.at + e.length != (i + 1 < n ? uint64_t(offsets[size_t(i) + 1]) : fileSize)) return false;
    if (scope == ChangeScope::Offsets) continue;  // its bytes stay; only X and Y are written
    const std::vector<uint8_t> stored = RecordBytes(wil, i);
    const Entry& p = entries[k];
    // A whole entry is written anew; a picture into the entry's own header.
    std::vector<uint8_t> written =
        scope == ChangeScope::Entries
            ? imagelib::EntryRecord(wil.OffSet == 4 ? 1 : 0, int16_t(p.width), int16_t(p.height),
                                    p.x, p.y, nullptr, 0)
            : std::vector<uint8_t>(stored.begin(), stored.begin() + ptrdiff_t(e.header));
    filesafe::StoreU16(written.data(), uint16_t(p.width));
    filesafe::StoreU16(written.data() + 2, uint16_t(p.height));
    written.insert(written.end(), p.pixels.begin(), p.pixels.end());
    if (written != stored) return false;
  }
  return true;
}

void UndoJournal::Drop(Dropped why) {
  // This change cannot be taken back, and neither can the ones before it, which refer to
  // the library as it was.
  done_.clear();
  undone_.clear();
  dropped_ = why;
}

void UndoJournal::Before(TWIL& wil, ChangeScope scope, int start, int count) {
  pending_.reset();
  layoutBefore_.reset();
  countBefore_ = wil.ListedCount();
  try {
    Step step;
    step.scope = scope;
    step.start = start;
    step.replaced = count;
    step.before = Keep(wil, scope, start, count, memoryCap_);
    // Run-length and .wis entries are encoded anew by every writer, so their bytes are not
    // kept: taking a change back writes its entries again, each decoding as it did.
    if (wil.FileType < 2 && !WrittenBackAlike(wil, scope, start, step.before)) {
      step.before.clear();  // the layout holds their bytes
      LayoutBefore layout;
      layout.sketch = Sketch(wil, start, count, scope == ChangeScope::Offsets, memoryCap_);
      const auto& offsets = wil.EntryOffsets();
      layout.offsets.assign(offsets.begin(), offsets.begin() + wil.ListedCount());
      layout.fileSize = wil.DataFile().Size();
      layout.print = Fingerprint(wil, start, count);
      layoutBefore_ = std::move(layout);
    }
    pending_ = std::move(step);
  } catch (const std::length_error&) {
    Drop(Dropped::TooLarge);
  } catch (const std::exception&) {
    Drop(Dropped::Unreadable);
  }
}

bool UndoJournal::KeepLayoutAfter(TWIL& wil, Step& step) {
  LayoutBefore before = std::move(*layoutBefore_);
  layoutBefore_.reset();
  const int start = step.start, replaced = step.replaced, written = step.written;
  try {
    Layouts layouts;
    const std::span<const int32_t> now(wil.EntryOffsets().data(), size_t(wil.ListedCount()));
    layouts.before = Resolve(std::move(before.sketch), now, wil.DataFile().Size(),
                             [=](int32_t i) { return i < start ? i : i - replaced + written; });
    layouts.after = Resolve(
        Sketch(wil, start, written, step.scope == ChangeScope::Offsets, memoryCap_), before.offsets,
        before.fileSize, [=](int32_t j) { return j < start ? j : j - written + replaced; });
    layouts.beforePrint = before.print;
    layouts.afterPrint = Fingerprint(wil, start, written);
    step.layouts = std::move(layouts);
    return true;
  } catch (const std::length_error&) {
    Drop(Dropped::TooLarge);
  } catch (const std::exception&) {
    Drop(Dropped::Unreadable);
  }
  return false;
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
  step.written = step.replaced + wil.ListedCount() - countBefore_;
  if (layoutBefore_) {
    if (!KeepLayoutAfter(wil, step)) return;
  } else {
    try {
      step.after = Keep(wil, step.scope, step.start, step.written, memoryCap_);
    } catch (const std::length_error&) {
      return Drop(Dropped::TooLarge);
    } catch (const std::exception&) {
      return Drop(Dropped::Unreadable);
    }
  }
  step.left = FilesOf(wil);
  // Too large to keep: the older ones cannot be reached past it.
  if (step.Bytes() > memoryCap_) return Drop(Dropped::TooLarge);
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
  change.entry = [&entries, depth = 8 * wil.BytesPerPixel()](int k) {
    const Entry& e = entries[size_t(k)];
    return imagelib::TNewEntry{e.Picture(depth), e.x, e.y};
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
  if (!wil.IsOpen() || FilesOf(wil) != step.left ||
      !(step.layouts ? PrintHolds(wil, step, undo) : StillHolds(wil, step, now))) {
    return {Outcome::ChangedElsewhere, {}};
  }
  Result result;
  try {
    if (step.layouts) {
      wil.RewriteFiles(undo ? step.layouts->before : step.layouts->after);
    } else {
      Write(wil, step.scope, step.start, int(now.size()), wanted);
    }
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
