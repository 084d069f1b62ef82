#pragma once
// Numbers typed by the user: leading blanks, an optional sign, then decimal digits or
// hexadecimal ones after "$", "x" or "0x".

#include <cstdint>
#include <optional>
#include <string_view>

namespace libedit {

// The number at the start of the text, read up to the first character that does not
// belong to it; 0 when the text does not start with one. Saturates at the int32 range.
int32_t ReadLeadingNumber(std::string_view text);

// The low 16 bits of the number at the start of the text, however many digits it has
// (70000 gives 4464, 4294967296 gives 0): how a drawing offset is read from text.
int16_t ReadLeadingOffset(std::string_view text);

// The number the whole text reads as, or nothing when anything is left over, the text
// is empty, or the value does not fit in 32 bits.
std::optional<int32_t> ReadWholeNumber(std::string_view text);

}  // namespace libedit
