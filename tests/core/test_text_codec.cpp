#include "link/ImageText.h"
#include "link/MemoryImage.h"
#include "model/FreqCodec.h"
#include "model/TextCodec.h"
#include "platform/CodePage.h"
#include <gtest/gtest.h>
#include <vector>

using namespace velmo;

namespace {

QString nulEnded(const char* s) { return QString::fromUtf8(s) + QChar(u'\0'); }

std::vector<std::uint8_t> bytesAt(const MemoryImage& img, std::uint32_t a, std::size_t n)
{
    std::vector<std::uint8_t> v(n);
    img.read(a, v.data(), n);
    return v;
}

// Every test runs with the same code pages, whatever another test left behind.
class TextCodecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedCp = codepage::systemCodePage();
        codepage::setSystemCodePage(1252);
    }
    void TearDown() override
    {
        codepage::setSystemCodePage(savedCp);
    }
    int savedCp = 1252;
    MemoryImage img;
};

} // namespace

TEST(ImageCodePage, RuleTable)
{
    const int saved = codepage::systemCodePage();
    codepage::setSystemCodePage(1251);
    struct Case {
        const char* lcid;
        int version;
        int expected;
    } const cases[] = {
        {"804", 5, 936},  {"804", 10, 936}, {"404", 5, 936},  {"404", 6, 936},
        {"407", 5, 1251}, {"407", 10, 1251}, {"419", 5, 1251}, {"419", 6, 1251},
        {"409", 5, 1251}, {"409", 6, 936},  {"C04", 5, 1251}, {"C04", 10, 936},
        {"409", 0, 1251}, {"", 10, 936},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageCodePage({QString::fromLatin1(c.lcid), c.version}), c.expected)
            << c.lcid << " version " << c.version;
    codepage::setSystemCodePage(saved);
}

TEST_F(TextCodecTest, ImageTextFollowsTheRule)
{
    // 0xE9 is e-acute in code page 1252 and a lead byte in 936.
    const QString eAcute = QString(QChar(0xE9));
    SetCommDataByStr(img, 100, eAcute, 4, {QStringLiteral("409"), 5});
    EXPECT_EQ(bytesAt(img, 100, 2), (std::vector<std::uint8_t>{0xE9, 0x00}));
    EXPECT_EQ(GetStrFromCommData(img, 100, 4, {QStringLiteral("409"), 5}), eAcute + QChar(u'\0'));

    // Version 6: code page 936, where the same letter takes two bytes.
    SetCommDataByStr(img, 100, eAcute, 4, {QStringLiteral("409"), 6});
    EXPECT_EQ(bytesAt(img, 100, 3), (std::vector<std::uint8_t>{0xA8, 0xA6, 0x00}));

    // Russian keeps the system code page on every version.
    SetCommDataByStr(img, 100, eAcute, 4, {QStringLiteral("419"), 10});
    EXPECT_EQ(bytesAt(img, 100, 1)[0], 0xE9);

    // A Chinese text round-trips through 936.
    const QString zh = QString::fromUtf8("频道");
    SetCommDataByStr(img, 200, zh, 8);
    EXPECT_EQ(bytesAt(img, 200, 5)[4], 0);
    EXPECT_EQ(GetStrFromCommData(img, 200, 8), zh + QChar(u'\0'));
}

TEST_F(TextCodecTest, GetStrFromCommData)
{
    // Erased memory reads as an empty text.
    img.fill(0, 0xFF, 16);
    EXPECT_EQ(GetStrFromCommData(img, 0, 16), QString(QChar(u'\0')));
    // Never written (zero) too.
    EXPECT_EQ(GetStrFromCommData(img, 1000, 16), QString(QChar(u'\0')));

    const std::uint8_t abc[] = {0x41, 0x42, 0x43, 0x00, 0x44};
    img.write(20, abc, sizeof abc);
    EXPECT_EQ(GetStrFromCommData(img, 20, 5), nulEnded("ABC"));

    // A text that fills the width: all n characters, then the NUL.
    const std::uint8_t full[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'X'};
    img.write(40, full, sizeof full);
    EXPECT_EQ(GetStrFromCommData(img, 40, 8), nulEnded("ABCDEFGH"));

    // 0xFF ends the text like 0x00.
    const std::uint8_t ff[] = {'A', 'B', 0xFF, 'C'};
    img.write(60, ff, sizeof ff);
    EXPECT_EQ(GetStrFromCommData(img, 60, 4), nulEnded("AB"));

    // Blanks before the terminator stay; blanks filling the width are trimmed.
    const std::uint8_t blanks[] = {'A', 'B', ' ', ' ', 0, 0, 0, 0, 'A', 'B', ' ', ' '};
    img.write(80, blanks, sizeof blanks);
    EXPECT_EQ(GetStrFromCommData(img, 80, 8), nulEnded("AB  "));
    EXPECT_EQ(GetStrFromCommData(img, 88, 4), nulEnded("AB"));

    // A text stored into a wider field ends at the NUL.
    FixedText<16> f;
    f = GetStrFromCommData(img, 20, 5);
    EXPECT_EQ(f.str(), QStringLiteral("ABC"));
}

TEST_F(TextCodecTest, SetCommDataByStr)
{
    img.fill(0, 0xEE, 32);
    SetCommDataByStr(img, 0, QStringLiteral("ABC"), 8);
    EXPECT_EQ(bytesAt(img, 0, 9), (std::vector<std::uint8_t>{0x41, 0x42, 0x43, 0, 0, 0, 0, 0, 0xEE}));

    SetCommDataByStr(img, 16, QStringLiteral("0123456789"), 8);
    EXPECT_EQ(bytesAt(img, 16, 9), (std::vector<std::uint8_t>{'0', '1', '2', '3', '4', '5', '6', '7', 0xEE}));

    // A double-byte character across the width is split.
    SetCommDataByStr(img, 100, QString::fromUtf8("A频"), 2, {QStringLiteral("804"), 10});
    EXPECT_EQ(bytesAt(img, 100, 2)[0], 'A');
    EXPECT_EQ(bytesAt(img, 100, 2)[1], static_cast<std::uint8_t>(codepage::toAnsi(QString::fromUtf8("频"), 936)[0]));

    // A run past the image's end fails as a whole and writes nothing.
    const std::uint32_t nearEnd = MemoryImage::Size - 4;
    EXPECT_THROW(SetCommDataByStr(img, nearEnd, QStringLiteral("ABCDEFGH"), 8), ImageRangeError);
    EXPECT_EQ(img.get(nearEnd), 0);
    // Reading stops at a terminator before the end, but a text running into it fails.
    EXPECT_EQ(GetStrFromCommData(img, nearEnd, 8), QString(QChar(u'\0')));
    img.fill(nearEnd, 'A', 4);
    EXPECT_THROW(GetStrFromCommData(img, nearEnd, 8), ImageRangeError);
}

TEST_F(TextCodecTest, ContactTextsCrossBanks)
{
    // Three bytes before the end of the first bank's used area.
    const std::uint32_t start = 100000 - 3;
    const std::uint8_t head[] = {'A', 'B', 'C'};
    img.write(start, head, 3);
    const std::uint8_t tail[] = {'D', 0x00};
    img.write(0x40000, tail, 2);
    img.set(100000, 'X');   // unused part of the bank: must be skipped

    QString t;
    EXPECT_EQ(GetContactStrFromCommData(img, t, start, 16), 5u);
    EXPECT_EQ(t, nulEnded("ABCD"));

    // No stop byte within the width: n consumed.
    const std::uint8_t full[] = {'1', '2', '3', '4'};
    img.write(500, full, 4);
    img.set(504, '5');
    EXPECT_EQ(GetContactStrFromCommData(img, t, 500, 4), 4u);
    EXPECT_EQ(t, nulEnded("1234"));

    // Erased byte first: one byte consumed, empty text.
    img.set(600, 0xFF);
    EXPECT_EQ(GetContactStrFromCommData(img, t, 600, 8), 1u);
    EXPECT_EQ(t, QString(QChar(u'\0')));

    // Writing writes only the text's bytes, following the same bank step.
    MemoryImage w;
    w.fill(99998, 0xEE, 4);
    w.fill(0x40000, 0xEE, 4);
    EXPECT_EQ(SetCommDataByContactStr(w, 99998, QStringLiteral("ABC"), 16), 3u);
    EXPECT_EQ(bytesAt(w, 99998, 2), (std::vector<std::uint8_t>{'A', 'B'}));
    EXPECT_EQ(w.get(100000), 0xEE);
    EXPECT_EQ(bytesAt(w, 0x40000, 2), (std::vector<std::uint8_t>{'C', 0xEE}));
    EXPECT_EQ(SetCommDataByContactStr(w, 0, QStringLiteral("ABCDEFGH"), 4), 4u);
    EXPECT_EQ(w.get(4), 0);

    // A text that would run off the image fails before writing anything.
    const std::uint32_t lastBank = (MemoryImage::Size - 1) & ~0x3FFFFu;
    const std::uint32_t tail2 = lastBank + 100000 - 2;
    if (AdjustContactAddr(tail2, 2) >= MemoryImage::Size) {
        EXPECT_THROW(SetCommDataByContactStr(w, tail2, QStringLiteral("ABCD"), 8), ImageRangeError);
        EXPECT_EQ(w.get(tail2), 0);
    }
    const std::uint32_t imageEnd = MemoryImage::Size - 2;
    EXPECT_THROW(SetCommDataByContactStr(w, imageEnd, QStringLiteral("ABCD"), 8), ImageRangeError);
    EXPECT_EQ(w.get(imageEnd), 0);
}

TEST_F(TextCodecTest, ByteLengthLimits)
{
    codepage::setSystemCodePage(936);
    struct Case {
        const char* text;
        int limit;
        bool over;
    } const cases[] = {
        {"", 0, false},
        {"", -1, false},
        {"0123456789ABCDEF", 16, false},
        {"0123456789ABCDEFG", 16, true},
        {"频道频道频道频道", 16, false},   // 8 characters, 16 bytes
        {"频道频道频道频道A", 16, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsStrOverByteLen(QString::fromUtf8(c.text), c.limit), c.over) << c.text;

    EXPECT_EQ(CutStrByByteLen(QStringLiteral("0123456789ABCDEFGHIJ"), 16), QStringLiteral("0123456789ABCDEF"));
    EXPECT_EQ(CutStrByByteLen(QStringLiteral("abc"), 16), QStringLiteral("abc"));
    EXPECT_EQ(CutStrByByteLen(QString(), 16), QString());
    EXPECT_EQ(CutStrByByteLen(QString::fromUtf8("频道频道"), 4), QString::fromUtf8("频道"));
    // The cut may split a double-byte character; it must not crash and keeps what precedes.
    EXPECT_TRUE(CutStrByByteLen(QString::fromUtf8("A频道"), 2).startsWith(QLatin1Char('A')));
}

TEST(TextCodec, GetWordFromBytes)
{
    EXPECT_EQ(GetWordFromBytes(0x34, 0x12, 7), 0x1234);
    EXPECT_EQ(GetWordFromBytes(0xFF, 0x7F, 7), 0x7FFF);
    EXPECT_EQ(GetWordFromBytes(0xFF, 0xFF, 7), 7);
    EXPECT_EQ(GetWordFromBytes(0x00, 0x80, -3), -3);
}

TEST(TextCodec, RadixTexts)
{
    EXPECT_EQ(GetHexStr(255, 4), QStringLiteral("00FF"));
    EXPECT_EQ(GetHexStr(0x12345, 2), QStringLiteral("45"));
    EXPECT_EQ(GetHexStr(-1, 4), QStringLiteral("FFFF"));
    EXPECT_EQ(GetHexStr(-1, 10), QStringLiteral("00FFFFFFFF"));
    EXPECT_EQ(GetHexStr(0xABCDEF, 6), QStringLiteral("ABCDEF"));
    EXPECT_EQ(GetHexStr(5, 0), QString());
    EXPECT_EQ(GetOctStr(19, 3), QStringLiteral("023"));
    EXPECT_EQ(GetOctStr(0777, 3), QStringLiteral("777"));
    EXPECT_EQ(GetOctStr(-1, 11), QStringLiteral("37777777777"));
    EXPECT_EQ(GetByteHexStr(10), QStringLiteral("0A"));
    EXPECT_EQ(GetByteHexStr(255), QStringLiteral("FF"));
    EXPECT_EQ(GetByteHexStr(0), QStringLiteral("00"));

    // Doubles are rounded half to even before the digits are written.
    EXPECT_EQ(GetHexStrByDouble(16777215.0, 6), QStringLiteral("FFFFFF"));
    EXPECT_EQ(GetHexStrByDouble(2.5, 2), QStringLiteral("02"));
    EXPECT_EQ(GetHexStrByDouble(3.5, 2), QStringLiteral("04"));
    EXPECT_EQ(GetHexStrByDouble(-1.0, 8), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(GetHexStrByDouble(4294967295.0, 8), QStringLiteral("FFFFFFFF"));
    EXPECT_THROW(GetHexStrByDouble(1e12, 8), CodecOverflow);
}

TEST(TextCodec, GetFileNameFromPath)
{
    struct Case {
        const char* path;
        const char* name;
    } const cases[] = {
        {"C:\\Radio\\codeplug.rdt", "codeplug.rdt"},
        {"/home/user/codeplug.rdt", "codeplug.rdt"},
        {"codeplug.rdt", "codeplug.rdt"},
        {"C:\\Radio\\", ""},
        {"/home/user/", ""},
        {"mixed/dir\\file.rdt", "file.rdt"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileNameFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}
