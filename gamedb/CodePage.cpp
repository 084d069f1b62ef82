#include "CodePage.h"

#include <atomic>
#include <stdexcept>

#include "CodePageConverter.h"
#include "Message.h"

namespace gamedb {

namespace {

std::atomic<uint16_t> unmarked{437};

uint16_t Actual(uint16_t codePage) {
  return codePage == 0 ? unmarked.load() : codePage;
}

}  // namespace

bool KnownCodePage(uint16_t codePage) {
  if (codePage == 0) return false;
  void* converter = converter::Open(codePage, true);
  converter::Close(converter);
  return converter != nullptr;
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

TextDecoder::TextDecoder(uint16_t codePage) : converter_(converter::Open(Actual(codePage), true)) {}

TextDecoder::~TextDecoder() {
  converter::Close(converter_);
}

std::string TextDecoder::ToUtf8(std::string_view bytes) const {
  if (converter_) return converter::ToUtf8(converter_, bytes);
  // ASCII is the same in every DOS code page; the rest cannot be shown.
  std::string out;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
    } else {
      out += converter::kReplacement;
    }
  }
  return out;
}

TextEncoder::TextEncoder(uint16_t codePage)
    : codePage_(Actual(codePage)), converter_(converter::Open(codePage_, false)) {}

TextEncoder::~TextEncoder() {
  converter::Close(converter_);
}

std::string TextEncoder::FromUtf8(std::string_view text) const {
  const auto unwritable = [&](size_t at) {
    size_t n = 1;  // the whole UTF-8 sequence, so the message shows the character
    while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
    throw filesafe::InvalidArgument(
        TR_TEXT("gamedb", "the character \"%1\" cannot be written in code page %2"),
        text.substr(at, n), codePage_);
  };
  if (converter_) return converter::FromUtf8(converter_, text, unwritable);
  // ASCII is the same in every DOS code page; nothing else can be written without a converter.
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) unwritable(i);
  }
  return std::string(text);
}

}  // namespace gamedb
