#include "ArdentryShare.h"

#include <QDir>
#include <QSettings>

#include "PathText.h"
#include "TableFiles.h"

namespace ArdentryShare {

namespace {

QSettings Settings() {
  return QSettings("Ardentry", "Ardentry");
}

constexpr auto kRoot = "database/ServerRootDir";
constexpr auto kAlias = "database/VADOVU";

}  // namespace

QString ServerRootDir() {
#ifdef Q_OS_WIN
  const QString builtIn = "D:\\MirServer\\";
#else
  const QString builtIn;
#endif
  return Settings().value(kRoot, builtIn).toString();
}

void SetServerRootDir(const QString& folder) {
  Settings().setValue(kRoot, folder);
}

QString VADOVU() {
  const QString alias = Settings().value(kAlias).toString();
  if (!alias.isEmpty() || ServerRootDir().isEmpty()) return alias;
  return QString::fromStdString(filesafe::PathText(ServerDatabaseFolder(ServerRootDir())));
}

void SetVADOVU(const QString& folder) {
  Settings().setValue(kAlias, folder);
}

std::filesystem::path ServerDatabaseFolder(const QString& root) {
  return gamedb::FindIgnoringCase(
      filesafe::PathFromText(QDir::fromNativeSeparators(root).toStdString()), {"Mud2", "DB"});
}

std::filesystem::path ServerTableFile(const QString& root, const std::string& file) {
  return gamedb::FindIgnoringCase(
      filesafe::PathFromText(QDir::fromNativeSeparators(root).toStdString()), {"Mud2", "DB", file});
}

}  // namespace ArdentryShare
