#include "model/TextCodec.h"
#include "model/FreqCodec.h"   // CodecOverflow
#include "platform/CodePage.h"
#include <QByteArray>
#include <algorithm>
#include <cmath>

namespace velmo {

namespace {
// Every code page used here is a superset of ASCII, so pure ASCII needs no conversion;
// contact lists run to half a million names, which makes this the common path.
bool isAscii(const QByteArray& b)
{
    for (char c : b)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool isAscii(const QString& t)
{
    for (QChar c : t)
        if (c.unicode() >= 0x80) return false;
    return true;
}

QString radixText(std::uint32_t u, int radix, int width)
{
    QString s = QString::number(u, radix).toUpper();
    if (width <= 0) return QString();
    if (s.size() < width) return s.rightJustified(width, QLatin1Char('0'));
    return s.right(width);
}
} // namespace

QByteArray TextToAnsi(const QString& text, int codePage)
{
    return isAscii(text) ? text.toLatin1() : codepage::toAnsi(text, codePage);
}

QString AnsiToText(const QByteArray& bytes, int codePage)
{
    return isAscii(bytes) ? QString::fromLatin1(bytes) : codepage::fromAnsi(bytes, codePage);
}

QString DecodeFixedRun(const QByteArray& run, int codePage)
{
    // The decoded buffer keeps its zero fill, so RTrimNull sees the text exactly as a
    // fixed-width run: trailing blanks before the first zero survive.
    QString t = RTrimNull(AnsiToText(run, codePage));
    t.append(QChar(u'\0'));
    return t;
}

QString CutStrByByteLen(const QString& text, int n)
{
    if (text.isEmpty()) return QString();
    const int cp = codepage::systemCodePage();
    const QByteArray bytes = TextToAnsi(text, cp);
    return AnsiToText(bytes.left(std::clamp<qsizetype>(n, 0, bytes.size())), cp);
}

QString CutStrByByteLenWhole(const QString& text, int n)
{
    const int cp = codepage::systemCodePage();
    if (TextToAnsi(text, cp).size() <= n) return text;
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, len);
        const int bytes = int(TextToAnsi(ch, cp).size());
        if (used + bytes > n) break;
        out += ch;
        used += bytes;
        i += len;
    }
    return out;
}

bool IsStrOverByteLen(const QString& text, int limit)
{
    if (text.isEmpty()) return false;
    return TextToAnsi(text, codepage::systemCodePage()).size() > limit;
}

std::int16_t GetWordFromBytes(std::uint8_t low, std::uint8_t high, std::int16_t def)
{
    if (high >= 0x80) return def;
    return static_cast<std::int16_t>(high * 256 + low);
}

QString GetHexStr(std::int32_t value, int width)
{
    return radixText(static_cast<std::uint32_t>(value), 16, width);
}

QString GetHexStrByDouble(double value, int width)
{
    const double r = std::nearbyint(value);
    // Whole 32-bit range, read as signed or as unsigned; anything else has no 32-bit text.
    if (!std::isfinite(r) || r < -2147483648.0 || r > 4294967295.0)
        throw CodecOverflow("hexadecimal text of a value outside 32 bits");
    const std::uint32_t u = r < 0 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(r))
                                  : static_cast<std::uint32_t>(r);
    return radixText(u, 16, width);
}

QString GetOctStr(std::int32_t value, int width)
{
    return radixText(static_cast<std::uint32_t>(value), 8, width);
}

QString GetByteHexStr(std::uint8_t b)
{
    return radixText(b, 16, 2);
}

QString GetFileNameFromPath(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? path : path.mid(cut + 1);
}

} // namespace velmo
