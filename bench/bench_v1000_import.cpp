// Import of full files of the two V1000-line sibling families: VELTA (300,000 digital
// contacts, all imported; about 3.9 million tree nodes) and SORVAN (500,000 contacts, of
// which 200,000 reach the tree). Parse and tree, and the whole File > Open.
#include "importers/sorvan/V1000Line.h"
#include "model/Defaults.h"
#include "storage/RdtFile.h"
#include "tests/support/V1000Writer.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmo;
using namespace velmo::importers;

namespace {

// Builds a V1000-line file for VELTA (version 1028, 300,000 contacts) or SORVAN (version 1042,
// 500,000 contacts), each with 4002 channels and 10,000 talk groups. The static Fixture composes
// both payloads and writes both containers, storing them at index 0 for VELTA and 1 for SORVAN.
// Both benchmarks use that index as their argument. BM_V1000ParseAndTree parses and builds a fresh
// tree per iteration with the matching profile and version. BM_V1000OpenFile opens the chosen file
// into one shared workspace.
fixtures::V1000File fullFile(bool sorvan)
{
    fixtures::V1000File f;
    f.sorvan = sorvan;
    // These versions must match the literals passed to Get_FileData_Ver in BM_V1000ParseAndTree.
    f.version = sorvan ? 1042 : 1028;
    for (int i = 0; i < 4002; ++i) {
        fixtures::V1000File::Channel c;
        c.index = i;
        c.rx = 43000000 + 1250 * static_cast<std::uint32_t>(i);
        c.name = "Channel " + std::to_string(i + 1);
        c.callId = static_cast<std::uint16_t>(i % 10000);
        f.channels.push_back(c);
    }
    for (std::uint32_t i = 1; i <= 10000; ++i)
        f.talkGroups.push_back({i, 9000 + i, 1, 0, "Group " + std::to_string(i), "", "", "", "", ""});
    const std::uint32_t contacts = sorvan ? 500000 : 300000;
    for (std::uint32_t i = 1; i <= contacts; ++i)
        f.contacts.push_back({i, 2300000 + i, 0, 0, "Name " + std::to_string(i), "Some city", "AB1CDE", "Province",
                              "Country", "Remark"});
    return f;
}

struct Fixture {
    QTemporaryDir dir;
    // Indexed by family: 0 is VELTA, 1 is SORVAN, the same as the benchmark argument.
    std::vector<std::uint8_t> payload[2];
    QString path[2];
    std::unique_ptr<Workspace> ws = Workspace::create();
    Fixture()
    {
        for (int s = 0; s < 2; ++s) {
            const auto f = fullFile(s == 1);
            payload[s] = fixtures::ComposeV1000Payload(f);
            path[s] = dir.path() + (s ? QStringLiteral("/full-sorvan.rdt") : QStringLiteral("/full-velta.rdt"));
            QFile out(path[s]);
            if (!out.open(QIODevice::WriteOnly)) std::abort();
            out.write(fixtures::ComposeV1000Container(f));
        }
        InitAllData(*ws);
    }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

// Argument 0 VELTA, 1 SORVAN.
void BM_V1000ParseAndTree(benchmark::State& st)
{
    auto& f = fx();
    const int s = static_cast<int>(st.range(0));
    const auto& p = s ? v1000::Sorvan() : v1000::Velta();
    std::size_t nodes = 0;
    for (auto _ : st) {
        auto set = std::make_unique<refline::FamilySet>();
        if (!refline::Get_FileData_Ver(p, f.payload[s], s ? 1042 : 1028, {}, *set).ok) st.SkipWithError("parse failed");
        auto tree = std::make_unique<StandardTree>();
        refline::DataToStandard(p, *set, *tree);
        // Only the last iteration's node count survives to be reported.
        nodes = static_cast<std::size_t>(tree->count());
    }
    st.counters["nodes"] = double(nodes);
    // This counts the payload given to the parser, not the container file on disk.
    st.counters["bytes"] = double(f.payload[s].size());
}
BENCHMARK(BM_V1000ParseAndTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_V1000OpenFile(benchmark::State& st)
{
    auto& f = fx();
    const int s = static_cast<int>(st.range(0));
    for (auto _ : st)
        if (!rdt::OpenDataFile(*f.ws, f.path[s], true).ok) st.SkipWithError("open failed");
}
BENCHMARK(BM_V1000OpenFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
