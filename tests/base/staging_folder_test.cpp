#include "base/staging_folder.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "base/files.hpp"
#include "support/temp_dir.hpp"

using namespace vq;

namespace {

// A staging folder with a part in it, left as a kill leaves it: made by a
// process that then ended without removing it.
fs::path folder_of_a_killed_operation(const fs::path& parent) {
  int pipe_fds[2];
  EXPECT_EQ(::pipe(pipe_fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    auto made = StagingFolder::make_in(parent);
    if (!made) ::_exit(1);
    std::ofstream(made->path() / "a.png.part") << "cut";
    std::string path = made->path().native();
    (void)!::write(pipe_fds[1], path.data(), path.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string path(4096, '\0');
  auto n = ::read(pipe_fds[0], path.data(), path.size());
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(status, 0);
  path.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return path;
}

}  // namespace

// A start's sweep removes only what no running operation holds: a live
// operation's folder and its parts stay, a killed one's go (the lock went
// with its process), as do an earlier build's parts (staged loose, unlocked)
// once unchanged for ten minutes; the staging folder goes when nothing is
// left in it.
TEST(StagingFolder, TheSweepRemovesOnlyWhatNoOperationHolds) {
  test::TempDir dir;
  fs::path parent = dir.path() / "merge-staging";
  fs::path killed = folder_of_a_killed_operation(parent);
  ASSERT_TRUE(fs::exists(killed / "a.png.part")) << killed;
  auto live = StagingFolder::make_in(parent);
  ASSERT_TRUE(live) << live.error();
  fs::path staged = live->path() / "b.png.part";
  std::ofstream(staged) << "being copied";
  fs::path old_part = parent / "c.png.part", recent_part = parent / "d.png.part";
  std::ofstream(old_part) << "an earlier build's, cut";
  std::ofstream(recent_part) << "an earlier build's, being copied";
  fs::last_write_time(old_part, fs::file_time_type::clock::now() - std::chrono::minutes(11));
  fs::last_write_time(live->path(), fs::file_time_type::clock::now() - std::chrono::hours(1));

  EXPECT_EQ(remove_abandoned_staging(parent), 2u);
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_FALSE(fs::exists(old_part));
  EXPECT_TRUE(fs::exists(staged));
  EXPECT_TRUE(fs::exists(recent_part));

  fs::last_write_time(recent_part, fs::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_EQ(remove_abandoned_staging(parent), 1u);
  { auto ended = std::move(live).value(); }
  EXPECT_FALSE(fs::exists(parent)) << "the operation's end removes its folder, and the empty staging folder";
  EXPECT_EQ(remove_abandoned_staging(parent), 0u);
}

// Two operations at once each get a folder of their own; one ending leaves
// the other's.
TEST(StagingFolder, EachOperationHasItsOwn) {
  test::TempDir dir;
  fs::path parent = dir.path() / "merge-staging";
  auto one = StagingFolder::make_in(parent);
  auto two = StagingFolder::make_in(parent);
  ASSERT_TRUE(one && two);
  EXPECT_NE(one->path(), two->path());
  std::ofstream(two->path() / "x.part") << "x";
  { auto ended = std::move(one).value(); }
  EXPECT_TRUE(fs::exists(two->path() / "x.part"));
}
