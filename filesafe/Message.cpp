#include "Message.h"

#include <filesystem>
#include <ostream>

namespace filesafe {

std::string Fill(std::string_view templ, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(templ.size());
  for (size_t i = 0; i < templ.size(); ++i) {
    if (templ[i] == '%' && i + 1 < templ.size() && templ[i + 1] >= '1' && templ[i + 1] <= '9') {
      const size_t k = size_t(templ[i + 1] - '1');
      if (k < args.size()) {
        out += args[k];
        ++i;
        continue;
      }
    }
    out += templ[i];
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const Message& message) {
  return out << message.Text();
}

std::string Message::Text() const {
  if (context_.empty()) return template_;
  std::vector<std::string> args;
  args.reserve(args_.size());
  for (const Message& a : args_) args.push_back(a.Text());
  return Fill(template_, args);
}

Message MessageOf(const std::exception& e) {
  if (const auto* carried = dynamic_cast<const Carrying*>(&e)) return carried->message();
  // The library's own words ("filesystem error: cannot ...") are not the user's.
  if (const auto* fsError = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
    if (!fsError->path1().empty()) {
      return Message(TR_TEXT("filesafe", "%1: %2"), fsError->path1(), fsError->code().message());
    }
    return Message(fsError->code().message());
  }
  return Message(e.what());
}

}  // namespace filesafe
