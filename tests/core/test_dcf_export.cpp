// Tools > Export of the legacy .dcf file: the bytes written, checked against the record
// tables of the .dcf file (tests/support/DumpWriter.h reads them by offset), the layout
// the .dcf import reads, and an export that fails or meets an existing file.
#include "model/Snapshot.h"
#include "storage/legacy/DcfExport.h"
#include "tests/support/DumpWriter.h"
#include "tests/support/TempWorkspace.h"
#include <QFile>
#include <QFileInfo>

using namespace velmo;
using namespace velmo::fixtures;

namespace {

// Sizes in bytes used to walk the exported file. The header is Header bytes long. It is followed
// by Counts bytes of 32-bit counts, 100 slots read at Header + 4 * k. Channel and Contact are the
// sizes of one unpacked channel record and one unpacked contact record.
constexpr std::size_t Header = 12642, Counts = 400, Channel = 214, Contact = 172;
// Offset inside the header of the option block, where the side keys and a double are checked.
constexpr std::size_t OptionPart = 9698;
// The sections after the contacts with no used record: codes, offsets, 2-tone decode,
// alert tones, GPS text.
constexpr std::size_t FixedTail = 32 * 8 + 250 * 8 + 16 * 53 + 120 + 32;
// Aprs and Start are the sizes of the last two blocks of the file, so tests find them by counting
// back from the end. Limits holds four 8-byte doubles. As a worked number, FixedTail above is 256
// + 2000 + 848 + 120 + 32 = 3256 bytes.
constexpr std::size_t Aprs = 145, Start = 106, Limits = 4 * 8;

// Each test gets a temporary directory and a workspace ws. The export always writes to one file
// inside that directory.
class DcfExport : public TempWorkspaceTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that dir exists before path is built from it.
        TempWorkspaceTest::SetUp();
        path = dir.path() + QStringLiteral("/out.dcf");
    }
    // Exports to path and returns the whole file as bytes. The checks fail the test on any error,
    // on a message other than success, or on any warning, so callers only read bytes from a clean
    // export.
    Bytes exported(bool packed)
    {
        const auto r = legacy::ExportToDcfFile(*ws, path, packed);
        EXPECT_TRUE(r.ok) << r.detail.toStdString();
        EXPECT_EQ(r.messageKey, legacy::TextExportFileOk);
        EXPECT_EQ(r.warningKey, 0);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray a = f.readAll();
        return Bytes(a.begin(), a.end());
    }
    // Marks every entry of these lists unused, so every count and record checked later comes only
    // from what the test sets. Lists not named here keep their contents.
    void clearLists()
    {
        for (auto& c : ws->cur.ChannelDadas) c.Valid = 0;
        for (auto& c : ws->cur.Persons) c.Valid = 0;
        for (auto& c : ws->cur.Zones) c.Valid = 0;
        for (auto& c : ws->cur.Scans) c.Valid = 0;
        for (auto& c : ws->cur.CBs) c.Valid = 0;
        for (auto& c : ws->cur.Contacts) c.Valid = 0;
        for (auto& c : ws->cur.RX_Contacts) c.Valid = 0;
        for (auto& c : ws->cur.PreSMSs) c.Valid = 0;
        for (auto& c : ws->cur.FMDadas) c.Valid = 0;
        for (auto& c : ws->cur.GCall_List) c.Valid = 0;
    }
    // Makes entry i used with ID i + 1 and a fixed receive frequency. For example, index 999 is
    // written with ID 1000 and index 4001 with ID 4002.
    void useChannel(int i, const char* name)
    {
        CHData& c = ws->cur.ChannelDadas[static_cast<std::size_t>(i)];
        c.Valid = 1;
        c.ID = static_cast<Integer>(i + 1);
        c.RX_Fre = 439.5;
        c.Name = name;
    }
    QString path;
};

} // namespace

TEST_F(DcfExport, ThreeChannelsAndTheHeader)
{
    clearLists();
    useChannel(0, "First");
    useChannel(999, "Thousand");
    useChannel(4001, "VFO B");
    // Both options are set to 0 before export, and the header bytes below are compared against
    // fixed values.
    ws->cur.RadioSettings.Option.Scan_Pri_Current = 0;
    ws->cur.RadioSettings.Option.File_Optimization = 0;
    const Bytes b = exported(false);

    // The file opens with the 7-byte signature, then the band mode as a 16-bit value at offset 8,
    // then the version text at offset 10.
    EXPECT_EQ(std::string(b.begin(), b.begin() + 7), "KESTRIN");
    EXPECT_EQ(std::string(b.begin() + 10, b.begin() + 14), "V102");
    EXPECT_EQ(get16(b, 8), ws->band.BandMode);
    EXPECT_EQ(b[9933], 1);
    EXPECT_EQ(b[9934], 1);
    EXPECT_EQ(b[9935], 0);
    EXPECT_EQ(b[9936], 0);
    EXPECT_EQ(b[9937], 1);
    // The ten side keys are 16-bit values two bytes apart, starting at OptionPart + 32. Each must
    // equal its own index.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(get16(b, OptionPart + 32 + 2 * k), k) << "side key " << k;
    EXPECT_EQ(getF64(b, OptionPart + 178), 445.0);

    // Count slot 0 holds the channel count of 3. Every other slot up to 99 must be 0, except slot
    // 17, which is not checked.
    EXPECT_EQ(get32(b, Header), 3);
    for (int k = 1; k < 100; ++k)
        if (k != 17) EXPECT_EQ(get32(b, Header + 4 * k), 0) << "count " << k;
    // The channel records follow the count block directly, in index order. Each starts with the
    // 16-bit ID, a 16-bit 1 at +2 and the receive frequency as a double at +4.
    const std::size_t ch = Header + Counts;
    const int ids[] = {1, 1000, 4002};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(get16(b, ch + Channel * k), ids[k]);
        EXPECT_EQ(get16(b, ch + Channel * k + 2), 1);
        EXPECT_EQ(getF64(b, ch + Channel * k + 4), 439.5);
    }
    // The second record starts at ch + 214, and its name field at +92 reads "Thousand".
    EXPECT_EQ(std::string(b.begin() + ch + Channel + 92, b.begin() + ch + Channel + 100), "Thousand");
    // Nothing else is used: the fixed sections, no friends, limits, APRS, start-up block.
    EXPECT_EQ(b.size(), ch + 3 * Channel + FixedTail + 4 + Limits + Aprs + Start);
    // After the channels and the fixed tail, a 4-byte friend count of 0 with no entries follows,
    // then the limits. BandRxLow[1] comes first and BandRxHigh[0] sits in the last of the four
    // slots.
    const std::size_t limits = ch + 3 * Channel + FixedTail + 4;
    EXPECT_EQ(getF64(b, limits), ws->band.BandRxLow[1]);
    EXPECT_EQ(getF64(b, limits + 24), ws->band.BandRxHigh[0]);
}

TEST_F(DcfExport, ContactsPackedForTheEnglishEditionElseAsImportRecords)
{
    clearLists();
    // Resets the entry, then fills it with ID i + 1 and code 1000 + i. Contacts[4] therefore gets
    // ID 5 and code 1004.
    auto contact = [&](auto& list, int i, const char* name, Integer callType, Byte myFriend) {
        ContactData& c = list[static_cast<std::size_t>(i)];
        c = ContactData{};
        c.ID = i + 1;
        c.Valid = 1;
        c.Call_Type = callType;
        c.Code = 1000 + i;
        c.Name = name;
        c.MyFriend = myFriend;
    };
    contact(ws->cur.Contacts, 4, "TG", 1, 0);
    contact(ws->cur.RX_Contacts, 0, "Ann", 0, 0);
    contact(ws->cur.RX_Contacts, 9, "Bob", 0, 1);
    // Grp has MyFriend set but is a group call, so the friend list below ends up with only Bob.
    contact(ws->cur.RX_Contacts, 20, "Grp", 1, 1);   // a group call is never a friend
    // Both forms are exported from the same workspace into the same path, and each export replaces
    // the file.
    for (bool packed : {true, false}) {
        const Bytes b = exported(packed);
        // These two header bytes follow the packed argument: 1 for packed and 0 otherwise.
        EXPECT_EQ(b[9935], packed ? 1 : 0);
        EXPECT_EQ(b[9936], packed ? 1 : 0);
        // Slot 5 counts talk groups (1) and slot 6 counts contacts (3), in both forms.
        EXPECT_EQ(get32(b, Header + 4 * 5), 1);
        EXPECT_EQ(get32(b, Header + 4 * 6), 3);
        std::size_t at = Header + Counts;
        if (packed) {
            // In the packed form, each section is a 32-bit length followed by that many bytes. l1
            // is the length of the talk-group section.
            const std::int64_t l1 = get32(b, at);
            // The packed record's number: bytes 3-4 and the low bits of byte 5.
            EXPECT_EQ(b[at + 4 + 3], 5);
            at += 4 + static_cast<std::size_t>(l1);
            const std::int64_t l2 = get32(b, at);
            // The first contact byte is the low byte of Ann's code: 1000 % 256 is 232.
            EXPECT_EQ(b[at + 4], 1000 % 256);
            // After this step, at points just past the contact section.
            at += 4 + static_cast<std::size_t>(l2);
            EXPECT_EQ(b[at - 1], 0) << "the last byte of a section carries nothing";
        } else {
            EXPECT_EQ(get32(b, at), 5);   // ID: the entry number
            EXPECT_EQ(std::string(b.begin() + at + 8, b.begin() + at + 10), "TG");
            at += Contact;
            // Contact records are written in index order, so indices 0, 9 and 20 give IDs 1, 10
            // and 21.
            const std::int64_t ids[] = {1, 10, 21};
            for (std::int64_t id : ids) {
                EXPECT_EQ(get32(b, at), id);
                at += Contact;
            }
            // At this point at is past the third record, so at - 2 * Contact is the start of Bob's
            // record, and byte 108 of that record is checked.
            EXPECT_EQ(b[at - Contact * 2 + 108], 1) << "the friend byte of Bob";
        }
        at += FixedTail;
        // One friend, by its place among the contacts written (Bob is the second).
        EXPECT_EQ(get32(b, at), 1);
        EXPECT_EQ(get32(b, at + 4), 1);
        // After the friend list come only the limits, the APRS block and the start-up block, in
        // both forms.
        EXPECT_EQ(b.size(), at + 8 + Limits + Aprs + Start) << packed;
    }
}

TEST_F(DcfExport, RadioIdsAprsAndStartUpBlock)
{
    clearLists();
    // Persons[2] is written with number 3. Its 20-character name is cut to the 16 bytes checked
    // below.
    PersonData& p = ws->cur.Persons[2];
    p.Valid = 1;
    p.Code = 1234567;
    p.Name = "ABCDEFGHIJKLMNOPQRST";
    AprsData& a = ws->cur.Aprs;
    a.LatiDegree = 23;
    a.LongtiDegree = 113;
    a.DigiUpChan[0] = 4002;
    a.DigiUpId = 9;
    a.DigiAprsSlot[0] = 2;
    ws->cur.OptionalEx.StartZone2 = 7;
    // Key 18 is also set, but the header holds only keys 0 to 17, as the check below shows.
    ws->cur.RadioSettings.OneKey.OneKeys[17].MenuType = 11;
    ws->cur.RadioSettings.OneKey.OneKeys[18].MenuType = 12;
    const Bytes b = exported(true);
    // Count slot 1 holds the number of person records.
    EXPECT_EQ(get32(b, Header + 4), 1);
    const std::size_t person = Header + Counts;
    // The person record is laid out as the 16-bit number, the 32-bit code at +4 and the 16-byte
    // name at +10.
    EXPECT_EQ(get16(b, person), 3);
    EXPECT_EQ(get32(b, person + 4), 1234567);
    EXPECT_EQ(std::string(b.begin() + person + 10, b.begin() + person + 26), "ABCDEFGHIJKLMNOP");
    // Hot key 17 is the last one of the header (18 keys of 18 bytes at 11150 + 1168).
    EXPECT_EQ(get16(b, 11150 + 1168 + 17 * 18 + 2), 11);
    // The layout adds up to the header size: 11150 + 1168 + 324 = 12642.
    EXPECT_EQ(Header, 11150u + 1168 + 18 * 18);

    // The start-up block is the last block of the file and the APRS block comes just before it.
    const std::size_t start = b.size() - Start, aprs = start - Aprs;
    EXPECT_EQ(get16(b, aprs + 6), 23);
    EXPECT_EQ(get16(b, aprs + 14), 113);
    EXPECT_EQ(get16(b, aprs + 23), 4002);
    EXPECT_EQ(get32(b, aprs + 39), 9);
    EXPECT_EQ(b[aprs + 44], 2);
    // StartZone2 is the third byte of the start-up block.
    EXPECT_EQ(b[start + 2], 7);
}

TEST_F(DcfExport, ExportsTheCurrentSetAndLeavesTheSnapshot)
{
    clearLists();
    // The channel edit is made after this call succeeds, and the checks below show that it lives
    // only in cur.
    ASSERT_TRUE(GetCurAllData(*ws));
    useChannel(5, "Unsaved");
    const Bytes b = exported(true);
    // A count of 1 shows that the unsaved channel was written.
    EXPECT_EQ(get32(b, Header), 1);
    // The export leaves pre without the channel and the workspace still marked as changed.
    EXPECT_EQ(ws->pre.ChannelDadas[5].Valid, 0);
    EXPECT_TRUE(IsCurDataChanged(*ws));
}

TEST_F(DcfExport, OverALongerFileTheResultHasTheNewLength)
{
    clearLists();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The 2,000,000-byte prefill is far longer than the export. The size check shows the file
        // is cut to the new length, not written over the start of the old content.
        f.write(QByteArray(2'000'000, 'x'));
    }
    const Bytes b = exported(true);
    EXPECT_EQ(QFileInfo(path).size(), static_cast<qint64>(b.size()));
    EXPECT_LT(b.size(), 2'000'000u);
}

TEST_F(DcfExport, AFailedExportStopsAndLeavesTheOldFile)
{
    clearLists();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // A DMR ID the packed form cannot hold.
    ContactData& c = ws->cur.RX_Contacts[0];
    c.Valid = 1;
    // 0x1000000 is 16,777,216.
    c.Code = 0x1000000;
    // With packed set, this code goes through the packed contact form.
    auto r = legacy::ExportToDcfFile(*ws, path, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messageKey, rdt::TextValueNotStorable);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file still holds "old", so the rejected value left the target as it was.
    EXPECT_EQ(f.readAll(), "old");

    // A path that cannot be written.
    r = legacy::ExportToDcfFile(*ws, dir.path() + QStringLiteral("/no/such/folder/x.dcf"), false);
    EXPECT_FALSE(r.ok);
    // A missing folder is reported as a file error, not as a value error.
    EXPECT_EQ(r.messageKey, rdt::TextFileError);
}

TEST_F(DcfExport, ContactsBeyondTheLegacyListAreLeftOutWithANotice)
{
    clearLists();
    // Indices 0 and 199999 are kept. The count of 2 checked below shows that 200000 and 499999 are
    // dropped, and the export still succeeds.
    for (std::size_t i : {std::size_t(0), std::size_t(199999), std::size_t(200000), std::size_t(499999)}) {
        ContactData& c = ws->cur.RX_Contacts[i];
        c.Valid = 1;
        c.ID = static_cast<Long>(i + 1);
        c.Name = "X";
    }
    const auto r = legacy::ExportToDcfFile(*ws, path, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.messageKey, legacy::TextExportFileOk);
    EXPECT_EQ(r.warningKey, legacy::TextDcfContactsLeftOut);
    // The detail text stays empty; the warning key alone reports the dropped contacts.
    EXPECT_TRUE(r.detail.isEmpty()) << "the notice says it all: " << r.detail.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray a = f.readAll();
    const Bytes b(a.begin(), a.end());
    EXPECT_EQ(get32(b, Header + 4 * 6), 2);
}

// Export, then open the file again through File > Open (the .dcf import): what the file
// carries comes back, in both editions, for lists with gaps.
TEST_F(DcfExport, WhatIsExportedOpensAgain)
{
    clearLists();
    Codeplug& c = ws->cur;
    // Channel indices 2 and 4000 leave gaps before and between them, so the open must keep unused
    // entries unused.
    useChannel(2, "Three");
    useChannel(4000, "VFO A");
    c.ChannelDadas[2].CC = 5;
    c.ChannelDadas[2].Call_ID = 4;
    PersonData& p = c.Persons[1];
    p.Valid = 1;
    p.Code = 2345678;
    // This name is longer than the record holds, and the check after opening expects "Radio ID
    // with a".
    p.Name = "Radio ID with a long name";
    c.Zones[3].Valid = 1;
    c.Zones[3].ZoneName = "Zone four";
    c.Zones[3].CH_Count = 1;
    c.Zones[3].CH_Index[0] = 2;
    c.Scans[0].Valid = 1;
    c.Scans[0].Name = "Scan";
    c.Scans[0].ScanSet.Scn_PriorityCH1 = 5;
    auto contact = [](ContactData& x, const char* name, Integer type, Long code, Byte fr) {
        x.Valid = 1;
        x.Call_Type = type;
        x.Code = code;
        x.Name = name;
        x.City = "City";
        x.MyFriend = fr;
    };
    contact(c.Contacts[4], "TG five", 1, 91, 0);
    contact(c.RX_Contacts[0], "Ann", 0, 2300001, 0);
    contact(c.RX_Contacts[6], "Bob", 0, 2300007, 1);
    // Index 199999 is the last contact index the export keeps.
    contact(c.RX_Contacts[199999], "Last", 0, 2300009, 1);
    c.PreSMSs[7].Valid = 1;
    c.PreSMSs[7].Context = "Hello";
    c.FMDadas[3].Valid = 1;
    c.FMDadas[3].RxFre = 99.5;
    c.GCall_List[2].Valid = 1;
    c.GCall_List[2].G_Name = "Groups";
    c.GCall_List[2].G_Count = 1;
    c.GCall_List[2].G_Call[0] = 4;
    c.EMG_Codes[3].Code_N = 0x2222;
    c.AutoRepFreqs[5] = 0.6;
    c.Aprs.LatiDegree = 23;
    c.Aprs.LongtiDegree = 113;
    c.OptionalEx.StartZone1 = 3;
    c.RadioSettings.Option.TOT = 7;
    c.RadioSettings.Option.Start_Char = "Hello radio";
    c.GpsExampleText = "GPS";
    // The exported set is kept so that cur can be reset before each open and after each round.
    // Both forms then start from the same data.
    const auto exported = std::make_unique<Codeplug>(c);

    for (bool packed : {true, false}) {
        ASSERT_TRUE(legacy::ExportToDcfFile(*ws, path, packed).ok);
        ws->cur = *exported;
        // The altered name means the check on "Three" passes only if the open replaced the
        // channel.
        ws->cur.ChannelDadas[2].Name = "Changed";   // the open must replace it
        const auto r = rdt::OpenDataFile(*ws, path, true);
        ASSERT_TRUE(r.ok) << packed << " " << r.detail.toStdString();
        const Codeplug& back = ws->cur;
        EXPECT_EQ(back.ChannelDadas[2].Name.str(), "Three") << packed;
        EXPECT_EQ(back.ChannelDadas[2].CC, 5);
        EXPECT_EQ(back.ChannelDadas[2].Call_ID, 4);
        EXPECT_EQ(back.ChannelDadas[4000].Name.str(), "VFO A");
        // Index 0 was never used and must still be unused after the open.
        EXPECT_EQ(back.ChannelDadas[0].Valid, 0);
        EXPECT_EQ(back.Persons[1].Code, 2345678);
        EXPECT_EQ(back.Persons[1].Name.str(), "Radio ID with a");
        EXPECT_EQ(back.Zones[3].ZoneName.str(), "Zone four");
        EXPECT_EQ(back.Zones[3].CH_Index[0], 2);
        EXPECT_EQ(back.Scans[0].ScanSet.Scn_PriorityCH1, 5);
        EXPECT_EQ(back.Contacts[4].Name.str(), "TG five");
        EXPECT_EQ(back.Contacts[4].Code, 91);
        EXPECT_EQ(back.RX_Contacts[6].Name.str(), "Bob");
        EXPECT_EQ(back.RX_Contacts[6].MyFriend, 1) << packed;
        EXPECT_EQ(back.RX_Contacts[0].MyFriend, 0);
        EXPECT_EQ(back.RX_Contacts[199999].Name.str(), "Last");
        EXPECT_EQ(back.RX_Contacts[199999].MyFriend, 1) << packed;
        EXPECT_EQ(back.PreSMSs[7].Context.str(), "Hello");
        EXPECT_EQ(back.FMDadas[3].RxFre, 99.5);
        EXPECT_EQ(back.GCall_List[2].G_Name.str(), "Groups");
        EXPECT_EQ(back.GCall_List[2].G_Call[0], 4);
        EXPECT_EQ(back.EMG_Codes[3].Code_N, 0x2222);
        EXPECT_DOUBLE_EQ(back.AutoRepFreqs[5], 0.6);
        EXPECT_EQ(back.Aprs.LatiDegree, 23);
        EXPECT_EQ(back.Aprs.LongtiDegree, 113);
        EXPECT_EQ(back.OptionalEx.StartZone1, 3);
        EXPECT_EQ(back.RadioSettings.Option.TOT, 7);
        EXPECT_EQ(back.RadioSettings.Option.Start_Char.str(), "Hello radio");
        EXPECT_EQ(back.GpsExampleText.str(), "GPS");
        // Resets cur so the next form exports the same set.
        ws->cur = *exported;
    }
}
