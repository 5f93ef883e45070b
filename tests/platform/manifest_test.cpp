/*
 * Checks the configuration embedded in the program: the main window, the folders whose files may
 * be served, and the window and event commands each page may call. The later tests feed changed or
 * hand-written configurations to the same functions, to show that a bad one is refused as a whole.
 */
#include "platform/manifest.hpp"

#include <gtest/gtest.h>

#include "app/data_dir.hpp"

using namespace vq;
using namespace vq::platform;

TEST(Manifest, DefinesTheWidgetWindowAsData) {
  const Manifest& m = embedded_manifest();
  EXPECT_EQ(m.product_name, "Velquist");
  EXPECT_EQ(m.version, "1.4.0");
  // The identifier also names the default data folder.
  EXPECT_EQ(m.identifier, kAppIdentifier);
  // Must be an ASSERT, since the next line takes the first window.
  ASSERT_EQ(m.windows.size(), 1u);
  const ManifestWindow& main = m.windows[0];
  EXPECT_EQ(main.window_options.label, "main");
  EXPECT_EQ(main.url, "index.html");
  EXPECT_EQ(main.window_options.route, "");
  EXPECT_EQ(main.window_options.size, (Size{320, 620}));
  EXPECT_TRUE(main.create);
  // The window is created at startup but stays hidden until it is shown.
  EXPECT_FALSE(main.window_options.visible);
  EXPECT_FALSE(main.window_options.decorated);
  EXPECT_TRUE(main.window_options.transparent);
  EXPECT_FALSE(main.window_options.resizable);
  EXPECT_TRUE(main.window_options.skip_taskbar);
  EXPECT_FALSE(main.window_options.always_on_top);
  EXPECT_TRUE(main.window_options.file_drop);
  EXPECT_NE(m.csp.find("frame-src http: https:"), std::string::npos);
  EXPECT_NE(m.asset_csp.find("sandbox"), std::string::npos);

  // Adds up the commands granted over all capabilities. Granting or removing one changes the sum,
  // so the number below has to be changed on purpose along with it.
  size_t granted = 0;
  for (const auto& c : m.capabilities)
    for (const auto& [module, commands] : c.permissions) granted += commands.size();
  EXPECT_EQ(granted, 97u);
}

TEST(Manifest, AssetScopeIsTheTwoAttachmentFolders) {
  // The data folder given here need not exist: the paths are only put together.
  auto folders = asset_scope_folders(embedded_manifest(), "/home/u/.local/share/x");
  ASSERT_TRUE(folders) << folders.error();
  ASSERT_EQ(folders->size(), 2u);
  EXPECT_EQ((*folders)[0], "/home/u/.local/share/x/inspiration/assets");
  EXPECT_EQ((*folders)[1], "/home/u/.local/share/x/tasks/assets");

  Manifest odd = embedded_manifest();
  // Refused in turn: a path outside the data folder, a way out through "..", a file pattern
  // instead of a folder, and the whole data folder, which would expose far more than attachments.
  for (const char* entry : {"/etc/**", "$APPDATA/../x/**", "$APPDATA/tasks/*.png", "$APPDATA/**"}) {
    // Each bad entry is tried as the only one, so no other entry can cause the refusal.
    odd.asset_scope = {entry};
    EXPECT_FALSE(asset_scope_folders(odd, "/d")) << entry;
  }
}

TEST(Manifest, PagePermissionsByWindowAndOperation) {
  const Manifest& m = embedded_manifest();
  struct Case {
    const char* label;
    const char* module;
    const char* command;
    bool allowed;
  };
  const Case cases[] = {
      {"main", "window", "start_dragging", true},
      {"note-3", "window", "minimize", true},
      {"inspiration-canvas", "window", "toggle_maximize", true},
      {"inspiration-main", "event", "emit_to", true},
      {"skin-store", "window", "is_maximized", true},
      // Changing a window's place, size or visibility is the host's business.
      {"main", "window", "set_size", false},
      {"main", "window", "set_position", false},
      {"main", "window", "show", false},
      {"main", "window", "hide", false},
      {"main", "window", "set_focus", false},
      {"main", "dialog", "open", false},
      {"main", "global-shortcut", "register", false},
      // Windows the capability does not list.
      {"notes", "window", "minimize", false},
      {"other", "window", "minimize", false},
  };
  // A numbered label such as "note-3" is covered, while "notes" is not, though it starts alike.
  // "main" holds some window commands and is refused others, so a permission is for the single
  // command, not its module.
  for (const auto& c : cases)
    EXPECT_EQ(page_may_call(m, c.label, c.module, c.command), c.allowed)
        << c.label << " " << c.module << "|" << c.command;
}

TEST(Manifest, RefusesBrokenConfiguration) {
  EXPECT_FALSE(parse_manifest("{}"));
  // A width of 0 is refused even though the other fields are filled in.
  EXPECT_FALSE(parse_manifest(
      R"({"product_name":"V","version":"1","identifier":"i","windows":[{"label":"main","url":"index.html","width":0,"height":5}],"security":{"csp":"","asset_csp":""}})"));
  EXPECT_FALSE(parse_manifest(R"({"product_name":"V","product_name":"W"})"));
  // Close to the least that is accepted: the window list may be empty, and the asset protocol
  // stays off unless asked for.
  auto ok = parse_manifest(
      R"({"product_name":"V","version":"1","identifier":"i","windows":[],"security":{"csp":"c","asset_csp":"a"}})");
  ASSERT_TRUE(ok) << ok.error();
  EXPECT_FALSE(ok->asset_protocol);
}
