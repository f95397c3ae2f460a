// Packing and unpacking the full contact database (500,000 named contacts).
#include "model/ContactPack.h"
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmo;

namespace {

std::vector<ContactData>& fullList()
{
    // Built once on the first call: ID i+1, Code 1000000+i, the city cycling through 977 names and
    // the call sign through 99999.
    static std::vector<ContactData> list = [] {
        std::vector<ContactData> l(RxContactCount);
        for (std::size_t i = 0; i < l.size(); ++i) {
            ContactData& c = l[i];
            c.ID = Long(i + 1);
            c.Valid = 1;
            c.Code = Long(1000000 + i);
            c.Call_Type = 0;
            c.Name = QStringLiteral("Contact %1").arg(i);
            c.City = QStringLiteral("City %1").arg(i % 977);
            c.CallSign = QStringLiteral("CS%1").arg(i % 99999);
            c.Prov = QStringLiteral("Province");
            c.Country = QStringLiteral("Country");
        }
        return l;
    }();
    return list;
}

void BM_PackContacts500k(benchmark::State& st)
{
    auto& list = fullList();
    std::vector<std::uint8_t> out;
    for (auto _ : st) {
        // clear keeps the vector's capacity, so later rounds reuse the buffer.
        out.clear();
        PackContacts(list, out);
        benchmark::DoNotOptimize(out.data());
    }
    // The packed size from the last round.
    st.counters["bytes"] = double(out.size());
}
BENCHMARK(BM_PackContacts500k)->Unit(benchmark::kMillisecond);

void BM_UnpackContacts500k(benchmark::State& st)
{
    std::vector<std::uint8_t> blob;
    // Packed once before the loop, so only unpacking is timed.
    PackContacts(fullList(), blob);
    std::vector<ContactData> back(RxContactCount);
    for (auto _ : st) {
        auto r = UnpackContactsById(blob, back);
        // A failed unpack stops the benchmark with the returned error text.
        if (!r.ok) st.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(back.data());
    }
}
BENCHMARK(BM_UnpackContacts500k)->Unit(benchmark::kMillisecond);

} // namespace
