// Import of full files of the older line: a KESTRI file (200,000 digital contacts, all
// of them reaching the tree) parsed and built into the tree, and opened; a legacy .dcf
// file of 200,000 packed contacts opened through the .dcf path.
#include "importers/kestri/OlderLine.h"
#include "model/Defaults.h"
#include "storage/RdtFile.h"
#include "storage/legacy/DcfImport.h"
#include "tests/support/DcfWriter.h"
#include "tests/support/OlderWriter.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmo;
using namespace velmo::importers;

namespace {

// Builds a KESTRI file and a legacy .dcf file of the same shape in memory: 4002 channels, 10,000
// talk groups and 200,000 contacts. A single static Fixture, reached through fx(), composes the
// KESTRI payload and both files on disk, keeps the .dcf bytes, and initialises one workspace.
// Because fx() is called before each timed loop, building the files is never timed.
// BM_KestriParseAndTree parses the payload into a fresh family set, then builds a fresh tree from
// it in every iteration, and reports the node count of the last tree. BM_OlderOpenFile opens one
// of the two files, chosen by its argument, into the shared workspace.
fixtures::OlderFile fullKestri()
{
    fixtures::OlderFile f;
    for (int i = 0; i < 4002; ++i) {
        fixtures::OlderFile::Channel c;
        c.index = i;
        c.rx = 43000000 + 1250 * static_cast<std::uint32_t>(i);
        c.name = "Channel " + std::to_string(i + 1);
        f.channels.push_back(c);
    }
    for (std::uint32_t i = 1; i <= 10000; ++i)
        f.talkGroups.push_back({i, 9000 + i, 1, 0, "Group " + std::to_string(i), "", "", "", "", ""});
    for (std::uint32_t i = 1; i <= 200000; ++i)
        f.contacts.push_back({i, 2300000 + i, 0, 0, "Name " + std::to_string(i), "Some city", "AB1CDE", "Province",
                              "Country", "Remark"});
    return f;
}

fixtures::DcfFile fullDcf()
{
    fixtures::DcfFile f;
    for (int i = 1; i <= 4002; ++i) f.channels.push_back({i, 430.0 + i * 0.0125, "Channel " + std::to_string(i)});
    for (std::uint32_t i = 1; i <= 10000; ++i) f.talkGroups.push_back({i, 9000 + i, 1, "Group " + std::to_string(i)});
    for (std::uint32_t i = 1; i <= 200000; ++i)
        f.contacts.push_back({i, 2300000 + i, 0, "Name " + std::to_string(i), "Some city", "AB1CDE", "Province",
                              "Country", "Remark"});
    return f;
}

struct Fixture {
    QTemporaryDir dir;
    std::vector<std::uint8_t> payload;
    QString kestriPath, dcfPath;
    QByteArray dcf;
    std::unique_ptr<Workspace> ws = Workspace::create();
    Fixture()
    {
        const auto k = fullKestri();
        payload = fixtures::ComposeOlderPayload(k);
        kestriPath = dir.path() + QStringLiteral("/full-kestri.rdt");
        dcfPath = dir.path() + QStringLiteral("/full.dcf");
        dcf = fixtures::ToQByteArray(fixtures::ComposeDcf(fullDcf()));
        for (const auto& [path, bytes] : {std::pair{kestriPath, fixtures::ComposeOlderContainer(k)}, {dcfPath, dcf}}) {
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly)) std::abort();
            out.write(bytes);
        }
        InitAllData(*ws);
    }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

void BM_KestriParseAndTree(benchmark::State& st)
{
    auto& f = fx();
    std::size_t nodes = 0;
    for (auto _ : st) {
        auto set = std::make_unique<refline::FamilySet>();
        if (!refline::Get_FileData_Ver(older::Kestri(), f.payload, 1244, {}, *set).ok) st.SkipWithError("parse failed");
        auto tree = std::make_unique<StandardTree>();
        refline::DataToStandard(older::Kestri(), *set, *tree);
        nodes = static_cast<std::size_t>(tree->count());
    }
    st.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_KestriParseAndTree)->Unit(benchmark::kMillisecond);

// Argument 0 the KESTRI file, 1 the .dcf file (the whole File > Open).
void BM_OlderOpenFile(benchmark::State& st)
{
    auto& f = fx();
    const QString& path = st.range(0) ? f.dcfPath : f.kestriPath;
    for (auto _ : st)
        if (!rdt::OpenDataFile(*f.ws, path, true).ok) st.SkipWithError("open failed");
    st.counters["bytes"] = double(st.range(0) ? f.dcf.size() : static_cast<qsizetype>(f.payload.size()));
}
BENCHMARK(BM_OlderOpenFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
