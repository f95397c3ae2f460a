// The older record dumps and the .dcf export: Open of a 33,032,348-byte dump with every
// list stored whole (the older header; named channels, talk groups and contacts up to
// the file's length), and the .dcf export of a codeplug with 200,000 named contacts,
// packed (English edition) and as records. Both should stay well under a second.
#include "model/Defaults.h"
#include "storage/RdtFile.h"
#include "storage/legacy/DcfExport.h"
#include "tests/support/DumpWriter.h"
#include "tests/support/FullCodeplug.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmo;
using namespace velmo::fixtures;

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Workspace> ws = Workspace::create();
    QString dumpPath, dcfPath;
    Fixture()
    {
        InitAllData(*ws);
        // The whole dump: header, then the lists in their order, records filled until
        // the file reaches its length.
        Bytes b = DumpHeader({1, 1, 0, 0, 0}, true);
        b.reserve(33032348);
        for (int i = 0; i < 4002; ++i) append(b, ChannelRecord(i + 1, 430.0 + i * 0.0125, "Channel " + std::to_string(i + 1)));
        b.resize(b.size() + 250 * dump::Person + 250 * dump::Zone + 250 * dump::Scan + 128 * dump::CB, 0);
        for (int i = 0; b.size() + dump::Contact <= 33032348 && i < 510000; ++i) {
            Bytes c(dump::Contact, 0);
            put32(c, 0, i < 10000 ? i + 1 : i - 10000 + 1);
            put16(c, 4, 1);
            putText(c, 8, "Contact " + std::to_string(i), 16);
            putText(c, 26, "Some City", 15);
            put32(c, 42, 2300000 + i);
            putText(c, 48, "AB1CDE", 8);
            append(b, c);
        }
        b.resize(33032348, 0);
        dumpPath = dir.path() + QStringLiteral("/whole.rdt");
        QFile f(dumpPath);
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        f.write(ToQByteArray(b));
        f.close();

        FillFullCodeplug(ws->cur);
        for (std::size_t i = 200000; i < ws->cur.RX_Contacts.size(); ++i) ws->cur.RX_Contacts[i].Valid = 0;
        dcfPath = dir.path() + QStringLiteral("/out.dcf");
    }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

void BM_OpenWholeDump33MB(benchmark::State& st)
{
    auto& f = fx();
    auto ws = Workspace::create();
    InitAllData(*ws);
    for (auto _ : st) {
        const auto r = rdt::OpenDataFile(*ws, f.dumpPath, true);
        if (!r.ok) st.SkipWithError("open failed");
    }
}
BENCHMARK(BM_OpenWholeDump33MB)->Unit(benchmark::kMillisecond);

void BM_ExportDcf200kContacts(benchmark::State& st)
{
    auto& f = fx();
    const bool packed = st.range(0) != 0;
    for (auto _ : st) {
        const auto r = legacy::ExportToDcfFile(*f.ws, f.dcfPath, packed);
        if (!r.ok) st.SkipWithError("export failed");
    }
    st.counters["bytes"] = double(QFile(f.dcfPath).size());
}
BENCHMARK(BM_ExportDcf200kContacts)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The file's bytes alone, without the disk.
void BM_BuildDcf200kContacts(benchmark::State& st)
{
    auto& f = fx();
    const bool packed = st.range(0) != 0;
    for (auto _ : st) {
        const auto d = legacy::BuildDcfFile(f.ws->cur, f.ws->band, packed);
        benchmark::DoNotOptimize(d.bytes.data());
    }
}
BENCHMARK(BM_BuildDcf200kContacts)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
