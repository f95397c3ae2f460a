// The optional-settings table, its loader and store, and the rules beside them, on a
// working copy without widgets.
#include "model/Defaults.h"
#include "model/FreqCodec.h"
#include "model/GridRows.h"
#include "model/KeyFilters.h"
#include "model/OptionalSettings.h"
#include "model/Snapshot.h"
#include "model/TextCodec.h"
#include "model/Workspace.h"
#include "platform/CodePage.h"
#include "platform/Lang.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "platform/Environment.h"
#include "tests/support/ShippedData.h"
#include <gtest/gtest.h>
#include <set>

using namespace velmo;
using namespace velmo::opt;

namespace {

// Expected texts are fetched through the same lookup the code under test uses, so the assertions
// hold whatever wording the loaded language file gives a key.
QString L(int key) { return lang::other(key); }

// One default codeplug for the suite (building one takes a while); each test starts from
// default settings, zones, channels and FM channels.
class OptionalSettings : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any test; the ASSERT_TRUE stops the suite's setup if
    // the default codeplug cannot be built, and every test then works on this one workspace.
    static void SetUpTestSuite()
    {
        data = std::make_unique<fixtures::ShippedData>();
        shared = Workspace::create();
        ASSERT_TRUE(InitAllData(*shared));
    }
    static void TearDownTestSuite()
    {
        // Released in the reverse order of creation: the workspace goes before the shipped data it
        // was built beside.
        shared.reset();
        data.reset();
    }
    // The workspace is shared, so every field an earlier test may have changed is reset here
    // before the lists are built again.
    void SetUp() override
    {
        Codeplug& cp = ws->cur;
        // Cleared before InitOptionData so no value chosen by an earlier test survives into this
        // one.
        cp.RadioSettings.Option = {};
        cp.OptionalEx = {};
        cp.TalkAlias = {};
        InitOptionData(cp, ws->band);
        InitZones(cp);
        // Only the first four zones get names; tests that choose a zone by its row text depend on
        // them.
        for (int z = 0; z < 4; ++z) cp.Zones[z].ZoneName = QStringLiteral("Zone %1").arg(z + 1);
        InitFMDadas(cp);
        InitAutoRepFreqs(cp);
        // No channel is in use, so the start-up channel tests see only the channels they mark
        // valid.
        for (CHData& ch : cp.ChannelDadas) ch.Valid = 0;
        // FmBandMovesChannelsOnCommitOnly lowers the band to 76.0 and commits; restoring it keeps
        // later tests on the default band.
        ws->band.FmBandLow = 87.5;
        // All extension switches on and band mode 1: the key lists then offer their fullest set,
        // such as code 48 in list 14.
        env.InitExt.fill(1);
        env.BandMode = 1;
    }
    // Fill and show, as the dialog does on opening.
    void open()
    {
        // The order matters: the working copy is taken first, the lists are built from the
        // codeplug and env, then each list's row is selected from the working copy. Calling open
        // again after changing env or the codeplug rebuilds all three.
        w = TakeOptWork(ws->cur);
        InitOptChoiceLists(l, ws->cur, env);
        ShowOptionData(l, w, ws->cur);
    }
    // The texts of one list's rows, in row order.
    QStringList rows(int list) const
    {
        QStringList r;
        for (const ComboRow& row : l.list[list].rows) r << row.text;
        return r;
    }
    // Finds the row by its text (-1 when absent, reported with the text) and applies it as the
    // user's pick; the row is returned.
    int choose(int list, const QString& text)
    {
        const int row = FindComboIndex(l.list[list], text, -1);
        EXPECT_GE(row, 0) << text.toStdString();
        ChooseOption(l, w, ws->cur, list, row);
        return row;
    }

    // static inline members live for the whole suite; ws is a per-test pointer into the shared
    // workspace.
    static inline std::unique_ptr<Workspace> shared;
    static inline std::unique_ptr<fixtures::ShippedData> data;   // the language files, wherever the test runs
    Workspace* ws = shared.get();
    // The extension switches and band mode the list builder reads.
    OptEnv env;
    // The working copy that choices edit; the codeplug changes only on CommitOptional.
    OptWork w;
    // Every list's rows and selected index, plus the kept flags for rows added to show stored
    // values.
    OptLists l;
};

} // namespace

// The multiset catches both duplicates and gaps: with its size equal to ListCount, each index from
// 0 to ListCount-1 must occur exactly once.
TEST_F(OptionalSettings, TableHoldsEveryListOnceAndEveryTextExists)
{
    std::multiset<int> lists;
    int hidden = 0;
    for (const OptControl& c : OptControls())
        if (c.kind == Kind::List) {
            lists.insert(c.index);
            // The bool adds as 0 or 1, counting the hidden lists.
            hidden += c.show == Show::Hidden;
        }
    ASSERT_EQ(lists.size(), std::size_t(ListCount));
    for (int i = 0; i < ListCount; ++i) EXPECT_EQ(lists.count(i), 1u) << i;
    EXPECT_EQ(hidden, 28);
    EXPECT_EQ(OptListLabelKey(0), 30120);
    EXPECT_EQ(OptListLabelKey(80), 39100);
    EXPECT_EQ(OptListLabelKey(188), 391011);

    for (const char* file : {"english.ini", "German.ini", "chinese.ini", "Tchinese.ini", "Russian.ini"}) {
        QFile f(QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data/language/") + file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        std::set<int> keys;
        // Only lines with '=' count, keyed by the text before the first one; a line whose key does
        // not parse as a number adds 0, so a commented-out key counts as missing.
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.contains('=')) keys.insert(line.left(line.indexOf('=')).toInt());
        for (int k : OptLanguageKeys()) EXPECT_TRUE(keys.count(k)) << file << " lacks " << k;
    }
}

TEST_F(OptionalSettings, GeneratedRows)
{
    open();
    const QStringList hold = rows(30);
    // Rows 0 to 29 carry the values 1 to 30 with the text of key 39005, followed by two rows of
    // their own; ChoicesStoreTheirValues shows row 4 storing 5.
    ASSERT_EQ(hold.size(), 32);
    EXPECT_EQ(hold[0], "1" + L(39005));
    EXPECT_EQ(hold[29], "30" + L(39005));
    EXPECT_EQ(hold[30], "30min");
    EXPECT_EQ(hold[31], L(30766));

    const QStringList tz = rows(52);
    // One row per offset from -12 to 13, which is 26 rows; row 12 is offset 0.
    ASSERT_EQ(tz.size(), 26);
    EXPECT_EQ(tz.first(), L(39032) + "-12");
    EXPECT_TRUE(tz[12].endsWith("0"));
    EXPECT_EQ(tz.last(), L(39032) + "13");
    // One row of 30ms, then 1.0s to 5.5s in half-second steps: 1 + 10 = 11 rows.
    EXPECT_EQ(rows(168), QStringList({"30ms", "1.0s", "1.5s", "2.0s", "2.5s", "3.0s", "3.5s", "4.0s", "4.5s", "5.0s", "5.5s"}));
    EXPECT_EQ(rows(169).size(), 100);
    EXPECT_EQ(rows(169).last(), "1000MS");
    // 256 rows; ChoicesStoreTheirValues shows row 0 of list 101 storing 0.
    EXPECT_EQ(rows(101).size(), 256);
    EXPECT_EQ(rows(74).size(), 256);
    EXPECT_EQ(rows(74).first(), "0");
    // 251 rows, and row 0 stores 5 rather than 0 (see ChoicesStoreTheirValues).
    EXPECT_EQ(rows(96).size(), 251);
    EXPECT_EQ(rows(90).size(), 26);
    EXPECT_EQ(rows(90)[1], "0.2" + L(39005));
    EXPECT_EQ(rows(148).size(), 26);
    EXPECT_EQ(rows(148).last(), "3.0");
}

TEST_F(OptionalSettings, KeyFunctionListsTakeFixedCodes)
{
    open();
    // In the master list the row index and the stored code coincide for every code, as the loop
    // below checks.
    ASSERT_EQ(l.master.count(), KeyCodeCount);
    EXPECT_EQ(l.master.rows[0].text, L(39006));
    EXPECT_EQ(l.master.rows[7].text, L(30057));   // function 8: function 7 has no text
    EXPECT_EQ(l.master.rows[46].text, L(39380));
    EXPECT_EQ(l.master.rows[55].text, L(39223));
    for (int code = 0; code < KeyCodeCount; ++code) EXPECT_EQ(l.master.valueAt(code), code);

    // Keys 1-6 leave out functions 5 and 7; the long presses also 11 and 17.
    auto codes = [&](int list) {
        // When a stored value is missing from the offered rows, one extra row is added at the end
        // and flagged in l.kept; subtracting the bool leaves it out.
        std::set<int> c;   // the offered rows, without a row kept for a stored value
        for (int i = 0; i < l.list[list].count() - int(l.kept[list]); ++i) c.insert(int(l.list[list].valueAt(i)));
        return c;
    };
    EXPECT_FALSE(codes(14).count(5));
    EXPECT_TRUE(codes(20).count(5));
    EXPECT_FALSE(codes(135).count(10));
    EXPECT_FALSE(codes(135).count(16));
    // Present because SetUp set band mode 1.
    EXPECT_TRUE(codes(14).count(48));   // 39216 with band mode 1

    // Without GPS, APRS and with band mode 0: the key lists lose those functions, the master keeps them.
    env.InitExt[5] = 0;
    env.InitExt[8] = 0;
    env.BandMode = 0;
    open();
    for (int code : {15, 33, 35, 38, 48}) EXPECT_FALSE(codes(14).count(code)) << code;
    EXPECT_EQ(l.master.count(), KeyCodeCount);

    // A stored code is shown by its row and stored back as the same code.
    ws->cur.RadioSettings.Option.KeyFunc[0] = 24;   // function 25
    open();
    // The key lists leave out some codes, so the row index differs from the code; valueAt maps the
    // selected row back to code 24.
    EXPECT_EQ(l.list[14].valueAt(l.list[14].index), 24);
    EXPECT_EQ(l.list[14].rows[l.list[14].index].text, L(30074));
}

TEST_F(OptionalSettings, KeyCodesDoNotFollowAMissingText)
{
    // A language file without the text of function 12: the master list loses a row, the
    // codes of the functions after it stay.
    QTemporaryDir prog, cfg;
    QDir().mkpath(prog.path() + "/language");
    QFile src(QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data/language/english.ini")));
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    // The match includes the preceding newline so only the line that starts with the key is
    // commented out, not a value that contains it.
    QByteArray text = src.readAll().replace("\n30061=", "\n;30061=");
    QFile dst(prog.path() + "/language/english.ini");
    ASSERT_TRUE(dst.open(QIODevice::WriteOnly));
    dst.write(text);
    dst.close();
    Environment own;
    own.programDir = prog.path();
    own.configDir = cfg.path();
    // While `use` lives, language texts come from the temporary program folder holding the altered
    // file.
    EnvironmentScope use(own);
    // Confirms the altered file is the one in effect before any list is built.
    ASSERT_TRUE(L(30061).isEmpty());
    open();
    EXPECT_EQ(l.master.count(), KeyCodeCount - 1);
    const int row = FindComboIndex(l.list[14], L(30062), -1);   // function 13
    // Greater than 0: the list still has rows before this function.
    ASSERT_GT(row, 0);
    // Row 13 of the master list is gone, yet the choice stores code 12, so codes are not
    // renumbered after a missing text.
    ChooseOption(l, w, ws->cur, 14, row);
    EXPECT_EQ(w.option.KeyFunc[0], 12);
}

TEST_F(OptionalSettings, OpenAndCommitChangesNothing)
{
    Codeplug& cp = ws->cur;
    OptionData& o = cp.RadioSettings.Option;
    // Values the lists cannot show, bits the dialog does not edit, texts with NULs.
    o.FM_En = 2;                     // the AM variant of a two-row list
    o.KeyFunc[5] = 5;                // function 6 is offered, code 5 is function 5: not on key 6
    o.KeyFunc[11] = 10;              // function 11 on a long press
    o.TOT = 40;
    o.Work_Zone1 = 7;                // a free zone
    o.Start_Char = QString("AB") + QString(12, QChar(0));
    o.Password_Char = QString("12") + QString(6, QChar(0));
    o.VfoScanFreq0 = 300.0f;         // below the band
    cp.OptionalEx.DigiEmgKind = 1;   // AES: the hidden list offers the basic kind only
    cp.OptionalEx.DisplayBits = 0x15;
    cp.OptionalEx.FmBand = 1;
    cp.ToneTip.Steps[3].Freq = 250;  // out of range
    cp.TalkAlias.RepMode = 1;
    for (int z = 0; z < ZoneCount; ++z) cp.Zones[z].Valid = z == 1 || z == 3;
    // The stored value is the zone index plus one: 4 is zone 3, as ChoicesStoreTheirValues shows
    // zone 2 storing 3.
    o.PriZoneA = 4;                  // zone 3, with the free zone 2 before it
    cp.OptionalEx.StartChUse = 1;
    cp.OptionalEx.StartZone1 = 3;
    cp.OptionalEx.StartCurChan1 = 9;  // no channel at that position

    // The snapshot is taken before opening, so the comparison below covers everything open, store
    // and commit write.
    ws->pre = ws->cur;
    // Commit can move the FM band low edge; with FmBand left at 1 it must stay.
    const BandState band = ws->band;
    open();
    // now starts equal to shown, so StoreOptionTexts sees no box edited.
    OptTexts shown = ShowOptionTexts(w), now = shown;
    StoreOptionTexts(w, now, shown, ws->band);
    CommitOptional(ws->cur, ws->band, w);

    // Compares the whole codeplug; the checks that follow name the values no list or box can
    // represent.
    EXPECT_FALSE(IsCurDataChanged(ws->cur, ws->pre));
    EXPECT_EQ(o.FM_En, 2);
    EXPECT_EQ(o.KeyFunc[5], 5);
    EXPECT_EQ(o.KeyFunc[11], 10);
    EXPECT_EQ(o.Work_Zone1, 7);
    EXPECT_EQ(o.PriZoneA, 4);
    EXPECT_EQ(o.Start_Char.raw(), ws->pre.RadioSettings.Option.Start_Char.raw());
    EXPECT_EQ(o.Password_Char.raw(), ws->pre.RadioSettings.Option.Password_Char.raw());
    EXPECT_EQ(o.VfoScanFreq0, 300.0f);
    EXPECT_EQ(cp.OptionalEx.DigiEmgKind, 1);
    EXPECT_EQ(cp.OptionalEx.DisplayBits, 0x15);
    EXPECT_EQ(cp.OptionalEx.StartCurChan1, 9);
    EXPECT_EQ(cp.ToneTip.Steps[3].Freq, 250);
    EXPECT_EQ(ws->band.FmBandLow, band.FmBandLow);

    // The shown rows: priority zone A by its value, key 6 by the function's own name.
    EXPECT_EQ(l.list[80].rows[l.list[80].index].text, cp.Zones[3].ZoneName.str());
    EXPECT_EQ(l.list[19].rows[l.list[19].index].text, L(30054));
    // The stored code is not among key 6's offered rows, so a row was kept to show it.
    EXPECT_TRUE(l.kept[19]);
}

TEST_F(OptionalSettings, ChoicesStoreTheirValues)
{
    Codeplug& cp = ws->cur;
    for (int z = 0; z < ZoneCount; ++z) cp.Zones[z].Valid = z == 0 || z == 2;
    cp.AutoRepFreqs[0] = 0.6;
    cp.AutoRepFreqs[4] = 5.0;
    for (int e : {1, 2, 3}) cp.AutoRepFreqs[e] = 0;
    cp.RadioSettings.Option.Ext_Opt1 = 0x31;
    open();

    // Row 0, then one row per valid zone in zone order; choosing zone 2 stores 3.
    EXPECT_EQ(rows(80), QStringList({L(39006), cp.Zones[0].ZoneName.str(), cp.Zones[2].ZoneName.str()}));
    choose(80, cp.Zones[2].ZoneName.str());
    EXPECT_EQ(w.option.PriZoneA, 3);

    ASSERT_GE(rows(77).size(), 3);
    // Zero entries are skipped: row 1 is entry 0 (0.6) and row 2 is entry 4 (5.0), stored as the
    // entry index plus one, 5.
    EXPECT_EQ(rows(77)[1], GetAutoRepFreqStr(0.6));
    ChooseOption(l, w, cp, 77, 2);
    EXPECT_EQ(w.option.UhfAutoRep, 5);

    // 0x31 already has bit 0x08 clear, so off leaves 0x31; on sets it, 0x31 | 0x08 = 0x39, and the
    // other bits stay.
    ChooseOption(l, w, cp, 105, 0);   // knob lock off: bit 3 only
    EXPECT_EQ(w.option.Ext_Opt1, 0x31 & ~0x08);
    ChooseOption(l, w, cp, 105, 1);
    EXPECT_EQ(w.option.Ext_Opt1, 0x39);

    ChooseOption(l, w, cp, 30, 4);
    EXPECT_EQ(w.option.GroupTalkHold, 5);
    ChooseOption(l, w, cp, 96, 0);
    EXPECT_EQ(w.option.MeasurePeriod, 5);
    ChooseOption(l, w, cp, 101, 0);
    EXPECT_EQ(w.option.WanderPerod, 0);
    w.ex.DisplayBits = 0x10;
    // Row 1 sets bit 0x02 and keeps the 0x10 already there: 0x10 | 0x02 = 0x12.
    ChooseOption(l, w, cp, 179, 1);
    EXPECT_EQ(w.ex.DisplayBits, 0x12);

    // Repeater mode, weather alarm and the FM band wait for OK.
    ChooseOption(l, w, cp, 149, 1);
    ChooseOption(l, w, cp, 188, 1);
    EXPECT_EQ(cp.TalkAlias.RepMode, 0);
    EXPECT_EQ(w.alias.RepMode, 1);
    EXPECT_EQ(w.ex.FmBand, 1);
    EXPECT_EQ(cp.OptionalEx.FmBand, 0);
}

TEST_F(OptionalSettings, DisplayModeAndStartUpRules)
{
    Codeplug& cp = ws->cur;
    cp.RadioSettings.Option.DSP = 1;
    cp.RadioSettings.Option.RMV1 = 1;
    cp.RadioSettings.Option.RMV2 = 1;
    open();
    EXPECT_TRUE(OptListEnabled(1, w));
    // The returned indexes are the lists whose state the choice changed; row 0 clears RMV1 and
    // RMV2 and disables lists 1 and 47.
    const std::vector<int> changed = ChooseOption(l, w, cp, 0, 0);
    EXPECT_EQ(changed, (std::vector<int>{1, 47}));
    EXPECT_EQ(w.option.RMV1, 0);
    EXPECT_EQ(w.option.RMV2, 0);
    EXPECT_FALSE(OptListEnabled(1, w));
    EXPECT_FALSE(OptListEnabled(47, w));

    // Zones 0 and 1 in use; zone 0 has two used members, zone 1 one.
    for (int z = 0; z < ZoneCount; ++z) cp.Zones[z].Valid = z < 2;
    for (int ch = 0; ch < 3; ++ch) cp.ChannelDadas[ch].Valid = 1;
    cp.Zones[0].CH_Count = 2;
    cp.Zones[0].CH_Index[0] = 0;
    cp.Zones[0].CH_Index[1] = 1;
    cp.Zones[1].CH_Count = 1;
    cp.Zones[1].CH_Index[0] = 2;
    cp.OptionalEx.StartChUse = 0;
    cp.OptionalEx.StartZone1 = 0;
    cp.OptionalEx.StartCurChan1 = 2;
    open();
    // StartChUse 0 leaves the start-zone list disabled.
    EXPECT_FALSE(OptListEnabled(118, w));
    // The stored position 2 is shown by its value.
    EXPECT_EQ(l.list[119].valueAt(l.list[119].index), 2);
    ChooseOption(l, w, cp, 117, 1);
    EXPECT_TRUE(OptListEnabled(121, w));
    ChooseOption(l, w, cp, 118, 1);   // zone 1 has no second member: back to VFO
    // Position 0 is the VFO row, so a position the new zone lacks falls back to 0.
    EXPECT_EQ(w.ex.StartZone1, 1);
    EXPECT_EQ(w.ex.StartCurChan1, 0);
    EXPECT_EQ(rows(119).first(), "VFO");
    ChooseOption(l, w, cp, 119, 1);
    ChooseOption(l, w, cp, 118, 0);   // position 1 exists in zone 0
    // Zone 0 has two members, so position 1 is kept.
    EXPECT_EQ(w.ex.StartCurChan1, 1);
}

TEST_F(OptionalSettings, EnableRulesOfKeysAndRadio)
{
    open();
    struct Case { const char* what; std::function<void(OptWork&)> set; int list; bool enabled; };
    const Case cases[] = {
        {"short key 3 with function 17", [](OptWork& x) { x.option.KeyFunc[2] = 16; }, 137, false},
        {"short key 3 with function 12", [](OptWork& x) { x.option.KeyFunc[2] = 11; }, 137, true},
        {"key A with the first tail", [](OptWork& x) { x.option.KeyFunc[6] = 47; }, 141, false},
        {"key 1 with the first tail", [](OptWork& x) { x.option.KeyFunc[0] = 47; }, 135, true},
        {"extra key with function 11", [](OptWork& x) { x.ex.KeyPushS = 10; }, 163, false},
        {"FM on, memory", [](OptWork& x) { x.option.FM_En = 1; x.option.FM_VFO = 0; }, 9, true},
        {"FM on, VFO", [](OptWork& x) { x.option.FM_En = 1; x.option.FM_VFO = 1; }, 9, false},
        {"AM, memory", [](OptWork& x) { x.option.FM_En = 2; x.ex.AmVfo = 0; }, 175, true},
        {"AM off", [](OptWork& x) { x.option.FM_En = 0; }, 176, false},
        {"FM off", [](OptWork& x) { x.option.FM_En = 0; }, 8, false},
    };
    // Each case edits its own copy of w, so settings from one case never reach the next;
    // OptListEnabled only reads the copy.
    for (const Case& c : cases) {
        OptWork x = w;
        c.set(x);
        EXPECT_EQ(OptListEnabled(c.list, x), c.enabled) << c.what;
    }
}

TEST_F(OptionalSettings, AmFmAndRepeaterModeExclude)
{
    env.InitExt[10] = 1;
    open();
    ChooseOption(l, w, ws->cur, 7, 2);
    ChooseOption(l, w, ws->cur, 149, 1);
    // Leaving list 149 with the conflict returns the message and puts repeater mode back to off,
    // both in the working copy and in the list's selected row.
    EXPECT_EQ(LeaveOptionList(l, w, ws->cur, 149, true),
              "When AM/FM is not in off state, Repeater Mode can only be in off state");
    EXPECT_EQ(w.alias.RepMode, 0);
    EXPECT_EQ(l.list[149].index, 0);

    ChooseOption(l, w, ws->cur, 149, 1);
    EXPECT_EQ(LeaveOptionList(l, w, ws->cur, 7, true),
              "When Repeater Mode is not in off state, AM/FM can only be in off state");
    EXPECT_EQ(w.option.FM_En, 0);
    // The check rests on repeater mode alone, so it fires even with AM/FM already off.
    EXPECT_EQ(LeaveOptionList(l, w, ws->cur, 7, true),
              "When Repeater Mode is not in off state, AM/FM can only be in off state");   // also from off
    EXPECT_EQ(LeaveOptionList(l, w, ws->cur, 7, false), "");   // the repeater-mode row is not shown
}

TEST_F(OptionalSettings, FmBandMovesChannelsOnCommitOnly)
{
    Codeplug& cp = ws->cur;
    // Channel 0 sits below the new band edge and channel 1 above it.
    cp.FMDadas[0] = {1, 1, 0, 80.0, {}};
    cp.FMDadas[1] = {2, 1, 0, 100.0, {}};
    cp.FMDadas[100] = {0, 1, 0, 77.0, {}};   // the FM VFO
    cp.OptionalEx.FmBand = 1;
    ws->band.FmBandLow = 76.0;
    open();
    ChooseOption(l, w, cp, 188, 0);
    EXPECT_EQ(cp.FMDadas[0].RxFre, 80.0);   // nothing before OK
    // Commit sets the low edge to 87.5 and lifts channels below it to the edge: 80.0 and the VFO's
    // 77.0 become 87.5, while 100.0 stays.
    CommitOptional(cp, ws->band, w);
    EXPECT_EQ(ws->band.FmBandLow, 87.5);
    EXPECT_EQ(cp.FMDadas[0].RxFre, 87.5);
    EXPECT_EQ(cp.FMDadas[1].RxFre, 100.0);
    EXPECT_EQ(cp.FMDadas[100].RxFre, 87.5);
    EXPECT_EQ(cp.OptionalEx.FmBand, 0);
}

TEST_F(OptionalSettings, ToneBoxes)
{
    struct Case { const char* in; const char* freq; const char* time; };
    const Case cases[] = {
        {"250", "0", "200"}, {"3500", "3000", "200"}, {"", "0", "0"}, {"abc", "0", "0"}, {"125", "0", "120"},
        {"205", "0", "200"}, {"-5", "0", "0"}, {"195", "0", "190"}, {"1000", "1000", "200"}, {"300", "300", "200"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormToneFreq(c.in), c.freq) << c.in;
        EXPECT_EQ(NormToneTime(c.in), c.time) << c.in;
    }
    open();
    OptTexts shown = ShowOptionTexts(w), now = shown;
    now.toneFreq[6] = "250";
    now.toneTime[6] = "125";
    // Normalises both boxes, stores the values in the working tones, and writes the normalised
    // time text back into now.
    GetToneTipFromText(w, now, shown);
    EXPECT_EQ(w.tones.at(1, 1).Freq, 0);
    EXPECT_EQ(w.tones.at(1, 1).Duration, 120);
    EXPECT_EQ(now.toneTime[6], "120");
    const auto steps = ToneGroupSteps(w, 1);
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].frequency, 2000);
}

TEST_F(OptionalSettings, PowerOnLinesPasswordAndGpsText)
{
    // Box 14 starts the second line: "C D" fills boxes 14 to 16, with the space in box 15.
    ws->cur.RadioSettings.Option.Start_Char = QString("AB") + QString(12, QChar(0));
    ws->cur.RadioSettings.Option.Start_Char2 = "C D";
    open();
    OptTexts shown = ShowOptionTexts(w), now = shown;
    EXPECT_EQ(shown.chars[0], "A");
    EXPECT_EQ(shown.chars[1], "B");
    EXPECT_EQ(shown.chars[2], "");
    EXPECT_EQ(shown.chars[15], "");   // a space shows as an empty box
    EXPECT_EQ(shown.chars[16], "D");

    // Emptied boxes are stored as spaces, 14 per line; the password is followed by one NUL and
    // spaces up to 8 characters.
    for (QString& c : now.chars) c.clear();
    now.password = "1234";
    now.gps = "$GPRMC";
    StoreOptionTexts(w, now, shown, ws->band);
    EXPECT_EQ(w.option.Start_Char.raw(), QString(14, ' '));
    EXPECT_EQ(w.option.Start_Char2.raw(), QString(14, ' '));
    EXPECT_EQ(w.option.Password_Char.raw(), QString("1234") + QChar(0) + "   ");
    EXPECT_EQ(w.gps.raw().left(7), QString("$GPRMC") + QChar(0));
}

TEST_F(OptionalSettings, FrequencyBoxes)
{
    BandState& b = ws->band;
    ASSERT_GT(b.BandRxHigh[0], b.BandRxLow[0]);
    const QString low = FormatFre5(b.BandRxLow[0]), high = FormatFre5(b.BandRxHigh[0]);
    // Values out of the band are clamped to its edges, formatted with five decimals; text that
    // does not parse gives the fallback 430.5 as "430.50000".
    EXPECT_EQ(CheckUFreData2("1", 0, 430.5f, b), low);
    EXPECT_EQ(CheckUFreData2("9999", 0, 430.5f, b), high);
    EXPECT_EQ(CheckUFreData2("1.2.3", 0, 430.5f, b), "430.50000");
    EXPECT_EQ(CheckUFreData2("", 0, 430.5f, b), "430.50000");

    open();
    std::array<QString, FreqBoxCount> boxes = ShowOptionTexts(w).freq;
    const QString end = boxes[1];
    boxes[0] = "9999";   // start above the end: the two swap
    LeaveFreqBox(w, boxes, 0, b);
    EXPECT_EQ(boxes[0], end);
    EXPECT_EQ(boxes[1], high);
    EXPECT_LE(w.option.VfoScanFreq0, w.option.VfoScanFreq1);

    w.ex.AutoRepFreq0 = 140.0;
    w.ex.AutoRepFreq1 = 150.0;
    // 160 is above the range's end of 150, so the two swap: the start becomes 150, and box 5 is
    // refilled from the new end.
    boxes[4] = "160";
    LeaveFreqBox(w, boxes, 4, b);
    EXPECT_EQ(w.ex.AutoRepFreq0, 150.0);
    EXPECT_EQ(boxes[5], FormatFre5(w.ex.AutoRepFreq1));
}

TEST_F(OptionalSettings, KeyFunctionHelp)
{
    EXPECT_EQ(KeyFuncHelp("Hot Key 4"), "Selects Hot Keys 1-6 Note: Hot key setup details on next page");
    // Names match exactly: "GPS" and "Gps" have different sentences, differing by a trailing
    // space, and "gps" has none.
    EXPECT_EQ(KeyFuncHelp("GPS") + " ", KeyFuncHelp("Gps"));
    EXPECT_TRUE(KeyFuncHelp("VFO Scan").contains(QStringLiteral("   \nThe VFO scan")));
    EXPECT_EQ(KeyFuncHelp("gps"), "");
    // Every function name of the English file has its help sentence.
    for (int code = 0; code < KeyCodeCount; ++code)
        EXPECT_FALSE(KeyFuncHelp(L(KeyCodeTextKey(code))).isEmpty()) << code;
}

TEST(KeyFilters, TypedAndPastedTexts)
{
    // Characters outside the class are dropped and the rest is cut to the length limit:
    // "123456789" becomes "12345678"; DigitsUpper also raises letters to upper case.
    EXPECT_EQ(FilterBoxText("12a-3", CharClass::Digits, 8), "123");
    EXPECT_EQ(FilterBoxText("1.2x", CharClass::Decimal, 9), "1.2");
    EXPECT_EQ(FilterBoxText("ab-9", CharClass::DigitsUpper, 4), "AB9");
    EXPECT_EQ(FilterBoxText(QString::fromUtf8("a\u00e9b"), CharClass::Printable, 32), "ab");
    EXPECT_EQ(FilterBoxText("123456789", CharClass::Digits, 8), "12345678");

    // The code page is process-wide, so it is saved and put back for later tests.
    const int keep = codepage::systemCodePage();
    codepage::setSystemCodePage(936);
    // In code page 936 each of these CJK characters takes two bytes: "ab" uses 2 of the 3 bytes
    // allowed and the next character would need 4, so it is left out whole; a limit of 4 admits
    // one.
    EXPECT_EQ(CutStrByByteLenWhole(QString::fromUtf8("ab\u4e2d\u6587"), 3), "ab");
    EXPECT_EQ(CutStrByByteLenWhole(QString::fromUtf8("ab\u4e2d\u6587"), 4), QString::fromUtf8("ab\u4e2d"));
    codepage::setSystemCodePage(keep);
}
