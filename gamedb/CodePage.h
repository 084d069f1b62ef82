#pragma once
// Text of a table's code page (a DOS code page number from its header) as UTF-8, for display.
// The stored bytes stay what the table holds; only what is shown is converted.

#include <cstdint>
#include <string>
#include <string_view>

namespace gamedb {

// Tables of the oldest versions keep no code page: 0 in their header. Their text is read and
// written in this one, 437 (the DOS code page they were mostly written in) unless set
// otherwise. Throws std::invalid_argument for a code page the system cannot convert.
void SetUnmarkedCodePage(uint16_t codePage);
uint16_t UnmarkedCodePage();
// Whether text of the code page can be converted here.
bool KnownCodePage(uint16_t codePage);

class TextDecoder {
 public:
  // Code page 0 is the unmarked one above, as it is when the decoder is made.
  explicit TextDecoder(uint16_t codePage);
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // Bytes that are not text of the code page become U+FFFD each.
  std::string ToUtf8(std::string_view bytes) const;

 private:
  void* converter_;  // the system's converter, or null when it has none for the code page
};

// UTF-8 text into a table's code page, for values written back to it.
class TextEncoder {
 public:
  explicit TextEncoder(uint16_t codePage);
  ~TextEncoder();
  TextEncoder(const TextEncoder&) = delete;
  TextEncoder& operator=(const TextEncoder&) = delete;

  // Throws std::invalid_argument naming the first character that the code page has no bytes
  // for (or that is not UTF-8): a substitute would change the value without anyone seeing it.
  std::string FromUtf8(std::string_view text) const;

 private:
  uint16_t codePage_;
  void* converter_;  // as in TextDecoder
};

}  // namespace gamedb
