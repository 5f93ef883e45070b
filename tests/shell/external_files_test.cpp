/*
 * Follows file paths from a delivery, or from a second launch's arguments, into the queue that the
 * page empties with inspiration_take_external_files. The page is told only a count by event and
 * fetches the paths itself.
 */
#include <gtest/gtest.h>

#include "program/second_instance.hpp"
#include "shell/external_files.hpp"
#include "support/app_fixture.hpp"

namespace vq {
namespace {

// Takes all waiting events, so each call reports just what came since the last one.
std::vector<Json> counts_told(test::AppFixture& fx) {
  std::vector<Json> counts;
  for (const auto& e : fx.take_events())
    if (e.event == "inspiration:external:files") {
      EXPECT_EQ(e.target, "main");
      counts.push_back(e.payload);
    }
  return counts;
}

TEST(ExternalFiles, QueuedSortedWithoutBlanksOrRepeatsThenTaken) {
  test::AppFixture fx;
  fx.take_events();
  // Blanks and the second "a" go, leaving two. Paths are not trimmed: " b" keeps its space and so
  // sorts before "a".
  deliver_external_files(fx.app(), {" b", "a", "", "  ", "a"});
  EXPECT_EQ(counts_told(fx), (std::vector<Json>{Json{{"count", 2}}}));
  // Already queued paths are not queued twice, but count in the event.
  deliver_external_files(fx.app(), {"a", "c"});
  EXPECT_EQ(counts_told(fx), (std::vector<Json>{Json{{"count", 2}}}));
  auto r = fx.call("inspiration_take_external_files");
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value, (Json{" b", "a", "c"}));
  EXPECT_EQ(fx.call("inspiration_take_external_files").value, Json::array());
}

TEST(ExternalFiles, ASecondLaunchHandsOverPathsResolvedInItsOwnFolder) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.platform().hide_window("main"));
  fx.take_events();
  // The program name and the flag are not taken as paths; "../c.txt" from /home/u/x becomes
  // /home/u/c.txt.
  on_second_instance(fx.app(), {"/usr/bin/velquist", "--idea-add", "./a.txt", "/abs/b.txt", "../c.txt"}, "/home/u/x");
  EXPECT_EQ(counts_told(fx).size(), 1u);
  EXPECT_EQ(fx.call("inspiration_take_external_files").value, (Json{"/abs/b.txt", "/home/u/c.txt", "/home/u/x/a.txt"}));
  EXPECT_FALSE(fx.platform().window_state("main")->visible);
}

TEST(ExternalFiles, ASecondLaunchWithOnlyBlankPathsChangesNothing) {
  test::AppFixture fx;
  ASSERT_TRUE(fx.platform().hide_window("main"));
  fx.take_events();
  on_second_instance(fx.app(), {"velquist", "--idea-add", " ", ""}, "/home/u");
  EXPECT_TRUE(counts_told(fx).empty());
  EXPECT_FALSE(fx.platform().window_state("main")->visible);
}

}  // namespace
}  // namespace vq
