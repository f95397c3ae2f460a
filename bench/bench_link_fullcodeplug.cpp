// A full codeplug (every list filled, 500,000 named contacts) written to the emulated
// radio through the real link code without wire delay and read back; the run checks
// that the read gives the same codeplug. Takes a few minutes: the contact database alone
// is about 1.6 million blocks each way.
#include "tests/support/CoreApp.h"
#include "link/LinkRunner.h"
#include "tests/support/RadioEmulator.h"
#include "platform/serial/QtSerialPort.h"
#include "tests/support/FullCodeplug.h"
#include "tests/support/ImageCompare.h"
#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <cstdio>

using namespace velmo;

namespace {

QCoreApplication& app() { return fixtures::ensureCoreApp(); }

// One transfer; the blocks it moved, 0 when it failed.
int transfer(RadioEmulator& radio, Workspace& ws, CommKind kind)
{
    QtSerialPort port;
    MemoryImage image;
    QString pw, err;
    if (!LinkRunner::OpenCommPort(port, radio.deviceName(), nullptr, {1, 1}, &err)) return 0;
    CommTransfer t(kind, {1, 1}, ws, image, nullptr, pw);
    LinkRunner::Run(port, t);
    t.finish();
    if (!t.ok())
        for (const auto& m : t.messages()) std::fprintf(stderr, "message %d %s\n", m.key, qPrintable(m.text));
    return t.ok() ? t.blocksSent() : 0;
}

void BM_FullCodeplugWriteAndRead(benchmark::State& state)
{
    app();
    const int contacts = static_cast<int>(state.range(0));
    auto ws = Workspace::create();
    ws->cur = std::move(*fixtures::makeFullCodeplug(contacts));
    fixtures::fillChannels(ws->cur);
    // A codeplug this program reads must fit its file, whose friend list counts in 16 bits.
    for (int i = 60000; i < contacts; ++i) ws->cur.RX_Contacts[std::size_t(i)].MyFriend = 0;
    for (auto _ : state) {
        RadioEmulator radio;
        if (!radio.start()) return state.SkipWithError("no pseudo-terminal");
        QElapsedTimer clock;
        clock.start();
        const int written = transfer(radio, *ws, CommKind::Write);
        const double writeS = clock.nsecsElapsed() / 1e9;
        auto back = Workspace::create();
        clock.restart();
        const int read = transfer(radio, *back, CommKind::Read);
        const double readS = clock.nsecsElapsed() / 1e9;
        if (!written || !read) return state.SkipWithError("transfer failed");
        state.PauseTiming();
        QString errors;
        auto expected = fixtures::encodedImage(ws->cur, &errors);
        for (int v : {4000, 4001}) back->cur.ChannelDadas[v].Name = ws->cur.ChannelDadas[v].Name;   // kept names
        auto again = fixtures::encodedImage(back->cur, &errors);
        std::uint32_t diff = 0;
        if (!fixtures::sameImage(*expected, *again, &diff)) return state.SkipWithError("read back differs");
        state.ResumeTiming();
        state.counters["write_blocks"] = written;
        state.counters["read_blocks"] = read;
        state.counters["write_s"] = writeS;
        state.counters["read_s"] = readS;
        state.counters["blocks_per_s"] = (written + read) / (writeS + readS);
    }
}
BENCHMARK(BM_FullCodeplugWriteAndRead)->Arg(500000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
