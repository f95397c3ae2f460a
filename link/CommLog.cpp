/*
 * Keeps the link log as a list of text lines that stops taking new ones at Capacity, shows it in
 * numbered pages of PageLines lines and writes it to a file.
 */
#include "link/CommLog.h"
#include "link/Protocol.h"
#include "platform/Paths.h"
#include <QSaveFile>
#include <QTime>

namespace velmo {

bool CommLog::push(QString s)
{
    // A full log drops the newest line, not an old one, and the caller sees false.
    if (lines_.size() >= Capacity) return false;
    lines_.push_back(std::move(s));
    return true;
}

bool CommLog::Add_Log(const QString& text)
{
    return push(text + QLatin1Char(':') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

bool CommLog::LogFrame(const std::uint8_t* bytes, std::size_t n, bool received)
{
    return push(FrameLogLine(bytes, n, received));
}

QStringList CommLog::pageLines(int page) const
{
    QStringList out;
    if (page < 0) return out;
    const std::size_t first = static_cast<std::size_t>(page) * PageLines;
    for (std::size_t i = first; i < lines_.size() && i < first + PageLines; ++i)
        out << QString::number(i) + QStringLiteral("--") + lines_[i];
    return out;
}

QString CommLog::Save_Log() const { return Save_Log(paths::writable(QStringLiteral("Log_Str.txt"))); }

QString CommLog::Save_Log(const QString& path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("Save_Log Error!");
    for (const QString& l : lines_) {
        // Each line is written as UTF-8 followed by CR LF.
        f.write(l.toUtf8());
        f.write("\r\n", 2);
    }
    // QSaveFile replaces the target only when commit succeeds.
    if (!f.commit()) return QStringLiteral("Save_Log Error!");
    return QString();
}

} // namespace velmo
