#include "model/OptimizeCounts.h"
#include <algorithm>
#include <utility>

namespace velmo {

namespace {

// The counted lists in table order (entry 17, the 2-tone decode table, is counted only).
template <class CP, class F>
void forEachCountedList(CP& cp, F&& f)
{
    f(0, cp.ChannelDadas);
    f(1, cp.Persons);
    f(2, cp.Zones);
    f(3, cp.Scans);
    f(4, cp.CBs);
    f(5, cp.Contacts);
    f(6, cp.RX_Contacts);
    f(7, cp.CallLogs1);
    f(8, cp.CallLogs2);
    f(9, cp.CallLogs3);
    f(10, cp.SMSBox0);
    f(11, cp.SMSBox1);
    f(12, cp.SMSBox2);
    f(13, cp.PreSMSs);
    f(14, cp.FMDadas);
    f(15, cp.RecordInfos);
    f(16, cp.GCall_List);
    f(17, cp.Tone2_Decodes);
}

constexpr int RecordingsEntry = 15;
constexpr int LastRestoredEntry = 16;

// Checks the count and the IDs of one compactly read list. A zero ID keeps its slot, so
// it counts as that slot's own number. Strictly ascending IDs mean every record moves to
// its own slot or a later one, never over a record still to be moved.
template <class List>
bool checkList(int entry, const List& list, Long count, QString* error)
{
    const long long capacity = static_cast<long long>(List::capacity);
    if (count < 0 || count > capacity) {
        if (error) *error = QStringLiteral("list %1: count %2 outside 0-%3").arg(entry).arg(count).arg(capacity);
        return false;
    }
    long long previous = 0;
    for (Long i = 0; i < count; ++i) {
        const long long id = list[static_cast<std::size_t>(i)].ID;
        const long long own = id == 0 ? i + 1 : id;
        if (id < 0 || id > capacity || own <= previous) {
            if (error)
                *error = QStringLiteral("list %1: record %2 has ID %3 (IDs must be ascending, unique and 1-%4)")
                             .arg(entry)
                             .arg(i + 1)
                             .arg(id)
                             .arg(capacity);
            return false;
        }
        previous = own;
    }
    return true;
}

template <class List, class OnMove>
void restoreList(List& list, Long count, OnMove onMove)
{
    const std::size_t n = static_cast<std::size_t>(count);
    // Only entries in use are written: a blank contact chunk stays without storage.
    for (std::size_t i = n; i < List::capacity; ++i)
        if (const auto* r = StoredAt(std::as_const(list), i); r && r->Valid != 0) list[i].Valid = 0;
    for (std::size_t i = n; i-- > 0;) {
        const long long k = list[i].ID;
        if (k > 0 && static_cast<std::size_t>(k - 1) != i) {
            const std::size_t to = static_cast<std::size_t>(k - 1);
            list[to] = list[i];
            list[i].Valid = 0;
            onMove(i, to);
        }
    }
    for (std::size_t i = 0; i < List::capacity; ++i) list[i].ID = static_cast<decltype(list[i].ID)>(i + 1);
}

} // namespace

void GetOptimizeCount(const Codeplug& pre, OptimizeCountTable& counts)
{
    counts.fill(0);
    forEachCountedList(pre, [&](int entry, const auto& list) {
        counts[static_cast<std::size_t>(entry)] = static_cast<Long>(UsedCount(list));
    });
}

bool RestoreOptimizedList(Codeplug& pre, const OptimizeCountTable& counts, QString* error)
{
    bool ok = true;
    forEachCountedList(std::as_const(pre), [&](int entry, const auto& list) {
        if (ok && entry <= LastRestoredEntry) ok = checkList(entry, list, counts[static_cast<std::size_t>(entry)], error);
    });
    if (!ok) return false;

    forEachCountedList(pre, [&](int entry, auto& list) {
        if (entry > LastRestoredEntry) return;
        const Long n = counts[static_cast<std::size_t>(entry)];
        if (entry == RecordingsEntry)
            restoreList(list, n, [&](std::size_t from, std::size_t to) { pre.RecordVoices[to] = pre.RecordVoices[from]; });
        else
            restoreList(list, n, [](std::size_t, std::size_t) {});
    });
    return true;
}

} // namespace velmo
