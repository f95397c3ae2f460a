// Save and Open of a full codeplug (every list filled, 500,000 named contacts), next to
// a plain write and read of the same number of bytes.
#include "model/Defaults.h"
#include "storage/RdtFile.h"
#include "tests/support/FullCodeplug.h"
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

using namespace velmo;

namespace {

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
        if (!rdt::SaveFileData(*ws, path).ok) std::abort();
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
        QByteArray b(in.size(), Qt::Uninitialized);
        in.read(b.data(), b.size());
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_PlainReadSameBytes)->Unit(benchmark::kMillisecond);

// Each round runs the operation and its floor one after the other; the counters give the
// floor's time and the ratio of the two, so a loaded machine slows both alike. On a
// machine shared with other work the thread's CPU time and the best round of each are
// steadier than the mean wall time: cpu_ratio and best_ratio give those.
template <class Op, class Floor>
void sideBySide(benchmark::State& st, Op&& op, Floor&& floor)
{
    using Clock = std::chrono::steady_clock;
    auto cpuNow = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    };
    double opSeconds = 0, floorSeconds = 0, opCpu = 0, floorCpu = 0;
    double bestOp = 1e300, bestFloor = 1e300;
    for (auto _ : st) {
        const double c0 = cpuNow();
        const auto t0 = Clock::now();
        if (!op()) st.SkipWithError("operation failed");
        const auto t1 = Clock::now();
        const double c1 = cpuNow();
        floor();
        const auto t2 = Clock::now();
        const double c2 = cpuNow();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        const double f = std::chrono::duration<double>(t2 - t1).count();
        opSeconds += o;
        floorSeconds += f;
        opCpu += c1 - c0;
        floorCpu += c2 - c1;
        bestOp = std::min(bestOp, o);
        bestFloor = std::min(bestFloor, f);
        st.SetIterationTime(o);
    }
    const double n = double(st.iterations());
    st.counters["floor_ms"] = floorSeconds * 1000 / n;
    st.counters["ratio"] = floorSeconds > 0 ? opSeconds / floorSeconds : 0;
    st.counters["best_ratio"] = bestFloor > 0 ? bestOp / bestFloor : 0;
    st.counters["cpu_ratio"] = floorCpu > 0 ? opCpu / floorCpu : 0;
    st.counters["cpu_ms"] = opCpu * 1000 / n;
    st.counters["floor_cpu_ms"] = floorCpu * 1000 / n;
}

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
    sideBySide(st, [&] { return rdt::OpenDataFile(*f.ws, f.path, true).ok; }, [&] { plainRead(f.path); });
}
BENCHMARK(BM_OpenBesideRead)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of a save: the same bytes through a temporary file, synced and renamed.
void BM_SaveBesideWrite(benchmark::State& st)
{
    auto& f = fx();
    const QByteArray data(f.size, 'x');
    const QString p = f.dir.path() + QStringLiteral("/plain.bin");
    sideBySide(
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
