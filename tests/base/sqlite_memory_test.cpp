// SQLite's blocks keep their contents and sizes when a reallocation crosses
// between the allocator's blocks and blocks mapped on their own.
#include "base/sqlite_memory.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

namespace vq {
namespace {

TEST(SqliteMemory, BlocksKeepTheirContentsAcrossTheMappedSize) {
  map_large_sqlite_blocks();
  ASSERT_EQ(sqlite3_initialize(), SQLITE_OK);
  const int sizes[] = {24, 1000, 1 << 20, 3 << 20, 1 << 19, 40};
  auto* block = static_cast<unsigned char*>(sqlite3_malloc(sizes[0]));
  ASSERT_NE(block, nullptr);
  int filled = sizes[0];
  for (int i = 0; i < filled; ++i) block[i] = static_cast<unsigned char>(i * 7);
  for (int size : sizes) {
    block = static_cast<unsigned char*>(sqlite3_realloc(block, size));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_GE(sqlite3_msize(block), static_cast<sqlite3_uint64>(size));
    const int kept = filled < size ? filled : size;
    for (int i = 0; i < kept; ++i) ASSERT_EQ(block[i], static_cast<unsigned char>(i * 7)) << size << " at " << i;
    for (int i = kept; i < size; ++i) block[i] = static_cast<unsigned char>(i * 7);
    filled = size;
  }
  sqlite3_free(block);
}

}  // namespace
}  // namespace vq
