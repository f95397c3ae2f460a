#pragma once
// Running a piece of a test as if the process could use only a few processors.
#include <sched.h>
#include <thread>

namespace velmo::fixtures {

// Runs f on a thread of its own limited to the first `cpus` processors the process may
// use (threads it starts inherit that), so the test's own thread keeps its affinity.
// False, without running f, when the process may use fewer.
template <class F>
bool OnCpus(int cpus, F f)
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

} // namespace velmo::fixtures
