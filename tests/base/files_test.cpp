#include "base/files.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.hpp"

using namespace vq;

// Writers of one file at once (the program and a helper process, two
// threads) each put a whole content in place: none writes into another's.
TEST(WriteFileAtomic, WritersAtOnceEachReplaceWhole) {
  test::TempDir dir;
  auto target = dir.path() / "snapshot.json";
  constexpr int kWriters = 4;
  std::vector<std::string> contents;
  for (int w = 0; w < kWriters; ++w) contents.push_back(std::string(256 * 1024 + w, static_cast<char>('a' + w)));
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&, w] {
      for (int round = 0; round < 20; ++round)
        if (!write_file_atomic(target, contents[w])) ++failures;
    });
  for (auto& t : writers) t.join();
  EXPECT_EQ(failures.load(), 0);
  auto text = read_file(target).value();
  EXPECT_NE(std::find(contents.begin(), contents.end(), text), contents.end())
      << "a mix of " << text.size() << " bytes";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "nothing left beside it";
}

TEST(WriteFileAtomic, ReplacesWholeAndRefusesNamelessTarget) {
  test::TempDir dir;
  auto target = dir.path() / "config.json";
  ASSERT_TRUE(write_file_atomic(target, "first, longer content").ok());
  ASSERT_TRUE(write_file_atomic(target, "second").ok());
  EXPECT_EQ(read_file(target).value(), "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "nothing left beside it";
  auto bad = write_file_atomic(dir.path() / "..", "x");
  EXPECT_EQ(bad.error(), "无效路径");
  auto missing_dir = write_file_atomic(dir.path() / "nope" / "f.json", "x");
  EXPECT_NE(missing_dir.error().find("(os error 2)"), std::string::npos) << missing_dir.error();
}

// A writer killed at any moment leaves the old content or the new, whole.
TEST(WriteFileAtomic, KillAtAnyMomentLeavesOldOrNew) {
  test::TempDir dir;
  auto target = dir.path() / "inspirations.json";
  const std::string a(4 << 20, 'a'), b(4 << 20, 'b');
  ASSERT_TRUE(write_file_atomic(target, a).ok());
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    pid_t pid = ::fork();
    if (pid == 0) {
      for (int i = 0;; ++i) (void)write_file_atomic(target, i % 2 ? a : b);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 60));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    auto text = read_file(target);
    ASSERT_TRUE(text.ok());
    ASSERT_TRUE(text.value() == a || text.value() == b)
        << "torn after round " << round << ": " << text->size() << " bytes";
  }
}

namespace {

// A process of this test's own, alive until the holder goes.
class LiveProcess {
 public:
  LiveProcess() : pid_(::fork()) {
    if (pid_ == 0) {
      for (;;) ::pause();
    }
  }
  ~LiveProcess() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

// The number of a process that has ended.
pid_t ended_process() {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

void set_mtime(const fs::path& p, std::chrono::seconds ago) {
  fs::last_write_time(p, fs::file_time_type::clock::now() - ago);
}

}  // namespace

// The start-up sweep takes a temporary file only when its writer is surely
// gone: no writer holds its lock (this build's writer, in whatever PID
// namespace), and, for an earlier build's writer that held none, the file
// has not changed for ten minutes and its number names no live process here
// (this one's own number counts as gone: its writes hold their lock). Links,
// folders and other names stay.
TEST(RemoveStaleTemporaries, RemovesOnlyWhatIsSurelyLeft) {
  using std::chrono::minutes;
  test::TempDir dir;
  LiveProcess live;
  pid_t ended = ended_process();
  struct Case {
    const char* what;
    pid_t writer;
    bool locked;
    std::chrono::seconds age;
    bool removed;
  } cases[] = {
      {"locked by its writer", ended, true, minutes(60), false},
      {"unlocked, changed a minute ago", ended, false, minutes(1), false},
      {"unlocked, changed ahead of the clock", ended, false, -minutes(60), false},
      {"unlocked, old, its process alive", live.pid(), false, minutes(60), false},
      {"unlocked, old, its process ended", ended, false, minutes(60), true},
      {"unlocked, old, this process's number", ::getpid(), false, minutes(11), true},
      {"unlocked, old, a number past any process", 2147483647, false, minutes(60), true},
  };
  auto name = [&](const Case& c) {
    return dir.path() / fmt::format("{}.json.{}-{}.tmp", &c - cases, c.writer, &c - cases);
  };
  std::vector<int> holders;
  for (const auto& c : cases) {
    auto p = name(c);
    std::ofstream(p) << "x";
    set_mtime(p, c.age);
    if (c.locked) {
      holders.push_back(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
      ASSERT_EQ(::flock(holders.back(), LOCK_EX), 0);
    }
  }
  fs::path other = dir.path() / "notes.1-2.tmp.txt", link = dir.path() / fmt::format("d.json.{}-4.tmp", ended),
           folder = dir.path() / fmt::format("e.json.{}-5.tmp", ended);
  for (const auto& p : {other, dir.path() / "target"}) {
    std::ofstream(p) << "x";
    set_mtime(p, minutes(60));
  }
  fs::create_symlink(dir.path() / "target", link);
  fs::create_directories(folder);
  set_mtime(folder, minutes(60));

  std::size_t expected = 0;
  for (const auto& c : cases) expected += c.removed;
  EXPECT_EQ(remove_stale_temporaries(dir.path()), expected);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(name(c)), !c.removed) << c.what;
  for (const auto& p : {other, link, folder, dir.path() / "target"}) EXPECT_TRUE(fs::exists(p)) << p;
  for (int fd : holders) ::close(fd);
  EXPECT_EQ(remove_stale_temporaries(dir.path()), 1u) << "released: a kill's leftover now";
}

// A sweep while a write is under way leaves its file; the write lands whole.
TEST(RemoveStaleTemporaries, AWriteUnderWayKeepsItsFile) {
  test::TempDir dir;
  auto target = dir.path() / "snapshot.json";
  std::size_t swept = 99;
  auto written = write_file_atomic_pieces(target, [&](const PieceSink& put) -> Status {
    VQ_TRY(put("first half, "));
    for (const auto& e : fs::directory_iterator(dir.path()))
      fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    swept = remove_stale_temporaries(dir.path());
    return put("second half");
  });
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(swept, 0u);
  EXPECT_EQ(read_file(target).value(), "first half, second half");
}

TEST(CopyFolderTree, CopiesSubFoldersAndNothingForAMissingSource) {
  test::TempDir tmp;
  EXPECT_TRUE(copy_folder_tree(tmp.path() / "missing", tmp.path() / "out").ok());
  EXPECT_FALSE(fs::exists(tmp.path() / "out"));
  fs::create_directories(tmp.path() / "src/a/b");
  std::ofstream(tmp.path() / "src/top.txt") << "1";
  std::ofstream(tmp.path() / "src/a/b/deep.txt") << "2";
  ASSERT_TRUE(copy_folder_tree(tmp.path() / "src", tmp.path() / "out/copy").ok());
  EXPECT_EQ(read_file(tmp.path() / "out/copy/top.txt").value(), "1");
  EXPECT_EQ(read_file(tmp.path() / "out/copy/a/b/deep.txt").value(), "2");
}

// Folders nested until the deepest path is longer than the system takes:
// made and removed through folder handles, as no such path can be used.
class DeepChain {
 public:
  explicit DeepChain(const fs::path& top) : top_(top) {
    fs::create_directories(top);
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < kLevels; ++i) {
      ::mkdirat(fd, name_.c_str(), 0755);
      int next = ::openat(fd, name_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ::close(fd);
      fd = next;
    }
    int file = ::openat(fd, "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ::close(file);
    ::close(fd);
  }
  ~DeepChain() {
    std::vector<int> fds{::open(top_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    for (int i = 0; i < kLevels; ++i) fds.push_back(::openat(fds.back(), name_.c_str(), O_RDONLY | O_DIRECTORY));
    ::unlinkat(fds.back(), "deep.txt", 0);
    for (int i = kLevels; i > 0; --i) {
      ::close(fds[i]);
      ::unlinkat(fds[i - 1], name_.c_str(), AT_REMOVEDIR);
    }
    ::close(fds[0]);
  }
  static constexpr int kLevels = 24;  // 24 × 201 characters: past PATH_MAX

 private:
  fs::path top_;
  std::string name_ = std::string(200, 'd');
};

// A source below that cannot be looked at fails the copy: it used to count
// as missing, and a copy that stopped early passed for a whole one.
TEST(CopyFolderTree, ASourceThatCannotBeLookedAtFailsTheCopy) {
  test::TempDir tmp;
  DeepChain deep(tmp.path() / "src");
  auto copied = copy_folder_tree(tmp.path() / "src", tmp.path() / "out");
  ASSERT_FALSE(copied.ok());
  EXPECT_NE(copied.error().find("File name too long"), std::string::npos) << copied.error();
  std::error_code ec;
  fs::remove_all(tmp.path() / "out", ec);
}

TEST(PathContainment, WholeComponentsAfterCanonicalising) {
  test::TempDir dir;
  auto root = dir.path() / "tasks" / "assets";
  fs::create_directories(root / "t1");
  fs::create_directories(dir.path() / "tasks" / "assets-other");
  std::ofstream(root / "t1" / "a.png") << "x";
  std::ofstream(dir.path() / "tasks" / "assets-other" / "b.png") << "x";
  std::ofstream(dir.path() / "secret.txt") << "x";
  fs::create_symlink(dir.path() / "secret.txt", root / "t1" / "link.txt");

  EXPECT_TRUE(is_within(root, root / "t1" / "a.png"));
  EXPECT_TRUE(is_within(root, root / "t1" / ".." / "t1" / "a.png"));
  EXPECT_FALSE(is_within(root, dir.path() / "tasks" / "assets-other" / "b.png"));  // prefix by text only
  EXPECT_FALSE(is_within(root, root / ".." / ".." / "secret.txt"));
  EXPECT_FALSE(is_within(root, root / "t1" / "link.txt"));  // symlink escape
  EXPECT_FALSE(is_within(root, root / "t1" / "missing.png"));
}

TEST(PathText, InvalidUtf8BecomesReplacementCharacter) {
  EXPECT_EQ(path_text(fs::path("/a/\xff"
                               "b/日本")),
            "/a/\xEF\xBF\xBD"
            "b/日本");
}

// A FIFO or a folder where a store or an import expects a file is refused at
// once, never waited on; /proc files, which report no size, are read whole.
TEST(ReadFile, ReadsRegularFilesWholeAndRefusesTheRest) {
  test::TempDir dir;
  auto plain = dir.path() / "plain.txt";
  const std::string big(200000, 'x');
  ASSERT_TRUE(write_file_atomic(plain, big).ok());
  auto fifo = dir.path() / "inspirations.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(read_file(plain).value(), big);
  EXPECT_NE(read_file("/proc/self/status").value().find("Pid:"), std::string::npos);
  EXPECT_EQ(read_file(fifo).error(), "not a regular file");
  EXPECT_EQ(read_file(dir.path()).error(), "not a regular file");
  EXPECT_EQ(read_file(dir.path() / "missing").error().rfind("No such file or directory", 0), 0u);
}

TEST(CopyRegularFile, ReadsToTheEndAndRefusesWhatItCannotCopyWhole) {
  test::TempDir dir;
  auto plain = dir.path() / "plain.txt";
  ASSERT_TRUE(write_file_atomic(plain, "0123456789").ok());
  auto fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto taken = dir.path() / "taken";
  ASSERT_TRUE(write_file_atomic(taken, "mine").ok());

  struct Case {
    fs::path source;
    std::uintmax_t limit;
    std::string outcome;  // "copied", "too large" or the start of the error
  };
  const Case cases[] = {
      {plain, 10, "copied"},
      {"/proc/version", 1 << 20, "copied"},  // reports 0 bytes
      {plain, 9, "too large"},
      {fifo, 100, "not a regular file"},  // refused without waiting for a writer
      {dir.path(), 100, "not a regular file"},
      {dir.path() / "missing", 100, "No such file or directory"},
  };
  for (const auto& c : cases) {
    auto target = dir.path() / "copy";
    auto r = copy_regular_file(c.source, target, c.limit);
    std::string outcome = !r ? r.error() : r.value() == CopyEnd::Copied ? "copied" : "too large";
    EXPECT_EQ(outcome.rfind(c.outcome, 0), 0u) << c.source << ": " << outcome;
    if (c.outcome == "copied") {
      EXPECT_EQ(read_file(target).value(), read_file(c.source).value()) << c.source;
      fs::remove(target);
    } else {
      EXPECT_FALSE(fs::exists(target)) << c.source;
    }
  }
  // An existing file is never replaced.
  EXPECT_FALSE(copy_regular_file(plain, taken, 100).ok());
  EXPECT_EQ(read_file(taken).value(), "mine");
}

TEST(MoveFile, RenamesOrCopiesAcrossFileSystemsAndReplaces) {
  test::TempDir dir;
  auto target = dir.path() / "moved";
  std::ofstream(target) << "old";
  std::ofstream(dir.path() / "here") << "same fs";
  ASSERT_TRUE(move_file(dir.path() / "here", target).ok());
  EXPECT_EQ(read_file(target).value(), "same fs");
  EXPECT_FALSE(fs::exists(dir.path() / "here"));

  // /dev/shm is another file system here: the rename meets EXDEV.
  auto other = fs::path("/dev/shm") / ("velquist-move-" + dir.path().filename().string());
  std::ofstream(other) << "across";
  if (!fs::exists(other)) GTEST_SKIP() << "no second file system to move from";
  ASSERT_TRUE(move_file(other, target).ok());
  EXPECT_EQ(read_file(target).value(), "across");
  EXPECT_FALSE(fs::exists(other));

  auto r = move_file(dir.path() / "missing", target);
  EXPECT_EQ(r.error().rfind("No such file or directory", 0), 0u) << r.error();
  EXPECT_EQ(read_file(target).value(), "across");
}
