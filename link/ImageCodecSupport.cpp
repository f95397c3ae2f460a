/*
 * Helpers shared by the image encoders and decoders: lookup in recorded ranges, packed BCD numbers
 * in both directions, text in the image's code page, failure texts with hex dumps, and free
 * default names. The BCD writers refuse input they cannot store by throwing CodecFault with index
 * -1 and the offending value as text.
 */
#include "link/ImageText.h"
#include "link/ImageCodecSupport.h"
#include "model/TextCodec.h"
#include "platform/CodePage.h"
#include <QSet>

namespace velmo {

bool RecordedMarks::covers(std::uint32_t a) const
{
    // The test is written as a - start < n, so start + n is never formed and cannot wrap.
    for (const auto& [start, n] : ranges)
        if (a >= start && a - start < n) return true;
    return false;
}

namespace imgc {



void putBcd(MemoryImage& img, std::uint32_t a, long long value, int bytes)
{
    if (value < 0) throw CodecFault{-1, QString::number(value)};
    long long limit = 1;
    // limit is 10 to the number of digits, two per byte, so 2 bytes allow up to 9999.
    for (int i = 0; i < bytes * 2; ++i) limit *= 10;
    if (value >= limit) throw CodecFault{-1, QString::number(value)};
    // Digits fill from the last byte backwards: 1234 in 2 bytes becomes 0x12 at a and 0x34 at a +
    // 1.
    for (int k = bytes - 1; k >= 0; --k) {
        const int lo = static_cast<int>(value % 10);
        value /= 10;
        const int hi = static_cast<int>(value % 10);
        value /= 10;
        img.set(a + static_cast<std::uint32_t>(k), static_cast<std::uint8_t>(hi * 16 + lo));
    }
}

void putBcdDigits(MemoryImage& img, std::uint32_t a, const QString& digits, int bytes)
{
    // The text must have exactly two digits per byte, each from 0 to 9: "0912" in 2 bytes stores
    // 0x09 and 0x12.
    if (digits.size() != 2 * bytes) throw CodecFault{-1, digits};
    for (int k = 0; k < bytes; ++k) {
        const QChar h = digits[2 * k], l = digits[2 * k + 1];
        if (h < QLatin1Char('0') || h > QLatin1Char('9') || l < QLatin1Char('0') || l > QLatin1Char('9'))
            throw CodecFault{-1, digits};
        img.set(a + static_cast<std::uint32_t>(k), static_cast<std::uint8_t>((h.unicode() - '0') * 16 + (l.unicode() - '0')));
    }
}

std::optional<long long> getBcd(const MemoryImage& img, std::uint32_t a, int bytes)
{
    long long v = 0;
    for (int k = 0; k < bytes; ++k) {
        const std::uint8_t b = img.get(a + static_cast<std::uint32_t>(k));
        // Any nibble above 9 makes the whole read fail rather than yield a partial value.
        if ((b >> 4) > 9 || (b & 15) > 9) return std::nullopt;
        v = v * 100 + (b >> 4) * 10 + (b & 15);
    }
    return v;
}

QByteArray ansiBytes(const MemoryImage& img, const QString& text) { return codepage::toAnsi(text, ImageCodePage(img)); }
QString fromAnsiBytes(const MemoryImage& img, const QByteArray& bytes)
{
    return codepage::fromAnsi(bytes, ImageCodePage(img));
}

QString getText(const MemoryImage& img, std::uint32_t a, int maxBytes)
{
    return RTrimNull(GetStrFromCommData(img, a, maxBytes));
}

void putText(MemoryImage& img, std::uint32_t a, const QString& text, int width, std::uint8_t fill)
{
    if (fill == 0) return SetCommDataByStr(img, a, RTrimNull(text), width);
    // With a nonzero fill the field is built here: the text in the image's code page is cut to
    // width bytes and the rest is set to fill.
    const QByteArray b = ansiBytes(img, RTrimNull(text));
    const int n = std::min<int>(width, static_cast<int>(b.size()));
    for (int i = 0; i < n; ++i) img.set(a + static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(b[i]));
    for (int i = n; i < width; ++i) img.set(a + static_cast<std::uint32_t>(i), fill);
}

ImageCodecError makeError(const QString& routine, int index, const MemoryImage& img,
                          std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> areas, bool breakAfterDashes)
{
    ImageCodecError e;
    e.routine = routine;
    e.index = index;
    e.text = routine + QStringLiteral("_Error:");
    if (index >= 0) e.text += QString::number(index);
    e.text += QStringLiteral("---");
    bool first = true;
    for (const auto& [addr, len] : areas) {
        if (first) {
            // Only the first area's address is recorded, and only if e.address is still 0. Each
            // area adds its address in upper-case hex, a CR LF and its dump, and areas after the
            // first start on a new line.
            if (e.address == 0) e.address = addr;
            if (breakAfterDashes) e.text += QStringLiteral("\r\n");
        } else {
            e.text += QStringLiteral("\r\n");
        }
        first = false;
        e.text += QString::number(addr, 16).toUpper() + QStringLiteral("\r\n") + CommDataHexDump(img, addr, len);
    }
    return e;
}

QString firstFreeDefaultName(const QString& prefix, int from, const std::vector<QString>& used)
{
    QSet<QString> taken(used.begin(), used.end());
    // Counts up from from + 1 and cuts each name to 16 characters: prefix CH, from 2 and used
    // {CH3} give CH4.
    for (int n = from + 1;; ++n) {
        QString name = (prefix + QString::number(n)).left(16);
        if (!taken.contains(name)) return name;
    }
}

ImageCodecError encoderError(const char* routine, const char* text, int index)
{
    // Unlike makeError, this text carries no hex dump and the address is not set.
    ImageCodecError e;
    e.routine = QString::fromLatin1(routine);
    e.index = index;
    e.text = QString::fromLatin1(text);
    return e;
}

} // namespace imgc
} // namespace velmo
