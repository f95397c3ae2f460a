/*
 * Converts fixed-width character fields to and from their packed byte form. Pure ASCII is copied
 * one byte per character; anything else goes through the system ANSI code page, and blanks make up
 * any shortfall so the field keeps its width.
 */
#include "model/PackedForm.h"
#include "platform/Ascii.h"
#include "platform/CodePage.h"

namespace velmo::packed_detail {

void putText(std::vector<std::uint8_t>& out, const char16_t* chars, std::size_t n)
{
    bool ascii = true;
    // The scan stops at the first character of 0x80 or above, since one such character sends the
    // whole field through the code page.
    for (std::size_t i = 0; i < n && ascii; ++i) ascii = chars[i] < 0x80;
    if (ascii) {
        const std::size_t at = out.size();
        out.resize(at + n);
        for (std::size_t i = 0; i < n; ++i) out[at + i] = static_cast<std::uint8_t>(chars[i]);
        return;
    }
    const QByteArray b = codepage::toSystemAnsiCut(QString(reinterpret_cast<const QChar*>(chars), static_cast<qsizetype>(n)), n);
    out.insert(out.end(), b.begin(), b.end());
    // The ANSI text can come out shorter than n when a multi-byte character is dropped, so blanks
    // keep the field at n bytes.
    out.insert(out.end(), n - static_cast<std::size_t>(b.size()), ' ');
}

void getText(char16_t* field, std::size_t n, const std::uint8_t* bytes)
{
    // WidenAscii is tried first; only when it returns false are the bytes decoded through the code
    // page.
    if (WidenAscii(reinterpret_cast<const char*>(bytes), n, field)) return;
    const QString s =
        codepage::fromSystemAnsi(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n)));
    // A multi-byte decode can give fewer than n characters, which leaves the tail blank-filled
    // below; any characters past n are dropped.
    const std::size_t m = std::min<std::size_t>(n, static_cast<std::size_t>(s.size()));
    for (std::size_t i = 0; i < m; ++i) field[i] = s.at(static_cast<qsizetype>(i)).unicode();
    for (std::size_t i = m; i < n; ++i) field[i] = u' ';
}

} // namespace velmo::packed_detail
