// Every operation that fills the contact database, with the system refusing memory: a
// new storage slab (the first one it asks for, or one after others were had), or a large
// heap allocation anywhere in the operation (the file's buffer, the spare set, a .dcf
// file's lists, the template's file). Each ends in a refusal that says so, and leaves the
// open codeplug (current set, snapshot, changed state, band, file name) as it was; with
// memory to be had again, the same operation succeeds.
#include "csv/Import.h"
#include "model/Defaults.h"
#include "model/Snapshot.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "storage/RdtFile.h"
#include "storage/stream/RdtStream.h"
#include "tests/support/AllocationFailure.h"
#include "tests/support/DcfWriter.h"
#include "tests/support/DumpWriter.h"
#include "tests/support/MerlonkaWriter.h"
#include "tests/support/TempWorkspace.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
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

// Where the system starts refusing: at a slab, or at a large heap allocation (from the
// n-th on, counted from 0).
struct Refusal {
    enum Kind { Slab, Heap } kind;
    long had;
    std::string name() const { return (kind == Slab ? "slabs had " : "large allocations had ") + std::to_string(had); }
};

// The refusals for an operation that asks for `large` large heap allocations: the first,
// the second, one midway and the last two (all of them when there are few).
std::vector<Refusal> refusalsFor(long large)
{
    std::vector<Refusal> v{{Refusal::Slab, 0}, {Refusal::Slab, 2}};
    if (!fixtures::AllocationFailuresAvailable()) return v;
    for (long n : {0L, 1L, large / 2, large - 2, large - 1})
        if (n >= 0 && n < large && std::none_of(v.begin(), v.end(), [n](const Refusal& r) { return r.kind == Refusal::Heap && r.had == n; }))
            v.push_back({Refusal::Heap, n});
    return v;
}

struct Outcome {
    bool ok = false;
    int messageKey = 0;
    QString text;   // what the user is told
    QString detail; // under Show Details
};

Outcome fromFile(const rdt::FileResult& r) { return {r.ok, r.messageKey, r.text, r.detail}; }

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
        // As on the first load over unsaved edits of the run: the spare set is still to be made.
        ws->fileScratch.spareSet.reset();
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
        for (bool edited : {false, true}) {
            // How many large heap allocations the operation asks for with memory to be had.
            long large = 0;
            {
                openCodeplug(edited);
                op.prepare(*ws, dir.path());
                fixtures::LargeAllocationsFail count(-1);
                ASSERT_TRUE(op.run(*ws, dir.path()).ok) << op.name;
                large = count.asked();
                QFile::remove(InitTemplatePath(ws->band));
            }
            if (fixtures::AllocationFailuresAvailable()) EXPECT_GT(large, 0) << op.name;
            for (const Refusal& refusal : refusalsFor(large)) {
                SCOPED_TRACE(std::string(op.name) + (edited ? ", unsaved edit" : ", saved") + ", " + refusal.name());
                openCodeplug(edited);
                op.prepare(*ws, dir.path());
                const auto cur = std::make_unique<Codeplug>(ws->cur);
                const auto pre = std::make_unique<Codeplug>(ws->pre);
                const int band = ws->band.BandMode;
                Outcome o;
                if (refusal.kind == Refusal::Slab) {
                    SlabsBeforeFailure fail(refusal.had);
                    o = op.run(*ws, dir.path());
                } else {
                    fixtures::LargeAllocationsFail fail(refusal.had);
                    o = op.run(*ws, dir.path());
                }
                EXPECT_FALSE(o.ok);
                const QString told = o.messageKey ? lang::other(o.messageKey) : o.text;
                EXPECT_EQ(told, lang::other(rdt::TextOutOfMemory));
                EXPECT_EQ(o.detail, QString());   // it would be in no language of the user's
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
}

// A save without memory for the stream: refused, the file as it was, the codeplug still
// modified (so the close of the window and New keep offering it).
TEST_F(OutOfMemory, ASaveWithoutMemoryLeavesTheFileAndTheCodeplugModified)
{
    if (!fixtures::AllocationFailuresAvailable()) GTEST_SKIP() << "the sanitizer's allocator stands in";
    openCodeplug(true);
    writeFile(file("mine.rdt"), "before");
    rdt::FileResult r;
    {
        fixtures::LargeAllocationsFail fail(0);
        r = rdt::SaveFileData(*ws, file("mine.rdt"));
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messageKey, rdt::TextOutOfMemory);
    QFile f(file("mine.rdt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("before"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("mine.rdt*")}, QDir::Files), QStringList{QStringLiteral("mine.rdt")});
    EXPECT_TRUE(IsCurDataChanged(*ws));
    EXPECT_EQ(ws->CurFilePath, QStringLiteral("/somewhere/mine.rdt"));
    EXPECT_TRUE(rdt::SaveFileData(*ws, file("mine.rdt")).ok);
}

// Copying a set into the other (the snapshot, or back into the current set) needs memory
// only for recordings' audio; without it the copy is refused with its target as it was.
// A save whose file is written but whose snapshot finds no memory says so (99144) and
// the codeplug counts as changed; it is no failed save.
TEST_F(OutOfMemory, SnapshotCopiesAreAllOrNothing)
{
    if (!fixtures::AllocationFailuresAvailable()) GTEST_SKIP() << "the sanitizer's allocator stands in";
    openCodeplug(false);
    ws->pre.RecordInfos[3].Valid = 1;
    ws->pre.RecordInfos[3].RecValue2 = 100'000;
    ws->pre.RecordVoices[3].VoiceLength = 100'000;
    ws->pre.RecordVoices[3].VoiceBytes.assign(100'000, 0x5A);
    ws->pre.RX_Contacts[1].Valid = 1;
    ws->pre.RX_Contacts[1].Name = QStringLiteral("Snapshot only");
    const auto cur = std::make_unique<Codeplug>(ws->cur);
    {
        fixtures::LargeAllocationsFail fail(0);
        EXPECT_THROW(SetCurAllData(*ws), std::bad_alloc);
    }
    EXPECT_FALSE(IsCurDataChanged(ws->cur, *cur));
    EXPECT_EQ(ws->cur.RX_Contacts[1].Valid, 0);
    ASSERT_TRUE(SetCurAllData(*ws));
    EXPECT_EQ(ws->cur.RecordVoices[3].VoiceBytes.size(), 100'000u);

    // The other way: a recording only the current set has.
    ws->cur.RecordVoices[4] = ws->cur.RecordVoices[3];
    ws->cur.RecordInfos[4] = ws->cur.RecordInfos[3];
    const auto pre = std::make_unique<Codeplug>(ws->pre);
    {
        fixtures::LargeAllocationsFail fail(0);
        EXPECT_FALSE(GetCurAllData(*ws));
    }
    EXPECT_FALSE(IsCurDataChanged(ws->pre, *pre));
    EXPECT_TRUE(ws->pre.RecordVoices[4].VoiceBytes.empty());

    // A save: the file is written, the snapshot refused (its copy of the audio is the
    // save's last large allocation; the first save makes the buffer the others keep).
    auto unsnapped = [&] {
        ws->pre.RecordVoices[4].VoiceBytes = std::vector<Byte>();
        ws->pre.RecordInfos[4].Valid = 0;
    };
    ASSERT_TRUE(rdt::SaveFileData(*ws, file("first.rdt")).ok);
    unsnapped();
    long large = 0;
    {
        fixtures::LargeAllocationsFail count(-1);
        ASSERT_TRUE(rdt::SaveFileData(*ws, file("counted.rdt")).ok);
        large = count.asked();
    }
    EXPECT_FALSE(IsCurDataChanged(*ws));
    unsnapped();
    ASSERT_TRUE(IsCurDataChanged(*ws));
    rdt::FileResult r;
    {
        fixtures::LargeAllocationsFail fail(large - 1, 1);
        r = rdt::SaveFileData(*ws, file("saved.rdt"));
    }
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.warningKey, rdt::TextSnapshotNotTaken);
    EXPECT_TRUE(IsCurDataChanged(*ws));
    EXPECT_EQ(ws->CurFilePath, file("saved.rdt"));
    auto back = Workspace::create();
    EXPECT_TRUE(rdt::OpenDataFile(*back, file("saved.rdt"), true).ok);
}

// The test binaries' allocation failures are those of the system as Qt and the standard
// library meet them: a byte array and a vector throw std::bad_alloc, malloc returns null.
TEST(AllocationFailures, LargeAllocationsFailAsTheSystemWould)
{
    if (!fixtures::AllocationFailuresAvailable()) GTEST_SKIP() << "the sanitizer's allocator stands in";
    fixtures::LargeAllocationsFail fail(1);
    EXPECT_NE(QByteArray(200'000, Qt::Uninitialized).size(), 0);   // the one still had
    EXPECT_THROW(QByteArray(200'000, Qt::Uninitialized), std::bad_alloc);
    EXPECT_THROW((void)std::vector<char>(fixtures::LargeAllocationBytes), std::bad_alloc);   // (void): not a declaration
    void* p = std::malloc(fixtures::LargeAllocationBytes);
    EXPECT_EQ(p, nullptr);
    std::free(p);
    EXPECT_EQ(std::vector<char>(fixtures::LargeAllocationBytes - 1).size(), fixtures::LargeAllocationBytes - 1);
    EXPECT_EQ(fail.asked(), 4);
    // A refusal that passes: memory is to be had again after it.
    fixtures::LargeAllocationsFail once(0, 1);
    EXPECT_THROW(QByteArray(200'000, Qt::Uninitialized), std::bad_alloc);
    EXPECT_EQ(QByteArray(200'000, Qt::Uninitialized).size(), 200'000);
}
