#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>

#include "program/instance_handover.hpp"
#include "program/second_instance.hpp"
#include "program/single_instance.hpp"
#include "support/app_fixture.hpp"
#include "support/temp_dir.hpp"

using namespace vq;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(HandOverMessage, CarriesArgumentsUnchanged) {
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
  SingleInstance() { paths = {tmp.path() / "data" / "instance.lock", tmp.path() / "run" / "v.sock"}; fs::create_directories(tmp.path() / "run"); }
  test::TempDir tmp;
  InstancePaths paths;
};

}  // namespace

TEST_F(SingleInstance, LaterLaunchHandsOverAndTheFirstReceivesIt) {
  auto first = claim_instance(paths, {"/a", {"velquist"}}, 2s);
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(first.value());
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
  auto second = claim_instance(paths, {"/b", {"v"}}, 300ms);
  EXPECT_FALSE(second);
}

TEST(InstancePaths, NamedAfterTheDataFolder) {
  test::TempDir tmp;
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  std::string saved = old ? old : "";
  ::setenv("XDG_RUNTIME_DIR", tmp.path().c_str(), 1);
  auto a = instance_paths(tmp.path() / "home1" / "com.velquist.widget");
  auto b = instance_paths(tmp.path() / "home2" / "com.velquist.widget");
  if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(a.lock_file, tmp.path() / "home1" / "com.velquist.widget" / "instance.lock");
  EXPECT_EQ(a.socket.parent_path(), tmp.path());
  EXPECT_NE(a.socket, b.socket);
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
    ASSERT_TRUE(fx.platform().hide_window("main"));
    on_second_instance(fx.app(), c.args, "/elsewhere");
    EXPECT_EQ(fx.platform().window_state("main")->visible, c.shown) << c.args.back();
  }
}
