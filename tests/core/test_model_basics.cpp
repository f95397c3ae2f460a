/*
 * Unit checks of the model's basic pieces: fixed-width text fields and how they trim spaces and
 * NULs, the band-mode tables and their display texts, code-page conversion, and the paged memory
 * image with its bound checks and contact-address helper. Each test builds its own objects, so the
 * tests share no state and can run in any order.
 */
#include "model/Band.h"
#include "model/Workspace.h"
#include "platform/CodePage.h"
#include <gtest/gtest.h>

using namespace velmo;

// FixedText<8> always holds eight characters. raw() shows the space padding after "abc", str()
// drops it, and a ten-character source keeps only its first eight.
TEST(FixedText, AssignPadsAndCuts)
{
    FixedText<8> t;
    // A default-constructed field reads through str() as an empty string.
    EXPECT_EQ(t.str(), QString());
    t = "abc";
    EXPECT_EQ(t.raw(), QStringLiteral("abc     "));
    EXPECT_EQ(t.str(), QStringLiteral("abc"));
    t = "0123456789";
    EXPECT_EQ(t.str(), QStringLiteral("01234567"));
}

TEST(FixedText, RTrimNullOrder)
{
    // The first case shows the order. Trailing spaces go first and then the text is cut at the
    // NUL, so "AB  \0   " keeps the two spaces ahead of the NUL. Without a NUL only the trailing
    // spaces go, while TrimNull strips both ends.
    EXPECT_EQ(RTrimNull(QString::fromUtf16(u"AB  \0   ", 8)), QStringLiteral("AB  "));
    EXPECT_EQ(RTrimNull(QString::fromUtf16(u"Zone 1\0  ", 9)), QStringLiteral("Zone 1"));
    EXPECT_EQ(RTrimNull(QStringLiteral("  x  ")), QStringLiteral("  x"));
    EXPECT_EQ(TrimNull(QStringLiteral("  x  ")), QStringLiteral("x"));
    FixedText<8> a, b;
    a = QString::fromUtf16(u"AB\0", 3);
    b = "AB";
    // sameText compares the trimmed text, so "AB\0" and "AB" match. != compares the stored
    // characters, where one holds a NUL and the other a space.
    EXPECT_TRUE(a.sameText(b));
    EXPECT_NE(a, b);
}

// One expected band table: for each of three band slots, the receive and transmit low and high
// limits in MHz. A pair of zeros is a slot that the mode leaves empty.
struct BandCase {
    int mode;
    double rx[3][2];
    double tx[3][2];
};

TEST(Band, ParseAllModes)
{
    const BandCase cases[] = {
        {0, {{400, 480}, {136, 174}, {0, 0}}, {{400, 480}, {136, 174}, {0, 0}}},
        {1, {{400, 480}, {136, 174}, {0, 0}}, {{400, 480}, {136, 174}, {0, 0}}},
        {2, {{430, 440}, {136, 174}, {0, 0}}, {{430, 440}, {136, 174}, {0, 0}}},
        {3, {{400, 480}, {136, 174}, {0, 0}}, {{430, 440}, {144, 146}, {0, 0}}},
        {4, {{434, 438}, {144, 146}, {0, 0}}, {{434, 438}, {144, 146}, {0, 0}}},
        {5, {{434, 447}, {144, 146}, {0, 0}}, {{434, 447}, {144, 146}, {0, 0}}},
        {6, {{446, 447}, {136, 174}, {0, 0}}, {{446, 447}, {136, 174}, {0, 0}}},
        {7, {{400, 480}, {136, 174}, {220, 225}}, {{420, 450}, {144, 148}, {222, 225}}},
        {8, {{400, 470}, {136, 174}, {0, 0}}, {{400, 470}, {136, 174}, {0, 0}}},
        {9, {{430, 432}, {144, 146}, {0, 0}}, {{430, 432}, {144, 146}, {0, 0}}},
        {10, {{400, 480}, {136, 174}, {0, 0}}, {{430, 450}, {144, 148}, {0, 0}}},
        {11, {{400, 520}, {136, 174}, {0, 0}}, {{400, 520}, {136, 174}, {0, 0}}},
        {12, {{400, 490}, {136, 174}, {0, 0}}, {{400, 490}, {136, 174}, {0, 0}}},
        {13, {{400, 480}, {136, 174}, {0, 0}}, {{403, 470}, {136, 174}, {0, 0}}},
        {14, {{400, 520}, {136, 174}, {220, 225}}, {{400, 520}, {136, 174}, {220, 225}}},
        {15, {{420, 450}, {144, 148}, {0, 0}}, {{420, 450}, {144, 148}, {0, 0}}},
        {16, {{430, 440}, {144, 147}, {0, 0}}, {{430, 440}, {144, 147}, {0, 0}}},
        {17, {{430, 440}, {136, 174}, {0, 0}}, {{0, 0}, {136, 174}, {0, 0}}},
        {18, {{400, 480}, {136, 174}, {220, 225}}, {{420, 450}, {144, 148}, {222, 225}}},
    };
    BandState b;
    // Start from a mode with an MHF band so that a later mode must clear it.
    ASSERT_TRUE(SetBandMode(b, 7));
    // Modes are applied in rising order to the same state, so each check also shows that no limit
    // from the previous mode survives.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(SetBandMode(b, c.mode));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(b.BandRxLow[i], c.rx[i][0]);
            EXPECT_EQ(b.BandRxHigh[i], c.rx[i][1]);
            EXPECT_EQ(b.BandTxLow[i], c.tx[i][0]);
            EXPECT_EQ(b.BandTxHigh[i], c.tx[i][1]);
        }
    }
    // Mode 19 is past the table. The call fails and BandMode keeps 18, the last mode that was
    // accepted.
    EXPECT_FALSE(SetBandMode(b, 19));
    EXPECT_EQ(b.BandMode, 18);
}

TEST(Band, TextsAndConstants)
{
    // "V100" shows as "V1.00". Entry 25 of the CTCSS list is 151.4. Band index 19, past the table,
    // gives an empty text.
    EXPECT_EQ(GetShowVersion(QStringLiteral("V100")), QStringLiteral("V1.00"));
    EXPECT_EQ(CTCSSList()[25], QStringLiteral("151.4"));
    EXPECT_TRUE(GetShowBandStr(3).startsWith(QStringLiteral("UHF Rx(400 - 480 MHz)\r\nUHF Tx")));
    EXPECT_TRUE(GetBandStr(19).isEmpty());
}

// Each Chinese character takes two bytes in code page 936 and comes back unchanged. Code page 1252
// cannot hold them, so each becomes one '?'. Single-byte pages map one character to one byte.
TEST(CodePage, RoundTrips)
{
    const QString zh = QString::fromUtf8("中文");
    EXPECT_EQ(codepage::toAnsi(zh, 936).size(), 4);
    EXPECT_EQ(codepage::fromAnsi(codepage::toAnsi(zh, 936), 936), zh);
    EXPECT_EQ(codepage::toAnsi(zh, 1252), QByteArray("??"));
    EXPECT_EQ(codepage::fromAnsi(QByteArray("\xE9", 1), 1252), QString::fromUtf8("é"));
    EXPECT_EQ(codepage::toAnsi(QString::fromUtf8("Жук"), 1251), QByteArray("\xC6\xF3\xEA"));
}

#include "link/MemoryImage.h"

TEST(MemoryImage, PagedAndBounded)
{
    MemoryImage m;
    // Reading the last valid address before any write gives 0 and allocates no page.
    EXPECT_EQ(m.get(MemoryImage::Size - 1), 0);
    EXPECT_EQ(m.pagesInUse(), 0u);
    // A single four-byte write at 0x5500000 allocates exactly one page.
    m.setU32(0x5500000, 0x02468ACF);
    EXPECT_EQ(m.u32(0x5500000), 0x02468ACFu);
    EXPECT_EQ(m.pagesInUse(), 1u);
    // Size itself is out of range, and so is a write that starts at Size-2 with four bytes,
    // because its last two bytes would pass the end.
    EXPECT_THROW(m.get(MemoryImage::Size), ImageRangeError);
    std::uint8_t buf[4] = {1, 2, 3, 4};
    EXPECT_THROW(m.write(MemoryImage::Size - 2, buf, 4), ImageRangeError);
    // The copy reads the value that m held when the copy was made; after clear(), m reads 0 there
    // again.
    MemoryImage c = m;
    EXPECT_EQ(c.u32(0x5500000), 0x02468ACFu);
    m.clear();
    EXPECT_EQ(m.u32(0x5500000), 0u);
}

TEST(MemoryImage, AdjustContactAddr)
{
    // With 99999 the result lies 0x1869F (99999) bytes past the base. With 100000 it jumps to the
    // base plus 0x40000, not the base plus 100000.
    EXPECT_EQ(AdjustContactAddr(0x5500000, 99999), 0x551869Fu);
    EXPECT_EQ(AdjustContactAddr(0x5500000, 100000), 0x5540000u);
}
