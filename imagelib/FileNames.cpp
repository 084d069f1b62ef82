#include "FileNames.h"
#include "PathText.h"

#include <stdexcept>

#include "Message.h"

namespace imagelib {

namespace {
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
    if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
    if (x != y) return false;
  }
  return true;
}
}  // namespace

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return text;
}

std::filesystem::path FindIgnoringCase(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return path;
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string wanted = filesafe::PathText(path.filename());
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (EqualIgnoringCase(filesafe::PathText(entry.path().filename()), wanted)) {
      return path.has_parent_path() ? entry.path() : entry.path().filename();
    }
  }
  return path;
}

FolderNames::FolderNames(const std::filesystem::path& folder) : folder_(folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    throw filesafe::Error(TR_TEXT("imagelib", "The folder \"%1\" cannot be listed: %2"), folder,
                          ec.message());
  }
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = filesafe::PathText(it->path().filename());
    const std::string lower = AsciiLower(name);
    auto [at, added] = byLowerName_.emplace(lower, name);
    if (!added && name < at->second) at->second = name;  // the same choice on every listing
  }
  if (ec) {
    throw filesafe::Error(TR_TEXT("imagelib", "The folder \"%1\" cannot be listed: %2"), folder,
                          ec.message());
  }
}

std::filesystem::path FolderNames::Find(const std::string& name) const {
  std::error_code ec;
  const std::filesystem::path exact = folder_ / filesafe::PathFromText(name);
  if (std::filesystem::exists(exact, ec)) return exact;
  const auto found = byLowerName_.find(AsciiLower(name));
  return found == byLowerName_.end() ? exact : folder_ / filesafe::PathFromText(found->second);
}

}  // namespace imagelib
