#pragma once
// A field value as text for display: numbers in decimal, alpha decoded to UTF-8, dates and
// times in ISO form, NULL as nothing.

#include <string>

#include "CodePage.h"
#include "ParadoxFormat.h"

namespace gamedb {

std::string ValueText(const Field& field, const Value& value, const TextDecoder& decoder);

}  // namespace gamedb
