/*
 * Drives the backup_import and backup_export commands through an app fixture and checks what they
 * may and may not overwrite. A test puts boards or settings into the fixture, queues the path the
 * file dialog will answer with, calls the command, then reads the stores back directly. Boards are
 * read and written under the board store lock, while settings go through the database. The cases
 * cover an unreadable board store, an empty board list and archived settings that name no widget
 * place.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "base/files.hpp"
#include "inspiration/board_store.hpp"
#include "settings/settings_record.hpp"
#include "settings/settings_store.hpp"
#include "support/app_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vq {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSafetyBoard = "33333333-3333-4333-8333-333333333333";

// Extra text is spliced in straight after the folders array and before the closing brace, so it
// must start with a comma and hold complete members.
std::string document_with(const std::string& extra) {
  return R"({"version":3,"app":"lumbrook","exported_at":"2026-01-01T00:00:00+00:00","tasks":[],"folders":[])" + extra +
         "}";
}

// The dialog answer has to be queued before the call, which takes its file from there. Two kinds
// of failure become an error here: the call itself failing, and a call that succeeds but replies
// with an ok that is not true.
Status import_document(test::AppFixture& fx, const test::TempDir& tmp, const std::string& text) {
  fs::path doc = tmp.path() / "backup.json";
  std::ofstream(doc, std::ios::trunc) << text;
  fx.platform().queue_dialog_answer(std::vector<fs::path>{doc});
  auto r = fx.call("backup_import");
  if (!r.ok) return err(r.error());
  if (r.value.at("ok") != true) return err(r.value.dump());
  return {};
}

size_t board_count(test::AppFixture& fx) {
  std::lock_guard lock(board_store_lock());
  return load_inspiration_store(fx.data_dir() / "inspiration").inspirations.size();
}

void save_one_board(test::AppFixture& fx) {
  std::lock_guard lock(board_store_lock());
  Inspiration board{kSafetyBoard, "board", "2026-01-01", "2026-01-02", {}, {}};
  ASSERT_TRUE(save_inspiration_store(fx.data_dir() / "inspiration", InspirationStore{1, {board}}));
}

// A store that cannot be read is no empty store: the export says why and
// writes no archive whose empty board list would wipe the boards later.
TEST(BackupBoards, ExportRefusesABoardStoreItCannotRead) {
  test::AppFixture fx;
  fs::create_directories(fx.data_dir() / "inspiration");
  // Cut off inside the first board, so the file exists but does not parse.
  std::ofstream(fx.data_dir() / "inspiration" / "inspirations.json") << "{\"version\":1,\"inspirations\":[{";
  test::TempDir out;
  fs::path archive = out.path() / "backup.zip";
  fx.platform().queue_dialog_answer(std::vector<fs::path>{archive});
  auto r = fx.call("backup_export");
  // The refusal travels inside a successful reply: the call is ok, and its value carries ok false
  // with the reason.
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value.at("ok"), false);
  EXPECT_TRUE(r.value.value("error", "").starts_with("灵感库读取失败，未导出: ")) << r.value.dump();
  EXPECT_FALSE(fs::exists(archive));
}

TEST(BackupBoards, AnEmptyBoardListKeepsTheBoardsAListWithBoardsReplacesThem) {
  test::AppFixture fx;
  test::TempDir tmp;
  save_one_board(fx);
  ASSERT_TRUE(import_document(fx, tmp, document_with(R"(,"settings":null,"inspirations":[])")));
  EXPECT_EQ(board_count(fx), 1u);

  std::string two = std::string(R"([{"iid":"44444444-4444-4444-8444-444444444444","title":"a",)") +
                    R"("created_at":"x","updated_at":"x","blocks":[]},)" +
                    R"({"iid":"55555555-5555-4555-8555-555555555555","title":"b",)" +
                    R"("created_at":"x","updated_at":"x","blocks":[]}])";
  ASSERT_TRUE(import_document(fx, tmp, document_with(R"(,"settings":null,"inspirations":)" + two)));
  EXPECT_EQ(board_count(fx), 2u);
}

// The widget stands where the archive's settings put it, or stays where it
// stood when they name no place; a changed dock side must not reset it.
TEST(BackupSettings, TheWidgetKeepsTheArchivesPlaceOrItsOwn) {
  struct Case {
    const char* what;
    std::string dock;
    double x, y;
    std::string edge;
    double want_x, want_y;
    std::string want_edge;
  };
  // A place of -1, -1 with no edge names no place, so the 300, 400 stored beforehand must remain.
  // With an edge, -1 is part of a real place: -1, 0 parked left comes back unchanged.
  for (const auto& c : std::vector<Case>{
           {"other side, with a place", "left", 100, 200, "none", 100, 200, "none"},
           {"same side, no place", "right", -1, -1, "none", 300, 400, "none"},
           {"other side, no place", "left", -1, -1, "none", 300, 400, "none"},
           {"parked at the left edge, at the top", "right", -1, 0, "left", -1, 0, "left"},
           {"parked at the right edge, at the top", "right", -1, 0, "right", -1, 0, "right"},
           {"parked at the right edge, lower", "left", -1, 250, "right", -1, 250, "right"},
           // The widget parks only at a side: an archive's "top" loads as not parked, and
           // the widget stands at the archive's place.
           {"an edge it cannot park at", "left", 500, 0, "top", 500, 0, "none"},
       }) {
    test::AppFixture fx;
    test::TempDir tmp;
    auto placed = fx.with_db([](Database& db) {
      return write_settings_patch(db, Json{{"pos_x", 300.0}, {"pos_y", 400.0}});
    });
    ASSERT_TRUE(placed.ok()) << placed.error();
    AppSettings restored;
    restored.dock = c.dock;
    restored.pos_x = c.x;
    restored.pos_y = c.y;
    restored.parked_edge = c.edge;
    // Checked beside the place, to show that the archive's other settings were applied even where
    // the widget keeps its own place.
    restored.opacity = 0.5;
    ASSERT_TRUE(
        import_document(fx, tmp, document_with(",\"settings\":" + to_compact(settings_to_json_value(restored)))))
        << c.what;
    AppSettings now = fx.with_db([](Database& db) { return load_settings(db); });
    EXPECT_EQ(now.dock, c.dock) << c.what;
    EXPECT_EQ(now.opacity, 0.5) << c.what;
    EXPECT_EQ(now.pos_x, c.want_x) << c.what;
    EXPECT_EQ(now.pos_y, c.want_y) << c.what;
    EXPECT_EQ(now.parked_edge, c.want_edge) << c.what;
  }
}

}  // namespace
}  // namespace vq
