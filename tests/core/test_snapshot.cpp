/*
 * Tests change detection between a workspace's current codeplug (cur) and its snapshot (pre).
 * GetCurAllData copies cur into pre and stamps the header in both. SetCurAllData makes pre current
 * and derives the band, model and height unit from it. IsCurDataChanged compares the two. A
 * fixture gives each test a freshly initialised workspace, and path lookups resolve inside a
 * temporary directory kept for the suite. The table-driven test applies a setup edit to both sets
 * and checks they still match. It then edits cur alone and expects a change or none. Other tests
 * cover the shared contact database, counts beyond capacity, audio, header stamping and duplicate
 * members.
 */
#include "model/Defaults.h"
#include "model/ListChecks.h"
#include "model/Snapshot.h"
#include "platform/Paths.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

using namespace velmo;

namespace {

// One new codeplug for the suite; every test starts from cur == pre.
class Snapshot : public ::testing::Test {
protected:
    // The directory lives for the whole suite, so every test's path lookups resolve inside it.
    static void SetUpTestSuite()
    {
        tmp = new QTemporaryDir;
        paths::setProgramDir(tmp->path());
        paths::setConfigDir(tmp->path());
    }
    // Deleting the QTemporaryDir removes it. The paths are then reset to empty strings so nothing
    // outside the suite points into the removed directory.
    static void TearDownTestSuite()
    {
        delete tmp;
        tmp = nullptr;
        paths::setProgramDir(QString());
        paths::setConfigDir(QString());
    }
    // A codeplug of its own for each test: what one test leaves in both sets must not
    // hide another's change.
    void SetUp() override
    {
        // The owning pointer from create is released into the raw static and deleted in TearDown.
        // The assertions stop the test if initialisation fails or the new codeplug does not start
        // equal to its snapshot.
        ws = Workspace::create().release();
        ASSERT_TRUE(InitAllData(*ws));
        ASSERT_FALSE(IsCurDataChanged(*ws));
    }
    void TearDown() override
    {
        delete ws;
        ws = nullptr;
    }

    // Static so that tests reach it through the fixture; it still holds a new workspace for each
    // test.
    static Workspace* ws;
    static QTemporaryDir* tmp;
};
Workspace* Snapshot::ws = nullptr;
QTemporaryDir* Snapshot::tmp = nullptr;

using Edit = std::function<void(Codeplug&)>;

// The both edit creates the conditions the case needs, such as marking an entry used, without
// itself being a change. The current edit is the change under test, and changed is its expected
// verdict.
struct ChangeCase {
    const char* what;
    Edit both;      // applied to the current set and the snapshot alike
    Edit current;   // applied to the current set only
    bool changed;
};

void noEdit(Codeplug&) {}

// A used recording with some audio, present in both sets.
void addRecording(Codeplug& c)
{
    // RecValue2 is 4 while six audio bytes are present. The cases below show that byte 3 is
    // compared and byte 5 is not.
    c.RecordInfos[3].Valid = 1;
    c.RecordInfos[3].RecValue2 = 4;
    c.RecordVoices[3].VoiceLength = 6;
    c.RecordVoices[3].VoiceBytes = {1, 2, 3, 4, 5, 6};
}

// Two members in use, so member indexes 0 and 1 are within the count and 2 is beyond it.
void useZone(Codeplug& c)
{
    ZoneData& z = c.Zones[0];
    z.Valid = 1;
    z.CH_Count = 2;
    z.CH_Index[0] = 0;
    z.CH_Index[1] = 1;
}

// The false cases show what the comparison skips. It skips fields of entries not in use, members
// beyond a count, a roaming entry whose Valid is 2, header and layout fields, reserved bytes and
// several index fields. Making an unused entry used (Valid = 1) is still a change.
const ChangeCase changeCases[] = {
    {"channel frequency", noEdit, [](Codeplug& c) { c.ChannelDadas[0].RX_Fre += 0.0125; }, true},
    {"channel Ext4", noEdit, [](Codeplug& c) { c.ChannelDadas[4001].Ext4 = 1; }, true},
    {"channel name", noEdit, [](Codeplug& c) { c.ChannelDadas[1].Name = "Other"; }, true},
    {"option Beep", noEdit, [](Codeplug& c) { c.RadioSettings.Option.Beep = 1; }, true},
    {"option CallRing", noEdit, [](Codeplug& c) { c.RadioSettings.Option.CallRing = 2; }, true},
    {"option Start_Char", noEdit, [](Codeplug& c) { c.RadioSettings.Option.Start_Char = "Hello"; }, true},
    {"option VFO scan edge", noEdit, [](Codeplug& c) { c.RadioSettings.Option.VfoScanFreq3 = 170.f; }, true},
    {"optionalEx AutoPowerOffType", noEdit, [](Codeplug& c) { c.OptionalEx.AutoPowerOffType = 1; }, true},
    {"one AES key", noEdit, [](Codeplug& c) { c.EMG_Code32s[17].EMG_Key = "00112233"; }, true},
    {"free person made used", noEdit, [](Codeplug& c) { c.Persons[3].Valid = 1; }, true},
    {"last database contact made used", noEdit, [](Codeplug& c) { c.RX_Contacts[499999].Valid = 1; }, true},
    {"database contact friend mark", [](Codeplug& c) { c.RX_Contacts[10].Valid = 1; },
     [](Codeplug& c) { c.RX_Contacts[10].MyFriend = 1; }, true},
    {"talk group city", noEdit, [](Codeplug& c) { c.Contacts[0].City = "Elsewhere"; }, true},
    {"zone member within count", useZone, [](Codeplug& c) { c.Zones[0].CH_Index[1] = 5; }, true},
    {"zone count", useZone, [](Codeplug& c) { c.Zones[0].CH_Count = 1; }, true},
    {"group list member", [](Codeplug& c) { c.GCall_List[2].G_Count = 1; },
     [](Codeplug& c) { c.GCall_List[2].G_Call[0] = 3; }, true},
    {"free group list name", noEdit, [](Codeplug& c) { c.GCall_List[9].G_Name = "x"; }, true},
    {"2-tone decode name", noEdit, [](Codeplug& c) { c.Tone2_Decodes[15].ToneShow = "D"; }, true},
    {"roaming channel colour code", noEdit, [](Codeplug& c) { c.Wander_CHs[0].CC = 3; }, true},
    {"roaming zone member", noEdit, [](Codeplug& c) { c.RomaZones[0].RomaCH_Index[0] = 4; }, true},
    {"alarm text", noEdit, [](Codeplug& c) { c.RadioSettings.Alarm.SMS_Str = "Help"; }, true},
    {"5-tone code", noEdit, [](Codeplug& c) { c.RadioSettings.Tone5.Tone5Info[99].Tones = "12345"; }, true},
    {"DTMF stun code", noEdit, [](Codeplug& c) { c.RadioSettings.DTMF.DTMFStun.Length = 3; }, true},
    {"2-tone entry", noEdit, [](Codeplug& c) { c.RadioSettings.Tone2.tone2inf[23].FirstTone = 1000; }, true},
    {"one-touch key", noEdit, [](Codeplug& c) { c.RadioSettings.OneKey.OneKeys[23].CallList = 5; }, true},
    {"alert tone", noEdit, [](Codeplug& c) { c.ToneTip.at(1, 4).Duration = 50; }, true},
    {"auto-repeater offset", noEdit, [](Codeplug& c) { c.AutoRepFreqs[249] = 0.6; }, true},
    {"FM channel", noEdit, [](Codeplug& c) { c.FMDadas[100].RxFre = 99.0; }, true},
    {"prefabricated message", [](Codeplug& c) { c.PreSMSs[0].Valid = 1; },
     [](Codeplug& c) { c.PreSMSs[0].Context = "On my way"; }, true},
    {"recording audio", addRecording, [](Codeplug& c) { c.RecordVoices[3].VoiceBytes[3] = 9; }, true},
    {"talker alias", noEdit, [](Codeplug& c) { c.TalkAlias.GpsAntMode = 1; }, true},
    // Editable values that the change test must not miss.
    {"AM channel name", noEdit, [](Codeplug& c) { c.AMDadas[0].Name = "Tower"; }, true},
    {"GPS template text", noEdit, [](Codeplug& c) { c.GpsExampleText = "lat lon"; }, true},
    {"APRS second text", noEdit, [](Codeplug& c) { c.Aprs.AprsText2 = "hello"; }, true},
    {"APRS receive filter", noEdit, [](Codeplug& c) { c.Aprs.AprsRxFilters[31].Ssid = 3; }, true},
    {"APRS report talk group", noEdit, [](Codeplug& c) { c.Aprs.DigiUpId1[7] = 9; }, true},
    {"APRS altitude unit", noEdit, [](Codeplug& c) { c.Aprs.AprsHighUnit = 1; }, true},
    {"APRS setting 10", noEdit, [](Codeplug& c) { c.Aprs.AprsSet10 = 1; }, true},
    {"FM band", noEdit, [](Codeplug& c) { c.OptionalEx.FmBand = 1; }, true},
    {"display bits", noEdit, [](Codeplug& c) { c.OptionalEx.DisplayBits = 4; }, true},
    {"ZoneNameColour", noEdit, [](Codeplug& c) { c.OptionalEx.ZoneNameColour = 1; }, true},
    {"Resetting", noEdit, [](Codeplug& c) { c.OptionalEx.Resetting = 1; }, true},
    {"own ID in book", noEdit, [](Codeplug& c) { c.OptionalEx.BookOwnId = 1; }, true},
    {"key push times", noEdit, [](Codeplug& c) { c.OptionalEx.KeyPushL = 9; }, true},
    {"background picture", noEdit, [](Codeplug& c) { c.OptionalEx.bkpic = 1; }, true},
    {"working mode", noEdit, [](Codeplug& c) { c.OptionalEx.comVersion = 1; }, true},
    {"display format", noEdit, [](Codeplug& c) { c.OptionalEx.DisplayFormat = 1; }, true},
    {"channel SMS forbid (msg_rec)", noEdit, [](Codeplug& c) { c.ChannelDadas[0].msg_rec = 1; }, true},
    {"channel DMR mode (set_tdma_item_en)", noEdit, [](Codeplug& c) { c.ChannelDadas[4000].set_tdma_item_en = 2; },
     true},
    {"5-tone code switched on", noEdit, [](Codeplug& c) { c.RadioSettings.Tone5.Tone5Info[0].Valid = 1; }, true},
    {"5-tone start code switched on", noEdit, [](Codeplug& c) { c.RadioSettings.Tone5.Tone5InfoStart.Valid = 1; },
     true},
    {"5-tone decode flags", noEdit, [](Codeplug& c) { c.RadioSettings.Tone5.DecodeFlags = 3; }, true},
    {"2-tone entry switched on", noEdit, [](Codeplug& c) { c.RadioSettings.Tone2.tone2inf[5].Valid = 1; }, true},
    // Bookkeeping, reserved bytes and values that read back the same.
    {"trailing blanks and NUL", noEdit,
     [](Codeplug& c) {
         // For a channel name, a NUL at position 9 and anything after it compare equal to the
         // stored name. The AES key, compared as stored, is the opposite case.
         c.ChannelDadas[0].Name.c[9] = u'\0';
         c.ChannelDadas[0].Name.c[10] = u'x';
     },
     false},
    {"channel Call_ID_Index", noEdit, [](Codeplug& c) { c.ChannelDadas[0].Call_ID_Index = 12; }, false},
    {"channel GroupID_Index", noEdit, [](Codeplug& c) { c.ChannelDadas[0].GroupID_Index = 3; }, false},
    {"channel Reserved_EMG_Code", noEdit, [](Codeplug& c) { c.ChannelDadas[0].Reserved_EMG_Code = 1; }, false},
    {"channel reserved bytes", noEdit, [](Codeplug& c) { c.ChannelDadas[0].Reserved[3] = 1; }, false},
    {"free channel field", noEdit, [](Codeplug& c) { c.ChannelDadas[7].RX_Fre = 150.0; }, false},
    {"free database contact name", noEdit, [](Codeplug& c) { c.RX_Contacts[123456].Name = "x"; }, false},
    {"zone member beyond count", useZone, [](Codeplug& c) { c.Zones[0].CH_Index[2] = 5; }, false},
    {"talk group friend mark", noEdit, [](Codeplug& c) { c.Contacts[0].MyFriend = 1; }, false},
    {"header", noEdit, [](Codeplug& c) { c.RadioSettings.Model = "OTHER"; }, false},
    {"file-layout flag", noEdit, [](Codeplug& c) { c.RadioSettings.Option.Contact_Compression = 1; }, false},
    {"one-touch bookkeeping", noEdit, [](Codeplug& c) { c.RadioSettings.OneKey.OneKeys[0].Content_Index = 4; },
     false},
    {"APRS reserved", noEdit, [](Codeplug& c) { c.Aprs.Reserved[0] = 1; }, false},
    {"scan list zone numbers", [](Codeplug& c) { c.Scans[0].Valid = 1; },
     [](Codeplug& c) { c.Scans[0].CHs.Zone_Index[0] = 7; }, false},
    {"roaming entry with Valid 2", [](Codeplug& c) { c.Wander_CHs[5].Valid = 2; },
     [](Codeplug& c) { c.Wander_CHs[5].CC = 9; }, false},
    {"audio beyond its compared length", addRecording, [](Codeplug& c) { c.RecordVoices[3].VoiceBytes[5] = 9; },
     false},
};

} // namespace

TEST_F(Snapshot, ChangeTest)
{
    // The both edits are never undone, so they build up in both sets across cases. The
    // ASSERT_FALSE confirms each setup still leaves the sets equal before the current edit is
    // judged.
    for (const ChangeCase& e : changeCases) {
        SCOPED_TRACE(e.what);
        e.both(ws->cur);
        e.both(ws->pre);
        ASSERT_FALSE(IsCurDataChanged(*ws));
        e.current(ws->cur);
        EXPECT_EQ(IsCurDataChanged(*ws), e.changed);
        // Copies the snapshot back over cur, so the next case starts with only the shared edits in
        // place.
        ws->cur = ws->pre;
    }
}

// The contact database is shared chunk by chunk between the two sets: a write reaches
// only the set written, and a value written back unchanged still counts as unchanged.
TEST_F(Snapshot, ContactDatabaseSharedUntilWritten)
{
    // Read through const access, so the check is not itself a write to either set. The last
    // default entry is numbered RxContactCount in ID and Code, unused and unnamed.
    const ContactData& last = std::as_const(ws->pre).RX_Contacts[RxContactCount - 1];
    EXPECT_EQ(last.ID, RxContactCount);
    EXPECT_EQ(last.Code, RxContactCount);
    EXPECT_EQ(last.Valid, 0);
    EXPECT_EQ(last.Name.str(), QString());

    // Writes reach only cur, so pre's entry is still unused.
    ws->cur.RX_Contacts[300000].Valid = 1;
    ws->cur.RX_Contacts[300000].Name = "Shared";
    EXPECT_EQ(std::as_const(ws->pre).RX_Contacts[300000].Valid, 0);
    EXPECT_TRUE(IsCurDataChanged(*ws));
    // Taking the snapshot makes pre carry the same entry, so the sets agree again.
    ASSERT_TRUE(GetCurAllData(*ws));
    EXPECT_FALSE(IsCurDataChanged(*ws));
    // Writing values equal to what is stored, including Valid 0 over 0, leaves the sets equal.
    ws->cur.RX_Contacts[300000].Name = "Shared";
    ws->cur.RX_Contacts[300001].Valid = 0;
    EXPECT_FALSE(IsCurDataChanged(*ws));
    ws->cur.RX_Contacts[300001].Valid = 1;
    EXPECT_TRUE(IsCurDataChanged(*ws));

    // Puts both entries back to unused and takes the snapshot again, leaving the workspace as it
    // started.
    ws->cur.RX_Contacts[300000].Valid = 0;
    ws->cur.RX_Contacts[300001].Valid = 0;
    ASSERT_TRUE(GetCurAllData(*ws));
}

TEST_F(Snapshot, AesKeyComparedAsStored)
{
    // The key is compared character by character as stored, so a NUL where the default has a blank
    // counts as a change.
    FixedText<64>& k = ws->cur.EMG_Code32s[0].EMG_Key;
    k.c[1] = u'\0';   // "0" then NUL instead of "0" then blanks
    EXPECT_TRUE(IsCurDataChanged(*ws));
}

TEST_F(Snapshot, CountsBeyondCapacityStayInsideTheArrays)
{
    // Counts beyond the arrays, including a negative one, are applied to both sets. Comparing them
    // must stay inside the arrays rather than read past them.
    const Edit damaged = [](Codeplug& c) {
        useZone(c);
        c.Zones[0].CH_Count = 300;
        c.Scans[1].Valid = 1;
        c.Scans[1].CHs.CH_Count = 32767;
        c.GCall_List[0].G_Count = 1000;
        c.RomaZones[0].RomaCH_Count = -5;
    };
    damaged(ws->cur);
    damaged(ws->pre);
    EXPECT_FALSE(IsCurDataChanged(*ws));
    // Zone members are stored in 250 slots, so index 249 is inside even though the count is 300.
    ws->cur.Zones[0].CH_Index[249] = 3;   // the last member inside the array still counts
    EXPECT_TRUE(IsCurDataChanged(*ws));
    // Restoring this member first makes the next result depend on the scan list alone.
    ws->cur.Zones[0].CH_Index[249] = ws->pre.Zones[0].CH_Index[249];
    ws->cur.Scans[1].CHs.CH_Index[49] = 3;
    EXPECT_TRUE(IsCurDataChanged(*ws));
}

TEST_F(Snapshot, RecordingAudioShorterThanItsLength)
{
    addRecording(ws->cur);
    addRecording(ws->pre);
    // A length of 100000 with only six bytes present compares equal on both sides. Cutting cur's
    // buffer to three bytes is then seen as a change.
    ws->cur.RecordInfos[3].RecValue2 = ws->pre.RecordInfos[3].RecValue2 = 100000;
    EXPECT_FALSE(IsCurDataChanged(*ws));
    ws->cur.RecordVoices[3].VoiceBytes.resize(3);
    EXPECT_TRUE(IsCurDataChanged(*ws));
}

TEST_F(Snapshot, TakeStampsHeader)
{
    // The header is stamped from the workspace, not from cur. Taking the snapshot overwrites the
    // edited model and version and sets Band to the mode set here, while the Persons edit is
    // copied into pre.
    ASSERT_TRUE(SetBandMode(ws->band, 4));
    ws->cur.RadioSettings.Model = "OTHER";
    ws->cur.RadioSettings.Version = "V999";
    ws->cur.Persons[0].Valid = 1;
    ASSERT_TRUE(GetCurAllData(*ws));
    EXPECT_FALSE(IsCurDataChanged(*ws));
    for (const Codeplug* c : {&ws->cur, &ws->pre}) {
        EXPECT_EQ(c->RadioSettings.Model.raw(), QStringLiteral("VELMO   "));
        EXPECT_EQ(c->RadioSettings.Version.str(), QStringLiteral("V100"));
        EXPECT_EQ(c->RadioSettings.Band, 4);
    }
    EXPECT_EQ(ws->pre.Persons[0].Valid, 1);
    // Restore the suite's snapshot.
    ws->cur.Persons[0].Valid = 0;
    ASSERT_TRUE(SetBandMode(ws->band, 0));
    ASSERT_TRUE(GetCurAllData(*ws));
}

TEST_F(Snapshot, MakeCurrentDerivesModelBandAndUnit)
{
    ws->pre.RadioSettings.Band = 4;
    ws->pre.RadioSettings.Model = "VELMO";
    ws->pre.Aprs.AprsHighUnit = 1;
    ws->pre.Persons[2].Valid = 1;
    // Cleared first, so the 1 expected afterwards can only come from pre's AprsHighUnit.
    ws->highunit = 0;
    ASSERT_TRUE(SetCurAllData(*ws));
    EXPECT_FALSE(IsCurDataChanged(*ws));
    EXPECT_EQ(ws->band.BandMode, 4);
    EXPECT_EQ(ws->band.BandStr, GetBandStr(4));
    EXPECT_DOUBLE_EQ(ws->band.BandRxLow[0], 434.0);
    // Mode 4's limits come from the band tables: receive low 434.0 on the first band and transmit
    // high 146.0 on the second.
    EXPECT_DOUBLE_EQ(ws->band.BandTxHigh[1], 146.0);
    EXPECT_EQ(ws->band.ModelName, QStringLiteral("VELMO"));
    EXPECT_EQ(ws->highunit, 1);
    EXPECT_EQ(ws->cur.Persons[2].Valid, 1);

    // Puts pre's fields back to the defaults the fixture started from.
    ws->pre.RadioSettings.Band = 0;
    ws->pre.Aprs.AprsHighUnit = 0;
    ws->pre.Persons[2].Valid = 0;
}

TEST_F(Snapshot, MakeCurrentRefusesUnknownBandMode)
{
    // An out-of-range Band makes SetCurAllData return false before anything is copied, so cur
    // keeps Persons[2] unused and the band mode stays 0.
    for (Integer band : {Integer(19), Integer(-1), Integer(300)}) {
        SCOPED_TRACE(band);
        ws->pre.RadioSettings.Band = band;
        ws->pre.Persons[2].Valid = 1;
        EXPECT_FALSE(SetCurAllData(*ws));
        EXPECT_EQ(ws->cur.Persons[2].Valid, 0);
        EXPECT_EQ(ws->band.BandMode, 0);
    }
    ws->pre.RadioSettings.Band = 0;
    ws->pre.Persons[2].Valid = 0;
}

TEST_F(Snapshot, LoadedRepeatedMembersOpenAsModified)
{
    ZoneData& z = ws->pre.Zones[1];
    z.Valid = 1;
    z.CH_Count = 3;
    z.CH_Index[0] = 4;
    z.CH_Index[1] = 4;
    z.CH_Index[2] = 6;
    ASSERT_TRUE(SetCurAllData(*ws));
    // Loading keeps the repeated member 4. Removing it from cur leaves two members, so the freshly
    // loaded codeplug already differs from its snapshot.
    DelSameMemberAll(ws->cur);
    EXPECT_EQ(ws->cur.Zones[1].CH_Count, 2);
    EXPECT_TRUE(IsCurDataChanged(*ws));
    // z refers to pre's zone, so this copies cur's trimmed zone back and then marks it unused in
    // both sets.
    z = ws->cur.Zones[1];
    z.Valid = 0;
    ws->cur.Zones[1].Valid = 0;
}
