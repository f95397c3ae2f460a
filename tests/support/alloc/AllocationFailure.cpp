// Replaces malloc and its kin in a test binary, forwarding to the C library's own
// (glibc exports them as __libc_*). free() stays the C library's: every block still
// comes from its heap.
#include "tests/support/AllocationFailure.h"
#include <atomic>
#include <cerrno>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMO_NO_ALLOCATION_FAILURES 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
#define VELMO_NO_ALLOCATION_FAILURES 1
#endif

namespace velmo::fixtures {

#ifdef VELMO_NO_ALLOCATION_FAILURES

bool AllocationFailuresAvailable() { return false; }
LargeAllocationsFail::LargeAllocationsFail(long, long, std::size_t, bool) {}
LargeAllocationsFail::~LargeAllocationsFail() = default;
long LargeAllocationsFail::asked() const { return 0; }

#else

namespace {
std::atomic<bool> g_armed{false};
std::atomic<long> g_left{-1};
std::atomic<long> g_asked{0};
std::atomic<long> g_refusals{-1};   // refusals still to come; negative: no end
std::atomic<std::size_t> g_bytes{LargeAllocationBytes};
// The thread whose allocations count (its marker's address), or nullptr for every thread.
// The marker is the executable's own: reading it allocates nothing.
thread_local char t_marker;
std::atomic<const char*> g_thread{nullptr};
} // namespace

// True when an allocation of n bytes is to fail.
bool RefuseAllocation(std::size_t n)
{
    if (!g_armed.load(std::memory_order_relaxed) || n < g_bytes.load(std::memory_order_relaxed)) return false;
    if (const char* t = g_thread.load(std::memory_order_relaxed); t && t != &t_marker) return false;
    g_asked.fetch_add(1, std::memory_order_relaxed);
    for (long left = g_left.load(); left >= 0;) {
        if (left == 0) {
            for (long refusals = g_refusals.load();;) {
                if (refusals < 0) return true;
                if (refusals == 0) return false;
                if (g_refusals.compare_exchange_weak(refusals, refusals - 1)) return true;
            }
        }
        if (g_left.compare_exchange_weak(left, left - 1)) break;
    }
    return false;
}

bool AllocationFailuresAvailable() { return true; }

LargeAllocationsFail::LargeAllocationsFail(long n, long refused, std::size_t bytes, bool thisThreadOnly)
{
    g_thread = thisThreadOnly ? &t_marker : nullptr;
    g_bytes = bytes;
    g_left = n;
    g_refusals = refused;
    g_asked = 0;
    g_armed = true;
}

LargeAllocationsFail::~LargeAllocationsFail()
{
    g_armed = false;
    g_left = -1;
}

long LargeAllocationsFail::asked() const { return g_asked.load(); }

#endif

} // namespace velmo::fixtures

#ifndef VELMO_NO_ALLOCATION_FAILURES

using velmo::fixtures::RefuseAllocation;

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t n) noexcept
{
    if (RefuseAllocation(n)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(n);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    std::size_t n = 0;
    if (!__builtin_mul_overflow(count, size, &n) && RefuseAllocation(n)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t n) noexcept
{
    if (RefuseAllocation(n)) {
        errno = ENOMEM;
        return nullptr;   // the old block stays as it was
    }
    return __libc_realloc(p, n);
}

void* memalign(std::size_t alignment, std::size_t n) noexcept
{
    if (RefuseAllocation(n)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_memalign(alignment, n);
}

void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept { return memalign(alignment, n); }

int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    if (RefuseAllocation(n)) return ENOMEM;
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

#endif
