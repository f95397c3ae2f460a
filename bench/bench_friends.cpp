// The friends list over a full contact database: the search of the friends window (worst
// case: the match is the last contact, or there is none) and the marks carried across a
// replacement of the contacts, with as many friends as the window lists and as many as a
// file can hold.
#include "model/FriendList.h"
#include <benchmark/benchmark.h>
#include <memory>

using namespace velmo;

namespace {

Codeplug& fullContacts()
{
    static const auto cp = [] {
        auto c = std::make_unique<Codeplug>();
        for (long i = 0; i < long(RxContactCount); ++i) {
            ContactData& e = c->RX_Contacts[std::size_t(i)];
            e.Valid = 1;
            e.Call_Type = Integer(i % 50 == 0 ? 1 : 0);
            e.Code = Long(1000000 + i);
            e.Name = QStringLiteral("Contact %1").arg(i) + QChar(u'\0');
            e.CallSign = QStringLiteral("DL%1").arg(i, 6, 36, QChar(u'0')).toUpper() + QChar(u'\0');
        }
        return c;
    }();
    return *cp;
}

void markFriends(Codeplug& cp, long count)
{
    for (ContactData& c : cp.RX_Contacts) c.MyFriend = 0;
    const long step = long(RxContactCount) / count;
    for (long i = 0; i < count; ++i) cp.RX_Contacts[std::size_t(i * step + 1)].MyFriend = 1;
}

void BM_FriendSearchLastByName(benchmark::State& state)
{
    const Codeplug& cp = fullContacts();
    const FriendQuery q("", QStringLiteral("contact %1").arg(RxContactCount - 1), "");
    for (auto _ : state) {
        auto f = FindFriendContact(cp, q, [](long) { return false; });
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_FriendSearchLastByName)->Unit(benchmark::kMillisecond);

void BM_FriendSearchNoMatch(benchmark::State& state)
{
    const Codeplug& cp = fullContacts();
    const FriendQuery q("", QStringLiteral("Nobody"), QStringLiteral("DL0XXX"));
    for (auto _ : state) {
        auto f = FindFriendContact(cp, q, [](long) { return false; });
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_FriendSearchNoMatch)->Unit(benchmark::kMillisecond);

// The window's own search, with a full list of 1000 friends to skip.
void BM_FriendWindowSearchFullList(benchmark::State& state)
{
    Codeplug& cp = fullContacts();
    markFriends(cp, FriendViewCapacity);
    const FriendsEdit edit(cp);
    const FriendQuery q("", QStringLiteral("contact %1").arg(RxContactCount - 1), "");
    for (auto _ : state) {
        auto f = edit.find(cp, q);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_FriendWindowSearchFullList)->Unit(benchmark::kMillisecond);

void BM_RestoreFriendMarks(benchmark::State& state)
{
    Codeplug& cp = fullContacts();
    markFriends(cp, state.range(0));
    const FriendList friends = LoadFriendList(cp);
    for (auto _ : state) {
        RestoreFriendMarks(cp, friends);
        benchmark::ClobberMemory();
    }
    state.counters["friends"] = double(friends.size());
}
BENCHMARK(BM_RestoreFriendMarks)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_LoadFriendList(benchmark::State& state)
{
    Codeplug& cp = fullContacts();
    markFriends(cp, 65535);
    for (auto _ : state) {
        FriendList f = LoadFriendList(cp);
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_LoadFriendList)->Unit(benchmark::kMillisecond);

} // namespace
