/*
 * Checks the desktop entries written for autostart and for the file managers' menu: how the
 * program path is escaped in Exec, whether the standard validator accepts the result, and that
 * removal touches only an entry of the kind asked for.
 */
#include "platform/desktop_entry_files.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "base/files.hpp"
#include "support/temp_dir.hpp"

namespace vq::platform {
namespace {

namespace fs = std::filesystem;

TEST(DesktopEntryFiles, ExecArgumentsAreQuotedByTheDesktopEntryRules) {
  struct Case {
    std::string arg;
    std::string written;
  };
  // Two layers of escaping apply: a quote first becomes \" inside the quoted argument, then its
  // backslash is doubled for the string value, giving \\" in the file. A backslash thus ends up as
  // four. "%" is doubled as well, but does not by itself call for quotes.
  for (const auto& c : std::vector<Case>{
           {"/usr/bin/velquist", "/usr/bin/velquist"},
           {"/opt/my apps/velquist", R"("/opt/my apps/velquist")"},
           {"/opt/100%/v", "/opt/100%%/v"},
           {R"(/opt/a"b$c`d\e/v)", R"("/opt/a\\"b\\$c\\`d\\\\e/v")"},
           {"/opt/it's/v", R"("/opt/it's/v")"},
       }) {
    auto r = desktop_exec_argument(c.arg);
    ASSERT_TRUE(r) << c.arg;
    EXPECT_EQ(*r, c.written) << c.arg;
  }
  // A line break would end the Exec line early.
  EXPECT_FALSE(desktop_exec_argument("/opt/a\nb/v"));
  // The byte 0xFF never occurs in UTF-8.
  EXPECT_FALSE(desktop_exec_argument("/opt/\xFF/v"));
}

TEST(DesktopEntryFiles, BothEntriesPassTheValidator) {
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) GTEST_SKIP() << "no desktop-file-validate";
  test::TempDir dir;
  const fs::path program = "/opt/my apps/100%\"quoted\"/velquist";
  auto autostart = autostart_entry_text(program, "Velquist");
  auto add = file_manager_entry_text(program, "添加到灵感池");
  ASSERT_TRUE(autostart && add);
  // The "%" of the path is doubled, while %F stays single: it is the field code that the file
  // manager replaces with the chosen files.
  EXPECT_NE(add->find(R"(Exec="/opt/my apps/100%%\\"quoted\\"/velquist" --idea-add %F)"), std::string::npos) << *add;
  for (const auto& [name, text] :
       {std::pair{"com.velquist.widget.desktop", *autostart}, std::pair{"com.velquist.widget-add.desktop", *add}}) {
    auto file = dir.path() / name;
    ASSERT_TRUE(write_desktop_entry(file, text));
    // The output goes to a file so that a failure can show what the validator said.
    std::string command = "desktop-file-validate '" + file.string() + "' >'" + (dir.path() / "out").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << name << ": " << read_file(dir.path() / "out").value();
  }
}

TEST(DesktopEntryFiles, RemovalDeletesOnlyOurOwnEntry) {
  test::TempDir dir;
  auto ours = dir.path() / "autostart" / "ours.desktop";
  // The autostart folder does not exist yet; writing the entry creates it.
  ASSERT_TRUE(write_desktop_entry(ours, *autostart_entry_text("/usr/bin/velquist", "Velquist")));
  EXPECT_TRUE(remove_desktop_entry(ours, EntryKind::FileManager));
  EXPECT_TRUE(fs::exists(ours)) << "not the file managers' entry";
  EXPECT_TRUE(remove_desktop_entry(ours, EntryKind::Autostart));
  EXPECT_FALSE(fs::exists(ours));
  EXPECT_TRUE(remove_desktop_entry(ours, EntryKind::Autostart)) << "a missing entry is fine";

  auto foreign = dir.path() / "foreign.desktop";
  std::ofstream(foreign) << "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n";
  // Leaving another program's entry alone counts as success, not as an error.
  EXPECT_TRUE(remove_desktop_entry(foreign, EntryKind::Autostart));
  EXPECT_TRUE(fs::exists(foreign));
}

}  // namespace
}  // namespace vq::platform
