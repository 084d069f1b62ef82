#include "UndoLayout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ByteIO.h"

namespace libedit {

using imagelib::TWIL;

namespace {

std::vector<uint8_t> ReadBytes(const imagelib::FileStream& file, uint64_t at, uint64_t length) {
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  if (file.ReadAt(at, bytes.data(), bytes.size()) != bytes.size()) {
    throw std::runtime_error("the library could not be read");
  }
  return bytes;
}

// FNV-1a: a change another program made since is what it must tell, not an adversary.
void Mix(uint64_t& hash, const std::vector<uint8_t>& bytes) {
  for (uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
}

}  // namespace

EntryBytes EntryBytesOf(TWIL& wil, int32_t slot) {
  const imagelib::FileStream& file = wil.DataFile();
  const int32_t at = wil.EntryOffsets().at(size_t(slot));
  EntryBytes e;
  e.header = wil.OffSet == 4 ? 12 : 8;
  const uint64_t size = file.Size();
  if (at < 0 || uint64_t(at) + e.header > size) {
    throw std::runtime_error("entry " + std::to_string(slot) + " cannot be read whole");
  }
  e.at = uint64_t(at);
  const std::vector<uint8_t> header = ReadBytes(file, e.at, 4);
  const int w = filesafe::LoadI16(header.data()), h = filesafe::LoadI16(header.data() + 2);
  e.length = e.header + (w > 0 && h > 0 ? uint64_t(w) * uint64_t(h) * wil.BytesPerPixel() : 0);
  if (e.at + e.length > size) {
    throw std::runtime_error("entry " + std::to_string(slot) + " cannot be read whole");
  }
  return e;
}

std::vector<uint8_t> RecordBytes(TWIL& wil, int32_t slot) {
  const EntryBytes e = EntryBytesOf(wil, slot);
  return ReadBytes(wil.DataFile(), e.at, e.length);
}

std::vector<uint8_t> IndexBytes(const TWIL& wil) {
  const auto index =
      imagelib::FileStream::Open(wil.IndexFileName(), imagelib::FileStream::Mode::ReadOnly);
  return ReadBytes(index, 0, index.Size());
}

LayoutSketch Sketch(TWIL& wil, int32_t first, int32_t count, bool pixelsKept, size_t budget) {
  // The bytes each kept slot covers; what no kept slot covers is held.
  struct Run {
    uint64_t begin, end;
    int32_t slot;
    uint64_t skip;
  };
  std::vector<Run> runs;
  for (int32_t i = 0; i < wil.ListedCount(); ++i) {
    const bool inRange = i >= first && i < first + count;
    const EntryBytes e = EntryBytesOf(wil, i);
    if (inRange && !pixelsKept) continue;
    const uint64_t skip = inRange ? e.header : 0;
    if (e.length > skip) runs.push_back({e.at + skip, e.at + e.length, i, skip});
  }
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
  });

  LayoutSketch sketch;
  sketch.index = IndexBytes(wil);
  const imagelib::FileStream& file = wil.DataFile();
  const auto hold = [&](uint64_t from, uint64_t to) {
    if (to <= from) return;
    if (sketch.bytes.size() + sketch.index.size() + (to - from) > budget) {
      throw std::length_error("too large to keep");
    }
    const std::vector<uint8_t> bytes = ReadBytes(file, from, to - from);
    sketch.bytes.insert(sketch.bytes.end(), bytes.begin(), bytes.end());
    sketch.pieces.push_back({-1, 0, to - from});
  };
  uint64_t at = 0;
  for (const Run& r : runs) {
    if (r.end <= at) continue;  // within bytes another slot covers
    const uint64_t begin = std::max(r.begin, at);
    hold(at, begin);
    sketch.pieces.push_back({r.slot, r.skip + (begin - r.begin), r.end - begin});
    at = r.end;
  }
  hold(at, file.Size());
  return sketch;
}

imagelib::TLibraryImage Resolve(LayoutSketch sketch, std::span<const int32_t> offsets,
                                uint64_t fileSize, const std::function<int32_t(int32_t)>& toOther) {
  imagelib::TLibraryImage image;
  image.bytes = std::move(sketch.bytes);
  image.index = std::move(sketch.index);
  for (const LayoutSketch::Piece& p : sketch.pieces) {
    imagelib::TLibraryImage::Piece q{p.slot < 0, 0, p.length};
    if (!q.own) {
      const int32_t j = toOther(p.slot);
      if (j < 0 || size_t(j) >= offsets.size() || offsets[size_t(j)] < 0 ||
          uint64_t(offsets[size_t(j)]) + p.skip + p.length > fileSize) {
        throw std::runtime_error("the entries kept are not where the change left them");
      }
      q.from = uint64_t(offsets[size_t(j)]) + p.skip;
    }
    // Entries that lie together in both states are one run.
    auto& data = image.data;
    if (!data.empty() && data.back().own == q.own &&
        (q.own || data.back().from + data.back().length == q.from)) {
      data.back().length += q.length;
    } else {
      data.push_back(q);
    }
  }
  return image;
}

uint64_t Fingerprint(TWIL& wil, int32_t first, int32_t count) {
  uint64_t hash = 0xcbf29ce484222325ull;
  Mix(hash, IndexBytes(wil));
  for (int32_t i = first; i < first + count; ++i) Mix(hash, RecordBytes(wil, i));
  return hash;
}

}  // namespace libedit
