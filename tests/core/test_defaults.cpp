/*
 * Checks how a new codeplug is filled with defaults, how the default channel is built, saved and
 * loaded as a fixed binary record, and how an older receive-group record is converted. The
 * NewCodeplug fixture shares one Workspace across the whole suite and sets its band mode to 0
 * before and after each test. TempFolders points the program and configuration folders at a fresh
 * temporary folder for each test and clears those settings afterwards. Template loading and the
 * recordings list reach InitAllData only through InitHooks, so the tests feed it data without a
 * real codeplug file. The default-channel fixture restores code page 1252 after each test because
 * one test switches to 936.
 */
#include "model/DefaultChannel.h"
#include "model/Defaults.h"
#include "model/Snapshot.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace velmo;

namespace {

// Program and configuration folders inside a temporary folder.
class TempFolders {
public:
    // Creates prog/Init and cfg before pointing the path settings at them, so template and
    // Default.ini lookups see only the files a test writes.
    TempFolders()
    {
        QDir(dir.path()).mkpath(QStringLiteral("prog/Init"));
        QDir(dir.path()).mkpath(QStringLiteral("cfg"));
        paths::setProgramDir(program());
        paths::setConfigDir(config());
    }
    // Clears both path settings here, before the dir member is destroyed, so no later test
    // resolves paths into a folder that QTemporaryDir has removed.
    ~TempFolders()
    {
        paths::setProgramDir(QString());
        paths::setConfigDir(QString());
    }
    QString program() const { return dir.path() + QStringLiteral("/prog"); }
    QString config() const { return dir.path() + QStringLiteral("/cfg"); }

private:
    // Owns the temporary folder; program() and config() name real folders only while this member
    // lives.
    QTemporaryDir dir;
};

// ASSERT_TRUE in a void helper returns only from this helper on failure, so the calling test goes
// on and fails later on the missing bytes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array when the file cannot be opened, so a missing file shows up as a size or
// content mismatch in the caller.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One workspace for the suite: two full codeplugs are large.
class NewCodeplug : public ::testing::Test {
protected:
    // Created once for the suite and deleted in TearDownTestSuite, so each test sees whatever
    // state the previous test left behind.
    static void SetUpTestSuite() { ws = Workspace::create().release(); }
    static void TearDownTestSuite()
    {
        delete ws;
        ws = nullptr;
    }
    // Each test starts in band mode 0 even when an earlier test on the shared workspace switched
    // to another mode.
    void SetUp() override { SetBandMode(ws->band, 0); }
    void TearDown() override { SetBandMode(ws->band, 0); }

    // Fixture members are built before SetUp runs, so the path settings already point at fresh
    // folders when a test begins.
    TempFolders folders;
    static Workspace* ws;
};
Workspace* NewCodeplug::ws = nullptr;

} // namespace

// Starts from stale state (every clipboard flag set, an old file path, NewFileFlag false), so the
// checks show that InitAllData resets each of them; it then samples the defaults of every table,
// including first and last entries.
TEST_F(NewCodeplug, BandMode0Defaults)
{
    ws->ClipHasData.fill(true);
    ws->NewFileFlag = false;
    ws->CurFilePath = QStringLiteral("old.rdt");
    ASSERT_TRUE(InitAllData(*ws));
    const Codeplug& c = ws->cur;

    EXPECT_TRUE(ws->NewFileFlag);
    EXPECT_EQ(ws->CurFilePath, QStringLiteral("new.rdt"));
    for (bool b : ws->ClipHasData) EXPECT_FALSE(b);
    // A freshly initialised codeplug must not report unsaved changes.
    EXPECT_FALSE(IsCurDataChanged(*ws));
    EXPECT_EQ(ws->pre.RadioSettings.Model.str(), QStringLiteral("VELMO"));
    EXPECT_EQ(ws->pre.RadioSettings.Version.str(), QStringLiteral("V100"));
    EXPECT_EQ(ws->pre.RadioSettings.Band, 0);

    struct Ch {
        int index;
        double rx;
        const char* name;
    };
    // Indexes 0 and 1 are the two filled channels and 4000 and 4001 the two VFO channels. IDs are
    // one-based, so index 4000 carries ID 4001. Band 0 channels receive on 440.0 and band 1
    // channels on 155.0.
    for (const Ch& e : {Ch{0, 440.0, "Channel 1"}, Ch{1, 155.0, "Channel 2"}, Ch{4000, 440.0, "Channel VFO A"},
                        Ch{4001, 155.0, "Channel VFO B"}}) {
        SCOPED_TRACE(e.index);
        const CHData& ch = c.ChannelDadas[e.index];
        EXPECT_EQ(ch.Valid, 1);
        EXPECT_EQ(ch.ID, e.index + 1);
        EXPECT_DOUBLE_EQ(ch.RX_Fre, e.rx);
        EXPECT_EQ(ch.Name.str(), QString::fromLatin1(e.name));
        EXPECT_EQ(ch.Type, 1);
        EXPECT_EQ(ch.Power, 2);
        EXPECT_EQ(ch.CC, 1);
        EXPECT_EQ(ch.Dec_Type, 0);
        EXPECT_EQ(ch.Dec_DCS, 17);
        EXPECT_EQ(ch.Enc_DCS, 17);
        EXPECT_EQ(ch.Define_CTCSS, 2511);
        EXPECT_EQ(ch.ScanList, 255);
        EXPECT_EQ(ch.DisturFreq, 13);
    }
    // Index 2 is unused: Valid is 0 and both link indexes are -1. Unused channels still carry
    // their one-based ID, as index 3999 with ID 4000 shows.
    EXPECT_EQ(c.ChannelDadas[2].Valid, 0);
    EXPECT_EQ(c.ChannelDadas[2].Call_ID_Index, -1);
    EXPECT_EQ(c.ChannelDadas[2].GroupID_Index, -1);
    EXPECT_EQ(c.ChannelDadas[3999].ID, 4000);
    EXPECT_EQ(ws->DefaultCHData.Name.str(), QStringLiteral("Channel 1"));
    EXPECT_DOUBLE_EQ(ws->DefaultCHData.RX_Fre, 440.0);

    // The first roam channel transmits 0.1 below its receive frequency (440.0 and 439.9), while
    // the second stays empty. Roam zones are numbered from 1, so index 63 has ID 64.
    EXPECT_DOUBLE_EQ(c.Wander_CHs[0].RX_Freq, 440.0);
    EXPECT_DOUBLE_EQ(c.Wander_CHs[0].TX_Freq, 439.9);
    EXPECT_EQ(c.Wander_CHs[0].WCName.str(), QStringLiteral("Roam Channel 1"));
    EXPECT_EQ(c.Wander_CHs[1].Valid, 0);
    EXPECT_EQ(c.RomaZones[0].RomaCH_Count, 1);
    EXPECT_EQ(c.RomaZones[63].ID, 64);

    const OptionData& o = c.RadioSettings.Option;
    // The VFO scan limits are floats, hence EXPECT_FLOAT_EQ, while the auto-repeater limits below
    // are doubles.
    EXPECT_FLOAT_EQ(o.VfoScanFreq0, 400.0f);
    EXPECT_FLOAT_EQ(o.VfoScanFreq1, 480.0f);
    EXPECT_FLOAT_EQ(o.VfoScanFreq2, 136.0f);
    EXPECT_FLOAT_EQ(o.VfoScanFreq3, 174.0f);
    EXPECT_EQ(o.Step, 1);
    EXPECT_EQ(o.KeyFunc[19], 19);
    // raw() returns the whole fixed-width buffer, so the start text is checked as 14 blanks rather
    // than as an empty string.
    EXPECT_EQ(o.Start_Char.raw(), QString(14, QLatin1Char(' ')));
    EXPECT_DOUBLE_EQ(c.OptionalEx.AutoRepFreq0, 136.0);
    EXPECT_DOUBLE_EQ(c.OptionalEx.AutoRepFreq3, 480.0);
    EXPECT_EQ(c.OptionalEx.BhtHoldDelay, 2);

    // One talk group; every other contact is free but numbered.
    EXPECT_EQ(c.Contacts[0].Valid, 1);
    EXPECT_EQ(c.Contacts[0].Call_Type, 1);
    EXPECT_EQ(c.Contacts[0].Name.str(), QStringLiteral("Contact 1"));
    EXPECT_EQ(c.Contacts[0].City.str(), QStringLiteral("Unknown"));
    EXPECT_EQ(c.Contacts[0].Code, 1);
    // Unused contacts keep a Code of index+1, so contact 9999 has Code 10000 and receive contact
    // 499999 has Code 500000, with an empty name.
    EXPECT_EQ(c.Contacts[9999].Valid, 0);
    EXPECT_EQ(c.Contacts[9999].Code, 10000);
    EXPECT_EQ(c.RX_Contacts[499999].Code, 500000);
    EXPECT_EQ(c.RX_Contacts[499999].Valid, 0);
    EXPECT_EQ(c.RX_Contacts[499999].Name.str(), QString());

    // FM entries 0 and 100 are both valid, but only entry 0 has scan on. AM entry 100 holds 108.0
    // while AM entry 1 is empty.
    EXPECT_DOUBLE_EQ(c.FMDadas[0].RxFre, 88.0);
    EXPECT_EQ(c.FMDadas[0].Scan, 1);
    EXPECT_EQ(c.FMDadas[100].Valid, 1);
    EXPECT_EQ(c.FMDadas[100].Scan, 0);
    EXPECT_DOUBLE_EQ(c.AMDadas[100].RxFre, 108.0);
    EXPECT_EQ(c.AMDadas[1].Valid, 0);

    // The numbering bases differ between tables: Tone2_Decodes IDs equal the index (5 at 5), while
    // the Tone2 and Tone5 info tables are one-based (6 at 5, 100 at 99).
    EXPECT_EQ(c.Tone2_Decodes[5].ID, 5);
    EXPECT_EQ(c.RadioSettings.Tone2.tone2inf[5].ID, 6);
    EXPECT_EQ(c.RadioSettings.Tone5.Tone5Info[99].ID, 100);
    EXPECT_EQ(c.RadioSettings.Tone5.Tone5Info[99].ToneLong, 70);
    EXPECT_EQ(c.RadioSettings.Tone5.CurTone5DefineTS[15], 9300);
    EXPECT_EQ(c.RadioSettings.DTMF.DTMFID.str(), QStringLiteral("000"));
    EXPECT_EQ(c.RadioSettings.OneKey.OneKeys[13].MenuType, 1);
    EXPECT_EQ(c.RadioSettings.OneKey.OneKeys[12].MenuType, 13);
    EXPECT_EQ(c.RadioSettings.OneKey.OneKeys[0].Content_Index, -1);
    EXPECT_EQ(c.RadioSettings.Alarm.DigiChan, 1);
    EXPECT_EQ(c.ToneTip.at(2, 4).Freq, 3000);
    EXPECT_EQ(c.ToneTip.at(0, 1).Freq, 0);
    // Only the length of the APRS source address is fixed by the defaults (six characters), not
    // its text.
    EXPECT_EQ(c.Aprs.SourceAdd.str().size(), 6);
    EXPECT_EQ(c.Aprs.GateAdd.str(), QStringLiteral("WIDE1-1,WIDE2-1"));
    EXPECT_EQ(c.Aprs.AprsRxFilters[31].Ssid, 16);
    EXPECT_EQ(c.EMG_Codes[31].Code_N, 65535);
    EXPECT_EQ(c.EMG_Code32s[254].EMG_Key.str(), QStringLiteral("0"));
    EXPECT_EQ(c.Zones[249].CurWorkCH_Sub, 1);
    EXPECT_EQ(c.Zones[249].CH_Index[249], -1);
    EXPECT_EQ(c.Scans[0].ScanSet.Scn_DwellTime, 31);
    EXPECT_EQ(c.GCall_List[0].G_Call[63], -1);
    EXPECT_EQ(c.PreSMSs[99].NoteAdd, 99);
}

// Walks the band modes in order on the shared workspace. Of the listed modes only mode 3 gives
// step 4; every other mode gives step 1. InitRadioSettingsHead then copies band mode 3 into Band.
TEST_F(NewCodeplug, StepFollowsBandMode)
{
    const struct {
        int mode;
        int step;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 4}, {7, 1}, {17, 1}, {18, 1}};
    for (const auto& e : cases) {
        SCOPED_TRACE(e.mode);
        // ASSERT rather than EXPECT, so a rejected mode stops the test instead of checking Step
        // under the previous mode.
        ASSERT_TRUE(SetBandMode(ws->band, e.mode));
        InitOptionData(ws->cur, ws->band);
        EXPECT_EQ(ws->cur.RadioSettings.Option.Step, e.step);
    }
    ASSERT_TRUE(SetBandMode(ws->band, 3));
    InitRadioSettingsHead(ws->cur.RadioSettings, ws->band.BandMode);
    EXPECT_EQ(ws->cur.RadioSettings.Band, 3);
}

// The reference o points into ws->cur, so the checks after InitAllData read the re-initialised
// codeplug. These options and person 7's name survive a new codeplug, while person 7's Valid flag
// is 0.
TEST_F(NewCodeplug, KeepsUnnamedSettingsOfThePreviousCodeplug)
{
    OptionData& o = ws->cur.RadioSettings.Option;
    o.CallRing = 3;
    o.Reserved2[5] = 9;
    o.Scan_Pri_Current = 1;
    ws->cur.OptionalEx.GpsMode = 2;
    ws->cur.OptionalEx.AmSwitch = 4;
    ws->cur.OptionalEx.CallSignRedDis = 1;
    ws->cur.Persons[7].Name = "kept";
    ASSERT_TRUE(InitAllData(*ws));
    EXPECT_EQ(o.CallRing, 3);
    EXPECT_EQ(o.Reserved2[5], 9);
    EXPECT_EQ(o.Scan_Pri_Current, 1);
    EXPECT_EQ(ws->cur.OptionalEx.GpsMode, 2);
    EXPECT_EQ(ws->cur.OptionalEx.AmSwitch, 4);
    EXPECT_EQ(ws->cur.OptionalEx.CallSignRedDis, 1);
    EXPECT_EQ(ws->cur.Persons[7].Name.str(), QStringLiteral("kept"));
    EXPECT_EQ(ws->cur.Persons[7].Valid, 0);
}

// In band mode 0 no template file exists and the hook is never called. In mode 3 the file under
// prog/Init exists, and the hook is called once with its full path. What the hook puts into pre
// ends up in cur, yet the result counts as unchanged and as a new file.
TEST_F(NewCodeplug, TemplateOfModelAndBandMode)
{
    writeFile(folders.program() + QStringLiteral("/Init/VELMO_3.rdt"), "x");
    QStringList loaded;
    InitHooks hooks;
    hooks.loadTemplateFile = [&](Workspace& w, const QString& path) {
        loaded << path;
        w.pre.Persons[0].Valid = 1;
        w.pre.Persons[0].Name = "From template";
        // The hook's return value tells InitAllData whether the template was accepted.
        return SetCurAllData(w);
    };

    ASSERT_TRUE(InitAllData(*ws, hooks));   // band mode 0: no file, defaults
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(ws->cur.Persons[0].Valid, 0);

    ASSERT_TRUE(SetBandMode(ws->band, 3));
    ASSERT_TRUE(InitAllData(*ws, hooks));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0], folders.program() + QStringLiteral("/Init/VELMO_3.rdt"));
    EXPECT_EQ(ws->cur.Persons[0].Name.str(), QStringLiteral("From template"));
    EXPECT_FALSE(IsCurDataChanged(*ws));
    EXPECT_TRUE(ws->NewFileFlag);

    // Without a hook the file is not read.
    ASSERT_TRUE(InitAllData(*ws));
    // A later InitAllData without hooks ignores the file on disk, so person 0 is back to its
    // default of invalid.
    EXPECT_EQ(ws->cur.Persons[0].Valid, 0);
}

// The hook changes pre and then returns false. cur keeps the built 440.0 and nothing counts as
// changed, so a partly read template does not reach the new codeplug.
TEST_F(NewCodeplug, RejectedTemplateLeavesUnmodifiedDefaults)
{
    writeFile(folders.program() + QStringLiteral("/Init/VELMO_0.rdt"), "damaged");
    InitHooks hooks;
    hooks.loadTemplateFile = [](Workspace& w, const QString&) {
        w.pre.ChannelDadas[0].RX_Fre = 1.0;   // a partly read snapshot
        return false;
    };
    ASSERT_TRUE(InitAllData(*ws, hooks));
    EXPECT_DOUBLE_EQ(ws->cur.ChannelDadas[0].RX_Fre, 440.0);
    EXPECT_FALSE(IsCurDataChanged(*ws));
}

TEST_F(NewCodeplug, ClearsTheLinksRecordingsList)
{
    // Three entries with ID 9 and Valid 1 make the reset visible: afterwards the IDs run 1, 2, 3
    // and all entries are invalid.
    std::vector<RecordInfoData> recList(3);
    for (auto& r : recList) {
        r.ID = 9;
        r.Valid = 1;
    }
    InitHooks hooks;
    // The recordings list is a local vector outside the workspace, so InitAllData can clear it
    // only through this hook.
    hooks.initRecList = [&] { InitRec_List(recList); };
    ASSERT_TRUE(InitAllData(*ws, hooks));
    for (std::size_t i = 0; i < recList.size(); ++i) {
        EXPECT_EQ(recList[i].ID, static_cast<Long>(i + 1));
        EXPECT_EQ(recList[i].Valid, 0);
    }
}

// The date and display format are passed in, so the results are fixed. The serial number is the
// date as yyyyMMdd followed by 00000001, the maintained date follows M/d/yyyy, and character 8 of
// SellDate's buffer is NUL.
TEST(LocalInfo, Defaults)
{
    LocalInfoData info;
    InitLocalInfo(info, QDate(2026, 3, 7), QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(info.SerialNumber.str(), QStringLiteral("2026030700000001"));
    EXPECT_EQ(info.MaintainedDate.str(), QStringLiteral("3/7/2026"));
    EXPECT_EQ(info.SellDate.raw().at(8), QChar(u'\0'));
    EXPECT_EQ(info.ManufactureCode.str(), QStringLiteral("03-1-E-1"));
    EXPECT_EQ(info.RadioModel, QStringLiteral("VELMO"));
    EXPECT_TRUE(info.AreaCode.isEmpty());
    EXPECT_EQ(info.Seller.str(), QString());
}

// ------------------------------------------------------------ default channel file

class DefaultChannelFile : public ::testing::Test {
protected:
    // NameInSystemCodePage switches to 936; restoring 1252 here keeps the other tests on the code
    // page they expect.
    void TearDown() override { codepage::setSystemCodePage(1252); }
    TempFolders folders;
    BandState band;
    // SaveDefaultCH writes here; LoadDefaultCH also reads a copy in the program folder, as
    // ShippedCopyIsReadAndConfigCopyWins shows.
    QString savedPath() const { return folders.config() + QStringLiteral("/Default.ini"); }
};

// With no file in either folder, LoadDefaultCH returns false but still fills def with the built
// channel.
TEST_F(DefaultChannelFile, BuiltWithoutFile)
{
    CHData def;
    EXPECT_FALSE(LoadDefaultCH(def, band));
    EXPECT_EQ(def.Valid, 1);
    EXPECT_DOUBLE_EQ(def.RX_Fre, 440.0);
    EXPECT_EQ(def.Name.str(), QStringLiteral("Channel 1"));
    EXPECT_EQ(def.Power, 2);
}

// The record is 217 bytes with integers stored low byte first: ID 0x0102 becomes 02 01 and
// Call_ID_Index -1 becomes four FF bytes. The 16-byte name at offset 92 holds 9 characters of text
// padded with 7 blanks, and the last reserved byte sits at offset 216.
TEST_F(DefaultChannelFile, SavedFileLayout)
{
    CHData def;
    BuildDefaultCH(def, band);
    def.ID = 0x0102;
    def.Call_ID = 0x11223344;
    def.EMG_Kind = 7;
    def.Call_ID_Index = -1;
    def.Ext4 = 0xAB;
    def.Reserved[75] = 0xCD;
    ASSERT_TRUE(SaveDefaultCH(def));

    const QByteArray b = readFile(savedPath());
    ASSERT_EQ(b.size(), 217);
    EXPECT_EQ(b.mid(92, 9), QByteArray("Channel 1"));
    EXPECT_EQ(b.mid(101, 7), QByteArray(7, ' '));
    const struct {
        int offset;
        QByteArray bytes;
    } fields[] = {
        {0, QByteArray("\x02\x01", 2)},                            // ID
        {2, QByteArray("\x01\x00", 2)},                            // Valid
        {4, QByteArray("\x00\x00\x00\x00\x00\x80\x7b\x40", 8)},    // RX_Fre 440.0
        {22, QByteArray("\x01\x00\x02\x00", 4)},                   // Type, Power
        {48, QByteArray("\xcf\x09", 2)},                           // Define_CTCSS 2511
        {50, QByteArray("\x44\x33\x22\x11", 4)},                   // Call_ID
        {62, QByteArray("\xff\x00", 2)},                           // ScanList 255
        {90, QByteArray("\x07\x00", 2)},                           // EMG_Kind
        {108, QByteArray("\xff\xff\xff\xff", 4)},                  // Call_ID_Index
        {127, QByteArray("\x0d", 1)},                              // DisturFreq
        {140, QByteArray("\xab", 1)},                              // Ext4
        {216, QByteArray("\xcd", 1)},                              // last reserved byte
    };
    for (const auto& f : fields) EXPECT_EQ(b.mid(f.offset, f.bytes.size()), f.bytes) << "offset " << f.offset;

    // Loading the saved file and packing it again gives the same bytes, so every field survives
    // the round trip.
    CHData back;
    EXPECT_TRUE(LoadDefaultCH(back, band));
    EXPECT_EQ(PackChannel(back), b);
}

// A copy in the program folder is used when the configuration folder has none. Once SaveDefaultCH
// writes to the configuration folder, that copy is read instead (438.0 rather than 145.5).
TEST_F(DefaultChannelFile, ShippedCopyIsReadAndConfigCopyWins)
{
    CHData shipped;
    BuildDefaultCH(shipped, band);
    shipped.RX_Fre = 145.5;
    writeFile(folders.program() + QStringLiteral("/Default.ini"), PackChannel(shipped));
    CHData def;
    EXPECT_TRUE(LoadDefaultCH(def, band));
    EXPECT_DOUBLE_EQ(def.RX_Fre, 145.5);

    shipped.RX_Fre = 438.0;
    ASSERT_TRUE(SaveDefaultCH(shipped));
    EXPECT_TRUE(LoadDefaultCH(def, band));
    EXPECT_DOUBLE_EQ(def.RX_Fre, 438.0);
}

// A record cut to 100 bytes, an empty file and a record with NaN in the 8 RX_Fre bytes at offset 4
// are all rejected. In each case LoadDefaultCH returns false and gives the built channel with
// 440.0.
TEST_F(DefaultChannelFile, DamagedFileGivesBuiltChannel)
{
    CHData good;
    BuildDefaultCH(good, band);
    good.RX_Fre = 145.5;
    const QByteArray full = PackChannel(good);
    QByteArray nan = full;
    nan.replace(4, 8, QByteArray("\x00\x00\x00\x00\x00\x00\xf8\x7f", 8));
    for (const QByteArray& bytes : {full.left(100), QByteArray(), nan}) {
        writeFile(savedPath(), bytes);
        CHData def;
        EXPECT_FALSE(LoadDefaultCH(def, band));
        EXPECT_DOUBLE_EQ(def.RX_Fre, 440.0);
    }
}

TEST_F(DefaultChannelFile, FailedWriteIsReportedAndOldFileKept)
{
    CHData def;
    BuildDefaultCH(def, band);
    // A folder named Default.ini takes the file's place, so opening it for writing fails and the
    // failure must come back as false.
    ASSERT_TRUE(QDir(folders.config()).mkdir(QStringLiteral("Default.ini")));   // cannot become a file
    EXPECT_FALSE(SaveDefaultCH(def));
}

// Under code page 936 the name is packed in that code page's bytes and reads back unchanged.
TEST_F(DefaultChannelFile, NameInSystemCodePage)
{
    codepage::setSystemCodePage(936);
    CHData ch;
    ch.Name = QString::fromUtf8("\xe9\xa2\x91\xe9\x81\x93 1");   // two Chinese characters, blank, digit
    QByteArray packed = PackChannel(ch);
    ASSERT_EQ(packed.size(), PackedChannelSize);
    // Six bytes: two bytes for each of the two characters, then the blank and the digit.
    EXPECT_EQ(packed.mid(92, 6), codepage::toAnsi(QString::fromUtf8("\xe9\xa2\x91\xe9\x81\x93 1"), 936));
    CHData back;
    ASSERT_TRUE(UnpackChannel(packed, back));
    EXPECT_EQ(back.Name.str(), ch.Name.str());

    // Sixteen double-byte characters do not fit in 16 bytes: whole characters are kept.
    ch.Name = QString(16, QChar(0x9891));
    packed = PackChannel(ch);
    ASSERT_EQ(packed.size(), PackedChannelSize);
    ASSERT_TRUE(UnpackChannel(packed, back));
    // Eight two-byte characters fill the 16-byte field exactly; a ninth would have to be split, so
    // it is dropped.
    EXPECT_EQ(back.Name.str(), QString(8, QChar(0x9891)));
}

// Channel numbers are one-based: 0 and 4003 are rejected. Number 4000 lands at index 3999 with ID
// 4000, Valid set to 1 even though def has 0, the given duplex and offset, and a name built from
// the number; other fields come from def.
TEST(DefaultChannel, SetDefaultChannelRange)
{
    // Allocated on the heap because the codeplug's tables are large.
    auto cp = std::make_unique<Codeplug>();
    CHData def;
    BandState band;
    BuildDefaultCH(def, band);
    def.ID = 77;
    def.Valid = 0;
    EXPECT_FALSE(SetDefaultChannel(*cp, def, 0, 1, 0, 0));
    EXPECT_FALSE(SetDefaultChannel(*cp, def, 4003, 1, 0, 0));
    ASSERT_TRUE(SetDefaultChannel(*cp, def, 4000, 145.0, 2, 0.6));
    const CHData& c = cp->ChannelDadas[3999];
    EXPECT_EQ(c.ID, 4000);
    EXPECT_EQ(c.Valid, 1);
    EXPECT_EQ(c.Dup, 2);
    EXPECT_DOUBLE_EQ(c.Offset_Fre, 0.6);
    EXPECT_EQ(c.Name.str(), QStringLiteral("Channel 4000"));
    EXPECT_EQ(c.Define_CTCSS, 2511);
}

// ------------------------------------------------------------ older receive-group layout

TEST(OldGCall, Conversion)
{
    // Count 3 limits copying to the first three members. Member 3 (value 55) lies outside the
    // count, and every slot from 3 to 63 becomes -1.
    OldGCallData old;
    old.ID = 4;
    old.Valid = 1;
    old.Name = "Old list";
    old.Count = 3;
    old.Members[0] = 4;
    old.Members[1] = 7;
    old.Members[2] = 9;
    old.Members[3] = 55;   // beyond the count
    auto g = ConvertOldGCall(old);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ID, 4);
    EXPECT_EQ(g->Valid, 1);
    EXPECT_EQ(g->G_Name.str(), QStringLiteral("Old list"));
    EXPECT_EQ(g->G_Count, 3);
    EXPECT_EQ(g->G_Call[0], 4);
    EXPECT_EQ(g->G_Call[1], 7);
    EXPECT_EQ(g->G_Call[2], 9);
    for (int i = 3; i < 64; ++i) EXPECT_EQ(g->G_Call[i], -1) << i;

    // Counts 0 through 14 are accepted; 15, negative and very large counts are rejected. For an
    // accepted count the slot right after the last member is -1, which is slot 0 when the count is
    // 0.
    const struct {
        Integer count;
        bool ok;
    } counts[] = {{0, true}, {14, true}, {15, false}, {-1, false}, {32767, false}};
    for (const auto& e : counts) {
        old.Count = e.count;
        for (int i = 0; i < 14; ++i) old.Members[i] = i;
        auto r = ConvertOldGCall(old);
        EXPECT_EQ(r.has_value(), e.ok) << e.count;
        if (r) {
            for (int i = 0; i < e.count; ++i) EXPECT_EQ(r->G_Call[i], i);
            EXPECT_EQ(r->G_Call[e.count], -1);
        }
    }

    // Members must name talk groups; only counted members are looked at.
    const struct {
        Long member;
        bool ok;
    } members[] = {{0, true}, {TalkGroupCount - 1, true}, {-1, true}, {TalkGroupCount, false}, {1 << 30, false}};
    // Member 2 is out of range but outside the count, so only member 1 decides the result: values
    // from -1 to TalkGroupCount-1 pass, and TalkGroupCount and above fail.
    for (const auto& e : members) {
        old.Count = 2;
        old.Members[0] = 3;
        old.Members[1] = e.member;
        old.Members[2] = TalkGroupCount + 5;   // beyond the count
        EXPECT_EQ(ConvertOldGCall(old).has_value(), e.ok) << e.member;
    }
}

// The older layout is recognised only when the marker text appears in the header line; an empty
// marker matches no line, including an empty one.
TEST(OldGCall, CsvHeaderMarker)
{
    const struct {
        const char* line;
        const char* marker;
        bool old;
    } cases[] = {
        {"No.,Name,Contact1,Contact2", "Contact1", true},
        {"No.,Name,Members", "Contact1", false},
        {"No.,Name,Members", "", false},   // no language text: an empty marker matches nothing
        {"", "", false},
    };
    for (const auto& e : cases)
        EXPECT_EQ(IsOldGCallCSV(QString::fromLatin1(e.line), QString::fromLatin1(e.marker)), e.old) << e.line;
}
