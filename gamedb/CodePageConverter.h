#pragma once
// The system's conversion between a DOS code page and UTF-8, one file per platform: iconv
// (CodePageIconv.cpp) or Windows' own code pages (CodePageWindows.cpp).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace gamedb::converter {

// A converter from the code page to UTF-8 (or back), or null when the system has none.
void* Open(uint16_t codePage, bool toUtf8);
void Close(void* converter);
// Bytes that are not text of the code page become U+FFFD each.
std::string ToUtf8(void* converter, std::string_view bytes);
// `unwritable` is called with the offset of the first character the code page has no bytes
// for, and throws.
std::string FromUtf8(void* converter, std::string_view text,
                     const std::function<void(size_t)>& unwritable);

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace gamedb::converter
