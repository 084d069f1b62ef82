#include "Translated.h"

#include <QCoreApplication>

namespace uilanguage {

QString Translated(const filesafe::Message& message) {
  if (message.Context().empty()) return QString::fromStdString(message.Template());
  std::vector<std::string> args;
  for (const filesafe::Message& a : message.Arguments())
    args.push_back(Translated(a).toStdString());
  const QString templ =
      QCoreApplication::translate(message.Context().c_str(), message.Template().c_str());
  return QString::fromStdString(filesafe::Fill(templ.toStdString(), args));
}

QString ErrorText(const std::exception& e) {
  return Translated(filesafe::MessageOf(e));
}

}  // namespace uilanguage
