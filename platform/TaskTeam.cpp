/*
 * Runs queued tasks on a fixed set of helper threads sharing one mutex-guarded queue: run enqueues
 * and wakes one helper, work takes tasks and counts them in running_, drainTo waits on idle_ for
 * the backlog to shrink, and stop closes the queue and joins. The first exception a task throws is
 * kept in fault_, later queued tasks are discarded, and finish rethrows it.
 */
#include "platform/TaskTeam.h"
#include <sched.h>
#include <algorithm>
#include <atomic>
#include <system_error>
#include <utility>

namespace velmo {

std::size_t TaskTeam::usableCpus()
{
    // hardware_concurrency() counts the machine's processors, not those this thread may
    // run on (taskset, a container's cpuset): helpers beyond those only take turns.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return std::size_t(n);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {
std::atomic<std::size_t> started{0};
} // namespace

std::size_t TaskTeam::helpersStarted() { return started.load(); }

std::size_t TaskTeam::helpersFor(std::size_t pieces, std::size_t perHelper, std::size_t most)
{
    const std::size_t cpus = usableCpus();
    // Example: 4 usable processors, 1000 pieces at 300 per helper, most 2: min(2, 3, 3) gives 2; a
    // zero perHelper yields no helpers.
    return std::min({most, cpus > 1 ? cpus - 1 : 0, perHelper ? pieces / perHelper : 0});
}

TaskTeam::TaskTeam(std::size_t helpers)
{
    for (std::size_t n = 0; n < helpers; ++n) {
        try {
            helpers_.emplace_back([this] { work(); });
            ++started;
        } catch (const std::system_error&) {
            // A thread the system refuses ends the loop; the helpers already started are kept, and
            // with none, run executes each task inline.
            break;   // fewer helpers then
        }
    }
}

TaskTeam::~TaskTeam() { stop(true); }

void TaskTeam::run(std::function<void()> task)
{
    if (helpers_.empty()) {
        task();
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(m_);
        tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
}

void TaskTeam::drainTo(std::size_t most)
{
    std::unique_lock<std::mutex> hold(m_);
    idle_.wait(hold, [&] { return tasks_.size() + running_ <= most; });
}

void TaskTeam::finish()
{
    stop(false);
    if (fault_) std::rethrow_exception(std::exchange(fault_, nullptr));
}

void TaskTeam::stop(bool dropRest)
{
    {
        const std::lock_guard<std::mutex> hold(m_);
        closed_ = true;
        dropped_ = dropped_ || dropRest;
    }
    ready_.notify_all();
    for (std::thread& h : helpers_) h.join();
    helpers_.clear();
}

void TaskTeam::work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> hold(m_);
            ready_.wait(hold, [&] { return !tasks_.empty() || closed_; });
            // Returns only once closed and the queue is empty, so stop(false) still lets every
            // queued task be taken first.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
            // When dropped or after a fault, the task is discarded unrun; idle_ is notified
            // because the queue shrank and a waiting drainTo may now be satisfied.
            if (dropped_ || fault_) {
                idle_.notify_all();
                continue;
            }
            ++running_;
        }
        std::exception_ptr fault;
        try {
            task();
        } catch (...) {
            fault = std::current_exception();
        }
        const std::lock_guard<std::mutex> hold(m_);
        if (fault && !fault_) fault_ = fault;
        --running_;
        idle_.notify_all();
    }
}

} // namespace velmo
