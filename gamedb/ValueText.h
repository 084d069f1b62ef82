#pragma once
// A field value as text for display: numbers in decimal, alpha decoded to UTF-8, dates and
// times in ISO form, NULL as nothing; and such text, as a user edits it, back into a value.

#include <string>
#include <string_view>

#include "CodePage.h"
#include "ParadoxFormat.h"

namespace gamedb {

std::string ValueText(const Field& field, const Value& value, const TextDecoder& decoder);

// The value `text` (UTF-8, in the form ValueText gives) stands for in `field`; empty text is
// NULL. Throws std::invalid_argument saying why when the text is no such value or the field
// cannot store it (a short of 40000, a name too long for its field, a character the code
// page lacks), so nothing is changed behind the user's back.
Value ValueFromText(const Field& field, std::string_view text, const TextEncoder& encoder);

}  // namespace gamedb
