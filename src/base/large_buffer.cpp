#include "base/large_buffer.hpp"

#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdint>

namespace vq {

void reserve_large(std::string& text, std::size_t bytes) {
  text.reserve(bytes);
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  if (text.capacity() < 2 * kHugePage) return;
  // Only the whole huge pages inside the buffer: the rest of its mapping is
  // the allocator's.
  const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + text.capacity()) & ~(kHugePage - 1);
  // Advice only: where it is refused, the buffer works the same.
  if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void share_allocator_arenas() {
#if defined(__GLIBC__)
  (void)::mallopt(M_ARENA_MAX, 2);
#endif
}

void release_freed_memory() {
#if defined(__GLIBC__)
  (void)::malloc_trim(0);
#endif
}

}  // namespace vq
