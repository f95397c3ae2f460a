#include <gtest/gtest.h>
#include <sched.h>
#include <atomic>
#include <set>
#include <thread>
#include "platform/TaskTeam.h"

using velmo::TaskTeam;

namespace {

// Runs f on a thread of its own limited to the first `cpus` processors the process may
// use (the helpers it starts inherit that), so the test's own thread keeps its affinity.
template <class F>
bool onCpus(int cpus, F f)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    if (::sched_getaffinity(0, sizeof all, &all) != 0 || CPU_COUNT(&all) < cpus) return false;
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < cpus; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &some);
            ++taken;
        }
    bool set = false;
    std::thread t([&] {
        set = ::sched_setaffinity(0, sizeof some, &some) == 0;
        if (set) f();
    });
    t.join();
    return set;
}

} // namespace

TEST(TaskTeam, OneUsableProcessorStartsNoHelper)
{
    std::size_t cpus = 0, helpers = 99;
    std::set<std::thread::id> ran;
    std::thread::id caller;
    ASSERT_TRUE(onCpus(1, [&] {
        cpus = TaskTeam::usableCpus();
        helpers = TaskTeam::helpersFor(1'000'000, 1);
        caller = std::this_thread::get_id();
        TaskTeam team(helpers);
        for (int i = 0; i < 8; ++i) team.run([&] { ran.insert(std::this_thread::get_id()); });
        team.finish();
    }));
    EXPECT_EQ(cpus, 1u);
    EXPECT_EQ(helpers, 0u);
    EXPECT_EQ(ran, std::set<std::thread::id>{caller});
}

TEST(TaskTeam, HelpersFollowTheProcessorsThatMayBeUsed)
{
    std::size_t two = 0, three = 0;
    if (!onCpus(2, [&] { two = TaskTeam::helpersFor(1'000'000, 1); }))
        GTEST_SKIP() << "fewer than two processors to run on";
    EXPECT_EQ(two, 1u);   // one beside the caller's
    if (onCpus(3, [&] { three = TaskTeam::helpersFor(1'000'000, 1); })) EXPECT_EQ(three, 2u);
    // Small work gets none whatever the processors.
    EXPECT_EQ(TaskTeam::helpersFor(3, 16), 0u);
}
