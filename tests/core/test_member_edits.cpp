// The member-list picker and the load and save rules of the zone, scan list, roaming
// zone and receive group call list editors, on plain item lists and a codeplug.
#include "model/Defaults.h"
#include "model/FixedText.h"
#include "model/MemberEdits.h"
#include "platform/Lang.h"
#include <gtest/gtest.h>
#include <span>

using namespace velmo;

namespace {

// Text for a language key from lang::other, so expected texts follow the language in use instead
// of a fixed string.
QString T(int key) { return lang::other(key); }

// Builds a picker list of records 1..n named "ch<n>"; as the identity test shows, addRecord(2,
// "ch2") gives key "N2", text "2", column 1 "ch2" and column 2 "0002".
ListViewModel items(int n)
{
    ListViewModel lv;
    for (int i = 1; i <= n; ++i) lv.addRecord(i, QStringLiteral("ch%1").arg(i));
    return lv;
}

// Reads each item's text as a number, which holds for channel and roaming items, whose text is
// their number.
std::vector<int> numbers(const ListViewModel& lv)
{
    std::vector<int> v;
    for (const ListItem& it : lv.items) v.push_back(it.text.toInt());
    return v;
}

// Marks the given positions selected and makes the first one listed current, so {7, 2, 9} leaves
// position 7 current.
void select(ListViewModel& lv, std::initializer_list<int> positions)   // 1-based
{
    for (int p : positions) lv.items[std::size_t(p - 1)].selected = true;
    lv.current = *positions.begin() - 1;
}

std::vector<QString> rowTexts(const ComboModel& cb)
{
    std::vector<QString> t;
    for (const ComboRow& r : cb.rows) t.push_back(r.text);
    return t;
}

// Text of the chosen row, or empty when no row is chosen.
QString shown(const ComboModel& cb) { return cb.index >= 0 ? cb.rows[std::size_t(cb.index)].text : QString(); }

// One codeplug for the suite; each test starts from free lists.
class MemberEdits : public ::testing::Test {
protected:
    static void SetUpTestSuite() { cp = new Codeplug; }
    static void TearDownTestSuite()
    {
        delete cp;
        cp = nullptr;
    }
    // The codeplug is shared, so every test starts with no used channels or roaming channels. The
    // zones, scan lists, roaming zones, group call lists and contacts are reset by their Init
    // functions.
    void SetUp() override
    {
        for (CHData& c : cp->ChannelDadas) c.Valid = 0;
        for (WanderCHData& w : cp->Wander_CHs) w.Valid = 0;
        InitZones(*cp);
        InitScans(*cp);
        InitRomaZones(*cp);
        InitGCall_List(*cp);
        InitContactList(std::span(cp->Contacts));
    }
    // Names are stored with a trailing NUL; the editors show them without it, as "CH 7" among the
    // priority rows.
    static void useChannels(int n)   // channels 1..n, named "CH <n>"
    {
        for (int i = 0; i < n; ++i) {
            cp->ChannelDadas[std::size_t(i)].Valid = 1;
            cp->ChannelDadas[std::size_t(i)].Name = QStringLiteral("CH %1").arg(i + 1) + QChar(u'\0');
        }
    }
    // Of the call types used here, only 1 is offered by LoadGCall: in GroupCallListLoadAndSave,
    // types 0 and 2 are left out of the two available items.
    static void useTalkGroup(int index, Long code, const char* name, int callType = 1)
    {
        ContactData& c = cp->Contacts[std::size_t(index)];
        c.Valid = 1;
        c.Code = code;
        c.Call_Type = Integer(callType);
        c.Name = QString::fromLatin1(name) + QChar(u'\0');
    }
    static Codeplug* cp;
};
Codeplug* MemberEdits::cp = nullptr;

} // namespace

// ---------------------------------------------------------------- the picker

TEST(MemberPicker, AddMovesWhatFitsAndSaysWhyNot)
{
    // 245 members and 10 selected: the first 5 go, the other 5 stay selected.
    ListViewModel available = items(20), members;
    // Capacity 250 leaves room for 5. Selected items move in list order, so positions 2 to 10 go
    // and 12 to 20 stay selected.
    for (int i = 0; i < 245; ++i) members.addRecord(1000 + i, "m");
    select(available, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20});
    EXPECT_EQ(PickerAdd(available, members, 250), 0);
    EXPECT_EQ(members.count(), 250);
    const std::vector<int> all = numbers(members);
    EXPECT_EQ((std::vector<int>(all.end() - 5, all.end())), (std::vector<int>{2, 4, 6, 8, 10}));
    int stillSelected = 0;
    for (const ListItem& it : available.items) stillSelected += it.selected;
    EXPECT_EQ(stillSelected, 5);
    EXPECT_EQ(PickerAdd(available, members, 250), 0);   // full: nothing, no message
    EXPECT_EQ(available.count(), 15);

    // A current item without a selection moves nothing and says nothing.
    ListViewModel a2 = items(3), m2;
    a2.current = 1;
    EXPECT_EQ(PickerAdd(a2, m2, 250), 0);
    EXPECT_EQ(m2.count(), 0);
    // No current item at all.
    a2.current = -1;
    EXPECT_EQ(PickerAdd(a2, m2, 250), PickerNoAvailableItem);
}

// With NextOrFirst, the member after the removed one becomes current; it is the first when the
// last was removed, and there is none when the list empties. NextBeforeSecondLast differs when the
// second-to-last of 5 is removed: the first member becomes current instead of the last.
TEST(MemberPicker, RemoveChoosesTheNextCurrentMember)
{
    struct Case {
        const char* what;
        RemoveRule rule;
        int count, removed;    // 1-based position removed
        int current;           // number of the member current afterwards, 0 for none
    };
    const Case cases[] = {
        {"last of 3", RemoveRule::NextOrFirst, 3, 3, 1},
        {"only member", RemoveRule::NextOrFirst, 1, 1, 0},
        {"second of 5", RemoveRule::NextOrFirst, 5, 2, 3},
        {"second-to-last of 5", RemoveRule::NextOrFirst, 5, 4, 5},
        {"group list: second-to-last of 5", RemoveRule::NextBeforeSecondLast, 5, 4, 1},
        {"group list: second of 5", RemoveRule::NextBeforeSecondLast, 5, 2, 3},
        {"group list: last of 5", RemoveRule::NextBeforeSecondLast, 5, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListViewModel members = items(c.count), available;
        members.current = c.removed - 1;
        EXPECT_EQ(PickerRemove(members, available, c.rule), 0);
        EXPECT_EQ(numbers(available), std::vector<int>{c.removed});
        EXPECT_EQ(members.current >= 0 ? members.items[std::size_t(members.current)].text.toInt() : 0, c.current);
    }
    ListViewModel members = items(2), available;
    // items() leaves no member current, so the removal with the default rule reports
    // PickerNoMemberItem.
    EXPECT_EQ(PickerRemove(members, available), PickerNoMemberItem);
}

// Up swaps the current member with the one before it, and the current index follows it. Up on the
// first member and Down on the last change nothing. Without a current member, both return
// PickerNoAvailableItem.
TEST(MemberPicker, OrderSortAndReadBack)
{
    ListViewModel available, members = items(5);
    members.current = 2;
    EXPECT_EQ(PickerUp(members), 0);
    EXPECT_EQ(numbers(members), (std::vector<int>{1, 3, 2, 4, 5}));
    EXPECT_EQ(members.current, 1);   // it stays current: a second Up moves it again
    PickerUp(members);
    EXPECT_EQ(numbers(members), (std::vector<int>{3, 1, 2, 4, 5}));
    PickerUp(members);   // first: nothing
    EXPECT_EQ(numbers(members), (std::vector<int>{3, 1, 2, 4, 5}));
    members.current = 4;
    PickerDown(members);   // last: nothing
    EXPECT_EQ(numbers(members), (std::vector<int>{3, 1, 2, 4, 5}));
    members.current = -1;
    EXPECT_EQ(PickerUp(members), PickerNoAvailableItem);
    EXPECT_EQ(PickerDown(members), PickerNoAvailableItem);

    Integer stored[8];
    // Each member's number less one is written in display order, so 3, 1, 2, 4, 5 gives 2, 0, 1,
    // 3, 4. The other slots of the 8 get -1, and the member count 5 is returned.
    EXPECT_EQ(ReadBackMembers(members, stored, 8), 5);
    EXPECT_EQ((std::vector<Integer>(stored, stored + 8)), (std::vector<Integer>{2, 0, 1, 3, 4, -1, -1, -1}));

    // By number: channel 10 after channel 9; by name: text order.
    ListViewModel m;
    m.addRecord(10, "alpha");
    m.addRecord(9, "charlie");
    m.addRecord(100, "bravo");
    // MembersById compares numbers, so 9 < 10 < 100 where text order would put 9 last;
    // MembersByName orders alpha, bravo, charlie, which is 10, 100, 9.
    PickerSortList(available, m, PickerSort::MembersById);
    EXPECT_EQ(numbers(m), (std::vector<int>{9, 10, 100}));
    PickerSortList(available, m, PickerSort::MembersByName);
    EXPECT_EQ(numbers(m), (std::vector<int>{10, 100, 9}));
}

// Moved to the members and back, the item keeps its key, text and both columns, and it can be
// added again.
TEST(MemberPicker, AnItemKeepsItsIdentityBetweenTheLists)
{
    ListViewModel available = items(3), members;
    select(available, {2});
    PickerAdd(available, members, 250);
    members.current = 0;
    PickerRemove(members, available);
    const ListItem& back = available.items.back();
    EXPECT_EQ(back.key, "N2");
    EXPECT_EQ(back.text, "2");
    EXPECT_EQ(back.column(1), "ch2");
    EXPECT_EQ(back.column(2), "0002");
    available.items.back().selected = true;
    available.current = available.count() - 1;
    PickerAdd(available, members, 250);
    EXPECT_EQ(numbers(members), std::vector<int>{2});
}

// ---------------------------------------------------------------- zones

TEST_F(MemberEdits, FreeZoneOpensEmptyAndStaysFreeWithoutMembers)
{
    // A free zone opens with the default name "Zone 1" for index 0, every used channel available
    // and no A or B choice; saving with no members frees it.
    useChannels(4);
    ZoneEdit e = LoadZone(*cp, 0);
    EXPECT_EQ(e.name, "Zone 1");
    EXPECT_EQ(e.members.count(), 0);
    EXPECT_EQ(numbers(e.available), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(e.a.count() + e.b.count(), 0);
    EXPECT_EQ(SaveZone(*cp, 0, e), MemberSaveResult::Freed);
    EXPECT_EQ(cp->Zones[0].Valid, 0);
}

TEST_F(MemberEdits, ZoneSaveWritesMembersInDisplayOrderAndMinusOneBehind)
{
    useChannels(10);
    ZoneEdit e = LoadZone(*cp, 4);
    // Positions 7, 2 and 9 join in list order as channels 2, 7 and 9, stored as 1, 6 and 8; the
    // slots behind the count are set to -1.
    select(e.available, {7, 2, 9});
    PickerAdd(e.available, e.members, ZoneMemberCount);
    // Rebuilds the A and B choices from the new members; they appear below as CurWorkCH 6 and
    // CurWorkCH_Sub 1.
    RefreshZoneAB(e);
    e.name = "Home";
    ASSERT_EQ(SaveZone(*cp, 4, e), MemberSaveResult::Saved);
    const ZoneData& z = cp->Zones[4];
    EXPECT_EQ(z.Valid, 1);
    EXPECT_EQ(z.CH_Count, 3);
    EXPECT_EQ((std::vector<Integer>(z.CH_Index, z.CH_Index + 3)), (std::vector<Integer>{1, 6, 8}));
    for (int i = 3; i < ZoneMemberCount; ++i) ASSERT_EQ(z.CH_Index[i], -1) << i;
    // The name is stored as the text, one NUL and blanks: 4 + 1 + 11 = 16 characters.
    EXPECT_EQ(z.ZoneName.raw(), QString("Home") + QChar(u'\0') + QString(11, u' '));
    // Three channels at once into an empty zone: A the second, B the first.
    EXPECT_EQ(z.CurWorkCH, 6);
    EXPECT_EQ(z.CurWorkCH_Sub, 1);
}

// RefreshZoneAB after each member change keeps A and B on members: the first member fills both,
// and the next one added becomes B.
TEST_F(MemberEdits, ZoneAAndBFollowTheMembers)
{
    useChannels(5);
    ZoneEdit e = LoadZone(*cp, 0);
    select(e.available, {1});
    PickerAdd(e.available, e.members, ZoneMemberCount);
    RefreshZoneAB(e);
    EXPECT_EQ(shown(e.a), "CH 1");   // the first member is A and B
    EXPECT_EQ(shown(e.b), "CH 1");
    e.available.items[0].selected = true;   // channel 2
    e.available.current = 0;
    PickerAdd(e.available, e.members, ZoneMemberCount);
    RefreshZoneAB(e);
    EXPECT_EQ(shown(e.a), "CH 1");
    EXPECT_EQ(shown(e.b), "CH 2");
    e.available.items[0].selected = true;   // channel 3
    e.available.current = 0;
    PickerAdd(e.available, e.members, ZoneMemberCount);
    RefreshZoneAB(e);
    // Removing A's channel: A becomes the first member that differs from B.
    e.members.current = 0;
    PickerRemove(e.members, e.available);
    RefreshZoneAB(e);
    EXPECT_EQ(shown(e.b), "CH 2");
    EXPECT_EQ(shown(e.a), "CH 3");
}

TEST_F(MemberEdits, StoredZonesAreCleanedAndBounded)
{
    useChannels(12);
    ZoneData& z = cp->Zones[0];
    z.Valid = 1;
    z.ZoneName = QStringLiteral("Z") + QChar(u'\0');
    z.CH_Count = 4;
    const Integer stored[] = {5, 7, 5, 9};
    std::copy(std::begin(stored), std::end(stored), z.CH_Index);
    // LoadZone drops the repeated 5 and writes the cleaned list back at once: {5, 7, 5, 9} shows
    // channels 6, 8 and 10 with count 3.
    ZoneEdit e = LoadZone(*cp, 0);
    EXPECT_EQ(numbers(e.members), (std::vector<int>{6, 8, 10}));
    EXPECT_EQ(z.CH_Count, 3);   // the cleaning is in the codeplug already, before any save
    EXPECT_EQ(z.CH_Index[3], -1);

    // A damaged count and members outside the channels: bounded, and dropped by the save.
    ZoneData& d = cp->Zones[1];
    d.Valid = 1;
    d.ZoneName = QStringLiteral("D") + QChar(u'\0');
    d.CH_Count = 30000;
    for (Integer& m : d.CH_Index) m = 4001;
    d.CH_Index[1] = 2;
    d.CH_Index[2] = 15;   // free channel
    // Of the damaged zone's members, only index 2 names one of the 12 used channels, so channel 3
    // alone is shown and the save writes count 1.
    ZoneEdit de = LoadZone(*cp, 1);
    EXPECT_EQ(numbers(de.members), std::vector<int>{3});
    EXPECT_LE(d.CH_Count, ZoneMemberCount);
    ASSERT_EQ(SaveZone(*cp, 1, de), MemberSaveResult::Saved);
    EXPECT_EQ(d.CH_Count, 1);
    EXPECT_EQ(d.CH_Index[0], 2);
    EXPECT_EQ(d.CH_Index[1], -1);
}

TEST_F(MemberEdits, ZoneNamesBlankTakenAndFreeing)
{
    useChannels(3);
    // Work_Zone1 = 1 names zone index 1, the zone freed below.
    cp->RadioSettings.Option.Work_Zone1 = 1;
    for (int zi : {0, 1}) {
        ZoneEdit e = LoadZone(*cp, zi);
        select(e.available, {zi + 1});
        PickerAdd(e.available, e.members, ZoneMemberCount);
        RefreshZoneAB(e);
        e.name = zi == 0 ? "North" : "South";
        ASSERT_EQ(SaveZone(*cp, zi, e), MemberSaveResult::Saved);
    }
    // A name another used zone has: refused, nothing written.
    ZoneEdit e = LoadZone(*cp, 1);
    e.name = "North";
    EXPECT_EQ(SaveZone(*cp, 1, e), MemberSaveResult::NameTaken);
    EXPECT_EQ(cp->Zones[1].ZoneName.str(), "South");
    // A name of blanks only is an empty name: the zone is freed and keeps its fields, and
    // the working zone that named it moves to the first used zone.
    e.name = "    ";
    EXPECT_EQ(SaveZone(*cp, 1, e), MemberSaveResult::Freed);
    EXPECT_EQ(cp->Zones[1].Valid, 0);
    EXPECT_EQ(cp->Zones[1].ZoneName.str(), "South");
    EXPECT_EQ(cp->Zones[1].CH_Count, 1);
    EXPECT_EQ(cp->RadioSettings.Option.Work_Zone1, 0);
}

// ---------------------------------------------------------------- scan lists

TEST_F(MemberEdits, NewScanListShowsTheDefaults)
{
    // Times are shown in seconds with one decimal: look-back rows run from 0.5 to 5.0 (46 rows)
    // and dwell rows from 0.1 to 5.0 (50 rows). Before any member is added, priority 1 has only
    // its two fixed rows, and in mode 0 both priority boxes are disabled.
    useChannels(3);
    ScanEdit e = LoadScan(*cp, 0);
    EXPECT_EQ(e.name, "Scan List 1");
    EXPECT_EQ(numbers(e.available), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e.mode.index, 0);
    EXPECT_EQ(shown(e.revert), T(2432));
    EXPECT_EQ(shown(e.lookA), "2.0");
    EXPECT_EQ(shown(e.lookB), "3.0");
    EXPECT_EQ(shown(e.dropout), "3.1");
    EXPECT_EQ(shown(e.dwell), "3.1");
    EXPECT_EQ(e.lookA.rows.front().text, "0.5");
    EXPECT_EQ(e.lookA.count(), 46);
    EXPECT_EQ(e.dwell.rows.front().text, "0.1");
    EXPECT_EQ(e.dwell.count(), 50);
    EXPECT_EQ(rowTexts(e.pri1), (std::vector<QString>{T(2430), T(10320)}));
    EXPECT_FALSE(e.pri1Enabled || e.pri2Enabled);
}

// The revert table has eight rows, and each mode offers a subset by table index. Mode 0 offers
// rows 0, 1, 4 and 5, mode 1 adds rows 2 and 6, mode 2 adds rows 3 and 7, and mode 3 offers all
// eight. valueAt gives a row's table index.
TEST_F(MemberEdits, ScanRevertRowsFollowTheMode)
{
    useChannels(2);
    ScanEdit e = LoadScan(*cp, 0);
    const QStringList table = ScanRevertTable();
    const QString p = T(2403);
    EXPECT_EQ(table, (QStringList{T(2432), T(2432) + " + " + T(2433), p + "1", p + "2", T(2434), T(2435),
                                  p + "1 + " + T(2433), p + "2 + " + T(2433)}));
    const std::vector<std::vector<int>> offered = {{0, 1, 4, 5}, {0, 1, 2, 4, 5, 6}, {0, 1, 3, 4, 5, 7}, {0, 1, 2, 3, 4, 5, 6, 7}};
    for (int mode = 0; mode < 4; ++mode) {
        ScanModeChosen(e, mode);
        std::vector<int> rows;
        for (int i = 0; i < e.revert.count(); ++i) rows.push_back(int(e.revert.valueAt(i)));
        EXPECT_EQ(rows, offered[std::size_t(mode)]) << mode;
    }
    // Mode 3 to 0 leaves both priority boxes enabled until the next load.
    EXPECT_TRUE(e.pri1Enabled && e.pri2Enabled);
    ScanModeChosen(e, 0);
    EXPECT_TRUE(e.pri1Enabled && e.pri2Enabled);

    // Mode 1, third revert row: 2; back to mode 0: row 0, stored 0.
    ScanModeChosen(e, 1);
    ScanRevertChosen(e, 2);
    EXPECT_EQ(e.option.Scn_RevertCh, 2);
    ScanModeChosen(e, 0);
    EXPECT_EQ(shown(e.revert), T(2432));
    EXPECT_EQ(e.option.Scn_RevertCh, 0);
}

// Times are stored in tenths of a second: 0.5 gives 5, 5.0 gives 50, 0.1 gives 1, and the
// untouched default dwell of 3.1 gives 31. Positions 3, 7 and 5 join as channels 3, 5 and 7,
// stored as 2, 4 and 6.
TEST_F(MemberEdits, ScanSaveStoresPriorityTimesAndMembers)
{
    useChannels(9);
    ScanListData& s = cp->Scans[2];
    s.CHs.Zone_Index[0] = 77;
    s.ScanSet.Scn_Mode = 1;
    ScanEdit e = LoadScan(*cp, 2);
    select(e.available, {3, 7, 5});
    PickerAdd(e.available, e.members, ScanMemberCount);
    // Rebuilds the priority rows from the new members; "CH 7" is looked up among them below.
    RefreshScanPriority(e);
    // Channel 7 (index 6) as priority channel 1 stores 8; the second fixed row stores 1.
    int row7 = -1;
    for (int i = 0; i < e.pri1.count(); ++i)
        if (e.pri1.rows[std::size_t(i)].text == "CH 7") row7 = i;
    ASSERT_GE(row7, 0);
    e.pri1.index = row7;
    e.pri2.index = 1;
    e.lookA.index = 0;                     // "0.5"
    e.lookB.index = e.lookB.count() - 1;   // "5.0"
    e.dropout.index = 0;                   // "0.1"
    e.name = "Ops";
    ASSERT_EQ(SaveScan(*cp, 2, e), MemberSaveResult::Saved);
    EXPECT_EQ(s.Valid, 1);
    EXPECT_EQ(s.ScanSet.Scn_PriorityCH1, 8);
    EXPECT_EQ(s.ScanSet.Scn_PriorityCH2, 1);
    EXPECT_EQ(s.ScanSet.Scn_LookBackTimeA, 5);
    EXPECT_EQ(s.ScanSet.Scn_LookBackTimeB, 50);
    EXPECT_EQ(s.ScanSet.Scn_DropoutDelay, 1);
    EXPECT_EQ(s.ScanSet.Scn_DwellTime, 31);
    EXPECT_EQ(s.ScanSet.Scn_Mode, 1);      // not shown, kept
    EXPECT_EQ(s.CHs.Zone_Index[0], 77);    // not shown, kept
    EXPECT_EQ(s.CHs.CH_Count, 3);
    EXPECT_EQ((std::vector<Integer>(s.CHs.CH_Index, s.CHs.CH_Index + 3)), (std::vector<Integer>{2, 4, 6}));
    for (int i = 3; i < ScanMemberCount; ++i) ASSERT_EQ(s.CHs.CH_Index[i], -1) << i;

    // Removing the priority member resets priority channel 1 to the first row.
    ScanEdit again = LoadScan(*cp, 2);
    EXPECT_EQ(shown(again.pri1), "CH 7");
    again.members.current = 2;
    PickerRemove(again.members, again.available);
    RefreshScanPriority(again);
    EXPECT_EQ(again.pri1.index, 0);
    EXPECT_EQ(shown(again.pri2), T(10320));
    ASSERT_EQ(SaveScan(*cp, 2, again), MemberSaveResult::Saved);
    EXPECT_EQ(s.ScanSet.Scn_PriorityCH1, 0);
}

// Stored values that no row offers are shown as text and written back unchanged when not edited.
// Look-back 3 shows "0.3" and dwell 0 shows "0.0". Priority mode 9 and revert 12 show mode row 0,
// yet they stay 9 and 12.
TEST_F(MemberEdits, ScanValuesFromOlderFilesAreKeptUntilEdited)
{
    useChannels(2);
    ScanListData& s = cp->Scans[0];
    s.Valid = 1;
    s.Name = QStringLiteral("Old") + QChar(u'\0');
    s.CHs.CH_Count = 1;
    s.CHs.CH_Index[0] = 0;
    s.ScanSet.Scn_LookBackTimeA = 3;
    s.ScanSet.Scn_DwellTime = 0;
    s.ScanSet.Scn_PriorityCh = 9;
    s.ScanSet.Scn_RevertCh = 12;
    ScanEdit e = LoadScan(*cp, 0);
    EXPECT_EQ(shown(e.lookA), "0.3");
    EXPECT_EQ(shown(e.dwell), "0.0");
    EXPECT_EQ(e.mode.index, 0);
    ASSERT_EQ(SaveScan(*cp, 0, e), MemberSaveResult::Saved);
    EXPECT_EQ(s.ScanSet.Scn_LookBackTimeA, 3);
    EXPECT_EQ(s.ScanSet.Scn_DwellTime, 0);
    EXPECT_EQ(s.ScanSet.Scn_PriorityCh, 9);
    EXPECT_EQ(s.ScanSet.Scn_RevertCh, 12);
    // Chosen by the user, they are stored as chosen.
    e = LoadScan(*cp, 0);
    // The mode choice is stored in Scn_PriorityCh: mode 2 stores 2, and the revert is reset to 0.
    ScanModeChosen(e, 2);
    e.lookA.index = 0;
    ASSERT_EQ(SaveScan(*cp, 0, e), MemberSaveResult::Saved);
    EXPECT_EQ(s.ScanSet.Scn_PriorityCh, 2);
    EXPECT_EQ(s.ScanSet.Scn_RevertCh, 0);
    EXPECT_EQ(s.ScanSet.Scn_LookBackTimeA, 5);
}

// Clearing the name disables the settings frame, and any name enables it again. A blank name on
// save frees the list but keeps its name and members, and a channel pointing at it with ScanList 0
// gets 255.
TEST_F(MemberEdits, ClearingTheScanNameLocksAndFrees)
{
    useChannels(2);
    cp->ChannelDadas[1].ScanList = 0;
    ScanEdit e = LoadScan(*cp, 0);
    select(e.available, {1});
    PickerAdd(e.available, e.members, ScanMemberCount);
    e.name = "A";
    ASSERT_EQ(SaveScan(*cp, 0, e), MemberSaveResult::Saved);
    e = LoadScan(*cp, 0);
    e.name = "";
    ScanNameChanged(e);
    EXPECT_FALSE(e.frameEnabled);
    e.name = "B";
    ScanNameChanged(e);
    EXPECT_TRUE(e.frameEnabled);
    e.name = " ";
    EXPECT_EQ(SaveScan(*cp, 0, e), MemberSaveResult::Freed);
    EXPECT_EQ(cp->Scans[0].Valid, 0);
    EXPECT_EQ(cp->Scans[0].Name.str(), "A");
    EXPECT_EQ(cp->Scans[0].CHs.CH_Count, 1);
    EXPECT_EQ(cp->ChannelDadas[1].ScanList, 255);
}

// ---------------------------------------------------------------- roaming zones

TEST_F(MemberEdits, RoamingZonesLoadCleanedBoundedAndSave)
{
    // Roaming channels 3, 5 and 9 are put in use and are offered as numbers 4, 6 and 10.
    for (int i : {3, 5, 9}) {
        cp->Wander_CHs[std::size_t(i)].Valid = 1;
        cp->Wander_CHs[std::size_t(i)].WCName = QStringLiteral("R%1").arg(i + 1) + QChar(u'\0');
    }
    RomaZoneEdit f = LoadRomaZone(*cp, 4);
    EXPECT_EQ(f.name, "Roam Zone 2");   // a new codeplug's first roaming zone has "Roam Zone 1"
    EXPECT_EQ(numbers(f.available), (std::vector<int>{4, 6, 10}));

    RomaZoneData& z = cp->RomaZones[0];
    z.Valid = 1;
    z.Name = QStringLiteral("Trip") + QChar(u'\0');
    z.RomaCH_Count = 3;
    z.RomaCH_Index[0] = 3;
    z.RomaCH_Index[1] = 5;
    z.RomaCH_Index[2] = 3;
    // The repeated 3 is dropped on load and written back with count 2, and members are not offered
    // again, which leaves only 10 available.
    RomaZoneEdit e = LoadRomaZone(*cp, 0);
    EXPECT_EQ(numbers(e.members), (std::vector<int>{4, 6}));
    EXPECT_EQ(numbers(e.available), std::vector<int>{10});
    EXPECT_EQ(z.RomaCH_Count, 2);

    // A damaged count and indices past the 250 roaming channels.
    RomaZoneData& d = cp->RomaZones[1];
    d.Valid = 1;
    d.RomaCH_Count = 500;
    for (Integer& m : d.RomaCH_Index) m = 900;
    d.RomaCH_Index[5] = 9;
    // Every 900 lies past the roaming channels and is dropped; only index 9 is kept, and it shows
    // as 10.
    RomaZoneEdit de = LoadRomaZone(*cp, 1);
    EXPECT_EQ(numbers(de.members), std::vector<int>{10});
    EXPECT_LE(d.RomaCH_Count, RomaZoneMemberCount);

    // Up on the first member changes nothing; Up on the second swaps them, so 4, 6 becomes 6, 4,
    // stored as 5 and 3.
    e.members.current = 0;
    PickerUp(e.members);
    e.members.current = 1;
    PickerUp(e.members);
    e.name = "Trip";
    ASSERT_EQ(SaveRomaZone(*cp, 0, e), MemberSaveResult::Saved);
    EXPECT_EQ(z.RomaCH_Count, 2);
    EXPECT_EQ(z.RomaCH_Index[0], 5);
    EXPECT_EQ(z.RomaCH_Index[1], 3);
    for (int i = 2; i < RomaZoneMemberCount; ++i) ASSERT_EQ(z.RomaCH_Index[i], -1);
    e.name = "   ";
    // A blank name frees the roaming zone and keeps its name.
    EXPECT_EQ(SaveRomaZone(*cp, 0, e), MemberSaveResult::Freed);
    EXPECT_EQ(z.Valid, 0);
    EXPECT_EQ(z.Name.str(), "Trip");
}

// ---------------------------------------------------------------- receive group call lists

TEST_F(MemberEdits, GroupCallListLoadAndSave)
{
    useTalkGroup(0, 1001, "Local");
    useTalkGroup(1, 2002, "Region");
    useTalkGroup(2, 3003, "Person", 0);   // private calls are never offered
    useTalkGroup(3, 16777215, "All", 2);
    // Items are keyed by "M" and the code and show the name; their sub-item carries the code,
    // keyed by "C".
    GCallEdit e = LoadGCall(*cp, 3);
    EXPECT_EQ(e.name, "Group List 1");
    ASSERT_EQ(e.available.count(), 2);
    EXPECT_EQ(e.available.items[1].key, "M2002");
    EXPECT_EQ(e.available.items[1].text, "Region");
    EXPECT_EQ(e.available.items[1].subs.at(0).key, "C2002");
    EXPECT_EQ(e.available.items[1].subs.at(0).text, "2002");
    EXPECT_TRUE(e.loadErrors.isEmpty());

    // Members and an empty name: the default name is stored.
    select(e.available, {2, 1});
    PickerAdd(e.available, e.members, GCallMemberCount);
    e.name = "";
    // Slot 5 lies behind the new count of 2 and is set in both the codeplug and e.work, so the
    // check shows that the save leaves slots behind the count alone.
    cp->GCall_List[3].G_Call[5] = 1234;   // behind the count: kept
    e.work.G_Call[5] = 1234;
    ASSERT_EQ(SaveGCall(*cp, 3, e), MemberSaveResult::Saved);
    const GCallData& g = cp->GCall_List[3];
    EXPECT_EQ(g.Valid, 1);
    EXPECT_EQ(g.G_Name.str(), "Group List 1");
    EXPECT_EQ(g.G_Count, 2);
    EXPECT_EQ(g.G_Call[0], 0);
    EXPECT_EQ(g.G_Call[1], 1);
    EXPECT_EQ(g.G_Call[5], 1234);

    // No members: freed, the name emptied even when one was typed; channels lose it.
    cp->ChannelDadas[0].Valid = 1;
    cp->ChannelDadas[0].GroupID = 4;
    GCallEdit empty = LoadGCall(*cp, 3);
    empty.members = {};
    empty.name = "Typed";
    EXPECT_EQ(SaveGCall(*cp, 3, empty), MemberSaveResult::Freed);
    EXPECT_EQ(g.Valid, 0);
    EXPECT_EQ(g.G_Count, 0);
    EXPECT_TRUE(g.G_Name.str().isEmpty());
    EXPECT_EQ(cp->ChannelDadas[0].GroupID, 0);
}

TEST_F(MemberEdits, GroupCallListMembersFromOlderFiles)
{
    useTalkGroup(0, 1001, "Local");
    useTalkGroup(1, 5005, "Private", 0);
    useTalkGroup(2, 6006, "Solo", 0);
    useTalkGroup(3, 5005, "Group5");
    GCallData& g = cp->GCall_List[0];
    g.Valid = 1;
    g.G_Name = QStringLiteral("Mixed");
    g.G_Count = 200;   // damaged: bounded by the 64 slots
    for (Long& m : g.G_Call) m = 99999;
    g.G_Call[0] = 1;   // a private call whose ID a group call shares
    g.G_Call[1] = 2;   // a private call alone
    // G_Call holds contact indexes, and the 99999 entries are dropped. That leaves contact 1
    // (private, code 5005) and contact 2 (private, code 6006) as members. On save, the first is
    // replaced by group call 3, which has code 5005, and the second is dropped.
    GCallEdit e = LoadGCall(*cp, 0);
    EXPECT_EQ(e.members.count(), 2);
    EXPECT_EQ(e.members.items[0].text, "Private");
    ASSERT_EQ(SaveGCall(*cp, 0, e), MemberSaveResult::Saved);
    EXPECT_EQ(g.G_Count, 1);
    EXPECT_EQ(g.G_Call[0], 3);   // the group call with the same ID took its place

    // A list whose members all drop is freed like an empty one.
    g.G_Count = 1;
    g.G_Call[0] = 2;
    e = LoadGCall(*cp, 0);
    EXPECT_EQ(SaveGCall(*cp, 0, e), MemberSaveResult::Freed);
    EXPECT_EQ(g.Valid, 0);
}

TEST_F(MemberEdits, GroupCallListWithTwoTalkGroupsOfOneId)
{
    useTalkGroup(0, 1001, "Local");
    useTalkGroup(4, 1001, "Copy");
    // Two talk groups share code 1001. The load reports one error naming the code and the 1-based
    // positions 1 and 5, and FindSameContact gives each contact the other's index.
    GCallEdit e = LoadGCall(*cp, 0);
    ASSERT_EQ(e.loadErrors.size(), 1);
    EXPECT_EQ(e.loadErrors[0], "Show Contact List Error:1001\n" + T(12005) + " " + T(10500) + "--1  " + T(10500) + "--5");
    EXPECT_EQ(FindSameContact(*cp, 4), 0);
    EXPECT_EQ(FindSameContact(*cp, 0), 4);

    // With one of them a member, neither is offered and the list opens normally.
    GCallData& g = cp->GCall_List[1];
    g.Valid = 1;
    g.G_Count = 1;
    g.G_Call[0] = 4;
    GCallEdit m = LoadGCall(*cp, 1);
    EXPECT_TRUE(m.loadErrors.isEmpty());
    EXPECT_EQ(m.members.count(), 1);
    EXPECT_EQ(m.available.count(), 0);

    // The same member stored twice.
    g.G_Count = 2;
    g.G_Call[1] = 4;
    // Member index 4 stored twice produces a differently worded message for the same pair.
    GCallEdit twice = LoadGCall(*cp, 1);
    ASSERT_EQ(twice.loadErrors.size(), 1);
    EXPECT_EQ(twice.loadErrors[0], "Show Contact List Error:1001\n" + T(12005) + " " + T(10500) + "1," + T(10500) + "5");
}
