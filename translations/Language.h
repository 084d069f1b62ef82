#pragma once
// The windows speak English or Simplified Chinese. The choice is a code ("en", "zh_CN")
// kept in each program's settings; without one the system's language decides.

#include <QString>

class QSettings;

namespace uilanguage {

inline constexpr char kEnglish[] = "en";
inline constexpr char kChinese[] = "zh_CN";
// Overrides the setting for one run (scripts, tests, screenshots).
inline constexpr char kEnvironmentVariable[] = "ARDENTRY_LANG";

// The choice kept in a program's settings: a code, or empty for the system's language.
QString Stored(const QSettings& settings);
void Store(QSettings& settings, const QString& code);

// kChinese for a Chinese system locale (any zh*), kEnglish otherwise.
QString SystemLanguage();
// The language a start uses: the environment's override, else the stored choice, else the
// system's. Anything but a known code counts as no choice.
QString Choose(const QString& stored);
// Replaces the application's catalogues by CATALOGUE_CODE.qm from the resources, with Qt's
// own catalogue for the language where the system has it. Windows made afterwards use it.
void Use(const QString& catalogue, const QString& code);

}  // namespace uilanguage
