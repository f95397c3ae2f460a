/*
 * Moves texts between the image and QStrings in the code page ImageCodePage chooses, and writes
 * list references. Plain runs sit at consecutive addresses, while contact runs step through
 * AdjustContactAddr across bank seams; reads stop at a 0x00 or 0xFF byte.
 */
#include "link/ImageText.h"
#include "model/TextCodec.h"
#include "platform/CodePage.h"
#include <QByteArray>
#include <algorithm>

namespace velmo {

namespace {
constexpr std::uint8_t Erased = 0xFF;

bool isStopByte(std::uint8_t b) { return b == 0x00 || b == Erased; }
} // namespace

int ImageCodePage(const ImageTextSettings& s)
{
    const QString id = s.SysLCIDText.toUpper();
    const bool chinese = id == QLatin1String("404") || id == QLatin1String("804");
    // Example: "409" on version 5 takes the system code page; "409" on version 10, or "804" on any
    // version, gives 936.
    if (!chinese && s.OSMajorVersion < 6) return codepage::systemCodePage();
    if (id == QLatin1String("407") || id == QLatin1String("419")) return codepage::systemCodePage();
    return 936;
}

int ImageCodePage(const MemoryImage& img, const ImageTextSettings& s)
{
    // Default settings have an empty locale, so the image's own code page wins there; an image
    // page of 0 falls back to the rule.
    if (s.SysLCIDText.isEmpty() && img.textCodePage() > 0) return img.textCodePage();
    return ImageCodePage(s);
}

QString GetStrFromCommData(const MemoryImage& img, std::uint32_t address, int n, const ImageTextSettings& s)
{
    // Bytes after the stop byte stay 0, so the run is decoded as if zero-padded to n.
    QByteArray buf(std::max(n, 0), '\0');
    for (int i = 0; i < n; ++i) {
        const std::uint8_t b = img.get(address + static_cast<std::uint32_t>(i));
        if (isStopByte(b)) break;
        buf[i] = static_cast<char>(b);
    }
    return DecodeFixedRun(buf, ImageCodePage(img, s));
}

void SetCommDataByStr(MemoryImage& img, std::uint32_t address, const QString& text, int n,
                      const ImageTextSettings& s)
{
    if (n <= 0) return;
    const QByteArray bytes = TextToAnsi(text, ImageCodePage(img, s));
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
            // Example: n = 16 with a stop byte at i = 5 keeps five text bytes and returns 6, so
            // the caller steps past the stop byte.
            consumed = static_cast<std::uint32_t>(i) + 1;
            break;
        }
        buf[i] = static_cast<char>(b);
    }
    text = DecodeFixedRun(buf, ImageCodePage(img, s));
    return consumed;
}

std::uint32_t SetCommDataByContactStr(MemoryImage& img, std::uint32_t start, const QString& text, int n,
                                      const ImageTextSettings& s)
{
    const QByteArray bytes = TextToAnsi(text, ImageCodePage(img, s));
    // Check the last address first, so a text running off the image writes nothing.
    const qsizetype count = std::min<qsizetype>(bytes.size(), std::max(n, 0));
    if (count > 0) {
        // Example: four bytes starting at bank offset 99,998 land at 99,998 and 99,999, then at
        // offsets 0 and 1 of the next bank.
        const std::uint32_t last = AdjustContactAddr(start, static_cast<std::uint32_t>(count - 1));
        // last < start catches an address that wrapped past the 32-bit range.
        if (last >= MemoryImage::Size || last < start) throw ImageRangeError(last);
    }
    for (int i = 0; i < n; ++i) {
        // A shorter text returns its own length here and leaves the rest of the n bytes untouched.
        if (i >= bytes.size()) return static_cast<std::uint32_t>(i);
        img.set(AdjustContactAddr(start, static_cast<std::uint32_t>(i)), static_cast<std::uint8_t>(bytes[i]));
    }
    return static_cast<std::uint32_t>(std::max(n, 0));
}

void SetCommDataByLongIndex(MemoryImage& img, std::uint32_t address, std::int32_t r, std::int32_t max)
{
    std::uint8_t b[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    if (r >= 1 && r <= max) {
        const std::uint32_t v = static_cast<std::uint32_t>(r - 1);
        for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
        // Example: r = 300 gives 2B 01 00 00; r = 0 or r above max keeps FF FF FF FF.
        b[3] &= 0x7F;
    }
    img.write(address, b, 4);
}

} // namespace velmo
