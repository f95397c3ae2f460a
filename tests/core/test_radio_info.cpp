/*
 * Decodes the radio's 256-byte information block into LocalInfoData and checks every field. Texts
 * are placed at fixed offsets in a zeroed block. The block is decoded directly, then again through
 * a MemoryImage written at radioinfo::InfoBlockAddr. An all-0xFF (erased) block then shows which
 * fields come out empty and which keep 0xFF characters. Code page 1252 is set first because the
 * bytes become characters through it.
 */
#include "link/MemoryImage.h"
#include "link/RadioInfo.h"
#include "platform/CodePage.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace velmo;

namespace {
// A zeroed block whose put copies a text without its NUL, so the zero bytes after it end the field
// unless the text fills the field.
struct InfoBlock {
    std::uint8_t b[256];
    InfoBlock() { std::memset(b, 0, sizeof b); }
    void put(int off, const char* s) { std::memcpy(b + off, s, std::strlen(s)); }
};
} // namespace

TEST(RadioInfo, DecodesEveryField)
{
    codepage::setSystemCodePage(1252);
    InfoBlock k;
    k.put(0x10, "VELMO");
    // The two 0xFF bytes directly follow "VELMO"; the expected model shows that they end it.
    std::memset(k.b + 0x15, 0xFF, 2);
    k.put(0x2C, "A1");
    k.put(0x30, "SN0123456789ABCD");   // fills all 16 bytes: no NUL
    k.put(0x40, "2026-01-02");
    k.put(0x50, "LOT42");
    k.put(0x60, "2026-03-04");
    k.put(0x70, "DEALER");
    k.put(0x80, "2026-05-06");
    k.put(0x90, "2026-07-08");
    k.put(0xA0, "Seller  ");          // trailing blanks go
    k.put(0xB0, "Replaced the fan");
    LocalInfoData info;
    // Set before decoding and checked afterwards: the decoder leaves this field as it was.
    info.Reserved = 7;
    DecodeLocalInfo(k.b, info);
    EXPECT_EQ(info.RadioModel, "VELMO");
    EXPECT_EQ(info.AreaCode, "A1");
    EXPECT_EQ(info.SerialNumber.raw(), "SN0123456789ABCD");
    EXPECT_EQ(info.ProductedDate.str(), "2026-01-02");
    EXPECT_EQ(info.ProductedDate.raw().at(10), QChar(0));   // one NUL, then blanks
    EXPECT_EQ(info.ManufactureCode.str(), "LOT42");
    EXPECT_EQ(info.MaintainedDate.str(), "2026-03-04");
    EXPECT_EQ(info.DealerCode.str(), "DEALER");
    EXPECT_EQ(info.StockDate.str(), "2026-05-06");
    EXPECT_EQ(info.SellDate.str(), "2026-07-08");
    EXPECT_EQ(info.Seller.str(), "Seller");
    EXPECT_EQ(info.Maintained.str(), "Replaced the fan");
    EXPECT_EQ(info.Reserved, 7);

    // Through the image, at the block's radio address.
    MemoryImage img;
    img.write(radioinfo::InfoBlockAddr, k.b, sizeof k.b);
    LocalInfoData viaImage;
    GetLocalInfoFromCommData(img, viaImage);
    EXPECT_EQ(viaImage.SerialNumber, info.SerialNumber);
}

TEST(RadioInfo, ErasedBlock)
{
    codepage::setSystemCodePage(1252);
    InfoBlock k;
    std::memset(k.b, 0xFF, sizeof k.b);
    LocalInfoData info;
    DecodeLocalInfo(k.b, info);
    EXPECT_EQ(info.RadioModel, "");
    EXPECT_EQ(info.AreaCode, "");
    // The 16-byte fields stop only at 0x00: sixteen characters of code 0xFF.
    EXPECT_EQ(info.SerialNumber.str(), QString(16, QChar(0xFF)));
    EXPECT_EQ(info.Maintained.str(), QString(80, QChar(0xFF)));

    k.b[0x10] = 0xFF;   // model starting with 0xFF
    k.put(0x11, "VELMO");
    DecodeLocalInfo(k.b, info);
    EXPECT_EQ(info.RadioModel, "");
}
