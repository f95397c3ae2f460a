// Contact names dominate image texts: 500,000 of them in a full codeplug.
#include "link/ImageText.h"
#include "link/MemoryImage.h"
#include "model/TextCodec.h"
#include <benchmark/benchmark.h>

using namespace velmo;

// Times one write and one read-back of a contact name through a MemoryImage at a fixed address
// with the length argument 16. Each iteration overwrites the same bytes and reads into the same
// QString. The second variant passes the same extra argument to both calls with a non-ASCII name.
// Items processed equal iterations, so throughput is reported as round trips per second.
static void BM_ContactNameRoundTripAscii(benchmark::State& state)
{
    MemoryImage img;
    const QString name = QStringLiteral("Contact 123456");
    std::uint32_t a = 0x1000000;
    QString out;
    for (auto _ : state) {
        SetCommDataByContactStr(img, a, name, 16);
        benchmark::DoNotOptimize(GetContactStrFromCommData(img, out, a, 16));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContactNameRoundTripAscii);

static void BM_ContactNameRoundTripChinese(benchmark::State& state)
{
    MemoryImage img;
    const QString name = QString::fromUtf8("联系人一二三");
    std::uint32_t a = 0x1000000;
    QString out;
    for (auto _ : state) {
        SetCommDataByContactStr(img, a, name, 16, {QStringLiteral("804"), 10});
        benchmark::DoNotOptimize(GetContactStrFromCommData(img, out, a, 16, {QStringLiteral("804"), 10}));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContactNameRoundTripChinese);
