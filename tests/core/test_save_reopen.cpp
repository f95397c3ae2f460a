// Every reader of outside input against the one rule for numbers: what it accepts saves,
// and the saved file reopens and saves to the same bytes. Values the file cannot hold are
// brought into range and listed, or refused; nothing is stored modulo.
#include "csv/Export.h"
#include "csv/Import.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "storage/legacy/LegacyRecords.h"
#include "tests/support/DcfWriter.h"
#include "tests/support/DumpWriter.h"
#include "tests/support/MerlonkaWriter.h"
#include "tests/support/OlderWriter.h"
#include "tests/support/SaveReopen.h"
#include "tests/support/TempWorkspace.h"
#include "tests/support/V1000Writer.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <functional>

using namespace velmo;
using namespace velmo::fixtures;

namespace {

const QString kSeeds = QStringLiteral(VELMO_TEST_DATA "/../../fuzz/seeds");
const QString kSourceData = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data"));

class SaveReopen : public TempWorkspaceTest {
protected:
    // Opens `file` as File > Open does, then checks save, reopen, save.
    rdt::FileResult openChecked(const QByteArray& file, const std::string& what)
    {
        // Opening runs on the raw bytes under the name in.rdt. The save, reopen, save check runs
        // only when the open succeeds, so refused seeds are still counted as passing.
        const rdt::FileResult r = rdt::OpenDataBytes(*ws, file, QStringLiteral("in.rdt"), true);
        if (r.ok) {
            // The scratch workspace is created on first use and then reused for every later check
            // in the same test.
            if (!scratch) scratch = Workspace::create();
            // SaveReopenSave returns an empty string when the round trip holds. Any other text is
            // reported together with `what`, so the failing case or seed file can be identified.
            EXPECT_EQ(SaveReopenSave(*ws, *scratch), "") << what;
        }
        return r;
    }
    // This is the second workspace the round-trip check writes into. It keeps the workspace under
    // test free of the reopened copy.
    std::unique_ptr<Workspace> scratch;
    // The shipped English texts, so that CSV headers are written and mapped.
    void useEnglishTexts()
    {
        // The program directory is pointed at the source data folder first. Then any earlier
        // language is cleared, and only after that is english.ini chosen.
        paths::setProgramDir(kSourceData);
        lang::reset();
        lang::setLanguageFile(QStringLiteral("english.ini"));
    }
    void TearDown() override
    {
        // The base teardown runs first. The language is reset afterwards, so the English texts do
        // not carry into the next test.
        TempWorkspaceTest::TearDown();
        lang::reset();
    }
    // Imports one file as Tools > Import does and applies the run.
    csv::ImportRun import(int list, const QByteArray& bytes, const QString& name)
    {
        // ImportFromFile reads from a path, so the bytes are first written to a file of the given
        // name inside the test's temporary folder.
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The 1252 here matches the 1252 that WritesFuzzSeeds passes to ExportToFile when the CSV
        // seeds are produced.
        csv::ImportRun run(0, 1252);
        run.reset();
        // The file must be reported as Read before SetAllImportData applies the run to the
        // workspace. Without that apply step, the codeplug would stay unchanged.
        EXPECT_EQ(csv::ImportFromFile(run, *ws, list, path), csv::ReadResult::Read);
        csv::SetAllImportData(*ws, run);
        return run;
    }
    static bool listed(const rdt::FileResult& r, const char* part)
    {
        // A damage note matches when it merely contains `part`, so a case can name just the stable
        // start of a note.
        for (const QString& d : r.damage)
            if (d.contains(QLatin1String(part))) return true;
        return false;
    }
};

// Builds one channel record in the older dump format: a valid channel named Ch, with the given
// number, receive frequency and DigiAprsUpDate, packed by legacy::io.
Bytes dumpChannel(int number, double rx, Byte digiAprsUpDate)
{
    CHData ch;
    ch.ID = static_cast<Integer>(number);
    ch.Valid = 1;
    ch.RX_Fre = rx;
    ch.Type = 1;
    ch.Name = "Ch";
    ch.DigiAprsUpDate = digiAprsUpDate;
    Bytes b;
    PackedWriter w(b);
    legacy::io(w, ch);
    return b;
}

TEST_F(SaveReopen, EveryReaderBringsWhatTheFileCannotHoldIntoRange)
{
    // One input file and what opening it must produce. An empty `notes` means no damage may be
    // listed, and an empty `check` skips the value checks.
    struct Case {
        const char* what;
        std::function<QByteArray()> file;
        std::vector<const char*> notes;                 // parts of the listed notes
        std::function<void(const Codeplug&)> check;     // values as opened
    };
    const Case cases[] = {
        {"older dump: 50,000 MHz, DigiAprsUpDate 0xA3, offset of 200 MHz",
         [] {
             // The channel count is set and written before the single channel record is added. The
             // fixed tail then follows, carrying the auto-repeater offset.
             OptimisedDump d({1, 1, 0, 0, 1});
             d.counts[0] = 1;
             d.writeCounts();
             // 50,000 MHz exceeds the largest 4-byte value, (2^32 − 1) × 0.00001 = 42949.67295
             // MHz. The value is brought to that maximum rather than wrapped.
             d.add(dumpChannel(1, 50000.0, 0xA3));
             // The offset of 200 MHz exceeds the 3-byte maximum, (2^24 − 1) × 0.00001 = 167.77215
             // MHz. The DigiAprsUpDate of 0xA3 (163) falls outside its 0 to 1 range and becomes 1.
             d.addFixedTail(0, 200.0);
             return ToQByteArray(d.bytes);
         },
         {"channels: entry 1: value 50000 brought to 42949.67295", "channels: entry 1: value 163 brought to 1",
          "auto-repeater offsets: entry 1: value 200 brought to 167.77215"},
         [](const Codeplug& c) {
             EXPECT_DOUBLE_EQ(c.ChannelDadas[0].RX_Fre, 42949.67295);
             EXPECT_EQ(c.ChannelDadas[0].DigiAprsUpDate, 1);
             EXPECT_DOUBLE_EQ(c.AutoRepFreqs[0], 167.77215);
         }},
        {".dcf: VFO scan frequency of 50,000 MHz, alarm call code -5",
         [] {
             DcfFile f;
             // The .dcf value is a float, so its note prints 42949.67, while the stored field is
             // compared as a float against 42949.67295.
             f.vfoScan0 = 50000.0f;
             // A negative alarm code has no place in the unsigned field, so it is raised to 0 and
             // listed.
             f.alarmCode = -5;
             f.channels.push_back({1, 438.5, "One"});
             return ToQByteArray(ComposeDcf(f));
         },
         {"optional settings: value 50000 brought to 42949.67", "alarm: value -5 brought to 0"},
         [](const Codeplug& c) { EXPECT_FLOAT_EQ(c.RadioSettings.Option.VfoScanFreq0, 42949.67295f); }},
        {"MERLONKA V1293: VFO scan frequency of 21,474.83648 MHz, stored unsigned",
         [] {
             MerlonkaFile f = SiblingFile(SiblingFamily::Merlonka, 1293);
             // 2^31 units read as unsigned give 21474.83648 MHz. That value fits the 4-byte field,
             // so no note is expected.
             f.vfoScan0 = 2147483648u;
             return ComposeMerlonkaContainer(f);
         },
         {},
         [](const Codeplug& c) { EXPECT_FLOAT_EQ(c.RadioSettings.Option.VfoScanFreq0, 21474.83648f); }},
        {"KESTRI V1244: negative alarm call code",
         [] {
             OlderFile f;
             // 0xFFFFFFFB is -5 when read as a signed 32-bit value. This reader must therefore
             // report -5 brought to 0, not a large positive number.
             f.alarmCode = 0xFFFFFFFBu;
             return ComposeOlderContainer(f);
         },
         {"alarm: value -5 brought to 0"}, {}},
        {"SORVAN V1042: negative alarm call code",
         [] {
             V1000File f;
             f.alarmCode = 0xFFFFFFFBu;
             return ComposeV1000Container(f);
         },
         {"alarm: value -5 brought to 0"}, {}},
    };
    for (const Case& c : cases) {
        // Every case starts from a new empty codeplug, so values from the previous case cannot
        // satisfy this one.
        ASSERT_TRUE(rdt::NewFileData(*ws));
        const rdt::FileResult r = openChecked(c.file(), c.what);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.detail.toStdString();
        for (const char* n : c.notes)
            EXPECT_TRUE(listed(r, n)) << c.what << ": no note \"" << n << "\" in\n"
                                      << r.damage.join(QLatin1Char('\n')).toStdString();
        // A case without notes must open with no damage at all. A case with notes must also carry
        // the damage message key.
        if (c.notes.empty()) EXPECT_TRUE(r.damage.isEmpty()) << c.what << ": " << r.damage.join(QLatin1Char('\n')).toStdString();
        else EXPECT_EQ(r.messageKey, rdt::TextDamageReadOver) << c.what;
        if (c.check) c.check(ws->cur);
    }
}

// Own files of 4-byte frequencies at and above 2^31 units (an earlier save wrote them
// unsigned) open with their value.
TEST_F(SaveReopen, OwnFileKeepsFrequenciesAbove21474MHz)
{
    // 30,000 MHz is 3,000,000,000 units, which is above 2^31. 42949.67295 is the largest 4-byte
    // value. Both must survive the save and open unchanged.
    ws->cur.RadioSettings.Option.VfoScanFreq1 = 30000.0;
    ws->cur.OptionalEx.AutoRepFreq2 = 42949.67295;
    std::string error;
    const QByteArray file = SavedBytes(*ws, error);
    // An empty result means SavedBytes refused the codeplug, and `error` then holds the reason.
    ASSERT_FALSE(file.isEmpty()) << error;
    ASSERT_TRUE(rdt::NewFileData(*ws));
    const rdt::FileResult r = openChecked(file, "own file");
    ASSERT_TRUE(r.ok);
    // The file was written by this program itself, so reopening it must list no damage for these
    // large values.
    EXPECT_TRUE(r.damage.isEmpty());
    EXPECT_FLOAT_EQ(ws->cur.RadioSettings.Option.VfoScanFreq1, 30000.0f);
    EXPECT_DOUBLE_EQ(ws->cur.OptionalEx.AutoRepFreq2, 42949.67295);
}

// Save refuses what the file cannot give back, naming list, entry and value.
TEST_F(SaveReopen, SaveRefusesWhatTheFileCannotHold)
{
    struct Case {
        const char* what;
        std::function<void(Codeplug&)> set;
        const char* detail;
    } const cases[] = {
        {"offset of 200 MHz", [](Codeplug& c) { c.AutoRepFreqs[3] = 200.0; },
         "auto-repeater offsets: entry 4: value 200 does not fit a 3-byte number (0 to 167.77215)"},
        {"offset of 1e300", [](Codeplug& c) { c.AutoRepFreqs[0] = 1e300; }, "auto-repeater offsets: entry 1: value 1e+300"},
        {"frequency of 50,000 MHz", [](Codeplug& c) { c.RadioSettings.Option.VfoScanFreq0 = 50000.0; },
         "optional settings: value 50000 does not fit a 4-byte number"},
        {"byte of 300", [](Codeplug& c) { c.RadioSettings.Alarm.Time = 300; }, "alarm: value 300 does not fit one byte"},
        {"negative alarm call code", [](Codeplug& c) { c.RadioSettings.Alarm.AlarmContact.Code = -5; },
         "alarm: value -5 does not fit a 4-byte number"},
        {"DigiAprsUpDate of 2",
         [](Codeplug& c) {
             c.ChannelDadas[6].Valid = 1;
             c.ChannelDadas[6].DigiAprsUpDate = 2;
         },
         "channels: entry 7: value 2 does not fit its field (0 to 1)"},
    };
    // Each case saves to the same path. A refused save is checked only through its result, never
    // through the file.
    const QString path = dir.path() + QStringLiteral("/x.rdt");
    for (const Case& c : cases) {
        ASSERT_TRUE(rdt::NewFileData(*ws));
        // The single out-of-range value is set on a codeplug that NewFileData has just reset.
        c.set(ws->cur);
        const rdt::FileResult r = rdt::SaveFileData(*ws, path);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.messageKey, rdt::TextValueNotStorable) << c.what;
        EXPECT_TRUE(r.detail.contains(QLatin1String(c.detail))) << c.what << ": " << r.detail.toStdString();
        // A reader of outside input brings the same value into range; it then saves.
        Codeplug& cp = ws->cur;
        // FitForFile must bring exactly that one value into range, giving one note. After that the
        // same save succeeds.
        const rdt::FitResult fit = rdt::FitForFile(cp);
        ASSERT_TRUE(fit.ok) << c.what;
        EXPECT_EQ(fit.notes.size(), 1u) << c.what;
        EXPECT_TRUE(rdt::SaveFileData(*ws, path).ok) << c.what;
    }
    // After the loop the workspace holds the last case, so its DigiAprsUpDate of 2 has been fitted
    // down to 1.
    EXPECT_DOUBLE_EQ(ws->cur.ChannelDadas[6].DigiAprsUpDate, 1);
}

// The fuzz seeds of the file readers, taken as they are: whatever opens passes the check.
TEST_F(SaveReopen, FuzzSeedsOfTheFileReaders)
{
    int opened = 0;
    // The seeds in fuzz/seeds/open are taken in whatever order the directory lists them. Each one
    // is opened into a freshly reset codeplug.
    QDirIterator it(kSeeds + QStringLiteral("/open"), QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(rdt::NewFileData(*ws));
        if (openChecked(f.readAll(), path.toStdString()).ok) ++opened;
    }
    // Seeds that fail to open are allowed, but at least eight must open and pass the round trip.
    EXPECT_GE(opened, 8);
}

// The CSV import: every list as exported (the fuzz seeds) passes the check; a cell beyond
// what the file holds refuses its file, naming line, column and cell, and the list stays.
TEST_F(SaveReopen, CsvImport)
{
    useEnglishTexts();
    // Created up front so that every CSV seed's round trip shares one scratch workspace.
    scratch = Workspace::create();
    int imported = 0;
    QDirIterator it(kSeeds + QStringLiteral("/csv"), QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The first byte of a seed selects the reader, taken modulo CSVListCount + 2. Values below
        // CSVListCount name a CSV list, CSVListCount names the cgi text, and CSVListCount + 1
        // names the list of files. For example, with 20 lists, a byte of 41 gives 41 % 22 = 19,
        // which is list 19.
        const int kind = static_cast<std::uint8_t>(bytes[0]) % (csv::CSVListCount + 2);
        if (kind > csv::CSVListCount) continue;   // the list of files names files not at hand
        const bool cgi = kind == csv::CSVListCount;
        // The cgi text is imported into the DMR ID list, under the name in.cgi instead of that
        // list's default file name.
        const int list = cgi ? int(csv::CSVDMRIDList) : kind;
        // The leading selector byte is removed, so the reader sees only the exported file.
        const csv::ImportRun run = import(list, bytes.mid(1), cgi ? QStringLiteral("in.cgi") : csv::CsvDefaultFileName(list));
        EXPECT_TRUE(run.issues.empty()) << path.toStdString() << ": " << run.issues.front().message().toStdString();
        // A seed exported by this program must import without issues and without any value having
        // to be fitted.
        EXPECT_TRUE(run.fitted.empty()) << path.toStdString();
        EXPECT_EQ(SaveReopenSave(*ws, *scratch), "") << path.toStdString();
        ++imported;
    }
    // At least 22 seeds must have been imported and checked.
    EXPECT_GE(imported, 22);

    struct Case {
        int list;
        const char* file;
        int column;
    } const cases[] = {
        {csv::CSVAutoRepeaterOffset, "\"No.\",\"Offset Frequency\"\r\n\"1\",\"200.00000 MHz\"\r\n", 2},
        {csv::CSVAutoRepeaterOffset, "\"No.\",\"Offset Frequency\"\r\n\"1\",\"-5.00000 MHz\"\r\n", 2},
        {csv::CSVRadioID, "\"No.\",\"Radio ID\",\"Name\"\r\n\"1\",\"16777216\",\"Me\"\r\n", 2},
    };
    for (const Case& c : cases) {
        // The auto-repeater offsets are captured before each import. Because a refused file leaves
        // its list out, the value must match afterwards.
        const double before = ws->cur.AutoRepFreqs[0];
        const csv::ImportRun run = import(c.list, c.file, csv::CsvDefaultFileName(c.list));
        ASSERT_EQ(run.issues.size(), 1u) << c.file;
        EXPECT_EQ(run.issues[0].line, 2) << c.file;
        EXPECT_EQ(run.issues[0].column, c.column) << c.file;
        EXPECT_TRUE(run.issues[0].listLeftOut) << c.file;
        EXPECT_EQ(ws->cur.AutoRepFreqs[0], before);
    }
}

// Writes the fuzz seeds from the project's own writers and exports into the folder named
// by VELMO_FUZZ_SEEDS (fuzz/seeds to refresh them); skipped otherwise.
TEST_F(SaveReopen, WritesFuzzSeeds)
{
    const QString to = qEnvironmentVariable("VELMO_FUZZ_SEEDS");
    // Without VELMO_FUZZ_SEEDS the test does nothing, so an ordinary run never writes into the
    // source tree.
    if (to.isEmpty()) GTEST_SKIP() << "VELMO_FUZZ_SEEDS not set";
    // The three subfolders read by the tests above (open and csv) and by image are created up
    // front.
    for (const char* d : {"open", "csv", "image"}) ASSERT_TRUE(QDir(to).mkpath(QLatin1String(d)));
    auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile f(to + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A small codeplug of every kind of list entry.
    Codeplug& c = ws->cur;
    // Three valid entries go into each list, so every CSV export and the own file carry real rows
    // to parse.
    for (int i = 0; i < 3; ++i) {
        c.ChannelDadas[i].Valid = 1;
        c.ChannelDadas[i].RX_Fre = 438.5 + i;
        c.ChannelDadas[i].Type = Integer(i % 2);
        c.ChannelDadas[i].Name = QStringLiteral("Ch %1").arg(i + 1);
        c.Persons[i].Valid = 1;
        c.Persons[i].Code = 1000 + i;
        c.Persons[i].Name = "Me";
        c.Zones[i].Valid = 1;
        c.Zones[i].CH_Count = 2;
        c.Zones[i].CH_Index[0] = 0;
        c.Zones[i].CH_Index[1] = 1;
        c.Zones[i].ZoneName = QStringLiteral("Zone %1").arg(i + 1);
        c.Contacts[i].Valid = 1;
        c.Contacts[i].Call_Type = 1;
        c.Contacts[i].Code = 9 + i;
        c.Contacts[i].Name = QStringLiteral("TG %1").arg(i + 1);
        c.RX_Contacts[i].Valid = 1;
        c.RX_Contacts[i].Code = 2300000 + i;
        c.RX_Contacts[i].Name = "Someone";
        c.RX_Contacts[i].CallSign = "AB1CD";
        c.AutoRepFreqs[i] = 0.6 + i;
        c.FMDadas[i].Valid = 1;
        c.FMDadas[i].RxFre = 88.5 + i;
        c.Wander_CHs[i].Valid = 1;
        c.Wander_CHs[i].RX_Freq = 439.0 + i;
        c.Wander_CHs[i].TX_Freq = 431.4 + i;
        c.Wander_CHs[i].WCName = QStringLiteral("Roam %1").arg(i + 1);
    }
    std::string error;
    // SavedBytes writes into `error` on failure, so an empty error after the put confirms the seed
    // holds a real file.
    put(QStringLiteral("open/own-v1040"), SavedBytes(*ws, error));
    ASSERT_EQ(error, "");

    // The same dump layout as in the range test, here with an in-range frequency of 145.5 MHz and
    // an offset of 7.6 MHz.
    OptimisedDump d({1, 1, 0, 0, 1});
    d.counts[0] = 1;
    d.writeCounts();
    d.add(dumpChannel(1, 145.5, 0));
    d.addFixedTail(0x1234, 7.6, "GPS");
    put(QStringLiteral("open/dump-optimised"), ToQByteArray(d.bytes));
    DcfFile dcf;
    dcf.channels.push_back({1, 438.5, "One"});
    dcf.persons.push_back({1, 1234567, 1, "Me"});
    put(QStringLiteral("open/dcf"), ToQByteArray(ComposeDcf(dcf)));
    const std::pair<SiblingFamily, int> ref[] = {{SiblingFamily::Merlonka, 1293}, {SiblingFamily::Merlon, 1292},
                                                 {SiblingFamily::Palmrx, 1274}, {SiblingFamily::PalmrxEz, 1274}};
    // One seed is written per sibling family and version pair, each with a single channel named
    // Ch, and named after its model in lower case.
    for (const auto& [family, version] : ref) {
        MerlonkaFile m = SiblingFile(family, version);
        MerlonkaFile::Channel ch;
        ch.name = "Ch";
        m.channels.push_back(ch);
        put(QStringLiteral("open/") + QString::fromStdString(m.model).toLower(), ComposeMerlonkaContainer(m));
    }
    // KESTRI is written at version 1244, and the other older family at 1243.
    for (const bool kestri : {true, false}) {
        OlderFile o;
        o.kestri = kestri;
        o.version = kestri ? 1244 : 1243;
        put(QLatin1String(kestri ? "open/kestri" : "open/palmor"), ComposeOlderContainer(o));
    }
    // SORVAN is written at version 1042, and the other V1000 family at 1028.
    for (const bool sorvan : {true, false}) {
        V1000File v;
        v.sorvan = sorvan;
        v.version = sorvan ? 1042 : 1028;
        put(QLatin1String(sorvan ? "open/sorvan" : "open/velta"), ComposeV1000Container(v));
    }

    // Every CSV list as exported, led by the byte that picks its reader.
    useEnglishTexts();
    const QString tmp = dir.path() + QStringLiteral("/x.csv");
    // Every list is exported to the same temporary file and then read back. The list number is
    // written in front as the selector byte that CsvImport decodes.
    for (int list = 0; list < csv::CSVListCount; ++list) {
        ASSERT_FALSE(csv::ExportToFile(c, list, tmp, {}, 1252).has_value()) << list;
        QFile f(tmp);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        put(QStringLiteral("csv/list-%1").arg(list, 2, 10, QLatin1Char('0')), QByteArray(1, char(list)) + f.readAll());
    }
    // This seed's selector byte equals CSVListCount, so CsvImport routes it to the DMR ID list as
    // cgi text.
    put(QStringLiteral("csv/cgi"), QByteArray(1, char(csv::CSVListCount))
                                       + "1234567,AB1CD,Jo,Town,State,Land,<br/>2345678,CD2EF,Al,City,,Land,<br/>");
    // This seed's selector byte is CSVListCount + 1, which CsvImport skips because the files it
    // names are not present.
    put(QStringLiteral("csv/lst"), QByteArray(1, char(csv::CSVListCount + 1)) + "2\r\n0,\"Channel.CSV\"\r\n15,\"DMR ID.CSV\"\r\n");

    // The image: unchanged, and a few changes in channel, zone and settings areas.
    put(QStringLiteral("image/none"), QByteArray());
    put(QStringLiteral("image/some"), QByteArray::fromHex("0000004002100000ff0110002005050099"));
}

} // namespace
