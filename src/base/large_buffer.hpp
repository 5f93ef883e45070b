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

// Sets the allocator, once at start before any thread, to one arena for the
// main thread and one that every other thread shares. By default a thread
// may get an arena of its own, up to eight a core, and what the threads of a
// read of the whole store (the first list, its compression, the day's
// snapshot) freed stays resident at each arena's top: release_freed_memory
// does not shrink an arena's top, and the allocator itself does so only past
// a bound that large blocks raise.
void share_allocator_arenas();

}  // namespace vq
