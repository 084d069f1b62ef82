#pragma once
// What the editor remembers between runs, in the user's settings: the libraries last
// opened and the main window's size and place.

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

}  // namespace EditorSettings
