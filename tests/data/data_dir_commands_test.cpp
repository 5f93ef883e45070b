#include <gtest/gtest.h>

#include "support/app_fixture.hpp"

namespace vq {
namespace {

TEST(DataDirCommands, InfoNamesTheFolderInUseAndWhetherItWasMoved) {
  test::AppFixture fx;
  auto dflt = fx.app().data_dir().default_dir().string();
  auto r = fx.call("get_data_info");
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(to_compact(r.value), to_compact(Json{{"current", dflt}, {"default", dflt}, {"isCustom", false}}));

  // A config.json naming the default folder itself still counts as moved.
  ASSERT_TRUE(fx.app().data_dir().write_config(fx.app().data_dir().default_dir()));
  r = fx.call("get_data_info");
  EXPECT_EQ(r.value.at("current"), dflt);
  EXPECT_EQ(r.value.at("isCustom"), true);
}

}  // namespace
}  // namespace vq
