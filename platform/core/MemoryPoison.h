#pragma once
// Marks memory a pool keeps for reuse as not to be touched, so that under
// AddressSanitizer a use of a freed block is still reported; nothing in
// other builds.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HUBRUSH_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define HUBRUSH_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define HUBRUSH_POISON(p, n) ((void)(p), (void)(n))
#define HUBRUSH_UNPOISON(p, n) ((void)(p), (void)(n))
#endif
