#include "model/FixedText.h"

namespace velmo {

QString RTrimNull(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' ')) --end;
    QString r = s.left(end);
    const qsizetype nul = r.indexOf(QChar(u'\0'));
    if (nul >= 0) r.truncate(nul);
    return r;
}

QString TrimNull(const QString& s)
{
    qsizetype begin = 0;
    while (begin < s.size() && s.at(begin) == QLatin1Char(' ')) ++begin;
    return RTrimNull(s.mid(begin));
}

QStringView RTrimNullView(QStringView s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == QLatin1Char(' ')) --end;
    s.truncate(end);
    const qsizetype nul = s.indexOf(QChar(u'\0'));
    if (nul >= 0) s.truncate(nul);
    return s;
}

QStringView TrimNullView(QStringView s)
{
    qsizetype begin = 0;
    while (begin < s.size() && s[begin] == QLatin1Char(' ')) ++begin;
    return RTrimNullView(s.sliced(begin));
}

} // namespace velmo
