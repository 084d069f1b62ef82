#pragma once
// What the editor remembers between runs, in the user's settings: the libraries last
// opened, the main window's size and place, and the language of the windows.

#include <QByteArray>
#include <QStringList>

namespace EditorSettings {

inline constexpr int kRecentLibraries = 8;

// Most recent first; at most kRecentLibraries.
QStringList RecentLibraries();
// Puts the library first in the list (once), dropping the oldest beyond the limit.
void RememberLibrary(const QString& path);

QByteArray MainWindowGeometry();
void SaveMainWindowGeometry(const QByteArray& geometry);

// "en", "zh_CN", or empty for the system's language; read once, at the start.
QString Language();
void SaveLanguage(const QString& code);

}  // namespace EditorSettings
