// Files handed over with "--idea-add" are filed by the host: folders refused,
// the library's selected idea or a new one, the library told once.
#include "inspiration/idea_hand_over.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "inspiration/idea_fixture.hpp"
#include "program/page_load.hpp"
#include "program/second_instance.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

class IdeaHandOver : public test::IdeaTest {
 protected:
  // The one "inspiration:external:added" of a hand-over, once its job is done.
  Json told_library() {
    // The predicate takes events anew at each pump, so they are gathered here. The loop below then
    // judges the whole hand-over, not just the last batch.
    std::vector<platform::RecordedEvent> seen;
    app.platform().pump_until([&] {
      for (auto& e : app.take_events()) seen.push_back(std::move(e));
      return std::any_of(seen.begin(), seen.end(),
                         [](const auto& e) { return e.event == "inspiration:external:added"; });
    });
    // Stays null until the event is met, which is how a second one is noticed. If none came, the
    // caller compares against null and fails.
    Json told;
    for (const auto& e : seen) {
      EXPECT_NE(e.event, "inspiration:external:files") << "the pages take no part";
      if (e.event != "inspiration:external:added") continue;
      EXPECT_EQ(e.target, "inspiration-main");
      EXPECT_TRUE(told.is_null()) << "told once";
      told = e.payload;
    }
    return told;
  }
  Json ideas() { return app.call("idea_list", {{"query", nullptr}}).value; }
};

}  // namespace

// A single file gives its name without the extension. Two or more give the language's batch
// wording followed by the time passed in. A name such as "<>", with no character fit for a title,
// falls back to the language's untitled wording.
TEST(HandedOverTitle, IsTheOneFilesNameOrABatchInTheHostsLanguage) {
  struct Case {
    UiLanguage language;
    std::vector<std::string> files;
    std::string title;
  };
  for (const auto& c : std::vector<Case>{
           {UiLanguage::English, {"/a/b/notes"}, "notes"},
           {UiLanguage::Chinese, {"/a/1.txt", "/a/2.txt"}, "批量素材 2026-01-02 03:04"},
           {UiLanguage::English, {"/a/1.txt", "/a/2.txt"}, "Batch of files 2026-01-02 03:04"},
           {UiLanguage::Korean, {"/a/1.txt", "/a/2.txt"}, "묶음 자료 2026-01-02 03:04"},
           {UiLanguage::German, {"/a/<>.txt"}, "Unbenannter Anhang"},
       })
    EXPECT_EQ(handed_over_title(c.language, c.files, "2026-01-02 03:04"), c.title) << c.files.front();
}

TEST_F(IdeaHandOver, FilesANewIdeaAndRefusesFolders) {
  auto file = source("handed.txt", "hi");
  fs::create_directories(sources / "folder");
  // Four paths go in and one is filed: the folder and the blank are dropped, and the file named
  // twice counts once.
  hand_over_idea_files(app.app(), {(sources / "folder").string(), "  ", file.string(), file.string()});
  EXPECT_EQ(told_library(), (Json{{"count", 1}}));
  auto list = ideas();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["title"], "handed");
  ASSERT_EQ(list[0]["attachments"].size(), 1u);
  EXPECT_EQ(list[0]["attachments"][0]["source_path"], file.string());
  // The page may read what was handed over, as what the user picked.
  EXPECT_TRUE(app.call("inspiration_read_file_base64", {{"path", file.string()}}).ok);

  // No event is due here, so the test pumps once instead of waiting in told_library.
  hand_over_idea_files(app.app(), {(sources / "folder").string(), " "});
  app.platform().pump();
  EXPECT_TRUE(app.take_events().empty()) << "nothing to file, nothing told";
  EXPECT_EQ(ideas().size(), 1u);
}

TEST_F(IdeaHandOver, GoesIntoTheIdeaSelectedInTheShowingLibraryOrTellsWhyNot) {
  auto idea = create_idea("chosen");
  // The window is opened and its page reported as loaded before the selection is, so the host has
  // a showing library whose idea can take the files.
  ASSERT_TRUE(app.call("inspiration_open_main").ok);
  app.platform().pump();
  on_page_loaded(app.app(), "inspiration-main", platform::PageLoad::Finished);
  ASSERT_TRUE(app.call("idea_report_selection", {{"id", idea}}).ok);
  app.take_events();

  hand_over_idea_files(app.app(), {source("b.txt").string(), source("a.txt").string()});
  EXPECT_EQ(told_library(), (Json{{"count", 2}}));
  auto list = ideas();
  ASSERT_EQ(list.size(), 1u);
  ASSERT_EQ(list[0]["attachments"].size(), 2u);
  EXPECT_EQ(list[0]["attachments"][0]["name"], "a.txt") << "in the order of their paths";

  // The idea now has 2 + 49 = 51 rows, with the links at positions 0 to 48, so two more files are
  // over the limit of 50 whether rows or positions are counted. The library is still told, with
  // count 0 and the reason.
  insert_links(idea, 49);
  hand_over_idea_files(app.app(), {source("c.txt").string(), source("d.txt").string()});
  EXPECT_EQ(told_library(), (Json{{"count", 0}, {"error", "附件总数超过上限 50"}}));
}

TEST_F(IdeaHandOver, ASecondLaunchHandsOverPathsResolvedInItsOwnFolder) {
  // Hidden first, so the checks below can tell that a hand-over does not bring the main window up.
  ASSERT_TRUE(app.platform().hide_window("main"));
  auto here = sources / "x";
  fs::create_directories(here);
  std::ofstream(here / "a.txt") << "a";
  source("c.txt");
  // Against the folder passed in, "./a.txt" is sources/x/a.txt and "../c.txt" is sources/c.txt.
  // Sorted by full path, c.txt comes before x/a.txt, the reverse of the command line.
  on_second_instance(app.app(), {"/usr/bin/velquist", "--idea-add", "./a.txt", "../c.txt"}, here.string());
  EXPECT_EQ(told_library(), (Json{{"count", 2}}));
  auto attachments = ideas()[0]["attachments"];
  ASSERT_EQ(attachments.size(), 2u);
  EXPECT_EQ(attachments[0]["source_path"], (sources / "c.txt").string());
  EXPECT_EQ(attachments[1]["source_path"], (here / "a.txt").string());
  EXPECT_FALSE(app.platform().window_state("main")->visible);

  on_second_instance(app.app(), {"velquist", "--idea-add", " ", ""}, here.string());
  EXPECT_FALSE(app.platform().window_state("main")->visible);
}
