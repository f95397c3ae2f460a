// Older record-dump files of this radio, opened through File > Open: the header by the
// file's length, the optimised and the whole layout, the corrections such files need,
// and damaged files refused with the workspace left as it was.
#include "model/Snapshot.h"
#include "platform/Lang.h"
#include "storage/RdtFile.h"
#include "storage/legacy/OldDump.h"
#include "tests/support/DumpWriter.h"
#include "tests/support/TempWorkspace.h"
#include <QFile>

using namespace velmo;
using namespace velmo::fixtures;

namespace {

// Fixture: writes the given bytes to old.rdt in the temporary directory, truncating the previous
// case's file, and opens that file into *ws. quiet and progress are passed on as they are.
class OldDump : public TempWorkspaceTest {
protected:
    rdt::FileResult open(const Bytes& b, bool quiet = false, StagePlan* progress = nullptr)
    {
        const QString path = dir.path() + QStringLiteral("/old.rdt");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ToQByteArray(b));
        f.close();
        return rdt::OpenDataFile(*ws, path, quiet, progress);
    }
    // Counts the records whose Valid is positive, so a list can be checked to hold only the
    // records the file put there.
    static int usedCount(const auto& list)
    {
        int n = 0;
        for (const auto& r : list) n += r.Valid > 0;
        return n;
    }
};

// An optimised dump with only the given counted sections; everything else empty.
OptimisedDump optimised(std::array<std::uint8_t, 5> flags = {1, 1, 0, 0, 1})
{
    return OptimisedDump(flags);
}

} // namespace

TEST_F(OldDump, HeaderFollowsTheFileLength)
{
    // Tone5's first byte lies at 14 in the current header and at 414 in the older one.
    struct Case {
        std::size_t length;
        int pttId;
    };
    // Only the exact length 33032348 selects the older header, which reads Ptt_ID 7 from byte 414.
    // One byte more or one less keeps the current header, which reads 3 from byte 14.
    const Case cases[] = {{33032348, 7}, {33032349, 3}, {33032347, 3}};
    for (const Case& c : cases) {
        Bytes b = DumpHeader({0, 0, 0, 0, 0});
        b.resize(c.length, 0);
        b[14] = 3;
        b[414] = 7;
        // The hot key is set and passed through GetCurAllData before the open, so the check at the
        // end shows whether the open kept it.
        ws->cur.RadioSettings.OneKey.OneKeys[20].MenuType = 9;
        ASSERT_TRUE(GetCurAllData(*ws));
        const auto r = open(b, true);
        ASSERT_TRUE(r.ok) << c.length << " " << r.detail.toStdString();
        EXPECT_EQ(ws->cur.RadioSettings.Tone5.Ptt_ID, c.pttId) << c.length;
        // A whole dump shorter than its lists reads the rest as empty, and says so, unless it
        // has the older header's length: the whole dump of an older program.
        EXPECT_EQ(r.messageKey, c.pttId == 7 ? rdt::TextLoadFileOk : rdt::TextDamageReadOver);
        if (c.pttId == 7) EXPECT_EQ(ws->cur.RadioSettings.OneKey.OneKeys[20].MenuType, 9);   // hot keys 18-23 kept
    }
}

TEST_F(OldDump, OptimisedFileWithTwoChannelsPlacesThemByNumber)
{
    // These used records sit in lists that the file counts as 0, so after the open the checks
    // below expect them gone.
    ws->cur.Persons[3].Valid = 1;   // a used record in another counted list
    ws->cur.Contacts[0].Valid = 1;
    ASSERT_TRUE(GetCurAllData(*ws));
    OptimisedDump d = optimised();
    // Only the channel list is counted, with two records. Each record carries its own number: 5
    // lands at index 4 and 4002 at index 4001.
    d.counts[0] = 2;
    d.writeCounts();
    d.add(ChannelRecord(5, 145.5, "Five"));
    d.add(ChannelRecord(4002, 438.5, "VFO B"));
    d.addFixedTail(0x1234, 7.6, "GPS TEXT", 1);
    const auto r = open(d.bytes);
    ASSERT_TRUE(r.ok) << r.detail.toStdString();
    EXPECT_EQ(r.messageKey, rdt::TextLoadFileOk);
    EXPECT_TRUE(r.showMessage);
    const Codeplug& c = ws->cur;
    EXPECT_EQ(usedCount(c.ChannelDadas), 2);
    EXPECT_EQ(c.ChannelDadas[4].Name.str(), "Five");
    EXPECT_EQ(c.ChannelDadas[4].ID, 5);
    EXPECT_EQ(c.ChannelDadas[4001].RX_Fre, 438.5);
    // A slot that the file skipped is unused but still carries its own number: index 0 holds ID 1.
    EXPECT_EQ(c.ChannelDadas[0].Valid, 0);
    EXPECT_EQ(c.ChannelDadas[0].ID, 1);
    EXPECT_EQ(usedCount(c.Persons), 0);
    EXPECT_EQ(usedCount(c.Contacts), 0);
    EXPECT_EQ(usedCount(c.GCall_List), 0);
    // The sections stored whole are read all the same.
    EXPECT_EQ(c.EMG_Codes[0].Code_N, 0x1234);
    EXPECT_EQ(c.AutoRepFreqs[0], 7.6);
    EXPECT_EQ(c.GpsExampleText.str(), "GPS TEXT");
    EXPECT_EQ(c.OptionalEx.StartChUse, 1);
    // After a successful open the loaded data counts as unchanged.
    EXPECT_FALSE(IsCurDataChanged(*ws));
}

TEST_F(OldDump, ScanPriorityChannelsOfOlderFiles)
{
    struct Case {
        std::uint8_t scanPriCurrent;
        bool whole;
        int stored, expected;
    };
    // With the first flag at 0, an optimised file's nonzero priority channel rises by one (5
    // becomes 6) and 0 stays 0. Flags 1 and 2 and the whole layout keep the stored value.
    const Case cases[] = {{0, false, 5, 6}, {0, false, 0, 0}, {1, false, 5, 5}, {2, false, 5, 5}, {0, true, 5, 5}};
    for (const Case& c : cases) {
        Bytes b;
        if (c.whole) {
            b = DumpHeader({c.scanPriCurrent, 0, 0, 0, 0});
            std::size_t at = b.size();
            b.resize(b.size() + dump::WholeBodySize(), 0);
            // In the whole layout the scan lists come after 4002 channels, 250 persons and 250
            // zones.
            at += 4002 * dump::CH + 250 * dump::Person + 250 * dump::Zone;
            const Bytes s = ScanRecord(1, "Scan", c.stored, c.stored);
            std::copy(s.begin(), s.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            OptimisedDump d({c.scanPriCurrent, 1, 0, 0, 1});
            d.counts[3] = 1;
            d.writeCounts();
            d.add(ScanRecord(1, "Scan", c.stored, c.stored));
            d.addFixedTail();
            b = d.bytes;
        }
        const auto r = open(b, true);
        ASSERT_TRUE(r.ok) << r.detail.toStdString();
        EXPECT_EQ(ws->cur.Scans[0].ScanSet.Scn_PriorityCH1, c.expected) << int(c.scanPriCurrent) << c.whole;
        EXPECT_EQ(ws->cur.Scans[0].ScanSet.Scn_PriorityCH2, c.expected);
        EXPECT_FALSE(r.showMessage) << "quiet suppresses Load File OK";
    }
}

TEST_F(OldDump, SelfIdFromTheOlderField)
{
    struct Case {
        std::string older, current, expected;
    };
    // When the current self-ID field is empty, the six bytes of the older field are taken,
    // trailing NUL included. A filled current field such as "777" wins.
    const Case cases[] = {{"12345", "", QStringLiteral("12345").append(QChar(u'\0')).toStdString()},
                          {"12345", "777", "777"}};
    for (const Case& c : cases) {
        OptimisedDump d({1, 1, 0, 0, 1});
        putText(d.bytes, dump::SelfIdOld, c.older, 6);
        putText(d.bytes, dump::SelfId, c.current, 7);
        d.writeCounts();
        d.addFixedTail();
        ASSERT_TRUE(open(d.bytes).ok);
        const auto& f = ws->cur.RadioSettings.Tone5.UncodeTones2;
        // Exactly as many characters as expected are read straight from the field, so the NUL in
        // the first case is compared too.
        EXPECT_EQ(QString(reinterpret_cast<const QChar*>(f.c.data()), qsizetype(c.expected.size())).toStdString(),
                  c.expected);
    }
}

TEST_F(OldDump, WholeFileReadsOlderGroupListsAndEveryList)
{
    // Even with GroupCallS_Ext 1 a whole file stores 82-byte group lists.
    Bytes b = DumpHeader({1, 1, 1, 1, 0});
    const std::size_t start = b.size();
    b.resize(start + dump::WholeBodySize(), 0);
    std::size_t at = start;
    // Sums count × size over the whole layout's lists until the first list whose records have the
    // older group-list size. at then points at that list's first record.
    for (auto [count, size] : dump::WholeLists()) {
        if (size == dump::OldGCall) break;
        at += count * size;
    }
    const Bytes g = OldGCallRecord(1, "Group", {0, 2});
    std::copy(g.begin(), g.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    const Bytes ch = ChannelRecord(1, 446.0, "One");
    // The channel is written at the body's start, which the checks read back as channel 0.
    std::copy(ch.begin(), ch.end(), b.begin() + static_cast<std::ptrdiff_t>(start));
    const auto r = open(b);
    ASSERT_TRUE(r.ok) << r.detail.toStdString();
    EXPECT_EQ(r.messageKey, rdt::TextLoadFileOk) << "a complete whole file is no damage";
    EXPECT_EQ(ws->cur.GCall_List[0].G_Name.str(), "Group");
    EXPECT_EQ(ws->cur.GCall_List[0].G_Count, 2);
    // Members {0, 2} fill entries 0 and 1, and the entry after them reads -1.
    EXPECT_EQ(ws->cur.GCall_List[0].G_Call[1], 2);
    EXPECT_EQ(ws->cur.GCall_List[0].G_Call[2], -1);
    EXPECT_EQ(ws->cur.ChannelDadas[0].Name.str(), "One");
}

TEST_F(OldDump, PackedSectionsAndAShortBlob)
{
    OptimisedDump d({1, 1, 1, 1, 1});
    // Two packed sections. Each is a four-byte length followed by its blob: talk groups counted as
    // 1, and the contact database counted as 3.
    d.counts[5] = 1;
    d.counts[6] = 3;
    d.writeCounts();
    const Bytes tg = PackContactsBlob({{9, 91, 1, "TG nine"}});
    Bytes sec(4, 0);
    put32(sec, 0, static_cast<std::int64_t>(tg.size()));
    append(sec, tg);
    d.add(sec);
    // The contact database holds two records where its count says three.
    const Bytes db = PackContactsBlob({{1, 1001, 0, "Ann"}, {7, 1007, 0, "Bob", "Town"}});
    Bytes sec2(4, 0);
    put32(sec2, 0, static_cast<std::int64_t>(db.size()));
    append(sec2, db);
    d.add(sec2);
    d.addFixedTail();
    // The progress window: a stage per counted list, a step per contact unpacked; the
    // list cut short ends its stage, and the window closes with the read.
    struct View : ProgressView {
        QStringList log;
        void showProgress(const QString& t) override { log << "show " + t; }
        void setBar(int bar, int p) override { log << QStringLiteral("bar%1 %2").arg(bar).arg(p); }
        void closeProgress() override { log << "close"; }
    } view;
    StagePlan plan;
    plan.setView(&view);
    const auto r = open(d.bytes, false, &plan);
    // The database count of 3 sets the step. Its two records give 33 and 67, and the third never
    // arrives before close.
    EXPECT_EQ(view.log, QStringList({"show " + lang::other(30600), "bar0 50", "bar1 33", "bar1 67", "close"}));
    ASSERT_TRUE(r.ok) << r.detail.toStdString();
    // The short database is still loaded and reported as damage read over, not refused.
    EXPECT_EQ(r.messageKey, rdt::TextDamageReadOver);
    // Packed records land by their own number: talk group 9 at index 8, database records 1 and 7
    // at indexes 0 and 6.
    EXPECT_EQ(ws->cur.Contacts[8].Name.str(), "TG nine");
    EXPECT_EQ(ws->cur.Contacts[8].Code, 91);
    EXPECT_EQ(ws->cur.RX_Contacts[6].City.str(), "Town");
    EXPECT_EQ(ws->cur.RX_Contacts[0].Code, 1001);
    EXPECT_EQ(usedCount(ws->cur.RX_Contacts), 2);
}

TEST_F(OldDump, DamagedFilesAreRefusedAndChangeNothing)
{
    ws->cur.ChannelDadas[0].Name = "Mine";
    ws->cur.ChannelDadas[0].Valid = 1;   // an unsaved edit
    const QString before = ws->CurFilePath;

    auto countOver = [] {
        OptimisedDump d({1, 1, 0, 0, 1});
        // 4003 is more than the 4002 channel slots that the whole layout counts.
        d.counts[0] = 4003;
        d.writeCounts();
        return d.bytes;
    };
    auto numberBeyond = [] {
        OptimisedDump d({1, 1, 0, 0, 1});
        d.counts[0] = 1;
        d.writeCounts();
        // Record number 4003 would land at index 4002, one past the last slot.
        d.add(ChannelRecord(4003, 145.0, "X"));
        d.addFixedTail();
        return d.bytes;
    };
    // Only the stated length varies. The 64 zero bytes after it are all the data there is, so a
    // length of 1000 runs past the end.
    auto packedLength = [](std::int64_t len) {
        OptimisedDump d({1, 1, 1, 0, 1});
        d.counts[5] = 1;
        d.writeCounts();
        Bytes s(4, 0);
        put32(s, 0, len);
        d.add(s);
        d.zeros(64);
        return d.bytes;
    };
    auto memberCount = [] {
        OptimisedDump d({1, 0, 0, 0, 1});
        d.counts[16] = 1;
        d.writeCounts();
        // counts[16] carries the single older group-list record, which states 15 members.
        d.add(OldGCallRecord(1, "G", {}, 15));
        d.addFixedTail();
        return d.bytes;
    };
    auto truncated = [] {
        OptimisedDump d({1, 1, 0, 0, 1});
        // Two channels are counted but only one is written, and no fixed tail follows, so the
        // bytes end inside the channel section.
        d.counts[0] = 2;
        d.writeCounts();
        d.add(ChannelRecord(1, 145.0, "A"));
        return d.bytes;
    };
    auto otherModelHeader = [] {
        Bytes b = DumpHeader({0, 0, 0, 0, 1}, false, "VELMO", "V101");
        return b;
    };
    const std::pair<const char*, Bytes> cases[] = {
        {"count above the list", countOver()},
        {"record number beyond the list", numberBeyond()},
        {"packed length 0", packedLength(0)},
        {"packed length above 44,500,001", packedLength(44500002)},
        {"packed length past the end", packedLength(1000)},
        {"group list with 15 members", memberCount()},
        {"file ends inside a section", truncated()},
        {"short header", [] {
             Bytes b = DumpHeader({});
             b.resize(100);
             return b;
         }()},
        {"another data version", otherModelHeader()},
    };
    // All cases run on the same workspace, so each check also shows that no earlier refusal left
    // anything behind.
    for (const auto& [name, bytes] : cases) {
        const auto r = open(bytes, true);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(r.messageKey, rdt::TextFileError) << name;
        EXPECT_EQ(ws->cur.ChannelDadas[0].Name.str(), "Mine") << name;
        EXPECT_TRUE(IsCurDataChanged(*ws)) << name;
        EXPECT_EQ(ws->CurFilePath, before) << name;
    }
}

TEST_F(OldDump, DcfFilesGoToTheDcfPath)
{
    // A dump header naming KESTRIN with data version V103 is not read as an old dump, and this
    // open ends with a file error.
    Bytes b = DumpHeader({1, 1, 0, 0, 1}, false, "KESTRIN", "V103");
    const auto r = open(b);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messageKey, rdt::TextFileError);
}
