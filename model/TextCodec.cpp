#include "model/TextCodec.h"
#include "link/MemoryImage.h"
#include "model/FreqCodec.h"   // CodecOverflow
#include "platform/CodePage.h"
#include <QByteArray>
#include <algorithm>
#include <cmath>

namespace velmo {

namespace {
ImageTextSettings& settingsStore()
{
    static ImageTextSettings s;
    return s;
}

constexpr std::uint8_t Erased = 0xFF;

bool isStopByte(std::uint8_t b) { return b == 0x00 || b == Erased; }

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

QByteArray toBytes(const QString& text, int codePage)
{
    return isAscii(text) ? text.toLatin1() : codepage::toAnsi(text, codePage);
}

QString fromBytes(const QByteArray& bytes, int codePage)
{
    return isAscii(bytes) ? QString::fromLatin1(bytes) : codepage::fromAnsi(bytes, codePage);
}

// The decoded buffer keeps its zero fill, so RTrimNull sees the text exactly as a
// fixed-width run: trailing blanks before the first zero survive.
QString decodeRun(const QByteArray& buf, int codePage)
{
    QString t = RTrimNull(fromBytes(buf, codePage));
    t.append(QChar(u'\0'));
    return t;
}

QString radixText(std::uint32_t u, int radix, int width)
{
    QString s = QString::number(u, radix).toUpper();
    if (width <= 0) return QString();
    if (s.size() < width) return s.rightJustified(width, QLatin1Char('0'));
    return s.right(width);
}
} // namespace

const ImageTextSettings& imageTextSettings() { return settingsStore(); }
void setImageTextSettings(const ImageTextSettings& s) { settingsStore() = s; }

int ImageCodePage(const ImageTextSettings& s)
{
    const QString id = s.SysLCIDText.toUpper();
    const bool chinese = id == QLatin1String("404") || id == QLatin1String("804");
    if (!chinese && s.OSMajorVersion < 6) return codepage::systemCodePage();
    if (id == QLatin1String("407") || id == QLatin1String("419")) return codepage::systemCodePage();
    return 936;
}

QString GetStrFromCommData(const MemoryImage& img, std::uint32_t address, int n, const ImageTextSettings& s)
{
    QByteArray buf(std::max(n, 0), '\0');
    for (int i = 0; i < n; ++i) {
        const std::uint8_t b = img.get(address + static_cast<std::uint32_t>(i));
        if (isStopByte(b)) break;
        buf[i] = static_cast<char>(b);
    }
    return decodeRun(buf, ImageCodePage(s));
}

void SetCommDataByStr(MemoryImage& img, std::uint32_t address, const QString& text, int n,
                      const ImageTextSettings& s)
{
    if (n <= 0) return;
    const QByteArray bytes = toBytes(text, ImageCodePage(s));
    QByteArray run(n, '\0');
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), n), run.data());
    img.write(address, reinterpret_cast<const std::uint8_t*>(run.constData()), static_cast<std::size_t>(n));
}

std::uint32_t GetContactStrFromCommData(const MemoryImage& img, QString& text, std::uint32_t start, int n,
                                        const ImageTextSettings& s)
{
    QByteArray buf(std::max(n, 0), '\0');
    std::uint32_t consumed = static_cast<std::uint32_t>(std::max(n, 0));
    for (int i = 0; i < n; ++i) {
        const std::uint8_t b = img.get(AdjustContactAddr(start, static_cast<std::uint32_t>(i)));
        if (isStopByte(b)) {
            consumed = static_cast<std::uint32_t>(i) + 1;
            break;
        }
        buf[i] = static_cast<char>(b);
    }
    text = decodeRun(buf, ImageCodePage(s));
    return consumed;
}

std::uint32_t SetCommDataByContactStr(MemoryImage& img, std::uint32_t start, const QString& text, int n,
                                      const ImageTextSettings& s)
{
    const QByteArray bytes = toBytes(text, ImageCodePage(s));
    // Check the last address first, so a text running off the image writes nothing.
    const qsizetype count = std::min<qsizetype>(bytes.size(), std::max(n, 0));
    if (count > 0) {
        const std::uint32_t last = AdjustContactAddr(start, static_cast<std::uint32_t>(count - 1));
        if (last >= MemoryImage::Size || last < start) throw ImageRangeError(last);
    }
    for (int i = 0; i < n; ++i) {
        if (i >= bytes.size()) return static_cast<std::uint32_t>(i);
        img.set(AdjustContactAddr(start, static_cast<std::uint32_t>(i)), static_cast<std::uint8_t>(bytes[i]));
    }
    return static_cast<std::uint32_t>(std::max(n, 0));
}

QString CutStrByByteLen(const QString& text, int n)
{
    if (text.isEmpty()) return QString();
    const int cp = codepage::systemCodePage();
    const QByteArray bytes = toBytes(text, cp);
    return fromBytes(bytes.left(std::clamp<qsizetype>(n, 0, bytes.size())), cp);
}

QString CutStrByByteLenWhole(const QString& text, int n)
{
    const int cp = codepage::systemCodePage();
    if (toBytes(text, cp).size() <= n) return text;
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, len);
        const int bytes = int(toBytes(ch, cp).size());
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
    return toBytes(text, codepage::systemCodePage()).size() > limit;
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
