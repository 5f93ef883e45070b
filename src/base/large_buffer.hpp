#pragma once
// Text buffers the size of the store (the task list, its reply). Their memory
// is fresh, and a first touch of each 4 KiB page costs more than writing it;
// asking the kernel for huge pages over such a buffer makes that one fault a
// 2 MiB stretch instead of one a page.
#include <cstddef>
#include <string>

namespace vq {

// Reserves at least `bytes` in `text`; a buffer of several MiB is marked for
// huge pages where the kernel leaves that to the program.
void reserve_large(std::string& text, std::size_t bytes);

// Hands memory the allocator holds free back to the system. A read of the
// whole store leaves tens of MB free in the allocator's arenas, which it
// would otherwise keep for the life of the program.
void release_freed_memory();

// Sets the allocator, once at start, to map blocks of 1 MiB and more on their
// own and to shrink an arena whose free top passes 2 MiB. By default it raises
// both bounds as large blocks come and go, and the free top of a thread's
// arena (the day's snapshot, the first read) then stays with the program:
// release_freed_memory does not reach it.
void give_back_freed_memory_promptly();

}  // namespace vq
