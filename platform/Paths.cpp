/*
 * Resolves the program and configuration folders from the environment's overrides, else from Qt's
 * defaults, and builds read and write paths on them; readable prefers a configuration copy over
 * the shipped file, writable always points into the configuration folder.
 */
#include "platform/Paths.h"
#include "platform/Environment.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmo::paths {

void setProgramDir(const QString& dir) { CurrentEnvironment().programDir = dir; }
void setConfigDir(const QString& dir) { CurrentEnvironment().configDir = dir; }

QString programDir()
{
    const QString& own = CurrentEnvironment().programDir;
    if (!own.isEmpty()) return own;
    // Before a QCoreApplication exists, the working folder stands in for the executable's folder.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString configDir()
{
    QString d = CurrentEnvironment().configDir;
    if (d.isEmpty()) {
        d = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (d.isEmpty()) d = QDir::homePath() + QStringLiteral("/.config");
        d += QStringLiteral("/velmo");
    }
    // Made on each call, not only when the default is derived, since an override may name a folder
    // that does not exist yet.
    QDir().mkpath(d);
    return d;
}

QString readable(const QString& relative)
{
    const QString own = configDir() + QLatin1Char('/') + relative;
    if (QFileInfo::exists(own)) return own;
    return programDir() + QLatin1Char('/') + relative;
}

QString writable(const QString& relative)
{
    const QString p = configDir() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(p).absolutePath());
    return p;
}

} // namespace velmo::paths
