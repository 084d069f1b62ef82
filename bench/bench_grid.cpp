// Painting one page of the thumbnail grid of a 100,000-entry library: the first time, when
// every visible entry is decoded, and again from the thumbnail cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <filesystem>
#include <memory>

#include "LibraryBuilder.h"
#include "ThumbnailGrid.h"
#include "mywil.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 100000;

// Sprites of 16 to 64 pixels a side, in a scratch folder removed when the program ends.
struct GridFixture {
  GridFixture() : folder(fs::temp_directory_path() / ("ardentry-grid-" + std::to_string(getpid()))) {
    fs::create_directories(folder);
    fixtures::RawLibrary lib;
    lib.entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
      const int16_t w = int16_t(16 + 4 * (i % 13)), h = int16_t(16 + 3 * (i % 17));
      lib.entries.push_back({w, h, 0, 0, std::vector<uint8_t>(size_t(w) * h, uint8_t(i))});
    }
    fixtures::WriteRawLibrary(folder / "grid.wil", lib);
    wil.FileName = (folder / "grid.wil").string();
    wil.Open();
    model = std::make_unique<TThumbnailModel>(wil);
    model->Reset();
    view.setModel(model.get());
    view.setItemDelegate(new TThumbnailDelegate(&view));
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.horizontalHeader()->setDefaultSectionSize(TThumbnailModel::kCellSize);
    view.verticalHeader()->setDefaultSectionSize(TThumbnailModel::kCellSize);
    // One page as the editor shows it: six columns, three rows and a part.
    view.resize(6 * TThumbnailModel::kCellSize + 20, 225);
    view.show();
    view.scrollTo(model->index(kEntries / TThumbnailModel::kColumns / 2, 0));
  }
  ~GridFixture() { fs::remove_all(folder); }

  void PaintPage() {
    view.viewport()->render(&page);
    benchmark::DoNotOptimize(page.constBits());
  }

  fs::path folder;
  imagelib::TWIL wil;
  std::unique_ptr<TThumbnailModel> model;
  QTableView view;
  QImage page{6 * TThumbnailModel::kCellSize + 20, 225, QImage::Format_ARGB32_Premultiplied};
};

GridFixture& Grid() {
  static GridFixture grid;
  return grid;
}

void BM_GridPageFirstPaint(benchmark::State& state) {
  GridFixture& grid = Grid();
  for (auto _ : state) {
    state.PauseTiming();
    grid.model->DropThumbnails();
    state.ResumeTiming();
    grid.PaintPage();
  }
}
BENCHMARK(BM_GridPageFirstPaint)->Unit(benchmark::kMicrosecond);

void BM_GridPageCachedPaint(benchmark::State& state) {
  GridFixture& grid = Grid();
  grid.PaintPage();
  for (auto _ : state) grid.PaintPage();
}
BENCHMARK(BM_GridPageCachedPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
