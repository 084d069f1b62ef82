#pragma once
// Paths as UTF-8 text and back, for names and messages: on Windows a path is UTF-16, and its
// narrow form in the system's code page would lose names (in Chinese, say) that the code page
// lacks.

#include <filesystem>
#include <string>
#include <string_view>

namespace filesafe {

inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

inline std::filesystem::path PathFromText(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace filesafe
