/*
 * Checks the conversions between frequencies, texts and stored values. These cover digit strings,
 * fixed-point text that ignores the user's locale, and clamping to radio, FM and AM bands. They
 * also cover rounding to a 50 Hz raster and mapping one-based references to byte, word and long
 * indexes in a memory image. twoBands builds the BandState most band checks share, with two ranges
 * and an empty third band. The FreqCodecDecimalComma fixture runs its tests under a decimal-comma
 * locale and restores the C locale afterwards.
 */
#include "link/ImageText.h"
#include "link/MemoryImage.h"
#include "model/FreqCodec.h"
#include "model/GridRows.h"
#include <QLocale>
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace velmo;

namespace {

// Band 0 400-480, band 1 136-174, band 2 absent, on receive and transmit alike.
BandState twoBands()
{
    BandState b;
    b.BandRxLow = {400, 136, 0};
    b.BandRxHigh = {480, 174, 0};
    b.BandTxLow = {400, 136, 0};
    b.BandTxHigh = {480, 174, 0};
    return b;
}

} // namespace

// The six-digit form counts 10 kHz steps and the eight-digit form 10 Hz steps, padded with leading
// zeros: 145.12345 gives 014512 and 14512345. 999.99999 rounds up to 100000 in six digits, and
// 1000.0 needs nine digits in the eight-digit form because nothing is cut.
TEST(FreqCodec, DigitStrings)
{
    struct Case {
        double f;
        const char* six;
        const char* eight;
    } const cases[] = {
        {145.12345, "014512", "14512345"},
        {87.5, "008750", "08750000"},
        {0.0, "000000", "00000000"},
        {0.375, "000038", "00037500"},   // 37.5 steps of 10 kHz: half to even
        {999.99999, "100000", "99999999"},
        {1000.0, "100000", "100000000"},   // no upper cut: nine digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFreBCDStr6(c.f), QString::fromLatin1(c.six)) << c.f;
        EXPECT_EQ(GetFreBCDStr8(c.f), QString::fromLatin1(c.eight)) << c.f;
        EXPECT_EQ(GetCHFreBCDStr8(c.f), QString::fromLatin1(c.eight)) << c.f;
    }
}

// A NaN frequency gives zero digits and zero text, and rounding keeps it NaN. CheckFreByBand
// treats NaN as out of band, returning 400 with the warning set.
TEST(FreqCodec, DamagedValuesStayDefined)
{
    const double nan = std::nan("");
    EXPECT_EQ(GetFreBCDStr8(nan), QStringLiteral("00000000"));
    EXPECT_EQ(FormatFre5(nan), QStringLiteral("0.00000"));
    EXPECT_TRUE(std::isnan(RoundFreTo50Hz(nan)));
    EXPECT_EQ(CheckCorrectFreStr(QString(), nan), QStringLiteral("0"));
    bool warned = false;
    EXPECT_DOUBLE_EQ(CheckFreByBand(nan, 0, 1, twoBands(), &warned), 400);
    EXPECT_TRUE(warned);
}

// Texts stored in files, shown in grids and parsed from cells use a decimal point
// whatever the user's locale: these tests run under one with a decimal comma.
class FreqCodecDecimalComma : public ::testing::Test {
protected:
    // Asserts that the comma is really in effect, so a system without the German locale fails here
    // instead of letting the tests pass under a point.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(FreqCodecDecimalComma, FormatUsesPointAndRoundsHalfAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    } const cases[] = {
        {145.0, 5, "145.00000"}, {0.5, 5, "0.50000"}, {87.5, 2, "87.50"}, {0.125, 2, "0.13"}, {0.375, 2, "0.38"},
        {-1.5, 2, "-1.50"}, {-0.001, 2, "0.00"}, {-0.005, 2, "-0.01"}, {2.5, 0, "3"}, {-2.5, 0, "-3"},
        // Ties are decided on the decimal text, not on the binary value just below it.
        {108.00005, 4, "108.0001"}, {9017.72225, 4, "9017.7223"}, {11189.22945, 4, "11189.2295"},
        {1.005, 2, "1.01"}, {999.99995, 4, "1000.0000"}, {9.96, 1, "10.0"}, {0.04999, 1, "0.0"},
        {438.12345678901, 9, "438.123456789"}, {1e20, 1, "100000000000000000000.0"}, {1e-300, 3, "0.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value;
    // Frequencies show five decimals, and the auto-repeater offset is shown in kHz: 0.6 becomes
    // 600.00 KHz. Tone value 1318 is shown as 131.8.
    EXPECT_EQ(GetFreStr(145.5), QStringLiteral("145.50000"));
    EXPECT_EQ(GetAutoRepFreqStr(0.6), QStringLiteral("600.00 KHz"));
    EXPECT_EQ(GetToneStr(1, 51, 0, 1318), QStringLiteral("131.8"));
}

// Surrounding blanks, a sign, a leading or trailing point and an exponent are accepted. Empty or
// blank text, a decimal comma, extra points, inf, nan, hex and overflowing values such as 1e999
// are rejected. The value is checked only for accepted text.
TEST_F(FreqCodecDecimalComma, NumericText)
{
    struct Case {
        const char* text;
        bool numeric;
        double value;
    } const cases[] = {
        {"145.5", true, 145.5}, {" 145 ", true, 145}, {"-12", true, -12}, {"+.5", true, 0.5},
        {"1e2", true, 100},     {"12.", true, 12},    {"", false, 0},     {" ", false, 0},
        {"abc", false, 0},      {"1,5", false, 0},    {"1.2.3", false, 0}, {"inf", false, 0},
        {"nan", false, 0},      {"0x10", false, 0},   {"1e999", false, 0},
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(IsNumericText(QString::fromLatin1(c.text), &v), c.numeric) << c.text;
        if (c.numeric) EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

// FM and AM limits are inclusive. Values outside clamp to the nearer limit and set the flag, and
// the clamp happens even when no flag pointer is passed.
TEST(FreqCodec, BroadcastAndAirBandClamps)
{
    const BandState b;   // FM 87.5-108, AM 108-137
    struct Case {
        bool am;
        double f;
        double expected;
        bool warned;
    } const cases[] = {
        {false, 87.5, 87.5, false},  {false, 108.0, 108.0, false}, {false, 87.49, 87.5, true},
        {false, 200.0, 108.0, true}, {true, 108.0, 108.0, false},  {true, 137.0, 137.0, false},
        {true, 100.0, 108.0, true},  {true, 137.00001, 137.0, true}, {true, 120.5, 120.5, false},
    };
    for (const auto& c : cases) {
        bool warned = false;
        const double r = c.am ? CheckAMFre(c.f, b, &warned) : CheckFMFre(c.f, b, &warned);
        EXPECT_DOUBLE_EQ(r, c.expected) << c.f;
        EXPECT_EQ(warned, c.warned) << c.f;
    }
    EXPECT_DOUBLE_EQ(CheckFMFre(50, b), 87.5);   // no flag given: still clamps

    bool warned = false;
    // Non-numeric text gives an empty string without a warning. FM text is clamped and then shown
    // with two decimals, AM text with five, and blanks around the number are accepted.
    EXPECT_EQ(CheckFMFreStr(QStringLiteral("abc"), b, &warned), QString());
    EXPECT_FALSE(warned);
    EXPECT_EQ(CheckFMFreStr(QStringLiteral("99.125"), b, &warned), QStringLiteral("99.13"));   // "#0.00": half away from zero
    EXPECT_EQ(CheckFMFreStr(QStringLiteral("120"), b, &warned), QStringLiteral("108.00"));
    EXPECT_TRUE(warned);
    warned = false;
    EXPECT_EQ(CheckAMFreStr(QStringLiteral(" 118.1 "), b, &warned), QStringLiteral("118.10000"));
    EXPECT_FALSE(warned);
    EXPECT_EQ(CheckAMFreStr(QStringLiteral("1"), b, &warned), QStringLiteral("108.00000"));
    EXPECT_TRUE(warned);
    EXPECT_EQ(CheckAMFreStr(QString(), b), QString());
}

// Rounds to the nearest multiple of 0.00005 MHz: 145.00002 goes down to 145.00000 and 145.00003 up
// to 145.00005. Negative values round like their positive counterparts, so -145.00004 gives
// -145.00005.
TEST(FreqCodec, RoundFreTo50Hz)
{
    struct Case {
        double f;
        const char* shown;
    } const cases[] = {
        {145.00001, "145.00000"}, {145.00002, "145.00000"}, {145.00003, "145.00005"},
        {145.00004, "145.00005"}, {145.00005, "145.00005"}, {145.00006, "145.00005"},
        {145.00009, "145.00010"}, {145.0, "145.00000"},     {439.99999, "440.00000"},
        {0.00001, "0.00000"},     {-145.00004, "-145.00005"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFre5(RoundFreTo50Hz(c.f)), QString::fromLatin1(c.shown)) << c.f;
    // On the raster already: returned unchanged, bit for bit.
    EXPECT_EQ(RoundFreTo50Hz(145.00005), 145.00005);
}

// Limits are read as low and high pairs, and the result is the limit nearest to f. For example,
// 300 gives 400, 500 gives 480, and 10 gives 0 from the empty third pair. An empty list returns f
// itself.
TEST(FreqCodec, GetNearFre)
{
    const std::vector<double> limits = {400, 480, 136, 174, 0, 0};
    EXPECT_DOUBLE_EQ(GetNearFre(limits, 300), 400);
    EXPECT_DOUBLE_EQ(GetNearFre(limits, 500), 480);
    EXPECT_DOUBLE_EQ(GetNearFre(limits, 10), 0);
    // Equally near: the first wins.
    EXPECT_DOUBLE_EQ(GetNearFre(std::vector<double>{100, 200}, 150), 100);
    // Nothing nearer than 999: element 0.
    EXPECT_DOUBLE_EQ(GetNearFre(std::vector<double>{5000, 6000}, 1), 5000);
    EXPECT_DOUBLE_EQ(GetNearFre(std::span<const double>(), 12.5), 12.5);
}

// In-band frequencies, limits included, are only rounded to the 50 Hz raster. Out of band, a
// nonzero fallback is used; otherwise the nearest limit of a real band. Band 2's zeros are
// skipped, so 10 and 0 clamp to 136, and the warning is set in each out-of-band case.
TEST(FreqCodec, CheckFreByBand)
{
    const BandState b = twoBands();
    struct Case {
        double f;
        double fallback;
        const char* shown;
        bool warned;
    } const cases[] = {
        {435.00003, 0, "435.00005", false},
        {400.0, 0, "400.00000", false},   // limits included
        {480.0, 0, "480.00000", false},
        {145.00001, 430, "145.00000", false},
        {500, 430, "430.00000", true},
        {500, 0, "480.00000", true},
        {300, 0, "400.00000", true},
        {175, 0, "174.00000", true},
        // Band 2 has no limits: its zeros are neither a band nor a limit.
        {10, 0, "136.00000", true},
        {0, 0, "136.00000", true},
        {0, 145.5, "145.50000", true},
    };
    for (const auto& c : cases) {
        bool warned = false;
        EXPECT_EQ(FormatFre5(CheckFreByBand(c.f, c.fallback, 1, b, &warned)), QString::fromLatin1(c.shown)) << c.f;
        EXPECT_EQ(warned, c.warned) << c.f;
    }
}

// The third argument picks the limits: 1 uses the receive limits and 0 the transmit limits. So 470
// passes on receive but clamps to 440 on transmit.
TEST(FreqCodec, CheckFreByBandTakesReceiveOrTransmitLimits)
{
    BandState b = twoBands();
    b.BandTxLow = {430, 144, 0};
    b.BandTxHigh = {440, 146, 0};
    EXPECT_EQ(FormatFre5(CheckFreByBand(470, 0, 1, b)), QStringLiteral("470.00000"));
    EXPECT_EQ(FormatFre5(CheckFreByBand(470, 0, 0, b)), QStringLiteral("440.00000"));
    EXPECT_EQ(FormatFre5(CheckFreByBand(150, 0, 0, b)), QStringLiteral("146.00000"));

    // A third band with limits takes part as the others.
    b.BandRxLow[2] = 220;
    b.BandRxHigh[2] = 225;
    EXPECT_EQ(FormatFre5(CheckFreByBand(222.00002, 0, 1, b)), QStringLiteral("222.00000"));
    EXPECT_EQ(FormatFre5(CheckFreByBand(200, 0, 1, b)), QStringLiteral("220.00000"));
}

// With every limit zero no frequency is in band. A nonzero fallback replaces the value and sets
// the warning, while fallback 0 leaves 145.5 unchanged.
TEST(FreqCodec, CheckFreByBandWithoutAnyLimits)
{
    BandState b;
    b.BandRxLow = {0, 0, 0};
    b.BandRxHigh = {0, 0, 0};
    bool warned = false;
    EXPECT_DOUBLE_EQ(CheckFreByBand(145.5, 430, 1, b, &warned), 430);
    EXPECT_TRUE(warned);
    EXPECT_DOUBLE_EQ(CheckFreByBand(145.5, 0, 1, b), 145.5);
}

// Unreadable or empty text falls back to the given frequency, which is then checked against the
// band. On transmit, 433.125 lies above 410 but the result is 410, and clamping a fallback sets no
// warning. Readable text that is out of band does set it.
TEST(FreqCodec, CheckFreStr)
{
    BandState b = twoBands();
    b.BandTxLow[0] = 410;
    bool warned = false;
    EXPECT_EQ(CheckFreStr(QStringLiteral("abc"), 433.125, 1, b, &warned), QStringLiteral("433.12500"));
    EXPECT_EQ(CheckFreStr(QString(), 433.125, 0, b, &warned), QStringLiteral("410.00000"));
    EXPECT_FALSE(warned);
    EXPECT_EQ(CheckFreStr(QStringLiteral("435.00003"), 0, 1, b, &warned), QStringLiteral("435.00005"));
    EXPECT_FALSE(warned);
    EXPECT_EQ(CheckFreStr(QStringLiteral("600"), 0, 0, b, &warned), QStringLiteral("480.00000"));
    EXPECT_TRUE(warned);
}

// Text is rounded half to even, then cut toward zero to a multiple of 10 and held within -1270 to
// 1270. So 9.5 gives 10 and 8.5 gives 8 and then 0. Unreadable text uses the fallback, cut the
// same way: 125 gives 120 and -35 gives -30.
TEST(FreqCodec, CheckCorrectFreStr)
{
    struct Case {
        const char* text;
        double fallback;
        const char* result;
    } const cases[] = {
        {"15", 0, "10"},      {"-15", 0, "-10"},    {"5000", 0, "1270"}, {"-5000", 0, "-1270"},
        {"abc", 0, "0"},      {"abc", 125, "120"},  {"1270", 0, "1270"}, {"19", 0, "10"},
        {"-120", 0, "-120"},  {"9.5", 0, "10"},     {"8.5", 0, "0"},    {"", -35, "-30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckCorrectFreStr(QString::fromLatin1(c.text), c.fallback), QString::fromLatin1(c.result)) << c.text;
    EXPECT_EQ(TruncTo10(19), 10);
    EXPECT_EQ(TruncTo10(-15), -10);
    EXPECT_EQ(TruncTo10(9), 0);
}

// GetByteIndex stores one-based reference r as r-1, with 255 for none (0, negative or above the
// count). A reference that cannot fit in a byte throws CodecOverflow. Word indexes use the count
// itself (4002) for none.
TEST(FreqCodec, ReferenceConversions)
{
    EXPECT_EQ(GetByteIndex(0, 4000), 255);
    EXPECT_EQ(GetByteIndex(1, 250), 0);
    EXPECT_EQ(GetByteIndex(250, 250), 249);
    EXPECT_EQ(GetByteIndex(251, 250), 255);
    EXPECT_EQ(GetByteIndex(-3, 250), 255);
    EXPECT_THROW(GetByteIndex(300, 4000), CodecOverflow);

    EXPECT_EQ(GetIndexFromByte(255, 250), 0);
    EXPECT_EQ(GetIndexFromByte(0, 250), 1);
    EXPECT_EQ(GetIndexFromByte(250, 250), 251);

    EXPECT_EQ(GetWordIndex(0, 4002), 4002);
    EXPECT_EQ(GetWordIndex(4003, 4002), 4002);
    EXPECT_EQ(GetWordIndex(1, 4002), 0);
    EXPECT_EQ(GetWordIndex(4002, 4002), 4001);
    EXPECT_EQ(GetIndexFromWord(4002, 4001), 0);
    EXPECT_EQ(GetIndexFromWord(0, 4001), 1);
    EXPECT_EQ(GetIndexFromWord(4001, 4001), 4002);

    // -1 and values past the count read back as reference 0; stored values in range read back one
    // higher.
    EXPECT_EQ(GetIndexFromLong(-1, 100), 0);
    EXPECT_EQ(GetIndexFromLong(101, 100), 0);
    EXPECT_EQ(GetIndexFromLong(0, 100), 1);
    EXPECT_EQ(GetIndexFromLong(100, 100), 101);
    EXPECT_THROW(GetIndexFromLong(40000, 500000), CodecOverflow);

    // Each pair is a round trip for every reference in range and for none.
    for (int r : {0, 1, 17, 250}) EXPECT_EQ(GetIndexFromByte(GetByteIndex(r, 250), 250), r) << r;
    for (int r : {0, 1, 4002}) EXPECT_EQ(GetIndexFromWord(GetWordIndex(r, 4002), 4001), r) << r;
}

// Reference r is written as r-1 in four bytes, low byte first, so 500000 is stored as 499999.
// Reference 0 and references beyond the count are written as four FF bytes. A write that runs past
// the end of the image throws ImageRangeError.
TEST(FreqCodec, SetCommDataByLongIndex)
{
    MemoryImage img;
    auto at = [&](std::uint32_t a) {
        std::vector<std::uint8_t> v(4);
        img.read(a, v.data(), 4);
        return v;
    };
    SetCommDataByLongIndex(img, 0, 1, 500000);
    EXPECT_EQ(at(0), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    SetCommDataByLongIndex(img, 4, 0, 500000);
    EXPECT_EQ(at(4), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    SetCommDataByLongIndex(img, 8, 500000, 500000);
    EXPECT_EQ(at(8), (std::vector<std::uint8_t>{0x1F, 0xA1, 0x07, 0x00}));
    EXPECT_EQ(img.u32(8) + 1, 500000u);
    SetCommDataByLongIndex(img, 12, 500001, 500000);
    EXPECT_EQ(at(12), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_THROW(SetCommDataByLongIndex(img, MemoryImage::Size - 2, 1, 10), ImageRangeError);
    // The four FF bytes written for none read back as -1 and map to reference 0.
    EXPECT_EQ(GetIndexFromLong(static_cast<std::int32_t>(img.u32(4)), 500000), 0);
}

// GetSignedByte and GetLowByte convert between 0..255 and -128..127 as two's complement, and the
// loop shows they undo each other for every byte. CheckToByte gives 1 for any nonzero value, and
// ByteToCheck is true only for positive values.
TEST(FreqCodec, BytesAndFlags)
{
    EXPECT_EQ(GetSignedByte(255), -1);
    EXPECT_EQ(GetSignedByte(128), -128);
    EXPECT_EQ(GetSignedByte(127), 127);
    EXPECT_EQ(GetLowByte(-2), 254);
    EXPECT_EQ(GetLowByte(-1), 255);
    EXPECT_EQ(GetLowByte(0x1234), 0x34);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(GetLowByte(GetSignedByte(static_cast<std::uint8_t>(b))), b);

    EXPECT_EQ(CheckToByte(-1), 1);
    EXPECT_EQ(CheckToByte(1), 1);
    EXPECT_EQ(CheckToByte(0), 0);
    EXPECT_TRUE(ByteToCheck(1));
    EXPECT_TRUE(ByteToCheck(200));
    EXPECT_FALSE(ByteToCheck(0));
    EXPECT_FALSE(ByteToCheck(-1));
}

// On screen, E shows as * and F as #, code letters map back, and lowercase letters are left alone.
// A digit equal to the one before it is replaced with E, so 1111 becomes 1E1E and 1221 becomes
// 12E1.
TEST(FreqCodec, SignallingDigits)
{
    EXPECT_EQ(GetDTMFShowStr(QStringLiteral("12E#F")), QStringLiteral("12*##"));
    EXPECT_EQ(GetDTMFCodeStr(QStringLiteral("1*#")), QStringLiteral("1EF"));
    EXPECT_EQ(GetDTMFShowStr(QStringLiteral("1ef")), QStringLiteral("1ef"));
    EXPECT_EQ(GetDTMFCodeStr(GetDTMFShowStr(QStringLiteral("0E9F"))), QStringLiteral("0E9F"));

    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"", ""},
        {"1", "1"},
        {"1111", "1E1E"},
        {"1221", "12E1"},
        {"12345", "12345"},
        {"11111", "1E1E1"},
        {"E111111111", "E1E1E1E111"},   // an "E1" code keeps digits 9 and 10
        {"E211111111", "E21E1E1E1E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Add5ToneRepeatE(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
        EXPECT_EQ(Get5ToneCodeWithE(QString::fromLatin1(c.in), QStringLiteral("x")), QString::fromLatin1(c.out));
    }
}

// Empty, unreadable or out-of-range text (2147483648, 1e10) gives the fallback 7. Halves round to
// even, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
TEST(FreqCodec, GetLongFromStr)
{
    struct Case {
        const char* text;
        std::int32_t result;
    } const cases[] = {
        {"", 7},          {"abc", 7},        {"42", 42},          {" -42 ", -42},
        {"2.5", 2},       {"3.5", 4},        {"-2.5", -2},        {"2147483647", 2147483647},
        {"2147483648", 7}, {"1e10", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(GetLongFromStr(QString::fromLatin1(c.text), 7), c.result) << c.text;
}
