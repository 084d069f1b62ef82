#pragma once
// A field value as text for display: numbers in decimal, alpha decoded to UTF-8, dates and
// times in ISO form, NULL as nothing; and such text, as a user edits it, back into a value.

#include <cstdint>
#include <string>
#include <string_view>

#include "CodePage.h"
#include "ParadoxFormat.h"

namespace gamedb {

std::string ValueText(const Field& field, const Value& value, const TextDecoder& decoder);
// A number in the shortest form that reads back as the same number ("1051", "0.1").
std::string RealText(double v);

// The value `text` (UTF-8, in the form ValueText gives) stands for in `field`; empty text is
// NULL. Throws std::invalid_argument saying why when the text is no such value or the field
// cannot store it (a short of 40000, a name too long for its field, a character the code
// page lacks), so nothing is changed behind the user's back.
Value ValueFromText(const Field& field, std::string_view text, const TextEncoder& encoder);

// Text in the form ValueText shows dates and times in, as the field stores it: YYYY-MM-DD
// as days (1 = 1 January of year 1, by the proleptic Gregorian calendar), HH:MM:SS with
// .mmm as milliseconds since midnight, a date and a time joined by a space or a T as
// milliseconds from the same day. Throws std::invalid_argument naming the form wanted when
// the text is not in it or names no day or time.
int64_t DateValue(std::string_view text);
int64_t TimeValue(std::string_view text);
double TimestampValue(std::string_view text);
// true or false in any letter case, or 1 or 0, as a logical field stores it; throws
// std::invalid_argument for anything else.
int64_t LogicalValue(std::string_view text);

// A refused value as a message shows it: in quotes, control bytes (a NUL would end the
// message) as \xNN, and no more than 40 bytes of it.
std::string Shown(std::string_view value);

}  // namespace gamedb
