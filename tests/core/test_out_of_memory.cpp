// Every operation that fills the contact database, with the system refusing the memory
// of a new storage slab: the first one it asks for, or one after others were had. Each
// ends in a refusal that says so, and leaves the open codeplug (current set, snapshot,
// band, file name) as it was; with memory to be had again, the same operation succeeds.
#include "csv/Import.h"
#include "model/Defaults.h"
#include "model/Snapshot.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "storage/RdtFile.h"
#include "storage/stream/RdtStream.h"
#include "tests/support/DcfWriter.h"
#include "tests/support/DumpWriter.h"
#include "tests/support/MerlonkaWriter.h"
#include "tests/support/TempWorkspace.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

using namespace velmo;

namespace {

const QString kSourceData = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data"));

// More contacts than one slab holds (ten chunks of 1,024), so that a load asks for several.
constexpr int Contacts = 60'000;

// The slab allocations that succeed before the system refuses the next ones.
struct SlabsBeforeFailure {
    explicit SlabsBeforeFailure(long n) { SlabAllocationsBeforeFailure = n; }
    ~SlabsBeforeFailure() { SlabAllocationsBeforeFailure = -1; }
};

struct Outcome {
    bool ok = false;
    int messageKey = 0;
    QString text;   // what the user is told
};

Outcome fromFile(const rdt::FileResult& r) { return {r.ok, r.messageKey, r.text}; }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray ownFile()
{
    auto ws = Workspace::create();
    InitAllData(*ws);
    for (int i = 0; i < Contacts; ++i) {
        ContactData& c = ws->cur.RX_Contacts[std::size_t(i)];
        c.Valid = 1;
        c.Code = 2300000 + i;
        c.Name = QStringLiteral("Op %1").arg(i);
    }
    std::string error;
    rdt::StreamHead head;
    head.band = ws->band.BandMode;
    const rdt::WriteResult w = rdt::Set_FileData_Ver(ws->cur, head, 1);
    return w.ok ? rdt::BuildContainer(w.payload) : QByteArray();
}

QByteArray siblingFile()
{
    fixtures::MerlonkaFile f = fixtures::SiblingFile(fixtures::SiblingFamily::Merlonka, 1293);
    f.contacts.reserve(Contacts);
    for (int k = 0; k < Contacts; ++k)
        f.contacts.push_back({std::uint32_t(k + 1), 2300000u + std::uint32_t(k), 0, 0, "Name", "City", "", "", "", ""});
    f.talkGroups.push_back({1, 9, 1, 0, "TG", "", "", "", "", ""});
    return fixtures::ComposeMerlonkaContainer(f);
}

std::vector<fixtures::PackedContact> packedContacts()
{
    std::vector<fixtures::PackedContact> v;
    for (int k = 0; k < Contacts; ++k) v.push_back({std::uint32_t(k + 1), 2300000u + std::uint32_t(k), 0, "Name", "City"});
    return v;
}

QByteArray recordDump()
{
    using namespace fixtures;
    OptimisedDump d({1, 1, 1, 1, 1});
    d.counts[5] = 1;
    d.counts[6] = Contacts;
    d.writeCounts();
    for (const Bytes& blob : {PackContactsBlob({{9, 91, 1, "TG nine"}}), PackContactsBlob(packedContacts())}) {
        Bytes sec(4, 0);
        put32(sec, 0, static_cast<std::int64_t>(blob.size()));
        append(sec, blob);
        d.add(sec);
    }
    d.addFixedTail();
    return ToQByteArray(d.bytes);
}

QByteArray dcfFile()
{
    fixtures::DcfFile f;
    f.channels.push_back({1, 438.5, "Chan"});
    f.talkGroups.push_back({1, 9000, 1, "TG"});
    f.contacts = packedContacts();
    return fixtures::ToQByteArray(fixtures::ComposeDcf(f));
}

QByteArray idList()
{
    QByteArray text("Radio ID,Callsign,Name,City,State,Country,Remarks\r\n");
    for (int i = 0; i < Contacts; ++i) text += QByteArray::number(2300000 + i) + ",DL" + QByteArray::number(i) + ",Op,Town,,,r\r\n";
    return text;
}

class OutOfMemory : public fixtures::TempWorkspaceTest {
protected:
    void SetUp() override
    {
        TempWorkspaceTest::SetUp();
        // The program folder is the temporary one (the template goes there), with the
        // language texts.
        QDir(dir.path()).mkpath(QStringLiteral("prog/language"));
        QFile::copy(kSourceData + QStringLiteral("/language/english.ini"), dir.path() + QStringLiteral("/prog/language/english.ini"));
        lang::reset();
        lang::setLanguageFile(QStringLiteral("english.ini"));
    }
    void TearDown() override
    {
        lang::reset();
        TempWorkspaceTest::TearDown();
    }
    QString file(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }

    // An open codeplug of a few contacts, saved or with an unsaved edit.
    void openCodeplug(bool edited)
    {
        ASSERT_TRUE(rdt::NewFileData(*ws));
        for (int i = 0; i < 3; ++i) {
            ws->cur.RX_Contacts[std::size_t(i) * 5000].Valid = 1;
            ws->cur.RX_Contacts[std::size_t(i) * 5000].Name = QStringLiteral("Mine %1").arg(i);
        }
        ws->CurFilePath = QStringLiteral("/somewhere/mine.rdt");
        ws->NewFileFlag = false;
        ASSERT_TRUE(GetCurAllData(*ws));
        if (edited) ws->cur.RX_Contacts[0].Name = "Unsaved";
    }
};

struct Operation {
    const char* name;
    // Writes the file the operation reads, before the memory runs short.
    std::function<void(const Workspace&, const QString& dir)> prepare;
    std::function<Outcome(Workspace&, const QString& dir)> run;
};

Outcome openFile(Workspace& ws, const QString& path) { return fromFile(rdt::OpenDataFile(ws, path, true)); }

const Operation Operations[] = {
    {"open .rdt", [](const Workspace&, const QString& d) { writeFile(d + "/big.rdt", ownFile()); },
     [](Workspace& ws, const QString& d) { return openFile(ws, d + "/big.rdt"); }},
    {"open sibling file", [](const Workspace&, const QString& d) { writeFile(d + "/sibling.rdt", siblingFile()); },
     [](Workspace& ws, const QString& d) { return openFile(ws, d + "/sibling.rdt"); }},
    {"open record dump", [](const Workspace&, const QString& d) { writeFile(d + "/old.rdt", recordDump()); },
     [](Workspace& ws, const QString& d) { return openFile(ws, d + "/old.rdt"); }},
    {"open .dcf", [](const Workspace&, const QString& d) { writeFile(d + "/legacy.dcf", dcfFile()); },
     [](Workspace& ws, const QString& d) { return openFile(ws, d + "/legacy.dcf"); }},
    {"CSV import", [](const Workspace&, const QString& d) { writeFile(d + "/ids.csv", idList()); },
     [](Workspace& ws, const QString& d) {
         csv::ImportRun run(0, 1252);
         run.reset();
         Outcome o;
         o.ok = csv::ImportFromFile(run, ws, csv::CSVDMRIDList, d + "/ids.csv") == csv::ReadResult::Read &&
                csv::SetAllImportData(ws, run);
         if (run.outOfMemory) o.messageKey = rdt::TextOutOfMemory;
         return o;
     }},
    // The template of the band's new codeplug, in the program folder.
    {"new with a template", [](const Workspace& ws, const QString&) { writeFile(InitTemplatePath(ws.band), ownFile()); },
     [](Workspace& ws, const QString&) {
         Outcome o;
         bool outOfMemory = false;
         o.ok = rdt::NewFileData(ws, &outOfMemory);
         if (outOfMemory) o.messageKey = rdt::TextOutOfMemory;
         return o;
     }},
};

} // namespace

TEST_F(OutOfMemory, EveryLoadOfContactsRefusesAndLeavesTheCodeplugAsItWas)
{
    QDir(dir.path()).mkpath(QStringLiteral("prog/Init"));
    for (const Operation& op : Operations)
        for (bool edited : {false, true})
            for (long slabsHad : {0L, 2L}) {
                SCOPED_TRACE(std::string(op.name) + (edited ? ", unsaved edit" : ", saved") + ", slabs had " +
                             std::to_string(slabsHad));
                openCodeplug(edited);
                op.prepare(*ws, dir.path());
                const auto cur = std::make_unique<Codeplug>(ws->cur);
                const auto pre = std::make_unique<Codeplug>(ws->pre);
                const int band = ws->band.BandMode;
                Outcome o;
                {
                    SlabsBeforeFailure fail(slabsHad);
                    o = op.run(*ws, dir.path());
                }
                EXPECT_FALSE(o.ok);
                const QString told = o.messageKey ? lang::other(o.messageKey) : o.text;
                EXPECT_EQ(told, lang::other(rdt::TextOutOfMemory));
                EXPECT_FALSE(IsCurDataChanged(ws->cur, *cur));
                EXPECT_FALSE(IsCurDataChanged(ws->pre, *pre));
                EXPECT_EQ(IsCurDataChanged(*ws), edited);
                EXPECT_EQ(ws->band.BandMode, band);
                EXPECT_EQ(ws->CurFilePath, QStringLiteral("/somewhere/mine.rdt"));
                EXPECT_FALSE(ws->NewFileFlag);
                EXPECT_EQ(ws->cur.RX_Contacts[0].Name.str(), edited ? QStringLiteral("Unsaved") : QStringLiteral("Mine 0"));

                // Memory to be had again: the same operation goes through.
                EXPECT_TRUE(op.run(*ws, dir.path()).ok);
                QFile::remove(InitTemplatePath(ws->band));
            }
}
