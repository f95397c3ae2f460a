// The CSV export of the 21 lists under the shipped English texts: columns, cells, golden
// files, the list of files and the failures.
#include "csv/Columns.h"
#include "csv/CsvLine.h"
#include "csv/Export.h"
#include "model/Defaults.h"
#include "model/Workspace.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::csv;

// Readable failure output.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Program data points at the shipped data folder beside the test data, so the captions and cell
// texts checked below come from the shipped English texts and not from an installed copy.
const QString kSourceData = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data"));
const QString kGolden = QStringLiteral(VELMO_TEST_DATA "/csv");

// Returns the marker "<missing>" instead of empty bytes when the file cannot be opened, so a
// missing golden or exported file fails the comparison rather than matching an empty export.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// "" when equal, else the first line that differs in both files.
std::string firstDifference(const QByteArray& got, const QByteArray& want)
{
    if (got == want) return {};
    // Splitting on '\n' keeps each '\r', so a different line ending shows up as a differing line;
    // value(i) gives an empty array past the end of the shorter file, so an extra or missing last
    // line is reported as well.
    const QList<QByteArray> g = got.split('\n'), w = want.split('\n');
    for (qsizetype i = 0; i < std::max(g.size(), w.size()); ++i) {
        const QByteArray a = g.value(i), b = w.value(i);
        if (a != b) return "line " + std::to_string(i + 1) + ":\n got  " + a.toStdString() + "\n want " + b.toStdString();
    }
    return "differs";
}

// Golden files are rewritten from the export when VELMO_UPDATE_GOLDEN is set.
QByteArray golden(const QString& name, const QByteArray& got)
{
    const QString path = kGolden + "/" + name;
    // With the variable set, the export is written over the golden file before it is read back, so
    // the comparison passes and the file then holds the new bytes; if the write fails, the old
    // golden file is compared instead.
    if (qEnvironmentVariableIsSet("VELMO_UPDATE_GOLDEN")) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(got);
    }
    return readAll(path);
}

// A new codeplug with a few records of every kind the cells refer to.
class CsvExportTest : public ::testing::Test {
protected:
    // Saves the program folder for TearDown, points program data at the shipped data and
    // configuration at a fresh temporary folder, and drops cached texts with lang::reset before
    // choosing the English file; only then is the codeplug initialised and given the records that
    // the expectations trace.
    void SetUp() override
    {
        savedProgram = paths::programDir();
        paths::setProgramDir(kSourceData);
        paths::setConfigDir(cfg.path());
        lang::reset();
        lang::setLanguageFile(QStringLiteral("english.ini"));
        ASSERT_TRUE(InitAllData(*ws));
        Codeplug& c = ws->cur;

        c.Contacts[0].Valid = 1;
        c.Contacts[0].Name = "TG Local";
        c.Contacts[0].Code = 9;
        c.Contacts[0].Call_Type = 1;
        c.Contacts[2].Valid = 1;
        c.Contacts[2].Name = "Club";
        c.Contacts[2].Code = 2620;
        c.Contacts[2].Call_Type = 2;

        // A channel made here is valid and receives on 438.5 unless changed; it returns a
        // reference, so the caller sets further fields on the stored record. Row n of the channel
        // list is index n-1, so index 4000 is row 4001.
        auto channel = [&](int i, const char* name) -> CHData& {
            CHData& ch = c.ChannelDadas[i];
            ch.Valid = 1;
            ch.Name = name;
            ch.RX_Fre = 438.5;
            return ch;
        };
        // Channel A traces into several cells: receive 145.5 with Dup 1 and offset 0.6 gives
        // transmit 146.10000, Define_CTCSS 1318 is shown as 131.8, Offset_Fre_Ex -120 as -1200,
        // and Call_ID 2 names the talk group at index 2, "Club" with code 2620.
        CHData& a = channel(0, "A");
        a.Dup = 1;
        a.RX_Fre = 145.5;
        a.Offset_Fre = 0.6;
        a.Dec_Type = 1;
        a.Dec_CTCSS = 51;   // the user-defined tone
        a.Define_CTCSS = 1318;
        a.Offset_Fre_Ex = -120;
        a.Slot = 1;
        a.Call_ID = 2;
        a.ScanList = 255;
        a.GroupID = 0;
        CHData& cc = channel(2, "C");
        cc.Own_ID = 300;     // outside the radio IDs: written as a free one
        cc.Call_ID = 5;      // a free talk group
        channel(4000, "VFO A");
        // Index 1 stays invalid, so row 2 exports as an empty string and line() gives an empty
        // vector.
        c.ChannelDadas[1].Valid = 0;

        ZoneData& z = c.Zones[0];
        z.Valid = 1;
        z.ZoneName = "Home";
        // CH_Index 5 names a channel never made valid, so its place is empty between the bars of
        // "A||C", and in the frequency cells too.
        z.CH_Count = 3;
        z.CH_Index[0] = 0;
        z.CH_Index[1] = 5;
        z.CH_Index[2] = 2;
        z.CurWorkCH = 0;
        z.CurWorkCH_Sub = 2;
        ZoneData& big = c.Zones[1];
        big.Valid = 1;
        big.ZoneName = "Over";
        big.CH_Count = 300;  // above the array: written as the whole array

        // These three offsets trace to "600.00 KHz", "5.00000 MHz" and, for zero, no row at all.
        c.AutoRepFreqs[0] = 0.6;
        c.AutoRepFreqs[1] = 5;
        c.AutoRepFreqs[2] = 0;

        // G_Call holds talk-group indexes: 2 is "Club" with 2620, and 7 is no talk group, which
        // exports as an empty name and "-1".
        GCallData& g = c.GCall_List[0];
        g.Valid = 1;
        g.G_Name = "RX";
        g.G_Count = 2;
        g.G_Call[0] = 2;
        g.G_Call[1] = 7;

        // With CallAttr 1, CallList names a quick call by number (2 exports as "QuickCall 2");
        // with CallAttr 2, it names a talk group numbered from 1, so 3 is index 2, "Club".
        OneKeyEntry& k0 = c.RadioSettings.OneKey.OneKeys[0];
        k0.CallAttr = 1;
        k0.CallList = 5;     // a quick call that does not exist
        OneKeyEntry& k1 = c.RadioSettings.OneKey.OneKeys[1];
        k1.CallAttr = 2;
        k1.CallList = 3;

        SMSData& m = c.PreSMSs[0];
        m.Valid = 1;
        // The quote and the CR LF inside the message force a quoted cell, and the split must give
        // both back unchanged.
        m.Context = QStringLiteral("say \"hi\"\r\nsecond line");

        PersonData& p = c.Persons[0];
        p.Valid = 1;
        p.Code = 1234567;
        p.Name = "Me";
        ScanListData& sc = c.Scans[0];
        sc.Valid = 1;
        sc.Name = "Scan";
        sc.CHs.CH_Count = 2;
        sc.CHs.CH_Index[0] = 0;
        sc.CHs.CH_Index[1] = 2;
        sc.ScanSet.Scn_Mode = 1;
        sc.ScanSet.Scn_PriorityCh = 3;
        sc.ScanSet.Scn_PriorityCH1 = 1;
        sc.ScanSet.Scn_PriorityCH2 = 4;
        sc.ScanSet.Scn_RevertCh = 6;
        sc.ScanSet.Scn_LookBackTimeA = 20;
        sc.ScanSet.Scn_DwellTime = 31;
        CBData& cb = c.CBs[0];
        cb.Valid = 1;
        cb.CallID = "12345678901234";
        cb.Num = 3;
        cb.CBName = "Base";
        Tone5Code& t5 = c.RadioSettings.Tone5.Tone5Info[0];
        t5.Valid = 1;
        t5.Tones = "12345";
        t5.ToneSet = 15;
        t5.ToneLong = 70;
        t5.ToneShow = "Five";
        Tone5Code& t5b = c.RadioSettings.Tone5.Tone5Info[1];
        t5b.Valid = 1;
        t5b.ToneSet = 10;
        Tone2Code& t2 = c.RadioSettings.Tone2.tone2inf[0];
        t2.Valid = 1;
        t2.FirstTone = 321.7;
        t2.SecondTone = 928.1;
        t2.ToneShow = "Two";
        c.RadioSettings.DTMF.DTMFEncInfo[0].Code = "1234";
        c.RadioSettings.DTMF.DTMFEncInfo[0].Length = 3;
        c.RadioSettings.DTMF.DTMFEncInfo[1].Code = "E1F";
        c.RadioSettings.DTMF.DTMFEncInfo[1].Length = 3;
        StatusInfoEntry& st = c.RadioSettings.OneKey.StatusInformation[0];
        st.Valid = 1;
        st.Content = "Busy, back soon";
        c.AMDadas[0].Name = "Tower";
        WanderCHData& w = c.Wander_CHs[1];
        w.Valid = 1;
        w.CC = 16;
        w.Slot = 5;
        w.WCName = "Far";
        c.RadioSettings.OneKey.QiuckCall[1].Kind = 2;
        c.RadioSettings.OneKey.QiuckCall[1].Call_ID = 3;
        OneKeyEntry& k2 = c.RadioSettings.OneKey.OneKeys[2];
        k2.CallAttr = 1;
        k2.CallList = 2;

        // The last of the 500000 ID records, exported as row 500000, so the check reaches the end
        // of the list.
        ContactData& d = c.RX_Contacts[499999];
        d.Valid = 1;
        d.Code = 1234567;
        d.Name = "Last";
        d.Ring = 2;
        d.MyFriend = 1;
    }
    void TearDown() override
    {
        paths::setProgramDir(savedProgram);
        paths::setConfigDir(QString());
        lang::reset();
    }

    // Exports one record and splits it by the list's own column rules; an empty row, as an invalid
    // or zero record gives, comes back as an empty vector rather than one empty cell.
    std::vector<QString> line(int list, long n, int sameName = 0)
    {
        CsvOptions o;
        o.SameName = sameName;
        const QString row = GetExportRowStr(ws->cur, list, n, o);
        if (row.isEmpty()) return {};
        return SplitCsvLine(row, list).cells;
    }
    std::vector<QString> head(int list, const CsvOptions& o = {}) { return SplitCsvLine(GetExportHeadStr(list, o), list).cells; }

    QString savedProgram;
    QTemporaryDir cfg, out;
    // The member initialiser runs before SetUp, so InitAllData there fills a workspace that
    // already exists.
    std::unique_ptr<Workspace> ws = Workspace::create();
};

} // namespace

TEST_F(CsvExportTest, ChannelColumnsAndCells)
{
    // SameName adds one column, 49 to 50, at index 11: the DMR ID of the named talk group, which
    // is why the SameName row of channel A holds "2620" there.
    EXPECT_EQ(head(CSVChannel).size(), 49u);
    CsvOptions sn;
    sn.SameName = 1;
    const auto h50 = head(CSVChannel, sn);
    ASSERT_EQ(h50.size(), 50u);
    EXPECT_EQ(h50[11], lang::other(20025) + " " + lang::other(20510));

    const auto c = line(CSVChannel, 1);
    ASSERT_EQ(c.size(), 49u);
    EXPECT_EQ(c[0], "1");
    EXPECT_EQ(c[2], "145.50000");
    EXPECT_EQ(c[3], "146.10000");
    EXPECT_EQ(c[7], "131.8");
    EXPECT_EQ(c[9], "Club");
    EXPECT_EQ(c[10], lang::other(20552));
    EXPECT_EQ(c[20], "2");            // slot 1 is shown as 2
    EXPECT_EQ(c[21], lang::other(20089));
    EXPECT_EQ(c[22], lang::other(20089));
    EXPECT_EQ(c[32], "131.8");
    EXPECT_EQ(c[41], "-1200");
    EXPECT_EQ(line(CSVChannel, 1, 1)[11], "2620");

    // A free talk group and a radio ID outside the list: empty names, "-1" as DMR ID.
    const auto free = line(CSVChannel, 3, 1);
    EXPECT_EQ(free[9], "");
    EXPECT_EQ(free[10], "");
    EXPECT_EQ(free[11], "-1");
    EXPECT_EQ(free[12], "");
    EXPECT_EQ(line(CSVChannel, 2), std::vector<QString>{});
    EXPECT_EQ(line(CSVChannel, 4001)[1], "VFO A");
}

TEST_F(CsvExportTest, MemberCellsOffsetsAndContacts)
{
    // Zone 1 lists indexes 0, 5 and 2; with SameName the receive and transmit frequencies follow
    // per member, 145.5 and 146.1 for A, 438.5 for C, with an empty place for the invalid member.
    EXPECT_EQ(line(CSVZone, 1)[2], "A||C");
    const auto zs = line(CSVZone, 1, 1);
    ASSERT_EQ(zs.size(), 11u);
    EXPECT_EQ(zs[3], "145.50000||438.50000");
    EXPECT_EQ(zs[4], "146.10000||438.50000");
    // CH_Count 300 is above the array, so the whole array is written: 249 bars separate 250
    // places.
    EXPECT_EQ(line(CSVZone, 2)[2].count(u'|'), 249);

    // Offsets below 1 MHz are shown in KHz with two decimals, larger ones in MHz with five.
    EXPECT_EQ(line(CSVAutoRepeaterOffset, 1)[1], "600.00 KHz");
    EXPECT_EQ(line(CSVAutoRepeaterOffset, 2)[1], "5.00000 MHz");
    EXPECT_TRUE(line(CSVAutoRepeaterOffset, 3).empty());

    // Group list 1 traces to "Club" and an empty name for member 7, and to 2620 and -1 for their
    // IDs.
    EXPECT_EQ(line(CSVReceiveGroupCallList, 1, 1)[2], "Club|");
    EXPECT_EQ(line(CSVReceiveGroupCallList, 1, 1)[3], "2620|-1");

    EXPECT_EQ(GetExportHeadStr(CSVDMRIDList, {}),
              R"("No.","Radio ID","Callsign","Name","City","State","Country","Remarks","Call Type","Ring")");
    // Row 500000 is the record set at index 499999, and its cells reach the Ring column.
    EXPECT_EQ(line(CSVDMRIDList, 500000)[9], lang::other(20558));
    EXPECT_EQ(head(CSVContact).size(), 5u);
    // InitExt[0] switches on the optional City column, which takes position 3.
    CsvOptions city;
    city.InitExt[0] = 1;
    EXPECT_EQ(head(CSVContact, city)[3], "City");
    EXPECT_EQ(line(CSVContact, 3).size(), 5u);

    const auto msg = line(CSVPrefabricatedSMS, 1);
    EXPECT_EQ(msg[1], QStringLiteral("say \"hi\"\r\nsecond line"));
}

TEST_F(CsvExportTest, ApRSQuickCallsAndHotKeys)
{
    const auto h = head(CSVAPRS);
    // Header and row both have 169 cells, so no column of the APRS row is left without a caption.
    ASSERT_EQ(h.size(), 169u);
    EXPECT_EQ(h[12], "channel1");
    EXPECT_EQ(h[15], "Call Type1");
    EXPECT_EQ(h[64 + 3 * 11], lang::other(299977) + "12");
    const auto a = line(CSVAPRS, 1);
    ASSERT_EQ(a.size(), 169u);
    EXPECT_EQ(a[56], "145");
    EXPECT_EQ(a[63], "0");

    // Quick calls 1, 3 and 4 were never set, and each exports the same text in both value cells;
    // quick call 2 has kind 2 and call 3.
    for (int n : {1, 3, 4})
        EXPECT_EQ(line(CSVQuickCall, n), (std::vector<QString>{QString::number(n), lang::other(30350), lang::other(30350)}));
    EXPECT_EQ(line(CSVQuickCall, 2), (std::vector<QString>{"2", lang::other(30352), "3"}));
    EXPECT_EQ(line(CSVOneKey, 3)[4], "QuickCall 2");
    // All 24 hot keys give a row even when unset.
    for (int n = 1; n <= 24; ++n) EXPECT_FALSE(line(CSVOneKey, n).empty()) << n;
    EXPECT_EQ(line(CSVOneKey, 1)[4], lang::other(30350));   // quick call 5 does not exist
    const auto k = line(CSVOneKey, 2, 1);
    ASSERT_EQ(k.size(), 9u);
    EXPECT_EQ(k[4], "Club");
    EXPECT_EQ(k[5], lang::other(20552));
    EXPECT_EQ(k[6], "2620");
}

TEST_F(CsvExportTest, GoldenFilesOfExportAll)
{
    const auto table = InitDefaultFileNames();
    const QString lst = out.filePath("all.LST");
    // SameName and all five InitExt flags switch on every optional column, so the golden files
    // cover each one; 22 files are the 21 lists plus the .LST.
    CsvOptions full;   // every optional column
    full.SameName = 1;
    full.InitExt = {1, 1, 1, 1, 1};
    const ExportListResult r = ExportToFileList(ws->cur, lst, table, full, 1252);
    ASSERT_TRUE(r.ok()) << r.listFileReason.toStdString();
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 22);
    EXPECT_EQ(firstDifference(readAll(lst), golden("all.LST", readAll(lst))), "");
    for (const ListFileEntry& e : table) {
        const QByteArray got = readAll(out.filePath(e.fileName));
        EXPECT_EQ(firstDifference(got, golden(e.fileName, got)), "") << e.fileName.toStdString();
        // Each CSV file must end with CR LF, including the last line.
        EXPECT_TRUE(got.endsWith("\r\n")) << e.fileName.toStdString();
    }
    // A second export gives the same bytes.
    const QByteArray first = readAll(out.filePath(table[0].fileName));
    ASSERT_TRUE(ExportToFileList(ws->cur, lst, table, full, 1252).ok());
    EXPECT_EQ(readAll(out.filePath(table[0].fileName)), first);
}

TEST_F(CsvExportTest, FailuresLeaveFilesAsTheyWere)
{
    const QString path = out.filePath("x.CSV");
    // List 21 is one past the last list (0 to 20), so the export fails with the list number and
    // the path in the message and creates no file.
    const auto bad = ExportToFile(ws->cur, 21, path, {}, 1252);
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(bad->message(), "ExportToFileError---21--" + path);
    EXPECT_FALSE(QFileInfo::exists(path));

    const QString missing = out.filePath("no/such/folder/x.CSV");
    const auto noDir = ExportToFile(ws->cur, CSVZone, missing, {}, 1252);
    ASSERT_TRUE(noDir.has_value());
    EXPECT_EQ(noDir->message(), "ExportToFileError---2--" + missing);
    // A missing folder also fails, and the failure carries a reason beside the message.
    EXPECT_FALSE(noDir->reason.isEmpty());

    // A folder that cannot take the temporary file: the existing file stays as it was.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Read and execute only: no temporary file can be created in the folder. The permissions are
    // put back before the check, so the temporary directory can still be removed.
    QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::ExeOwner);
    const auto ro = ExportToFile(ws->cur, CSVZone, path, {}, 1252);
    QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (ro) EXPECT_EQ(readAll(path), "old");   // root may write anyway

    // With the .LST in a missing folder, no list file is written and no per-list failure is
    // recorded.
    const ExportListResult lr = ExportToFileList(ws->cur, missing + ".LST", InitDefaultFileNames(), {}, 1252);
    EXPECT_FALSE(lr.listFileWritten);
    EXPECT_EQ(lr.failures.size(), 0u);
}

TEST_F(CsvExportTest, DefaultFileNamesDropAmpersandsSlashesAndBlanks)
{
    EXPECT_EQ(CsvDefaultFileName(CSVChannel), "Channel.CSV");
    // The user's copy under the configuration folder overrides the shipped text for the zone
    // caption; lang::reset drops the cached texts so that copy is read. "&Zone / Scan" loses the
    // ampersand, slash and blanks in the file name, while the filter keeps the caption without its
    // ampersand.
    QDir(cfg.path()).mkpath("language");
    QFile f(cfg.path() + "/language/english.ini");   // the user's copy wins over the shipped one
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[OTHER]\n29112=&Zone / Scan\n");
    f.close();
    lang::reset();
    EXPECT_EQ(CsvDefaultFileName(CSVZone), "ZoneScan.CSV");
    EXPECT_EQ(CsvFileFilter(CSVZone, false), "Zone / Scan (*.CSV *.csv)");
}

TEST_F(CsvExportTest, TextsAreWrittenInTheCodePage)
{
    // The name is written in the bytes of code page 936, not in UTF-8, and the record sits in the
    // last line of the file.
    ws->cur.Persons[0].Name = QStringLiteral("中继");
    const QString path = out.filePath("ids.CSV");
    ASSERT_FALSE(ExportToFile(ws->cur, CSVRadioID, path, {}, 936).has_value());
    EXPECT_TRUE(readAll(path).endsWith("\"1\",\"1234567\",\"\xD6\xD0\xBC\xCC\"\r\n"));

    // A quote and a character the code page lacks, in a channel name that the zone lists
    // and writes again: doubled and "?" wherever it is written.
    ws->cur.ChannelDadas[0].Name = QStringLiteral("Ы\"中");
    // Zone 1 lists indexes 0, 5 and 2, and its current channels are index 0 and index 2, so the
    // changed name appears three times: doubled quote and "?" in the member cell and in the first
    // current-channel cell, then "C" in the second.
    const QString zones = out.filePath("zones.CSV");
    ASSERT_FALSE(ExportToFile(ws->cur, CSVZone, zones, {}, 1251).has_value());
    EXPECT_TRUE(readAll(zones).contains("\r\n\"1\",\"Home\",\"\xDB\"\"?||C\",\"\xDB\"\"?\",\"C\"\r\n"));
}
