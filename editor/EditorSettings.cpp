/*
 * Reads and writes the user's settings through a QSettings object made anew in each call, so
 * nothing is cached here between calls.
 */
#include "EditorSettings.h"

#include <QSettings>

#include "Language.h"

namespace EditorSettings {

namespace {
// QSettings cannot be copied; returning it by value works because the object is built directly in
// the caller.
QSettings Store() {
  return QSettings("Ardentry", "Ardentry");
}
}  // namespace

QStringList RecentLibraries() {
  return Store().value("recentLibraries").toStringList().mid(0, kRecentLibraries);
}

void RememberLibrary(const QString& path) {
  QStringList list = RecentLibraries();
  // Removing the path first keeps it from appearing twice; with 8 others stored, the last one
  // drops out.
  list.removeAll(path);
  list.prepend(path);
  Store().setValue("recentLibraries", list.mid(0, kRecentLibraries));
}

QByteArray MainWindowGeometry() {
  return Store().value("mainWindowGeometry").toByteArray();
}

void SaveMainWindowGeometry(const QByteArray& geometry) {
  Store().setValue("mainWindowGeometry", geometry);
}

QVariant Remembered(const QString& key, const QVariant& fallback) {
  return Store().value(key, fallback);
}

void Remember(const QString& key, const QVariant& value) {
  Store().setValue(key, value);
}

QString Language() {
  return uilanguage::Stored(Store());
}

void SaveLanguage(const QString& code) {
  QSettings store = Store();
  uilanguage::Store(store, code);
}

}  // namespace EditorSettings
