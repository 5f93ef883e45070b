// Two connections on one file, as a helper process beside the program has.
#include "base/db.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/temp_dir.hpp"

using namespace vq;

TEST(Database, AWriterWaitsForTheOtherInsteadOfFailing) {
  test::TempDir dir;
  auto file = dir.path() / "data.db";
  auto a = Database::open(file).value();
  auto b = Database::open(file).value();
  ASSERT_TRUE(a.exec("PRAGMA journal_mode = WAL; CREATE TABLE t (v INTEGER)").ok());

  // A reads, then writes, in one transaction while B writes in between: B
  // waits for A's lock, and A's write never meets a file newer than its read.
  auto tx = Transaction::begin(a);
  ASSERT_TRUE(tx.ok()) << tx.error();
  ASSERT_TRUE(a.exec("SELECT COUNT(*) FROM t").ok());
  Status b_wrote = err("not run");
  std::thread other([&] { b_wrote = b.exec("INSERT INTO t VALUES (2)"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(a.exec("INSERT INTO t VALUES (1)").ok());
  EXPECT_TRUE(tx->commit().ok());
  other.join();
  EXPECT_TRUE(b_wrote.ok()) << b_wrote.error();
  auto st = a.prepare("SELECT group_concat(v) FROM t").value();
  ASSERT_TRUE(st.step().value());
  EXPECT_EQ(st.text(0), "1,2");
}
