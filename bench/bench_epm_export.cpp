// Writes the full production-data file (.EPM) of a radio image. Run by hand:
//   build/bench_epm_export [--benchmark_filter=Full]
// The file goes to $TMPDIR (or /tmp) and is removed afterwards.
#include "link/MemoryImage.h"
#include "link/ProductionExport.h"
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace velmo;

namespace {

QString target() { return QDir::tempPath() + QStringLiteral("/velmo_bench.EPM"); }

void run(benchmark::State& state, const MemoryImage& img, epm::ExportData& d)
{
    for (auto _ : state) {
        const auto r = epm::WriteEpmFile(target(), d, img, [](int) { return true; });
        if (!r.ok) state.SkipWithError("write failed");
        state.counters["MB"] = double(QFile(target()).size()) / 1e6;
        QFile::remove(target());
    }
}

// A codeplug-like image: a few touched areas, 4002 channels listed.
void BM_EpmSparse(benchmark::State& state)
{
    MemoryImage img;
    epm::ExportData d;
    d.clear();
    CHData c;
    c.RX_Fre = 438.5;
    for (int i = 1; i <= ChannelCount; ++i) {
        c.ID = static_cast<Integer>(i);
        epm::AddExportChannel(d, c);
    }
    for (std::uint32_t a = 0xFC0000; a < 0xFC0000 + 4002 * 128; ++a) img.set(a, static_cast<std::uint8_t>(a));
    d.markBlocks(0xFC0000, 4002 * 128);
    run(state, img, d);
}

// Every byte of the image and of the block map non-zero: the largest file.
void BM_EpmFull(benchmark::State& state)
{
    MemoryImage img;
    std::vector<std::uint8_t> page(MemoryImage::PageSize);
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(100 + i % 156);
    for (std::uint32_t a = 0; a < MemoryImage::Size; a += MemoryImage::PageSize)
        img.write(a, page.data(), std::min<std::size_t>(page.size(), MemoryImage::Size - a));
    epm::ExportData d;
    d.clear();
    d.markBlocks(0, MemoryImage::Size);
    run(state, img, d);
}

} // namespace

BENCHMARK(BM_EpmSparse)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EpmFull)->Unit(benchmark::kMillisecond)->Iterations(1);
