#pragma once
// Heap allocations that fail on demand, for the tests of running out of memory outside
// the contact slabs (those have SlabAllocationsBeforeFailure). The test binaries replace
// the C library's allocation functions (tests/support/alloc/); the program never does.
// Under AddressSanitizer its own allocator stands in and nothing fails.
#include <cstddef>

namespace velmo::fixtures {

// What counts as a large allocation: a buffer of a whole file, a list, an image page.
inline constexpr std::size_t LargeAllocationBytes = 64 * 1024;

// False where allocations cannot be made to fail (a sanitizer build): such a test skips.
bool AllocationFailuresAvailable();

// While alive: `n` more heap allocations of `bytes` or more succeed, the next `refused`
// ones (every later one when negative) fail as a refusal of the system would (malloc
// returns null, operator new throws std::bad_alloc), and any after those succeed again.
// Negative n: none fails, they are only counted. With `thisThreadOnly` only the
// allocations of the thread that made it count (an emulated radio's thread goes on).
class LargeAllocationsFail {
public:
    explicit LargeAllocationsFail(long n, long refused = -1, std::size_t bytes = LargeAllocationBytes,
                                  bool thisThreadOnly = false);
    ~LargeAllocationsFail();
    LargeAllocationsFail(const LargeAllocationsFail&) = delete;
    LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;
    // Allocations of `bytes` or more asked for since, the failed ones included.
    long asked() const;
};

} // namespace velmo::fixtures
