#pragma once
// A few helper threads for work split into independent pieces: tasks run in the order
// they are handed out, each on whichever helper is free. A task touches only its own
// data. Without helpers (a single processor, or no thread to be had) each task runs at
// once on the caller's thread.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmo {

class TaskTeam {
public:
    // Up to `most` helpers, one for every `perHelper` pieces of the work, no more than
    // the processors beside the caller's. More than two gained nothing measurable on the
    // decoding of packed contacts: memory, not the processors, limits it then.
    static std::size_t helpersFor(std::size_t pieces, std::size_t perHelper, std::size_t most = 2);
    // The processors the calling thread may run on (its affinity), at least one.
    static std::size_t usableCpus();
    // The helpers every team of the process has started so far.
    static std::size_t helpersStarted();

    explicit TaskTeam(std::size_t helpers);
    TaskTeam(const TaskTeam&) = delete;
    TaskTeam& operator=(const TaskTeam&) = delete;
    // Tasks not yet begun are dropped.
    ~TaskTeam();

    void run(std::function<void()> task);
    // Until every task handed out so far is done.
    void drain() { drainTo(0); }
    // Until no more than `most` of the tasks handed out are waiting or running.
    void drainTo(std::size_t most);
    // Every task done and the helpers gone; the first exception a task threw, thrown here
    // (the tasks after it were dropped).
    void finish();

private:
    void work();
    void stop(bool dropRest);

    std::vector<std::thread> helpers_;
    std::mutex m_;
    std::condition_variable ready_, idle_;
    std::deque<std::function<void()>> tasks_;
    std::size_t running_ = 0;
    bool closed_ = false, dropped_ = false;
    std::exception_ptr fault_;
};

} // namespace velmo
