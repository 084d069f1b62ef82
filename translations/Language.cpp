/*
 * Picks the interface language and installs its translations. Choose turns a stored code into a
 * known one, and Use takes such a code and swaps both installed catalogues. Use needs the
 * application object to exist already.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <memory>

namespace uilanguage {

namespace {
bool Known(const QString& code) {
  return code == kEnglish || code == kChinese;
}

// Absent means the system's language.
const char kSettingKey[] = "language";

// The ones installed; QCoreApplication keeps only pointers.
std::unique_ptr<QTranslator> own, qts;

std::unique_ptr<QTranslator> Load(const QString& file, const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  // A failed load installs nothing, so the texts stay as written in the source.
  if (!translator->load(file, folder)) return nullptr;
  QCoreApplication::installTranslator(translator.get());
  return translator;
}
}  // namespace

QString Stored(const QSettings& settings) {
  return settings.value(kSettingKey).toString();
}

void Store(QSettings& settings, const QString& code) {
  if (Known(code)) {
    settings.setValue(kSettingKey, code);
  } else {
    // An empty or unknown code erases the key, so Stored then returns an empty string and Choose
    // falls back to the system's language.
    settings.remove(kSettingKey);
  }
}

QString SystemLanguage() {
  return QLocale::system().language() == QLocale::Chinese ? kChinese : kEnglish;
}

QString Choose(const QString& stored) {
  if (const QString forced = qEnvironmentVariable(kEnvironmentVariable); Known(forced)) {
    return forced;
  }
  return Known(stored) ? stored : SystemLanguage();
}

void Use(const QString& catalogue, const QString& code) {
  for (auto* old : {&own, &qts}) {
    // Unregister before the reset deletes the translator, or the application would keep a dangling
    // pointer.
    if (*old) QCoreApplication::removeTranslator(old->get());
    old->reset();
  }
  own = Load(catalogue + "_" + code, ":/i18n");
  // The standard buttons and dialogs Qt draws itself (OK, Cancel, the file chooser).
  qts = Load("qtbase_" + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace uilanguage
