/*
 * Exercises the codeplug list operations: unique and default names, the per-kind clipboard,
 * insert, move and swap, and the repair of every reference left pointing at a changed record. The
 * fixture wires one ListOpContext to a process-wide codeplug, a set of clipboard flags, a
 * clipboard and a recorder of redrawn list kinds. Helpers mark records used and fill the fields
 * the operations read. Most tests then call an operation with 1-based rows and check the records
 * that referred to the moved or deleted one. Table-driven tests call SetUp again for each case,
 * because the shared codeplug would otherwise carry one case's records into the next.
 */
#include "model/GridRows.h"
#include "model/ListOps.h"
#include "model/Lookups.h"
#include "model/RefRepair.h"
#include "platform/CodePage.h"
#include "platform/Lang.h"
#include "tests/support/ShippedData.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <random>

using namespace velmo;

namespace {

// Built on first call and kept until the program ends, so every fixture instance works on the same
// codeplug and SetUp has to reset each list it uses.
Codeplug& sharedCodeplug()
{
    static auto cp = std::make_unique<Codeplug>();
    return *cp;
}

// A small codeplug in the shared workspace: every list reset, IDs set.
class ListOpsFixture : public ::testing::Test {
protected:
    fixtures::ShippedData data;   // the language texts of the messages
    Codeplug& cp = sharedCodeplug();
    // One flag per list kind, set by copy and cut; tests read it to see which kind the clipboard
    // holds.
    ClipFlags clipHasData{};
    ListClipboard clip;
    // Each list kind passed to ctx.redraw, in call order; SetUp does not clear it.
    std::vector<int> redrawn;
    // Declared after cp, clipHasData and clip because members are built in declaration order, and
    // the context is built from those three.
    ListOpContext ctx{cp, clipHasData, clip};

    // Also called by hand inside case loops to start each case from an empty codeplug; it leaves
    // ctx.confirm untouched, so a confirm set before such a loop stays in force.
    void SetUp() override
    {
        cp.ChannelDadas = {};
        cp.Zones = {};
        cp.Scans = {};
        cp.Contacts = {};
        cp.GCall_List = {};
        cp.Persons = {};
        cp.FMDadas = {};
        cp.AMDadas = {};
        cp.SMSBox1 = {};
        cp.PreSMSs = {};
        cp.Wander_CHs = {};
        cp.RomaZones = {};
        cp.RadioSettings = {};
        cp.AutoRepFreqs = {};
        // IDs are index plus one: channel index 0 gets ID 1 and zone index 4 gets ID 5, which the
        // paste and insert checks compare against.
        for (long i = 0; i < long(cp.ChannelDadas.size()); ++i) cp.ChannelDadas[i].ID = Integer(i + 1);
        for (long i = 0; i < TalkGroupCount; ++i) cp.Contacts[i].ID = Long(i + 1);
        for (int i = 0; i < ZoneCount; ++i) cp.Zones[i].ID = Integer(i + 1);
        // With every flag cleared, a paste before any copy finds nothing to paste.
        clipHasData = {};
        ctx.redraw = [this](int k) { redrawn.push_back(k); };
    }
    // Marks the slot used and returns it so a test can set more fields; the tests treat type 0 as
    // analog and 1 as digital.
    CHData& channel(int i, const QString& name, int type = 0)
    {
        CHData& c = cp.ChannelDadas[i];
        c.Valid = 1;
        c.Name = name;
        c.Type = Integer(type);
        return c;
    }
    // The type defaults to 1, the group calls the tests name "G", while 0 gives the private ones;
    // the code is index plus 100 so no two contacts share one.
    ContactData& contact(long i, const QString& name, int type = 1)
    {
        ContactData& c = cp.Contacts[i];
        c.Valid = 1;
        c.Name = name;
        c.Call_Type = Integer(type);
        c.Code = Long(i + 100);
        return c;
    }
    // Members are 0-based channel indices. The first member becomes CurWorkCH and the second
    // CurWorkCH_Sub, or the first again when there is one member: zone(0, "Z", {1, 3}) gives 1 and
    // 3.
    ZoneData& zone(int i, const QString& name, std::initializer_list<int> members)
    {
        ZoneData& z = cp.Zones[i];
        z.Valid = 1;
        z.ZoneName = name;
        z.CH_Count = 0;
        for (int m : members) z.CH_Index[z.CH_Count++] = Integer(m);
        z.CurWorkCH = z.CH_Index[0];
        z.CurWorkCH_Sub = z.CH_Count > 1 ? z.CH_Index[1] : z.CH_Index[0];
        return z;
    }
    // Sets only the members; the priority settings keep their reset values unless the caller sets
    // them.
    ScanListData& scan(int i, std::initializer_list<int> members)
    {
        ScanListData& s = cp.Scans[i];
        s.Valid = 1;
        s.CHs.CH_Count = 0;
        for (int m : members) s.CHs.CH_Index[s.CHs.CH_Count++] = Integer(m);
        return s;
    }
    // Only the first CH_Count entries are members; slots past the count are not compared.
    std::vector<int> zoneMembers(int i) const
    {
        const ZoneData& z = cp.Zones[i];
        return std::vector<int>(z.CH_Index, z.CH_Index + z.CH_Count);
    }
};

} // namespace

// ---------------------------------------------------------------- naming

TEST_F(ListOpsFixture, UniqueNamesCountUp)
{
    // Used names go on zones 1 onward, leaving zone 0, the one being named, free. Expected
    // results: "Zone 12" alone gives "Zone 11", and with "Zone 11" also taken gives "Zone 13". A
    // 16-character name loses its first character to make room for the count. Trailing spaces are
    // dropped when the trimmed name is free.
    struct Case {
        std::vector<QString> used;
        QString wanted;
        QString want;
    } cases[] = {
        {{"Zone 1", "Zone 2", "Zone 3"}, "Zone 1", "Zone 4"},
        {{"Base"}, "Base", "Base1"},
        {{"Base", "Base1"}, "Base", "Base2"},
        {{"Zone 12"}, "Zone 12", "Zone 11"},
        {{"Zone 12", "Zone 11"}, "Zone 12", "Zone 13"},
        {{"Zone 1", "Zone 2", "Zone 3", "Zone 4", "Zone 5", "Zone 6", "Zone 7", "Zone 8", "Zone 9"}, "Zone 1",
         "Zone 10"},
        {{"ABCDEFGHIJKLMNOP"}, "ABCDEFGHIJKLMNOP", "BCDEFGHIJKLMNOP1"},
        {{"Free"}, "Other  ", "Other"},
    };
    // The zone list is cleared for each case so names from earlier rows cannot clash.
    for (const auto& c : cases) {
        cp.Zones = {};
        for (std::size_t i = 0; i < c.used.size(); ++i) zone(int(i) + 1, c.used[i], {0});
        // The wanted name is printed with a failure to show which case failed.
        EXPECT_EQ(GetUniqueName(cp, ListZone, 0, c.wanted, 16), c.want) << c.wanted.toStdString();
    }
    // Counting past 99 keeps the stem and stays within the width.
    cp.Zones = {};
    // With "Zone 1" to "Zone 120" used, the count reaches 121 and the result is eight characters,
    // well within the width of 16.
    for (int i = 1; i <= 120; ++i) zone(i, QStringLiteral("Zone %1").arg(i), {0});
    EXPECT_EQ(GetUniqueName(cp, ListZone, 0, "Zone 1", 16), "Zone 121");
    // A free entry or the entry itself does not count.
    EXPECT_EQ(GetUniqueName(cp, ListZone, 1, "Zone 1", 16), "Zone 1");

    // Widths are bytes of the system code page: a Chinese character takes two.
    const int savedCp = codepage::systemCodePage();
    // The saved code page is put back below even when an expectation fails, since EXPECT does not
    // stop the test and later tests must see the original page.
    codepage::setSystemCodePage(936);
    cp.Zones = {};
    // Eight characters at two bytes each fill all 16 bytes, so appending "1" would need 17;
    // dropping the first character leaves 14 bytes plus one.
    const QString wide = QString::fromUtf8("\u4e2d\u6587\u4e2d\u6587\u4e2d\u6587\u4e2d\u6587");   // 16 bytes
    zone(1, wide, {0});
    EXPECT_EQ(GetUniqueName(cp, ListZone, 0, wide, 16), wide.mid(1) + "1");
    codepage::setSystemCodePage(savedCp);
}

// Default names count past those already used: persons "Radio 1" and "Radio 2" give "Radio 3", and
// zones 1 to 3 named "Zone 1" to "Zone 3" give "Zone 4" for zone 0.
TEST_F(ListOpsFixture, DefaultNames)
{
    EXPECT_EQ(GetDefaultPersonName(cp, 0), "Radio 1");
    for (int i : {0, 1}) {
        cp.Persons[i].Valid = 1;
        cp.Persons[i].Name = QStringLiteral("Radio %1").arg(i + 1);
    }
    EXPECT_EQ(GetDefaultPersonName(cp, 5), "Radio 3");
    for (int i = 1; i <= 3; ++i) zone(i, QStringLiteral("Zone %1").arg(i), {0});
    EXPECT_EQ(GetDefaultZoneName(cp, 0), "Zone 4");
    EXPECT_EQ(GetDefaultWanderCHName(cp, 0), "Roam Channel 1");

    // GetDefaultCH: unique among the other used channels; its own (free) slot is not compared.
    CHData def;
    // The template's name and receive frequency seed the result; only the name is made unique.
    def.Name = "Channel 1";
    def.RX_Fre = 440;
    channel(0, "Channel 1");
    channel(1, "Channel 2");
    // Index 4 is row 5, the row asked for below; its stale name matches the expected result but is
    // not counted as taken because the slot is free.
    cp.ChannelDadas[4].Name = "Channel 3";   // free
    // With "Channel 1" and "Channel 2" used, the result is named "Channel 3", gets ID 5 from the
    // row and stays unused.
    const CHData r = GetDefaultCH(cp, def, 5);
    EXPECT_EQ(r.ID, 5);
    EXPECT_EQ(r.Valid, 0);
    EXPECT_EQ(r.Name.str(), "Channel 3");
    // The raw buffer holds a nul straight after the nine characters of "Channel 3".
    EXPECT_EQ(r.Name.raw().at(9), QChar(u'\0'));
    EXPECT_EQ(r.RX_Fre, 440);
}

// ---------------------------------------------------------------- clipboard

TEST_F(ListOpsFixture, CutAndPasteOfVfoRows)
{
    // Indices 4000 and 4001 are rows 4001 and 4002, the two VFO rows after the 4000 memory
    // channels; channel 11 already holds "VFO-A" so a pasted copy needs another name.
    channel(4000, "VFO-A");
    channel(4001, "VFO-B");
    channel(11, "VFO-A");
    // Cutting a VFO row returns false yet fills the clipboard, and the row stays in use.
    EXPECT_FALSE(CutListData(ctx, ListChannel, 4001));
    EXPECT_TRUE(clipHasData[ListChannel]);
    EXPECT_EQ(cp.ChannelDadas[4000].Valid, 1);

    channel(20, "x");
    // Row 13 is index 12; the copy is renamed "VFO-A1" because channel 11 holds "VFO-A".
    EXPECT_TRUE(PasteListData(ctx, ListChannel, 13));
    EXPECT_EQ(cp.ChannelDadas[12].ID, 13);
    EXPECT_EQ(cp.ChannelDadas[12].Name.str(), "VFO-A1");
    // Pasted onto the second VFO row, the record keeps that row's name "VFO-B" and ID 4002 rather
    // than taking the copied ones.
    EXPECT_TRUE(PasteListData(ctx, ListChannel, 4002));
    EXPECT_EQ(cp.ChannelDadas[4001].Name.str(), "VFO-B");
    EXPECT_EQ(cp.ChannelDadas[4001].ID, 4002);

    // FM/AM VFO rows take only a record in use.
    cp.FMDadas[0].Valid = 0;
    CopyListData(ctx, ListFM, 1);
    // Row 101 refuses the free FM record while ordinary row 50 takes it; the AM record, in use,
    // goes onto row 101.
    EXPECT_FALSE(PasteListData(ctx, ListFM, 101));
    EXPECT_TRUE(PasteListData(ctx, ListFM, 50));
    cp.AMDadas[0].Valid = 1;
    CopyListData(ctx, ListAM, 1);
    EXPECT_TRUE(PasteListData(ctx, ListAM, 101));
}

// Copying an inbox message after a pre-made one leaves only the inbox flag set, and that clipboard
// pastes into the pre-made list with the target row's ID; the second box refuses it, and copying
// an AM record does not clear the message flag.
TEST_F(ListOpsFixture, MessagesShareOneClipboard)
{
    cp.SMSBox1[2].Valid = 1;
    cp.SMSBox1[2].Context = "hello";
    cp.SMSBox1[2].ID = 3;
    CopyListData(ctx, ListPrefabricatedSMS, 1);
    CopyListData(ctx, ListSMSBox1, 3);
    EXPECT_FALSE(clipHasData[ListPrefabricatedSMS]);
    EXPECT_TRUE(clipHasData[ListSMSBox1]);
    EXPECT_TRUE(PasteListData(ctx, ListPrefabricatedSMS, 7));
    EXPECT_EQ(cp.PreSMSs[6].Context.str(), "hello");
    EXPECT_EQ(cp.PreSMSs[6].ID, 7);
    EXPECT_FALSE(PasteListData(ctx, ListSMSBox2, 1));
    cp.AMDadas[0].Valid = 1;
    CopyListData(ctx, ListAM, 1);
    EXPECT_TRUE(clipHasData[ListSMSBox1]);
    EXPECT_FALSE(PasteListData(ctx, ListZone, 1));   // nothing copied
}

// Each paste is named against the names already used, so "Zone 1" pastes as "Zone 2" and then as
// "Zone 3".
TEST_F(ListOpsFixture, PastedZoneGetsAUniqueName)
{
    channel(0, "c");
    zone(0, "Zone 1", {0});
    CopyListData(ctx, ListZone, 1);
    EXPECT_TRUE(PasteListData(ctx, ListZone, 5));
    EXPECT_EQ(cp.Zones[4].ZoneName.str(), "Zone 2");
    EXPECT_EQ(cp.Zones[4].ID, 5);
    EXPECT_TRUE(PasteListData(ctx, ListZone, 6));
    EXPECT_EQ(cp.Zones[5].ZoneName.str(), "Zone 3");
}

// A record copied before its targets were deleted pastes without naming them.
TEST_F(ListOpsFixture, PastedRecordsDropDeletedTargets)
{
    // Each case copies row 1, deletes what the record names, pastes onto row 3 and checks the
    // pasted record.
    struct Case {
        const char* what;
        int kind;
        std::function<void()> prepare;   // builds the record on row 1 and its targets
        std::function<void()> deleteTargets;
        std::function<void()> check;     // on the record pasted to row 3 (index 2)
    };
    const Case cases[] = {
        {"channel", ListChannel,
         [&] {
             contact(0, "G0");
             contact(5, "G5");
             cp.Persons[1].Valid = cp.Persons[4].Valid = 1;
             cp.Scans[6].Valid = 1;
             cp.GCall_List[7].Valid = 1;
             CHData& c = channel(0, "ch");
             c.Call_ID = 5;
             c.Own_ID = 4;
             c.ScanList = 6;
             c.GroupID = 8;
         },
         [&] {
             // Rows 6, 5, 7 and 8 are indices 5, 4, 6 and 7, exactly the four targets named above.
             DeleteListData(ctx, ListTalkGroup, 6);
             DeleteListData(ctx, ListRadioID, 5);
             DeleteListData(ctx, ListScan, 7);
             DeleteListData(ctx, ListReceiveGroupCallList, 8);
         },
         [&] {
             const CHData& c = cp.ChannelDadas[2];
             EXPECT_EQ(c.Valid, 1);
             EXPECT_EQ(c.Call_ID, 0);
             EXPECT_EQ(c.Own_ID, 1);
             EXPECT_EQ(c.ScanList, 255);
             EXPECT_EQ(c.GroupID, 0);
         }},
        {"zone", ListZone,
         [&] {
             for (int i = 10; i < 14; ++i) channel(i, QStringLiteral("c%1").arg(i));
             ZoneData& z = zone(0, "Z", {10, 11, 12, 13});
             z.CurWorkCH = 11;
             z.CurWorkCH_Sub = 13;
         },
         [&] {
             // Rows 12 and 14 are channel indices 11 and 13.
             DeleteListData(ctx, ListChannel, 12);
             DeleteListData(ctx, ListChannel, 14);
         },
         [&] {
             // Members 11 and 13 are gone; CurWorkCH 11 falls to the first member, 10, and
             // CurWorkCH_Sub 13 falls to the first member other than that, 12.
             EXPECT_EQ(zoneMembers(2), (std::vector<int>{10, 12}));
             EXPECT_EQ(cp.Zones[2].CurWorkCH, 10);
             EXPECT_EQ(cp.Zones[2].CurWorkCH_Sub, 12);
         }},
        {"scan list", ListScan,
         [&] {
             for (int i = 10; i < 13; ++i) channel(i, "c");
             // Priority channels are stored as channel index plus 2, so 13 names channel 11; the 1
             // in the second priority is not a channel and is expected to survive.
             scan(0, {10, 11, 12}).ScanSet.Scn_PriorityCH1 = 11 + 2;
             cp.Scans[0].ScanSet.Scn_PriorityCH2 = 1;
         },
         [&] { DeleteListData(ctx, ListChannel, 12); },
         [&] {
             const ScanListData& s = cp.Scans[2];
             EXPECT_EQ(std::vector<int>(s.CHs.CH_Index, s.CHs.CH_Index + s.CHs.CH_Count), (std::vector<int>{10, 12}));
             EXPECT_EQ(s.ScanSet.Scn_PriorityCH1, 0);
             EXPECT_EQ(s.ScanSet.Scn_PriorityCH2, 1);
         }},
        {"roaming zone whose members are all gone", ListRoamingZone,
         [&] {
             // The zone's only member is roaming channel 3, deleted as row 4, so the pasted zone
             // must come out free.
             cp.Wander_CHs[3].Valid = 1;
             RomaZoneData& z = cp.RomaZones[0];
             z.Valid = 1;
             z.Name = "R";
             z.RomaCH_Count = 1;
             z.RomaCH_Index[0] = 3;
         },
         [&] { DeleteListData(ctx, ListRoamingChannel, 4); },
         [&] { EXPECT_EQ(cp.RomaZones[2].Valid, 0); }},
        {"receive group list", ListReceiveGroupCallList,
         [&] {
             contact(0, "G0");
             contact(1, "G1");
             // Contact 2 is private and listed only by the group list at position 0 through index
             // 0's neighbour; G_Call lists indices 1, 3 and 0.
             contact(2, "P2", 0);
             contact(3, "G3");
             GCallData& g = cp.GCall_List[0];
             g.Valid = 1;
             g.G_Name = "L";
             g.G_Count = 3;
             g.G_Call[0] = 1;
             g.G_Call[1] = 3;
             g.G_Call[2] = 0;
         },
         [&] {
             // Index 1 is deleted and index 3 stops being a group call, so of the three members
             // only index 0 may remain.
             DeleteListData(ctx, ListTalkGroup, 2);
             cp.Contacts[3].Call_Type = 0;   // no longer a group call
             UpdateContactRef(cp, 4, 1, 1);
         },
         [&] {
             const GCallData& g = cp.GCall_List[2];
             EXPECT_EQ(g.Valid, 1);
             EXPECT_EQ(std::vector<long>(g.G_Call, g.G_Call + g.G_Count), (std::vector<long>{0}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.prepare();
        CopyListData(ctx, c.kind, 1);
        c.deleteTargets();
        EXPECT_TRUE(PasteListData(ctx, c.kind, 3));
        c.check();
    }

    // A free roaming channel pasted over a used one leaves no roaming zone naming it.
    SetUp();
    cp.Wander_CHs[5].Valid = 1;
    RomaZoneData& z = cp.RomaZones[0];
    z.Valid = 1;
    z.RomaCH_Count = 2;
    z.RomaCH_Index[0] = 5;
    z.RomaCH_Index[1] = 6;
    cp.Wander_CHs[6].Valid = 1;
    CopyListData(ctx, ListRoamingChannel, 1);   // free
    EXPECT_TRUE(PasteListData(ctx, ListRoamingChannel, 6));
    // The zone loses index 5 and keeps only 6, moved to the front.
    EXPECT_EQ(z.RomaCH_Count, 1);
    EXPECT_EQ(z.RomaCH_Index[0], 6);
}

// Records moved after a copy: the pasted record names the entries it named when copied.
TEST_F(ListOpsFixture, ClipboardReferencesFollowMovedRecords)
{
    // Each case copies row 1, moves the records it names, then pastes onto pasteRow and checks
    // that the pasted record still names the same entries.
    struct Case {
        const char* what;
        int kind;
        std::function<void()> prepare;   // the record on row 1 and its targets
        std::function<void()> move;
        long pasteRow;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"channel after talk groups moved", ListChannel,
         [&] {
             for (int i = 0; i < 4; ++i) contact(i, QStringLiteral("T%1").arg(i));
             // Call_ID 2 names T2.
             channel(0, "ch").Call_ID = 2;
         },
         [&] {
             MoveListData(ctx, ListTalkGroup, 3, -1);         // T2 to index 1
             EXPECT_TRUE(InsertListData(ctx, ListTalkGroup, 1).changed);   // T2 to index 2
             MoveListData(ctx, ListTalkGroup, 3, 1);          // T2 to index 3
         },
         5, [&] { EXPECT_EQ(GetContactName(cp, cp.ChannelDadas[4].Call_ID), "T2"); }},
        {"receive group list after a talk-group insert", ListReceiveGroupCallList,
         [&] {
             for (int i = 0; i < 3; ++i) contact(i, QStringLiteral("T%1").arg(i));
             GCallData& g = cp.GCall_List[0];
             g.Valid = 1;
             g.G_Count = 2;
             g.G_Call[0] = 0;
             // Names T0 and T2; inserting before index 1 moves T2 to index 3 and leaves T0 alone,
             // giving {0, 3}.
             g.G_Call[1] = 2;
         },
         [&] { EXPECT_TRUE(InsertListData(ctx, ListTalkGroup, 2).changed); },
         4,
         [&] {
             const GCallData& g = cp.GCall_List[3];
             EXPECT_EQ(std::vector<long>(g.G_Call, g.G_Call + g.G_Count), (std::vector<long>{0, 3}));
         }},
        {"zone after a channel insert and swap", ListZone,
         [&] {
             for (int i = 0; i < 5; ++i) channel(i, QStringLiteral("c%1").arg(i));
             ZoneData& z = zone(0, "Z", {1, 3});
             z.CurWorkCH = 3;
             z.CurWorkCH_Sub = 1;
         },
         [&] {
             EXPECT_TRUE(InsertListData(ctx, ListChannel, 1).changed);   // c1 -> 2, c3 -> 4
             EXPECT_TRUE(SwapListData(ctx, 4, 5, ListChannel));          // c3 -> 5
         },
         3,
         [&] {
             EXPECT_EQ(zoneMembers(2), (std::vector<int>{2, 5}));
             EXPECT_EQ(cp.Zones[2].CurWorkCH, 5);
             EXPECT_EQ(cp.Zones[2].CurWorkCH_Sub, 2);
         }},
        {"scan list after a channel move", ListScan,
         [&] {
             for (int i = 0; i < 5; ++i) channel(i, "c");
             // Priority 3 + 2 names channel index 3, which the move below shifts to 4, so the
             // expected priority is 4 + 2.
             scan(0, {1, 3}).ScanSet.Scn_PriorityCH1 = 3 + 2;
         },
         [&] { MoveListData(ctx, ListChannel, 4, 1); },   // channel index 3 to 4
         3,
         [&] {
             const ScanListData& s = cp.Scans[2];
             EXPECT_EQ(std::vector<int>(s.CHs.CH_Index, s.CHs.CH_Index + s.CHs.CH_Count), (std::vector<int>{1, 4}));
             EXPECT_EQ(s.ScanSet.Scn_PriorityCH1, 4 + 2);
         }},
        {"roaming zone after a roaming-channel swap", ListRoamingZone,
         [&] {
             for (int i = 0; i < 3; ++i) cp.Wander_CHs[i].Valid = 1;
             RomaZoneData& z = cp.RomaZones[0];
             z.Valid = 1;
             z.RomaCH_Count = 1;
             z.RomaCH_Index[0] = 0;
         },
         [&] { EXPECT_TRUE(SwapListData(ctx, 0, 2, ListRoamingChannel)); },
         3, [&] { EXPECT_EQ(cp.RomaZones[2].RomaCH_Index[0], 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.prepare();
        CopyListData(ctx, c.kind, 1);
        c.move();
        EXPECT_TRUE(PasteListData(ctx, c.kind, c.pasteRow));
        c.check();
    }
}

TEST_F(ListOpsFixture, OnlyGroupTalkGroupIsKept)
{
    // Contact 3 is the only group contact and channel 0 uses it.
    contact(3, "G1", 1);
    contact(4, "P", 0);
    channel(0, "a").Call_ID = 3;
    EXPECT_TRUE(IsOnlyGroupContact(cp, 3));
    // Deleting the only group contact is refused, and cutting it returns true while leaving it in
    // use.
    DeleteListData(ctx, ListTalkGroup, 4);
    EXPECT_EQ(cp.Contacts[3].Valid, 1);
    EXPECT_TRUE(CutListData(ctx, ListTalkGroup, 4));   // copies only
    EXPECT_EQ(cp.Contacts[3].Valid, 1);

    // With another group contact present the delete goes ahead, and the channel moves to index 4,
    // the first used contact even though it is private, not to the next group.
    contact(8, "G2", 1);
    DeleteListData(ctx, ListTalkGroup, 4);
    EXPECT_EQ(cp.Contacts[3].Valid, 0);
    EXPECT_EQ(cp.ChannelDadas[0].Call_ID, 4);   // first used contact, not a neighbour
}

// ---------------------------------------------------------------- insert and move

TEST_F(ListOpsFixture, InsertChannelShiftsReferences)
{
    // Expected shift for an insert at row 1: every channel moves down one index and the reference
    // follows, so zone {0, 5, 9} becomes {1, 6, 10}, priority 5 + 2 becomes 6 + 2 and the alarm
    // channel 9 becomes 10; the priority value 1 stays.
    for (int i = 0; i < 10; ++i) channel(i, QStringLiteral("C%1").arg(i + 1));
    zone(0, "Z", {0, 5, 9});
    ScanListData& s = scan(0, {5, 9});
    s.ScanSet.Scn_PriorityCH1 = 5 + 2;
    s.ScanSet.Scn_PriorityCH2 = 1;
    cp.RadioSettings.Alarm.AnaChan = 9;

    const ListOpResult r = InsertListData(ctx, ListChannel, 1);
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(cp.ChannelDadas[0].Valid, 0);
    EXPECT_EQ(cp.ChannelDadas[1].Name.str(), "C1");
    EXPECT_EQ(cp.ChannelDadas[1].ID, 2);
    EXPECT_EQ(zoneMembers(0), (std::vector<int>{1, 6, 10}));
    EXPECT_EQ(cp.Zones[0].CurWorkCH, 1);
    EXPECT_EQ(cp.Zones[0].CurWorkCH_Sub, 6);
    EXPECT_EQ(cp.Scans[0].CHs.CH_Index[0], 6);
    EXPECT_EQ(cp.Scans[0].ScanSet.Scn_PriorityCH1, 6 + 2);
    EXPECT_EQ(cp.Scans[0].ScanSet.Scn_PriorityCH2, 1);
    EXPECT_EQ(cp.RadioSettings.Alarm.AnaChan, 10);

    // With a channel on the clipboard the new slot holds it, uniquely named.
    CopyListData(ctx, ListChannel, 2);
    EXPECT_TRUE(InsertListData(ctx, ListChannel, 3).changed);
    EXPECT_EQ(cp.ChannelDadas[2].Valid, 1);
    EXPECT_EQ(cp.ChannelDadas[2].Name.str(), "C11");   // C1 to C10 are taken
    EXPECT_EQ(cp.ChannelDadas[2].ID, 3);
}

// Index 3999 is row 4000, the last memory channel; while it is used an insert has nowhere to push
// it.
TEST_F(ListOpsFixture, InsertIsRefusedWhileTheLastEntryIsUsed)
{
    channel(0, "first");
    channel(3999, "last");
    zone(0, "Z", {3999, 0});
    // Without a confirm callback the insert is refused with an error message and nothing moves,
    // the zone included.
    const ListOpResult r = InsertListData(ctx, ListChannel, 1);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(r.error, lang::other(KeyInsertLastUsed));
    EXPECT_EQ(cp.ChannelDadas[0].Name.str(), "first");
    EXPECT_EQ(cp.ChannelDadas[3999].Name.str(), "last");
    EXPECT_EQ(zoneMembers(0), (std::vector<int>{3999, 0}));

    // No to the question: nothing changes and no second message follows.
    int questions = 0;
    // A callback that declines is asked exactly once, and the insert returns unchanged with an
    // empty error.
    ctx.confirm = [&](const QString&) {
        ++questions;
        return false;
    };
    const ListOpResult no = InsertListData(ctx, ListChannel, 1);
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(no.changed);
    EXPECT_TRUE(no.error.isEmpty());
    EXPECT_EQ(cp.ChannelDadas[3999].Name.str(), "last");

    // Agreeing to drop it deletes it properly: no reference to it is left.
    QString asked;
    ctx.confirm = [&](const QString& q) {
        asked = q;
        return true;
    };
    // Accepting deletes the last channel before shifting: zone {3999, 0} loses 3999, and 0 shifts
    // to 1, which both working channels then name.
    EXPECT_TRUE(InsertListData(ctx, ListChannel, 1).changed);
    EXPECT_EQ(asked, lang::other(KeyInsertDropLastQuestion));
    EXPECT_EQ(cp.ChannelDadas[1].Name.str(), "first");
    EXPECT_EQ(zoneMembers(0), (std::vector<int>{1}));
    EXPECT_EQ(cp.Zones[0].CurWorkCH, 1);
    EXPECT_EQ(cp.Zones[0].CurWorkCH_Sub, 1);

    contact(9999, "lastTG");
    // Clearing the callback makes the talk-group insert take the refusing path, with an error,
    // since index 9999 is used.
    ctx.confirm = nullptr;
    const ListOpResult t = InsertListData(ctx, ListTalkGroup, 1);
    EXPECT_FALSE(t.changed);
    EXPECT_FALSE(t.error.isEmpty());
    // An insert into the zone list is expected to change nothing in this setup.
    EXPECT_FALSE(InsertListData(ctx, ListZone, 1).changed);
}

// Dropping the last entry for an insert leaves no member naming it, even a repeated one.
TEST_F(ListOpsFixture, InsertDropsRepeatedMembersOfTheLastEntry)
{
    // Each case sets the last entry twice in a list; the confirm set before the loop accepts
    // dropping it in every case.
    struct Case {
        const char* what;
        int kind;
        std::function<void()> prepare;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"channel 4000 twice in a zone and a scan list", ListChannel,
         [&] {
             channel(0, "first");
             channel(3999, "last");
             channel(3998, "before last");
             zone(0, "Z", {3999, 0, 3999});
             scan(0, {3999, 3999, 3998});
         },
         [&] {
             EXPECT_EQ(zoneMembers(0), (std::vector<int>{1}));
             const ScanListData& s = cp.Scans[0];
             EXPECT_EQ(std::vector<int>(s.CHs.CH_Index, s.CHs.CH_Index + s.CHs.CH_Count), (std::vector<int>{3999}));
             EXPECT_EQ(cp.ChannelDadas[3999].Name.str(), "before last");
         }},
        {"talk group 10000 twice in a receive group list", ListTalkGroup,
         [&] {
             contact(0, "G0");
             contact(9999, "last");
             GCallData& g = cp.GCall_List[0];
             g.Valid = 1;
             g.G_Count = 3;
             g.G_Call[0] = 9999;
             g.G_Call[1] = 0;
             g.G_Call[2] = 9999;
         },
         [&] {
             const GCallData& g = cp.GCall_List[0];
             EXPECT_EQ(std::vector<long>(g.G_Call, g.G_Call + g.G_Count), (std::vector<long>{1}));
         }},
    };
    ctx.confirm = [](const QString&) { return true; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.prepare();
        EXPECT_TRUE(InsertListData(ctx, c.kind, 1).changed);
        c.check();
    }
}

TEST_F(ListOpsFixture, TalkGroupInsertAndMoveRepairReferences)
{
    // Channel a names T2 and b names T0; the group list names indices 0, 2 and 4.
    for (int i = 0; i < 5; ++i) contact(i, QStringLiteral("T%1").arg(i));
    channel(0, "a").Call_ID = 2;
    channel(1, "b").Call_ID = 0;
    GCallData& g = cp.GCall_List[0];
    g.Valid = 1;
    g.G_Count = 3;
    g.G_Call[0] = 0;
    g.G_Call[1] = 2;
    g.G_Call[2] = 4;
    OneKeyEntry& key = cp.RadioSettings.OneKey.OneKeys[0];
    key.CallAttr = 2;
    // Existing value 3 is 1-based, so the insert at row 2 raises it to 4 just as index 2 becomes
    // 3.
    key.CallList = 3;   // 1-based: talk group index 2

    // Indices from 1 upward shift by one: 2 becomes 3 and 4 becomes 5, while index 0 stays.
    EXPECT_TRUE(InsertListData(ctx, ListTalkGroup, 2).changed);   // before index 1
    EXPECT_EQ(cp.Contacts[1].Valid, 0);
    EXPECT_EQ(cp.Contacts[3].Name.str(), "T2");
    EXPECT_EQ(cp.Contacts[3].ID, 4);
    EXPECT_EQ(cp.ChannelDadas[0].Call_ID, 3);
    EXPECT_EQ(cp.ChannelDadas[1].Call_ID, 0);
    EXPECT_EQ(g.G_Call[0], 0);
    EXPECT_EQ(g.G_Call[1], 3);
    EXPECT_EQ(g.G_Call[2], 5);
    EXPECT_EQ(key.CallList, 4);

    // Moving T2 back up restores every reference to index 2 and the key to 3.
    MoveListData(ctx, ListTalkGroup, 4, -1);   // T2 from index 3 to index 2
    EXPECT_EQ(cp.Contacts[2].Name.str(), "T2");
    EXPECT_EQ(cp.Contacts[2].ID, 3);
    EXPECT_EQ(cp.ChannelDadas[0].Call_ID, 2);
    EXPECT_EQ(g.G_Call[1], 2);
    EXPECT_EQ(key.CallList, 3);
    MoveListData(ctx, ListTalkGroup, 1, -1);       // row 1 up: nothing
    // Row 10000 is the last talk group; neither end move changes anything.
    MoveListData(ctx, ListTalkGroup, 10000, 1);    // last row down: nothing
    EXPECT_EQ(cp.Contacts[0].Name.str(), "T0");
}

TEST_F(ListOpsFixture, ChannelMovesAtTheEnds)
{
    // The zone names index 3998, so moving that row down must carry the member to 3999.
    channel(3998, "c3999");
    channel(3999, "c4000");
    zone(0, "Z", {3998});
    MoveListData(ctx, ListChannel, 3999, 1);
    EXPECT_EQ(cp.ChannelDadas[3999].Name.str(), "c3999");
    EXPECT_EQ(cp.ChannelDadas[3999].ID, 4000);
    EXPECT_EQ(zoneMembers(0), (std::vector<int>{3999}));
    // Row 4000 cannot move down into the VFO rows, row 4001 cannot move up out of them, and row 1
    // cannot move up; the two names are checked unchanged.
    MoveListData(ctx, ListChannel, 4000, 1);
    MoveListData(ctx, ListChannel, 4001, -1);
    MoveListData(ctx, ListChannel, 1, -1);
    EXPECT_EQ(cp.ChannelDadas[3999].Name.str(), "c3999");
    EXPECT_EQ(cp.ChannelDadas[3998].Name.str(), "c4000");
    zone(1, "Other", {0});
    // Work_Zone1 is a 0-based zone index here, so swapping zones 0 and 1 turns 1 into 0.
    cp.RadioSettings.Option.Work_Zone1 = 1;
    EXPECT_TRUE(SwapListData(ctx, 0, 1, ListZone));
    EXPECT_EQ(cp.RadioSettings.Option.Work_Zone1, 0);
    EXPECT_EQ(cp.Zones[0].ZoneName.str(), "Other");
    EXPECT_EQ(cp.Zones[0].ID, 1);
    // Both scan slots are free after SetUp, and the swap returns false.
    EXPECT_FALSE(SwapListData(ctx, 0, 1, ListScan));
}

// ---------------------------------------------------------------- repairs

TEST_F(ListOpsFixture, DeletingAChannelRepairsZonesAndScanLists)
{
    for (int i = 0; i < 6; ++i) channel(i, QStringLiteral("c%1").arg(i));
    // Index 2 is a member twice; working channel A is 2 and B is 3.
    ZoneData& z = zone(0, "Z", {2, 3, 2, 4});
    z.CurWorkCH = 2;
    z.CurWorkCH_Sub = 3;
    zone(1, "Only", {2});
    ScanListData& s = scan(0, {2, 5});
    s.ScanSet.Scn_PriorityCH1 = 2 + 2;
    s.ScanSet.Scn_PriorityCH2 = 5 + 2;
    cp.RadioSettings.Option.Work_Zone1 = 1;

    // Deleting index 2 removes only its first occurrence and shifts nothing: {2, 3, 2, 4} becomes
    // {3, 2, 4}, and A moves to the first member, 3.
    DeleteListData(ctx, ListChannel, 3);   // channel index 2
    EXPECT_EQ(zoneMembers(0), (std::vector<int>{3, 2, 4}));   // first occurrence only
    EXPECT_EQ(z.CurWorkCH, 3);
    EXPECT_EQ(z.CurWorkCH_Sub, 3);   // B was 3, not deleted
    // Zone 1 listed only index 2 and is freed, so the working zone pointing at index 1 is reset to
    // 0.
    EXPECT_EQ(cp.Zones[1].Valid, 0);   // its last member went
    EXPECT_EQ(cp.RadioSettings.Option.Work_Zone1, 0);   // a freed zone is not left referenced
    EXPECT_EQ(s.CHs.CH_Count, 1);
    // Priority 2 + 2 named the deleted channel and becomes 0; 5 + 2 stays 7.
    EXPECT_EQ(s.ScanSet.Scn_PriorityCH1, 0);
    EXPECT_EQ(s.ScanSet.Scn_PriorityCH2, 7);
    EXPECT_NE(std::find(redrawn.begin(), redrawn.end(), int(ListZone)), redrawn.end());

    // B equal to the deleted channel: first member other than A.
    z.CurWorkCH_Sub = 4;
    // Index 4 was B; the new B is 2, the first member that is not A.
    DeleteListData(ctx, ListChannel, 5);
    EXPECT_EQ(zoneMembers(0), (std::vector<int>{3, 2}));
    EXPECT_EQ(z.CurWorkCH_Sub, 2);
}

TEST_F(ListOpsFixture, BulkDeleteMatchesOneByOne)
{
    // The seed 7 stream only chooses the rows; fill reseeds to 11 first, so both passes build the
    // same codeplug because the lambda shares rng by reference.
    std::mt19937 rng(7);
    auto fill = [&] {
        SetUp();
        for (int i = 0; i < MemoryChannelCount; ++i) channel(i, QStringLiteral("c%1").arg(i), int(rng() % 4));
        for (int zi = 0; zi < 20; ++zi) {
            ZoneData& z = cp.Zones[zi];
            z.Valid = 1;
            z.CH_Count = Integer(1 + rng() % 30);
            // Members lie in 0 to 59, the same indices rows 1 to 60 delete, so most zones lose
            // members and some are freed.
            for (int j = 0; j < z.CH_Count; ++j) z.CH_Index[j] = Integer(rng() % 60);
            z.CurWorkCH = z.CH_Index[rng() % z.CH_Count];
            z.CurWorkCH_Sub = z.CH_Index[rng() % z.CH_Count];
        }
        for (int si = 0; si < 10; ++si) {
            ScanListData& s = cp.Scans[si];
            s.Valid = 1;
            s.CHs.CH_Count = Integer(1 + rng() % 20);
            for (int j = 0; j < s.CHs.CH_Count; ++j) s.CHs.CH_Index[j] = Integer(rng() % 60);
            s.ScanSet.Scn_PriorityCH1 = Integer(s.CHs.CH_Index[0] + 2);
        }
        cp.RadioSettings.Alarm.AnaChan = 5;
        cp.RadioSettings.Alarm.DigiChan = 6;
    };
    std::vector<long> rows;
    for (long r = 1; r <= 60; r += 1 + long(rng() % 3)) rows.push_back(r);
    rng.seed(11);
    fill();
    // First pass deletes row by row; its results are copied before the second pass, which rebuilds
    // the codeplug and deletes all rows at once.
    for (long r : rows) DeleteListData(ctx, ListChannel, r);
    auto zonesOne = std::vector<ZoneData>(cp.Zones.begin(), cp.Zones.end());
    auto scansOne = std::vector<ScanListData>(cp.Scans.begin(), cp.Scans.end());
    const AlarmData alarmOne = cp.RadioSettings.Alarm;
    rng.seed(11);
    fill();
    DeleteListRows(ctx, ListChannel, rows);
    for (int zi = 0; zi < 20; ++zi) {
        const ZoneData &a = zonesOne[zi], &b = cp.Zones[zi];
        EXPECT_EQ(a.Valid, b.Valid) << zi;
        EXPECT_EQ(a.CH_Count, b.CH_Count) << zi;
        EXPECT_TRUE(std::equal(a.CH_Index, a.CH_Index + a.CH_Count, b.CH_Index)) << zi;
        // CurWorkCH is compared only when members remain.
        if (a.CH_Count > 0) {
            EXPECT_EQ(a.CurWorkCH, b.CurWorkCH) << zi;
        }
    }
    for (int si = 0; si < 10; ++si) {
        const ScanListData &a = scansOne[si], &b = cp.Scans[si];
        EXPECT_EQ(a.Valid, b.Valid);
        EXPECT_EQ(a.CHs.CH_Count, b.CHs.CH_Count);
        EXPECT_TRUE(std::equal(a.CHs.CH_Index, a.CHs.CH_Index + a.CHs.CH_Count, b.CHs.CH_Index));
        EXPECT_EQ(a.ScanSet.Scn_PriorityCH1, b.ScanSet.Scn_PriorityCH1);
    }
    EXPECT_EQ(alarmOne.AnaChan, cp.RadioSettings.Alarm.AnaChan);
    EXPECT_EQ(alarmOne.DigiChan, cp.RadioSettings.Alarm.DigiChan);
    // VFO rows are never cleared.
    DeleteListRows(ctx, ListChannel, {4001, 4002});
    channel(4000, "A");
    DeleteListRows(ctx, ListChannel, {4001});
    EXPECT_EQ(cp.ChannelDadas[4000].Valid, 1);
}

TEST_F(ListOpsFixture, ContactAndPersonRepairs)
{
    contact(0, "G", 1);
    contact(1, "H", 1);
    // Channel a names H by index 1, and b names group list index 0 through the 1-based GroupID 1,
    // a list whose only member is H.
    channel(0, "a").Call_ID = 1;
    GCallData& g = cp.GCall_List[0];
    g.Valid = 1;
    g.G_Count = 1;
    g.G_Call[0] = 1;
    channel(1, "b").GroupID = 1;
    OneKeyEntry& key = cp.RadioSettings.OneKey.OneKeys[3];
    key.CallAttr = 2;
    key.CallList = 2;
    key.CallKind = 1;

    // A group contact turned private leaves every RX group list; one-touch keys re-code.
    cp.Contacts[1].Call_Type = 0;
    // H turned private empties the group list, which is freed, so b's GroupID becomes 0; the key's
    // CallKind is expected to change from 1 to 2 while CallList 2 is kept.
    UpdateContactRef(cp, 2, 1, 1, ctx.redraw);
    EXPECT_EQ(g.Valid, 0);
    EXPECT_EQ(cp.ChannelDadas[1].GroupID, 0);
    EXPECT_EQ(key.CallKind, 2);
    EXPECT_EQ(key.CallList, 2);

    // Deleting it: channels move to the first used contact, keys lose the target.
    DeleteListData(ctx, ListTalkGroup, 2);
    EXPECT_EQ(cp.ChannelDadas[0].Call_ID, 0);
    EXPECT_EQ(key.CallList, 0);

    // Radio IDs: deleting the only one keeps channels, the first new one takes them.
    cp.Persons[3].Valid = 1;
    cp.ChannelDadas[0].Own_ID = 3;
    // Person 3 is the only radio ID; deleting it leaves Own_ID 3 in place.
    DeleteListData(ctx, ListRadioID, 4);
    EXPECT_EQ(cp.ChannelDadas[0].Own_ID, 3);
    cp.Persons[7].Valid = 1;
    // Once person 7 exists, the update gives index 7 to every channel, including b, which never
    // named a radio ID.
    UpdatePersonRef(cp, 8, 0);
    EXPECT_EQ(cp.ChannelDadas[0].Own_ID, 7);
    EXPECT_EQ(cp.ChannelDadas[1].Own_ID, 7);
}

TEST_F(ListOpsFixture, SwapAndSettingsReferences)
{
    for (int i = 0; i < 10; ++i) channel(i, "c");
    zone(0, "Z", {4, 8, 1});
    cp.RadioSettings.Alarm.AnaChan = 8;
    // A swap exchanges the two indices wherever they are referenced, in zone members and the alarm
    // channel alike.
    SwapListRef(cp, 4, 8, ListChannel);
    EXPECT_EQ(zoneMembers(0), (std::vector<int>{8, 4, 1}));
    EXPECT_EQ(cp.RadioSettings.Alarm.AnaChan, 4);
    // The test expects only the member 1 to change, to 2; members 8 and 4 keep their values.
    ShiftCHRef(cp, 2);
    EXPECT_EQ(zoneMembers(0), (std::vector<int>{8, 4, 2}));

    OptionData& o = cp.RadioSettings.Option;
    o.Work_Zone1 = 1;
    o.Work_Zone2 = 2;
    // Work zones are 0-based and swap 1 and 2 directly, while PriZoneA is 1-based: 2 names index 1
    // and becomes 3 once that zone moves to index 2.
    o.PriZoneA = 2;   // 1-based: zone index 1
    SwapListRef(cp, 1, 2, ListZone);
    EXPECT_EQ(o.Work_Zone1, 2);
    EXPECT_EQ(o.Work_Zone2, 1);
    EXPECT_EQ(o.PriZoneA, 3);

    o.UhfAutoRep = 3;
    o.VhfAutoRep = 1;
    cp.AutoRepFreqs[0] = 0.6;
    // VhfAutoRep 1 names the first frequency entry, set to 0.6, and is kept; UhfAutoRep 3 names an
    // entry left as reset and becomes 0.
    UpdateAutoRepFreqRef(cp);
    EXPECT_EQ(o.UhfAutoRep, 0);
    EXPECT_EQ(o.VhfAutoRep, 1);

    cp.ChannelDadas[0].ScanList = 3;
    cp.ChannelDadas[1].ScanList = 255;
    // 3 names a free scan list and becomes 255, the value for none, which the second channel
    // already holds.
    UpdateScanRef(cp);
    EXPECT_EQ(cp.ChannelDadas[0].ScanList, 255);

    cp.ChannelDadas[0].DTMFCode = 7;
    UpdateSignalRef(cp);
    EXPECT_EQ(cp.ChannelDadas[0].DTMFCode, 0);
    // Only encode entry 5 has a length: the channel's code 7 is expected to become 5, the quick
    // call naming 6 keeps it and the one naming 7 becomes 0.
    cp.RadioSettings.DTMF.DTMFEncInfo[5].Length = 2;
    cp.ChannelDadas[0].DTMFCode = 7;
    cp.RadioSettings.OneKey.QiuckCall[0] = {1, 6};
    cp.RadioSettings.OneKey.QiuckCall[1] = {1, 7};
    UpdateSignalRef(cp);
    EXPECT_EQ(cp.ChannelDadas[0].DTMFCode, 5);
    EXPECT_EQ(cp.RadioSettings.OneKey.QiuckCall[0].Call_ID, 6);
    EXPECT_EQ(cp.RadioSettings.OneKey.QiuckCall[1].Call_ID, 0);
}

TEST_F(ListOpsFixture, RadioContactNumbersResolveWithoutChaining)
{
    channel(0, "a").Call_ID_Index = 5;
    channel(1, "b").Call_ID_Index = 3;
    GCallData& g = cp.GCall_List[0];
    g.Valid = 1;
    g.G_Count = 2;
    g.G_Call[0] = 5;
    g.G_Call[1] = 3;
    // Radio record 5 became entry 3 and record 3 became entry 7.
    ReplaceContactRefs(cp, {{5, 3}, {3, 7}});
    EXPECT_EQ(cp.ChannelDadas[0].Call_ID, 3);
    EXPECT_EQ(cp.ChannelDadas[0].Call_ID_Index, -1);
    EXPECT_EQ(cp.ChannelDadas[1].Call_ID, 7);
    EXPECT_EQ(g.G_Call[0], 3);
    EXPECT_EQ(g.G_Call[1], 7);
}

TEST_F(ListOpsFixture, SmallRepairs)
{
    // An analog channel turned digital: the analog alarm channel is re-chosen at once.
    channel(0, "d", 1);
    // Channels 1 and 2 are analog and the alarm's analog channel is 2; channel 2 is then made
    // digital.
    channel(1, "a", 0);
    channel(2, "b", 0);
    cp.RadioSettings.Alarm.AnaChan = 2;
    cp.RadioSettings.Alarm.DigiChan = 0;
    cp.ChannelDadas[2].Type = 1;
    // The analog alarm falls to channel 1, the remaining analog one; the digital alarm already
    // names digital channel 0 and is kept.
    UpdateCHRef(cp, 3, 1);
    EXPECT_EQ(cp.RadioSettings.Alarm.AnaChan, 1);
    EXPECT_EQ(cp.RadioSettings.Alarm.DigiChan, 0);

    // Group list numbers outside 1..250 or naming a free list become 0.
    cp.GCall_List[4].Valid = 1;
    // GroupID is 1-based: 5 names used list index 4 and is kept, 300 is out of range, and 2 names
    // a free list.
    cp.ChannelDadas[0].GroupID = 5;
    cp.ChannelDadas[1].GroupID = 300;
    cp.ChannelDadas[2].GroupID = 2;
    UpdateGCallRef(cp, false);
    EXPECT_EQ(cp.ChannelDadas[0].GroupID, 5);
    EXPECT_EQ(cp.ChannelDadas[1].GroupID, 0);
    EXPECT_EQ(cp.ChannelDadas[2].GroupID, 0);

    // A roaming channel deleted from a roaming zone's only member slot frees the zone.
    cp.Wander_CHs[6].Valid = 1;
    RomaZoneData& rz = cp.RomaZones[0];
    rz.Valid = 1;
    rz.RomaCH_Count = 1;
    rz.RomaCH_Index[0] = 6;
    // Row 7 is roaming channel 6, the zone's only member, so both the channel and the zone are
    // freed.
    DeleteListData(ctx, ListRoamingChannel, 7);
    EXPECT_EQ(cp.Wander_CHs[6].Valid, 0);
    EXPECT_EQ(rz.Valid, 0);
}
