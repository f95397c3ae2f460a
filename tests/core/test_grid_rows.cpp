/*
 * Exercises the grid and lookup layer of the codeplug model: the formatters that turn stored
 * numbers into cell text, row and column titles, ShowRowByData (one list row rendered as cell
 * texts plus per-cell tones), the progress check for contact refills, lookups by index, name and
 * ID, and the uniqueness checks used while editing. Most tests run on one Codeplug shared by the
 * whole file. GridFixture::SetUp clears the small lists before each test but not the digital
 * contact database (RX_Contacts), so tests that fill it clear it again themselves. The last test
 * uses a fresh workspace to show that reading an unused contact database stores nothing.
 */
#include "model/GridRows.h"
#include "csv/Catalogue.h"
#include "csv/Columns.h"
#include "csv/CsvLine.h"
#include "model/ContactEdit.h"
#include "model/FriendList.h"
#include "model/ListOps.h"
#include "model/Lookups.h"
#include "platform/Lang.h"
#include "tests/support/ShippedData.h"
#include "tests/support/TempWorkspace.h"
#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace velmo;

namespace {

// Looks up language text by key, so expectations follow whatever the loaded language gives instead
// of fixed strings.
QString L(int key) { return lang::other(key); }

// One codeplug shared by the tests of this file; each test resets the lists it uses.
Codeplug& sharedCodeplug()
{
    // Built on first call and kept for the rest of the run, so every test of the file sees the
    // same object and must reset what it changes.
    static auto cp = std::make_unique<Codeplug>();
    return *cp;
}

class GridFixture : public ::testing::Test {
protected:
    // Each test gets a new fixture object, but the reference always binds to the same shared
    // codeplug.
    Codeplug& cp = sharedCodeplug();
    void SetUp() override
    {
        // Assigning {} gives each small list its default state; RX_Contacts is not listed here, so
        // the tests that write it undo their changes.
        cp.ChannelDadas = {};
        cp.Persons = {};
        cp.Zones = {};
        cp.Scans = {};
        cp.Contacts = {};
        cp.GCall_List = {};
        cp.EMG_Codes = {};
        cp.EMG_Code32s = {};
        cp.AutoRepFreqs = {};
        cp.RomaZones = {};
        cp.CBs = {};
        // The grid rows used below are 1-based: channel(4, ...) is shown as row 5.
        for (int i = 0; i < ChannelCount; ++i) cp.ChannelDadas[i].ID = Integer(i + 1);
    }
    CHData& channel(int i, const char* name, int type = 0)
    {
        // Marks channel i used with a name and type and returns it for further edits; types 1 and
        // 2 select the two tone patterns checked in ChannelRowTextsAndGreyColumns.
        CHData& c = cp.ChannelDadas[i];
        c.Valid = 1;
        c.Name = name;
        c.Type = Integer(type);
        return c;
    }
    ContactData& contact(long i, const char* name, int type, Long code)
    {
        // Marks talk-group entry i used with a call type and code; several lookups below tell
        // entries apart only by these two fields.
        ContactData& c = cp.Contacts[i];
        c.Valid = 1;
        c.Name = name;
        c.Call_Type = Integer(type);
        c.Code = code;
        return c;
    }
};

} // namespace

TEST(GridFormatters, ValueTexts)
{
    struct Case {
        // Auto-repeater offset 0.6 shows in kHz with two decimals and 5 in MHz with five; 0 and
        // 0.0005 give empty text. GetTxFreStr(430, 1, 5) adds the offset (435), mode 2 subtracts
        // it (425) and mode 7 keeps 430. GetDurationStr(3725) splits into 1 h, 2 min, 5 s.
        QString got, want;
    } cases[] = {
        {GetToneStr(0, 0, 0, 0), L(10050)},
        {GetToneStr(1, 13, 0, 0), "100.0"},
        {GetToneStr(1, 50, 0, 0), "254.1"},
        {GetToneStr(1, 51, 0, 1318), "131.8"},
        {GetToneStr(1, 60, 0, 2511), "251.1"},
        {GetToneStr(2, 0, 19, 0), "D023N"},
        {GetToneStr(2, 0, 531, 0), "D023I"},
        {GetToneStr(3, 0, 19, 0), ""},
        {GetAutoRepFreqStr(0.6), "600.00 KHz"},
        {GetAutoRepFreqStr(5), "5.00000 MHz"},
        {GetAutoRepFreqStr(0.0005), ""},
        {GetAutoRepFreqStr(0), ""},
        {GetFreStr(145.5), "145.50000"},
        {GetFMFreStr(88), "88.00"},
        {GetAMFreStr(118.1), "118.10000"},
        {GetTxFreStr(430, 1, 5), "435.00000"},
        {GetTxFreStr(430, 2, 5), "425.00000"},
        {GetTxFreStr(430, 7, 5), "430.00000"},
        {GetCorrectFreStr(-12), "-120"},
        {GetDateTimeStr(2021, 3, 5, 9, 7, 1), "2021-03-05 09:07:01"},
        {GetDurationStr(3725), "01:02:05"},
        {GetDurationStr(0), "00:00:00"},
        {GetOneLineStr(QStringLiteral("first\r\nsecond  ")), "first|second"},
        {GetWanderCCStr(15), "15"},
        {GetWanderCCStr(16), L(11912)},
        {GetWanderSlotStr(1), L(11911)},
        {GetWanderSlotStr(7), L(11912)},
        {GetOptionalSignalStr(2), L(10065)},
    };
    // EXPECT_EQ does not stop the loop, so every mismatching case is reported.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    // GetCorrectFreValue turns text in tenths back to whole units, truncating toward zero: "-15"
    // gives -1, "125" gives 12, text that is no number gives 0; GetCorrectFreStr(-12) goes the
    // other way and gives "-120".
    EXPECT_EQ(GetCorrectFreValue("-15"), -1);
    EXPECT_EQ(GetCorrectFreValue("125"), 12);
    EXPECT_EQ(GetCorrectFreValue("x"), 0);
}

TEST(GridTitles, RowAndEntryTitles)
{
    // Contact rows count across pages of 20,000: row 1 on page 3 is 3 × 20000 + 1 = 60001, row
    // 20000 on page 24 is 500000. FM and AM row 101 and channel rows 4001 and 4002 carry VFO
    // titles; other rows show their number.
    struct Case {
        int kind;
        long row;
        int page;
        const char* want;
    } cases[] = {
        {ListDigitalContact, 1, 3, "60001"}, {ListDigitalContact, 20000, 24, "500000"},
        {ListFM, 101, 0, "VFO1"},            {ListFM, 100, 0, "100"},
        {ListAM, 101, 0, "VFO"},             {ListChannel, 4001, 0, "VFO A"},
        {ListChannel, 4002, 0, "VFO B"},     {ListChannel, 4000, 0, "4000"},
        {ListZone, 7, 0, "7"},
    };
    // Both title functions must give the same text for each case; the suffix names the failing
    // kind and row.
    for (const auto& c : cases) {
        EXPECT_EQ(ShowGridRowTitle(c.kind, c.row, c.page), QString::fromLatin1(c.want)) << c.kind << " " << c.row;
        EXPECT_EQ(GetListRowTitle(c.kind, c.row, c.page), QString::fromLatin1(c.want)) << c.kind << " " << c.row;
    }
    // The digital contact grid has 11 column titles: keys 10500 to 10509, then an empty one.
    const auto t = ShowGridColTitle(ListDigitalContact);
    ASSERT_EQ(int(t.size()), 11);
    EXPECT_EQ(t[0], L(10500));
    EXPECT_EQ(t[9], L(10509));
    EXPECT_TRUE(t[10].isEmpty());
    EXPECT_EQ(ShowGridColTitle(ListChannel)[11], L(10011));
}

TEST_F(GridFixture, RowsOutsideTheGridAreNotRendered)
{
    // Row 4003 is one past VFO B, contact row 20001 one past a page, and the record list has no
    // row 2; each yields nullopt rather than a row of empty cells.
    for (long row : {0L, -1L, 4003L}) EXPECT_FALSE(ShowRowByData(cp, ListChannel, row).has_value()) << row;
    EXPECT_FALSE(ShowRowByData(cp, ListDigitalContact, 20001, 0).has_value());
    EXPECT_FALSE(ShowRowByData(cp, ListRecord, 2).has_value());
    const auto free = ShowRowByData(cp, ListChannel, 4002);   // VFO B, free
    ASSERT_TRUE(free.has_value());
    // An unused VFO row still renders, with every cell empty.
    for (const QString& s : free->cells) EXPECT_TRUE(s.isEmpty());
}

TEST_F(GridFixture, ChannelRowTextsAndGreyColumns)
{
    // The channel keeps its contact and radio ID fields at their reset values, and the row then
    // shows talk group 0 and radio ID 0, which are filled here.
    contact(0, "TG 9", 1, 9);
    cp.Persons[0].Valid = 1;
    cp.Persons[0].Name = "Me";
    CHData& c = channel(4, "Five", 1);
    // Dup 1 with offset 5 turns receive 430 into transmit 435 (cell 2); decode DCS index 19 and
    // encode CTCSS index 51 with user value 1318 give cells 6 and 7.
    c.RX_Fre = 430;
    c.Dup = 1;
    c.Offset_Fre = 5;
    c.Dec_Type = 2;
    c.Dec_DCS = 19;
    c.Enc_Type = 1;
    c.Enc_CTCSS = 51;
    c.Define_CTCSS = 1318;
    const auto row = ShowRowByData(cp, ListChannel, 5);
    ASSERT_TRUE(row.has_value());
    const auto& s = row->cells;
    // A channel row has 13 cells.
    ASSERT_EQ(int(s.size()), 13);
    EXPECT_EQ(s[1], "430.00000");
    EXPECT_EQ(s[2], "435.00000");
    EXPECT_EQ(s[3], L(10054));
    EXPECT_EQ(s[6], "D023N");
    EXPECT_EQ(s[7], "131.8");
    EXPECT_EQ(s[8], "Five");
    EXPECT_EQ(s[9], "TG 9");
    EXPECT_EQ(s[10], "Me");
    EXPECT_TRUE(s[0].isEmpty());
    EXPECT_TRUE(s[12].isEmpty());
    // Type 1 (digital): tone columns grey, contact column black.
    EXPECT_EQ(row->tones[6], CellTone::Grey);
    EXPECT_EQ(row->tones[9], CellTone::Black);
    EXPECT_EQ(row->tones[11], CellTone::Grey);
    // Columns outside the type-dependent set, such as the receive frequency, report Keep.
    EXPECT_EQ(row->tones[1], CellTone::Keep);
    // Type 2 reverses the pattern: tone columns black, column 10 grey, column 11 black.
    c.Type = 2;
    const auto analog = ShowRowByData(cp, ListChannel, 5);
    EXPECT_EQ(analog->tones[6], CellTone::Black);
    EXPECT_EQ(analog->tones[10], CellTone::Grey);
    EXPECT_EQ(analog->tones[11], CellTone::Black);
}

TEST_F(GridFixture, ListsWithoutUsedFlagAndMemberTexts)
{
    cp.EMG_Codes[0].Code_N = 65535;
    // Encryption codes have no used flag, so row 1 renders; 65535 shows as four hex digits.
    EXPECT_EQ(ShowRowByData(cp, ListEncryptionCode, 1)->cells[1], "FFFF");
    EXPECT_EQ(ShowRowByData(cp, LISTAESEncryptionCode, 1)->cells[1], L(39006));
    // Offset 0 gives empty text, as GetAutoRepFreqStr(0) does.
    EXPECT_EQ(ShowRowByData(cp, ListAutoRepeaterOffsetFrequency, 1)->cells[1], "");
    cp.AutoRepFreqs[1] = 0.6;
    EXPECT_EQ(ShowRowByData(cp, ListAutoRepeaterOffsetFrequency, 2)->cells[1], "600.00 KHz");

    // A zone without members shows no A/B channel whatever it holds.
    channel(0, "One");
    ZoneData& z = cp.Zones[0];
    z.Valid = 1;
    z.ZoneName = "Z";
    // CurWorkCH 0 still shows "0" in cell 4; the name in cell 5 appears only once CH_Count is at
    // least 1, here channel 0, "One".
    z.CurWorkCH = 0;
    auto zr = ShowRowByData(cp, ListZone, 1);
    EXPECT_EQ(zr->cells[4], "0");
    EXPECT_EQ(zr->cells[5], "");
    z.CH_Count = 1;
    EXPECT_EQ(ShowRowByData(cp, ListZone, 1)->cells[5], "One");

    // 64 members give 63 bars; none gives an empty cell.
    GCallData& g = cp.GCall_List[0];
    g.Valid = 1;
    g.G_Name = "Rx";
    // Member j points at contact j, each used with code j + 1.
    for (int j = 0; j < 64; ++j) {
        contact(j, "C", 1, j + 1);
        g.G_Call[j] = j;
    }
    g.G_Count = 64;
    EXPECT_EQ(ShowRowByData(cp, ListReceiveGroupCallList, 1)->cells[3].count(u'|'), 63);
    // G_Count alone decides what shows: with 0 the cell is empty although G_Call still holds
    // indexes.
    g.G_Count = 0;
    EXPECT_EQ(ShowRowByData(cp, ListReceiveGroupCallList, 1)->cells[3], "");
}

TEST_F(GridFixture, ContactRowsFollowThePage)
{
    // Page 3 starts at entry 3 × 20000 = 60000, so this entry is row 1 of page 3; row 1 of page 0
    // is entry 0, which stays empty.
    ContactData& c = cp.RX_Contacts[3 * 20000];
    c.Valid = 1;
    c.Name = "Page3";
    c.Ring = 2;
    c.MyFriend = 1;
    const auto row = ShowRowByData(cp, ListDigitalContact, 1, 3);
    EXPECT_EQ(row->cells[3], "Page3");
    EXPECT_EQ(row->cells[2], L(20558));
    EXPECT_EQ(ShowRowByData(cp, ListDigitalContact, 1, 0)->cells[3], "");
    // RX_Contacts is not reset in SetUp, so the entry is freed for later tests.
    c.Valid = 0;
}

// The progress window of a refill: only a contact grid whose page shown holds 10,000
// used entries is long enough.
TEST_F(GridFixture, OnlyAFullContactPageMakesARefillShowItsProgress)
{
    // Page 1 spans entries 20000 to 39999; the loop uses the odd indexes 20001 to 39999, 10,000
    // entries, and entry 40000 is the first of page 2.
    auto& db = cp.RX_Contacts;
    // Page 1: every other entry, the last one on the page's last row.
    for (int i = 0; i < 10000; ++i) db[20000 + 1 + 2 * i].Valid = 1;
    db[40000].Valid = 1;   // page 2
    struct Case {
        int kind, page;
        bool shows;
    };
    // Kind -1 and the digital contact grid count the page's used entries against the threshold
    // (third argument); other kinds, page 0 and page 2 stay false.
    const Case cases[] = {{-1, 1, true}, {ListDigitalContact, 1, true}, {ListTalkGroup, 1, false},
                          {ListChannel, 1, false}, {-1, 0, false}, {ListDigitalContact, 2, false}};
    for (const Case& c : cases)
        EXPECT_EQ(GetShowPro_Main(cp, c.kind, 10000, c.page), c.shows) << c.kind << " page " << c.page;
    // With 9,999 used, threshold 10000 fails and 9999 passes, so the count must reach the
    // threshold.
    db[20001].Valid = 0;   // 9,999
    EXPECT_FALSE(GetShowPro_Main(cp, -1, 10000, 1));
    EXPECT_TRUE(GetShowPro_Main(cp, ListDigitalContact, 9999, 1));
    // Frees the whole range again, since the shared contact database outlives this test.
    for (int i = 20000; i <= 40000; ++i) db[i].Valid = 0;
}

TEST_F(GridFixture, LookupsByIndexAndName)
{
    // Channels 3 and 7 share a name, to show which match the lookup returns.
    channel(0, "One");
    channel(3, "Dup");
    channel(7, "Dup");
    // Scan 255 and receive group 0 give the text of key 20089 instead of a list name.
    EXPECT_EQ(GetScanName(cp, 255), L(20089));
    EXPECT_EQ(GetGCallNameByNo(cp, 0), L(20089));
    // Priority values are 2 above channel indexes: 2 names channel 0, 3 falls back to the given
    // default, and 0 and 1 give fixed texts.
    EXPECT_EQ(GetScanPriCHName(cp, 2, "d"), "One");
    EXPECT_EQ(GetScanPriCHName(cp, 3, "d"), "d");   // channel 2 is free
    EXPECT_EQ(GetScanPriCHName(cp, 0, "d"), L(2430));
    EXPECT_EQ(GetScanPriCHName(cp, 1, "d"), L(10320));
    // Name search returns the first match (3, not 7) and is case-sensitive, so "dup" gives -1.
    EXPECT_EQ(GetCHIndexByName(cp, "Dup"), 3);
    EXPECT_EQ(GetCHIndexByName(cp, "dup"), -1);

    // With no radio ID used, the default 7 comes back; once entry 4 is used, an unknown name gives
    // 4.
    EXPECT_EQ(GetPersonIndexByName(cp, "X", 7), 7);
    cp.Persons[4].Valid = 1;
    cp.Persons[4].Name = "P5";
    EXPECT_EQ(GetPersonIndexByName(cp, "nobody", 7), 4);

    // Both entries share name and code 100 and differ only in call type (1 for entry 2, 0 for
    // entry 5), so the trailing arguments pick between them.
    contact(2, "Base", 1, 100);
    contact(5, "Base", 0, 100);
    EXPECT_EQ(GetContactIndexByName(cp, "Base", -9, false, 0, -1), 2);
    EXPECT_EQ(GetContactIndexByName(cp, "Base", -9, false, 100, 0), 5);
    // An unknown name gives the default -9, unless the fourth argument is true, which gives entry
    // 2.
    EXPECT_EQ(GetContactIndexByName(cp, "none", -9, false, 0, -1), -9);
    EXPECT_EQ(GetContactIndexByName(cp, "none", -9, true, 0, -1), 2);
    // Only entry 2 has call type 1, so the group lookup by code 100 picks it; code 100 followed by
    // the label of key 20550 picks entry 5.
    EXPECT_EQ(GetGroupContactIndexByCode(cp, 100), 2);
    EXPECT_EQ(GetContactIndexByIDStr(cp, QStringLiteral("100 ") + L(20550)), 5);

    for (int i : {1, 4}) {
        cp.RomaZones[i].Valid = 1;
        cp.RomaZones[i].Name = "R";
    }
    EXPECT_EQ(GetRomaZoneNoByName(cp, "R", 0), 4);   // the later one wins
    // An empty name gives 0.
    EXPECT_EQ(GetRomaZoneNoByName(cp, "", 1), 0);
    // Value 0 falls back to the default text and value 2 names zone 1.
    EXPECT_EQ(GetRomaZoneName(cp, 0, "none"), "none");
    EXPECT_EQ(GetRomaZoneName(cp, 2, "none"), "R");
    EXPECT_EQ(GetRomaZoneName(cp, 1, ""), "R");
}

TEST(Lookups, ParsingTexts)
{
    fixtures::ShippedData data;
    struct Split {
        const char* text;
        Long id;
        const char* rest;
    } splits[] = {{"1234 Group", 1234, "Group"}, {"1234", 1234, ""}, {"word", -1, "word"}, {"12 a b", 12, "a b"}};
    for (const auto& s : splits) {
        Long id = 0;
        QString rest;
        SplitIDStr(QString::fromLatin1(s.text), id, rest);
        EXPECT_EQ(id, s.id) << s.text;
        EXPECT_EQ(rest, QString::fromLatin1(s.rest)) << s.text;
    }
    // CheckIDStr pads digits with leading zeros to the width ("42" to "0042"), strips them with
    // width 0 and gives empty text when any character is not a digit.
    EXPECT_EQ(CheckIDStr("42", 4), "0042");
    EXPECT_EQ(CheckIDStr("0042", 0), "42");
    EXPECT_EQ(CheckIDStr("4a2", 4), "");
    // Hot keys 0 and 25 have no name; 19 is "P1" and 17 is the text of key 30304 with an asterisk.
    EXPECT_EQ(GetHotKeyName(25), "");
    EXPECT_EQ(GetHotKeyName(0), "");
    EXPECT_EQ(GetHotKeyName(19), "P1");
    EXPECT_EQ(GetHotKeyName(17), L(30304) + "*");
    EXPECT_EQ(GetCallTypeByStr(L(20552)), 2);
    EXPECT_EQ(GetCallTypeStr(3), "");
    // The call ID is cut to the digit count 3, dropping the rest and the trailing spaces.
    EXPECT_EQ(GetCBCallIDStr(QStringLiteral("123456  "), 3), "123");
}

TEST_F(GridFixture, DuplicateTests)
{
    channel(1, "Name");
    // Trailing spaces are ignored but case is not, and the entry being edited (index 1 below) does
    // not clash with itself.
    EXPECT_FALSE(IsNameUnique(cp, 0, ListChannel, "Name  "));
    EXPECT_TRUE(IsNameUnique(cp, 0, ListChannel, "name"));
    EXPECT_TRUE(IsNameUnique(cp, 1, ListChannel, "Name"));   // its own entry

    contact(0, "A", 0, 500);
    // The last argument alone changes the outcome for code 500: unique with 1, a clash with entry
    // 0 with 0.
    EXPECT_TRUE(IsIDUnique(cp, 9, ListTalkGroup, "500", 1));
    EXPECT_FALSE(IsIDUnique(cp, 9, ListTalkGroup, "500", 0));
    cp.Persons[0].Valid = 1;
    cp.Persons[0].Code = 7;
    // A radio ID that is not a number counts as not unique, as does a code radio ID 0 already
    // uses.
    EXPECT_FALSE(IsIDUnique(cp, 9, ListRadioID, "abc", 0));
    EXPECT_FALSE(IsIDUnique(cp, 9, ListRadioID, "7", 0));
    CBData& cb = cp.CBs[0];
    cb.Valid = 1;
    cb.CallID = "12AB";
    cb.Num = 4;
    // Call IDs compare whole: "12AB" clashes, its prefix "12A" does not.
    EXPECT_FALSE(IsIDUnique(cp, 9, ListAnalogAddressBook, "12AB", 0));
    EXPECT_TRUE(IsIDUnique(cp, 9, ListAnalogAddressBook, "12A", 0));

    // Channels that differ only in receive frequency count as duplicates.
    CHData a = channel(2, "Same");
    // a is a copy, written back to channel 2 after setting its frequency; b differs in receive
    // frequency, duplex mode and offset and still clashes, while a different CC makes it unique.
    a.RX_Fre = 430;
    cp.ChannelDadas[2] = a;
    CHData b = a;
    b.RX_Fre = 431;
    b.Dup = 2;
    b.Offset_Fre = 1;
    EXPECT_FALSE(IsCHUnique(cp, 5, "Same", b));
    b.CC = 3;
    EXPECT_TRUE(IsCHUnique(cp, 5, "Same", b));
}

// Reading the digital contact database of a new codeplug, entry by entry or as the grid,
// the lookups, the save and the export do, makes no storage: every entry reads as the
// free entry of its position (ID and DMR ID = position + 1).
class NewContactDatabase : public fixtures::TempWorkspaceTest {};

TEST_F(NewContactDatabase, IsReadWithoutStorage)
{
    const Codeplug& cp = ws->cur;
    // LiveSlabs is sampled before any read, so each reader is checked against the same count.
    const long slabs = LiveSlabs;
    struct Reader {
        const char* name;
        std::function<void()> read;
    };
    // Each reader walks the database a different way; after each, no chunk may be stored and the
    // slab count must be unchanged.
    const Reader readers[] = {
        {"every entry",
         [&] {
             std::size_t wrong = 0;
             for (std::size_t i = 0; i < RxContactCount; ++i) {
                 const ContactData c = cp.RX_Contacts[i];
                 // Mismatches are counted rather than asserted, so a bad database gives one
                 // failure line, not one per entry.
                 wrong += c.Valid != 0 || c.ID != Long(i + 1) || c.Code != Long(i + 1) || !c.Name.str().isEmpty();
             }
             EXPECT_EQ(wrong, 0u);
             long used = 0;
             for (const ContactData& c : cp.RX_Contacts) used += c.Valid > 0;
             EXPECT_EQ(used, 0);
         }},
        {"every grid page",
         [&] {
             for (int page = 0; page < RxContactPageCount; ++page) {
                 // On every page, threshold 1 is not met and the first and last rows show empty ID
                 // and name cells.
                 EXPECT_FALSE(GetShowPro_Main(cp, ListDigitalContact, 1, page)) << page;
                 for (long row : {1L, ContactPageSize}) {
                     const auto g = ShowRowByData(cp, ListDigitalContact, row, page);
                     ASSERT_TRUE(g);
                     EXPECT_EQ(g->cells[1] + g->cells[3], "") << page << "," << row;
                 }
             }
         }},
        {"lookups",
         [&] {
             // Over an all-free database, ID 5 and the empty name are unique and no friend
             // matches; entry 123456 reads code 123457, its position + 1.
             EXPECT_TRUE(IsIDUnique(cp, -1, ListDigitalContact, "5", 0));
             EXPECT_TRUE(IsNameUnique(cp, -1, ListDigitalContact, ""));
             EXPECT_FALSE(UniqueNameSet(cp, ListDigitalContact, -1).contains(""));
             EXPECT_FALSE(FindFriendContact(cp, FriendQuery("5", "", ""), [](long) { return false; }));
             const ContactTarget t{ListDigitalContact, 123456};
             EXPECT_EQ(ContactEntry(cp, t)->Code, 123457);
             EXPECT_TRUE(IsAllCallFree(cp, t));
             EXPECT_EQ(ShowContact(cp, t, {}).id, "");
         }},
        {"save and export",
         [&] {
             EXPECT_TRUE(rdt::SaveFileData(*ws, dir.path() + "/new.rdt").ok);
             QBuffer b;
             b.open(QIODevice::WriteOnly);
             csv::CsvOut out(&b, 0, true);
             csv::CsvTexts texts;
             ASSERT_TRUE(csv::WriteExportList(out, cp, csv::CSVDMRIDList, {}, texts));
             out.flush();
             // With no used entry, the exported DMR ID list holds its head line only.
             EXPECT_EQ(b.data().count('\n'), 1);   // the head line alone
         }},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.name);
        r.read();
        EXPECT_EQ(cp.RX_Contacts.storedChunks(), 0u);
        EXPECT_EQ(LiveSlabs, slabs);
    }
}
