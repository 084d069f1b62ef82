#include "ImportRange.h"

#include "EntryPicture.h"
#include "FileNames.h"
#include "PathText.h"

namespace libedit {

namespace fs = std::filesystem;
using namespace imagelib;

namespace {

// A picture as an import takes it: one that cannot be read, or has no pixels, is one black
// pixel, which becomes a 4 x 1 black entry.
TDIB LoadOrBlack(const fs::path& file, ImportResult& result) {
  TDIB picture;
  try {
    picture.LoadFromFile(file);
  } catch (const std::exception&) {
    picture.Clear();
  }
  if (picture.Empty()) {
    result.unreadable.push_back(filesafe::PathText(file));
    picture.Resize(1, 1, 24);  // black
  }
  return picture;
}

// Runs `body`, turning what stops it into the result.
template <typename Body>
ImportResult Guarded(Body body) {
  ImportResult result;
  try {
    body(result);
  } catch (const ERangeStopped& e) {
    result = ImportResult();
    result.ok = false;
    result.stopped = true;
    result.error = filesafe::MessageOf(e);
  } catch (const std::exception& e) {
    const ImportRefusal refusal = result.refusal;
    result = ImportResult();
    result.ok = false;
    result.refusal = refusal;
    result.error = filesafe::MessageOf(e);
  }
  return result;
}

// Refuses a range of `wanted` entries from a folder with fewer bitmaps.
void CheckPictureCount(size_t pictures, int start, int end, const fs::path& folder,
                       ImportResult& result) {
  const size_t wanted = size_t(std::max(end - start + 1, 0));
  if (pictures >= wanted) return;
  result.refusal = ImportRefusal::TooFewPictures;
  throw filesafe::Error(TR_TEXT("libedit",
                                "The folder \"%1\" holds %2 bitmaps, fewer than the "
                                "%3 entries of the range; nothing was written"),
                        folder, pictures, wanted);
}

// Entry pictures in the library's own pixel format.
class EntryMaker {
 public:
  explicit EntryMaker(const TWIL& wil) : wil_(wil), nearest_(wil.PaletteTable(), 256) {}
  TDIB operator()(const TDIB& picture) {
    return PrepareEntryPicture(picture, wil_.PixelFormat(), wil_.PaletteTable(), &nearest_);
  }

 private:
  const TWIL& wil_;
  NearestColor nearest_;
};

// Offsets of each picture, all read before anything is written.
std::vector<OffsetPair> OffsetsOf(const fs::path& folder, const std::vector<fs::path>& pictures,
                                  const std::optional<OffsetPair>& same) {
  if (same) return std::vector<OffsetPair>(pictures.size(), *same);
  const OffsetFiles files(folder);
  std::vector<OffsetPair> out;
  for (const fs::path& picture : pictures) out.push_back(files.Read(picture));
  return out;
}

std::vector<fs::path> ListPictures(const fs::path& folder) {
  try {
    return PictureList(folder);
  } catch (const std::exception& e) {
    throw filesafe::Error(TR_TEXT("libedit", "The folder \"%1\" cannot be listed: %2"), folder,
                          filesafe::MessageOf(e));
  }
}

}  // namespace

ImportResult ImportPicturesWithOffsets(TWIL& wil, const fs::path& folder, ImportMethod method,
                                       int start, int end, std::optional<OffsetPair> sameOffsets,
                                       const Progress& progress, const std::atomic<bool>* stop) {
  return Guarded([&](ImportResult& result) {
    wil.CheckChangeable();
    std::vector<fs::path> pictures = ListPictures(folder);
    TRangeRewrite change;
    if (method == ImportMethod::Number) {
      CheckPictureCount(pictures.size(), start, end, folder, result);
      pictures.resize(size_t(std::max(end - start + 1, 0)));
      change.kind = TRangeKind::Replace;
      change.start = start;
      change.end = end;
    } else {
      change.kind = TRangeKind::Insert;
      change.start = method == ImportMethod::AddToEnd ? wil.ImageCount : start;
      change.count = int(pictures.size());
    }
    const std::vector<OffsetPair> offsets = OffsetsOf(folder, pictures, sameOffsets);
    EntryMaker make(wil);
    change.entry = [&](int k) {
      return TNewEntry{make(LoadOrBlack(pictures[k], result)), offsets[k].x, offsets[k].y};
    };
    change.progress = progress;
    change.stop = stop;
    wil.RewriteRange(change);
    result.entries = int(pictures.size());
  });
}

ImportResult ImportPicturesOnly(TWIL& wil, const fs::path& folder, int start, int end,
                                const Progress& progress, const std::atomic<bool>* stop) {
  return Guarded([&](ImportResult& result) {
    wil.CheckChangeable();
    CheckPictureCount(ListPictures(folder).size(), start, end, folder, result);
    const FolderNames names(folder);
    EntryMaker make(wil);
    TRangeRewrite change;
    change.kind = TRangeKind::Repicture;
    change.start = start;
    change.end = end;
    change.entry = [&](int k) {
      return TNewEntry{make(LoadOrBlack(names.Find(EntryFileName(start + k, ".bmp")), result))};
    };
    change.progress = progress;
    change.stop = stop;
    wil.RewriteRange(change);
    result.entries = end - start + 1;
  });
}

ImportResult ImportOffsetsOnly(TWIL& wil, const fs::path& folder, int start, int end,
                               std::optional<OffsetPair> sameOffsets, const Progress& progress,
                               const std::atomic<bool>* stop) {
  return Guarded([&](ImportResult& result) {
    wil.CheckChangeable();
    if (start < 0 || end < start || end >= wil.ListedCount()) {
      throw filesafe::Error(TR_TEXT("libedit", "Entries %1..%2 are not in the library"), start,
                            end);
    }
    std::vector<OffsetPair> offsets;
    if (sameOffsets) {
      offsets.assign(size_t(end - start + 1), *sameOffsets);
    } else {
      const FolderNames names(folder);
      for (int k = start; k <= end; ++k) {
        const fs::path file = names.Find(EntryFileName(k, ".txt"));
        std::error_code ec;
        offsets.push_back(fs::exists(file, ec) ? ReadOffsetFile(file) : OffsetPair{});
      }
    }
    // One change under one lock: all offsets or none, and no other writer between entries.
    TRangeRewrite change;
    change.kind = TRangeKind::Reoffset;
    change.start = start;
    change.end = end;
    change.entry = [&](int k) { return TNewEntry{{}, offsets[k].x, offsets[k].y}; };
    change.progress = progress;
    change.stop = stop;
    wil.RewriteRange(change);
    result.entries = end - start + 1;
  });
}

ImportResult InsertPicture(TWIL& wil, int index, const TDIB& picture, int16_t x, int16_t y) {
  return Guarded([&](ImportResult& result) {
    wil.CheckChangeable();
    TRangeRewrite change;
    change.kind = TRangeKind::Insert;
    change.start = index;
    change.count = 1;
    change.entry = [&](int) { return TNewEntry{EntryMaker(wil)(picture), x, y}; };
    wil.RewriteRange(change);
    result.entries = 1;
  });
}

ImportResult RemoveRange(TWIL& wil, int start, int end, const Progress& progress,
                         const std::atomic<bool>* stop) {
  return Guarded([&](ImportResult& result) {
    TRangeRewrite change;
    change.kind = TRangeKind::Remove;
    change.start = start;
    change.end = end;
    change.progress = progress;
    change.stop = stop;
    wil.RewriteRange(change);
    result.entries = end - start + 1;
  });
}

ImportResult BlankRange(TWIL& wil, int start, int end, const Progress& progress,
                        const std::atomic<bool>* stop) {
  return Guarded([&](ImportResult& result) {
    wil.CheckChangeable();
    TDIB black;
    black.Resize(1, 1, 24);
    const TDIB blank = EntryMaker(wil)(black);
    TRangeRewrite change;
    change.kind = TRangeKind::Repicture;
    change.start = start;
    change.end = end;
    change.entry = [&](int) { return TNewEntry{blank}; };
    change.progress = progress;
    change.stop = stop;
    wil.RewriteRange(change);
    result.entries = end - start + 1;
  });
}

}  // namespace libedit
