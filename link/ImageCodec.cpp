/*
 * Forwards the blocks an encoder wrote to the context's marker, lets trace lines through only when
 * the log is present and on, and formats image bytes as hex.
 */
#include "link/ImageCodec.h"
#include "link/CommLog.h"

namespace velmo {

void ImageContext::MarkWrittenBlocks(std::uint32_t address, std::uint32_t length)
{
    if (!marker || length == 0) return;
    // The block range is inclusive: address 0x18 with length 0x10 covers bytes 0x18 to 0x27, so
    // blocks 1 and 2.
    for (std::uint32_t b = address / 16; b <= (address + length - 1) / 16; ++b) marker->markBlock(b);
}

void ImageContext::MarkWrittenContactBlocks(std::uint32_t address, std::uint32_t length)
{
    if (!marker || length == 0) return;
    // Each block passes through AdjustContactBlock before it is marked.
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
        // Breaks follow the absolute address, not the offset: a 4-byte dump from 0x0E puts a CR LF
        // between the second and third byte.
        if (i > 0) s += (a % 16 == 0) ? QStringLiteral("\r\n") : QStringLiteral(" ");
        // Bytes past the image show as 00.
        const std::uint8_t b = a < MemoryImage::Size ? image.get(a) : 0;
        s += QLatin1Char(hex[b >> 4]);
        s += QLatin1Char(hex[b & 15]);
    }
    return s;
}

} // namespace velmo
