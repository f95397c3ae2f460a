/*
 * Reads fixed-width field texts back by removing trailing spaces first and then everything from
 * the first NUL; the Trim variants also drop leading spaces. The View forms return slices of their
 * input, valid only while that input lives.
 */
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
    // Cells and fields are short: plain loops beat the library's searches set up for long texts.
    const char16_t* p = s.utf16();
    qsizetype end = s.size();
    while (end > 0 && p[end - 1] == u' ') --end;
    for (qsizetype i = 0; i < end; ++i)
        if (p[i] == 0) {
            end = i;
            break;
        }
    return s.first(end);
}

QStringView TrimNullView(QStringView s)
{
    qsizetype begin = 0;
    while (begin < s.size() && s[begin] == QLatin1Char(' ')) ++begin;
    // Leading spaces are skipped before the right trim, so "  A\0 " gives "A".
    return RTrimNullView(s.sliced(begin));
}

} // namespace velmo
