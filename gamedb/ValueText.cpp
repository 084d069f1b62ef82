#include "ValueText.h"

#include <algorithm>
#include <cctype>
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


std::string TimestampText(double ms) {
  // Days and times outside any calendar a table can mean are shown as the number.
  if (!std::isfinite(ms) || ms < kMsPerDay || ms > 1e17) return RealText(ms);
  const int64_t whole = int64_t(ms);
  return DateText(whole / kMsPerDay) + " " + TimeText(whole % kMsPerDay);
}

// Year, month and day as DateText counts them; 0 when they are no date of the calendar.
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

[[noreturn]] void NotA(const filesafe::Message& what, std::string_view text) {
  throw filesafe::InvalidArgument(TR_TEXT("gamedb", "%1 is not %2"), Shown(text), what);
}

int64_t WholeNumber(std::string_view s) {
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size())
    NotA(filesafe::Message(TR_TEXT("gamedb", "a whole number")), s);
  return v;
}

double RealNumber(std::string_view s) {
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
    NotA(filesafe::Message(TR_TEXT("gamedb", "a number")), s);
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

filesafe::Message DateForm() {
  return {TR_TEXT("gamedb", "a date (YYYY-MM-DD)")};
}
filesafe::Message TimeForm() {
  return {TR_TEXT("gamedb", "a time (HH:MM:SS or HH:MM:SS.mmm)")};
}
constexpr std::string_view kDateTimeSeparators = " T";

// The day DateText shows as `s`; 0 when it shows none.
int64_t DayIn(std::string_view s) {
  const std::vector<int64_t> p = Parts(s, "--");
  // A date field holds years of up to seven digits; more would overflow the count of days.
  return p.size() == 3 && p[0] >= 1 && p[0] < 10000000 ? DayOf(p[0], p[1], p[2]) : 0;
}

// The milliseconds TimeText shows as `s`; -1 when it shows none.
int64_t MsIn(std::string_view s) {
  const size_t dot = s.find('.');
  const std::vector<int64_t> p = Parts(s.substr(0, dot), "::");
  int64_t ms = 0;
  if (dot != std::string_view::npos) {
    const std::string_view frac = s.substr(dot + 1);
    const std::vector<int64_t> f = Parts(frac, "");
    if (frac.size() != 3 || f.size() != 1) return -1;
    ms = f[0];
  }
  if (p.size() != 3 || p[0] > 23 || p[1] > 59 || p[2] > 59) return -1;
  return ((p[0] * 60 + p[1]) * 60 + p[2]) * 1000 + ms;
}

std::string BytesValue(std::string_view s) {
  auto nibble = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    NotA(filesafe::Message(TR_TEXT("gamedb", "hexadecimal bytes")), s);
  };
  if (s.size() % 2) NotA(filesafe::Message(TR_TEXT("gamedb", "hexadecimal bytes")), s);
  std::string bytes;
  for (size_t i = 0; i < s.size(); i += 2) bytes += char(nibble(s[i]) << 4 | nibble(s[i + 1]));
  return bytes;
}

// 4312 as "4,312".
std::string GroupedThousands(size_t n) {
  std::string digits = std::to_string(n);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace

std::string RealText(double v) {
  char text[64];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

std::string Shown(std::string_view value) {
  std::string out = "\"";
  for (size_t i = 0; i < value.size() && i < 40; ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c == 0x7F) {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    } else {
      out += char(c);
    }
  }
  return out + (value.size() > 40 ? "...\"" : "\"");
}

int64_t DateValue(std::string_view text) {
  const int64_t day = DayIn(text);
  if (day <= 0) NotA(DateForm(), text);
  return day;
}

int64_t TimeValue(std::string_view text) {
  const int64_t ms = MsIn(text);
  if (ms < 0) NotA(TimeForm(), text);
  return ms;
}

double TimestampValue(std::string_view text) {
  const size_t at = text.find_first_of(kDateTimeSeparators);
  const int64_t day = at == std::string_view::npos ? 0 : DayIn(text.substr(0, at));
  const int64_t ms = at == std::string_view::npos ? -1 : MsIn(Trimmed(text.substr(at + 1)));
  if (day <= 0 || ms < 0)
    NotA(filesafe::Message(
             TR_TEXT("gamedb", "a date and time (YYYY-MM-DD HH:MM:SS or HH:MM:SS.mmm)")),
         text);
  return double(day * kMsPerDay + ms);
}

int64_t LogicalValue(std::string_view text) {
  const auto is = [&](std::string_view word) {
    return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == b;
    });
  };
  if (is("true") || text == "1") return 1;
  if (is("false") || text == "0") return 0;
  NotA(filesafe::Message(TR_TEXT("gamedb", "a logical value (true, false, 1 or 0)")), text);
}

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
      return "<blob " + GroupedThousands(v.text.size()) + " bytes>";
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
      v.integer = LogicalValue(t);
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
      // Timestamps outside the calendar are shown as their number.
      v.real = t.find_first_of(kDateTimeSeparators) == std::string_view::npos ? RealNumber(t)
                                                                              : TimestampValue(t);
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
      throw filesafe::InvalidArgument(TR_TEXT("gamedb", "a %1 field cannot be edited here"),
                                      FieldTypeName(field.type));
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
