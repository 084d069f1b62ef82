#include "CropText.h"

#include <climits>
#include <cstdint>

namespace crop {

TCropError::TCropError(const char* source, std::vector<std::string> args)
    : std::runtime_error(WithArgs(source, args)), source_(source), args_(std::move(args)) {}

std::string WithArgs(std::string_view source, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < source.size(); ++i) {
    const size_t n = i + 1 < source.size() ? size_t(source[i + 1] - '0') : 0;
    if (source[i] == '%' && n >= 1 && n <= args.size()) {
      out += args[n - 1];
      ++i;
    } else {
      out += source[i];
    }
  }
  return out;
}

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The number, or false: an optional sign, for base 16 an optional 0x, then digits only.
bool ParseWhole(std::string_view s, int base, int& value) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (base == 16 && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
  if (s.empty()) return false;
  int64_t v = 0;
  for (char c : s) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    v = v * base + digit;
    if (v > int64_t(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  value = int(v);
  return true;
}

}  // namespace

int StrToInt(std::string_view text) {
  std::string_view trimmed = text;
  while (!trimmed.empty() && IsBlank(trimmed.front())) trimmed.remove_prefix(1);
  while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.remove_suffix(1);
  int value = 0;
  const bool ok = !trimmed.empty() && trimmed[0] == '$' ? ParseWhole(trimmed.substr(1), 16, value)
                                                        : ParseWhole(trimmed, 10, value);
  if (!ok) {
    throw TCropError(CROP_TEXT("AutoUnit", "'%1' is not a valid integer value"),
                     {std::string(text)});
  }
  return value;
}

int BorderFromText(std::string_view text, int pictureSide) {
  const int border = StrToInt(text);
  // The box must be computable: its corners and its size within the whole numbers.
  if (border > 0 && pictureSide + int64_t(2) * border + 3 > INT_MAX) {
    throw TCropError(
        CROP_TEXT("AutoUnit", "'%1' is not a valid border size: the box would be too large"),
        {std::string(text)});
  }
  return border;
}

}  // namespace crop
