// An operation beside its floor (the least the same work costs: one read, one write of
// the same bytes, ...). Each round runs the two one after the other, so a loaded machine
// slows both alike; the counters give the floor's time and the ratio of the means. On a
// machine shared with other work the CPU time and the best round of each are steadier
// than the mean wall time: cpu_ratio and best_ratio give those. The CPU time is the
// process's, so work an operation hands to other threads counts too.
#pragma once

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <ctime>

namespace velmo::bench {

// op returns false when the operation failed; floor returns nothing.
template <class Op, class Floor>
void SideBySide(benchmark::State& st, Op&& op, Floor&& floor)
{
    using Clock = std::chrono::steady_clock;
    auto cpuNow = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    };
    double opSeconds = 0, floorSeconds = 0, opCpu = 0, floorCpu = 0;
    double bestOp = 1e300, bestFloor = 1e300;
    for (auto _ : st) {
        const double c0 = cpuNow();
        const auto t0 = Clock::now();
        if (!op()) st.SkipWithError("operation failed");
        const auto t1 = Clock::now();
        const double c1 = cpuNow();
        floor();
        const auto t2 = Clock::now();
        const double c2 = cpuNow();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        const double f = std::chrono::duration<double>(t2 - t1).count();
        opSeconds += o;
        floorSeconds += f;
        opCpu += c1 - c0;
        floorCpu += c2 - c1;
        bestOp = std::min(bestOp, o);
        bestFloor = std::min(bestFloor, f);
        st.SetIterationTime(o);
    }
    const double n = double(st.iterations());
    st.counters["floor_ms"] = floorSeconds * 1000 / n;
    st.counters["ratio"] = floorSeconds > 0 ? opSeconds / floorSeconds : 0;
    st.counters["best_ratio"] = bestFloor > 0 ? bestOp / bestFloor : 0;
    st.counters["cpu_ratio"] = floorCpu > 0 ? opCpu / floorCpu : 0;
    st.counters["cpu_ms"] = opCpu * 1000 / n;
    st.counters["floor_cpu_ms"] = floorCpu * 1000 / n;
}

} // namespace velmo::bench
