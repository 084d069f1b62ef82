#pragma once
// What the editor remembers between runs, in the user's settings: the libraries last
// opened, the main window's size and place, the language of the windows, and the choices
// the user made in its views and dialogs.

#include <QByteArray>
#include <QStringList>
#include <QVariant>

namespace EditorSettings {

inline constexpr int kRecentLibraries = 8;

// Most recent first; at most kRecentLibraries.
QStringList RecentLibraries();
// Puts the library first in the list (once), dropping the oldest beyond the limit.
void RememberLibrary(const QString& path);

QByteArray MainWindowGeometry();
void SaveMainWindowGeometry(const QByteArray& geometry);

// A choice kept under `key` ("view/zoom", "dialogs/TFormDel/editBegin"), or `fallback` when
// none was made yet.
QVariant Remembered(const QString& key, const QVariant& fallback = {});
void Remember(const QString& key, const QVariant& value);

// "en", "zh_CN", or empty for the system's language; read once, at the start.
QString Language();
void SaveLanguage(const QString& code);

}  // namespace EditorSettings
