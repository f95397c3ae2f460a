// The legacy .dcf import: composed files (tests/support/DcfWriter.h) opened through the
// .dcf path and through File > Open, into this radio's codeplug by way of the KESTRI
// tree; damaged files refused with the workspace as it was.
#include "model/Snapshot.h"
#include "storage/RdtFile.h"
#include "storage/legacy/DcfImport.h"
#include "tests/support/DcfWriter.h"
#include "tests/support/TempWorkspace.h"
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace velmo;
using fixtures::DcfFile;

namespace {

// Describes a file for ComposeDcf. Records are given out of order with numbers, and number n lands
// at index n - 1: channel 3 goes to ChannelDadas[2] and channel 1 to ChannelDadas[0].
DcfFile sample()
{
    DcfFile f;
    f.band = 2;
    // The side keys are 1 to 10, which expectSample reads back as KeyFunc[0] == 1 and KeyFunc[9]
    // == 10.
    for (int k = 0; k < 10; ++k) f.sideKeys[k] = static_cast<std::uint8_t>(k + 1);
    f.msgRing = 1;
    f.startChar = "Hello";
    f.aprsTxFreq = 144.39;
    f.vfoScan0 = 145.525f;
    f.hotKey0MenuType = 7;
    // Stored out of order: number 3 first, then 1.
    f.channels = {{3, 438.5, "Third", 2, 1}, {1, 145.2375, "First", 0, 0}};
    f.persons = {{1, 1000000, 3, "Me"}};
    f.scans = {{1, "Scan", 5, 0}};
    // Talk groups 7 and 1 land in Contacts[6] and Contacts[0], so Contacts[1] stays unused.
    f.talkGroups = {{7, 9007, 1, "TG7"}, {1, 9001, 1, "TG1"}};
    f.contacts = {{1, 2300001, 0, "Alice", "Town"}, {5, 2300005, 0, "Bob"}};
    f.friends = {1};                     // the second record stored: number 5
    // Group list 2 goes to GCall_List[1], and its second member is 6.
    f.gcalls = {{2, "Group list", {0, 6}}};
    f.gps = "GPS";
    f.ranges[0] = 144;
    // ranges[3] of 450 is the value that raises the damage notice in the first test.
    f.ranges[3] = 450;
    f.latiDegree = 40;
    f.longtiDegree = 8;
    f.digiUpId = 77;
    f.startChUse = 1;
    return f;
}

class DcfImport : public fixtures::TempWorkspaceTest {
protected:
    // Composes the bytes, then opens them through the byte overload so that both paths share one
    // entry point.
    rdt::FileResult open(const DcfFile& f) { return open(fixtures::ToQByteArray(fixtures::ComposeDcf(f))); }
    rdt::FileResult open(const QByteArray& bytes) { return legacy::OpenDcfFile(*ws, bytes, true); }

    // What the sample gives in the codeplug.
    void expectSample(const char* what)
    {
        // Each check carries the form's label, so a failure shows which contact form broke.
        const Codeplug& c = ws->cur;
        EXPECT_EQ(ws->band.BandMode, 2) << what;
        EXPECT_EQ(c.ChannelDadas[2].Name.str(), QStringLiteral("Third")) << what;
        EXPECT_DOUBLE_EQ(c.ChannelDadas[2].RX_Fre, 438.5) << what;
        EXPECT_EQ(c.ChannelDadas[0].Name.str(), QStringLiteral("First")) << what;
        // Channel 2 was never in the file and stays unused.
        EXPECT_EQ(c.ChannelDadas[1].Valid, 0) << what;
        EXPECT_EQ(c.Persons[0].Code, 1000000) << what;
        EXPECT_EQ(c.Persons[0].Name.str(), QStringLiteral("Me")) << what;
        EXPECT_EQ(c.Contacts[6].Code, 9007) << what;
        EXPECT_EQ(c.Contacts[6].Name.str(), QStringLiteral("TG7")) << what;
        EXPECT_EQ(c.Contacts[0].Code, 9001) << what;
        EXPECT_EQ(c.Contacts[1].Valid, 0) << what;
        EXPECT_EQ(c.RX_Contacts[0].City.str(), QStringLiteral("Town")) << what;
        EXPECT_EQ(c.RX_Contacts[4].Name.str(), QStringLiteral("Bob")) << what;
        EXPECT_EQ(c.RX_Contacts[4].MyFriend, 1) << what;
        EXPECT_EQ(c.RX_Contacts[0].MyFriend, 0) << what;
        EXPECT_EQ(c.GCall_List[1].G_Name.str(), QStringLiteral("Group list")) << what;
        EXPECT_EQ(c.GCall_List[1].G_Call[1], 6) << what;
        EXPECT_EQ(c.GpsExampleText.str(), QStringLiteral("GPS")) << what;
        EXPECT_EQ(c.RadioSettings.Option.KeyFunc[0], 1) << what;
        EXPECT_EQ(c.RadioSettings.Option.KeyFunc[9], 10) << what;
        EXPECT_EQ(c.RadioSettings.Option.Start_Char.str(), QStringLiteral("Hello")) << what;
        EXPECT_EQ(c.RadioSettings.OneKey.OneKeys[0].MenuType, 7) << what;
    }
};

TEST_F(DcfImport, OptimisedFilesInEveryContactForm)
{
    struct {
        const char* what;
        std::uint8_t packed;
        bool earlier;
    } forms[] = {{"packed", 1, false}, {"records of 172 bytes", 0, false}, {"earlier export", 0, true},
                 {"earlier export, packed", 1, true}};
    for (const auto& form : forms) {
        DcfFile f = sample();
        // Talk groups and contacts always use the same form here.
        f.packedTalkGroups = f.packedContacts = form.packed;
        f.earlierExport = form.earlier;
        const auto r = open(f);
        ASSERT_TRUE(r.ok) << form.what << " " << r.detail.toStdString();
        // The sample's offset of 450 MHz is more than the codeplug file holds: brought into
        // range, listed, and the notice shown in place of the plain message.
        EXPECT_EQ(r.messageKey, rdt::TextDamageReadOver);
        EXPECT_EQ(r.damage, QStringList{QStringLiteral("auto-repeater offsets: entry 4: value 450 brought to 167.77215")});
        expectSample(form.what);
        // The codeplug now is what was loaded.
        EXPECT_FALSE(IsCurDataChanged(*ws)) << form.what;
    }
}

TEST_F(DcfImport, ScanPriorityChannelsByTheFlag)
{
    // Flag 0: a stored priority channel above 0 is one lower than this radio counts.
    struct {
        std::uint8_t flag;
        int stored, expected;
    } cases[] = {{0, 5, 6}, {0, 0, 0}, {1, 5, 5}, {2, 5, 5}};
    for (const auto& c : cases) {
        DcfFile f = sample();
        f.scanPriCurrent = c.flag;
        // Both priority fields get the same stored value, and both are checked.
        f.scans = {{1, "Scan", c.stored, c.stored}};
        ASSERT_TRUE(open(f).ok);
        EXPECT_EQ(ws->cur.Scans[0].ScanSet.Scn_PriorityCH1, c.expected) << int(c.flag) << " " << c.stored;
        EXPECT_EQ(ws->cur.Scans[0].ScanSet.Scn_PriorityCH2, c.expected) << int(c.flag) << " " << c.stored;
    }
}

TEST_F(DcfImport, OlderGroupListsAndTheOlderHeader)
{
    DcfFile f = sample();
    f.groupCallExt = 0;                  // 82-byte group lists
    ASSERT_TRUE(open(f).ok);
    EXPECT_EQ(ws->cur.GCall_List[1].G_Call[1], 6);
    // With the older lists, a member slot past the stored ones reads as -1.
    EXPECT_EQ(ws->cur.GCall_List[1].G_Call[2], -1);

    // A file of exactly 33,032,348 bytes has the 13,042-byte header; one byte less is
    // read with the 12,642-byte header and is then damaged.
    f = sample();
    f.olderHeader = true;
    // Pads the packed data until the composed file is exactly 33,032,348 bytes long.
    f.packedPad = std::size_t(33032348) - fixtures::ComposeDcf(f).size();
    const auto bytes = fixtures::ComposeDcf(f);
    ASSERT_EQ(bytes.size(), std::size_t(33032348));
    const auto r = open(fixtures::ToQByteArray(bytes));
    ASSERT_TRUE(r.ok) << r.detail.toStdString();
    expectSample("older header");
    f.packedPad -= 1;
    // Composed one byte shorter, the same content is refused.
    EXPECT_FALSE(open(f).ok);
}

TEST_F(DcfImport, EveryListWhole)
{
    DcfFile f = sample();
    // Every list is stored in full rather than optimised, and band is still read back.
    f.optimised = false;
    f.channels = {{3, 438.5, "Third"}};
    f.gcalls = {{2, "Old list", {4, 5}}};
    const auto r = open(f);
    ASSERT_TRUE(r.ok) << r.detail.toStdString();
    EXPECT_EQ(ws->cur.ChannelDadas[2].Name.str(), QStringLiteral("Third"));
    EXPECT_EQ(ws->cur.GCall_List[1].G_Name.str(), QStringLiteral("Old list"));
    EXPECT_EQ(ws->cur.GCall_List[1].G_Count, 2);
    EXPECT_EQ(ws->band.BandMode, 2);
    f.extraBytes = 1;
    // One byte beyond the expected length makes the whole file fail.
    EXPECT_FALSE(open(f).ok);
}

TEST_F(DcfImport, DamagedFilesLeaveEverythingAsItWas)
{
    // An unsaved edit in cur that must still be there after every refused open.
    ws->cur.ChannelDadas[5].Valid = 1;   // an unsaved edit
    const int band = ws->band.BandMode;
    const auto cur = std::make_unique<Codeplug>(ws->cur);
    const auto pre = std::make_unique<Codeplug>(ws->pre);
    struct Case {
        const char* what;
        void (*damage)(DcfFile&);
    } cases[] = {
        {"channel count 4003", [](DcfFile& f) { f.channelCountOverride = 4003; }},
        {"channel numbered 4003", [](DcfFile& f) { f.channels[0].number = 4003; }},
        {"packed length 0", [](DcfFile& f) { f.packedLengthOverride = 0; }},
        {"packed length 44,500,002", [](DcfFile& f) { f.packedLengthOverride = 44500002; }},
        {"packed length past the end", [](DcfFile& f) { f.packedLengthOverride = 1000000; }},
        {"contact numbered 200,001", [](DcfFile& f) { f.contacts[1].number = 200001; }},
        {"friend 200,000", [](DcfFile& f) { f.friends = {200000}; }},
        {"friend -1", [](DcfFile& f) { f.friends = {-1}; }},
        {"older group list of 15", [](DcfFile& f) {
             f.groupCallExt = 0;
             f.gcalls[0].members.assign(15, 1);
         }},
        {"a byte more", [](DcfFile& f) { f.extraBytes = 1; }},
        {"version V103", [](DcfFile& f) { f.version = "V103"; }},
        {"band 100", [](DcfFile& f) { f.band = 100; }},
    };
    for (const Case& c : cases) {
        DcfFile f = sample();
        c.damage(f);
        const auto r = open(f);
        // Band 100 is not a failure. After it, cur and pre are reset, so later cases still compare
        // against the saved copies.
        if (std::string(c.what) == "band 100") {
            // An unknown band code keeps the current one.
            ASSERT_TRUE(r.ok);
            EXPECT_EQ(ws->band.BandMode, band);
            ws->cur = *cur;
            ws->pre = *pre;
            continue;
        }
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.messageKey, rdt::TextFileError) << c.what;
        // A refused file leaves cur, pre and the band exactly as they were.
        EXPECT_FALSE(IsCurDataChanged(ws->cur, *cur)) << c.what;
        EXPECT_FALSE(IsCurDataChanged(ws->pre, *pre)) << c.what;
        EXPECT_EQ(ws->band.BandMode, band) << c.what;
    }
    // The header alone, and a file cut anywhere.
    const auto whole = fixtures::ComposeDcf(sample());
    // The file is cut at 14 bytes, at the end of the header, after the count block and one byte
    // before the end. Each cut must be refused with nothing changed.
    for (std::size_t n : {std::size_t(14), fixtures::dcf::Header, fixtures::dcf::Header + 400, whole.size() - 1}) {
        const auto r = open(QByteArray(reinterpret_cast<const char*>(whole.data()), static_cast<qsizetype>(n)));
        EXPECT_FALSE(r.ok) << n;
        EXPECT_FALSE(IsCurDataChanged(ws->cur, *cur)) << n;
    }
}

TEST_F(DcfImport, ThroughFileOpen)
{
    const QString path = dir.path() + QStringLiteral("/legacy.dcf");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(fixtures::ToQByteArray(fixtures::ComposeDcf(sample())));
    out.close();
    // The .dcf file goes through the general open, which asks for a message to be shown.
    const auto r = rdt::OpenDataFile(*ws, path, false);
    ASSERT_TRUE(r.ok) << r.detail.toStdString();
    EXPECT_TRUE(r.showMessage);
    // The opened path becomes the current file, and the workspace is not marked as a new file.
    EXPECT_EQ(ws->CurFilePath, path);
    EXPECT_FALSE(ws->NewFileFlag);
    expectSample("File > Open");

    DcfFile f = sample();
    f.version = "V103";
    QFile bad(path);
    bad.open(QIODevice::WriteOnly);
    bad.write(fixtures::ToQByteArray(fixtures::ComposeDcf(f)));
    bad.close();
    // The version check also refuses the file through File > Open, as a file error.
    EXPECT_EQ(rdt::OpenDataFile(*ws, path, false).messageKey, rdt::TextFileError);
}

} // namespace
