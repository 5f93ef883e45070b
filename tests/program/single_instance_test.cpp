/*
 * Checks that launches on one data folder settle on a single instance. The first claim takes the
 * lock file and listens on a Unix socket; a later claim finds the lock held and sends its working
 * directory and arguments there. The tests tell three results of claim_instance apart: an error, a
 * value holding the instance, and an empty value once the launch was handed over. They go from the
 * message format and the switch parsing, through claims under stale, silent or foreign conditions,
 * to what the running program does with the arguments it receives.
 */
#include "program/single_instance.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iostream>
#include <map>

#include "base/files.hpp"
#include "program/instance_handover.hpp"
#include "program/second_instance.hpp"
#include "support/app_fixture.hpp"
#include "support/temp_dir.hpp"

using namespace vq;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(HandOverMessage, CarriesArgumentsUnchanged) {
  // These hold what a looser text format would lose: an empty last argument, an empty cwd, a
  // newline inside an argument and bytes that are not UTF-8. The length 12 is the two raw bytes
  // plus the ten characters after them.
  const HandOver cases[] = {
      {"/home/u", {"/usr/bin/velquist"}},
      {"/home/u", {"velquist", "--idea-add", "rel/a b.png", "/abs/图.jpg", ""}},
      {"", {"velquist", "line\nbreak", std::string("\xff\xfe not utf-8", 12)}},
  };
  for (const auto& h : cases) {
    auto back = decode_handover(encode_handover(h));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->cwd, h.cwd);
    EXPECT_EQ(back->args, h.args);
  }
}

TEST(HandOverMessage, RefusesAnythingElse) {
  std::string good = encode_handover({"/w", {"p"}});
  // The explicit lengths keep the embedded NULs; built from the pointer alone, each string would
  // end at its first one. The inputs are an empty message, a good one short of its last byte, a
  // wrong first field, and a first field with nothing after it.
  for (const std::string& bad : {std::string(), good.substr(0, good.size() - 1), std::string("hello\0/w\0p\0", 11),
                                 std::string("velquist-handover/1\0", 20)})
    EXPECT_FALSE(decode_handover(bad)) << bad;
}

TEST(IdeaAddSwitch, TakesTheArgumentsAfterTheFirstSwitch) {
  using V = std::vector<std::string>;
  struct Case {
    V args;
    bool has;
    V paths;
  };
  // A bare switch and no switch both give no paths, so only `has` tells them apart. Matching is
  // case-sensitive, the first argument counts too, and a repeated switch is dropped from the
  // paths: a, --idea-add, b gives a and b.
  const Case cases[] = {
      {{"velquist", "--idea-add", "a.png", "b.txt"}, true, {"a.png", "b.txt"}},
      {{"velquist", "--idea-add"}, true, {}},
      {{"velquist", "--IDEA-ADD", "a.png"}, false, {}},
      {{"velquist", "--idea-add", "a", "--idea-add", "b"}, true, {"a", "b"}},
      {{"velquist", "x", "--idea-add", "rel/c"}, true, {"rel/c"}},
      {{"velquist"}, false, {}},
      {{"--idea-add", "a"}, true, {"a"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(has_idea_add(c.args), c.has);
    EXPECT_EQ(args_after_idea_add(c.args), c.paths);
  }
}

namespace {

class SingleInstance : public ::testing::Test {
 protected:
  SingleInstance() {
    // The data folder is not created here, so a claim has to cope with a lock file whose parent is
    // missing.
    paths = {tmp.path() / "data" / "instance.lock", tmp.path() / "run" / "v.sock"};
    fs::create_directories(tmp.path() / "run");
  }
  test::TempDir tmp;
  InstancePaths paths;
};

}  // namespace

TEST_F(SingleInstance, LaterLaunchHandsOverAndTheFirstReceivesIt) {
  auto first = claim_instance(paths, {"/a", {"velquist"}}, 2s);
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(first.value());
  // The claim below blocks the test's thread, so the message comes back through a promise.
  // set_value throws if called twice, so the promise takes one delivery only.
  std::promise<HandOver> received;
  first.value()->listen([&](HandOver h) { received.set_value(std::move(h)); });

  HandOver later{"/home/u/docs", {"/usr/bin/velquist", "--idea-add", "rel/x.png", "/abs/y.pdf"}};
  auto second = claim_instance(paths, later, 2s);
  ASSERT_TRUE(second) << second.error();
  EXPECT_FALSE(second.value()) << "a later launch must not become a second instance";

  auto got = received.get_future();
  ASSERT_EQ(got.wait_for(2s), std::future_status::ready);
  HandOver h = got.get();
  EXPECT_EQ(h.cwd, later.cwd);
  EXPECT_EQ(h.args, later.args);
}

TEST_F(SingleInstance, TheLockOutlivesNothing) {
  {
    // Leaving this scope destroys the instance, which has to free the lock for the claim below to
    // succeed.
    auto first = claim_instance(paths, {"/a", {"v"}}, 1s);
    ASSERT_TRUE(first && first.value());
  }
  // A crashed instance leaves its socket file behind; the next start copes.
  std::ofstream(paths.socket) << "stale";
  auto again = claim_instance(paths, {"/a", {"v"}}, 1s);
  ASSERT_TRUE(again) << again.error();
  EXPECT_TRUE(again.value());
}

TEST_F(SingleInstance, AnUnansweredHandOverIsAnErrorNotASecondInstance) {
  auto first = claim_instance(paths, {"/a", {"v"}}, 1s);
  ASSERT_TRUE(first && first.value());
  first.value()->stop();  // holds the lock but no longer listens
  // The held lock keeps this launch from becoming the instance, and nobody answers its message
  // within 300 ms. That has to be an error, since an empty value would claim the arguments had
  // arrived.
  auto second = claim_instance(paths, {"/b", {"v"}}, 300ms);
  EXPECT_FALSE(second);
}

// Local clients that connect and say nothing must not hold up a real launch:
// it is answered within its patience and its arguments arrive once.
TEST_F(SingleInstance, SilentClientsDoNotHoldUpARealLaunch) {
  auto first = claim_instance(paths, {"/a", {"v"}}, 1s);
  ASSERT_TRUE(first && first.value());
  std::promise<HandOver> received;
  first.value()->listen([&](HandOver h) { received.set_value(std::move(h)); });

  std::vector<int> silent;
  for (int i = 0; i < 2; ++i) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, paths.socket.c_str(), sizeof addr.sun_path - 1);
    // On a listening Unix socket, connect succeeds once the connection is queued, so this does not
    // show that the listener has accepted it.
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    silent.push_back(fd);
  }
  HandOver later{"/w", {"v", "--idea-add", "x.png"}};
  auto second = claim_instance(paths, later, 5s);
  // The silent clients stay connected for the whole claim, and are closed before the asserts so
  // that a failure leaks no descriptors.
  for (int fd : silent) ::close(fd);
  ASSERT_TRUE(second) << second.error();
  EXPECT_FALSE(second.value());
  auto got = received.get_future();
  ASSERT_EQ(got.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(got.get().args, later.args);
}

TEST(InstancePaths, NamedAfterTheDataFolder) {
  test::TempDir tmp;
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Copied because setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  ::setenv("XDG_RUNTIME_DIR", tmp.path().c_str(), 1);
  auto a = instance_paths(tmp.path() / "home1" / "com.velquist.widget");
  auto b = instance_paths(tmp.path() / "home2" / "com.velquist.widget");
  if (old)
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(a.lock_file, tmp.path() / "home1" / "com.velquist.widget" / "instance.lock");
  EXPECT_EQ(a.socket.parent_path(), tmp.path());
  // Both sockets lie in the same runtime folder, so their names must differ, or a launch for one
  // data folder could reach the instance of another.
  EXPECT_NE(a.socket, b.socket);
}

namespace {

// No runtime folder, and a data folder too deep for a socket path: the
// fallback. TMPDIR points the temp folder into the test's own.
class PrivateSocketFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"})
      if (const char* v = std::getenv(name)) saved[name] = v;
    ::unsetenv("XDG_RUNTIME_DIR");
    fs::create_directories(temp);
    ::setenv("TMPDIR", temp.c_str(), 1);
    // On Linux a socket path has room for 108 bytes, so the 120-character folder name alone is too
    // long, though still valid as a file name.
    paths = instance_paths(tmp.path() / std::string(120, 'd') / "com.velquist.widget");
  }
  void TearDown() override {
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
      // Only variables that were set are in `saved`; the others are unset again rather than left
      // empty.
      if (saved.count(name))
        ::setenv(name, saved[name].c_str(), 1);
      else
        ::unsetenv(name);
    }
  }
  test::TempDir tmp;
  // Built from `tmp`, so it must stay declared after it.
  fs::path temp = tmp.path() / "t";
  std::map<std::string, std::string> saved;
  InstancePaths paths;
};

}  // namespace

TEST_F(PrivateSocketFolder, TheSocketLivesInAFolderOfOurOwnNamedInTheLock) {
  auto first = claim_instance(paths, {"/a", {"v"}}, 1s);
  ASSERT_TRUE(first && first.value()) << (first ? "" : first.error());
  std::promise<HandOver> received;
  first.value()->listen([&](HandOver h) { received.set_value(std::move(h)); });

  auto recorded = read_file(paths.lock_file);
  fs::path socket(recorded ? recorded.value() : std::string());
  ASSERT_FALSE(socket.empty()) << "the socket's place is recorded in the lock file";
  struct stat st {};
  // lstat does not follow links, so a symbolic link in the folder's place would fail the mode
  // check below.
  ASSERT_EQ(::lstat(socket.parent_path().c_str(), &st), 0) << socket;
  EXPECT_NE(socket.parent_path(), temp) << "never a fixed name in the shared temp folder";
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(st.st_uid, ::getuid());

  auto second = claim_instance(paths, {"/b", {"v", "x"}}, 5s);
  ASSERT_TRUE(second) << second.error();
  EXPECT_FALSE(second.value());
  auto got = received.get_future();
  ASSERT_EQ(got.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(got.get().cwd, "/b");
  first.value()->stop();
  EXPECT_FALSE(fs::exists(socket.parent_path())) << "the folder goes with the socket";
}

TEST_F(PrivateSocketFolder, ALaterLaunchRefusesAFolderThatIsNotOursAlone) {
  // Each case departs from a private folder in one respect: the first two in mode, the last in
  // owner.
  struct Case {
    const char* name;
    mode_t mode;
    bool other_owner;
  } cases[] = {{"open-to-all", 0777, false}, {"group-readable", 0750, false}, {"another-users", 0700, true}};
  for (const auto& c : cases) {
    if (c.other_owner && ::geteuid() != 0) {
      std::cout << "skipped " << c.name << ": giving a folder to another user needs root\n";
      continue;
    }
    fs::path folder = temp / c.name;
    fs::create_directories(folder);
    // Set explicitly because the umask applies to the mode of a newly created folder.
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    if (c.other_owner) {
      ASSERT_EQ(::chown(folder.c_str(), ::getuid() + 4242, static_cast<gid_t>(-1)), 0);
    }
    // A running instance holds the lock and names that folder.
    fs::create_directories(paths.lock_file.parent_path());
    // flock belongs to the open file, so this descriptor shuts out the claim even within one
    // process. O_TRUNC clears the folder recorded by the previous case.
    int holder = ::open(paths.lock_file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    std::string recorded = (folder / "instance.sock").string();
    ASSERT_EQ(::write(holder, recorded.data(), recorded.size()), static_cast<ssize_t>(recorded.size()));

    auto second = claim_instance(paths, {"/b", {"v"}}, 2s);
    ::close(holder);
    ASSERT_FALSE(second) << c.name;
    // Nothing listens in that folder, so the claim would fail anyway; the text shows that it was
    // refused for the folder's owner or mode.
    EXPECT_NE(second.error().find("is not ours alone"), std::string::npos) << second.error();
    EXPECT_NE(second.error().find(folder.string()), std::string::npos) << second.error();
  }
}

TEST(SecondLaunch, ShowsTheWidgetUnlessItBringsFiles) {
  test::AppFixture fx;
  struct Case {
    std::vector<std::string> args;
    bool shown;
  };
  const Case cases[] = {
      {{"velquist"}, true},
      {{"velquist", "--idea-add", "a.png", "rel/b.txt"}, false},
      {{"velquist", "--idea-add"}, false},
      {{"velquist", "--IDEA-ADD", "a.png"}, true},
  };
  for (const auto& c : cases) {
    // Hidden again for each case, since an earlier launch may have left the widget visible.
    ASSERT_TRUE(fx.platform().hide_window("main"));
    on_second_instance(fx.app(), c.args, "/elsewhere");
    EXPECT_EQ(fx.platform().window_state("main")->visible, c.shown) << c.args.back();
  }
}
