// The phone-app database, checked from outside with the sqlite3 command-line tool.
#include "appdb/AppDbExport.h"
#include "appdb/SqliteDb.h"
#include "model/Defaults.h"
#include "model/Snapshot.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::appdb;

// gtest finds PrintTo by argument-dependent lookup, so it has to sit in Qt's namespace. Failing
// QString comparisons then print as quoted text, not as raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Output of one query, rows joined by "\n", columns by "|".
QString sql(const QString& db, const QString& query)
{
    // A missing tool is reported through a non-fatal EXPECT, so the test goes on and each
    // comparison after it fails too, rather than stopping here.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    EXPECT_FALSE(tool.isEmpty()) << "the sqlite3 command-line tool is not installed";
    QProcess p;
    p.start(tool, {QStringLiteral("-batch"), db, query});
    // Waits up to one minute. The exit code and error text checked next carry any failure of the
    // query.
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString() << " for " << query.toStdString();
    // Trimming drops the final newline, so an expected value never ends in "\n" and an empty
    // result compares as an empty string.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString count(const QString& db, const char* table)
{
    return sql(db, QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
}

class AppDb : public ::testing::Test {
protected:
    // One workspace is built once and shared by every test in the suite. Tests that change data
    // copy its codeplug into a workspace of their own first.
    static void SetUpTestSuite()
    {
        ws = Workspace::create().release();
        SetBandMode(ws->band, 0);
        ASSERT_TRUE(InitAllData(*ws));   // no template loader: the plain defaults
    }
    static void TearDownTestSuite()
    {
        delete ws;
        ws = nullptr;
    }
    // Each test gets its own QTemporaryDir member, so files from one test never meet those of
    // another and are removed with the fixture.
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
    static Workspace* ws;
};
Workspace* AppDb::ws = nullptr;

} // namespace

TEST_F(AppDb, NewCodeplugExportsEveryTable)
{
    const QString db = path("new.db3");
    // An empty optional means success. A value would carry the failure.
    ASSERT_EQ(ExportCodeplugDb(db, {ws->cur, 0}), std::nullopt);

    // 57 tables exist whatever their contents; the row counts that follow are checked table by
    // table, with the table name streamed so a failure names it.
    EXPECT_EQ(sql(db, QStringLiteral("select count(*) from sqlite_master where type='table'")), QStringLiteral("57"));
    EXPECT_EQ(sql(db, QStringLiteral("select * from machine")), QStringLiteral("0|VELMO"));
    EXPECT_EQ(sql(db, QStringLiteral("select * from android_metadata")), QStringLiteral("en_US"));
    EXPECT_EQ(sql(db, QStringLiteral("select * from Order_Code")), QStringLiteral("3|0"));

    const struct {
        const char* table;
        const char* rows;
    } counts[] = {
        {"ChannelData", "4"}, {"zones", "250"}, {"zoness", "62500"}, {"ScanList_ChannelList2_Zone_Index", "12500"},
        {"ScanList_ChannelList2_CH_Index", "12500"}, {"Fmdata", "101"}, {"Contacts", "10000"},
        {"GCall_List_G_Call", "16000"}, {"GroupCallS_64_list", "16000"}, {"Cur_RomaZonesList", "4096"},
        {"EMG_Code32s", "255"}, {"Tone5Info", "100"}, {"alert_Information", "1"}, {"Order_Code", "1"},
    };
    for (const auto& c : counts) EXPECT_EQ(count(db, c.table), QLatin1String(c.rows)) << c.table;
    // The defaults hold two channels plus the rows 4001 and 4002, which the editor tests title VFO
    // A and VFO B.
    EXPECT_EQ(sql(db, QStringLiteral("select ID from ChannelData")), QStringLiteral("1\n2\n4001\n4002"));

    QStringList all;
    // Builds one query that adds up count(*) over every table. Quoting each name keeps it an
    // identifier whatever it spells.
    for (const QString& t : sql(db, QStringLiteral("select name from sqlite_master where type='table'")).split(u'\n'))
        all << QStringLiteral("(select count(*) from \"%1\")").arg(t);
    // The fourteen tables counted above account for 134308 of the 136613 rows; the rest are spread
    // over the other tables.
    EXPECT_EQ(sql(db, QStringLiteral("select ") + all.join(u'+')), QStringLiteral("136613"));

    EXPECT_EQ(sql(db, QStringLiteral("select count(*) from pragma_table_info('ChannelData')")), QStringLiteral("63"));
    EXPECT_EQ(sql(db, QStringLiteral("select count(*) from pragma_table_info('option')")), QStringLiteral("95"));
    // The declared type is compared as written, misspelling included. The next test relies on the
    // numeric affinity this type gives.
    EXPECT_EQ(sql(db, QStringLiteral("select type from pragma_table_info('APRS_Information') where name='DestAdd'")),
              QStringLiteral("varcahr(6)"));
    // The brackets tell an empty declared type, shown as "[]", apart from a missing column, which
    // would give no row and so an empty string.
    EXPECT_EQ(sql(db, QStringLiteral("select '[' || type || ']' from pragma_table_info('Optional_Ex') where name='comVersion'")),
              QStringLiteral("[]"));
    EXPECT_EQ(sql(db, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
}

TEST_F(AppDb, ValuesAreStoredAsThePhoneAppReadsThem)
{
    auto work = Workspace::create();
    work->cur = ws->cur;
    Codeplug& cp = work->cur;
    // The exported ScanList row holds this text as the integer 123, which sqlite does only under
    // integer or numeric column affinity.
    cp.Scans[0].Name = QStringLiteral("123");
    cp.Zones[0].ZoneName = QStringLiteral("A\"B");
    // A quote and an SQL fragment must come back literally, with no table dropped, which would not
    // hold if values were spliced unescaped into the statement.
    cp.Zones[1].ZoneName = QStringLiteral("x');drop table t");
    // The sum differs from the double 146.52 in its last bits, yet the stored value must compare
    // equal to the literal 146.52.
    cp.ChannelDadas[0].RX_Fre = 146.5 + 0.02;            // 146.52 only to 15 digits
    // As a float, 144.1f is not the double 144.1, yet the stored value must compare equal to
    // 144.1.
    cp.RadioSettings.Option.VfoScanFreq0 = 144.1f;       // single precision
    cp.Aprs.DestAdd = QStringLiteral("12345");           // numeric affinity of the misspelt type
    cp.OptionalEx.comVersion = 7;                        // no affinity
    cp.Contacts[0].Name = QStringLiteral("Grüße");
    // Read back as 4660 and 22136, in that order, from Code_N and Code_E.
    cp.EMG_Codes[0] = {0x1234, 0x5678};
    cp.Zones[2].CH_Count = 3;
    cp.Zones[2].ZoneName = QStringLiteral("Z3");
    cp.Aprs.LatiMinInt = 41;
    cp.Aprs.LongtiMinInt = 42;
    cp.RadioSettings.OneKey.StatusInformation[1].ID = 77;

    const QString db = path("values.db3");
    ASSERT_EQ(ExportCodeplugDb(db, {cp, 0}), std::nullopt);
    EXPECT_EQ(sql(db, QStringLiteral("select typeof(Name), Name from ScanList where ID=1")), QStringLiteral("integer|123"));
    EXPECT_EQ(sql(db, QStringLiteral("select ZoneName from zones where ID<3")),
              QStringLiteral("A\"B\nx');drop table t"));
    EXPECT_EQ(sql(db, QStringLiteral("select RX_Fre = 146.52 from ChannelData where ID=1")), QStringLiteral("1"));
    EXPECT_EQ(sql(db, QStringLiteral("select VfoScanFreq0 = 144.1 from option")), QStringLiteral("1"));
    // DestAdd, declared with the misspelt type, turns "12345" into an integer, while SourceAdd
    // stays text.
    EXPECT_EQ(sql(db, QStringLiteral("select typeof(DestAdd), typeof(SourceAdd) from APRS_Information")),
              QStringLiteral("integer|text"));
    EXPECT_EQ(sql(db, QStringLiteral("select typeof(comVersion), comVersion from Optional_Ex")), QStringLiteral("integer|7"));
    EXPECT_EQ(sql(db, QStringLiteral("select Name from Contacts where ID=1")), QStringLiteral("Grüße"));
    // Columns that the INSERT names in another order or spelling get their own values.
    EXPECT_EQ(sql(db, QStringLiteral("select Code_N, Code_E from emg_codes limit 1")), QStringLiteral("4660|22136"));
    EXPECT_EQ(sql(db, QStringLiteral("select ZoneName, CH_Count from zones where ID=3")), QStringLiteral("Z3|3"));
    EXPECT_EQ(sql(db, QStringLiteral("select LatiMinInt, LongtiMinInt from APRS_Information")), QStringLiteral("41|42"));
    EXPECT_EQ(sql(db, QStringLiteral("select ID from StatusInformation limit 1 offset 1")), QStringLiteral("77"));
}

TEST_F(AppDb, KeyTableComesFromACompactedCopy)
{
    auto work = Workspace::create();
    work->cur = ws->cur;
    Codeplug& cp = work->cur;
    // Talk groups 1 and 3 in use, 2 free; a group list holding talk group 3.
    cp.Contacts[1].Valid = 0;
    cp.Contacts[2].Valid = 1;
    cp.Contacts[2].Call_Type = 1;
    cp.Contacts[2].Code = 9;
    cp.GCall_List[0].Valid = 1;
    cp.GCall_List[0].G_Count = 1;
    // G_Call holds index 2, the talk group that compaction moves to 1.
    cp.GCall_List[0].G_Call[0] = 2;
    cp.CBs[3].Valid = 1;
    // Compaction of the address book brings this entry to ID 1 in the export.
    cp.CBs[3].CBName = QStringLiteral("moved");
    work->pre = work->cur;
    const auto before = std::make_unique<Codeplug>(cp);

    const QString db = path("keys.db3");
    ASSERT_EQ(ExportCodeplugDb(db, {cp, 0, {false, true}}), std::nullopt);
    // GCall_List_G_Call keeps the index as stored (2) while GroupCallS_64_list holds the compacted
    // one (1): the key tables come from the compacted copy.
    EXPECT_EQ(sql(db, QStringLiteral("select G_Call from GCall_List_G_Call limit 1")), QStringLiteral("2"));
    EXPECT_EQ(sql(db, QStringLiteral("select G_Call from GroupCallS_64_list limit 1")), QStringLiteral("1"));
    // Two key rows; the second sits at position 1, where the talk group with code 9 landed after
    // compaction.
    EXPECT_EQ(sql(db, QStringLiteral("select * from Order_Code")), QStringLiteral("3|0\n19|1"));
    EXPECT_EQ(sql(db, QStringLiteral("select CBName from CommunicationUnit where ID=1")), QStringLiteral("moved"));

    // The export compacted a copy. The workspace's codeplug is unchanged, both against pre and
    // against the copy taken before.
    EXPECT_FALSE(IsCurDataChanged(*work));
    EXPECT_EQ(cp.Contacts[2].Valid, 1);
    EXPECT_EQ(cp.GCall_List[0].G_Call[0], 2);
    EXPECT_EQ(cp.CBs[3].CBName.str(), QStringLiteral("moved"));
    EXPECT_FALSE(IsCurDataChanged(*before, cp));

    // With the contact database in the choice, a talk-group key a contact also has goes.
    cp.RX_Contacts[40].Valid = 1;
    cp.RX_Contacts[40].Code = 9;
    cp.RX_Contacts[40].Call_Type = 1;
    // With contacts included, contact 40 holds code 9 with call type 1, so that talk group's key
    // is dropped and one row stays.
    ASSERT_EQ(ExportCodeplugDb(db, {cp, 0, {true, true}}), std::nullopt);
    EXPECT_EQ(sql(db, QStringLiteral("select * from Order_Code")), QStringLiteral("3|0"));

    // IDs of 80,000,000 and more have keys beyond 32 bits; every talk group gets its key.
    cp.RX_Contacts[40].Valid = 0;
    // Codes run from 80000000 in steps of 6666, up to 99991334 for index 2999, which is then set
    // to 99999999.
    for (int i = 0; i < 3000; ++i) {
        cp.Contacts[std::size_t(i)].Valid = 1;
        cp.Contacts[std::size_t(i)].Call_Type = 1;
        cp.Contacts[std::size_t(i)].Code = 80000000 + 6666 * i;
    }
    cp.Contacts[2999].Code = 99999999;
    ASSERT_EQ(ExportCodeplugDb(db, {cp, 0, {true, true}}), std::nullopt);
    EXPECT_EQ(sql(db, QStringLiteral("select count(*) from Order_Code")), QStringLiteral("3000"));
    // 4294967297 is 2^32 + 1, above what 32 bits hold, so the key column must keep 64-bit values.
    EXPECT_EQ(sql(db, QStringLiteral("select * from Order_Code limit 1")), QStringLiteral("4294967297|0"));
    EXPECT_EQ(sql(db, QStringLiteral("select * from Order_Code limit 1 offset 2999")), QStringLiteral("5153960755|2999"));
}

TEST_F(AppDb, ContactsAloneAreTheValidEntries)
{
    auto cp = std::make_unique<Codeplug>(ws->cur);
    const struct {
        int index;
        int valid;
    } entries[] = {{4, 1}, {7, 2}, {9, 1}, {12, -1}};
    for (const auto& e : entries) {
        ContactData& c = cp->RX_Contacts[static_cast<std::size_t>(e.index)];
        c.ID = e.index + 1;
        c.Valid = static_cast<Integer>(e.valid);
        c.Code = 1000 + e.index;
        c.Name = QStringLiteral("N%1").arg(e.index);
    }
    std::vector<int> bar;
    const QString db = path("contacts.db3");
    // The progress callback records each value it is given. For the two exported entries it sees
    // 50, then 100.
    ASSERT_EQ(ExportContactsDb(db, *cp, [&](int v) { bar.push_back(v); }), std::nullopt);
    EXPECT_EQ(sql(db, QStringLiteral("select name from sqlite_master where type='table'")),
              QStringLiteral("DigitContacts\nandroid_metadata"));
    EXPECT_EQ(sql(db, QStringLiteral("select ID, Code, Name from DigitContacts")),
              QStringLiteral("5|1004|N4\n10|1009|N9"));
    EXPECT_EQ(sql(db, QStringLiteral("select * from android_metadata")), QStringLiteral("en_US"));
    EXPECT_EQ(bar, (std::vector<int>{50, 100}));
}

TEST_F(AppDb, FailureLeavesTheEarlierFileAndNoTemporaryFile)
{
    const QString db = path("same.db3");
    // A second export to the same path replaces the file. The listing, hidden files included, must
    // then show no leftover temporary file.
    ASSERT_EQ(ExportContactsDb(db, ws->cur), std::nullopt);
    ASSERT_EQ(ExportContactsDb(db, ws->cur), std::nullopt);   // replaced in place
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("same.db3")});

    // A folder of the chosen name cannot be replaced: it and its file stay, nothing is left.
    const QString folder = path("taken.db3");
    // An existing folder at the target path. The export must fail, name the path in its text, and
    // leave the folder and its file as they were.
    ASSERT_TRUE(QDir().mkdir(folder));
    QFile keep(folder + QStringLiteral("/keep"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("old");
    keep.close();
    const auto why = ExportContactsDb(folder, ws->cur);
    ASSERT_TRUE(why.has_value());
    EXPECT_TRUE(why->text.contains(QStringLiteral("taken.db3"))) << why->text.toStdString();
    EXPECT_FALSE(why->outOfMemory);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("same.db3")});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("keep")});

    // A path whose parent folders do not exist fails, and nothing is created there.
    const auto missing = ExportCodeplugDb(path("no/such/folder.db3"), {ws->cur, 0});
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(QFile::exists(path("no/such/folder.db3")));

    // An engine failure comes back with the engine's text.
    Database mem;
    // Database failures arrive as a thrown DbFailure. Reaching ADD_FAILURE means exec did not
    // throw.
    try {
        mem.exec(QStringLiteral("insert into nowhere values(1)"));
        ADD_FAILURE() << "no failure";
    } catch (const DbFailure& f) {
        EXPECT_TRUE(f.text.contains(QStringLiteral("no such table"))) << f.text.toStdString();
    }
}
