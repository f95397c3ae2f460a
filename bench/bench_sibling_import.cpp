// Import of a full file of the reference sibling family (4002 channels, 10,000 talk
// groups, 500,000 digital contacts; about three million tree nodes), stage by stage:
// parse, tree, conversion, and the whole File > Open; the whole File > Open of a
// PALMRXEZ file of the same content, which should take about as long; and each whole
// Open beside a plain read of the same file.
#include "bench/BesideFloor.h"
#include "importers/core/RefLine.h"
#include "importers/core/TreeConvert.h"
#include "model/Defaults.h"
#include "storage/RdtFile.h"
#include "tests/support/MerlonkaWriter.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmo;
using namespace velmo::importers;

namespace {

// Builds a sibling-family file of 4002 channels, 10,000 talk groups and 500,000 contacts. A
// Fixture composes the parse payload, writes the container to disk and initialises a workspace.
// fx() holds one static Merlonka fixture, while each PALMRXEZ benchmark keeps its own static
// Fixture, so that file is built on the first run of each of them. The stage benchmarks time one
// stage at a time: parse, tree and conversion. Before its loop, each stage builds what the earlier
// stages would produce. The Open benchmarks run the whole path from the file, and openBesideRead
// pairs an Open with a raw read of the same file.
fixtures::MerlonkaFile fullFile(fixtures::SiblingFamily family = fixtures::SiblingFamily::Merlonka)
{
    // Merlonka files get version 1293, and any other family gets 1274. The same 1293 is passed to
    // every Merlonka parse below.
    fixtures::MerlonkaFile f =
        fixtures::SiblingFile(family, family == fixtures::SiblingFamily::Merlonka ? 1293 : 1274);
    for (int i = 0; i < 4002; ++i) {
        fixtures::MerlonkaFile::Channel c;
        c.index = i;
        c.rx = 43000000 + 1250 * static_cast<std::uint32_t>(i);
        c.name = "Channel " + std::to_string(i + 1);
        // With 4002 channels, i % 10000 always equals i, so every callId is at most 4001 and fits
        // in 16 bits.
        c.callId = static_cast<std::uint16_t>(i % 10000);
        f.channels.push_back(c);
    }
    for (std::uint32_t i = 1; i <= 10000; ++i)
        f.talkGroups.push_back({i, 9000 + i, 1, 0, "Group " + std::to_string(i), "", "", "", "", ""});
    for (std::uint32_t i = 1; i <= 500000; ++i)
        f.contacts.push_back({i, 2300000 + i, 0, 0, "Name " + std::to_string(i), "Some city", "AB1CDE", "Province",
                              "Country", "Remark"});
    return f;
}

struct Fixture {
    QTemporaryDir dir;
    std::vector<std::uint8_t> payload;
    QString path;
    std::unique_ptr<Workspace> ws = Workspace::create();
    explicit Fixture(fixtures::SiblingFamily family = fixtures::SiblingFamily::Merlonka)
    {
        const auto f = fullFile(family);
        // The payload feeds the stage benchmarks. The container written below is what OpenDataFile
        // reads.
        payload = fixtures::ComposeMerlonkaPayload(f);
        path = dir.path() + QStringLiteral("/full-sibling.rdt");
        // out is closed when the constructor returns, so the file is complete before any benchmark
        // opens it.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) std::abort();
        out.write(fixtures::ComposeMerlonkaContainer(f));
        InitAllData(*ws);
    }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

void BM_SiblingParse(benchmark::State& st)
{
    auto& f = fx();
    // One set is reused across all iterations, while BM_SiblingTree builds a new tree in each one.
    auto set = std::make_unique<refline::FamilySet>();
    refline::ParseContext ctx;
    ctx.contactsPacked = true;   // as File > Open parses
    for (auto _ : st)
        if (!refline::Get_FileData_Ver(refline::Merlonka(), f.payload, 1293, ctx, *set).ok) st.SkipWithError("parse failed");
    st.counters["bytes"] = double(f.payload.size());
}
BENCHMARK(BM_SiblingParse)->Unit(benchmark::kMillisecond);

void BM_SiblingTree(benchmark::State& st)
{
    auto& f = fx();
    auto set = std::make_unique<refline::FamilySet>();
    // This parse is done once, before timing, with an empty context rather than the
    // packed-contacts one BM_SiblingParse sets. The loop then times only DataToStandard.
    refline::Get_FileData_Ver(refline::Merlonka(), f.payload, 1293, {}, *set);
    std::size_t nodes = 0, bytes = 0;
    for (auto _ : st) {
        auto tree = std::make_unique<StandardTree>();
        refline::DataToStandard(refline::Merlonka(), *set, *tree);
        nodes = static_cast<std::size_t>(tree->count());
        bytes = tree->memoryBytes();
    }
    st.counters["nodes"] = double(nodes);
    // Tree bytes are reported in MiB: for example, 3,145,728 bytes divided by 1 << 20 gives 3.0.
    st.counters["treeMB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_SiblingTree)->Unit(benchmark::kMillisecond);

void BM_SiblingConvert(benchmark::State& st)
{
    auto& f = fx();
    auto set = std::make_unique<refline::FamilySet>();
    refline::Get_FileData_Ver(refline::Merlonka(), f.payload, 1293, {}, *set);
    auto tree = std::make_unique<StandardTree>();
    refline::DataToStandard(refline::Merlonka(), *set, *tree);
    auto target = std::make_unique<Codeplug>();
    // The tree is built once before the loop, and every iteration converts it into the same target
    // codeplug.
    for (auto _ : st) DataFromStandard(*tree, QStringLiteral("VELMO"), *target);
}
BENCHMARK(BM_SiblingConvert)->Unit(benchmark::kMillisecond);

void BM_SiblingOpenFile(benchmark::State& st)
{
    auto& f = fx();
    for (auto _ : st)
        if (!rdt::OpenDataFile(*f.ws, f.path, true).ok) st.SkipWithError("open failed");
}
BENCHMARK(BM_SiblingOpenFile)->Unit(benchmark::kMillisecond);

// The same content as a PALMRXEZ file (V1274): compare with BM_SiblingOpenFile.
void BM_SiblingOpenFilePalmrxEz(benchmark::State& st)
{
    // This static is separate from fx()'s, with its own temporary directory and workspace, and is
    // built on the first run of this benchmark.
    static Fixture f(fixtures::SiblingFamily::PalmrxEz);
    for (auto _ : st)
        if (!rdt::OpenDataFile(*f.ws, f.path, true).ok) st.SkipWithError("open failed");
}
BENCHMARK(BM_SiblingOpenFilePalmrxEz)->Unit(benchmark::kMillisecond);

// The whole Open beside its floor, one read of the same file.
void openBesideRead(benchmark::State& st, Fixture& f)
{
    bench::SideBySide(
        st, [&] { return rdt::OpenDataFile(*f.ws, f.path, true).ok; },
        [&] {
            QFile in(f.path);
            in.open(QIODevice::ReadOnly);
            QByteArray b(in.size(), Qt::Uninitialized);
            in.read(b.data(), b.size());
            benchmark::DoNotOptimize(b.data());
        });
}

void BM_SiblingOpenBesideRead(benchmark::State& st) { openBesideRead(st, fx()); }
BENCHMARK(BM_SiblingOpenBesideRead)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SiblingOpenBesideReadPalmrxEz(benchmark::State& st)
{
    // This is a second static PALMRXEZ fixture, distinct from the one in
    // BM_SiblingOpenFilePalmrxEz, so the file is composed again in another directory.
    static Fixture f(fixtures::SiblingFamily::PalmrxEz);
    openBesideRead(st, f);
}
BENCHMARK(BM_SiblingOpenBesideReadPalmrxEz)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
