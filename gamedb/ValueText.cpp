#include "ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "ParadoxWrite.h"

namespace gamedb {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Days counted as the tables count them (1 = 1 January of year 1) as year, month, day,
// by the proleptic Gregorian calendar.
std::string DateText(int64_t day) {
  int64_t z = day - 1 - 719162 + 719468;  // days from 1 March of year 0
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2);
  char text[96];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d));
  return text;
}

std::string TimeText(int64_t ms) {
  char text[96];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(ms / 3600000),
                static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60));
  std::string s = text;
  if (ms % 1000) {
    std::snprintf(text, sizeof text, ".%03lld", static_cast<long long>(ms % 1000));
    s += text;
  }
  return s;
}

std::string RealText(double v) {
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

std::string TimestampText(double ms) {
  // Days and times outside any calendar a table can mean are shown as the number.
  if (!std::isfinite(ms) || ms < kMsPerDay || ms > 1e17) return RealText(ms);
  const int64_t whole = int64_t(ms);
  return DateText(whole / kMsPerDay) + " " + TimeText(whole % kMsPerDay);
}

// Inverse of DateText; 0 when the text is no date of the calendar.
int64_t DayOf(int64_t y, int64_t m, int64_t d) {
  if (m < 1 || m > 12 || d < 1 || d > 31) return 0;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] || (m == 2 && d == 29 && !leap)) return 0;
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 719162 + 1;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

[[noreturn]] void NotA(std::string_view what, std::string_view text) {
  throw std::invalid_argument("\"" + std::string(text) + "\" is not " + std::string(what));
}

int64_t WholeNumber(std::string_view s) {
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) NotA("a whole number", s);
  return v;
}

double RealNumber(std::string_view s) {
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) NotA("a number", s);
  return v;
}

// Numbers separated by the characters of `separators` in turn ("2026-12-14" with "--").
std::vector<int64_t> Parts(std::string_view s, std::string_view separators) {
  std::vector<int64_t> parts;
  for (size_t i = 0;; ++i) {
    const size_t at = i < separators.size() ? s.find(separators[i]) : std::string_view::npos;
    if (i < separators.size() && at == std::string_view::npos) return {};
    const std::string_view part = s.substr(0, at);
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size() || v < 0) return {};
    parts.push_back(v);
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

int64_t DateValue(std::string_view s) {
  const std::vector<int64_t> p = Parts(s, "--");
  const int64_t day = p.size() == 3 && p[0] >= 1 ? DayOf(p[0], p[1], p[2]) : 0;
  if (day <= 0) NotA("a date (year-month-day)", s);
  return day;
}

int64_t TimeValue(std::string_view s) {
  const size_t dot = s.find('.');
  const std::vector<int64_t> p = Parts(s.substr(0, dot), "::");
  int64_t ms = 0;
  if (dot != std::string_view::npos) {
    const std::string_view frac = s.substr(dot + 1);
    const std::vector<int64_t> f = Parts(frac, "");
    if (frac.size() != 3 || f.size() != 1) NotA("a time (hours:minutes:seconds)", s);
    ms = f[0];
  }
  if (p.size() != 3 || p[0] > 23 || p[1] > 59 || p[2] > 59) {
    NotA("a time (hours:minutes:seconds)", s);
  }
  return ((p[0] * 60 + p[1]) * 60 + p[2]) * 1000 + ms;
}

std::string BytesValue(std::string_view s) {
  auto nibble = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    NotA("hexadecimal bytes", s);
  };
  if (s.size() % 2) NotA("hexadecimal bytes", s);
  std::string bytes;
  for (size_t i = 0; i < s.size(); i += 2) bytes += char(nibble(s[i]) << 4 | nibble(s[i + 1]));
  return bytes;
}

}  // namespace

std::string ValueText(const Field& field, const Value& v, const TextDecoder& decoder) {
  if (v.null) return {};
  switch (field.type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
      return decoder.ToUtf8(v.text);
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoIncrement:
      return std::to_string(v.integer);
    case FieldType::Logical:
      return v.integer ? "true" : "false";
    case FieldType::Date:
      return v.integer > 0 ? DateText(v.integer) : std::to_string(v.integer);
    case FieldType::Time:
      return v.integer >= 0 ? TimeText(v.integer) : std::to_string(v.integer);
    case FieldType::Timestamp:
      return TimestampText(v.real);
    case FieldType::Number:
    case FieldType::Currency:
      return RealText(v.real);
    case FieldType::Bcd:
      return v.text;
    case FieldType::Bytes: {
      std::string hex;
      for (unsigned char c : v.text) {
        hex += "0123456789abcdef"[c >> 4];
        hex += "0123456789abcdef"[c & 15];
      }
      return hex;
    }
    case FieldType::Blob:
    case FieldType::Ole:
    case FieldType::Graphic:
      return {};
  }
  return {};
}

Value ValueFromText(const Field& field, std::string_view text, const TextEncoder& encoder) {
  Value v;
  v.null = false;
  switch (field.type) {
    case FieldType::Alpha:
      // Text keeps its spaces: they are part of what the table stores.
      v.text = encoder.FromUtf8(text);
      break;
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoIncrement:
      if (Trimmed(text).empty()) return {};
      v.integer = WholeNumber(Trimmed(text));
      break;
    case FieldType::Logical: {
      const std::string_view t = Trimmed(text);
      if (t.empty()) return {};
      if (t == "true" || t == "1") {
        v.integer = 1;
      } else if (t == "false" || t == "0") {
        v.integer = 0;
      } else {
        NotA("true or false", t);
      }
      break;
    }
    case FieldType::Date:
      if (Trimmed(text).empty()) return {};
      v.integer = DateValue(Trimmed(text));
      break;
    case FieldType::Time:
      if (Trimmed(text).empty()) return {};
      v.integer = TimeValue(Trimmed(text));
      break;
    case FieldType::Timestamp: {
      const std::string_view t = Trimmed(text);
      if (t.empty()) return {};
      const size_t space = t.find(' ');
      v.real = space == std::string_view::npos
                   ? RealNumber(t)
                   : double(DateValue(t.substr(0, space)) * kMsPerDay +
                            TimeValue(Trimmed(t.substr(space + 1))));
      break;
    }
    case FieldType::Number:
    case FieldType::Currency:
      if (Trimmed(text).empty()) return {};
      v.real = RealNumber(Trimmed(text));
      break;
    case FieldType::Bcd:
      v.text = std::string(Trimmed(text));
      break;
    case FieldType::Bytes:
      v.text = BytesValue(Trimmed(text));
      break;
    default:
      throw std::invalid_argument("a " + std::string(FieldTypeName(field.type)) +
                                  " field cannot be edited here");
  }
  if ((field.type == FieldType::Alpha || field.type == FieldType::Bcd ||
       field.type == FieldType::Bytes) &&
      v.text.empty()) {
    return {};
  }
  // What the field cannot store is refused now, not when the table is written.
  std::vector<uint8_t> stored(field.width);
  EncodeValue(field, v, stored);
  return v;
}

}  // namespace gamedb
