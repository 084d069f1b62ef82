#pragma once
// The libraries' messages in the window's language: each template through the catalogue
// under its context, its arguments filled in the same way.

#include <QString>
#include <exception>

#include "Message.h"

namespace uilanguage {

QString Translated(const filesafe::Message& message);
// The message an exception carries, translated; any other exception's what() as it stands.
QString ErrorText(const std::exception& e);

}  // namespace uilanguage
