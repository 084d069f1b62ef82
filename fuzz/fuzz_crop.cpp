// The cropper's path over any bytes as a bitmap: load, scan, crop, save over the file, and
// load again. The saved picture must read back as exactly the cropped one.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CropFiles.h"
#include "CropText.h"
#include "FileStream.h"
#include "Replace.h"

static std::filesystem::path WorkFile() {
  static const std::filesystem::path file = [] {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("ardentry-fuzz-crop-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir / "f.bmp";
  }();
  return file;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 2) return 0;
  const std::filesystem::path path = WorkFile();
  filesafe::WriteWholeFile(path, bytes + 2, size - 2);
  crop::TPicture picture;
  try {
    picture = crop::LoadBitmapFile(path);
  } catch (const crop::TCropError&) {
    return 0;  // refused: nothing else may happen
  }
  // Scans cost time a pixel; the huge pictures a few bytes claim are left out.
  if (picture.Empty() || int64_t(picture.Width()) * picture.Height() > (1 << 20)) return 0;
  const crop::TScan scan =
      crop::ScanBox(picture, std::to_string(int(bytes[0] % 8) - 2), bytes[1] % 7 - 1);
  if (!scan.box) return 0;
  crop::TPicture cropped;
  try {
    cropped = crop::CropToBox(picture, scan.box->first, scan.box->second);
  } catch (const crop::TCropError&) {
    return 0;
  }
  if (cropped.Empty()) return 0;
  filesafe::ReplaceFileContents(path, crop::BmpBytes(cropped));
  const crop::TPicture back = crop::LoadBitmapFile(path);
  if (back.Width() != cropped.Width() || back.Height() != cropped.Height()) std::abort();
  for (int y = 0; y < back.Height(); ++y) {
    for (int x = 0; x < back.Width(); ++x) {
      if (!(back.dib.PixelColor(x, y) == cropped.dib.PixelColor(x, y))) std::abort();
    }
  }
  return 0;
}
