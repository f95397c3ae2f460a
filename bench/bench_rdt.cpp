// Save and Open of a full codeplug (every list filled, 500,000 named contacts), next to
// a plain write and read of the same number of bytes.
#include "bench/BesideFloor.h"
#include "model/Defaults.h"
#include "storage/RdtFile.h"
#include "tests/support/FullCodeplug.h"
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>

using namespace velmo;

namespace {

// Fills a full codeplug once, saves it to full.rdt, and records the file's size. It then times
// Save and Open of that file against a plain QSaveFile write and a QFile read of the same number
// of bytes. All benchmarks share the static Fixture from fx(), so the file each Open reads is the
// one the last Save wrote. The two paired benchmarks hand one real and one plain lambda to
// bench::SideBySide. They are registered with UseManualTime, so their reported time is what gets
// set per iteration inside that helper, not the loop's wall time.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Workspace> ws = Workspace::create();
    QString path;
    qint64 size = 0;
    Fixture()
    {
        InitAllData(*ws);
        fixtures::FillFullCodeplug(ws->cur);
        path = dir.path() + QStringLiteral("/full.rdt");
        // Aborting here is the only way out of a constructor, and every benchmark depends on both
        // path and size.
        if (!rdt::SaveFileData(*ws, path).ok) std::abort();
        // The size is taken from the file on disk, so the plain write and the counters move the
        // same byte count a real save produced.
        size = QFile(path).size();
    }
};

Fixture& fx()
{
    static Fixture f;
    return f;
}

void BM_SaveFullCodeplug(benchmark::State& st)
{
    auto& f = fx();
    for (auto _ : st) {
        auto r = rdt::SaveFileData(*f.ws, f.path);
        if (!r.ok) st.SkipWithError("save failed");
    }
    st.counters["bytes"] = double(f.size);
}
BENCHMARK(BM_SaveFullCodeplug)->Unit(benchmark::kMillisecond);

void BM_OpenFullCodeplug(benchmark::State& st)
{
    auto& f = fx();
    for (auto _ : st) {
        auto r = rdt::OpenDataFile(*f.ws, f.path, true);
        if (!r.ok) st.SkipWithError("open failed");
    }
    st.counters["bytes"] = double(f.size);
}
BENCHMARK(BM_OpenFullCodeplug)->Unit(benchmark::kMillisecond);

void BM_PlainWriteSameBytes(benchmark::State& st)
{
    auto& f = fx();
    // The content does not matter, only the length: f.size bytes of 'x'.
    const QByteArray data(f.size, 'x');
    const QString p = f.dir.path() + QStringLiteral("/plain.bin");
    for (auto _ : st) {
        QSaveFile out(p);
        out.open(QIODevice::WriteOnly);
        out.write(data);
        out.commit();
    }
}
BENCHMARK(BM_PlainWriteSameBytes)->Unit(benchmark::kMillisecond);

void BM_PlainReadSameBytes(benchmark::State& st)
{
    auto& f = fx();
    for (auto _ : st) {
        QFile in(f.path);
        in.open(QIODevice::ReadOnly);
        // Qt::Uninitialized skips zero-filling a buffer that the read overwrites at once.
        QByteArray b(in.size(), Qt::Uninitialized);
        in.read(b.data(), b.size());
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_PlainReadSameBytes)->Unit(benchmark::kMillisecond);

// Same steps as the loop body of BM_PlainReadSameBytes, so the side-by-side floor measures the
// same work as the plain read benchmark.
void plainRead(const QString& path)
{
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    QByteArray b(in.size(), Qt::Uninitialized);
    in.read(b.data(), b.size());
    benchmark::DoNotOptimize(b.data());
}

void BM_OpenBesideRead(benchmark::State& st)
{
    auto& f = fx();
    bench::SideBySide(st, [&] { return rdt::OpenDataFile(*f.ws, f.path, true).ok; }, [&] { plainRead(f.path); });
}
BENCHMARK(BM_OpenBesideRead)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of a save: the same bytes through a temporary file, synced and renamed.
void BM_SaveBesideWrite(benchmark::State& st)
{
    auto& f = fx();
    const QByteArray data(f.size, 'x');
    const QString p = f.dir.path() + QStringLiteral("/plain.bin");
    bench::SideBySide(
        st, [&] { return rdt::SaveFileData(*f.ws, f.path).ok; },
        [&] {
            QSaveFile out(p);
            out.open(QIODevice::WriteOnly);
            out.write(data);
            out.commit();
        });
}
BENCHMARK(BM_SaveBesideWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
