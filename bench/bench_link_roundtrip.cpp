// Block round trips through the real link code against the emulated radio, beside a
// minimal client that only writes each read frame and waits for its reply on the same
// pseudo-terminal (the floor the pseudo-terminal allows).
#include "tests/support/CoreApp.h"
#include "link/LinkRunner.h"
#include "tests/support/RadioEmulator.h"
#include "platform/serial/QtSerialPort.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace velmo;

namespace {

QCoreApplication& app() { return fixtures::ensureCoreApp(); }

void emptyRadio(RadioEmulator& r, int channels)
{
    std::lock_guard l(r.mutex());
    r.image().fill(0x2640000, 0xFF, 1250);
    r.image().set(0x4840007, 0xFF);
    r.image().fill(0x2900100, 0xFF, 128);
    r.image().fill(0x1640800, 0xFF, 100);
    // The first `channels` channels used: a read plans 8 slot blocks for each.
    r.image().fill(0x24C1500, 0xFF, static_cast<std::size_t>(channels / 8));
}

Workspace& workspace()
{
    static auto ws = Workspace::create();
    return *ws;
}

// One whole codeplug read (other data) through the program's link code, up to the port
// closing (decoding excluded); returns blocks read.
int programRead(RadioEmulator& radio)
{
    QtSerialPort port;
    MemoryImage image;
    QString pw;
    QString err;
    if (!LinkRunner::OpenCommPort(port, radio.deviceName(), nullptr, {0, 1}, &err)) return 0;
    CommTransfer t(CommKind::Read, {0, 1}, workspace(), image, nullptr, pw);
    LinkRunner::Run(port, t);
    return t.ok() ? t.blocksSent() : 0;
}

// The same blocks by a client that knows nothing but the read frame.
int minimalRead(RadioEmulator& radio, const std::vector<std::uint32_t>& addresses)
{
    const int fd = ::open(radio.deviceName().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) return 0;
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    auto exchange = [&](const Bytes& f, std::size_t replyLen) {
        if (::write(fd, f.data(), f.size()) != static_cast<ssize_t>(f.size())) return false;
        std::uint8_t buf[64];
        std::size_t got = 0;
        while (got < replyLen) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) return false;
            const ssize_t n = ::read(fd, buf + got, replyLen - got);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    };
    int done = 0;
    if (exchange(ProgramFrame(), 3) && exchange(ModelQueryFrame(), 16)) {
        for (std::uint32_t a : addresses)
            if (exchange(ReadBlockFrame(a), 24)) ++done;
        exchange(EndFrame(), 1);
    }
    ::close(fd);
    return done;
}

std::vector<std::uint32_t> plannedAddresses(RadioEmulator& radio)
{
    // The blocks the program reads from this radio, in its order.
    std::vector<std::uint32_t> out;
    MemoryImage copy;
    {
        std::lock_guard l(radio.mutex());
        copy = radio.image();
    }
    BlockPlan plan;
    plan.init(CommKind::Read, {0, 1});
    for (int pass = 3; pass >= 1; --pass) {
        while (plan.advance()) out.push_back(static_cast<std::uint32_t>(plan.pos()));
        const int old = plan.pass();
        if (!plan.lowerPass()) break;
        if (old == 3) plan.MarkFixedReadRanges(CommKind::Read, {0, 1}, copy);
        else if (old == 2) plan.MarkRecordBlocks({0, 1}, copy);
    }
    return out;
}

void run(benchmark::State& state, bool program, bool wire, int channels)
{
    app();
    workspace();   // built once, outside the timing
    RadioEmulator radio;
    if (!radio.start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    emptyRadio(radio, channels);
    radio.setWireDelay(wire);
    const auto addresses = plannedAddresses(radio);
    std::int64_t blocks = 0;
    for (auto _ : state) {
        const int n = program ? programRead(radio) : minimalRead(radio, addresses);
        if (n == 0) {
            state.SkipWithError("transfer failed");
            return;
        }
        blocks += n;
    }
    state.counters["blocks"] = static_cast<double>(addresses.size());
    state.counters["round_trips_per_s"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
}

// Side by side: a read of 4000 used channels (33,803 blocks) without wire delay, and a
// read of 400 channels (about 5,000 blocks) with each reply held for its wire time.
// Shared machines are noisy: compare the "min" rows of the repetitions.
void BM_ProgramLink(benchmark::State& s) { run(s, true, false, 4000); }
void BM_MinimalClient(benchmark::State& s) { run(s, false, false, 4000); }
void BM_ProgramLinkWireDelay(benchmark::State& s) { run(s, true, true, 400); }
void BM_MinimalClientWireDelay(benchmark::State& s) { run(s, false, true, 400); }

double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
#define LINK_BENCH(fn)                                                                                            \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7)->ComputeStatistics( \
        "min", minOf)
LINK_BENCH(BM_ProgramLink);
LINK_BENCH(BM_MinimalClient);
LINK_BENCH(BM_ProgramLinkWireDelay);
LINK_BENCH(BM_MinimalClientWireDelay);

} // namespace
