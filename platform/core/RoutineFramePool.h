#pragma once
// Where the coroutine frames of routines live. A freed frame is kept in a
// list per size class (64-byte steps up to 1 KiB) and handed out again, so a
// scene that starts and ends routines all the time (pauses after a report,
// power growth on every press) stops allocating once the pool has reached
// its busiest moment. An empty list is refilled a chunk of frames at a time
// (a few kilobytes first, each later refill of that class twice the last,
// up to 64 KB), so that while the busiest moment still grows one
// allocation serves many new routines. Larger frames come from the heap
// each time. One pool per thread; its chunks are freed when the thread
// ends, unless a routine of that thread is still alive then.

#include <cstddef>

namespace platform::RoutineFramePool {

void* Allocate(std::size_t size);
void Free(void* frame, std::size_t size) noexcept;
// Frames kept for reuse on this thread.
std::size_t KeptCount();

}  // namespace platform::RoutineFramePool
