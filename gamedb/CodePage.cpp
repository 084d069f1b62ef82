#include "CodePage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace gamedb {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::atomic<uint16_t> unmarked{437};

std::string IconvName(uint16_t codePage) {
  if (codePage == 0) codePage = unmarked;
  if (codePage == 936) return "GBK";
  return "CP" + std::to_string(codePage);
}

iconv_t Converter(void* handle) {
  return static_cast<iconv_t>(handle);
}

// `text` through the converter. At a sequence it cannot convert, `invalid` is given the
// sequence's offset and either throws or returns what stands in its place; conversion goes
// on after the sequence's first byte.
template <typename Invalid>
std::string Convert(iconv_t cd, std::string_view text, Invalid invalid) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char buffer[256];
  while (inLeft > 0) {
    char* to = buffer;
    size_t toLeft = sizeof buffer;
    const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
    out.append(buffer, size_t(to - buffer));
    if (done == size_t(-1) && errno != E2BIG) {
      out += invalid(size_t(in - text.data()));
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace

bool KnownCodePage(uint16_t codePage) {
  if (codePage == 0) return false;
  const iconv_t cd = iconv_open("UTF-8", IconvName(codePage).c_str());
  if (cd == iconv_t(-1)) return false;
  iconv_close(cd);
  return true;
}

void SetUnmarkedCodePage(uint16_t codePage) {
  if (!KnownCodePage(codePage)) {
    throw std::invalid_argument("code page " + std::to_string(codePage) +
                                " cannot be converted here");
  }
  unmarked = codePage;
}

uint16_t UnmarkedCodePage() {
  return unmarked;
}

TextDecoder::TextDecoder(uint16_t codePage) {
  iconv_t cd = iconv_open("UTF-8", IconvName(codePage).c_str());
  converter_ = cd == iconv_t(-1) ? nullptr : cd;
}

TextDecoder::~TextDecoder() {
  if (converter_) iconv_close(Converter(converter_));
}

std::string TextDecoder::ToUtf8(std::string_view bytes) const {
  std::string out;
  if (!converter_) {
    // ASCII is the same in every DOS code page; the rest cannot be shown.
    for (char c : bytes) {
      if (static_cast<unsigned char>(c) < 0x80) {
        out += c;
      } else {
        out += kReplacement;
      }
    }
    return out;
  }
  // An invalid or cut-off sequence shows as one replacement character.
  return Convert(Converter(converter_), bytes, [](size_t) { return kReplacement; });
}

TextEncoder::TextEncoder(uint16_t codePage) : codePage_(codePage ? codePage : unmarked.load()) {
  iconv_t cd = iconv_open(IconvName(codePage).c_str(), "UTF-8");
  converter_ = cd == iconv_t(-1) ? nullptr : cd;
}

TextEncoder::~TextEncoder() {
  if (converter_) iconv_close(Converter(converter_));
}

std::string TextEncoder::FromUtf8(std::string_view text) const {
  const auto unwritable = [&](size_t at) {
    size_t n = 1;  // the whole UTF-8 sequence, so the message shows the character
    while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
    return std::invalid_argument("the character \"" + std::string(text.substr(at, n)) +
                                 "\" cannot be written in code page " + std::to_string(codePage_));
  };
  if (!converter_) {
    // ASCII is the same in every DOS code page; nothing else can be written without a converter.
    for (size_t i = 0; i < text.size(); ++i) {
      if (static_cast<unsigned char>(text[i]) >= 0x80) throw unwritable(i);
    }
    return std::string(text);
  }
  return Convert(Converter(converter_), text,
                 [&](size_t at) -> std::string_view { throw unwritable(at); });
}

}  // namespace gamedb
