#include "platform/Memory.h"
#include <cstdlib>   // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velmo::memory {

void GiveBackFreeMemory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void LimitHeapArenas()
{
#if defined(__GLIBC__)
    ::mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace velmo::memory
