#include "ImportRange.h"

#include "EntryPicture.h"
#include "FileNames.h"
#include "MadeAhead.h"
#include "PathText.h"

namespace libedit {

namespace fs = std::filesystem;
using namespace imagelib;

namespace {

// A picture as an import takes it: one that cannot be read, or has no pixels, is one black
// pixel, which becomes a 4 x 1 black entry.
struct ImportedPicture {
  TDIB picture;
  bool unreadable = false;
};
ImportedPicture LoadOrBlack(const fs::path& file, imagelib::ForeignPictureReader readForeign) {
  ImportedPicture loaded;
  try {
    if (readForeign) {
      loaded.picture = imagelib::LoadPictureFile(file, readForeign);
    } else {
      loaded.picture.LoadFromFile(file);
    }
  } catch (const std::exception&) {
    loaded.picture.Clear();
  }
  if (loaded.picture.Empty()) {
    loaded.unreadable = true;
    loaded.picture.Resize(1, 1, 24);  // black
  }
  return loaded;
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

// The entry pictures of bitmap files in the library's own pixel format, made ahead on several
// threads; each file that cannot be read is named in the result as its entry is taken.
class EntriesOf {
 public:
  EntriesOf(const TWIL& wil, std::vector<fs::path> files, ImportResult& result,
            imagelib::ForeignPictureReader readForeign)
      : files_(std::move(files)),
        result_(result),
        format_(wil.PixelFormat()),
        made_(wil.PaletteTable(), files_.size(),
              [this, readForeign](size_t k, NearestColor& nearest) {
                ImportedPicture loaded = LoadOrBlack(files_[k], readForeign);
                loaded.picture =
                    PrepareEntryPicture(loaded.picture, format_, nearest.Table(), &nearest);
                return loaded;
              }) {}
  TDIB Take(int k) {
    ImportedPicture made = made_.Take();
    if (made.unreadable) result_.unreadable.push_back(filesafe::PathText(files_[size_t(k)]));
    return std::move(made.picture);
  }

 private:
  const std::vector<fs::path> files_;
  ImportResult& result_;
  const int format_;
  MadeAhead<ImportedPicture> made_;  // last: its threads end before the rest
};

TDIB EntryPictureFor(const TWIL& wil, const TDIB& picture) {
  return PrepareEntryPicture(picture, wil.PixelFormat(), wil.PaletteTable());
}

// Offsets of each picture, all read before anything is written.
std::vector<OffsetPair> OffsetsOf(const fs::path& folder, const std::vector<fs::path>& pictures,
                                  const std::optional<OffsetPair>& same) {
  if (same) return std::vector<OffsetPair>(pictures.size(), *same);
  const OffsetFiles files(folder);
  std::vector<OffsetPair> out;
  for (const fs::path& picture : pictures) out.push_back(files.Read(picture));
  return out;
}

std::vector<fs::path> ListPictures(const fs::path& folder, bool withPng) {
  try {
    return PictureList(folder, withPng);
  } catch (const std::exception& e) {
    throw filesafe::Error(TR_TEXT("libedit", "The folder \"%1\" cannot be listed: %2"), folder,
                          filesafe::MessageOf(e));
  }
}

}  // namespace

ImportResult ImportPicturesWithOffsets(TWIL& wil, const fs::path& folder, ImportMethod method,
                                       int start, int end, std::optional<OffsetPair> sameOffsets,
                                       const Progress& progress, const std::atomic<bool>* stop,
                                       imagelib::ForeignPictureReader readForeign) {
  return Guarded([&](ImportResult& result) {
    wil.CheckChangeable();
    std::vector<fs::path> pictures = ListPictures(folder, readForeign != nullptr);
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
    EntriesOf entries(wil, pictures, result, readForeign);
    change.entry = [&](int k) { return TNewEntry{entries.Take(k), offsets[k].x, offsets[k].y}; };
    change.progress = progress;
    change.stop = stop;
    wil.RewriteRange(change);
    result.entries = int(pictures.size());
  });
}

ImportResult ImportPicturesOnly(TWIL& wil, const fs::path& folder, int start, int end,
                                const Progress& progress, const std::atomic<bool>* stop,
                                imagelib::ForeignPictureReader readForeign) {
  return Guarded([&](ImportResult& result) {
    wil.CheckChangeable();
    CheckPictureCount(ListPictures(folder, readForeign != nullptr).size(), start, end, folder,
                      result);
    const FolderNames names(folder);
    std::vector<fs::path> files;
    for (int k = start; k <= end; ++k) {
      fs::path file = names.Find(EntryFileName(k, ".bmp"));
      // An export as PNG comes back as PNG, where the program reads it.
      std::error_code ec;
      if (readForeign && !fs::exists(file, ec)) {
        const fs::path png = names.Find(EntryFileName(k, ".png"));
        if (fs::exists(png, ec)) file = png;
      }
      files.push_back(file);
    }
    EntriesOf entries(wil, std::move(files), result, readForeign);
    TRangeRewrite change;
    change.kind = TRangeKind::Repicture;
    change.start = start;
    change.end = end;
    change.entry = [&](int k) { return TNewEntry{entries.Take(k)}; };
    change.progress = progress;
    change.stop = stop;
    wil.RewriteRange(change);
    result.entries = end - start + 1;
  });
}

int CountOffsetFiles(const fs::path& folder, int start, int end) {
  const FolderNames names(folder);
  int found = 0;
  for (int k = start; k <= end; ++k) {
    std::error_code ec;
    found += fs::exists(names.Find(EntryFileName(k, ".txt")), ec) ? 1 : 0;
  }
  return found;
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
        const bool found = fs::exists(file, ec);
        offsets.push_back(found ? ReadOffsetFile(file) : OffsetPair{});
        result.offsetFiles += found ? 1 : 0;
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
    change.entry = [&](int) { return TNewEntry{EntryPictureFor(wil, picture), x, y}; };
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
    const TDIB blank = EntryPictureFor(wil, black);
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
