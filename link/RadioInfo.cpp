#include "link/RadioInfo.h"
#include "link/MemoryImage.h"
#include "model/FixedText.h"
#include "platform/CodePage.h"
#include <QByteArray>

namespace velmo {
namespace {

// Bytes from off up to the first 0x00 (and, when stopAtFF, 0xFF), at most width.
QString fieldText(const std::uint8_t* block, int off, int width, bool stopAtFF)
{
    QByteArray b;
    for (int i = 0; i < width; ++i) {
        const std::uint8_t c = block[off + i];
        if (c == 0x00 || (stopAtFF && c == 0xFF)) break;
        b.append(static_cast<char>(c));
    }
    return codepage::fromSystemAnsi(b);
}

// A fixed field gets the text with one NUL after it, padded; a text that fills the
// field leaves no room for the NUL.
template <std::size_t N>
void setFixed(FixedText<N>& f, const std::uint8_t* block, int off)
{
    f.set(RTrimNull(fieldText(block, off, static_cast<int>(N), false)) + QChar(0));
}

} // namespace

void DecodeLocalInfo(const std::uint8_t* b, LocalInfoData& info)
{
    info.RadioModel = RTrimNull(fieldText(b, 0x10, 7, true));
    info.AreaCode = RTrimNull(fieldText(b, 0x2C, 4, true));
    setFixed(info.SerialNumber, b, 0x30);
    setFixed(info.ProductedDate, b, 0x40);
    setFixed(info.ManufactureCode, b, 0x50);
    setFixed(info.MaintainedDate, b, 0x60);
    setFixed(info.DealerCode, b, 0x70);
    setFixed(info.StockDate, b, 0x80);
    setFixed(info.SellDate, b, 0x90);
    setFixed(info.Seller, b, 0xA0);
    setFixed(info.Maintained, b, 0xB0);
}

void GetLocalInfoFromCommData(const MemoryImage& image, LocalInfoData& info)
{
    std::uint8_t block[radioinfo::InfoBlockSize];
    image.read(radioinfo::InfoBlockAddr, block, sizeof block);
    DecodeLocalInfo(block, info);
}

} // namespace velmo
