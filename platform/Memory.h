#pragma once
// The C library keeps the heap memory of freed large buffers for later use; once a
// codeplug has been replaced (File > New, Open, a radio read) that memory would stay
// resident for nothing, so the commands hand it back here.
namespace velmo::memory {

void GiveBackFreeMemory();

// The C library gives each thread that allocates a heap arena of its own, reserving 64 MB
// of address space apiece; under a limit on address space (ulimit -v) a load's helper
// threads would take what the program later needs to tell that the load was refused.
// Called once at start, before any thread.
void LimitHeapArenas();

} // namespace velmo::memory
