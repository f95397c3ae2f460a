// Compaction of 10,000 talk groups and 500,000 contacts with the key table and its
// duplicate test, as run before every write.
#include "link/ImageDrivers.h"
#include <benchmark/benchmark.h>

using namespace velmo;

namespace {

void fill(Codeplug& cp)
{
    // Every other entry used, so that every used entry moves.
    for (int i = 0; i < TalkGroupCount; ++i) {
        auto& c = cp.Contacts[i];
        c.Valid = static_cast<Integer>(i % 2);
        c.Code = 9000000 + i;
        c.Call_Type = 1;
    }
    for (int i = 0; i < RxContactCount; ++i) {
        auto& c = cp.RX_Contacts[i];
        c.Valid = static_cast<Integer>(i % 2);
        c.Code = 1000000 + i * 3;   // a few thousand collide with talk-group keys
        c.Call_Type = static_cast<Integer>(i % 3);
    }
}

void BM_CompactContactsAndIDIndex(benchmark::State& state)
{
    auto ws = Workspace::create();
    MemoryImage img;
    for (auto _ : state) {
        state.PauseTiming();
        fill(ws->cur);
        state.ResumeTiming();
        ImageContext ctx(*ws, img);
        ctx.obj = {1, 1};
        CompactContactsAndIDIndex(ctx);
        benchmark::DoNotOptimize(ctx.keys.OrderCodeTotal);
    }
}
BENCHMARK(BM_CompactContactsAndIDIndex)->Unit(benchmark::kMillisecond);

} // namespace
