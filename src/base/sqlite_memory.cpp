/*
 * Gives SQLite an allocator that maps blocks of kMapped bytes or more and takes smaller ones from
 * malloc. SQLite holds a pointer kHead bytes past the raw start, and the size stored in that head
 * later tells release, resize and block_size which kind of block they were given.
 */
#include "base/sqlite_memory.hpp"

#include <sqlite3.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vq {
namespace {

constexpr std::uint64_t kMapped = std::uint64_t{1} << 20;
// Each block is preceded by its size, the 16 bytes keeping its alignment.
constexpr std::size_t kHead = 16;

std::uint64_t& size_of(void* block) { return *reinterpret_cast<std::uint64_t*>(static_cast<char*>(block) - kHead); }

void* place(void* raw, std::uint64_t n) {
  if (!raw) return nullptr;
  *static_cast<std::uint64_t*>(raw) = n;
  return static_cast<char*>(raw) + kHead;
}

void* allocate(int n) {
  const auto bytes = static_cast<std::uint64_t>(n);
  if (bytes >= kMapped) {
    void* raw = ::mmap(nullptr, bytes + kHead, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return place(raw == MAP_FAILED ? nullptr : raw, bytes);
  }
  return place(std::malloc(bytes + kHead), bytes);
}

void release(void* block) {
  if (!block) return;
  void* raw = static_cast<char*>(block) - kHead;
  // The size must be the one allocate tested, without the head, or a block would go back to the
  // wrong allocator.
  if (size_of(block) >= kMapped)
    ::munmap(raw, size_of(block) + kHead);
  else
    std::free(raw);
}

int block_size(void* block) { return block ? static_cast<int>(size_of(block)) : 0; }

void* resize(void* block, int n) {
  const auto bytes = static_cast<std::uint64_t>(n);
  const std::uint64_t had = size_of(block);
  // realloc works only while both sizes stay below the bound; growing from 600 KiB to 2 MiB takes
  // a new mapping, copies 600 KiB and frees the old block.
  if (had < kMapped && bytes < kMapped)
    return place(std::realloc(static_cast<char*>(block) - kHead, bytes + kHead), bytes);
  void* moved = allocate(n);
  if (!moved) return nullptr;  // the block stays as it was, as realloc leaves it
  std::memcpy(moved, block, had < bytes ? had : bytes);
  release(block);
  return moved;
}

// Rounds up to a multiple of 8: 13 gives 20 & ~7 = 16, and 16 stays 16.
int round_up(int n) { return (n + 7) & ~7; }
int start(void*) { return SQLITE_OK; }
void stop(void*) {}

}  // namespace

void map_large_sqlite_blocks() {
  static std::once_flag once;
  std::call_once(once, [] {
    static const sqlite3_mem_methods methods{allocate, release, resize, block_size, round_up, start, stop, nullptr};
    (void)sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
  });
}

}  // namespace vq
