// Decoding one entry of each layout, and reading a bitmap, on small generated files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "LibraryBuilder.h"
#include "mywil.h"

using namespace fixtures;
namespace fs = std::filesystem;

namespace {

// A scratch folder for the generated files, removed when the program ends.
struct ScratchFolder {
  // The process id in the name keeps two runs at the same time out of each other's files.
  ScratchFolder()
      : path(fs::temp_directory_path() / ("ardentry-bench-" + std::to_string(getpid()))) {
    fs::create_directories(path);
  }
  ~ScratchFolder() { fs::remove_all(path); }
  fs::path path;
};

fs::path Folder() {
  // Built on the first call and destroyed at program exit, so the benchmarks share one folder and
  // it outlives each of them.
  static const ScratchFolder folder;
  return folder.path;
}

// Opening happens before the timed loop, so only decoding is measured. The library must hold at
// least one entry, or the modulo below divides by zero.
void DecodeAll(benchmark::State& state, const fs::path& library) {
  imagelib::TWIL wil;
  wil.FileName = library.string();
  wil.Open();
  int32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(wil.DecodeEntry(i).PixelBuffer());
    // Wraps to the first entry after the last; with one entry, (0 + 1) % 1 keeps i at 0.
    i = (i + 1) % wil.ImageCount;
  }
}

void BM_DecodeRaw8(benchmark::State& state) {
  const fs::path p = Folder() / "raw8.wil";
  WriteRawLibrary(p, {.entries = {{128, 128, 0, 0, std::vector<uint8_t>(128 * 128, 7)}}});
  DecodeAll(state, p);
}
BENCHMARK(BM_DecodeRaw8);

void BM_DecodeRleRows(benchmark::State& state) {
  const fs::path p = Folder() / "rle.wil";
  std::vector<std::vector<uint16_t>> rows(128, std::vector<uint16_t>(128, 0x1234));
  WriteRleLibrary(p, {{.width = 128, .height = 128, .stream = RleStream(rows, true)}});
  DecodeAll(state, p);
}
BENCHMARK(BM_DecodeRleRows);

void BM_LoadBmp24(benchmark::State& state) {
  // A row takes 256 * 3 = 768 bytes, already a multiple of 4, so the pixels need no row padding.
  const auto bytes = Bmp(
      {.width = 256, .height = 256, .depth = 24, .pixels = std::vector<uint8_t>(256 * 256 * 3, 9)});
  for (auto _ : state) {
    imagelib::TDIB dib;
    dib.LoadFromBytes(bytes);
    benchmark::DoNotOptimize(dib.PixelBuffer());
  }
}
BENCHMARK(BM_LoadBmp24);

}  // namespace
