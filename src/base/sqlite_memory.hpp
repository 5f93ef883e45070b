#pragma once
// SQLite's memory: blocks of 1 MiB and more (a sort's buffer over a whole
// table) are mapped on their own and unmapped when freed. From the allocator
// they would stay with the arena of the thread that sorted, which gives its
// free top back only past a bound that large blocks elsewhere have raised.

namespace vq {

// Installs the methods once, before the first connection; a SQLite already
// started keeps its own (the call is then refused and ignored).
void map_large_sqlite_blocks();

}  // namespace vq
