#include "platform/ui/PaintThreads.h"
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace velmo {

int KeepPoolThreads(QThreadPool& pool, int count, unsigned stackBytes, int waitMs)
{
    // Each task waits until all have begun, so that each takes a thread of its own. The
    // gate outlives this call: a task whose thread starts late still finds it, and one
    // whose thread was refused keeps it.
    struct Gate {
        std::mutex m;
        std::condition_variable changed;
        int begun = 0;
        bool open = false;
    };
    auto gate = std::make_shared<Gate>();
    pool.setStackSize(stackBytes);
    pool.setExpiryTimeout(-1);
    // A refused thread stays counted as busy: capped at all it asked for, the pool neither
    // retires a running thread for being one too many nor tries the refused one again.
    pool.setMaxThreadCount(count);
    for (int i = 0; i < count; ++i)
        pool.start([gate] {
            std::unique_lock lock(gate->m);
            ++gate->begun;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&] { return gate->open; });
        });
    std::unique_lock lock(gate->m);
    gate->changed.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return gate->begun == count; });
    gate->open = true;
    gate->changed.notify_all();
    return gate->begun;
}

PaintThreads KeepPaintThreads()
{
    PaintThreads t;
    t.asked = std::clamp(QThread::idealThreadCount(), 1, 4);
    t.running = KeepPoolThreads(*QThreadPool::globalInstance(), t.asked, 1024 * 1024);
    return t;
}

} // namespace velmo
