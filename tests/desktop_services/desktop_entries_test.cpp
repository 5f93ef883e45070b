#include <gtest/gtest.h>

#include "support/app_fixture.hpp"

namespace vq {
namespace {

TEST(DesktopEntries, FollowTheirSettings) {
  test::AppFixture fx;
  // At start: the file managers' entry as `shell_menu` says (on), autostart
  // left alone while its setting is off.
  EXPECT_EQ(fx.platform().file_manager_entry(), true);
  EXPECT_EQ(fx.platform().file_manager_label(), "添加到灵感池");
  EXPECT_EQ(fx.platform().autostart_entry(), std::nullopt);

  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"autostart", true}}}}).ok);
  EXPECT_EQ(fx.platform().autostart_entry(), true);
  ASSERT_TRUE(fx.call("update_settings", {{"patch", {{"autostart", false}, {"shell_menu", false}}}}).ok);
  EXPECT_EQ(fx.platform().autostart_entry(), false);
  EXPECT_EQ(fx.platform().file_manager_entry(), false);
}

}  // namespace
}  // namespace vq
