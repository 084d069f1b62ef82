#include <iconv.h>

#include <cerrno>

#include "CodePageConverter.h"

namespace gamedb::converter {

namespace {

std::string IconvName(uint16_t codePage) {
  if (codePage == 936) return "GBK";
  return "CP" + std::to_string(codePage);
}

// `text` through the converter. At a sequence it cannot convert, `invalid` is given the
// sequence's offset and either throws or returns what stands in its place; conversion goes
// on after the sequence's first byte.
template <typename Invalid>
std::string Convert(void* converter, std::string_view text, Invalid invalid) {
  const iconv_t cd = static_cast<iconv_t>(converter);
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

void* Open(uint16_t codePage, bool toUtf8) {
  const iconv_t cd = toUtf8 ? iconv_open("UTF-8", IconvName(codePage).c_str())
                            : iconv_open(IconvName(codePage).c_str(), "UTF-8");
  return cd == iconv_t(-1) ? nullptr : cd;
}

void Close(void* converter) {
  if (converter) iconv_close(static_cast<iconv_t>(converter));
}

std::string ToUtf8(void* converter, std::string_view bytes) {
  // An invalid or cut-off sequence shows as one replacement character.
  return Convert(converter, bytes, [](size_t) { return kReplacement; });
}

std::string FromUtf8(void* converter, std::string_view text,
                     const std::function<void(size_t)>& unwritable) {
  return Convert(converter, text, [&](size_t at) -> std::string_view {
    unwritable(at);
    return {};
  });
}

}  // namespace gamedb::converter
