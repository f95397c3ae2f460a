// Rules of the radio ID, AES key and auto-repeater offset editors, on a codeplug.
#include "model/GridRows.h"
#include "model/RecordEdits.h"
#include <gtest/gtest.h>
#include <memory>

using namespace velmo;

namespace {

// Each test gets a fresh default codeplug; the tests below expect entries they never touch to read
// as out of use.
std::unique_ptr<Codeplug> codeplug() { return std::make_unique<Codeplug>(); }

// Marks a radio ID entry as used directly, by zero-based index, while the editors take one-based
// entry numbers: SavePerson(cp, 2, ...) writes Persons[1]. The name gets one trailing NUL, as a
// save writes it.
void usePerson(Codeplug& cp, int index, Long code, const char* name, int cc = 0)
{
    PersonData& p = cp.Persons[std::size_t(index)];
    p.Valid = 1;
    p.Code = code;
    p.CC = Integer(cc);
    p.Name = QString::fromLatin1(name) + QChar(u'\0');
}

} // namespace

TEST(RadioIdEdit, IdBoxIsClampedAndWrittenWithoutLeadingZeros)
{
    // Values are clamped to 1..16777215, so "0" becomes "1" and "99999999" becomes "16777215".
    // Leading zeros drop, so "00042" gives "42". Empty text stays empty rather than turning into
    // "1".
    const std::pair<const char*, const char*> cases[] = {
        {"0", "1"}, {"99999999", "16777215"}, {"16777215", "16777215"}, {"00042", "42"}, {"", ""}, {"1", "1"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(CheckRadioIdBox(in), out) << in;
}

TEST(RadioIdEdit, SaveStoresFreesAndRefusesTakenNames)
{
    auto cp = codeplug();
    usePerson(*cp, 0, 100, "Home", 7);
    // A new entry: default name, colour code 0, the name with one NUL and blanks.
    cp->Persons[1].CC = 9;
    // Colour code 9 is set on Persons[1] beforehand, so this save shows that a new entry gets 0
    // rather than keeping the old value.
    EXPECT_EQ(SavePerson(*cp, 2, {"00042", ""}), PersonSaveResult::Saved);
    EXPECT_EQ(cp->Persons[1].Valid, 1);
    EXPECT_EQ(cp->Persons[1].Code, 42);
    EXPECT_EQ(cp->Persons[1].CC, 0);
    EXPECT_EQ(cp->Persons[1].Name.str(), "Radio 1");
    // The raw field is 26 characters: 7 of name, one NUL, then 18 blanks.
    EXPECT_EQ(cp->Persons[1].Name.raw(), QString("Radio 1") + QChar(u'\0') + QString(18, u' '));

    // The same ID twice is fine, the same name is not (and nothing is written).
    EXPECT_EQ(SavePerson(*cp, 3, {"100", "Home"}), PersonSaveResult::NameTaken);
    // The refused save left entry 3 (Persons[2]) unused.
    EXPECT_EQ(cp->Persons[2].Valid, 0);
    // Names compare case-sensitively, so "home" is accepted beside "Home".
    EXPECT_EQ(SavePerson(*cp, 3, {"100", "home"}), PersonSaveResult::Saved);

    // A used entry keeps its colour code; an empty ID frees it and keeps its fields.
    EXPECT_EQ(SavePerson(*cp, 1, {"123", "Home"}), PersonSaveResult::Saved);
    // Entry 1 was already in use with colour code 7, so it keeps 7, where a new entry would get 0.
    EXPECT_EQ(cp->Persons[0].CC, 7);
    EXPECT_EQ(SavePerson(*cp, 1, {"", "Home"}), PersonSaveResult::Freed);
    EXPECT_EQ(cp->Persons[0].Valid, 0);
    // Freeing only clears Valid: Code and Name stay, but ShowPerson reports an empty ID for an
    // unused entry.
    EXPECT_EQ(cp->Persons[0].Code, 123);
    EXPECT_EQ(cp->Persons[0].Name.str(), "Home");
    EXPECT_EQ(ShowPerson(*cp, 0).id, "");

    // A 26-character name fills the field and loses the NUL.
    const QString full(26, u'N');
    // Exactly 26 characters fill the field, leaving no NUL and no padding.
    EXPECT_EQ(SavePerson(*cp, 4, {"5", full}), PersonSaveResult::Saved);
    EXPECT_EQ(cp->Persons[3].Name.raw(), full);
}

TEST(RadioIdEdit, FreeingMovesChannelsToTheFirstUsedId)
{
    auto cp = codeplug();
    usePerson(*cp, 0, 1, "A");
    usePerson(*cp, 1, 2, "B");
    CHData& c = cp->ChannelDadas[0];
    c.Valid = 1;
    c.Name = QStringLiteral("Ch");
    // Own_ID is a zero-based index into Persons, here entry "B". Once "B" (entry 2) is freed, the
    // channel points at index 0, "A", the first entry still in use.
    c.Own_ID = 1;
    SavePerson(*cp, 2, {"", "B"});
    EXPECT_EQ(c.Own_ID, 0);
}

TEST(AesKeyEdit, KeyIsRightAlignedToSixtyFourDigits)
{
    EMG_Code32Data e;
    // A reserved byte is set so the test can check that StoreAesKey carries the rest of the entry
    // over unchanged.
    e.Reserved[3] = 0x5A;
    const EMG_Code32Data abc = StoreAesKey(e, "abc", 4);
    EXPECT_EQ(abc.EMG_Key.raw(), QString(61, u'0') + "abc");   // the box gives upper case
    EXPECT_EQ(StoreAesKey(e, "ABC", 4).EMG_Key.raw(), QString(61, u'0') + "ABC");
    // aes_key_num counts the typed digits: 3 for "abc", and 0 when only blanks were typed. key_id
    // is the number passed in.
    EXPECT_EQ(abc.aes_key_num, 3);
    EXPECT_EQ(abc.key_id, 4);
    EXPECT_EQ(abc.Reserved[3], 0x5A);
    const EMG_Code32Data empty = StoreAesKey(e, "  ", 0);
    // Blanks-only input stores 64 zeros.
    EXPECT_EQ(empty.EMG_Key.raw(), QString(64, u'0'));
    EXPECT_EQ(empty.aes_key_num, 0);
    EXPECT_EQ(ShowAesKey(abc), QString(61, u'0') + "abc");
}

TEST(AesKeyEdit, KeyNumberIsTakenOnlyByAnotherEntry)
{
    auto cp = codeplug();
    cp->EMG_Code32s[0].key_id = 5;
    cp->EMG_Code32s[1].key_id = 6;
    // The entry argument is a zero-based index into EMG_Code32s. Entry 0's own 5 does not count
    // against it, while asking for 6 collides with entry 1.
    EXPECT_TRUE(AesKeyNumberTaken(*cp, 2, 5));
    EXPECT_FALSE(AesKeyNumberTaken(*cp, 0, 5));   // the entry's own number
    EXPECT_TRUE(AesKeyNumberTaken(*cp, 0, 6));
    EXPECT_FALSE(AesKeyNumberTaken(*cp, 2, 0));   // off is never taken
    EXPECT_FALSE(AesKeyNumberTaken(*cp, 2, 7));
}

TEST(AutoRepOffsetEdit, OffsetIsBroughtIntoRange)
{
    struct Case {
        const char* text;
        double value;
        int message;
    };
    // The accepted range is 0.001 to 90. "0.0009" falls to 0 with 99023, and "90.5" is held at 90
    // with 99024. "0.000001" reads as zero with no message, as do empty text, "." and "1.2.3".
    const Case cases[] = {
        {"0.6", 0.6, 0},       {"0.001", 0.001, 0},   {"0.0009", 0, 99023}, {"0.00001", 0, 99023},
        {"0.000001", 0, 0},    {"90", 90, 0},          {"90.5", 90, 99024},  {"", 0, 0},
        {".", 0, 0},           {"1.2.3", 0, 0},        {"5", 5, 0},
    };
    for (const Case& c : cases) {
        const OffsetCheck r = CheckAutoRepOffset(c.text);
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.message, c.message) << c.text;
    }
    // The offset is shown with five decimals.
    EXPECT_EQ(ShowAutoRepOffset(0.6), "0.60000");
    EXPECT_EQ(ShowAutoRepOffset(0), "0.00000");
}

TEST(AutoRepOffsetEdit, EmptyingAnEntryTurnsTheSettingsOff)
{
    auto cp = codeplug();
    SaveAutoRepOffset(*cp, 3, 0.6);
    SaveAutoRepOffset(*cp, 4, 5);
    // Both settings hold one-based entry numbers. Freeing entry 3 resets only the UHF setting that
    // pointed at it.
    cp->RadioSettings.Option.UhfAutoRep = 3;
    cp->RadioSettings.Option.VhfAutoRep = 4;
    // Entry 3 is AutoRepFreqs[2]. Its 0.6 shows as "600.00 KHz", while 5 shows as "5.00000 MHz".
    EXPECT_EQ(GetAutoRepFreqStr(cp->AutoRepFreqs[2]), "600.00 KHz");
    EXPECT_EQ(GetAutoRepFreqStr(cp->AutoRepFreqs[3]), "5.00000 MHz");
    SaveAutoRepOffset(*cp, 3, 0);
    EXPECT_EQ(cp->RadioSettings.Option.UhfAutoRep, 0);
    EXPECT_EQ(cp->RadioSettings.Option.VhfAutoRep, 4);
}

TEST(EncryptCodeEdit, CodeBoxIsFourHexDigitsInRange)
{
    // Codes are padded to four upper-case hex digits. Empty text gives "0000", but a typed zero,
    // "0" or "0000", is raised to "0001".
    const std::pair<const char*, const char*> cases[] = {
        {"", "0000"}, {"0", "0001"}, {"0000", "0001"}, {"ab", "00AB"}, {"FFFF", "FFFF"}, {"1", "0001"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(Check_Encrypt(in), out) << in;
    EXPECT_EQ(EncryptCodeValue("00AB"), 0xAB);
    EXPECT_EQ(EncryptCodeValue("0000"), 0);
    EMG_CodeData e;
    e.Code_N = 0x12345;
    // Only the low four hex digits are shown: 0x12345 gives "2345".
    EXPECT_EQ(ShowEncryptCode(e), "2345");
}

TEST(AddressBookEdit, NumbersCompareAsTextAndTheNumberIsTestedFirst)
{
    auto cp = codeplug();
    EXPECT_EQ(SaveCB(*cp, 1, {"007", "Bond"}), CBSaveResult::Saved);
    // Num is the digit count of "007", so 3.
    EXPECT_EQ(cp->CBs[0].Num, 3);
    // The 14-character field holds 3 digits, a NUL and 10 blanks.
    EXPECT_EQ(cp->CBs[0].CallID.raw(), QString("007") + QChar(u'\0') + QString(10, u' '));
    EXPECT_EQ(ShowCB(*cp, 0).number, "007");
    EXPECT_EQ(SaveCB(*cp, 2, {"7", "Other"}), CBSaveResult::Saved);       // "7" is not "007"
    // The number is checked first, so a duplicate number and name reports NumberTaken. A new
    // number with a taken name reports NameTaken.
    EXPECT_EQ(SaveCB(*cp, 3, {"007", "Bond"}), CBSaveResult::NumberTaken);
    EXPECT_EQ(SaveCB(*cp, 3, {"008", "Bond"}), CBSaveResult::NameTaken);
    EXPECT_EQ(cp->CBs[2].Valid, 0);
    // The empty name counts as a name.
    EXPECT_EQ(SaveCB(*cp, 3, {"1", ""}), CBSaveResult::Saved);
    // A second empty name collides with the first.
    EXPECT_EQ(SaveCB(*cp, 4, {"2", ""}), CBSaveResult::NameTaken);
    // Freeing keeps the fields; a 14-digit number fills the field and loses the NUL.
    EXPECT_EQ(SaveCB(*cp, 1, {"", "Bond"}), CBSaveResult::Freed);
    EXPECT_EQ(cp->CBs[0].Valid, 0);
    EXPECT_EQ(cp->CBs[0].CBName.str(), "Bond");
    EXPECT_EQ(SaveCB(*cp, 5, {"12345678901234", "Long"}), CBSaveResult::Saved);
    EXPECT_EQ(cp->CBs[4].CallID.raw(), "12345678901234");
    // Text containing a non-digit gives an empty box.
    EXPECT_EQ(CheckCBNumberBox("12a"), "");
}

TEST(TextMessageEdit, StoreKeepsLeadingBlanksAndFreesEmptyTexts)
{
    SMSData e;
    // Non-zero fields are set so the test shows which ones a save resets: Code, Readed and Attr go
    // to 0, while Type is kept.
    e.Type = 3;
    e.Code = 9;
    e.Readed = 1;
    e.Attr = 2;
    const SMSData s = StoreSms(e, "  Hi\nthere  ", true);
    EXPECT_EQ(s.Valid, 1);
    EXPECT_EQ(s.Code, 0);
    EXPECT_EQ(s.Readed, 0);
    EXPECT_EQ(s.Attr, 0);
    EXPECT_EQ(s.Type, 3);
    // Leading blanks stay, trailing blanks are trimmed, and LF is stored as CR LF, followed by a
    // NUL and blank padding.
    EXPECT_EQ(s.Context.raw().left(14), QString("  Hi\r\nthere") + QChar(u'\0') + "  ");
    // ShowSms turns CR LF back into LF and stops at the NUL.
    EXPECT_EQ(ShowSms(s), "  Hi\nthere");

    // Blanks and line breaks only: out of use, the old text stays.
    const SMSData freed = StoreSms(s, " \n \n ", true);
    // A text of only blanks and line breaks marks the entry unused and leaves Context as it was.
    EXPECT_EQ(freed.Valid, 0);
    EXPECT_EQ(freed.Context, s.Context);
    EXPECT_EQ(ShowSms(freed), "");
    EXPECT_TRUE(SmsTextIsEmpty(" \r\n "));
    EXPECT_FALSE(SmsTextIsEmpty(" \r "));   // a lone CR is text
}

TEST(TextMessageEdit, BoxIsCutToOneHundredBytesButStoredLongTextsStayUntilEdited)
{
    // The box holds at most 100 bytes, counted as stored.
    EXPECT_EQ(CutSmsBoxText(QString(101, u'a')), QString(100, u'a'));
    EXPECT_EQ(CutSmsBoxText(QString(100, u'a')), QString(100, u'a'));
    // A line break is two bytes when stored and is not cut in half.
    EXPECT_EQ(CutSmsBoxText(QString(99, u'a') + "\nb"), QString(99, u'a'));

    SMSData e;
    e.Valid = 1;
    e.Code = 4;
    e.Context = QString(150, u'x') + QChar(u'\0');
    // With the edited flag false, an over-long stored text and its Code are kept.
    const SMSData kept = StoreSms(e, QString(100, u'x'), false);
    EXPECT_EQ(kept.Context, e.Context);
    EXPECT_EQ(kept.Code, 4);
    const SMSData edited = StoreSms(e, QString(100, u'y'), true);
    // With the flag true, the new 100-character text replaces the old one.
    EXPECT_EQ(edited.Context.str(), QString(100, u'y'));
    // A short message is rewritten as a save always does.
    e.Context = QStringLiteral("short");
    // A stored text within the limit is rewritten even when not edited, so Code resets to 0.
    EXPECT_EQ(StoreSms(e, "short", false).Code, 0);
}
