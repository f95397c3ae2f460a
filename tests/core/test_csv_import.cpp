// The CSV import under the shipped English texts: record numbers, cells, the file forms,
// refused files, the resolution by name, friend marks and the list of files.
#include "csv/Columns.h"
#include "csv/CsvLine.h"
#include "csv/Export.h"
#include "csv/Import.h"
#include "model/ChannelEdit.h"
#include "model/Defaults.h"
#include "model/FriendList.h"
#include "model/Lookups.h"
#include "model/Snapshot.h"
#include "model/Workspace.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "storage/RdtFile.h"
#include "tests/support/AllocationFailure.h"
#include "tests/support/FullCodeplug.h"
#include "tests/support/ImageCompare.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::csv;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Program data points at the shipped data, as in the export tests, so captions and cell texts are
// the shipped English ones.
const QString kSourceData = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data"));
// Every export and import here uses this one code page, so texts written by exportList read back
// unchanged.
constexpr int kCp = 1252;

class CsvImportTest : public ::testing::Test {
protected:
    // Besides the texts, SetUp gives talk groups "TG Local" at index 0 and "Club" at index 2, and
    // three valid channels "Ch 1" to "Ch 3" on 438.5, 439.5 and 440.5, each naming Club through
    // Call_ID 2.
    void SetUp() override
    {
        savedProgram = paths::programDir();
        paths::setProgramDir(kSourceData);
        paths::setConfigDir(cfg.path());
        lang::reset();
        lang::setLanguageFile(QStringLiteral("english.ini"));
        ASSERT_TRUE(InitAllData(*ws));
        Codeplug& c = ws->cur;
        c.Contacts[0] = contact(9, "TG Local", 1);
        c.Contacts[2] = contact(2620, "Club", 1);
        c.Persons[0].Valid = 1;
        c.Persons[0].Code = 1234567;
        c.Persons[0].Name = "Me";
        for (int i = 0; i < 3; ++i) {
            CHData& ch = c.ChannelDadas[i];
            ch.Valid = 1;
            ch.Name = QStringLiteral("Ch %1").arg(i + 1);
            ch.RX_Fre = 438.5 + i;
            ch.Type = 1;
            ch.Call_ID = 2;
            ch.ScanList = 255;
        }
    }
    void TearDown() override
    {
        paths::setProgramDir(savedProgram);
        paths::setConfigDir(QString());
        lang::reset();
    }
    // Builds a whole record, so assigning it replaces every earlier value of the slot.
    static ContactData contact(Long code, const char* name, int type)
    {
        ContactData d;
        d.Valid = 1;
        d.Code = code;
        d.Name = name;
        d.Call_Type = Integer(type);
        return d;
    }
    // The QFile closes as it goes out of scope at return, so the bytes are on disk before the path
    // is handed to an import; a failed open is reported, but the path is still returned.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString p = out.filePath(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    // One run over the named files, applied as the dialog applies it.
    ImportRun run(std::initializer_list<std::pair<int, QString>> files, int sameName = 0)
    {
        // reset comes before the first file, as in every direct use below. Each file must give
        // ReadResult::Read, which a file that cannot be opened also gives, and then
        // SetAllImportData applies all staged lists in one step.
        ImportRun r(sameName, kCp);
        r.reset();
        for (const auto& [list, path] : files) EXPECT_EQ(ImportFromFile(r, *ws, list, path), ReadResult::Read);
        SetAllImportData(*ws, r);
        return r;
    }
    // Writes the list under its default file name in the output folder; an export error fails the
    // calling test.
    QString exportList(int list)
    {
        const QString p = out.filePath(CsvDefaultFileName(list));
        EXPECT_FALSE(ExportToFile(ws->cur, list, p, {}, kCp).has_value());
        return p;
    }

    QString savedProgram;
    QTemporaryDir cfg, out;
    std::unique_ptr<Workspace> ws = Workspace::create();
};

} // namespace

TEST(CsvImportCells, NumbersAreCLocaleDecimals)
{
    struct Case {
        const char* cell;
        bool numeric;
    } cases[] = {{"12", true}, {"-1.5", true}, {"+.5", true}, {"1e3", true}, {"438.50000", true}, {"", false},
                 {"1,000", false}, {"inf", false}, {"0x10", false}, {"1.2.3", false}, {"5 KHz", false}, {"e5", false}};
    // Accepted: a sign, a leading point and an exponent after digits. Refused: the empty cell,
    // grouping commas, "inf", hexadecimal, a second point, a unit, and an exponent with no digits
    // before it.
    for (const Case& c : cases) EXPECT_EQ(IsCsvNumber(QString::fromLatin1(c.cell)), c.numeric) << c.cell;
}

TEST_F(CsvImportTest, RecordNumbersRoundHalfToEvenAndFallBackToTheRow)
{
    // Record numbers are rounded half to even, so 2.5 gives 2 and 3.5 gives 4. Zero, negatives and
    // text give -1, as does 4003, one past the 4002 channel rows, which include VFO A at 4001 and
    // VFO B at 4002. Hot keys are found by the names GetHotKeyName gives.
    EXPECT_EQ(GetImportRecordNo(CSVChannel, "2.5"), 2);
    EXPECT_EQ(GetImportRecordNo(CSVChannel, "3.5"), 4);
    EXPECT_EQ(GetImportRecordNo(CSVChannel, "0"), -1);
    EXPECT_EQ(GetImportRecordNo(CSVChannel, "-5"), -1);
    EXPECT_EQ(GetImportRecordNo(CSVChannel, "abc"), -1);
    EXPECT_EQ(GetImportRecordNo(CSVChannel, "4003"), -1);
    EXPECT_EQ(GetImportRecordNo(CSVOneKey, GetHotKeyName(3)), 3);
    EXPECT_EQ(GetImportRecordNo(CSVOneKey, "P1"), -1);
}

TEST_F(CsvImportTest, ToneCells)
{
    CsvTexts t;
    SetContext c{t, 0};
    ImportStaging s;
    // ResetImportList fills the staging of one list with new-record values, so each case below
    // starts from CTCSS 0 and DCS 17.
    ResetImportList(s, *ws, CSVChannel);
    // A staged channel holds a new channel's codes (CTCSS 0, DCS 17); the cell sets only the
    // code of the tone in use.
    ASSERT_EQ(s.channels[0].ch.Dec_CTCSS, 0);
    ASSERT_EQ(s.channels[0].ch.Dec_DCS, 17);
    struct Case {
        const char* cell;
        int type, ctcss, dcs, define;   // define -1: not looked at
    } cases[] = {{"100", 1, 13, 17, -1},   {"100.04", 1, 13, 17, -1}, {"100.1", 1, 51, 17, 1001}, {"D023N", 2, 0, 19, -1},
                 {"D023I", 2, 0, 531, -1}, {"d023N", 0, 0, 17, -1},   {"D", 2, 0, 0, -1},        {"", 0, 0, 17, -1},
                 {"0", 1, 51, 17, 0}};
    // Column 7 is the decode tone. "100" and "100.04" both give CTCSS code 13, while "100.1" gives
    // the user-defined code 51 with Define_CTCSS 1001 in tenths. "D023I" reads 512 above "D023N".
    // A lower-case "d" or an empty cell switches the tone off and leaves both codes as staged; "D"
    // alone gives DCS code 0.
    for (const Case& k : cases) {
        ResetImportList(s, *ws, CSVChannel);
        ASSERT_TRUE(SetImportDataByCell(c, s, CSVChannel, 1, 7, QString::fromLatin1(k.cell)));
        const CHData& ch = s.channels[0].ch;
        EXPECT_EQ(ch.Dec_Type, k.type) << k.cell;
        EXPECT_EQ(ch.Dec_CTCSS, k.ctcss) << k.cell;
        EXPECT_EQ(ch.Dec_DCS, k.dcs) << k.cell;
        if (k.define >= 0) EXPECT_EQ(ch.Define_CTCSS, k.define) << k.cell;
    }
    // Unguarded byte columns refuse texts and values out of range.
    EXPECT_FALSE(SetImportDataByCell(c, s, CSVChannel, 1, 45, "x"));
    EXPECT_FALSE(SetImportDataByCell(c, s, CSVChannel, 1, 47, "256"));
    // Transmit equal to receive: no offset direction, the offset as a new channel has it.
    ASSERT_TRUE(SetImportDataByCell(c, s, CSVChannel, 1, 2, "145.5"));
    ASSERT_TRUE(SetImportDataByCell(c, s, CSVChannel, 1, 3, "145.5"));
    EXPECT_EQ(s.channels[0].ch.Dup, 0);
    EXPECT_DOUBLE_EQ(s.channels[0].ch.Offset_Fre, 0);
    // A 16-character contact name loses its NUL, a 15-character one keeps it.
    ResetImportList(s, *ws, CSVContact);
    // Sixteen characters fill the name field with no terminator; a shorter name keeps a NUL right
    // after its text.
    ASSERT_TRUE(SetImportDataByCell(c, s, CSVContact, 1, 3, "ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(s.contacts[0].Name.raw(), "ABCDEFGHIJKLMNOP");
    ASSERT_TRUE(SetImportDataByCell(c, s, CSVContact, 1, 3, "ABCDEFGHIJKLMNO"));
    EXPECT_EQ(s.contacts[0].Name.raw(), QStringLiteral("ABCDEFGHIJKLMNO") + QChar(0));
    // The ring text in column 9 is read as Ring 2.
    ASSERT_TRUE(SetImportDataByCell(c, s, CSVContact, 1, 9, "Online Tips"));
    EXPECT_EQ(s.contacts[0].Ring, 2);
}

TEST_F(CsvImportTest, ExportedListsComeBackEqual)
{
    Codeplug& c = ws->cur;
    // Channel 2 gets an inverted DCS decode, a user-defined CTCSS encode, Dup 2 and a 7.6 offset,
    // so those cells must also come back unchanged.
    c.ChannelDadas[1].Dec_Type = 2;
    c.ChannelDadas[1].Dec_DCS = 531;
    c.ChannelDadas[1].Enc_Type = 1;
    c.ChannelDadas[1].Enc_CTCSS = 51;
    c.ChannelDadas[1].Define_CTCSS = 1318;
    c.ChannelDadas[1].Dup = 2;
    c.ChannelDadas[1].Offset_Fre = 7.6;
    c.ChannelDadas[1].Own_ID = 0;
    c.RX_Contacts[3] = contact(2621001, "Hans", 0);
    c.RX_Contacts[3].CallSign = "DL1ABC";
    c.RX_Contacts[3].Ring = 1;
    const int lists[] = {CSVChannel, CSVRadioID, CSVContact, CSVDMRIDList};
    std::vector<std::vector<QString>> before;
    for (int list : lists) {
        std::vector<QString> rows;
        // Rows are captured for every record up to capacity, with empty strings for invalid ones,
        // so records that must stay unused are checked as well.
        for (long n = 1; n <= GetCSVListCapacity(list); ++n) rows.push_back(GetExportRowStr(c, list, n, {}));
        before.push_back(rows);
    }
    std::vector<std::pair<int, QString>> files;
    for (int list : lists) files.push_back({list, exportList(list)});
    auto fresh = Workspace::create();
    ASSERT_TRUE(InitAllData(*fresh));
    // After the swap, ws holds a new codeplug and fresh keeps the old one alive, so the import has
    // only the files to go by.
    std::swap(ws, fresh);
    ImportRun r(0, kCp);
    r.reset();
    // The read results go unchecked here; the empty issue list stands for them.
    for (const auto& [list, path] : files) ImportFromFile(r, *ws, list, path);
    ASSERT_TRUE(r.issues.empty()) << r.issues.front().message().toStdString();
    SetAllImportData(*ws, r);
    for (std::size_t k = 0; k < std::size(lists); ++k)
        for (long n = 1; n <= GetCSVListCapacity(lists[k]); ++n)
            ASSERT_EQ(GetExportRowStr(ws->cur, lists[k], n, {}), before[k][std::size_t(n - 1)]) << "list " << lists[k] << " row " << n;
}

TEST_F(CsvImportTest, FiveThousandChannelLinesReadTheCapacityAndCountTheRest)
{
    QByteArray text = GetExportHeadStr(CSVChannel, {}).toLatin1() + "\r\n";
    // The number cell is empty, so the record follows the row: row 4000 fills index 3999, and row
    // 4002 fills VFO B at index 4001. With a capacity of 4002, the remaining 5000 - 4002 = 998
    // rows are counted in one note that does not leave the list out.
    for (int i = 1; i <= 5000; ++i) text += QByteArray("\"\",\"N") + QByteArray::number(i) + "\",\"145.5\"\r\n";
    ImportRun r = run({{CSVChannel, write("many.CSV", text)}});
    EXPECT_EQ(ws->cur.ChannelDadas[3999].Name.str(), "N4000");
    EXPECT_EQ(ws->cur.ChannelDadas[4001].Name.str(), "N4002");   // VFO B given by row 4002
    ASSERT_EQ(r.issues.size(), 1u);
    EXPECT_FALSE(r.issues[0].listLeftOut);
    EXPECT_TRUE(r.issues[0].reason.startsWith("998 rows"));
}

TEST_F(CsvImportTest, UndoubledQuotesOpenQuotesAndUtf8FilesLoseNoRecord)
{
    // A spreadsheet's UTF-8 file: its mark is not part of the first caption.
    QByteArray text = "\xEF\xBB\xBF" + GetExportHeadStr(CSVContact, {}).toUtf8() + "\r\n";
    text += QStringLiteral("\"5\",\"55\",\"X\"\"\r\n\"6\",\"66\",\"never closed\r\n\"7\",\"77\",\"Köln\"\r\n").toUtf8();
    const QString path = write("tg.CSV", text);
    ImportRun r = run({{CSVContact, path}});
    const Codeplug& c = ws->cur;
    EXPECT_EQ(c.Contacts[4].Name.str(), "X\"");
    EXPECT_EQ(c.Contacts[5].Code, 66);
    EXPECT_EQ(c.Contacts[5].Name.str(), "never closed");
    EXPECT_EQ(c.Contacts[6].Code, 77);
    EXPECT_EQ(c.Contacts[6].Name.str(), QStringLiteral("Köln"));
    ASSERT_EQ(r.issues.size(), 1u);
    EXPECT_FALSE(r.issues[0].listLeftOut);
    EXPECT_EQ(r.issues[0].line, 3);
    EXPECT_TRUE(r.issues[0].message().contains(path));
}

TEST_F(CsvImportTest, ABadCellLeavesTheWholeListAsItWas)
{
    const Codeplug before = ws->cur;
    QByteArray text = GetExportHeadStr(CSVChannel, {}).toLatin1() + "\r\n";
    // The 2-tone decode group is read without a numeric test.
    const std::vector<QString> head = SplitCsvLine(GetExportHeadStr(CSVChannel, {}), CSVChannel).cells;
    CsvTexts t;
    // The channel header is searched for the column that GetImportColumnNo maps to field 33, so
    // the bad cell lands there whatever the column order.
    int r2Col = -1;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (GetImportColumnNo(CSVChannel, head[i], t) == 33) r2Col = int(i);
    ASSERT_GE(r2Col, 0);
    for (int i = 1; i <= 120; ++i) {
        std::vector<QString> cells(head.size(), QStringLiteral("0"));
        cells[0] = QString::number(i);
        cells[1] = QStringLiteral("New %1").arg(i);
        cells[r2Col] = i == 100 ? QStringLiteral("x") : QStringLiteral("0");
        text += JoinCsvLine(cells).toLatin1() + "\r\n";
    }
    // The talk groups of the same run are still imported.
    QByteArray tg = GetExportHeadStr(CSVContact, {}).toLatin1() + "\r\n\"1\",\"77\",\"Seven\"\r\n";
    ImportRun r = run({{CSVChannel, write("bad.CSV", text)}, {CSVContact, write("tg.CSV", tg)}});
    // Every channel name is as before, so none of the 119 good rows was applied, while the talk
    // group from the second file of the same run was.
    for (int i = 0; i < ChannelCount; ++i) ASSERT_EQ(ws->cur.ChannelDadas[i].Name, before.ChannelDadas[i].Name) << i;
    EXPECT_EQ(ws->cur.Contacts[0].Name.str(), "Seven");
    ASSERT_EQ(r.leftOut(), std::vector<int>{CSVChannel});
    EXPECT_EQ(r.issues[0].line, 101);
    EXPECT_EQ(r.issues[0].column, r2Col + 1);
    EXPECT_TRUE(r.issues[0].message().contains(out.filePath("bad.CSV")));
}

TEST_F(CsvImportTest, FileThatCannotBeOpenedChangesNothing)
{
    const Codeplug before = ws->cur;
    // A file that cannot be opened still gives ReadResult::Read, which run() checks, and its list
    // is reported as left out.
    ImportRun r = run({{CSVContact, out.filePath("missing.CSV")}});
    EXPECT_EQ(r.leftOut(), std::vector<int>{CSVContact});
    EXPECT_EQ(ws->cur.Contacts[2].Name, before.Contacts[2].Name);
}

TEST_F(CsvImportTest, TalkGroupsAloneKeepEachChannelsContactByName)
{
    // "Club" moves from index 2 to record 5, index 4, and each channel's Call_ID follows it by
    // name to 4. The file has no record 1, so index 0 becomes unused, and "Group Call" is read as
    // Call_Type 1.
    QByteArray tg = GetExportHeadStr(CSVContact, {}).toLatin1() + "\r\n";
    tg += "\"3\",\"5\",\"Other\",\"Group Call\"\r\n";
    tg += "\"5\",\"2620\",\"Club\",\"Group Call\"\r\n";
    run({{CSVContact, write("tg.CSV", tg)}});
    EXPECT_EQ(ws->cur.ChannelDadas[0].Call_ID, 4);
    EXPECT_EQ(ws->cur.Contacts[4].Call_Type, 1);
    EXPECT_EQ(ws->cur.Contacts[0].Valid, 0);
}

TEST_F(CsvImportTest, ChannelsImportedAloneCarryZonesAlongByName)
{
    Codeplug& c = ws->cur;
    c.Zones[0].Valid = 1;
    c.Zones[0].ZoneName = "Home";
    c.Zones[0].CH_Count = 2;
    c.Zones[0].CH_Index[0] = 1;
    c.Zones[0].CH_Index[1] = 2;
    c.Zones[0].CurWorkCH = 1;
    c.Zones[1].Valid = 1;
    c.Zones[1].ZoneName = "Gone";
    c.Zones[1].CH_Count = 1;
    c.Zones[1].CH_Index[0] = 0;
    // "Ch 3" moves to record 10, "Ch 2" to record 20, "Ch 1" is dropped.
    QByteArray text = GetExportHeadStr(CSVChannel, {}).toLatin1() + "\r\n";
    text += "\"10\",\"Ch 3\",\"440.5\"\r\n\"20\",\"Ch 2\",\"439.5\"\r\n";
    run({{CSVChannel, write("ch.CSV", text)}});
    EXPECT_EQ(c.Zones[0].CH_Count, 2);
    EXPECT_EQ(c.Zones[0].CH_Index[0], 19);
    EXPECT_EQ(c.Zones[0].CH_Index[1], 9);
    EXPECT_EQ(c.Zones[0].CurWorkCH, 19);   // "Ch 2" again
    EXPECT_EQ(c.Zones[1].Valid, 0);       // none of its members is left
}

TEST_F(CsvImportTest, LineFeedOnlyDmrIdListReadsInTheSevenFieldLayout)
{
    // This layout has no number column and only LF line endings. The header line is taken as
    // record 1 but stays unused with its name cell "Name"; the 400 rows fill indexes 1 to 400, and
    // the last line, with no line end, becomes index 401.
    QByteArray text = "Radio ID,Callsign,Name,City,State,Country,Remarks\n";
    for (int i = 1; i <= 400; ++i) text += QByteArray::number(2620000 + i) + ",DL" + QByteArray::number(i) + ",Op,Town,ST,DE,r\n";
    text += "2629999,LAST,End,Town,ST,DE,no line end";
    ImportRun r = run({{CSVDMRIDList, write("ids.csv", text)}});
    ASSERT_TRUE(r.leftOut().empty());
    const Codeplug& c = ws->cur;
    EXPECT_EQ(c.RX_Contacts[0].Valid, 0);   // the header line
    EXPECT_EQ(c.RX_Contacts[0].Name.str(), "Name");
    EXPECT_EQ(c.RX_Contacts[1].Code, 2620001);
    EXPECT_EQ(c.RX_Contacts[1].CallSign.str(), "DL1");
    EXPECT_EQ(c.RX_Contacts[400].Remarks.str(), "r");
    EXPECT_EQ(c.RX_Contacts[401].Code, 2629999);   // the end of the file ends the last record
    EXPECT_EQ(c.RX_Contacts[401].Remarks.str(), "no line end");
}

TEST_F(CsvImportTest, CgiRecordsSplitAtBreakTags)
{
    // Records are split at "<br/>" with no line ends at all. The first data record lands at index
    // 0 and the third at index 2, and index 3 stays unused.
    const QByteArray text = "Radio ID,Callsign,Name<br/>1001,AA1A,Al<br/>1002,BB2B,Bo<br/>1003,CC3C,Cy";
    ImportRun r = run({{CSVDMRIDList, write("down.cgi", text)}});
    ASSERT_TRUE(r.leftOut().empty());
    EXPECT_EQ(ws->cur.RX_Contacts[0].Code, 1001);
    EXPECT_EQ(ws->cur.RX_Contacts[1].Name.str(), "Bo");
    EXPECT_EQ(ws->cur.RX_Contacts[2].CallSign.str(), "CC3C");
    EXPECT_EQ(ws->cur.RX_Contacts[3].Valid, 0);
}

// Lists this long are stored on helper threads while they are read; what each slot holds
// must not depend on that.
namespace {
// A DMR ID row for one record: code 3100000 plus the record, callsign "DL" and name "Op" with the
// record number, then fixed town, state, country and remarks. Without the number cell it fits the
// seven-field layout.
QByteArray idRow(int record, bool numbered = true)
{
    QByteArray r;
    if (numbered) r += QByteArray::number(record) + ',';
    return r + QByteArray::number(3100000 + record) + ",DL" + QByteArray::number(record) + ",Op " + QByteArray::number(record) +
           ",Town,ST,DE,r\r\n";
}
} // namespace

TEST_F(CsvImportTest, ALongDmrIdListStoresEveryRowInItsSlot)
{
    QByteArray text = GetExportHeadStr(CSVDMRIDList, {}).toLatin1() + "\r\n";
    long line = 1;
    for (int i = 1; i <= 20000; ++i, ++line) text += idRow(i);
    // Record 20001 opens a quote that never closes: its code becomes 5 and its callsign "open",
    // and a note names its line.
    text += "20001,5,\"open\r\n";   // read on its own, with a note
    const long openLine = ++line;
    for (int i = 30000; i <= 120000; ++i, ++line) text += idRow(i);   // whole chunks passed over
    // Only code and callsign are given for record 25, so its name "Op 25" from the earlier row
    // stays.
    text += "25,7,DX\r\n";                                         // back to an earlier slot: its other cells stay
    text += idRow(130000);
    ImportRun r = run({{CSVDMRIDList, write("ids.csv", text)}});
    ASSERT_TRUE(r.leftOut().empty());
    ASSERT_EQ(r.issues.size(), 1u);
    EXPECT_EQ(r.issues[0].line, openLine);
    const auto& L = ws->cur.RX_Contacts;
    auto expectRow = [&](int record, const QString& name) {
        const ContactData& c = L[std::size_t(record - 1)];
        EXPECT_EQ(c.Valid, 1) << record;
        EXPECT_EQ(c.Code, 3100000 + record) << record;
        EXPECT_EQ(c.CallSign.str(), QStringLiteral("DL%1").arg(record)) << record;
        EXPECT_EQ(c.Name.str(), name) << record;
        EXPECT_EQ(c.Remarks.str(), "r") << record;
    };
    for (int i = 1; i <= 20000; ++i)
        if (i != 25) expectRow(i, QStringLiteral("Op %1").arg(i));
    EXPECT_EQ(L[24].Code, 7);
    EXPECT_EQ(L[24].CallSign.str(), "DX");
    EXPECT_EQ(L[24].Name.str(), "Op 25");
    for (int i = 30000; i <= 120000; ++i) expectRow(i, QStringLiteral("Op %1").arg(i));
    expectRow(130000, QStringLiteral("Op 130000"));
    EXPECT_EQ(L[20000].Code, 5);
    EXPECT_EQ(L[20000].CallSign.str(), "open");
    // Slots that no row reached keep what InitAllData gave them: unused, code equal to the record
    // number, no name.
    for (int i : {20002, 25000, 29999, 120001, 129999, 130001, 500000}) {
        EXPECT_EQ(L[std::size_t(i - 1)].Valid, 0) << i;
        EXPECT_EQ(L[std::size_t(i - 1)].Code, i) << i;
        EXPECT_TRUE(L[std::size_t(i - 1)].Name.str().isEmpty()) << i;
    }
}

TEST_F(CsvImportTest, ACellRefusedFarIntoALongDmrIdListLeavesTheListOut)
{
    for (bool numbered : {true, false}) {
        const Codeplug before = ws->cur;
        QByteArray text = numbered ? GetExportHeadStr(CSVDMRIDList, {}).toLatin1() + "\r\n"
                                   : QByteArray("Radio ID,Callsign,Name,City,State,Country,Remarks\r\n");
        for (int i = 1; i < 98000; ++i) {
            // Row 50000 has more cells than MaxCsvCells and row 60000 an open quote; both give
            // notes but keep the list. Row 98000's code is too large for the field and refuses the
            // list, at column 2 with the number cell or column 1 without.
            if (i == 50000) text += (numbered ? "50000," : "") + QByteArray("5") + QByteArray(",x").repeated(320) + "\r\n";
            else if (i == 60000) text += (numbered ? "60000," : "") + QByteArray("6,\"open\r\n");
            else text += idRow(i, numbered);
        }
        text += (numbered ? "98000," : "") + QByteArray("99999999999,BAD\r\n");
        text += (numbered ? "98001," : "") + QByteArray("5,\"open quote\r\n");   // after the refusal: no note
        for (int i = 98002; i <= 110000; ++i) text += idRow(i, numbered);
        ImportRun r = run({{CSVDMRIDList, write("ids.csv", text)}});
        EXPECT_EQ(r.leftOut(), std::vector<int>{CSVDMRIDList});
        // The notes of the rows before it, in line order, then the refused cell.
        ASSERT_EQ(r.issues.size(), 3u);
        EXPECT_EQ(r.issues[0].line, 50001);
        EXPECT_EQ(r.issues[0].column, MaxCsvCells);
        EXPECT_FALSE(r.issues[0].listLeftOut);
        EXPECT_EQ(r.issues[1].line, 60001);
        EXPECT_EQ(r.issues[1].column, 0);
        EXPECT_FALSE(r.issues[1].listLeftOut);
        EXPECT_EQ(r.issues[2].line, 98001);
        EXPECT_EQ(r.issues[2].column, numbered ? 2 : 1);
        EXPECT_EQ(r.issues[2].reason, "the cell \"99999999999\" cannot be read");
        // The refusal leaves the codeplug as it was, although it comes after some 98000 good rows.
        EXPECT_FALSE(IsCurDataChanged(ws->cur, before));
    }
}

TEST_F(CsvImportTest, FriendMarksSurviveTheDmrIdList)
{
    // The friend mark belongs to code 2621001 with callsign DL1ABC. The file puts that pair at
    // record 2, index 1, which gets the mark; index 7 and record 1, with other values, get none.
    ContactData f = contact(2621001, "Hans", 0);
    f.CallSign = "DL1ABC";
    f.MyFriend = 1;
    ws->cur.RX_Contacts[7] = f;
    QByteArray text = GetExportHeadStr(CSVDMRIDList, {}).toLatin1() + "\r\n";
    text += "\"1\",\"5\",\"X\",\"Other\"\r\n\"2\",\"2621001\",\"DL1ABC\",\"Hans\"\r\n";
    run({{CSVDMRIDList, write("ids.CSV", text)}});
    EXPECT_EQ(ws->cur.RX_Contacts[1].MyFriend, 1);
    EXPECT_EQ(ws->cur.RX_Contacts[0].MyFriend, 0);
    EXPECT_EQ(ws->cur.RX_Contacts[7].MyFriend, 0);
}

TEST_F(CsvImportTest, ListOfFiles)
{
    const Codeplug before = ws->cur;
    ImportRun r(0, kCp);
    r.reset();
    // A count of 0 gives NoEntries. Each entry gives a list number and a file name relative to the
    // .LST folder.
    EXPECT_EQ(ImportFromFileList(r, *ws, write("zero.LST", "0\r\n5,\"tg.CSV\"\r\n")).status, ListFileResult::NoEntries);
    const QByteArray tg = GetExportHeadStr(CSVContact, {}).toLatin1() + "\r\n\"1\",\"77\",\"Seven\"\r\n";
    write("tg.CSV", tg);
    // The count of 2 does not match the one entry that follows, so the whole list file fails and
    // the talk groups stay unchanged; the run is reset before the next try.
    const ListFileResult shortList = ImportFromFileList(r, *ws, write("short.LST", "2\r\n5,\"tg.CSV\"\r\n"));
    EXPECT_EQ(shortList.status, ListFileResult::Failed);
    EXPECT_EQ(ws->cur.Contacts[2].Name, before.Contacts[2].Name);
    r.reset();
    // With the count and the entries matching, list 5 reads tg.CSV, and applying it puts "Seven"
    // at index 0.
    ASSERT_EQ(ImportFromFileList(r, *ws, write("one.LST", "1\r\n5,\"tg.CSV\"\r\n")).status, ListFileResult::Done);
    SetAllImportData(*ws, r);
    EXPECT_EQ(ws->cur.Contacts[0].Name.str(), "Seven");
}

// ---------------------------------------------------------------- the other lists

TEST_F(CsvImportTest, CellsOfTheSmallerLists)
{
    // Every list's staging is reset first, so each staged array exists. set() writes record 1
    // unless told otherwise.
    CsvTexts t;
    SetContext c{t, 0};
    ImportStaging s;
    for (int list = 0; list < CSVListCount; ++list) ResetImportList(s, *ws, list);
    auto set = [&](int list, int column, const char* cell, long record = 1) {
        return SetImportDataByCell(c, s, list, record, column, QString::fromUtf8(cell));
    };
    // Repeater offsets: the unit is required.
    ASSERT_TRUE(set(CSVAutoRepeaterOffset, 1, "600.00 KHz"));
    EXPECT_DOUBLE_EQ(s.offsets[0], 0.6);
    ASSERT_TRUE(set(CSVAutoRepeaterOffset, 1, "5.00000 MHz"));
    EXPECT_DOUBLE_EQ(s.offsets[0], 5);
    // "abc MHz" is accepted but leaves the value at 5, while a bare number or a lower-case unit
    // refuses the cell.
    ASSERT_TRUE(set(CSVAutoRepeaterOffset, 1, "abc MHz"));
    EXPECT_DOUBLE_EQ(s.offsets[0], 5);
    EXPECT_FALSE(set(CSVAutoRepeaterOffset, 1, "5"));
    EXPECT_FALSE(set(CSVAutoRepeaterOffset, 1, "600 khz"));
    // 2-tone frequencies are held within 288-3106 Hz.
    ASSERT_TRUE(set(CSV2ToneEncode, 1, "100"));
    EXPECT_EQ(s.tone2[0].FirstTone, 288);
    EXPECT_EQ(s.tone2[0].Valid, 1);
    ASSERT_TRUE(set(CSV2ToneEncode, 1, "5000"));
    EXPECT_EQ(s.tone2[0].FirstTone, 3106);
    // A cell that is not a number clears Valid but keeps the last first tone; in the second column
    // it gives 0.
    ASSERT_TRUE(set(CSV2ToneEncode, 1, "x"));
    EXPECT_EQ(s.tone2[0].Valid, 0);
    EXPECT_EQ(s.tone2[0].FirstTone, 3106);
    ASSERT_TRUE(set(CSV2ToneEncode, 2, "x"));
    EXPECT_EQ(s.tone2[0].SecondTone, 0);
    // 5-tone lengths and standards.
    const std::pair<const char*, int> lengths[] = {{"20", 30}, {"30", 30}, {"70.4", 70}, {"150", 100}, {"x", 70}};
    for (const auto& [cell, ms] : lengths) {
        ASSERT_TRUE(set(CSV5ToneEncode, 3, cell));
        EXPECT_EQ(s.tone5[0].ToneLong, ms) << cell;
    }
    // Standard names must match in case; a lower-case name is not found and gives 0.
    ASSERT_TRUE(set(CSV5ToneEncode, 2, "EURO SIGNAL"));
    EXPECT_EQ(s.tone5[0].ToneSet, 10);
    ASSERT_TRUE(set(CSV5ToneEncode, 2, "euro signal"));
    EXPECT_EQ(s.tone5[0].ToneSet, 0);
    // Counts stay within their fields: 45 tones count 40, 20 DTMF digits 16, 20 digits of an
    // address-book number 14.
    ASSERT_TRUE(set(CSV5ToneEncode, 1, "123456789012345678901234567890123456789012345"));
    EXPECT_EQ(s.tone5[0].ToneCount, 40);
    ASSERT_TRUE(set(CSVDTMFEncode, 1, "12345678901234567890"));
    EXPECT_EQ(s.dtmf[0].Length, 16);
    EXPECT_EQ(s.dtmf[0].Code.str(), "1234567890123456");
    ASSERT_TRUE(set(CSVAnalogAddressBook, 1, "12345678901234567890"));
    EXPECT_EQ(s.cbs[0].Num, 14);
    EXPECT_EQ(s.cbs[0].CallID.str(), "12345678901234");
    ASSERT_TRUE(set(CSVAnalogAddressBook, 1, ""));
    EXPECT_EQ(s.cbs[0].Valid, 0);
    ASSERT_TRUE(set(CSVStatusInformation, 1, "123456789012345678901234567890123"));
    EXPECT_EQ(s.status[0].Content.str().size(), 32);
    // An empty first cell gives Kind 1, and a call type text not known gives contactType -1.
    ASSERT_TRUE(set(CSVOneKey, 1, ""));
    EXPECT_EQ(s.hotKeys[0].rec.Kind, 1);
    ASSERT_TRUE(set(CSVOneKey, 8, "Gruppenruf"));
    EXPECT_EQ(s.hotKeys[0].contactType, -1);
    // Scan times in tenths of a second, at most 25.5 s.
    ASSERT_TRUE(set(CSVScan, 11, "2.5"));
    EXPECT_EQ(s.scans[0].rec.ScanSet.Scn_DwellTime, 25);
    // 30 s would be 300 tenths, more than a byte holds, so the cell is refused.
    EXPECT_FALSE(set(CSVScan, 11, "30"));
    // Member lists: empty pieces are skipped; frequencies close up.
    ASSERT_TRUE(set(CSVZone, 2, "A||B| "));
    EXPECT_EQ(s.zones[0].rec.CH_Count, 2);
    EXPECT_EQ(s.zones[0].members.names, (std::vector<QString>{"A", "B"}));
    ASSERT_TRUE(set(CSVZone, 5, "145.5|x|146.0"));
    EXPECT_EQ(s.zones[0].members.rx, (std::vector<double>{145.5, 146.0}));
    // 250 member names are accepted and a 251st refuses the cell, matching the 250 places a zone
    // exports.
    QStringList names;
    for (int i = 0; i < 250; ++i) names << QStringLiteral("N%1").arg(i);
    EXPECT_TRUE(SetImportDataByCell(c, s, CSVZone, 1, 2, names.join('|')));
    names << QStringLiteral("One more");
    EXPECT_FALSE(SetImportDataByCell(c, s, CSVZone, 1, 2, names.join('|')));
    // Roaming channels: the colour-code text and the range of a byte.
    ASSERT_TRUE(SetImportDataByCell(c, s, CSVRoamingChannel, 1, 3, lang::other(11912)));
    EXPECT_EQ(s.roamChannels[0].CC, 16);
    EXPECT_FALSE(set(CSVRoamingChannel, 3, "300"));
    ASSERT_TRUE(set(CSVRoamingChannel, 2, "431.0"));
    EXPECT_EQ(s.roamChannels[0].Valid, 0);   // only the receive frequency puts it in use
    // APRS: halves go to the even neighbour, every numeric column needs a number.
    ASSERT_TRUE(set(CSVAPRS, 5, "12.5"));
    EXPECT_EQ(s.aprs[0].LatiDegree, 12);
    ASSERT_TRUE(set(CSVAPRS, 5, "13.5"));
    EXPECT_EQ(s.aprs[0].LatiDegree, 14);
    const std::pair<const char*, int> delays[] = {{"30", 2}, {"50", 2}, {"70", 4}};
    for (const auto& [cell, steps] : delays) {
        ASSERT_TRUE(set(CSVAPRS, 58, cell));
        EXPECT_EQ(s.aprs[0].AprsTxDelay, steps) << cell;
    }
    // An empty first APRS cell and 2555 in column 62 are refused; the destination address is cut
    // to six characters.
    EXPECT_FALSE(set(CSVAPRS, 1, ""));
    EXPECT_FALSE(set(CSVAPRS, 62, "2555"));
    ASSERT_TRUE(set(CSVAPRS, 49, "DL1ABCD"));
    EXPECT_EQ(s.aprs[0].DestAdd.str(), "DL1ABC");
}

TEST_F(CsvImportTest, AprsImportKeepsTheFieldsNoColumnCarries)
{
    Codeplug& c = ws->cur;
    c.Aprs.AprsUpDate = 2;
    c.Aprs.AprsUpKind = 1;
    c.Aprs.DigiAprsUpDate = 1;
    c.Aprs.DigiUpNum = 5;
    c.Aprs.LatiDegree = 48;
    // The export holds latitude 48; zeroing it afterwards shows that the import sets it back from
    // the file while the four fields set above stay.
    const QString p = exportList(CSVAPRS);
    c.Aprs.LatiDegree = 0;
    ImportRun r = run({{CSVAPRS, p}});
    ASSERT_TRUE(r.issues.empty());
    EXPECT_EQ(c.Aprs.LatiDegree, 48);
    EXPECT_EQ(c.Aprs.AprsUpDate, 2);
    EXPECT_EQ(c.Aprs.AprsUpKind, 1);
    EXPECT_EQ(c.Aprs.DigiAprsUpDate, 1);
    EXPECT_EQ(c.Aprs.DigiUpNum, 5);
}

TEST_F(CsvImportTest, GroupListMembersAreGroupCallsNamedOnce)
{
    Codeplug& c = ws->cur;
    // Contacts[1] is a private call. In "Mixed", only group calls are kept, each once: Club (index
    // 2), then TG Local (index 0). "Nobody" has only the private call and stays unused.
    c.Contacts[1] = contact(3100, "Private", 0);
    QByteArray text = GetExportHeadStr(CSVReceiveGroupCallList, {}).toLatin1() + "\r\n";
    text += "\"1\",\"Mixed\",\"Private|Club|Club|TG Local\"\r\n";
    text += "\"2\",\"Nobody\",\"Private\"\r\n";
    run({{CSVReceiveGroupCallList, write("g.CSV", text)}});
    EXPECT_EQ(c.GCall_List[0].G_Count, 2);
    EXPECT_EQ(c.GCall_List[0].G_Call[0], 2);
    EXPECT_EQ(c.GCall_List[0].G_Call[1], 0);
    EXPECT_EQ(c.GCall_List[1].Valid, 0);
    // The older layout, one member per column, is chosen by its header.
    const QByteArray old =
        "\"No.\",\"Group List Name\",\"Member1\",\"Member2\",\"Member 3\"\r\n\"1\",\"Old\",\"Club\",\"\",\"TG Local\"\r\n";
    // A header with Member1, Member2 and so on selects the one-member-per-column layout; the empty
    // Member2 is skipped, so two members remain.
    run({{CSVReceiveGroupCallList, write("old.CSV", old)}});
    EXPECT_EQ(c.GCall_List[0].G_Name.str(), "Old");
    EXPECT_EQ(c.GCall_List[0].G_Count, 2);
    EXPECT_EQ(c.GCall_List[0].G_Call[1], 0);
}

TEST_F(CsvImportTest, RepeaterSettingsFollowTheirOffsets)
{
    Codeplug& c = ws->cur;
    c.AutoRepFreqs[0] = 0.6;
    c.AutoRepFreqs[1] = 7.6;
    c.RadioSettings.Option.UhfAutoRep = 2;   // 7.6 MHz
    c.RadioSettings.Option.VhfAutoRep = 1;   // 0.6 MHz, no longer in the file
    // UhfAutoRep 2 named the second offset, 7.6 MHz, which the file now places at record 5, so the
    // setting becomes 5. The 0.6 MHz of VhfAutoRep is gone, so that setting becomes 0.
    const QByteArray text = GetExportHeadStr(CSVAutoRepeaterOffset, {}).toLatin1()
                            + "\r\n\"1\",\"1.60000 MHz\"\r\n\"5\",\"7.60000 MHz\"\r\n";
    run({{CSVAutoRepeaterOffset, write("o.CSV", text)}});
    EXPECT_EQ(c.RadioSettings.Option.UhfAutoRep, 5);
    EXPECT_EQ(c.RadioSettings.Option.VhfAutoRep, 0);
}

TEST_F(CsvImportTest, ZoneWhoseMembersAreAllMissingIsNotUsed)
{
    QByteArray text = GetExportHeadStr(CSVZone, {}).toLatin1() + "\r\n";
    // "Nowhere" is dropped from "Here", leaving "Ch 2" alone at index 1; the current channel "Ch
    // 2" becomes 1, while "Ch 3" is no member and gives 0. "Lost" has no member left and stays
    // unused.
    text += "\"1\",\"Here\",\"Ch 2|Nowhere\",\"Ch 2\",\"Ch 3\"\r\n\"2\",\"Lost\",\"Nowhere\"\r\n";
    run({{CSVZone, write("z.CSV", text)}});
    const Codeplug& c = ws->cur;
    EXPECT_EQ(c.Zones[0].Valid, 1);
    EXPECT_EQ(c.Zones[0].CH_Count, 1);
    EXPECT_EQ(c.Zones[0].CurWorkCH, 1);
    EXPECT_EQ(c.Zones[0].CurWorkCH_Sub, 0);   // Ch 3 is no member
    EXPECT_EQ(c.Zones[1].Valid, 0);
}

// The full codeplug, with the signalling tables and hot keys in the values their editors
// and columns know.
static void fillAllLists(Codeplug& c)
{
    // Starts from the full fixture, then points scan lists out of range at 255 and fills each
    // table within what its columns write and read: ToneCount equal to the tone string length,
    // ToneSet 0 to 15, ToneLong 30 to 99, DTMF Length equal to the code length, so exported rows
    // read back unchanged.
    fixtures::FillFullCodeplug(c);
    for (CHData& ch : c.ChannelDadas)
        if (ch.ScanList >= ScanCount) ch.ScanList = 255;   // no scan list
    RadioSettingsData& rs = c.RadioSettings;
    for (int i = 0; i < 100; ++i) {
        Tone5Code& t = rs.Tone5.Tone5Info[i];
        t.Valid = 1;
        t.Tones = QStringLiteral("1234%1").arg(i);
        t.ToneCount = Byte(t.Tones.str().size());
        t.ToneSet = Byte(i % 16);
        t.ToneLong = Byte(30 + i % 70);
        t.ToneShow = QStringLiteral("T%1").arg(i);
    }
    for (int i = 0; i < 24; ++i) {
        rs.Tone2.tone2inf[i].Valid = 1;
        rs.Tone2.tone2inf[i].FirstTone = 300 + i;
        rs.Tone2.tone2inf[i].SecondTone = 1000.5 + i;
    }
    for (int i = 0; i < 16; ++i) {
        rs.DTMF.DTMFEncInfo[i].Code = QStringLiteral("12%1").arg(i);
        rs.DTMF.DTMFEncInfo[i].Length = Integer(rs.DTMF.DTMFEncInfo[i].Code.str().size());
    }
    for (int i = 0; i < 4; ++i) rs.OneKey.QiuckCall[i] = {Integer(i % 3 + 1), Integer(i + 1)};
    for (int i = 0; i < 32; ++i) {
        rs.OneKey.StatusInformation[i].Valid = 1;
        rs.OneKey.StatusInformation[i].Content = QStringLiteral("Status %1").arg(i);
    }
    for (int i = 0; i < 24; ++i) {
        OneKeyEntry& k = rs.OneKey.OneKeys[i];
        k.Kind = Integer(i % 2);
        k.MenuType = Integer(i % 13 + 1);
        k.CallAttr = Integer(i % 2 + 1);
        // Odd keys (CallAttr 2) name talk groups 2 to 24; even keys (CallAttr 1) name quick call 1
        // or 3, both of which exist.
        k.CallList = i % 2 ? i + 1 : i % 4 + 1;
        k.CallKind = Integer(i % 7);
        k.Content_ID = Integer(i);
    }
    c.Aprs.LatiDegree = 48;
    c.Aprs.DestAdd = "APRS";
    c.Aprs.AprsTxFreq = 144.8;
}

TEST_F(CsvImportTest, AllListsComeBackThroughTheListOfFiles)
{
    Codeplug& c = ws->cur;
    fillAllLists(c);
    std::vector<std::vector<QString>> before(CSVListCount);
    CsvTexts t;
    for (int list = 0; list < CSVListCount; ++list)
        for (long n = 1; n <= GetCSVListCapacity(list); ++n) before[list].push_back(GetExportRowStr(c, list, n, {}, t));
    const QString lst = out.filePath("all.LST");
    ASSERT_TRUE(ExportToFileList(c, lst, InitDefaultFileNames(), {}, kCp).ok());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 22);

    auto fresh = Workspace::create();
    ASSERT_TRUE(InitAllData(*fresh));
    std::swap(ws, fresh);
    ImportRun r(0, kCp);
    r.reset();
    ASSERT_EQ(ImportFromFileList(r, *ws, lst).status, ListFileResult::Done);
    ASSERT_TRUE(r.issues.empty()) << r.issues.front().message().toStdString();
    // Each of the lists must have been staged from its file in the .LST before anything is
    // applied.
    for (int list = 0; list < CSVListCount; ++list) EXPECT_TRUE(r.stage.flags[list]) << list;
    SetAllImportData(*ws, r);
    for (int list = 0; list < CSVListCount; ++list)
        for (long n = 1; n <= GetCSVListCapacity(list); ++n)
            ASSERT_EQ(GetExportRowStr(ws->cur, list, n, {}, t), before[list][std::size_t(n - 1)]) << "list " << list << " row " << n;
}

// The parts of a codeplug in which two sets differ by the change test of the snapshot
// (every value a window shows and an editor can change).
static QStringList changedParts(const Codeplug& before, const Codeplug& after)
{
    // The probe starts as a copy of before. For each member, it takes after's value, is tested by
    // IsCurDataChanged, and gets before's value back, so each named part is judged alone and the
    // probe ends equal to before.
    QStringList out;
    auto probe = std::make_unique<Codeplug>(before);
    auto check = [&](auto member, const char* name) {
        probe.get()->*member = after.*member;
        if (IsCurDataChanged(*probe, before)) out << QString::fromLatin1(name);
        probe.get()->*member = before.*member;
    };
#define PART(m) check(&Codeplug::m, #m)
    PART(ChannelDadas); PART(Persons); PART(Zones); PART(Scans); PART(CBs); PART(Contacts); PART(RX_Contacts);
    PART(CallLogs1); PART(CallLogs2); PART(CallLogs3); PART(SMSBox0); PART(SMSBox1); PART(SMSBox2); PART(PreSMSs);
    PART(FMDadas); PART(AMDadas); PART(RecordInfos); PART(RecordVoices); PART(GCall_List); PART(EMG_Codes);
    PART(AutoRepFreqs); PART(Tone2_Decodes); PART(Wander_CHs); PART(RomaZones); PART(EMG_Code32s);
    PART(RadioSettings); PART(ToneTip); PART(GpsExampleText); PART(Aprs); PART(OptionalEx); PART(TalkAlias);
#undef PART
    return out;
}

// Export All Lists, then Tools > Import of the .LST into the same codeplug: nothing the
// radio receives and nothing a window shows changes, a new codeplug and a full one alike.
TEST_F(CsvImportTest, ExportAllAndImportChangeNothingShownOrSent)
{
    CsvOptions withOptionalColumns;
    withOptionalColumns.InitExt.fill(1);   // talk groups with city, callsign, state, country, remarks
    // One pass on a new codeplug and one on a full one; the workspace is made again for each pass.
    for (const bool full : {false, true}) {
        ws = Workspace::create();
        ASSERT_TRUE(InitAllData(*ws));
        if (full) {
            fillAllLists(ws->cur);
            ws->cur.RadioSettings.Alarm.DigiChan = 13;   // a digital channel, as the alarm editor offers
            // TDMA values the radio holds beyond on and off, one beside a remembered DMR mode
            // that would otherwise set it.
            for (const int i : {2, 3}) {
                ws->cur.ChannelDadas[i].TDMA = Integer(i);
                ws->cur.ChannelDadas[i].set_tdma_item_en = 2;
            }
        }
        const auto before = std::make_unique<Codeplug>(ws->cur);
        const QString lst = out.filePath(full ? "full.LST" : "new.LST");
        ASSERT_TRUE(ExportToFileList(ws->cur, lst, InitDefaultFileNames(), withOptionalColumns, kCp).ok());
        ImportRun r(0, kCp);
        r.reset();
        ASSERT_EQ(ImportFromFileList(r, *ws, lst).status, ListFileResult::Done);
        ASSERT_TRUE(r.issues.empty()) << r.issues.front().message().toStdString();
        SetAllImportData(*ws, r);
        Codeplug& after = ws->cur;

        // Each channel is compared by DMR mode position, and its set_tdma_item_en is then copied
        // back so that the remembered choice alone does not count as a change.
        for (std::size_t i = 0; i < ChannelCount; ++i) {
            CHData& a = after.ChannelDadas[i];
            const CHData& b = before->ChannelDadas[i];
            // The remembered DMR mode choice comes back as the mode the channel shows.
            ASSERT_EQ(DmrModePosition(a), DmrModePosition(b)) << i;
            a.set_tdma_item_en = b.set_tdma_item_en;
            if (!full) continue;
            // A full codeplug also holds what no column carries: the channel settings no
            // column sets, the channel's roaming zone (read by name, never written) and the
            // tone codes of the kind a tone does not use. A new codeplug holds them as a
            // staged channel does.
            a.DisturE = b.DisturE;
            a.DisturFreq = b.DisturFreq;
            a.dup_call = b.dup_call;
            a.closure = b.closure;
            a.tx_int = b.tx_int;
            a.NormalEmgCode = b.NormalEmgCode;
            a.mul_emg = b.mul_emg;
            a.random_emg = b.random_emg;
            a.msg_rec = b.msg_rec;
            a.Reserved_EMG_Code = b.Reserved_EMG_Code;
            a.CurRoamZone = b.CurRoamZone;
            // The tone code of a kind not in use is not exported, so it is copied back only where
            // that kind is unused.
            if (b.Dec_Type != 1) a.Dec_CTCSS = b.Dec_CTCSS;
            if (b.Dec_Type != 2) a.Dec_DCS = b.Dec_DCS;
            if (b.Enc_Type != 1) a.Enc_CTCSS = b.Enc_CTCSS;
            if (b.Enc_Type != 2) a.Enc_DCS = b.Enc_DCS;
        }
        // With the uncarried fields aligned, no part may differ, and the encoded images must match
        // byte for byte; `at` receives the first offset that differs.
        EXPECT_EQ(changedParts(*before, after), QStringList()) << (full ? "full" : "new");
        auto a = std::make_unique<Codeplug>(*before);
        auto b = std::make_unique<Codeplug>(after);
        QString errA, errB;
        const auto imgA = fixtures::encodedImage(*a, &errA);
        const auto imgB = fixtures::encodedImage(*b, &errB);
        EXPECT_EQ(errA, errB);
        std::uint32_t at = 0;
        EXPECT_TRUE(fixtures::sameImage(*imgA, *imgB, &at)) << (full ? "full" : "new") << " image differs at 0x" << std::hex << at;
    }
}

// Applying an import replaces list after list and then rebuilds the references by name.
// The system refusing memory at any point of it (before, between or after the
// replacements) refuses the whole import: every list is as it was.
TEST_F(CsvImportTest, ApplyWithoutMemoryAnywherePutsEveryListBack)
{
    if (!fixtures::AllocationFailuresAvailable()) GTEST_SKIP() << "the sanitizer's allocator stands in";
    fillAllLists(ws->cur);
    const QString lst = out.filePath("all.LST");
    ASSERT_TRUE(ExportToFileList(ws->cur, lst, InitDefaultFileNames(), {}, kCp).ok());
    ws = Workspace::create();
    ASSERT_TRUE(InitAllData(*ws));
    ws->cur.ChannelDadas[0].Name = "Mine";
    const auto before = std::make_unique<Codeplug>(ws->cur);
    auto readAll = [&](ImportRun& r) {
        r.reset();
        ASSERT_EQ(ImportFromFileList(r, *ws, lst).status, ListFileResult::Done);
    };
    // Every allocation counts: the large ones come before the first list is replaced,
    // the names the references are resolved by after.
    constexpr std::size_t AnySize = 1;
    // A first apply under LargeAllocationsFail records how many allocations it asks for. kept
    // holds the codeplug from before that apply, and the swap restores it, so each later pass
    // starts from `before` again.
    long asked = 0;
    {
        auto kept = std::make_unique<Codeplug>(ws->cur);
        ImportRun r(0, kCp);
        readAll(r);
        fixtures::LargeAllocationsFail count(-1, -1, AnySize);
        ASSERT_TRUE(SetAllImportData(*ws, r));
        asked = count.asked();
        ASSERT_NE(changedParts(*before, ws->cur), QStringList());
        std::swap(ws->cur, *kept);
    }
    constexpr long Points = 24;
    // More than 24 allocations keep the 24 points apart. For example, with 4800 allocations, `had`
    // runs 0, 200, 400 and so on up to 4600.
    ASSERT_GT(asked, Points);
    for (long point = 0; point < Points; ++point) {
        const long had = asked * point / Points;
        SCOPED_TRACE("allocations had " + std::to_string(had) + " of " + std::to_string(asked));
        ImportRun r(0, kCp);
        // Each pass reads the .LST again, since applying may consume the staged lists.
        readAll(r);
        bool applied = true;
        {
            fixtures::LargeAllocationsFail fail(had, -1, AnySize);
            applied = SetAllImportData(*ws, r);
        }
        EXPECT_FALSE(applied);
        EXPECT_TRUE(r.outOfMemory);
        EXPECT_EQ(changedParts(*before, ws->cur), QStringList());
        EXPECT_FALSE(IsCurDataChanged(ws->cur, *before));
    }
}

// ---------------------------------------------------------------- name conflicts

TEST_F(CsvImportTest, RepeatedNamesAreCountedUp)
{
    // "Channel" takes the first free count, 3. "Zone 12" counts up from its own number to 13,
    // whatever lower numbers are taken. "AB" reaches AB10 past nine taken. A 16-character name
    // drops its first character to make room for the "1".
    struct Case {
        const char* name;
        std::vector<const char*> taken;
        const char* renamed;
    } cases[] = {{"Channel", {"Channel", "Channel1", "Channel2"}, "Channel3"},
                 {"Zone 12", {"Zone 12", "Zone 11"}, "Zone 13"},
                 {"AB", {"AB", "AB1", "AB2", "AB3", "AB4", "AB5", "AB6", "AB7", "AB8", "AB9"}, "AB10"},
                 {"ABCDEFGHIJKLMNOP", {"ABCDEFGHIJKLMNOP"}, "BCDEFGHIJKLMNOP1"}};
    for (const Case& k : cases) {
        QByteArray text = GetExportHeadStr(CSVZone, {}).toLatin1() + "\r\n";
        long n = 1;
        for (const char* name : k.taken) text += "\"" + QByteArray::number(n++) + "\",\"" + name + "\",\"Ch 1\"\r\n";
        text += "\"" + QByteArray::number(n) + "\",\"" + k.name + "\",\"Ch 1\"\r\n";
        ImportRun r(0, kCp);
        r.reset();
        std::vector<int> prompts;
        r.ask = [&](int p) {
            prompts.push_back(p);
            return true;   // go on, and rename
        };
        ASSERT_EQ(ImportFromFile(r, *ws, CSVZone, write("z.CSV", text)), ReadResult::Read);
        EXPECT_EQ(prompts, (std::vector<int>{2, 3})) << k.name;
        EXPECT_EQ(r.stage.zones[std::size_t(n - 1)].rec.ZoneName.str(), k.renamed) << k.name;
        EXPECT_EQ(r.conflicts.reportQuestionKey(), 99011);
        ASSERT_EQ(r.conflicts.lines.size(), 1u);
        // The conflict line gives the question text, the list caption, the name, and then the
        // record numbers of the new record and of the first record with that name.
        EXPECT_EQ(r.conflicts.lines[0], lang::other(99008) + "," + PlainCaption(CsvRowCaption(CSVZone)) + ":" + k.name + "(No." + QString::number(n)
                                            + ",No.1)");
    }
}

TEST_F(CsvImportTest, ChannelConflictNeedsAllFiveValuesAndKeepingAsksOnce)
{
    QByteArray text = GetExportHeadStr(CSVChannel, {}).toLatin1() + "\r\n";
    const std::vector<QString> head = SplitCsvLine(GetExportHeadStr(CSVChannel, {}), CSVChannel).cells;
    CsvTexts t;
    // Cells are placed by the field GetImportColumnNo maps each header to, so the header's order
    // does not matter. Fields 0, 1, 2, 9, 18 and 19 get the record number, name, receive
    // frequency, talk group, colour code and slot; the other listed fields get "1".
    auto row = [&](int n, const char* name, const char* rx, const char* cc, const char* slot) {
        std::vector<QString> cells(head.size());
        for (std::size_t i = 0; i < head.size(); ++i) switch (GetImportColumnNo(CSVChannel, head[i], t)) {
            case 0: cells[i] = QString::number(n); break;
            case 1: cells[i] = name; break;
            case 2: cells[i] = rx; break;
            case 9: cells[i] = "TG Local"; break;
            case 18: cells[i] = cc; break;
            case 19: cells[i] = slot; break;
            case 33: case 45: case 46: case 47: case 48: case 49: case 50: cells[i] = "1"; break;
            default: break;
            }
        return JoinCsvLine(cells).toLatin1() + "\r\n";
    };
    text += row(1, "Rep", "438.5", "1", "1");
    // 438.50000 equals 438.5 as a number, so rows 2 and 5 conflict with row 1, while rows 3 and 4
    // differ in colour code or slot and do not. That gives two conflict lines.
    text += row(2, "Rep", "438.50000", "1", "1");   // identical
    text += row(3, "Rep", "438.5", "2", "1");       // another colour code
    text += row(4, "Rep", "438.5", "1", "2");       // another slot
    text += row(5, "Rep", "438.5", "1", "1");       // identical again
    ImportRun r(0, kCp);
    r.reset();
    int asked = 0;
    r.ask = [&](int p) {
        ++asked;
        // Only question 2 is answered yes, and renameMode 2 keeps every name "Rep".
        return p == 2;   // go on, keep the names
    };
    ASSERT_EQ(ImportFromFile(r, *ws, CSVChannel, write("c.CSV", text)), ReadResult::Read);
    ASSERT_TRUE(r.issues.empty()) << r.issues.front().message().toStdString();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(r.conflicts.lines.size(), 2u);
    EXPECT_EQ(r.conflicts.renameMode, 2);
    EXPECT_EQ(r.conflicts.reportQuestionKey(), 99016);   // no name was changed
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.stage.channels[std::size_t(i)].ch.Name.str(), "Rep");
}

TEST_F(CsvImportTest, StopConflictLeavesTheCodeplugByteIdentical)
{
    const QString a = out.filePath("a.rdt"), b = out.filePath("b.rdt");
    ASSERT_TRUE(rdt::SaveFileData(*ws, a).ok);
    QByteArray tg = GetExportHeadStr(CSVContact, {}).toLatin1() + "\r\n";
    tg += "\"1\",\"77\",\"Seven\",\"Group Call\"\r\n\"2\",\"77\",\"Other\",\"Group Call\"\r\n";
    const QByteArray zones = GetExportHeadStr(CSVZone, {}).toLatin1() + "\r\n\"1\",\"New\",\"Ch 1\"\r\n";
    // The run is in duplicate-name mode. The zone file reads, then code 77 appears twice among the
    // talk groups; the answer to question 1, asked once, refuses the file.
    ImportRun r(1, kCp);   // in the duplicate-name mode too
    r.reset();
    int stops = 0;
    r.ask = [&](int p) {
        stops += p == 1;
        return true;
    };
    EXPECT_EQ(ImportFromFile(r, *ws, CSVZone, write("z.CSV", zones)), ReadResult::Read);
    EXPECT_EQ(ImportFromFile(r, *ws, CSVContact, write("tg.CSV", tg)), ReadResult::Refused);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(r.conflicts.shouldOfferReport());
    EXPECT_EQ(r.conflicts.reportQuestionKey(), 99016);
    // The dialog applies nothing after a refusal.
    ASSERT_TRUE(rdt::SaveFileData(*ws, b).ok);
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    // The codeplug saved before and after the refused run gives the same bytes.
    EXPECT_TRUE(fa.readAll() == fb.readAll());
    // The answer No to the first question refuses the run as well.
    const QByteArray ids = GetExportHeadStr(CSVRadioID, {}).toLatin1() + "\r\n\"1\",\"5\",\"Me\"\r\n\"2\",\"6\",\"Me\"\r\n";
    r.reset();
    r.ask = [](int) { return false; };
    EXPECT_EQ(ImportFromFile(r, *ws, CSVRadioID, write("ids.CSV", ids)), ReadResult::Refused);
}

TEST_F(CsvImportTest, SignallingAndHotKeyReferencesAreCheckedAgain)
{
    Codeplug& c = ws->cur;
    RadioSettingsData& rs = c.RadioSettings;
    for (int i = 0; i < 3; ++i) {
        // 5-tone entries 1 to 3 are in use; the channel names entry 3 by index 2, and quick call 1
        // names it too.
        rs.Tone5.Tone5Info[i].Valid = 1;
        rs.Tone5.Tone5Info[i].Tones = "12345";
    }
    c.ChannelDadas[0].RPGRCODE_5T = 2;   // entry 3
    rs.OneKey.QiuckCall[0] = {3, 3};     // 5-tone entry 3
    // Only entry 2 stays in use.
    const QByteArray tones = GetExportHeadStr(CSV5ToneEncode, {}).toLatin1() + "\r\n\"2\",\"54321\"\r\n";
    // Hot keys by their targets' names.
    const std::vector<QString> head = SplitCsvLine(GetExportHeadStr(CSVOneKey, {}), CSVOneKey).cells;
    CsvTexts t;
    auto key = [&](const QString& attr, const QString& target) {
        std::vector<QString> cells(head.size());
        for (std::size_t i = 0; i < head.size(); ++i) {
            const int col = GetImportColumnNo(CSVOneKey, head[i], t);
            if (col == 3) cells[i] = attr;
            if (col == 4) cells[i] = target;
        }
        return JoinCsvLine(cells).toLatin1() + "\r\n";
    };
    QByteArray keys = GetExportHeadStr(CSVOneKey, {}).toLatin1() + "\r\n";
    keys += key(lang::other(30356), "QuickCall 3");
    keys += key(lang::other(30356), "QuickCall 5");
    keys += key(lang::other(30357), "Club");
    keys += key(lang::other(30357), "Unknown");
    run({{CSV5ToneEncode, write("t5.CSV", tones)}, {CSVOneKey, write("keys.CSV", keys)}});
    // The tone file keeps only record 2, so the channel falls back to index 1 and the quick call
    // to 0.
    EXPECT_EQ(c.ChannelDadas[0].RPGRCODE_5T, 1);   // the first entry in use
    EXPECT_EQ(rs.OneKey.QiuckCall[0].Call_ID, 0);
    // Hot keys are resolved by name: "QuickCall 3" stays 3, "QuickCall 5" has no fifth quick call
    // and gives 0, "Club" gives 3, and "Unknown" gives 0.
    EXPECT_EQ(rs.OneKey.OneKeys[0].CallList, 3);
    EXPECT_EQ(rs.OneKey.OneKeys[1].CallList, 0);
    EXPECT_EQ(rs.OneKey.OneKeys[2].CallList, 3);   // talk group index 2, numbered from 1
    EXPECT_EQ(rs.OneKey.OneKeys[3].CallList, 0);
}
