/*
 * Checks the list cleaning and counting helpers against a codeplug. DelSameMember drops repeated
 * and negative members of one list while keeping the user's order, and DelSameMemberAll runs it
 * over used zones and scan lists. The emptiness tests look only for Valid > 0, GetOptimizeCount
 * fills a count table, and RestoreOptimizedList moves records read into the first slots back to
 * the slots their IDs name. The Lists fixture creates one Codeplug for the whole suite, so tests
 * see each other's writes and each test first resets the tables it reads.
 */
#include "model/ListChecks.h"
#include "model/OptimizeCounts.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

using namespace velmo;

namespace {

// One table row: a label for the trace, the count and members passed in, and the count and members
// expected back; the vector's size is the list's capacity.
struct MemberCase {
    const char* what;
    Integer count;
    std::vector<Integer> in;
    Integer countOut;
    std::vector<Integer> out;
};

// One codeplug for the list tests; each test clears what it uses.
class Lists : public ::testing::Test {
protected:
    // Created once and shared by every test of the suite; TearDownTestSuite deletes it and nulls
    // the pointer.
    static void SetUpTestSuite() { cp = new Codeplug; }
    static void TearDownTestSuite()
    {
        delete cp;
        cp = nullptr;
    }
    static Codeplug* cp;
};
Codeplug* Lists::cp = nullptr;

} // namespace

// Any negative member is a gap; survivors shift forward in order and freed slots within the count
// become -1. For example, in "order kept after a gap" count 5 over {-1, 9, 4, 9, 2} drops the -1
// and the second 9, leaving 9, 4, 2 and count 3. A count above the capacity is taken as the
// capacity (10 over 4 slots), and a negative count gives 0 with nothing changed.
TEST(DelSameMember, Cases)
{
    const MemberCase cases[] = {
        {"count 0", 0, {5, 5}, 0, {5, 5}},
        {"count 1", 1, {5, 5}, 1, {5, 5}},
        {"one repeat", 4, {5, 7, 5, 9}, 3, {5, 7, 9, -1}},
        {"all the same", 3, {3, 3, 3}, 1, {3, -1, -1}},
        {"nothing to do", 3, {4, 6, 8}, 3, {4, 6, 8}},
        {"gap first", 2, {-1, 2}, 1, {2, -1}},
        {"order kept after a gap", 5, {-1, 9, 4, 9, 2}, 3, {9, 4, 2, -1, -1}},
        // Moving the last member into the gap would give 1, 2, 4, 3: the user's order is kept.
        {"user's order kept, no swap into the gap", 5, {1, 2, 1, 3, 4}, 4, {1, 2, 3, 4, -1}},
        {"other negatives are gaps", 4, {-7, 3, -2, 1}, 2, {3, 1, -1, -1}},
        {"slots past the count untouched", 2, {5, 5, 77}, 1, {5, -1, 77}},
        {"count above capacity clamped", 10, {1, 1, 2, 3}, 3, {1, 2, 3, -1}},
        {"negative count", -3, {1, 1}, 0, {1, 1}},
    };
    for (const MemberCase& e : cases) {
        SCOPED_TRACE(e.what);
        std::vector<Integer> m = e.in;
        Integer count = e.count;
        // m.size() passes the capacity; count is updated in place.
        DelSameMember(count, m.data(), m.size());
        EXPECT_EQ(count, e.countOut);
        EXPECT_EQ(m, e.out);
    }
}

// Only lists with Valid set are cleaned: free zone 1 keeps its repeat, and roaming zones are left
// for the explicit call at the end. Zone 249's count of 1000 is bounded and its 8s collapse to one
// member; slot 249 then being -1 shows the zone has at least 250 slots. In the scan list only
// CH_Index is compacted: Zone_Index[1] stays 11 while CH_Index[1] now holds the old third member
// 4.
TEST_F(Lists, DelSameMemberAllCleansUsedZonesAndScans)
{
    for (auto& z : cp->Zones) z = ZoneData{};
    for (auto& s : cp->Scans) s = ScanListData{};
    auto fill = [](Integer* m, std::initializer_list<Integer> v) { std::copy(v.begin(), v.end(), m); };

    cp->Zones[0].Valid = 1;
    cp->Zones[0].CH_Count = 4;
    fill(cp->Zones[0].CH_Index, {5, 7, 5, 9});
    cp->Zones[1].CH_Count = 2;   // free: kept as it is
    fill(cp->Zones[1].CH_Index, {3, 3});
    cp->Zones[249].Valid = 1;
    cp->Zones[249].CH_Count = 1000;   // damaged count
    for (auto& m : cp->Zones[249].CH_Index) m = 8;
    cp->Scans[0].Valid = 1;
    cp->Scans[0].CHs.CH_Count = 3;
    fill(cp->Scans[0].CHs.CH_Index, {2, 2, 4});
    fill(cp->Scans[0].CHs.Zone_Index, {10, 11, 12});
    cp->RomaZones[0].Valid = 1;   // roaming zones are the editor's business
    cp->RomaZones[0].RomaCH_Count = 2;
    fill(cp->RomaZones[0].RomaCH_Index, {1, 1});

    DelSameMemberAll(*cp);

    EXPECT_EQ(cp->Zones[0].CH_Count, 3);
    EXPECT_EQ(cp->Zones[0].CH_Index[2], 9);
    EXPECT_EQ(cp->Zones[0].CH_Index[3], -1);
    EXPECT_EQ(cp->Zones[1].CH_Count, 2);
    EXPECT_EQ(cp->Zones[1].CH_Index[1], 3);
    EXPECT_EQ(cp->Zones[249].CH_Count, 1);
    EXPECT_EQ(cp->Zones[249].CH_Index[249], -1);
    EXPECT_EQ(cp->Scans[0].CHs.CH_Count, 2);
    EXPECT_EQ(cp->Scans[0].CHs.CH_Index[1], 4);
    EXPECT_EQ(cp->Scans[0].CHs.Zone_Index[1], 11);
    EXPECT_EQ(cp->RomaZones[0].RomaCH_Count, 2);

    // Called on the roaming zone itself, the same cleaning applies: {1, 1} becomes one member.
    DelSameMember(cp->RomaZones[0].RomaCH_Count, cp->RomaZones[0].RomaCH_Index);
    EXPECT_EQ(cp->RomaZones[0].RomaCH_Count, 1);
}

// Each check must hold with every entry at Valid 0, still hold when one entry has Valid -1, and
// fail once that entry has Valid 1. The entry flipped is the first or the last slot of its table,
// and it is set back to 0 so the next case starts empty.
TEST_F(Lists, EmptinessTests)
{
    for (auto& p : cp->Persons) p.Valid = 0;
    for (auto& c : cp->Contacts) c.Valid = 0;
    for (auto& z : cp->Zones) z.Valid = 0;
    for (auto& z : cp->RomaZones) z.Valid = 0;
    cp->RX_Contacts[0].Valid = 1;   // the contact database does not count
    using Test = std::function<bool(const Codeplug&)>;
    const struct {
        const char* what;
        Integer* valid;
        Test test;
    } cases[] = {
        {"radio IDs", &cp->Persons[249].Valid, IsPersonListEmpty},
        {"talk groups", &cp->Contacts[9999].Valid, IsContactListEmpty},
        {"zones", &cp->Zones[0].Valid, IsZoneListEmpty},
        {"roaming zones", &cp->RomaZones[63].Valid, IsRomaZoneListEmpty},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.what);
        EXPECT_TRUE(e.test(*cp));
        *e.valid = -1;   // only Valid > 0 counts
        EXPECT_TRUE(e.test(*cp));
        *e.valid = 1;
        EXPECT_FALSE(e.test(*cp));
        *e.valid = 0;
    }
}

// ------------------------------------------------------------ used counts and restoration

namespace {
// Resets the tables that GetOptimizeCount and RestoreOptimizedList work on; receive contacts only
// lose their Valid flag, and RecordVoices is left as it is.
void clearCountedLists(Codeplug& c)
{
    for (auto& r : c.ChannelDadas) r = CHData{};
    for (auto& r : c.Persons) r = PersonData{};
    for (auto& r : c.RX_Contacts) r.Valid = 0;
    for (auto& r : c.RecordInfos) r = RecordInfoData{};
    for (auto& r : c.GCall_List) r = GCallData{};
    for (auto& r : c.Tone2_Decodes) r = Tone2_DecodeData{};
}
} // namespace

// Prefilling with 7 shows that every entry is written. Entry 0 counts channels 0, 5 and 4001 but
// not slot 6 at -1, giving 3. The receive contact at slot 499999 gives entry 6 the value 1, and
// the 2-tone decode gives entry 17 the value 1.
TEST_F(Lists, UsedCounts)
{
    clearCountedLists(*cp);
    cp->ChannelDadas[0].Valid = 1;
    cp->ChannelDadas[5].Valid = 1;
    cp->ChannelDadas[4001].Valid = 1;
    cp->ChannelDadas[6].Valid = -1;
    cp->RX_Contacts[499999].Valid = 1;
    cp->Tone2_Decodes[2].Valid = 1;
    OptimizeCountTable counts;
    counts.fill(7);
    GetOptimizeCount(*cp, counts);
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[6], 1);
    EXPECT_EQ(counts[17], 1);
    for (int i = 18; i < 100; ++i) EXPECT_EQ(counts[i], 0) << i;
}

// counts[k] says how many records of list k sit in its first slots, and each record's ID is the
// 1-based slot it moves to: ID 3 goes to slot 2 and ID 7 to slot 6. Afterwards every channel slot
// carries ID i + 1. A person with ID 0 stays where it is and is given its slot's ID, 2. The
// recording with ID 5 lands in slot 4 with its audio, while RecordVoices[0] keeps its bytes too.
TEST_F(Lists, RestoreMovesRecordsToTheirSlots)
{
    clearCountedLists(*cp);
    OptimizeCountTable counts{};
    // Two channels read into slots 0 and 1, written from slots 2 and 6.
    counts[0] = 2;
    cp->ChannelDadas[0] = CHData{};
    cp->ChannelDadas[0].ID = 3;
    cp->ChannelDadas[0].Valid = 1;
    cp->ChannelDadas[0].RX_Fre = 430.0;
    cp->ChannelDadas[1].ID = 7;
    cp->ChannelDadas[1].Valid = 1;
    cp->ChannelDadas[1].RX_Fre = 145.0;
    cp->ChannelDadas[4001].Valid = 1;   // beyond the count: freed
    // A person already in its own slot, and one with ID 0, stay.
    counts[1] = 2;
    cp->Persons[0].ID = 1;
    cp->Persons[0].Valid = 1;
    cp->Persons[1].ID = 0;
    cp->Persons[1].Valid = 1;
    // A recording and its audio.
    counts[15] = 1;
    cp->RecordInfos[0].ID = 5;
    cp->RecordInfos[0].Valid = 1;
    cp->RecordVoices[0].VoiceLength = 2;
    cp->RecordVoices[0].VoiceBytes = {7, 8};
    // The 2-tone decode table is counted only, never moved.
    counts[17] = 1;
    cp->Tone2_Decodes[0].ID = 9;
    cp->Tone2_Decodes[0].Valid = 1;

    QString error;
    ASSERT_TRUE(RestoreOptimizedList(*cp, counts, &error)) << error.toStdString();

    for (int i = 0; i < ChannelCount; ++i) {
        EXPECT_EQ(cp->ChannelDadas[i].ID, i + 1);
        EXPECT_EQ(cp->ChannelDadas[i].Valid, (i == 2 || i == 6) ? 1 : 0) << i;
    }
    EXPECT_DOUBLE_EQ(cp->ChannelDadas[2].RX_Fre, 430.0);
    EXPECT_DOUBLE_EQ(cp->ChannelDadas[6].RX_Fre, 145.0);
    EXPECT_EQ(cp->Persons[0].Valid, 1);
    EXPECT_EQ(cp->Persons[1].Valid, 1);
    EXPECT_EQ(cp->Persons[1].ID, 2);
    EXPECT_EQ(cp->RecordInfos[4].Valid, 1);
    EXPECT_EQ(cp->RecordInfos[0].Valid, 0);
    EXPECT_EQ(cp->RecordVoices[4].VoiceBytes, (std::vector<Byte>{7, 8}));
    EXPECT_EQ(cp->RecordVoices[0].VoiceBytes, (std::vector<Byte>{7, 8}));
    EXPECT_EQ(cp->Tone2_Decodes[0].ID, 9);
    EXPECT_EQ(cp->Tone2_Decodes[0].Valid, 1);
}

// With every count 0 nothing was read, so all channel records are freed. In the second step ID
// 4002 sends the record to slot 4001 and its old slot 0 is freed.
TEST_F(Lists, RestoreWithNothingReadFreesTheList)
{
    clearCountedLists(*cp);
    cp->ChannelDadas[4000].Valid = 1;
    cp->ChannelDadas[4001].Valid = 1;
    OptimizeCountTable counts{};
    ASSERT_TRUE(RestoreOptimizedList(*cp, counts));
    EXPECT_EQ(cp->ChannelDadas[4000].Valid, 0);
    EXPECT_EQ(cp->ChannelDadas[4001].Valid, 0);

    // Only a read VFO record brings a VFO back.
    counts[0] = 1;
    cp->ChannelDadas[0].ID = 4002;
    cp->ChannelDadas[0].Valid = 1;
    ASSERT_TRUE(RestoreOptimizedList(*cp, counts));
    EXPECT_EQ(cp->ChannelDadas[4001].Valid, 1);
    EXPECT_EQ(cp->ChannelDadas[0].Valid, 0);
}

// Each case breaks one list. The restore must return false with a message and change nothing, not
// even the valid channel list that comes first, whose record with ID 9 would otherwise move to
// slot 8. So all lists are checked before any record moves. In the "stays" case ID 2 names slot 1,
// which the ID 0 record keeps.
TEST_F(Lists, RestoreRefusesDamagedListsAndChangesNothing)
{
    using Setup = std::function<void(Codeplug&, OptimizeCountTable&)>;
    const struct {
        const char* what;
        Setup setup;
    } cases[] = {
        {"count above capacity", [](Codeplug&, OptimizeCountTable& n) { n[1] = 251; }},
        {"negative count", [](Codeplug&, OptimizeCountTable& n) { n[6] = -1; }},
        {"ID above capacity",
         [](Codeplug& c, OptimizeCountTable& n) {
             n[1] = 1;
             c.Persons[0].ID = 251;
         }},
        {"negative ID",
         [](Codeplug& c, OptimizeCountTable& n) {
             n[1] = 1;
             c.Persons[0].ID = -4;
         }},
        {"repeated ID",
         [](Codeplug& c, OptimizeCountTable& n) {
             n[1] = 2;
             c.Persons[0].ID = 3;
             c.Persons[1].ID = 3;
         }},
        {"descending IDs",
         [](Codeplug& c, OptimizeCountTable& n) {
             n[1] = 2;
             c.Persons[0].ID = 7;
             c.Persons[1].ID = 3;
         }},
        {"ID naming the slot of a record that stays",
         [](Codeplug& c, OptimizeCountTable& n) {
             n[1] = 2;
             c.Persons[0].ID = 2;
             c.Persons[1].ID = 0;
         }},
        {"bad last list after good ones",
         [](Codeplug& c, OptimizeCountTable& n) {
             n[16] = 1;
             c.GCall_List[0].ID = 300;
         }},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.what);
        clearCountedLists(*cp);
        OptimizeCountTable counts{};
        counts[0] = 1;   // a valid channel list that must not move
        cp->ChannelDadas[0].ID = 9;
        cp->ChannelDadas[0].Valid = 1;
        e.setup(*cp, counts);
        // Copies taken after the setup, compared against every person and the first group call
        // list after the refused restore.
        const auto persons = cp->Persons;
        const auto groups = cp->GCall_List;
        QString error;
        EXPECT_FALSE(RestoreOptimizedList(*cp, counts, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(cp->ChannelDadas[0].Valid, 1);
        EXPECT_EQ(cp->ChannelDadas[0].ID, 9);
        EXPECT_EQ(cp->ChannelDadas[8].Valid, 0);
        for (int i = 0; i < PersonCount; ++i) {
            EXPECT_EQ(cp->Persons[i].ID, persons[i].ID);
            EXPECT_EQ(cp->Persons[i].Valid, persons[i].Valid);
        }
        EXPECT_EQ(cp->GCall_List[0].ID, groups[0].ID);
    }
}
