/*
 * Tests how TaskTeam sizes its helper threads from the processors a thread may use and from the
 * amount of work. OnCpus runs a callback limited to n processors and returns false when that
 * cannot be done.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <set>
#include <thread>
#include "platform/TaskTeam.h"
#include "tests/support/OnCpus.h"

using velmo::TaskTeam;
using velmo::fixtures::OnCpus;

TEST(TaskTeam, OneUsableProcessorStartsNoHelper)
{
    // helpers starts at 99, so a 0 afterwards proves helpersFor returned it.
    std::size_t cpus = 0, helpers = 99;
    std::set<std::thread::id> ran;
    std::thread::id caller;
    ASSERT_TRUE(OnCpus(1, [&] {
        cpus = TaskTeam::usableCpus();
        helpers = TaskTeam::helpersFor(1'000'000, 1);
        caller = std::this_thread::get_id();
        TaskTeam team(helpers);
        // With no helpers, all eight tasks run on the calling thread, so the set holds only the
        // caller's id.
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
    if (!OnCpus(2, [&] { two = TaskTeam::helpersFor(1'000'000, 1); }))
        GTEST_SKIP() << "fewer than two processors to run on";
    EXPECT_EQ(two, 1u);   // one beside the caller's
    // The three-processor check runs only where three processors are available. The work-size
    // check needs no limit on processors.
    if (OnCpus(3, [&] { three = TaskTeam::helpersFor(1'000'000, 1); })) EXPECT_EQ(three, 2u);
    // Small work gets none whatever the processors.
    EXPECT_EQ(TaskTeam::helpersFor(3, 16), 0u);
}
