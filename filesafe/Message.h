#pragma once
// A message for a person, kept as an English template with numbered places ("%1" to "%9")
// and the arguments that fill them. The command-line tools print its English text; the
// windows look the template up in their catalogue under its context and fill in the same
// arguments, so a window shows the message in its own language. Names, numbers and the
// system's reasons are arguments shown as they stand.

#include <concepts>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "PathText.h"

// Marks a template for the catalogues (lupdate reads it as QT_TRANSLATE_NOOP): it stands for
// the two leading arguments, context and template, of Message and Error.
#define TR_TEXT(context, text) context, text
// Marks a text that stands alone, a name in a table, for the catalogues under `context`; it
// stands for the text itself (lupdate reads it as QT_TRANSLATE_NOOP too).
#define TR_NAME(context, text) text

namespace filesafe {

class Message {
 public:
  Message() = default;
  // A text shown as it stands in every language.
  Message(std::string text) : template_(std::move(text)) {}
  Message(const char* text) : template_(text) {}

  template <typename... Args>
  Message(const char* context, const char* templ, const Args&... args)
      : context_(context), template_(templ), args_{Argument(args)...} {}

  // The English text with its arguments in place.
  std::string Text() const;
  bool empty() const { return template_.empty(); }
  void clear() { *this = {}; }

  // Empty for a text shown as it stands.
  const std::string& Context() const { return context_; }
  const std::string& Template() const { return template_; }
  const std::vector<Message>& Arguments() const { return args_; }

 private:
  static Message Argument(const Message& m) { return m; }
  static Message Argument(const std::string& text) { return Message(text); }
  static Message Argument(std::string_view text) { return Message(std::string(text)); }
  static Message Argument(const char* text) { return Message(text); }
  static Message Argument(const std::filesystem::path& p) { return Message(PathText(p)); }
  static Message Argument(std::integral auto n) { return Message(std::to_string(n)); }

  std::string context_;
  std::string template_;
  std::vector<Message> args_;
};

// Prints the English text.
std::ostream& operator<<(std::ostream& out, const Message& message);

// `templ` with "%1" to "%9" replaced by args[0] to args[8]; other text kept as it stands.
std::string Fill(std::string_view templ, const std::vector<std::string>& args);

// What an exception carrying a message adds to its standard base.
class Carrying {
 public:
  explicit Carrying(Message message) : message_(std::move(message)) {}
  virtual ~Carrying() = default;
  const Message& message() const { return message_; }

 private:
  Message message_;
};

// Exceptions that carry their message; what() is the English text.
template <typename Base>
class Carried : public Base, public Carrying {
 public:
  explicit Carried(Message message) : Base(message.Text()), Carrying(std::move(message)) {}
  template <typename... Args>
  Carried(const char* context, const char* templ, const Args&... args)
      : Carried(Message(context, templ, args...)) {}
};
using Error = Carried<std::runtime_error>;
using InvalidArgument = Carried<std::invalid_argument>;

// The message an exception carries; its what() as it stands for any other exception.
Message MessageOf(const std::exception& e);

}  // namespace filesafe
