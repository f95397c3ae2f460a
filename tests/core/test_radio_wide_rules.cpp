// Rules of the one-touch, APRS and talker-alias settings without their dialogs.
#include "model/AprsSettings.h"
#include "model/Defaults.h"
#include "model/OneKeySettings.h"
#include "model/TalkAliasSettings.h"
#include "platform/CodePage.h"
#include <gtest/gtest.h>

using namespace velmo;

namespace {

// The system code page for one test, restored afterwards.
struct CodePageScope {
    // The member initialiser runs before the constructor body, so this holds the page in force
    // before the test's own.
    int old = codepage::systemCodePage();
    explicit CodePageScope(int cp) { codepage::setSystemCodePage(cp); }
    ~CodePageScope() { codepage::setSystemCodePage(old); }
};

QString han(int n) { return QString(n, QChar(0x4E2D)); }   // n double-byte characters in code page 936

} // namespace

TEST(AprsRules, DecimalDegreesToStoredPosition)
{
    // Worked example: 12.576° has 0.576 × 60 = 34.56 minutes, which is 34 minutes and 56
    // hundredths, and 179.5° gives 30 minutes.
    struct Case {
        double v;
        int degree, minutes, hundredths;
    } cases[] = {
        {12.576, 12, 34, 56},
        {12.99999, 13, 0, 0},   // 59.9994 minutes show as 60.00 and carry
        {90.0, 90, 0, 0},
        {0.0, 0, 0, 0},
        {179.5, 179, 30, 0},
    };
    for (const Case& c : cases) {
        const aprs::StoredCoordinate s = aprs::StoreCoordinate(c.v);
        EXPECT_EQ(s.degree, c.degree) << c.v;
        EXPECT_EQ(s.minutes, c.minutes) << c.v;
        EXPECT_EQ(s.hundredths, c.hundredths) << c.v;
    }
    // A stored position goes back unchanged through the shown text.
    for (int m = 0; m < 60; m += 7)
        for (int h = 0; h < 100; h += 13) {
            // A value built from degrees, minutes and hundredths goes to text and back to a
            // double; storing that double must give the same three numbers for each sampled m and
            // h.
            const double v = aprs::CoordinateText(aprs::CoordinateValue(45, m, h)).toDouble();
            const aprs::StoredCoordinate s = aprs::StoreCoordinate(v);
            EXPECT_EQ(s.degree, 45);
            EXPECT_EQ(s.minutes, m);
            EXPECT_EQ(s.hundredths, h);
        }
    // An entry is limited to the given maximum (95 becomes 90, 200 becomes 180), malformed text
    // gives zero, and the result has five decimals.
    EXPECT_EQ(aprs::CoordinateEntry("95", 90), "90.00000");
    EXPECT_EQ(aprs::CoordinateEntry("1.2.3", 90), "0.00000");
    EXPECT_EQ(aprs::CoordinateEntry("200", 180), "180.00000");
}

TEST(AprsRules, AltitudeInFeetAndMetres)
{
    // Altitudes are kept in feet and unit 1 shows metres: 65535 ft × 0.3048 = 19975.07 shows as
    // 19975, and 19975 m converts back to 65535. Entries above either unit's limit are cut to it,
    // and an empty entry gives 0.
    EXPECT_EQ(aprs::AltitudeText(65535, 1), "19975");
    EXPECT_EQ(aprs::AltitudeText(65535, 0), "65535");
    EXPECT_EQ(aprs::AltitudeUnitChange("19975", 0), "65535");
    EXPECT_EQ(aprs::AltitudeUnitChange("65535", 1), "19975");
    EXPECT_EQ(aprs::AltitudeEntry("70000", 0), "65535");
    EXPECT_EQ(aprs::AltitudeEntry("20000", 1), "19975");
    EXPECT_EQ(aprs::AltitudeEntry("", 0), "0");
    EXPECT_EQ(aprs::AltitudeFeet("19975", 1), 65535);
    EXPECT_EQ(aprs::AltitudeFeet("1234", 0), 1234);
}

TEST(AprsRules, TalkGroupsAreDigitsWithinTheDmrRange)
{
    // Empty text counts as 0; anything but plain digits, or a number above 16777215 (24 bits),
    // gives no value.
    EXPECT_EQ(aprs::TalkGroupId(""), std::optional<Long>(0));
    EXPECT_EQ(aprs::TalkGroupId("9"), std::optional<Long>(9));
    EXPECT_EQ(aprs::TalkGroupId("16777215"), std::optional<Long>(16777215));
    EXPECT_FALSE(aprs::TalkGroupId("16777216"));
    EXPECT_FALSE(aprs::TalkGroupId("12a"));
    EXPECT_FALSE(aprs::TalkGroupId("1E+30"));
    EXPECT_FALSE(aprs::TalkGroupId("-5"));
}

TEST(AprsRules, PathSplitsOverItsTwoFields)
{
    AprsData a;
    const QString path = QStringLiteral("WIDE1-1,WIDE2-1,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD");
    // The 56 characters split into 20 for GateAdd and the other 36 for AprsText2; a 15-character
    // path leaves the second field empty.
    ASSERT_EQ(path.size(), 56);
    aprs::StorePath(a, path);
    EXPECT_EQ(a.GateAdd.str(), path.left(20));
    EXPECT_EQ(a.AprsText2.str(), path.mid(20));
    EXPECT_EQ(aprs::PathText(a), path);
    aprs::StorePath(a, "WIDE1-1,WIDE2-1");
    EXPECT_EQ(a.GateAdd.str(), "WIDE1-1,WIDE2-1");
    EXPECT_TRUE(a.AprsText2.isEmptyText());
}

TEST(AprsRules, FilterRowsWithoutCallSignReceiveNothing)
{
    AprsRxFilter f;
    f.Receive = 1;
    f.Ssid = 3;
    // Without a call sign a row is forced to receive nothing (0) with SSID 16, which shows as
    // "Off", and only column 2, the call sign, is editable. Clearing the call sign again puts the
    // SSID back to 16.
    aprs::NormaliseFilter(f);
    EXPECT_EQ(f.Receive, 0);
    EXPECT_EQ(f.Ssid, 16);
    EXPECT_FALSE(aprs::FilterCellEditable(f, 1));
    EXPECT_TRUE(aprs::FilterCellEditable(f, 2));
    aprs::StoreFilterCell(f, 2, 0, "DL1ABC");
    aprs::StoreFilterCell(f, 3, 5);
    aprs::StoreFilterCell(f, 1, -1);   // no row chosen: the value stays
    EXPECT_EQ(f.Ssid, 5);
    EXPECT_EQ(f.Receive, 0);
    EXPECT_EQ(aprs::SsidText(16), "Off");
    EXPECT_EQ(aprs::SsidText(20), "");
    aprs::StoreFilterCell(f, 2, 0, "");
    EXPECT_EQ(f.Ssid, 16);
}

TEST(OneKeyRules, StatusTextsAreCutAtWholeCharacters)
{
    CodePageScope cp(936);
    // Texts are cut to 32 bytes in code page 936. 20 two-byte characters (40 bytes) keep 16. "a"
    // plus 16 characters is 33 bytes, and a cut at 32 would split the last one.
    EXPECT_EQ(onekey::StatusBoxText(han(20)), han(16));
    EXPECT_EQ(onekey::StatusBoxText("a" + han(16)), "a" + han(15));   // 33 bytes: the last character is left out
    const QString ascii(32, QLatin1Char('x'));
    EXPECT_EQ(onekey::StatusBoxText(ascii), ascii);
}

TEST(OneKeyRules, CallKindsOfferedForATalkGroup)
{
    // Kinds 0, 4, 5 and 6 are offered in all three cases; 1 is added for argument 0, 3 for
    // argument 2, and neither for -1.
    EXPECT_EQ(onekey::CallKindChoices(0), (std::vector<int>{0, 1, 4, 5, 6}));
    EXPECT_EQ(onekey::CallKindChoices(2), (std::vector<int>{0, 3, 4, 5, 6}));
    EXPECT_EQ(onekey::CallKindChoices(-1), (std::vector<int>{0, 4, 5, 6}));
}

TEST(TalkAliasRules, LoadAndStore)
{
    CodePageScope cp(936);
    TalkAliasData t;
    // The out-of-range row 3 and kind 2 load as 0. The 14 two-byte characters (28 bytes) load as
    // 13, the most whole characters within 26 bytes. Store writes the form back with the name
    // padded by blanks to 27 characters and leaves WxAlarm and Reserved alone.
    t.SctRxTalkAliasDis = 3;
    t.SctTxTalkAliasKind = 2;
    t.ExTxTalkAliasName.set(han(14));
    t.WxAlarm = 7;
    t.Reserved[5] = 9;
    TalkAliasForm f = LoadTalkAlias(t);
    EXPECT_EQ(f.displayRow, 0);
    EXPECT_EQ(f.kind, 0);
    EXPECT_EQ(f.name, han(13));   // 28 bytes: cut to 26, never into a character
    StoreTalkAlias(t, f);
    EXPECT_EQ(t.SctRxTalkAliasDis, 0);
    EXPECT_EQ(t.SctTxTalkAliasKind, 0);
    EXPECT_EQ(t.ExTxTalkAliasName.raw(), han(13) + QString(14, QLatin1Char(' ')));
    EXPECT_EQ(t.WxAlarm, 7);
    EXPECT_EQ(t.Reserved[5], 9);

    // Leading blanks are kept, and the NULs turn into blank padding.
    t.ExTxTalkAliasName.set(QStringLiteral("  ABC") + QString(3, QChar(0)));
    StoreTalkAlias(t, LoadTalkAlias(t));
    EXPECT_EQ(t.ExTxTalkAliasName.raw(), QStringLiteral("  ABC") + QString(22, QLatin1Char(' ')));
}
