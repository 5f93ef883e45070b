// A folder's lock: shared by many, exclusive for one, and a refused
// exclusive lock leaves its holder's shared one in place.
#include "base/directory_lock.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_dir.hpp"

namespace vq {
namespace {

DirectoryLock shared_on(const std::filesystem::path& dir) {
  auto lock = DirectoryLock::open(dir);
  EXPECT_TRUE(lock.ok());
  EXPECT_TRUE(lock->try_share());
  return std::move(lock).value();
}

TEST(DirectoryLock, ARefusedExclusiveLockKeepsTheSharedOne) {
  test::TempDir dir;
  auto first = shared_on(dir.path());
  auto second = shared_on(dir.path());
  EXPECT_FALSE(second.try_alone());
  EXPECT_FALSE(first.try_alone()) << "the second still holds it shared";

  second.release();
  ASSERT_TRUE(first.try_alone());
  auto third = DirectoryLock::open(dir.path());
  ASSERT_TRUE(third.ok());
  EXPECT_FALSE(third->try_share()) << "exclusive keeps a newcomer out";
  first.share_again();
  EXPECT_TRUE(third->try_share());
  EXPECT_FALSE(first.try_alone());
}

TEST(DirectoryLock, AnotherHolderMakingItExclusiveKeepsThisOneFromDoingSo) {
  test::TempDir dir;
  auto first = shared_on(dir.path());
  // What another holder sets on its way to exclusive (and an older process
  // for as long as it runs).
  int other = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  struct flock mark {};
  mark.l_type = F_RDLCK;
  mark.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &mark), 0);
  EXPECT_FALSE(first.try_alone());
  ::close(other);
  EXPECT_TRUE(first.try_alone());
}

}  // namespace
}  // namespace vq
