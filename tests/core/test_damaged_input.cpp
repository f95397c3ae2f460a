// Damaged and foreign input through every reader of outside data: .rdt streams and
// files, packed contact blobs, radio images, picture files, the radio-information block
// and the radio's replies. Each case must end in success or an error result, never a
// crash or a hang, and an error leaves what the user had exactly as it was.
// The inputs come from a fixed seed, so every run meets the same cases.
#include "link/ImageDrivers.h"
#include "link/MemoryImage.h"
#include "link/Picture.h"
#include "link/Protocol.h"
#include "link/RadioInfo.h"
#include "model/ContactPack.h"
#include "model/Snapshot.h"
#include "platform/Paths.h"
#include "storage/RdtFile.h"
#include "storage/stream/RdtStream.h"
#include "tests/support/SmallCodeplug.h"
#include "storage/legacy/DcfExport.h"
#include "tests/support/DumpWriter.h"
#include "tests/support/DcfWriter.h"
#include "tests/support/OlderWriter.h"
#include "tests/support/V1000Writer.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

using namespace velmo;

namespace {

using Buf = std::vector<std::uint8_t>;

// Raw engine output only (the standard distributions differ between libraries).
struct Rng {
    // Only the engine's raw 32-bit output is used, so the cases stay the same on every standard
    // library.
    std::mt19937 e;
    explicit Rng(std::uint32_t seed) : e(seed) {}
    // below(0) returns 0 instead of dividing by zero. This happens, for example, with
    // below(b.size()) on an empty buffer.
    std::uint32_t below(std::uint32_t n) { return n ? e() % n : 0; }
    // byte keeps the low eight bits of one engine draw.
    std::uint8_t byte() { return static_cast<std::uint8_t>(e()); }
};

// Ways a file or a blob gets damaged.
struct Mutation {
    // The name goes into failure messages. apply edits the buffer in place and draws all its
    // randomness from the given Rng.
    const char* name;
    void (*apply)(Buf&, Rng&);
};

void putU32(Buf& b, std::size_t at, std::uint32_t v)
{
    // Writes little-endian, and bytes that would fall past the end are dropped: at size - 2, only
    // the two low bytes are written and the buffer never grows.
    for (int i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

const Mutation Mutations[] = {
    {"flip bits", [](Buf& b, Rng& r) {
         // Flips one to eight single bits at random positions. The empty check keeps below(0) from
         // being used as an index.
         for (int n = 1 + r.below(8); n > 0 && !b.empty(); --n) b[r.below(b.size())] ^= std::uint8_t(1u << r.below(8));
     }},
    {"random bytes", [](Buf& b, Rng& r) {
         // Overwrites one to sixteen random positions with random bytes.
         for (int n = 1 + r.below(16); n > 0 && !b.empty(); --n) b[r.below(b.size())] = r.byte();
     }},
    {"extreme count", [](Buf& b, Rng& r) {
         // Writes one of eight fixed 32-bit values little-endian at any offset, aligned or not, so
         // whatever length or count field lies there takes an extreme value.
         static const std::uint32_t v[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x10000u, 0xFFFFu, 500001u, 0u, 1u};
         if (!b.empty()) putU32(b, r.below(b.size()), v[r.below(8)]);
     }},
    {"truncate", [](Buf& b, Rng& r) { b.resize(r.below(b.size() + 1)); }},
    {"insert", [](Buf& b, Rng& r) {
         // below(size + 1) lets the insert land anywhere from the very start to just past the last
         // byte. One to forty random bytes are inserted.
         const std::size_t at = r.below(b.size() + 1);
         Buf ins(1 + r.below(40));
         for (auto& c : ins) c = r.byte();
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), ins.begin(), ins.end());
     }},
    {"delete", [](Buf& b, Rng& r) {
         if (b.empty()) return;
         const std::size_t at = r.below(b.size());
         // Removes one to 64 bytes. The count is clamped so the range never passes the end.
         const std::size_t n = std::min<std::size_t>(1 + r.below(64), b.size() - at);
         b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
     }},
    {"repeat a piece", [](Buf& b, Rng& r) {
         if (b.empty()) return;
         const std::size_t at = r.below(b.size());
         const std::size_t n = std::min<std::size_t>(1 + r.below(200), b.size() - at);
         // The piece is copied out first, because inserting a range of a vector into that same
         // vector can invalidate the source iterators.
         const Buf piece(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(r.below(b.size() + 1)), piece.begin(), piece.end());
     }},
};
// Cases pick Mutations[i % MutationCount], so consecutive cases cycle through all seven kinds in
// table order.
constexpr std::uint32_t MutationCount = sizeof Mutations / sizeof Mutations[0];

// Returns n bytes, each taken from one engine draw.
Buf randomBytes(Rng& r, std::size_t n)
{
    Buf b(n);
    for (auto& c : b) c = r.byte();
    return b;
}

using fixtures::fillSmall;

// One workspace and scratch set for the whole suite: a set with room for every contact is large.
class DamagedInput : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The temporary folder holds prog/Init and cfg, and the program and configuration paths
        // are pointed at it, so the suite never touches real folders.
        dir = new QTemporaryDir;
        QDir(dir->path()).mkpath(QStringLiteral("prog/Init"));
        QDir(dir->path()).mkpath(QStringLiteral("cfg"));
        paths::setProgramDir(dir->path() + QStringLiteral("/prog"));
        paths::setConfigDir(dir->path() + QStringLiteral("/cfg"));
        // The workspace and the scratch set live on the heap in static members, shared by every
        // test of the suite. The tests therefore reset or restore whatever they change.
        ws = Workspace::create().release();
        ASSERT_TRUE(rdt::NewFileData(*ws));
        scratch = new Codeplug;
    }
    static void TearDownTestSuite()
    {
        // Objects are deleted in reverse order of creation, then the paths are cleared so later
        // suites do not use the removed folder.
        delete scratch;
        delete ws;
        delete dir;
        paths::setProgramDir(QString());
        paths::setConfigDir(QString());
    }
    // Builds a path inside the suite's temporary folder.
    static QString file(const char* name) { return dir->path() + QLatin1Char('/') + QLatin1String(name); }

    static inline QTemporaryDir* dir = nullptr;
    static inline Workspace* ws = nullptr;
    static inline Codeplug* scratch = nullptr;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper only leaves the helper. The QFile destructor closes the file, so
    // the bytes are on disk before the reader opens it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Copies the bytes into a QByteArray of the same length, including NUL bytes.
QByteArray asQt(const Buf& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); }

} // namespace

// ------------------------------------------------------------------ .rdt stream and file

TEST_F(DamagedInput, RdtStreamReaderEndsInResultForDamagedAndRandomPayloads)
{
    // A payload written from the small codeplug is the starting point. Each of the 240 cases
    // damages a fresh copy.
    auto src = std::make_unique<Codeplug>();
    fillSmall(*src);
    const rdt::WriteResult w = rdt::Set_FileData_Ver(*src, {});
    ASSERT_TRUE(w.ok) << w.error;
    Rng r(20261212);
    int ok = 0, failed = 0;
    for (int i = 0; i < 240; ++i) {
        const Mutation& m = Mutations[i % MutationCount];
        Buf p = w.payload;
        m.apply(p, r);
        // Mostly the current layout, now and then an older one read from the same bytes.
        const int version = i % 4 ? rdt::CurrentStreamVersion : 1000 + int(r.below(41));
        // Reads go into the shared scratch set. Only the result is checked, so whatever a failed
        // read leaves there does not matter.
        const rdt::ReadResult res = rdt::Get_FileData_Ver(p, version, *scratch);
        if (res.ok) ++ok;
        else {
            ++failed;
            EXPECT_FALSE(res.error.empty()) << m.name << " case " << i;
        }
    }
    for (int i = 0; i < 60; ++i) {
        // Sixty purely random payloads: usually under 512 bytes, every tenth under 8192. Versions
        // are drawn from 1000 to 1040.
        const Buf p = randomBytes(r, r.below(i % 10 ? 512 : 8192));
        const rdt::ReadResult res = rdt::Get_FileData_Ver(p, 1000 + int(r.below(41)), *scratch);
        if (!res.ok) EXPECT_FALSE(res.error.empty()) << "random case " << i;
    }
    // Both counters must be non-zero, so the mutations reach both the success path and the error
    // path.
    EXPECT_GT(failed, 0);
    EXPECT_GT(ok, 0);
}

// Open (and the template load) of a damaged file: an error, and the workspace (current set, snapshot,
// path, new-file flag) exactly as it was.
TEST_F(DamagedInput, OpenOfDamagedFileLeavesWorkspaceAsItWas)
{
    auto src = std::make_unique<Codeplug>();
    fillSmall(*src);
    const rdt::WriteResult w = rdt::Set_FileData_Ver(*src, {});
    ASSERT_TRUE(w.ok) << w.error;
    // The container wraps the valid payload. Each case damages a copy of these bytes.
    const QByteArray good = rdt::BuildContainer(w.payload);

    // Marking entry 7 valid under a new name makes the current set differ from the snapshot, so a
    // failed open that overwrote either one would be detected.
    ws->cur.Persons[7].Valid = 1;
    ws->cur.Persons[7].Name = "Unsaved";   // cur differs from the snapshot and from the file
    ws->CurFilePath = QStringLiteral("/somewhere/mine.rdt");
    const auto curBefore = std::make_unique<Codeplug>(ws->cur);
    const auto preBefore = std::make_unique<Codeplug>(ws->pre);
    const QString pathBefore = ws->CurFilePath;
    const bool newBefore = ws->NewFileFlag;

    // File > Open and the silent template load share the promise.
    struct Reader {
        const char* name;
        bool (*open)(Workspace&, const QString&);
    };
    const Reader readers[] = {
        {"open", [](Workspace& w, const QString& f) {
             const rdt::FileResult res = rdt::OpenDataFile(w, f, true);
             // A failed open must explain itself, either with a message key or with text. The
             // template load returns only a bool, so it has no such check.
             EXPECT_TRUE(res.ok || res.messageKey != 0 || !res.text.isEmpty());
             return res.ok;
         }},
        {"template", [](Workspace& w, const QString& f) { return rdt::LoadTemplateFile(w, f); }},
    };
    Rng r(777);
    const QString path = file("damaged.rdt");
    int failed = 0;
    for (int i = 0; i < 48; ++i) {
        const Mutation& m = Mutations[i % MutationCount];
        // Three cases in four use File > Open and every fourth (i % 4 == 3) uses the template
        // load. Every third case also replaces the damaged bytes with fewer than 64 random ones.
        const Reader& reader = readers[i % 4 == 3 ? 1 : 0];
        Buf b(good.begin(), good.end());
        m.apply(b, r);
        if (i % 3 == 0) b = randomBytes(r, r.below(64));   // foreign files: short and random
        writeFile(path, asQt(b));
        if (reader.open(*ws, path)) {
            // A successful open may change the workspace, so everything is put back and each case
            // starts from the same state.
            ws->cur = *curBefore;
            ws->pre = *preBefore;
            ws->CurFilePath = pathBefore;
            ws->NewFileFlag = newBefore;
            continue;
        }
        ++failed;
        // ASSERT stops the test at the first change, so later cases are never compared against a
        // workspace that has already drifted.
        ASSERT_FALSE(IsCurDataChanged(ws->cur, *curBefore)) << reader.name << ", " << m.name << " case " << i;
        ASSERT_FALSE(IsCurDataChanged(ws->pre, *preBefore)) << reader.name << ", " << m.name << " case " << i;
        EXPECT_EQ(ws->CurFilePath, pathBefore) << reader.name;
        EXPECT_EQ(ws->NewFileFlag, newBefore) << reader.name;
    }
    EXPECT_GT(failed, 0);
}

// ------------------------------------------------------------------ sibling files

// The workspace before an open of a damaged file: put back after a file that opened,
// compared after one that failed (current set, snapshot, band, path, new-file flag).
struct SavedWorkspace {
    // Copies of both sets live on the heap, matching how the suite keeps large sets elsewhere.
    std::unique_ptr<Codeplug> cur, pre;
    QString path;
    bool isNew;
    int band;
    explicit SavedWorkspace(const Workspace& w)
        : cur(std::make_unique<Codeplug>(w.cur)), pre(std::make_unique<Codeplug>(w.pre)), path(w.CurFilePath),
          isNew(w.NewFileFlag), band(w.band.BandMode)
    {
    }
    void restore(Workspace& w) const
    {
        w.cur = *cur;
        w.pre = *pre;
        w.CurFilePath = path;
        w.NewFileFlag = isNew;
        // The band is put back through SetBandMode rather than by assigning the field.
        SetBandMode(w.band, band);
    }
    ::testing::AssertionResult unchanged(const Workspace& w) const
    {
        // Returns the first difference found, in a fixed order, so a failure names what changed.
        // Besides the two sets, it compares the snapshot's band field, the band mode, the file
        // path and the new-file flag.
        if (IsCurDataChanged(w.cur, *cur)) return ::testing::AssertionFailure() << "current set changed";
        if (IsCurDataChanged(w.pre, *pre)) return ::testing::AssertionFailure() << "snapshot changed";
        if (w.pre.RadioSettings.Band != pre->RadioSettings.Band) return ::testing::AssertionFailure() << "snapshot band changed";
        if (w.band.BandMode != band) return ::testing::AssertionFailure() << "band mode changed";
        if (w.CurFilePath != path || w.NewFileFlag != isNew) return ::testing::AssertionFailure() << "file path changed";
        return ::testing::AssertionSuccess();
    }
};


// Composed files of the reference-line sibling families, damaged in their payload (the
// container kept intact, so the bytes reach the parser) or as a whole: an error, and the
// workspace (current set, snapshot, band, path, new-file flag) exactly as it was.
TEST_F(DamagedInput, OpenOfDamagedSiblingFileLeavesWorkspaceAsItWas)
{
    ws->cur.Persons[7].Valid = 1;
    ws->cur.Persons[7].Name = "Unsaved";
    ws->CurFilePath = QStringLiteral("/somewhere/mine.rdt");
    // The saved state includes the unsaved edit to entry 7 and the fake path.
    const SavedWorkspace before(*ws);

    Rng r(1231);
    const QString path = file("sibling.rdt");
    int failed = 0;
    // Files of each family of the reference line, at versions across its range.
    const struct {
        fixtures::SiblingFamily family;
        int versions;
    } families[] = {{fixtures::SiblingFamily::Merlonka, 63}, {fixtures::SiblingFamily::Merlon, 62},
                    {fixtures::SiblingFamily::Palmrx, 44}, {fixtures::SiblingFamily::PalmrxEz, 44}};
    // Then files of the two families of the V1000 line, then of the older line.
    for (int i = 0; i < 120; ++i) {
        Buf payload;
        int version = 0;
        if (i < 48) {
            // Cases 0 to 47 cycle through the four families in blocks of four: 0 to 3, 4 to 7, 8
            // to 11 and 12 to 15, then again from 16. Each version is 1231 plus a draw below that
            // family's span, for example 1231 to 1293 for the first family.
            const auto& fam = families[(i / 4) % 4];
            // Every composed file gets three channels, zones, contacts and one talk group, so the
            // parser reaches list sections and not just the head.
            fixtures::MerlonkaFile f = fixtures::SiblingFile(fam.family, 1231 + int(r.below(std::uint32_t(fam.versions))));
            version = f.version;
            f.band = std::int16_t(r.below(20));
            for (int k = 0; k < 3; ++k) {
                fixtures::MerlonkaFile::Channel c;
                c.index = k;
                c.name = "Chan";
                f.channels.push_back(c);
                f.zones.push_back({k, {0, 1}, "Zone"});
                f.contacts.push_back({std::uint32_t(k + 1), 2300000u + k, 0, 0, "Name", "City", "", "", "", ""});
            }
            f.talkGroups.push_back({1, 9, 1, 0, "TG", "", "", "", "", ""});
            payload = fixtures::ComposeMerlonkaPayload(f);
        } else if (i >= 96) {
            fixtures::OlderFile f;
            f.kestri = i % 2 == 0;
            // Cases 96 to 119 alternate kestri on and off. Versions are drawn from 1231 to 1244
            // with kestri and 1231 to 1243 without.
            f.version = version = 1231 + int(r.below(f.kestri ? 14 : 13));
            f.band = std::int16_t(r.below(20));
            f.edition = int(r.below(2));
            for (int k = 0; k < 3; ++k) {
                fixtures::OlderFile::Channel c;
                c.index = k;
                c.name = "Chan";
                f.channels.push_back(c);
                f.zones.push_back({k, {0, 1}, 0, 1, "Zone"});
                f.contacts.push_back({std::uint32_t(k + 1), 2300000u + k, 0, 0, "Name", "City", "", "", "", ""});
                f.wanders.push_back({k, 43850000, 43850000, 1, 0, "Roam"});
            }
            f.talkGroups.push_back({1, 9, 1, 0, "TG", "", "", "", "", ""});
            f.hotKeys.push_back({3, 1, 2, 1, 5});
            f.offsets.push_back({2, 60000});
            payload = fixtures::ComposeOlderPayload(f);
        } else {
            fixtures::V1000File f;
            f.sorvan = i % 2 == 0;
            // Cases 48 to 95 alternate sorvan on and off. Versions are drawn from 1000 to 1042 or
            // 1000 to 1028, and 1007 is redrawn, so it never occurs.
            do
                f.version = version = 1000 + int(r.below(f.sorvan ? 43 : 29));
            while (version == 1007);
            f.band = std::int16_t(r.below(20));
            f.edition = int(r.below(2));
            for (int k = 0; k < 3; ++k) {
                fixtures::V1000File::Channel c;
                c.index = k;
                c.name = "Chan";
                f.channels.push_back(c);
                f.zones.push_back({k, {0, 1}, "Zone"});
                f.contacts.push_back({std::uint32_t(k + 1), 2300000u + k, 0, 0, "Name", "City", "", "", "", ""});
                f.am.push_back({k, 5300, "AM"});
            }
            f.talkGroups.push_back({1, 9, 1, 0, "TG", "", "", "", "", ""});
            f.hotKeys.push_back({3, 1, 2, 1, 5});
            payload = fixtures::ComposeV1000Payload(f);
        }
        const Mutation& m = Mutations[i % MutationCount];
        QByteArray bytes;
        // Every fourth case damages the whole sibling container. The others damage only the
        // payload after its first 14 bytes and wrap it in a fresh container, so damage reaches the
        // family parser. This needs payloads of at least 14 bytes.
        if (i % 4 == 3) {
            bytes = fixtures::ComposeSiblingContainer(payload, version);
            Buf b(bytes.begin(), bytes.end());
            m.apply(b, r);
            bytes = asQt(b);
        } else {
            // Keep the head (model and version) so the family is chosen.
            Buf tail(payload.begin() + 14, payload.end());
            m.apply(tail, r);
            Buf p(payload.begin(), payload.begin() + 14);
            p.insert(p.end(), tail.begin(), tail.end());
            // The container is tagged with "V" and the decimal version, for example V1231.
            bytes = rdt::BuildContainer(p, QByteArray("V") + QByteArray::number(version));
        }
        writeFile(path, bytes);
        const rdt::FileResult res = rdt::OpenDataFile(*ws, path, true);
        if (res.ok) {
            before.restore(*ws);
            continue;
        }
        ++failed;
        // A failed open must carry a message key or text, and must leave all five saved parts
        // unchanged.
        EXPECT_TRUE(res.messageKey != 0 || !res.text.isEmpty()) << m.name << " case " << i;
        ASSERT_TRUE(before.unchanged(*ws)) << m.name << " case " << i;
    }
    EXPECT_GT(failed, 0);
}

// Record dumps without a version tag: this radio's older dumps (optimised, with every
// kind of section, and whole) and exported .dcf files, damaged after their head so the
// file reaches its reader: success or an error, and the workspace as it was.
TEST_F(DamagedInput, OpenOfDamagedRecordDumpLeavesWorkspaceAsItWas)
{
    ws->cur.Persons[7].Valid = 1;
    ws->cur.Persons[7].Name = "Unsaved";
    ws->CurFilePath = QStringLiteral("/somewhere/mine.rdt");
    const SavedWorkspace before(*ws);

    using namespace fixtures;
    auto dumpFile = [](Rng& r) {
        // One draw decides whether contacts go as packed blobs or as fixed-size records. The same
        // value fills both of the matching header flags.
        const bool packed = r.below(2) != 0;
        OptimisedDump d({std::uint8_t(r.below(2)), std::uint8_t(r.below(2)), std::uint8_t(packed), std::uint8_t(packed), 1});
        d.counts[0] = 2;
        d.counts[3] = 1;
        d.counts[5] = 1;
        d.counts[6] = 2;
        d.counts[16] = 1;
        d.writeCounts();
        d.add(ChannelRecord(1, 145.5, "One"));
        d.add(ChannelRecord(7, 438.5, "Seven"));
        d.add(ScanRecord(2, "Scan", 3, 0));
        // Each packed section is its blob preceded by its byte length in a four-byte field.
        auto section = [&](const Bytes& blob) {
            Bytes s(4, 0);
            put32(s, 0, static_cast<std::int64_t>(blob.size()));
            append(s, blob);
            d.add(s);
        };
        if (packed) {
            section(PackContactsBlob({{3, 91, 1, "TG"}}));
            section(PackContactsBlob({{1, 2300001, 0, "Ann", "Town"}, {4, 2300004, 0, "Bob"}}));
        } else {
            for (int k = 0; k < 3; ++k) {
                // Unpacked contacts are fixed-size records holding an ID, a 16-bit field and a
                // 16-byte name.
                Bytes c(dump::Contact, 0);
                put32(c, 0, k + 1);
                put16(c, 4, 1);
                putText(c, 8, "Name", 16);
                d.add(c);
            }
        }
        d.add(OldGCallRecord(1, "Group", {0}));
        d.addFixedTail(0x1234, 7.6, "GPS");
        return d.bytes;
    };

    Rng r(4120);
    const QString path = file("dump.rdt");
    int failed = 0;
    for (int i = 0; i < 60; ++i) {
        Buf b;
        // Cases 9, 19, 29 and so on are whole dumps: a header with all flags zero, 3000 to 5999
        // zero bytes, and one channel record right after the header. Cases 4, 14, 24 and so on are
        // .dcf exports. All others are optimised dumps.
        if (i % 10 == 9) {
            // A short whole dump: read as far as it goes.
            b = DumpHeader({0, 0, 0, 0, 0});
            b.resize(b.size() + 3000 + r.below(3000), 0);
            const Buf ch = ChannelRecord(1, 145.0, "Whole");
            std::copy(ch.begin(), ch.end(), b.begin() + fixtures::dump::Header);
        } else if (i % 5 == 4) {
            // An exported .dcf file.
            auto set = std::make_unique<Codeplug>(*before.cur);
            // The export is built from a copy of the saved current set, with one channel and one
            // friend contact made valid, so those sections are not empty.
            set->ChannelDadas[3].Valid = 1;
            set->RX_Contacts[2].Valid = 1;
            set->RX_Contacts[2].MyFriend = 1;
            b = legacy::BuildDcfFile(*set, ws->band, i % 2 == 0).bytes;
        } else {
            b = dumpFile(r);
        }
        // The first 14 bytes are kept and only the rest is damaged, so the file is still
        // recognised as a dump or a .dcf file and reaches its reader.
        Buf tail(b.begin() + 14, b.end());
        Mutations[i % MutationCount].apply(tail, r);
        b.resize(14);
        b.insert(b.end(), tail.begin(), tail.end());
        writeFile(path, asQt(b));
        const rdt::FileResult res = rdt::OpenDataFile(*ws, path, true);
        if (res.ok) {
            before.restore(*ws);
            continue;
        }
        ++failed;
        // Failures here must use TextFileError specifically, not just any message.
        EXPECT_EQ(res.messageKey, rdt::TextFileError) << Mutations[i % MutationCount].name << " case " << i;
        ASSERT_TRUE(before.unchanged(*ws)) << Mutations[i % MutationCount].name << " case " << i;
    }
    EXPECT_GT(failed, 0);
}

// Composed .dcf files, damaged after their head (so that they reach the .dcf path) or as
// a whole: an error, or a successful open of what the bytes still say; never a change
// of the workspace on failure.
TEST_F(DamagedInput, OpenOfDamagedDcfFileLeavesWorkspaceAsItWas)
{
    ws->cur.Persons[7].Valid = 1;
    ws->cur.Persons[7].Name = "Unsaved";
    const auto curBefore = std::make_unique<Codeplug>(ws->cur);
    const auto preBefore = std::make_unique<Codeplug>(ws->pre);
    const int bandBefore = ws->band.BandMode;
    const QString path = file("legacy.dcf");
    Rng r(1244);
    int failed = 0;
    for (int i = 0; i < 14; ++i) {
        fixtures::DcfFile f;
        // The band is drawn from 0 to 7, and each format flag is drawn as 0 or 1. One draw sets
        // both packed flags, so talk groups and contacts are always packed alike. Every third case
        // (i % 3 == 2) is written in the earlier export form.
        f.band = int(r.below(8));
        f.packedTalkGroups = f.packedContacts = std::uint8_t(r.below(2));
        f.groupCallExt = std::uint8_t(r.below(2));
        f.scanPriCurrent = std::uint8_t(r.below(2));
        f.earlierExport = i % 3 == 2;
        for (int k = 0; k < 3; ++k) {
            f.channels.push_back({k + 1, 438.5, "Chan"});
            f.talkGroups.push_back({std::uint32_t(k + 1), 9000u + k, 1, "TG"});
            f.contacts.push_back({std::uint32_t(k + 1), 2300000u + k, 0, "Name", "City"});
            f.scans.push_back({k + 1, "Scan", k, k});
        }
        f.friends = {0, 2};
        f.gcalls = {{1, "Group", {0, 1}}};
        Buf bytes = fixtures::ComposeDcf(f);
        const Mutation& m = Mutations[i % MutationCount];
        // Every fourth case damages the whole file, head included. The others keep the 14-byte
        // head. The 14 cases cycle through the seven mutations twice.
        if (i % 4 == 3) {
            m.apply(bytes, r);
        } else {
            Buf tail(bytes.begin() + 14, bytes.end());
            m.apply(tail, r);
            bytes.resize(14);
            bytes.insert(bytes.end(), tail.begin(), tail.end());
        }
        writeFile(path, asQt(bytes));
        const rdt::FileResult res = rdt::OpenDataFile(*ws, path, true);
        if (res.ok) {
            // A successful open is undone for the current set, the snapshot and the band, so the
            // next comparison starts from the saved state.
            ws->cur = *curBefore;
            ws->pre = *preBefore;
            SetBandMode(ws->band, bandBefore);
            continue;
        }
        ++failed;
        EXPECT_TRUE(res.messageKey != 0 || !res.text.isEmpty()) << m.name << " case " << i;
        ASSERT_FALSE(IsCurDataChanged(ws->cur, *curBefore)) << m.name << " case " << i;
        ASSERT_FALSE(IsCurDataChanged(ws->pre, *preBefore)) << m.name << " case " << i;
        ASSERT_EQ(ws->band.BandMode, bandBefore) << m.name << " case " << i;
    }
    EXPECT_GT(failed, 0);
}

// ------------------------------------------------------------------ packed contacts

TEST_F(DamagedInput, ContactUnpackersRefuseDamagedBlobsWithoutTouchingTheList)
{
    // Twelve valid contacts with IDs 1 to 12 and codes from 3100000 are packed with list-position
    // numbering. The blob is the starting point for every case.
    std::vector<ContactData> src(12);
    for (std::size_t i = 0; i < src.size(); ++i) {
        src[i].ID = Long(i + 1);
        src[i].Valid = 1;
        src[i].Code = Long(3100000 + i);
        src[i].Name = "Name";
        src[i].Remarks = "Remark text";
    }
    Buf blob;
    PackContacts(src, blob, nullptr, {}, ContactNumbering::ListPosition);

    std::vector<ContactData> list;
    // The target list has 20 empty entries, except entry 3, named "Kept". Its packed bytes act as
    // a fingerprint, and unchanged repacks the list and compares it with that fingerprint.
    auto reset = [&] {
        list.assign(20, ContactData{});
        list[3].Valid = 1;
        list[3].Name = "Kept";
    };
    reset();
    Buf before;
    PackContacts(list, before);
    auto unchanged = [&] {
        Buf now;
        PackContacts(list, now);
        return now == before;
    };

    Rng r(4242);
    for (int i = 0; i < 1500; ++i) {
        const Mutation& m = Mutations[i % MutationCount];
        Buf b = blob;
        // Every fifth case unpacks up to 299 random bytes. The others unpack the mutated blob.
        if (i % 5 == 4) b = randomBytes(r, r.below(300));
        else m.apply(b, r);
        // Each unpacker must either succeed, after which the list is reset, or fail with the list
        // byte-for-byte as before. The sequence form gets a second argument drawn from 0 to 23.
        if (UnpackContactsById(b, list).ok) reset();
        else ASSERT_TRUE(unchanged()) << "by number, " << m.name << " case " << i;
        if (UnpackContactsInSequence(b, r.below(24), list).ok) reset();
        else ASSERT_TRUE(unchanged()) << "in sequence, " << m.name << " case " << i;
        // The scratch form may leave entries written, but must stay in bounds.
        std::vector<ContactData> loose(8);
        (void)UnpackContactsById(b, loose, {}, false);
    }
}

// ------------------------------------------------------------------ radio image

// Areas the decoders read: the fixed blocks and the first record slots of every list.
const std::pair<std::uint32_t, std::uint32_t> ImageAreas[] = {
    {0x1000000, 0x2000}, {0x1040000, 0x4000}, {0x1080000, 0x2000}, {0x1640000, 0x900}, {0x2140000, 0x800},
    {0x2480000, 0x300},  {0x24C0000, 0x8000}, {0x2500000, 0x2000}, {0x2540000, 0x2000}, {0x2580000, 0x2000},
    {0x25C0000, 0xC00},  {0x2600000, 0x9C40}, {0x2640000, 0x500},  {0x2680000, 0x4000}, {0x2900000, 0x200},
    {0x2940000, 0xC00},  {0x2980000, 0x2000}, {0x2BC0000, 0x1100}, {0x4840000, 8},      {0x5500000, 0x2000}};

// Every zone's channel count and every group call's member count must stay between zero and the
// fixed member limit after any decode, even a failed one.
void checkCapacities(const Codeplug& cp, const char* what, int round)
{
    for (int z = 0; z < ZoneCount; ++z)
        ASSERT_TRUE(cp.Zones[z].CH_Count >= 0 && cp.Zones[z].CH_Count <= ZoneMemberCount) << what << " round " << round;
    for (int g = 0; g < GCallCount; ++g)
        ASSERT_TRUE(cp.GCall_List[g].G_Count >= 0 && cp.GCall_List[g].G_Count <= GCallMemberCount)
            << what << " round " << round;
}

TEST_F(DamagedInput, ImageDecodeOfDamagedImageEndsInResult)
{
    // A valid image of a small codeplug, then damaged in the areas the decoders read.
    auto src = std::make_unique<Codeplug>();
    fillSmall(*src);
    MemoryImage img;
    {
        // Encoding the small codeplug gives a valid image. Its areas are damaged in place for each
        // round and then put back.
        ImageContext enc(*ws, *src, img);
        enc.obj = {1, 1};
        SetCommDataByAll(enc);
        ASSERT_TRUE(enc.SetCommDataOK) << enc.errors.join(QLatin1Char(' ')).toStdString();
    }
    Rng r(99);
    auto decode = [&](MemoryImage& image, const char* what, int round) {
        ImageContext ctx(*ws, *scratch, image);
        ctx.obj = {1, 1};
        // Decoding goes into the shared scratch set. The GPS accessory flag alternates between
        // rounds, so both decode paths are exercised.
        ctx.gpsAccessory = round % 2;
        GetAllFromCommData(ctx);
        // A decode that reports failure must also list at least one error.
        if (!ctx.GetCommDataOK) EXPECT_FALSE(ctx.errors.isEmpty()) << what << " round " << round;
        checkCapacities(*scratch, what, round);
    };
    constexpr std::size_t areaCount = sizeof ImageAreas / sizeof ImageAreas[0];
    for (int round = 0; round < 60; ++round) {
        // A few bytes changed, mostly in the counts and indexes at the start of an area.
        std::vector<std::pair<std::uint32_t, std::uint8_t>> undo;
        // One to 24 bytes are changed per round. Odd rounds confine offsets to the first 64 bytes
        // of an area, or the whole area if it is shorter. Even rounds may hit any byte of the
        // area.
        for (int n = 1 + r.below(24); n > 0; --n) {
            const auto [a, len] = ImageAreas[r.below(areaCount)];
            const std::uint32_t at = a + r.below(round % 2 ? std::min<std::uint32_t>(len, 64) : len);
            undo.emplace_back(at, img.get(at));
            img.set(at, r.byte());
        }
        decode(img, "damaged image", round);
        // Undoing in reverse order restores the original value even when the same address was hit
        // twice in one round.
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) img.set(it->first, it->second);
    }
    for (int round = 0; round < 6; ++round) {
        MemoryImage g;
        // The random images fill only the listed areas. Reads of every other address go to
        // whatever MemoryImage gives for bytes never set.
        for (auto [a, n] : ImageAreas)
            for (std::uint32_t i = 0; i < n; ++i) g.set(a + i, r.byte());
        if (round == 1) g.setU32(0x4840004, 0xFFFFFFF0);   // contact end address past the image
        if (round == 2) g.fill(0x2640000, 0x00, 0x500);     // every talk-group position marked used
        decode(g, "random image", round);
    }
}

TEST_F(DamagedInput, RadioInformationBlockOfAnyBytesDecodes)
{
    Rng r(5);
    MemoryImage img;
    for (int i = 0; i < 400; ++i) {
        // Every fourth block is filled with one value instead of random bytes: 0x00 when i is a
        // multiple of 8 (0, 8, ...), otherwise 0xFF (4, 12, ...).
        Buf block = randomBytes(r, radioinfo::InfoBlockSize);
        if (i % 4 == 0) std::fill(block.begin(), block.end(), i % 8 ? 0xFF : 0x00);
        LocalInfoData info;
        // The same bytes are decoded directly and again from the image at the block address.
        // Neither call is checked for a result; the only requirement is that both return.
        DecodeLocalInfo(block.data(), info);
        img.write(radioinfo::InfoBlockAddr, block.data(), block.size());
        GetLocalInfoFromCommData(img, info);
    }
}

// ------------------------------------------------------------------ pictures

TEST_F(DamagedInput, PictureFileOfWrongSizeLeavesBufferAsItWas)
{
    Rng r(31);
    picture::PictureBytes buf{};
    // Marker bytes at the first and last position show whether a failed open wrote anything into
    // the buffer.
    buf[0] = 0x5A;
    buf[picture::ByteCount - 1] = 0xA5;
    const picture::PictureBytes before = buf;
    const QString path = file("pic.bin");
    // Every size below the picture size, including an empty file, is refused as Bad.
    const int sizes[] = {0, 1, 16, picture::ByteCount / 2, picture::ByteCount - 1};
    for (int n : sizes) {
        writeFile(path, asQt(randomBytes(r, std::size_t(n))));
        EXPECT_EQ(picture::OpenPicBinFile(path, buf), picture::BinResult::Bad) << n;
        EXPECT_EQ(buf, before) << n;
    }
    // A missing file gives NoFile, while a folder counts as Bad. The buffer still equals the saved
    // copy afterwards.
    EXPECT_EQ(picture::OpenPicBinFile(file("none.bin"), buf), picture::BinResult::NoFile);
    EXPECT_EQ(picture::OpenPicBinFile(dir->path(), buf), picture::BinResult::Bad);   // a folder
    EXPECT_EQ(buf, before);
    // Longer files are read up to the picture's size.
    const Buf longer = randomBytes(r, picture::ByteCount + 100);
    writeFile(path, asQt(longer));
    // A longer file is accepted, and the buffer holds exactly its first ByteCount bytes.
    ASSERT_EQ(picture::OpenPicBinFile(path, buf), picture::BinResult::Ok);
    EXPECT_TRUE(std::equal(buf.begin(), buf.end(), longer.begin()));
}

// ------------------------------------------------------------------ radio replies

TEST_F(DamagedInput, ReplyParsersTakeAnyBytes)
{
    Rng r(8);
    MemoryImage img;
    // A valid frame for the first fixed block is the seed for every third case. The other cases
    // are random frames of 0 to 39 bytes.
    const Buf good = WriteBlockFrame(0x1000000, img);
    for (int i = 0; i < 3000; ++i) {
        Buf b;
        if (i % 3 == 0) {
            b = good;
            Mutations[i % MutationCount].apply(b, r);
        } else {
            b = randomBytes(r, r.below(40));
            // On every seventh case the first byte becomes one of two fixed values; 0x57 is also
            // the lead byte of the edge frame below.
            if (i % 7 == 0 && !b.empty()) b[0] = i % 2 ? 0x49 : 0x57;
        }
        // An empty buffer is passed as a null pointer with length zero, so every parser must
        // accept null together with zero.
        const std::uint8_t* p = b.empty() ? nullptr : b.data();
        (void)IsProgramModeAck(p, b.size());
        if (const auto m = ParseModelReply(p, b.size())) {
            // A parsed model reply never holds more than seven characters of model or four of
            // version, whatever the input.
            EXPECT_LE(m->model.size(), 7);
            EXPECT_LE(m->version.size(), 4);
            (void)CheckRadioModel(*m, i % 2, int(r.below(20)));
        }
        (void)IsBlockReply(p, b.size(), 0x1000000);
        StoreBlockReply(img, p, b.size());
        (void)FrameLogLine(p, b.size(), true);
    }
    // The near-end address: a block reply that would run past the image stores what fits.
    Buf edge(24, 0xAB);
    edge[0] = 0x57;
    edge[1] = 0x0A;
    edge[2] = 0x1B;
    edge[3] = 0xFF;
    edge[4] = 0xF8;
    edge[5] = 16;
    StoreBlockReply(img, edge.data(), edge.size());
    // The image's last byte holding 0xAB shows that data reached the very end of the image.
    EXPECT_EQ(img.get(MemoryImage::Size - 1), 0xAB);
}
