#include "CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace gamedb {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string IconvName(uint16_t codePage) {
  if (codePage == 0 || codePage == 936) return "GBK";
  return "CP" + std::to_string(codePage);
}

iconv_t Converter(void* handle) {
  return static_cast<iconv_t>(handle);
}

}  // namespace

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
  iconv_t cd = Converter(converter_);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char buffer[256];
  while (inLeft > 0) {
    char* to = buffer;
    size_t toLeft = sizeof buffer;
    const size_t done = iconv(cd, &in, &inLeft, &to, &toLeft);
    out.append(buffer, size_t(to - buffer));
    if (done == size_t(-1) && errno != E2BIG) {
      // An invalid or cut-off sequence: show one replacement and go on after its first byte.
      out += kReplacement;
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

TextEncoder::TextEncoder(uint16_t codePage) : codePage_(codePage) {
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
  iconv_t cd = Converter(converter_);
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
    if (done == size_t(-1) && errno != E2BIG) throw unwritable(size_t(in - text.data()));
  }
  return out;
}

}  // namespace gamedb
