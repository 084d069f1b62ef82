/*
 * Converts text between a Windows code page and UTF-8, going through UTF-16 with the Win32
 * conversion calls. Open packs the code page number into the opaque pointer and ToUtf8 and
 * FromUtf8 take it out again, so nothing is allocated and Close has nothing to free. Both
 * conversions walk their input one character at a time, which confines the effect of a bad
 * character to its own place.
 */
#include <windows.h>

#include <cstdint>

#include "CodePageConverter.h"

namespace gamedb::converter {

namespace {

// A converter is the code page itself; Windows needs no state to convert.
UINT CodePageOf(void* converter) {
  return UINT(reinterpret_cast<uintptr_t>(converter));
}

// The first call has no buffer and returns the size needed, so `out` grows by exactly that before
// the second call writes.
void AppendUtf8(std::string& out, const wchar_t* wide, int length) {
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  const size_t at = out.size();
  out.resize(at + size_t(bytes));
  ::WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data() + at, bytes, nullptr, nullptr);
}

// The length of the UTF-8 sequence that starts with `lead`.
size_t SequenceLength(unsigned char lead) {
  return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

}  // namespace

void* Open(uint16_t codePage, bool) {
  return ::IsValidCodePage(codePage) ? reinterpret_cast<void*>(uintptr_t(codePage)) : nullptr;
}

void Close(void*) {}

std::string ToUtf8(void* converter, std::string_view bytes) {
  const UINT codePage = CodePageOf(converter);
  std::string out;
  // One character at a time, so that a byte that is no text becomes one replacement
  // character and the rest still converts.
  for (size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      out += char(lead);
      ++at;
      continue;
    }
    // A lead byte at the very end is tried alone, since its pair would lie past the view.
    const size_t length = ::IsDBCSLeadByteEx(codePage, lead) && at + 1 < bytes.size() ? 2 : 1;
    wchar_t wide[2];
    const int made = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data() + at,
                                           int(length), wide, 2);
    if (made > 0) {
      AppendUtf8(out, wide, made);
      at += length;
    } else {
      // One byte is skipped even when two were tried, so the byte after a bad lead gets its own
      // try.
      out += kReplacement;
      ++at;
    }
  }
  return out;
}

std::string FromUtf8(void* converter, std::string_view text,
                     const std::function<void(size_t)>& unwritable) {
  const UINT codePage = CodePageOf(converter);
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const size_t length =
        std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
    wchar_t wide[2];
    const int made = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data() + at,
                                           int(length), wide, 2);
    char bytes[8];
    BOOL substituted = FALSE;
    // Without WC_NO_BEST_FIT_CHARS Windows may write a lookalike and leave `substituted` unset.
    const int written = made > 0 ? ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, made,
                                                         bytes, sizeof bytes, nullptr, &substituted)
                                 : 0;
    // `at` is the byte offset in `text`. If the callback returns, conversion goes on with the next
    // sequence.
    if (written <= 0 || substituted) unwritable(at);
    out.append(bytes, size_t(written));
    at += length;
  }
  return out;
}

}  // namespace gamedb::converter
