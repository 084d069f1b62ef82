#include "CropFiles.h"

#include <algorithm>
#include <utility>

#include "CropText.h"
#include "PathText.h"
#include "System.h"

namespace crop {

namespace fs = std::filesystem;

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
std::string Lower(std::string text) {
  for (char& c : text) c = Lower(c);
  return text;
}

// Compares names letter case aside (ASCII letters; the other characters in code-point order,
// which UTF-8's byte order is).
int CompareIgnoringCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = Lower(a[i]), y = Lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The text after the last '.' of the file name, empty without one.
std::string Suffix(const fs::path& path) {
  const std::string name = filesafe::PathText(path.filename());
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

}  // namespace

TPictureKind PictureKindOf(const fs::path& path) {
  const std::string extension = Suffix(path);
  const std::string kind = Lower(extension);
  if (kind == "emf" || kind == "wmf") {
    throw TCropError(
        CROP_TEXT("AutoUnit",
                  "Metafile pictures (.emf, .wmf) cannot be opened here: only bitmaps and icons"));
  }
  if (kind != "bmp" && kind != "dib" && kind != "ico") {
    throw TCropError(CROP_TEXT("AutoUnit", "Unknown picture file extension (.%1)"), {extension});
  }
  return kind == "ico" ? TPictureKind::Icon : TPictureKind::Bitmap;
}

std::vector<uint8_t> ReadFileBytes(const fs::path& path) {
  std::error_code ec;
  std::vector<uint8_t> bytes;
  filesafe::sys::CloseAtEnd file{
      filesafe::sys::OpenExisting(path, filesafe::sys::Access::Read, ec)};
  if (file.file != filesafe::sys::kNone) {
    if (const auto status = filesafe::sys::StatusOfOpen(file.file, ec)) {
      if (status->folder) ec = std::make_error_code(std::errc::is_a_directory);
    }
  }
  // Read in pieces to the end: the size a device or a growing file gives is no promise.
  for (uint64_t at = 0; !ec && file.file != filesafe::sys::kNone;) {
    bytes.resize(at + (1u << 20));
    const size_t got = filesafe::sys::ReadAt(file.file, at, {bytes.data() + at, 1u << 20}, ec);
    at += got;
    bytes.resize(at);
    if (got == 0) break;
  }
  if (ec || file.file == filesafe::sys::kNone) {
    throw TCropError(CROP_TEXT("AutoUnit", "Cannot open file \"%1\". %2"),
                     {filesafe::PathText(path), ec.message()});
  }
  return bytes;
}

TPicture LoadBitmapFile(const fs::path& path) {
  if (PictureKindOf(path) == TPictureKind::Icon) {
    // The window reads icons through Qt; the core has no reader of its own for them.
    throw TCropError("Icon pictures (.ico) are read by the window only");
  }
  return ReadBitmap(ReadFileBytes(path));
}

std::array<TFoundFolder, kActionFolderCount> FindActionFolders(const fs::path& root) {
  std::array<TFoundFolder, kActionFolderCount> found;
  std::vector<std::string> folders;  // the root's folders, listed once
  std::error_code ec;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) folders.push_back(filesafe::PathText(it->path().filename()));
  }
  for (int k = 0; k < kActionFolderCount; ++k) {
    const std::string wanted = kActionFolders[k].folder;
    // The name exactly, else as the folder spells it (where the file system ignores letter
    // case too, the name shown is then the folder's own).
    found[k] = {wanted, std::find(folders.begin(), folders.end(), wanted) != folders.end()};
    for (size_t i = 0; i < folders.size() && !found[k].exists; ++i) {
      if (CompareIgnoringCase(folders[i], wanted) == 0) found[k] = {folders[i], true};
    }
  }
  return found;
}

std::vector<TListedBitmap> ListBitmaps(const fs::path& folder) {
  std::vector<TListedBitmap> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = filesafe::PathText(it->path().filename());
    if (name.size() >= 4 && Lower(name.substr(name.size() - 4)) == ".bmp") {
      out.push_back({Lower(name), name});
    }
  }
  // In name order, letter case aside, as the folders' owners see them listed on Windows.
  std::sort(out.begin(), out.end(), [](const TListedBitmap& a, const TListedBitmap& b) {
    const int c = CompareIgnoringCase(a.fileName, b.fileName);
    return c != 0 ? c < 0 : a.fileName < b.fileName;
  });
  return out;
}

namespace {
// What waits for a flush before it is worth one: enough files or bytes that the flush's cost
// is spread thin, few enough that a stop or a crash loses little work.
constexpr size_t kBatchFiles = 64;
constexpr size_t kBatchBytes = 32u << 20;
}  // namespace

TSaveBatch::TSaveBatch(Failed failed)
    : queue_(kBatchFiles, kBatchBytes), failed_(std::move(failed)) {}

void TSaveBatch::Add(std::span<const uint8_t> bytes, const fs::path& path,
                     std::function<void()> done) {
  try {
    queue_.Add(path, bytes, [this, path, done = std::move(done)](const filesafe::Message& error) {
      if (error.empty()) {
        done();
      } else {
        failed_(path, error);
      }
    });
  } catch (const std::runtime_error& e) {
    Flush();  // the files before it are reported first, in their order
    failed_(path, filesafe::MessageOf(e));
  }
}

void TSaveBatch::Flush() {
  queue_.Finish();
}

}  // namespace crop
