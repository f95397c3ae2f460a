#pragma once
// Whole-text conversion between text and ANSI bytes in a Windows-style code page.
#include <QByteArray>
#include <QString>
#include <cstddef>

namespace velmo::codepage {

// The "system ANSI code page" is a setting here. Its default follows the language:
// 936 for Chinese, 1251 for Russian, 1252 otherwise.
int systemCodePage();
void setSystemCodePage(int cp);
int defaultCodePageForLanguage(const QString& lcidHex);   // "804" -> 936, "419" -> 1251 ...

// Characters the code page lacks become '?'.
QByteArray toAnsi(const QString& text, int codePage);
QString fromAnsi(const QByteArray& bytes, int codePage);
inline QByteArray toSystemAnsi(const QString& t) { return toAnsi(t, systemCodePage()); }
inline QString fromSystemAnsi(const QByteArray& b) { return fromAnsi(b, systemCodePage()); }
// At most `limit` bytes in the system code page, cut on a character boundary (half a
// double-byte character would come back as a different one).
QByteArray toSystemAnsiCut(QString text, std::size_t limit);

} // namespace velmo::codepage
