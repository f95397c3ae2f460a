#include "platform/Paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velmo::paths {

namespace {
QString& programOverride() { static QString s; return s; }
QString& configOverride() { static QString s; return s; }
}

void setProgramDir(const QString& dir) { programOverride() = dir; }
void setConfigDir(const QString& dir) { configOverride() = dir; }

QString programDir()
{
    if (!programOverride().isEmpty()) return programOverride();
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString configDir()
{
    QString d = configOverride();
    if (d.isEmpty()) {
        d = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (d.isEmpty()) d = QDir::homePath() + QStringLiteral("/.config");
        d += QStringLiteral("/velmo");
    }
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
