#include "ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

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

}  // namespace gamedb
