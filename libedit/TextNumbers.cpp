#include "TextNumbers.h"

namespace libedit {

namespace {

struct Reading {
  int64_t value = 0;
  bool digits = false;    // at least one digit was read
  bool overflow = false;  // the value left the int32 range
  uint16_t low16 = 0;     // the low 16 bits of the value, whatever its size
  size_t end = 0;         // where reading stopped
};

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

Reading Read(std::string_view t) {
  Reading r;
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  int base = 10;
  if (i < t.size() && (t[i] == '$' || t[i] == 'x' || t[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  for (int d; i < t.size() && (d = DigitValue(t[i], base)) >= 0; ++i) {
    r.digits = true;
    r.low16 = uint16_t(r.low16 * base + d);
    if (!r.overflow) r.value = r.value * base + d;
    if (r.value > int64_t(INT32_MAX) + 1) r.overflow = true;
  }
  if (negative) {
    r.value = -r.value;
    r.low16 = uint16_t(-r.low16);
  }
  if (r.value > INT32_MAX || r.value < INT32_MIN) r.overflow = true;
  r.end = i;
  return r;
}

}  // namespace

int32_t ReadLeadingNumber(std::string_view text) {
  const Reading r = Read(text);
  if (!r.digits) return 0;
  if (r.overflow) return r.value < 0 ? INT32_MIN : INT32_MAX;
  return int32_t(r.value);
}

int16_t ReadLeadingOffset(std::string_view text) {
  return int16_t(Read(text).low16);
}

std::optional<int32_t> ReadWholeNumber(std::string_view text) {
  const Reading r = Read(text);
  if (!r.digits || r.overflow || r.end != text.size()) return std::nullopt;
  return int32_t(r.value);
}

}  // namespace libedit
