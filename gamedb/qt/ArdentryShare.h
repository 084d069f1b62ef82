#pragma once
// Where the game server keeps its tables, shared by the database pages and kept in the
// user's settings: the server's root folder, and the database the "VADOVU" alias names.

#include <QString>
#include <filesystem>
#include <string>

namespace ArdentryShare {

// The server's root folder. Unset, it is "D:\MirServer\" on Windows and empty elsewhere,
// where no folder can be guessed and the user is asked for one.
QString ServerRootDir();
void SetServerRootDir(const QString& folder);

// The folder of the database the alias "VADOVU" names; unset, the root's "Mud2/DB".
QString VADOVU();
void SetVADOVU(const QString& folder);

// `<root>/Mud2/DB`, and `<root>/Mud2/DB/<file>`, each part found whatever its letter case, as the
// server's files often come from a system that ignores it.
std::filesystem::path ServerDatabaseFolder(const QString& root);
std::filesystem::path ServerTableFile(const QString& root, const std::string& file);

}  // namespace ArdentryShare
