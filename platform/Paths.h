#pragma once
// Where the program's files live. The program folder holds the shipped defaults and is
// read-only once installed; files the program writes go to the user's configuration
// folder, and a copy there takes precedence over the shipped one.
#include <QString>

namespace velmo::paths {

QString programDir();                 // folder of the executable (or the override)
QString configDir();                  // per-user folder, created on demand
// Path to read a file from: the configuration copy when it exists, else the shipped one.
QString readable(const QString& relative);
// Path to write a file to (in the configuration folder, parent folders created).
QString writable(const QString& relative);

// Tests and the application set these before anything else reads them.
void setProgramDir(const QString& dir);
void setConfigDir(const QString& dir);

} // namespace velmo::paths
