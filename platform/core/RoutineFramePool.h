#pragma once
// Where the coroutine frames of routines live. A freed frame is kept in a
// list per size class (64-byte steps up to 1 KiB) and handed out again, so a
// scene that starts and ends routines all the time (pauses after a report,
// power growth on every press) stops allocating once the pool has reached
// its busiest moment. Larger frames come from the heap each time. One pool
// per thread; kept frames are freed when the thread ends.

#include <cstddef>

namespace platform::RoutineFramePool {

void* Allocate(std::size_t size);
void Free(void* frame, std::size_t size) noexcept;
// Frames kept for reuse on this thread.
std::size_t KeptCount();

}  // namespace platform::RoutineFramePool
