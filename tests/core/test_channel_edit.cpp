// The record editors' shared rules and the channel editor's rules on a working copy.
#include "model/ChannelEdit.h"
#include "model/ContactPicker.h"
#include "model/DefaultChannel.h"
#include "model/EditorFrame.h"
#include "model/ListOps.h"
#include "model/Lookups.h"
#include "platform/CodePage.h"
#include <gtest/gtest.h>
#include <memory>

using namespace velmo;

namespace {

// A fresh codeplug with channel IDs 1 to ChannelCount and every channel free.
std::unique_ptr<Codeplug> channels()
{
    auto cp = std::make_unique<Codeplug>();
    for (int i = 0; i < ChannelCount; ++i) cp->ChannelDadas[i].ID = Integer(i + 1);
    return cp;
}

void useChannel(Codeplug& cp, int index, const char* name, double rx = 430.0)
{
    CHData& c = cp.ChannelDadas[index];
    c.Valid = 1;
    c.Name = QString::fromLatin1(name);
    c.RX_Fre = rx;
}

void useTalkGroup(Codeplug& cp, int index, const char* name, Long code, int callType = 1)
{
    ContactData& c = cp.Contacts[index];
    c.Valid = 1;
    c.Name = QString::fromLatin1(name);
    c.Code = code;
    c.Call_Type = Integer(callType);
}

} // namespace

// ---------------------------------------------------------------- the frame

TEST(EditorFrame, CaptionEndsInTheRowTitle)
{
    // The caption is the editor title, "---", and the row title the grid would show.
    EXPECT_EQ(EditorCaption("Radio ID", ListRadioID, 12, 0), "Radio ID---12");
    // Rows 4001 and 4002 are titled VFO A and VFO B. Row 101 is VFO1 for FM but keeps its number
    // for AM.
    EXPECT_EQ(EditorCaption("Channel", ListChannel, 4001, 0), "Channel---VFO A");
    EXPECT_EQ(EditorCaption("Channel", ListChannel, 4002, 0), "Channel---VFO B");
    EXPECT_EQ(EditorCaption("FM", ListFM, 101, 0), "FM---VFO1");
    EXPECT_EQ(EditorCaption("AM", ListAM, 101, 0), "AM---101");   // the grid's row title reads "VFO"
    // For contacts the page is added: 2 × 20000 + 5 = 40005, 20000 being the last contact row in
    // the next test.
    EXPECT_EQ(EditorCaption("Contact", ListDigitalContact, 5, 2), "Contact---40005");
    EXPECT_EQ(EditorCaption("Zone", ListZone, 7, 2), "Zone---7");   // the page counts only for contacts
}

TEST(EditorFrame, PreviousAndNextFollowTheRow)
{
    struct Case {
        int kind;
        long row;
        bool previous, next;
    } cases[] = {
        {ListChannel, 1, false, true},        {ListChannel, 2, true, true},
        {ListChannel, 4001, true, true},      {ListChannel, 4002, true, false},
        {ListRoamingZone, 64, true, false},   {ListRoamingChannel, 250, true, false},
        {ListDigitalContact, 20000, true, false}, {ListRadioID, 1, false, true},
    };
    // Previous is off on row 1 and next on the list's lastRow: 4002 for channels, 64 for roaming
    // zones, 250 for roaming channels, 20000 for contacts.
    for (const Case& c : cases) {
        const NavState s = EditorNavigation(c.row, EditorForList(c.kind).lastRow);
        EXPECT_EQ(s.previous, c.previous) << c.kind << " row " << c.row;
        EXPECT_EQ(s.next, c.next) << c.kind << " row " << c.row;
    }
    // EditorNextRow moves one row back or on; OK stays on the same row.
    EXPECT_EQ(EditorNextRow(2, EditMode::Previous), 1);
    EXPECT_EQ(EditorNextRow(4000, EditMode::Next), 4001);
    EXPECT_EQ(EditorNextRow(7, EditMode::OK), 7);
    // The call log has no editor, so its listKind is -1.
    EXPECT_EQ(EditorForList(ListCallLog).listKind, -1);
    EXPECT_EQ(EditorForList(ListChannel).captionKey, 20000);
}

TEST(EditorFrame, KeyFilters)
{
    struct Case {
        KeyFilter f;
        char16_t in, out;   // out 0: discarded
    } cases[] = {
        {KeyFilter::Digits, u'a', 0},    {KeyFilter::Digits, u'7', u'7'},  {KeyFilter::Digits, u'.', 0},
        {KeyFilter::Digits, u'\b', u'\b'}, {KeyFilter::Digits, u'\u00e9', 0},
        {KeyFilter::Decimal, u'.', u'.'}, {KeyFilter::Decimal, u'-', 0},
        {KeyFilter::SignedDigits, u'-', u'-'}, {KeyFilter::SignedDigits, u'.', 0},
        {KeyFilter::Hex, u'b', u'B'},     {KeyFilter::Hex, u'F', u'F'},     {KeyFilter::Hex, u'g', 0},
        {KeyFilter::NoBar, u'|', 0},      {KeyFilter::NoBar, u'\u00e9', u'\u00e9'},
        {KeyFilter::None, u'|', u'|'},
    };
    // An out of 0 means the key is dropped. Digits keeps backspace but refuses letters, '.' and é;
    // Hex upper-cases; NoBar refuses only '|'; None passes everything.
    for (const Case& c : cases) EXPECT_EQ(FilterKey(c.f, QChar(c.in)).unicode(), c.out) << int(c.in);
    // Pasted or dropped text goes through the same filter.
    EXPECT_EQ(FilterText(KeyFilter::Digits, "12ab.3\t4"), "1234");
    // The x and z are dropped and the f upper-cased, so "0x1fz" gives "01F".
    EXPECT_EQ(FilterText(KeyFilter::Hex, "0x1fz"), "01F");
    EXPECT_EQ(FilterText(KeyFilter::NoBar, "a|b c"), "ab c");
}

TEST(EditorFrame, ByteCutKeepsTheFieldWidthInTheCodePage)
{
    // The code page is process-wide. It is restored at the end, and only EXPECTs come before that,
    // so the restore always runs.
    const int saved = codepage::systemCodePage();
    codepage::setSystemCodePage(936);
    const QString wide = QString(16, QChar(0x4E2D));   // 16 double-byte characters, 32 bytes
    // Code page 936 counts each of these characters as two bytes, so 16 bytes hold 8 of them.
    EXPECT_EQ(ByteCutText(wide, 16), QString(8, QChar(0x4E2D)));
    // 'a' plus 7 characters is 15 bytes; an eighth character would make 17.
    EXPECT_EQ(ByteCutText("a" + wide, 16), "a" + QString(7, QChar(0x4E2D)));   // never half a character
    EXPECT_EQ(ByteCutText(" abcdefghijklmn ", 16), " abcdefghijklmn ");   // 16 bytes: kept, blanks included
    // 19 bytes is too long: the blanks go first, then the 17 letters are cut to 16.
    EXPECT_EQ(ByteCutText(" abcdefghijklmnopq ", 16), "abcdefghijklmnop");
    // A width of 0 cuts nothing.
    EXPECT_EQ(ByteCutText("anything at all", 0), "anything at all");
    codepage::setSystemCodePage(saved);
}

// ---------------------------------------------------------------- loading

TEST(ChannelEditLoad, FreeRowStartsFromTheDefaultChannel)
{
    auto cp = channels();
    CHData def;
    BuildDefaultCH(def, BandState());
    useChannel(*cp, 0, "Channel 1");
    // Row 9 is free. Its edit copy is the default channel with ID 9, still not valid.
    const ChannelLoad l = LoadChannel(*cp, def, 9, false);
    EXPECT_EQ(l.edit.ID, 9);
    EXPECT_EQ(l.edit.Valid, 0);
    EXPECT_EQ(l.name, "Channel 2");   // the template's name, made unique
    EXPECT_TRUE(l.settingsEnabled);
    EXPECT_TRUE(l.nameEnabled);
    EXPECT_EQ(l.edit.RX_Fre, def.RX_Fre);

    // With an empty default name, the name is the one generated for index 8, which is row 9.
    def.Name = QString();
    EXPECT_EQ(LoadChannel(*cp, def, 9, false).name, GetDefaultCHName(*cp, 8));

    // The VFO rows show their title in a locked box when their name is empty.
    useChannel(*cp, 4000, "");
    const ChannelLoad vfo = LoadChannel(*cp, def, 4001, false);
    EXPECT_EQ(vfo.name, "VFO A");
    EXPECT_FALSE(vfo.nameEnabled);

    // The default channel shows its own name, even an empty one.
    def.Valid = 1;
    // The last argument loads the default channel itself. Its settings are locked and its empty
    // name is shown as it is.
    const ChannelLoad d = LoadChannel(*cp, def, 1, true);
    EXPECT_TRUE(d.name.isEmpty());
    EXPECT_FALSE(d.settingsEnabled);
}

TEST(ChannelEditChoices, CodeListsAndDmrMode)
{
    const QStringList& dcs = DcsCodeTexts();
    // 1024 codes: indexes 0 to 511 end in N, and 512 to 1023 are the same codes ending in I. Each
    // code is its index in octal digits, so 511 is 777, and 531 - 512 = 19 is 023.
    ASSERT_EQ(dcs.size(), 1024);
    EXPECT_EQ(dcs[0], "D000N");
    EXPECT_EQ(dcs[511], "D777N");
    EXPECT_EQ(dcs[531], "D023I");
    EXPECT_EQ(dcs[1023], "D777I");
    // The same object comes back on each call, so the list is built once.
    EXPECT_EQ(&DcsCodeTexts(), &dcs);   // built once
    EXPECT_EQ(CtcssChoiceTexts().size(), 52);
    EXPECT_EQ(CtcssChoiceTexts().last(), "Define");

    EXPECT_EQ(ScramblerTexts("Off", "User"),
              QStringList({"Off", "3.3k", "3.2k", "3.1k", "3k", "2.9k", "2.8k", "2.7k", "2.6k", "2.5k", "4.095k",
                           "3.458k", "User"}));
    // 29 steps of 0.1k from 1.3k: index 7 is 2k and the last is 4.1k.
    const QStringList user = ScramblerFrequencyTexts();
    EXPECT_EQ(user.size(), 29);
    EXPECT_EQ(user.first(), "1.3k");
    EXPECT_EQ(user[7], "2k");
    EXPECT_EQ(user.last(), "4.1k");

    CHData ch;
    // Mode 2 sets simplex 1, TDMA 1 and set_tdma_item_en 2. DmrModePosition reads the mode back
    // from these fields, and a TDMA value it does not know gives -1.
    SetDmrMode(ch, 2);
    EXPECT_EQ(ch.simplex, 1);
    EXPECT_EQ(ch.TDMA, 1);
    EXPECT_EQ(ch.set_tdma_item_en, 2);
    EXPECT_EQ(DmrModePosition(ch), 2);
    SetDmrMode(ch, 1);
    EXPECT_EQ(DmrModePosition(ch), 1);
    ch.TDMA = 3;
    EXPECT_EQ(DmrModePosition(ch), -1);
}

// ---------------------------------------------------------------- text boxes

TEST(ChannelEditBoxes, FrequencyBoxes)
{
    const BandState band;   // UHF 400-480 MHz, VHF 136-174 MHz
    struct Case {
        const char* rx;
        const char* tx;
        FreqEdits edits;
        const char* shownRx;
        const char* shownTx;
        int dup;
        double offset;
    } cases[] = {
        {"430.00012", "430.00000", {true, false, false}, "430.00010", "430.00000", 2, 0.0001},
        {"430.00013", "430.00000", {true, false, false}, "430.00015", "430.00000", 2, 0.00015},
        {"430.00000", "435.00000", {false, true, false}, "430.00000", "435.00000", 1, 5},
        {"430.00000", "430.00000", {false, true, false}, "430.00000", "430.00000", 0, 0},
        {"430.00000", "", {false, true, false}, "430.00000", "400.00000", 2, 30},
        {"145.50000", "140.50000", {true, true, false}, "145.50000", "140.50000", 2, 5},
    };
    // Receive input snaps to steps of 0.00005 (430.00012 becomes 430.00010, 430.00013 becomes
    // 430.00015). Transmit below receive gives Dup 2, above gives Dup 1, and equal gives Dup 0,
    // each with the difference as Offset_Fre. An empty transmit box takes the band edge 400, an
    // offset of 30.
    for (const Case& c : cases) {
        CHData ch;
        ch.RX_Fre = 430.0;
        ch.TalkAround = 1;
        const FreqBoxes out = CheckFreqBoxes(ch, {c.rx, c.tx, "0"}, c.edits, band);
        EXPECT_EQ(out.rx, c.shownRx) << c.rx << " " << c.tx;
        EXPECT_EQ(out.tx, c.shownTx) << c.rx << " " << c.tx;
        EXPECT_EQ(ch.Dup, c.dup) << c.rx << " " << c.tx;
        EXPECT_DOUBLE_EQ(ch.Offset_Fre, c.offset) << c.rx << " " << c.tx;
        // Any duplex setting clears TalkAround; with Dup 0 it stays 1.
        EXPECT_EQ(ch.TalkAround, c.dup > 0 ? 0 : 1);
    }

    CHData shown;
    shown.RX_Fre = 145.5;
    shown.Dup = 2;
    shown.Offset_Fre = 5;
    shown.Offset_Fre_Ex = -3;
    const FreqBoxes b = ShowFreqBoxes(shown);
    EXPECT_EQ(b.rx, "145.50000");
    EXPECT_EQ(b.tx, "140.50000");
    // Dup 2 shows transmit as receive minus offset. The correction is shown as ten times
    // Offset_Fre_Ex.
    EXPECT_EQ(b.correction, "-30");
}

TEST(ChannelEditBoxes, OutOfBandWarnsAndUneditedValuesStay)
{
    const BandState band;
    CHData ch;
    ch.RX_Fre = 430.0;
    bool warned = false;
    FreqBoxes out = CheckFreqBoxes(ch, {"500", "430.00000", "0"}, {true, false, false}, band, &warned);
    EXPECT_TRUE(warned);
    // 500 is out of every band, so it warns, and both the box and the channel keep 430.
    EXPECT_EQ(out.rx, "430.00000");   // the previous frequency stays
    EXPECT_EQ(ch.RX_Fre, 430.0);

    // A frequency an older file stored outside every band is kept while only the
    // correction is edited.
    CHData old;
    old.RX_Fre = 520.0;
    old.Dup = 1;
    old.Offset_Fre = 1;
    warned = false;
    // A 520 from an older file passes without a warning while unedited, and stays when only the
    // correction is edited; "15" stores 1.
    out = CheckFreqBoxes(old, ShowFreqBoxes(old), {false, false, false}, band, &warned);
    EXPECT_FALSE(warned);
    out = CheckFreqBoxes(old, {out.rx, out.tx, "15"}, {false, false, true}, band, &warned);
    EXPECT_FALSE(warned);
    EXPECT_EQ(old.RX_Fre, 520.0);
    EXPECT_EQ(old.Dup, 1);
    EXPECT_EQ(old.Offset_Fre_Ex, 1);
}

TEST(ChannelEditBoxes, CorrectionAndCustomTone)
{
    struct Corr {
        const char* in;
        const char* shown;
        int stored;
    } corr[] = {{"15", "10", 1}, {"-15", "-10", -1}, {"2000", "1270", 127}, {"abc", "0", 0}, {"-2000", "-1270", -127}};
    // The correction is stored in tens, cut toward zero (15 becomes 1), and clamped to ±127, shown
    // as 1270. Text that is not a number gives 0.
    for (const Corr& c : corr) {
        CHData ch;
        const FreqBoxes out = CheckFreqBoxes(ch, {"", "", c.in}, {false, false, true}, BandState());
        EXPECT_EQ(out.correction, c.shown) << c.in;
        EXPECT_EQ(ch.Offset_Fre_Ex, c.stored) << c.in;
    }
    struct Tone {
        const char* in;
        const char* shown;
        int stored;
    } tones[] = {{"45", "50.0", 500}, {"300", "260.0", 2600}, {"x", "251.1", 2511}, {"88.5", "88.5", 885}};
    // Custom tones are clamped to 50.0 through 260.0, and text that is not a number gives 251.1.
    // The stored value is in tenths, so 88.5 is 885.
    for (const Tone& t : tones) {
        const QString s = Check_DefindCTCSS(t.in);
        EXPECT_EQ(s, t.shown) << t.in;
        EXPECT_EQ(DefineCTCSSValue(s), t.stored) << t.in;
    }
    EXPECT_EQ(ShowDefineCTCSS(2511), "251.1");
}

// ---------------------------------------------------------------- dependent rules

TEST(ChannelEditRules, SquelchRows)
{
    EXPECT_EQ(SquelchModeRows(false, 0, 0, 0), std::vector<int>({0}));
    EXPECT_EQ(SquelchModeRows(false, 1, 0, 2), std::vector<int>({0, 1, 2, 3, 4}));
    EXPECT_EQ(SquelchModeRows(false, 0, 0, 1), std::vector<int>({0, 2}));
    EXPECT_EQ(SquelchModeRows(false, 2, 0, 0), std::vector<int>({0, 1}));
    EXPECT_EQ(SquelchModeRows(true, 2, 0, 0), std::vector<int>({0}));      // reverse decodes the transmit tone
    EXPECT_EQ(SquelchModeRows(true, 0, 1, 0), std::vector<int>({0, 1}));
}

TEST(ChannelEditRules, ChannelTypeEnabling)
{
    // Gives 1 or 0 for a control listed in the result, and -1 for one the result does not name.
    auto state = [](const TypeEnabling& e, int id) {
        int v = -1;
        for (auto [c, on] : e.enabled)
            if (c == id) v = on;
        return v;
    };
    // Analog: tones, signal and bandwidth on; the digital controls off.
    TypeEnabling a = EnableByChannelType(0, 1, false, 0, 0, false);
    EXPECT_EQ(state(a, CtlCombo + 3), 1);
    EXPECT_EQ(state(a, CtlCustomTone), 1);
    EXPECT_EQ(state(a, CtlContact), 0);
    EXPECT_EQ(state(a, CtlCombo + 10), 1);   // DTMF ID for signal 1
    EXPECT_EQ(state(a, CtlCombo + 11), 0);
    EXPECT_EQ(state(a, CtlCombo + 18), 0);
    EXPECT_EQ(state(a, CtlCheck + 4), 0);    // digital APRS receive is off on analog channels
    EXPECT_FALSE(a.resetBandwidth);

    // Digital: the analog frame off, bandwidth back to row 0, the encryption kind the
    // radio uses on.
    TypeEnabling d = EnableByChannelType(1, 3, true, 0, 0, false);
    EXPECT_TRUE(d.resetBandwidth);
    EXPECT_FALSE(d.resetSignal);
    EXPECT_EQ(state(d, CtlCombo + 3), 0);
    EXPECT_EQ(state(d, CtlCode + 2), 0);
    EXPECT_EQ(state(d, CtlCombo + 35), 0);
    EXPECT_EQ(state(d, CtlCombo + 26), 0);
    EXPECT_EQ(state(d, CtlContact), 1);
    EXPECT_EQ(state(d, CtlCombo + 18), 1);
    EXPECT_EQ(state(d, CtlCombo + 19), 0);
    EXPECT_EQ(state(d, CtlCheck + 4), 1);
    TypeEnabling aes = EnableByChannelType(1, 0, false, 1, 3, false);
    EXPECT_EQ(state(aes, CtlCombo + 18), 0);
    EXPECT_EQ(state(aes, CtlCombo + 19), 1);
    EXPECT_EQ(state(aes, CtlCombo + 32), 1);

    // Mixed types drop the optional signal; type 2 keeps the scrambler, type 3 not.
    TypeEnabling m2 = EnableByChannelType(2, 3, true, 0, 0, false);
    EXPECT_TRUE(m2.resetSignal);
    EXPECT_EQ(state(m2, CtlCombo + 35), 0);
    EXPECT_EQ(state(m2, CtlCombo + 26), 1);
    EXPECT_EQ(state(EnableByChannelType(3, 0, true, 0, 0, false), CtlCombo + 27), 0);
    EXPECT_EQ(state(EnableByChannelType(0, 0, false, 0, 0, true), CtlCheck + 4), 1);

    EXPECT_EQ(TxPermitKeys(1), std::vector<int>({20082, 20083, 20084, 20088}));
    EXPECT_EQ(TxPermitKeys(2), std::vector<int>({20050, 20066, 20067}));
    EXPECT_EQ(TxPermitLabelKey(3), 20081);
}

TEST(ChannelEditRules, CoupledFlags)
{
    CHData ch;
    // Reverse and talk-around exclude each other, as do duplicate call and transmit interrupt:
    // setting one clears the other.
    SetTalkAround(ch, true);
    SetReverse(ch, true);
    EXPECT_EQ(ch.Invert, 1);
    EXPECT_EQ(ch.TalkAround, 0);
    SetTalkAround(ch, true);
    EXPECT_EQ(ch.Invert, 0);
    SetDuplicateCall(ch, true);
    SetTxInterrupt(ch, 2);
    EXPECT_EQ(ch.dup_call, 0);
    SetDuplicateCall(ch, true);
    EXPECT_EQ(ch.tx_int, 0);
}

// ---------------------------------------------------------------- storing

TEST(ChannelEditSave, NameIsStoredWithOneNulThenBlanks)
{
    auto cp = channels();
    const int saved = codepage::systemCodePage();
    // Code page 1252 uses one byte per character, so the 16-byte layout checked below is exact.
    codepage::setSystemCodePage(1252);
    CHData edit = cp->ChannelDadas[2];
    edit.RX_Fre = 430.0;
    ASSERT_EQ(SaveChannel(*cp, 3, "Ab  ", edit, 0), ChannelSaveResult::Saved);
    const CHData& c = cp->ChannelDadas[2];
    EXPECT_EQ(c.Valid, 1);
    // The name field follows 92 bytes: ID, Valid, RX_Fre, Dup, Offset_Fre and the settings.
    const QByteArray packed = PackChannel(c);
    // The trailing blanks of "Ab  " are dropped, then one NUL follows, then 13 blanks fill the 16
    // bytes.
    EXPECT_EQ(packed.mid(92, 16), QByteArray("Ab\0", 3) + QByteArray(13, ' '));
    codepage::setSystemCodePage(saved);
}

TEST(ChannelEditSave, DuplicateChecks)
{
    auto cp = channels();
    useChannel(*cp, 0, "Base");
    CHData edit = cp->ChannelDadas[0];
    edit.CC = 3;
    // A second channel with the same name is refused and nothing is written.
    EXPECT_EQ(SaveChannel(*cp, 5, "Base", edit, 0), ChannelSaveResult::NameTaken);
    EXPECT_EQ(ChannelSaveMessage(ChannelSaveResult::NameTaken), 99000);
    EXPECT_EQ(cp->ChannelDadas[4].Valid, 0);
    // In the name-conflict mode only an identical channel is refused.
    EXPECT_EQ(SaveChannel(*cp, 5, "Base", edit, 1), ChannelSaveResult::Saved);
    edit = cp->ChannelDadas[0];
    // Now the edit is a copy of channel 1 itself, so row 6 is refused.
    EXPECT_EQ(SaveChannel(*cp, 6, "Base", edit, 1), ChannelSaveResult::ChannelTaken);
    EXPECT_EQ(ChannelSaveMessage(ChannelSaveResult::ChannelTaken), 99013);
    EXPECT_EQ(cp->ChannelDadas[5].Valid, 0);
    // Saving a channel under its own name is no conflict.
    EXPECT_EQ(SaveChannel(*cp, 1, "Base", cp->ChannelDadas[0], 1), ChannelSaveResult::Saved);
}

TEST(ChannelEditSave, EmptyNameFreesTheChannelAndItsMemberships)
{
    auto cp = channels();
    useChannel(*cp, 6, "Seven", 145.5);
    useChannel(*cp, 7, "Eight");
    ZoneData& z = cp->Zones[0];
    z.Valid = 1;
    z.CH_Count = 2;
    std::fill(std::begin(z.CH_Index), std::end(z.CH_Index), Integer(-1));
    // The zone holds indexes 6 and 7, and the scan list holds 6 alone.
    z.CH_Index[0] = 6;
    z.CH_Index[1] = 7;
    ScanListData& s = cp->Scans[0];
    s.Valid = 1;
    s.CHs.CH_Count = 1;
    std::fill(std::begin(s.CHs.CH_Index), std::end(s.CHs.CH_Index), Integer(-1));
    s.CHs.CH_Index[0] = 6;

    CHData edit = cp->ChannelDadas[6];
    edit.RX_Fre = 440.0;   // an edit that the free channel does not keep
    // An empty name frees row 7: Valid goes to 0, but the old frequency and name stay and the edit
    // is dropped. The zone loses index 6, shifting 7 to the front, and the scan list, now empty,
    // is freed.
    EXPECT_EQ(SaveChannel(*cp, 7, "", edit, 0), ChannelSaveResult::Freed);
    EXPECT_EQ(cp->ChannelDadas[6].Valid, 0);
    EXPECT_EQ(cp->ChannelDadas[6].RX_Fre, 145.5);
    EXPECT_EQ(cp->ChannelDadas[6].Name.str(), "Seven");
    EXPECT_EQ(z.CH_Count, 1);
    EXPECT_EQ(z.CH_Index[0], 7);
    EXPECT_EQ(s.Valid, 0);   // its only member went

    // A VFO row with an empty name is left as it was.
    useChannel(*cp, 4001, "VFO B");
    // Row 4002 is a VFO, so an empty name leaves it unchanged.
    EXPECT_EQ(SaveChannel(*cp, 4002, "", cp->ChannelDadas[4001], 0), ChannelSaveResult::Unchanged);
    EXPECT_EQ(cp->ChannelDadas[4001].Valid, 1);
}

TEST(ChannelEditSave, FreeRowAndContactFallback)
{
    auto cp = channels();
    CHData def;
    BuildDefaultCH(def, BandState());
    def.Call_ID = 5;   // names no used talk group
    // With no used talk group the contact becomes 0.
    ChannelLoad l = LoadChannel(*cp, def, 9, false);
    // Saving the loaded free row while no talk group is in use turns contact 5 into 0.
    ASSERT_EQ(SaveChannel(*cp, 9, l.name, l.edit, 0), ChannelSaveResult::Saved);
    const CHData& c = cp->ChannelDadas[8];
    EXPECT_EQ(c.Valid, 1);
    EXPECT_EQ(c.ID, 9);
    EXPECT_EQ(c.RX_Fre, def.RX_Fre);
    EXPECT_EQ(c.Call_ID, 0);
    // A contact naming no used talk group becomes the first used one; a used one stays.
    useTalkGroup(*cp, 3, "Base", 1001);
    useTalkGroup(*cp, 4, "Base", 1001);
    l = LoadChannel(*cp, def, 10, false);
    SaveChannel(*cp, 10, l.name, l.edit, 0);
    // Contact 5 names no used talk group, so it falls back to the first used one, 3.
    EXPECT_EQ(cp->ChannelDadas[9].Call_ID, 3);
    l.edit.Call_ID = 4;
    SaveChannel(*cp, 10, l.name, l.edit, 0);
    EXPECT_EQ(cp->ChannelDadas[9].Call_ID, 4);   // the twin stays the one chosen

    // The default channel is stored with trailing blanks removed, and with the same contact
    // fallback to 3.
    const CHData d = StoreDefaultChannel(*cp, "Home  ", def);
    EXPECT_EQ(d.Name.str(), "Home");
    EXPECT_EQ(d.Call_ID, 3);
    EXPECT_TRUE(StoreDefaultChannel(*cp, "", def).Name.str().isEmpty());
}

// ---------------------------------------------------------------- contact picker

TEST(ContactPicker, EntriesInCharacterCodeOrder)
{
    auto cp = std::make_unique<Codeplug>();
    useTalkGroup(*cp, 0, "Bravo", 3);
    useTalkGroup(*cp, 1, "alpha", 2);
    useTalkGroup(*cp, 2, "Alpha", 1);
    useTalkGroup(*cp, 3, "", 4);             // no name: not offered
    useTalkGroup(*cp, 5, "Bravo", 5, 0);     // an equal name keeps its list order
    cp->Contacts[6].Name = "Free";           // not in use
    // Sorted by character code, so upper-case names come before lower-case ones ("Alpha", "Bravo",
    // "alpha"). Entries without a name or not in use are left out.
    auto e = CollectContacts(*cp, false, "None");
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].name, "Alpha");
    EXPECT_EQ(e[1].name, "Bravo");
    // The two "Bravo" entries keep list order: index 0 before index 5.
    EXPECT_EQ(e[1].index, 0);
    EXPECT_EQ(e[2].index, 5);
    EXPECT_EQ(e[3].name, "alpha");
    // id is the talk group's code, so "alpha" has id 2.
    EXPECT_EQ(e[3].id, 2);
    EXPECT_EQ(e[0].callType, GetCallTypeStr(1));

    // When the none entry is asked for, it comes first with id -1 and no call type, moving every
    // other entry one place down.
    e = CollectContacts(*cp, true, "None");
    EXPECT_EQ(e[0].name, "None");
    EXPECT_EQ(e[0].id, -1);
    EXPECT_TRUE(e[0].callType.isEmpty());
    // A choice matches on name, id and call type together; a wrong id finds nothing.
    EXPECT_EQ(FindContactChoice(e, {"Alpha", 1, GetCallTypeStr(1)}), 1);
    EXPECT_EQ(FindContactChoice(e, {"Alpha", 9, GetCallTypeStr(1)}), -1);
    EXPECT_EQ(ContactDetailText(e[1]), "Alpha(1)(" + GetCallTypeStr(1) + ")");

    // Consistent with six entries per row, rounded up: 13 needs 3 rows and 12 needs 2.
    EXPECT_EQ(ContactPickerRows(13), 3);
    EXPECT_EQ(ContactPickerRows(12), 2);
    EXPECT_EQ(ContactPickerRows(0), 0);

    // 6 gives id -1 with an empty name, matching the free Contacts[6]. 2 gives the code 1 of
    // Contacts[2].
    EXPECT_EQ(ContactTooltip(ContactOfChannel(*cp, 6)), "-1 ");
    EXPECT_EQ(ContactOfChannel(*cp, 6).name, "");
    EXPECT_EQ(ContactTooltip(ContactOfChannel(*cp, 2)), "1 " + GetCallTypeStr(1));
}
