// Snapshot copy and change test on a full codeplug: 4002 channels, 10,000 talk groups,
// 500,000 named contacts.
#include "model/Defaults.h"
#include "model/Snapshot.h"
#include "platform/Paths.h"
#include <QDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmo;

namespace {

// Builds one static workspace holding a full codeplug, then times GetCurAllData, SetCurAllData and
// IsCurDataChanged on it. The lambda points the program and config directories at a path under the
// temp directory. It initialises defaults, fills every channel from channel 0, fills both contact
// lists, and ends with GetCurAllData. All four benchmarks share this one workspace. The change
// tests call GetCurAllData again before their loops, so they expect no change and skip with an
// error if one is reported.
Workspace& fullWorkspace()
{
    static std::unique_ptr<Workspace> ws = [] {
        paths::setProgramDir(QDir::tempPath() + QStringLiteral("/velmo-bench-none"));
        paths::setConfigDir(QDir::tempPath() + QStringLiteral("/velmo-bench-none"));
        auto w = Workspace::create();
        InitAllData(*w);
        Codeplug& c = w->cur;
        for (int i = 0; i < ChannelCount; ++i) {
            CHData& ch = c.ChannelDadas[i];
            // Copying channel 0 first gives every channel the same defaults; only ID, frequency
            // and name differ. For i = 0 this copies channel 0 onto itself.
            ch = c.ChannelDadas[0];
            ch.ID = static_cast<Integer>(i + 1);
            // Frequencies repeat every 800 channels: index 800 gets 430.0 again, and the highest
            // is 430.0 + 799 × 0.0125 = 439.9875.
            ch.RX_Fre = 430.0 + (i % 800) * 0.0125;
            ch.Name = QStringLiteral("Ch %1").arg(i + 1);
        }
        // A generic lambda serves both Contacts and RX_Contacts. Call types cycle 0, 1, 2; cities
        // repeat after 977 entries and call signs after 99,991.
        auto fillContacts = [](auto& list, const char* prefix) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                ContactData& k = list[i];
                k.Valid = 1;
                k.Call_Type = static_cast<Integer>(i % 3);
                k.Name = QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(i + 1);
                k.City = QStringLiteral("City %1").arg(i % 977);
                k.CallSign = QStringLiteral("K%1").arg(i % 99991);
                k.Prov = "Province";
                k.Country = "Country";
                k.Remarks = "";
            }
        };
        fillContacts(c.Contacts, "TG");
        fillContacts(c.RX_Contacts, "Contact");
        GetCurAllData(*w);
        return w;
    }();
    return *ws;
}

void BM_GetCurAllData(benchmark::State& state)
{
    Workspace& ws = fullWorkspace();
    for (auto _ : state) {
        bool ok = GetCurAllData(ws);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_GetCurAllData)->Unit(benchmark::kMillisecond);

void BM_SetCurAllData(benchmark::State& state)
{
    Workspace& ws = fullWorkspace();
    for (auto _ : state) {
        bool ok = SetCurAllData(ws);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_SetCurAllData)->Unit(benchmark::kMillisecond);

// Worst case: nothing differs, so every used record is compared.
void BM_IsCurDataChanged_Unchanged(benchmark::State& state)
{
    Workspace& ws = fullWorkspace();
    // Refreshes the snapshot so it matches cur on entry, whatever earlier benchmarks left in the
    // shared workspace.
    GetCurAllData(ws);
    for (auto _ : state) {
        bool changed = IsCurDataChanged(ws);
        if (changed) state.SkipWithError("unexpected change");
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(BM_IsCurDataChanged_Unchanged)->Unit(benchmark::kMillisecond);

// Every contact differs only in bytes the test ignores (a NUL right after a text),
// so each takes the field-by-field path.
void BM_IsCurDataChanged_FieldByField(benchmark::State& state)
{
    Workspace& ws = fullWorkspace();
    GetCurAllData(ws);
    // "Province" is eight characters long, so index 8 is the first position past the text.
    for (auto& k : ws.cur.RX_Contacts) k.Prov.c[8] = u'\0';
    for (auto _ : state) {
        bool changed = IsCurDataChanged(ws);
        if (changed) state.SkipWithError("unexpected change");
        benchmark::DoNotOptimize(changed);
    }
    for (auto& k : ws.cur.RX_Contacts) k.Prov.c[8] = u' ';
}
BENCHMARK(BM_IsCurDataChanged_FieldByField)->Unit(benchmark::kMillisecond);

} // namespace
