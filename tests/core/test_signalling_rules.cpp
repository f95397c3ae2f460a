// Rules of the signalling dialogs without widgets: tone standards and their tables, the
// user-defined standard's boxes, 5-tone codes and the information-code check.
#include "model/Defaults.h"
#include "model/Signalling.h"
#include <gtest/gtest.h>

using namespace velmo;

namespace {

// Captions for the tone, period, repeat and group lines, in that order. The expected lines below
// join them with the unit and value, e.g. "Tone" becomes "Tone(Hz)".
const ToneTableLabels labels{"Tone", "Period", "Repeat", "Group"};

// Runs the data through InitTone5Data, so each table and check starts from the default user tones
// and codes.
Tone5Data newTone5()
{
    Tone5Data t;
    InitTone5Data(t);
    return t;
}

// Splits the rendered table at CRLF and drops the empty piece after the final CRLF, leaving 21
// lines. Index 0 is the name and 1 the tone header. Indexes 2..17 are the digit rows 0..F, so A is
// at 12 and F at 17. Then come period at 18, repeat at 19 and group at 20.
QStringList tableLines(const QString& name, const Tone5Data& t = newTone5(), const ToneTableLabels& l = labels)
{
    // The user tones are passed for every name; they fill the table only when the name matches no
    // standard.
    const QString text = ToneStandardTable(name, l, UserTones(t));
    EXPECT_TRUE(text.endsWith("\r\n"));
    QStringList lines = text.split("\r\n");
    lines.removeLast();
    EXPECT_EQ(lines.size(), 21);
    return lines;
}

} // namespace

// A row whose digit has no frequency in that standard shows its letter and a space with nothing
// after it, as the ZVEI3 and PDZVEI cases show.
TEST(ToneStandards, TablesOfEveryStandard)
{
    struct Case {
        const char* name;
        int line;   // 0-based line of the table
        const char* text;
    } cases[] = {
        {"ZVEI1", 2, "0 2400"},       {"ZVEI1", 17, "F 680"},        {"ZVEI3", 13, "B "},
        {"ZVEI3", 14, "C "},          {"ZVEI3", 15, "D "},           {"ZVEI3", 16, "E 2400"},
        {"ZVEI3", 17, "F "},          {"DZVEI", 12, "A 825/885"},    {"CCITT", 2, "0 400.0"},
        {"CCITT", 17, "F 0.0"},       {"CCIR1", 18, "Period(ms) 100"}, {"CCIR2", 18, "Period(ms) 70"},
        {"EIA", 18, "Period(ms) 33"}, {"EURO SIGNAL", 2, "0 979.8"}, {"EURO SIGNAL", 16, "E 1062.9"},
        {"MODAT", 16, "E 487.5"},     {"MODAT", 18, "Period(ms) 40"}, {"NATEL", 17, "F 2694"},
        {"PDZVEI", 17, "F "},         {"PCCIR", 12, "A 1050"},       {"EEA", 18, "Period(ms) 40"},
        {"ZVEI2", 16, "E 970"},       {"PZVEI", 14, "C 2800"},
    };
    for (const Case& c : cases) {
        const QStringList lines = tableLines(c.name);
        EXPECT_EQ(lines[0], c.name);
        EXPECT_EQ(lines[1], "Tone(Hz)");
        // One assertion serves every case, so the streamed name and index say which row failed.
        EXPECT_EQ(lines[c.line], c.text) << c.name << " line " << c.line;
        EXPECT_EQ(lines[19], "Repeat A");
        EXPECT_EQ(lines[20], "Group E");
    }
    // CCIR1 and CCIR2 differ in their period only.
    EXPECT_EQ(tableLines("CCIR1").mid(2, 16), tableLines("CCIR2").mid(2, 16));
    EXPECT_EQ(ToneStandardNames().size(), 15);
    EXPECT_EQ(ToneStandardNames().front(), "ZVEI1");
    EXPECT_EQ(ToneStandardNames().back(), "EIA");
}

TEST(ToneStandards, OtherNamesGiveTheUserDefinedTable)
{
    for (const char* name : {"zvei1", "ZVEI1 ", ""}) {
        const QStringList lines = tableLines(name);
        EXPECT_EQ(lines[0], name);
        EXPECT_EQ(lines[2], "0 2400.0");
        EXPECT_EQ(lines[3], "1 1060.0");
        EXPECT_EQ(lines[16], "E 2600.0");
        EXPECT_EQ(lines[17], "F 930.0");
        EXPECT_EQ(lines[18], "Period(ms) 70");
    }
    Tone5Data t = newTone5();
    // Rows A..D sit in slots 10..13 and are stored in tenths. So 2885 shows as "288.5", 0 as ".0",
    // 5 as ".5" and -5 as "-.5": a zero integer part is left out, and the sign is kept.
    t.CurTone5DefineTS[10] = 2885;
    t.CurTone5DefineTS[11] = 0;
    t.CurTone5DefineTS[12] = 5;
    t.CurTone5DefineTS[13] = -5;
    const QStringList lines = tableLines("x", t);
    EXPECT_EQ(lines[12], "A 288.5");
    EXPECT_EQ(lines[13], "B .0");
    EXPECT_EQ(lines[14], "C .5");
    EXPECT_EQ(lines[15], "D -.5");
    // Labels missing from the language file leave their places empty.
    const QStringList bare = tableLines("EIA", newTone5(), ToneTableLabels{});
    EXPECT_EQ(bare[1], "(Hz)");
    EXPECT_EQ(bare[18], "(ms) 33");
    EXPECT_EQ(bare[19], " A");
    EXPECT_EQ(bare[20], " E");
}

// Unknown names, including "eia" and "", get period 70, the same as the user-defined table shows.
// The lookup is case-sensitive and gives UserToneStandard for a near miss.
TEST(ToneStandards, DefaultToneLengthOfAName)
{
    const std::pair<const char*, int> cases[] = {{"ZVEI1", 70}, {"CCIR1", 100}, {"PCCIR", 100}, {"EURO SIGNAL", 100},
                                                 {"EEA", 40},   {"MODAT", 40},   {"EIA", 33},   {"eia", 70}, {"", 70}};
    for (auto [name, len] : cases) EXPECT_EQ(ToneStandardPeriod(name), len) << name;
    EXPECT_EQ(ToneStandardByName("NATEL"), 11);
    EXPECT_EQ(ToneStandardByName("natel"), UserToneStandard);
}

// Typed text within 288.5..3106 is shown as typed ("1000", "500.25"). Text below that range or not
// a number falls back to "288.5", while "3106.1" becomes "3106.0". "12." is a plain decimal, yet
// it still falls back because 12 is below the range.
TEST(UserToneStandard, RangeRuleAndStoredTenths)
{
    const std::pair<const char*, const char*> leave[] = {
        {"288.4", "288.5"}, {"3106", "3106"},  {"3106.1", "3106.0"}, {"", "288.5"},   {".", "288.5"},
        {"1.2.3", "288.5"}, {"1000", "1000"},  {"500.25", "500.25"}, {"12.", "288.5"}, {"-5", "288.5"},
    };
    for (auto [typed, shown] : leave) EXPECT_EQ(NormaliseUserToneText(typed), shown) << typed;
    // Halves round to even: 500.25 is 5002.5 tenths and gives 5002, while 500.75 is 5007.5 and
    // gives 5008. Text that is not a number gives an empty optional.
    const std::pair<const char*, int> store[] = {{"288.5", 2885}, {"3106", 31060}, {"500.25", 5002},
                                                 {"500.75", 5008}, {".0", 0},      {"2400.0", 24000}};
    for (auto [text, tenths] : store) EXPECT_EQ(UserToneTenths(text), std::optional<Integer>(Integer(tenths))) << text;
    EXPECT_FALSE(UserToneTenths("1.2.3"));
    EXPECT_FALSE(UserToneTenths(""));
    EXPECT_TRUE(IsPlainDecimal("12."));
    EXPECT_TRUE(IsPlainDecimal(".5"));
    EXPECT_FALSE(IsPlainDecimal("."));
}

// A digit equal to the digit before it is stored as E. So "1123" becomes "1E23", and "111" becomes
// "1E1" because the third 1 follows an E. Empty text clears Valid.
TEST(Tone5Codes, RepeatDigitOnCommitAndShow)
{
    Tone5Code c;
    CommitTone5Code(c, "1123");
    EXPECT_EQ(c.Tones.str(), "1E23");
    EXPECT_EQ(c.ToneCount, 4);
    EXPECT_EQ(c.Valid, 1);
    CommitTone5Code(c, "111");
    EXPECT_EQ(c.Tones.str(), "1E1");
    CommitTone5Code(c, "1223");
    EXPECT_EQ(c.Tones.str(), "12E3");
    CommitTone5Code(c, "");
    EXPECT_EQ(c.Valid, 0);

    // Tones shorter than ToneCount are padded with E, and longer ones are cut to ToneCount.
    Tone5Code s;
    s.Valid = 1;
    s.Tones = "12";
    s.ToneCount = 5;
    EXPECT_EQ(Tone5CodeText(s), "12EEE");
    s.Tones = "12345";
    s.ToneCount = 3;
    EXPECT_EQ(Tone5CodeText(s), "123");
}

// The count follows the five stored tones rather than the old 3. A length of 20 and an empty
// length both give 70, while 100 is kept.
TEST(Tone5Codes, StoreRowNormalisesLengthAndCount)
{
    Tone5Code c;
    c.Tones = "12345";
    c.ToneCount = 3;
    StoreTone5Row(c, 6, "20", "Name");
    EXPECT_EQ(c.ToneCount, 5);
    EXPECT_EQ(c.ToneLong, 70);
    EXPECT_EQ(c.ToneSet, 6);
    StoreTone5Row(c, 6, "100", "Name");
    EXPECT_EQ(c.ToneLong, 100);
    StoreTone5Row(c, 0, "", "");
    EXPECT_EQ(c.ToneLong, 70);
}

// The helper fills 1-based slot n. The check returns message numbers, in a fixed order when
// several apply. A type-3 code equal to UncodeTones2, including both empty, gives 60350. A type-4
// code gives 60300 unless some type-5 code exists, in any slot.
TEST(Tone5Codes, InformationCodeCheck)
{
    auto code = [](Tone5Data& t, int n, int type, const QString& digits) {
        Tone5InfoCode& c = t.Tone5Infomation2[n - 1];
        c.CodeType = Byte(type);
        c.Tones = digits;
        c.ToneCount = Byte(digits.size());
    };
    Tone5Data t = newTone5();
    EXPECT_TRUE(CheckTone5InfoCodes(t).empty());
    t.UncodeTones2 = "123";
    code(t, 1, 3, "123");
    EXPECT_EQ(CheckTone5InfoCodes(t), std::vector<int>{60350});
    t = newTone5();
    code(t, 1, 3, "");   // empty self ID, kill without digits
    EXPECT_EQ(CheckTone5InfoCodes(t), std::vector<int>{60350});

    t = newTone5();
    code(t, 1, 4, "55");
    EXPECT_EQ(CheckTone5InfoCodes(t), std::vector<int>{60300});   // stun without wake
    code(t, 16, 5, "66");
    EXPECT_TRUE(CheckTone5InfoCodes(t).empty());

    t = newTone5();
    code(t, 2, 3, "77");
    code(t, 9, 1, "77");
    code(t, 5, 5, "88");
    // A type-3 code whose digits reappear in a later code of another type gives 60301. The reverse
    // order does not, and neither do two type-3 codes with equal digits.
    EXPECT_EQ(CheckTone5InfoCodes(t), std::vector<int>{60301});
    t = newTone5();
    code(t, 1, 1, "77");
    code(t, 2, 3, "77");
    code(t, 5, 5, "88");
    EXPECT_TRUE(CheckTone5InfoCodes(t).empty());   // only later codes are compared

    t = newTone5();
    code(t, 1, 3, "44");
    code(t, 2, 4, "44");
    EXPECT_EQ(CheckTone5InfoCodes(t), (std::vector<int>{60300, 60301}));
    t = newTone5();
    code(t, 1, 3, "44");
    code(t, 2, 3, "44");
    code(t, 3, 5, "45");
    EXPECT_TRUE(CheckTone5InfoCodes(t).empty());
}

// Only the low seven bits count: 0x00FF gives seven true flags (127), and 0x0105 gives bits 0 and
// 2 (5).
TEST(Tone5Codes, DecodeFlags)
{
    const std::array<bool, 7> all = Tone5DecodeFlags(0x00FF);
    for (bool b : all) EXPECT_TRUE(b);
    EXPECT_EQ(Tone5DecodeFlagsValue(all), 127);
    EXPECT_EQ(Tone5DecodeFlagsValue(Tone5DecodeFlags(0x0105)), 5);
}

// Accepts digits only, up to 16777215. Empty text gives 0 rather than failing, while a sign or
// letters give an empty optional.
TEST(AlarmRules, TargetIdDigitsOnlyWithinRange)
{
    EXPECT_EQ(AlarmTargetId(""), std::optional<Long>(0));
    EXPECT_EQ(AlarmTargetId("16777215"), std::optional<Long>(16777215));
    EXPECT_FALSE(AlarmTargetId("16777216"));
    EXPECT_FALSE(AlarmTargetId("-5"));
    EXPECT_FALSE(AlarmTargetId("12ab"));
}
