/*
 * Converts between the stream's byte fields and program values: decimal scales for scaled numbers,
 * ANSI text to and from fixed char16_t fields, and the number in a "V" version tag. Pure ASCII
 * text is copied byte for byte; anything else goes through the system code page.
 */
#include "fileformat/ByteStream.h"
#include "platform/CodePage.h"

namespace velmo::rdt {

double GetValid_Ddl(int d)
{
    // p[0] is never read, because a d of 0 falls to the 0.0 branch like any d outside 1-9.
    static const double p[] = {0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    return d >= 1 && d <= 9 ? p[d] : 0.0;
}

namespace detail {

QByteArray toAnsiCut(const char16_t* chars, std::size_t n, std::size_t limit)
{
    bool ascii = true;
    for (std::size_t i = 0; i < n; ++i)
        if (chars[i] >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        const std::size_t m = std::min(n, limit);
        QByteArray a(static_cast<qsizetype>(m), Qt::Uninitialized);
        for (std::size_t i = 0; i < m; ++i) a[static_cast<qsizetype>(i)] = static_cast<char>(chars[i]);
        return a;
    }
    // Only text with a character at or above 0x80 reaches the code page, and the cut to limit
    // bytes is left to codepage::toSystemAnsiCut.
    return codepage::toSystemAnsiCut(QString(reinterpret_cast<const QChar*>(chars), static_cast<qsizetype>(n)), limit);
}

void storeText(char16_t* field, std::size_t width, const std::uint8_t* bytes, std::size_t n)
{
    bool ascii = true;
    for (std::size_t i = 0; i < n; ++i)
        if (bytes[i] >= 0x80) {
            ascii = false;
            break;
        }
    std::size_t len;
    if (ascii) {
        len = std::min(n, width);
        for (std::size_t i = 0; i < len; ++i) field[i] = bytes[i];
    } else {
        // The whole byte run is decoded before the cut, so width counts UTF-16 units, not bytes.
        const QString s = codepage::fromSystemAnsi(
            QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n)));
        len = std::min<std::size_t>(width, static_cast<std::size_t>(s.size()));
        for (std::size_t i = 0; i < len; ++i) field[i] = s.at(static_cast<qsizetype>(i)).unicode();
    }
    // Example: bytes "AB" in a field of width 5 give 'A', 'B', NUL, space, space; with width 2 the
    // field is full and gets no NUL.
    if (len < width) {
        field[len] = 0;
        for (std::size_t i = len + 1; i < width; ++i) field[i] = u' ';
    }
}

} // namespace detail

int VersionNumber(const QByteArray& v)
{
    // Example: "V1036" builds n as 1, 10, 103, 1036; "V" alone or "V10a" gives -1.
    if (v.size() < 2 || v[0] != 'V') return -1;
    int n = 0;
    for (qsizetype i = 1; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9') return -1;
        n = n * 10 + (v[i] - '0');
    }
    return n;
}

} // namespace velmo::rdt
