#pragma once
// The C library keeps the heap memory of freed large buffers for later use; once a
// codeplug has been replaced (File > New, Open, a radio read) that memory would stay
// resident for nothing, so the commands hand it back here.
namespace velmo::memory {

void GiveBackFreeMemory();

} // namespace velmo::memory
