#include "link/ImageCodec.h"
#include "link/CommLog.h"

namespace velmo {

double ContactKey(std::int32_t code, int callType)
{
    // The ID's eight decimal digits read as hex digits: its BCD value.
    std::uint32_t v = static_cast<std::uint32_t>(code < 0 ? 0 : code);
    double h = 0, scale = 1;
    for (int i = 0; i < 8; ++i) {
        h += (v % 10) * scale;
        v /= 10;
        scale *= 16;
    }
    return 2 * h + (callType & 1);
}

void ImageContext::MarkWrittenBlocks(std::uint32_t address, std::uint32_t length)
{
    if (!marker || length == 0) return;
    for (std::uint32_t b = address / 16; b <= (address + length - 1) / 16; ++b) marker->markBlock(b);
}

void ImageContext::MarkWrittenContactBlocks(std::uint32_t address, std::uint32_t length)
{
    if (!marker || length == 0) return;
    for (std::uint32_t b = address / 16; b <= (address + length - 1) / 16; ++b) marker->markBlock(AdjustContactBlock(b));
}

bool ImageContext::logOn() const { return log && log->enabled(); }

void ImageContext::Add_Log(const QString& text)
{
    if (logOn()) log->Add_Log(text);
}

QString CommDataHexDump(const MemoryImage& image, std::uint32_t address, std::uint32_t length)
{
    static const char hex[] = "0123456789ABCDEF";
    QString s;
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint32_t a = address + i;
        if (i > 0) s += (a % 16 == 0) ? QStringLiteral("\r\n") : QStringLiteral(" ");
        const std::uint8_t b = a < MemoryImage::Size ? image.get(a) : 0;
        s += QLatin1Char(hex[b >> 4]);
        s += QLatin1Char(hex[b & 15]);
    }
    return s;
}

} // namespace velmo
