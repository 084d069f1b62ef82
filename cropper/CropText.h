#pragma once
// The cropper core's refusals and its reading of typed numbers. No Qt: the window and
// spritecrop share it.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Marks a refusal's English text for the window's catalogues: lupdate reads CROP_TEXT as
// QT_TRANSLATE_NOOP, so each text stays a source text of the context the window translates
// it in.
#define CROP_TEXT(context, text) text

namespace crop {

// A refusal: its English text with %1, %2 in place of the arguments, and the arguments, so the
// window can show it in its own language; what() is the English text with its arguments.
class TCropError : public std::runtime_error {
 public:
  explicit TCropError(const char* source, std::vector<std::string> args = {});
  const char* Source() const { return source_; }
  const std::vector<std::string>& Args() const { return args_; }

 private:
  const char* source_;
  std::vector<std::string> args_;
};

// The text with %1, %2 ... replaced by the arguments, in one pass.
std::string WithArgs(std::string_view source, const std::vector<std::string>& args);

// "'%s' is not a valid integer value" unless the whole text (blanks around it aside) is a
// whole number: decimal with an optional sign, or hexadecimal after '$'.
int StrToInt(std::string_view text);

// A border size: a whole number whose box around a picture of up to `pictureSide` pixels a
// side can be computed without overflow; otherwise the conversion error's like.
int BorderFromText(std::string_view text, int pictureSide = 0);

}  // namespace crop
