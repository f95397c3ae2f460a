// Bulk list work on full lists: deleting a selection of all channels, inserting at row 1,
// and naming checks against the full contact database.
#include "model/ListOps.h"
#include "model/Lookups.h"
#include <benchmark/benchmark.h>

using namespace velmo;

// Until a language module is linked into the core, texts are empty here. Weak, so a real
// implementation wins.
namespace velmo::lang {
// Times bulk list operations and name and ID checks on one fully populated workspace.
// fullWorkspace fills every list once in a static and keeps a copy of the filled codeplug in pre.
// Each delete and insert benchmark restores the lists it works on from pre while timing is paused,
// then runs the operation through a ListOpContext. The name and ID checks read the full
// 500,000-contact list. The contact-name benchmark frees one contact slot and marks it used again
// after its loop.
__attribute__((weak)) QString GetLangStr(const QString&, int) { return {}; }
} // namespace velmo::lang

namespace {

Workspace& fullWorkspace()
{
    // The lambda runs once, on first use, and every benchmark in this file shares the result. Any
    // benchmark that changes it has to put it back.
    static auto ws = [] {
        auto w = Workspace::create();
        Codeplug& cp = w->cur;
        for (int i = 0; i < ChannelCount; ++i) {
            CHData& c = cp.ChannelDadas[i];
            c.ID = Integer(i + 1);
            c.Valid = 1;
            c.Type = Integer(i % 4);
            c.Name = QStringLiteral("Channel %1").arg(i + 1);
        }
        for (int z = 0; z < ZoneCount; ++z) {
            ZoneData& zone = cp.Zones[z];
            zone.ID = Integer(z + 1);
            zone.Valid = 1;
            zone.CH_Count = ZoneMemberCount;
            // Members wrap modulo MemoryChannelCount. For example, zone 1, member 0 is channel
            // index 16.
            for (int j = 0; j < ZoneMemberCount; ++j) zone.CH_Index[j] = Integer((z * 16 + j) % MemoryChannelCount);
            zone.CurWorkCH = zone.CH_Index[0];
            zone.CurWorkCH_Sub = zone.CH_Index[1];
        }
        for (int s = 0; s < ScanCount; ++s) {
            ScanListData& scan = cp.Scans[s];
            scan.Valid = 1;
            scan.CHs.CH_Count = ScanMemberCount;
            for (int j = 0; j < ScanMemberCount; ++j) scan.CHs.CH_Index[j] = Integer((s * 16 + j) % MemoryChannelCount);
            // The first priority channel is derived from the first member. For example, scan 0's
            // member 0 gives 2.
            scan.ScanSet.Scn_PriorityCH1 = Integer(scan.CHs.CH_Index[0] + 2);
        }
        for (long i = 0; i < TalkGroupCount; ++i) {
            ContactData& c = cp.Contacts[i];
            c.ID = Long(i + 1);
            c.Valid = 1;
            c.Call_Type = 1;
            c.Name = QStringLiteral("TG %1").arg(i + 1);
        }
        for (long i = 0; i < RxContactCount; ++i) {
            ContactData& c = cp.RX_Contacts[i];
            c.ID = Long(i + 1);
            c.Valid = 1;
            c.Name = QStringLiteral("Contact %1").arg(i + 1);
        }
        for (int g = 0; g < GCallCount; ++g) {
            GCallData& l = cp.GCall_List[g];
            l.Valid = 1;
            l.G_Count = GCallMemberCount;
            // Group-call list g holds codes starting at g*40. For example, list 2 starts at 80.
            for (int j = 0; j < GCallMemberCount; ++j) l.G_Call[j] = Long(g * 40 + j);
        }
        w->pre = w->cur;   // the pristine copy each timed run starts from
        return w;
    }();
    return *ws;
}

// Restores every list the delete and insert benchmarks start from, but not RX_Contacts, so the
// half-million-entry list is never copied between iterations.
void restoreSmallLists(Workspace& ws)
{
    ws.cur.ChannelDadas = ws.pre.ChannelDadas;
    ws.cur.Zones = ws.pre.Zones;
    ws.cur.Scans = ws.pre.Scans;
    ws.cur.Contacts = ws.pre.Contacts;
    ws.cur.GCall_List = ws.pre.GCall_List;
}

void BM_DeleteSelectionOfAllChannels(benchmark::State& state)
{
    Workspace& ws = fullWorkspace();
    ListClipboard clip;
    ListOpContext ctx{ws, clip};
    std::vector<long> rows;
    // Rows are 1-based and cover every memory channel.
    for (long r = 1; r <= MemoryChannelCount; ++r) rows.push_back(r);
    for (auto _ : state) {
        state.PauseTiming();
        restoreSmallLists(ws);
        state.ResumeTiming();
        // The whole selection goes through a single call; the next benchmark deletes the same rows
        // one call each.
        DeleteListRows(ctx, ListChannel, rows);
    }
}
BENCHMARK(BM_DeleteSelectionOfAllChannels)->Unit(benchmark::kMillisecond);

// The same selection deleted row by row, each delete with its own repair (for comparison).
void BM_DeleteAllChannelsOneByOne(benchmark::State& state)
{
    Workspace& ws = fullWorkspace();
    ListClipboard clip;
    ListOpContext ctx{ws, clip};
    for (auto _ : state) {
        state.PauseTiming();
        restoreSmallLists(ws);
        state.ResumeTiming();
        for (long r = 1; r <= MemoryChannelCount; ++r) DeleteListData(ctx, ListChannel, r);
    }
}
BENCHMARK(BM_DeleteAllChannelsOneByOne)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_InsertChannelAtRow1(benchmark::State& state)
{
    Workspace& ws = fullWorkspace();
    ListClipboard clip;
    ListOpContext ctx{ws, clip};
    for (auto _ : state) {
        state.PauseTiming();
        restoreSmallLists(ws);
        ws.cur.ChannelDadas[MemoryChannelCount - 1].Valid = 0;   // room at the end
        state.ResumeTiming();
        benchmark::DoNotOptimize(InsertListData(ctx, ListChannel, 1));
    }
}
BENCHMARK(BM_InsertChannelAtRow1)->Unit(benchmark::kMillisecond);

void BM_InsertTalkGroupAtRow1(benchmark::State& state)
{
    Workspace& ws = fullWorkspace();
    ListClipboard clip;
    ListOpContext ctx{ws, clip};
    for (auto _ : state) {
        state.PauseTiming();
        restoreSmallLists(ws);
        // As with channels, freeing the last talk group leaves room for the insert at row 1.
        ws.cur.Contacts[TalkGroupCount - 1].Valid = 0;
        state.ResumeTiming();
        benchmark::DoNotOptimize(InsertListData(ctx, ListTalkGroup, 1));
    }
}
BENCHMARK(BM_InsertTalkGroupAtRow1)->Unit(benchmark::kMillisecond);

// A new contact in the last slot while "Contact 1" to "Contact 499999" are taken: the
// counter runs up to 500000.
void BM_DefaultContactNameAgainst500k(benchmark::State& state)
{
    Workspace& ws = fullWorkspace();
    ws.cur.RX_Contacts[RxContactCount - 1].Valid = 0;
    QString name;
    for (auto _ : state) benchmark::DoNotOptimize(name = GetDefaultContactName(ws.cur, ListDigitalContact, RxContactCount - 1));
    // The slot is marked used again before the result check, so later benchmarks see the full list
    // even when this one reports an error.
    ws.cur.RX_Contacts[RxContactCount - 1].Valid = 1;
    if (name != QStringLiteral("Contact 500000")) state.SkipWithError("unexpected name");
}
BENCHMARK(BM_DefaultContactNameAgainst500k)->Unit(benchmark::kMillisecond);

void BM_UniqueNameOfAFreshNameAgainst500k(benchmark::State& state)
{
    Workspace& ws = fullWorkspace();
    for (auto _ : state) benchmark::DoNotOptimize(GetUniqueName(ws.cur, ListDigitalContact, 0, "Fresh", 16));
}
BENCHMARK(BM_UniqueNameOfAFreshNameAgainst500k)->Unit(benchmark::kMillisecond);

void BM_IsNameUniqueAgainst500k(benchmark::State& state)
{
    Workspace& ws = fullWorkspace();
    // Names are "Contact " plus index+1, so this name belongs to index 499998, near the end of the
    // list.
    for (auto _ : state) benchmark::DoNotOptimize(IsNameUnique(ws.cur, 0, ListDigitalContact, "Contact 499999"));
}
BENCHMARK(BM_IsNameUniqueAgainst500k)->Unit(benchmark::kMillisecond);

void BM_IsIDUniqueAgainst500k(benchmark::State& state)
{
    Workspace& ws = fullWorkspace();
    for (auto _ : state) benchmark::DoNotOptimize(IsIDUnique(ws.cur, 0, ListDigitalContact, "123456", 0));
}
BENCHMARK(BM_IsIDUniqueAgainst500k)->Unit(benchmark::kMillisecond);

} // namespace
