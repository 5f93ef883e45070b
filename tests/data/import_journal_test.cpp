/*
 * Tests that an import is all or nothing across the database, the attachment files, the settings
 * and the boards. Seeded rows and files stand for the user's data, and small hand-built documents
 * play the archive. One test lets the database step refuse a document, one writes the staging
 * folder and journal by hand and restarts the program on them, and one imports the copy an earlier
 * import made. Each then compares file bytes and rows with what should have survived.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "base/files.hpp"
#include "base/record_json.hpp"
#include "data/backup_document.hpp"
#include "data/backup_import.hpp"
#include "data/backup_restore.hpp"
#include "data/import_journal.hpp"
#include "inspiration/board_store.hpp"
#include "settings/settings_store.hpp"
#include "support/app_fixture.hpp"
#include "support/temp_dir.hpp"
#include "support/write_file.hpp"
#include "support/zip_builder.hpp"

namespace vq {
// Named, not anonymous: the unity build compiles this file with others.
namespace import_journal_cases {

namespace fs = std::filesystem;

constexpr const char* kMine = "a0a0a0a0-0000-4000-8000-000000000001";
constexpr const char* kTheirs = "b0b0b0b0-0000-4000-8000-000000000001";
constexpr const char* kBoard = "c0c0c0c0-0000-4000-8000-000000000001";

// A missing file becomes a text no test writes, so a comparison fails with a readable message
// instead of calling value() on an error.
std::string text_of(const fs::path& p) {
  auto r = read_file(p);
  return r ? r.value() : "<missing>";
}

// An id is 36 characters long; skipping 24 leaves the last 12, which finish the attachment's id.
// For kMine that gives e0e0e0e0-0000-4000-8000-000000000001, the same id seed() stores. With a
// file name, an id under 24 characters would make substr throw. Without one the task gets an empty
// attachment list.
std::string task_json(const std::string& id, const std::string& file = "") {
  std::string att = file.empty() ? "[]"
                                 : R"([{"id":"e0e0e0e0-0000-4000-8000-)" + id.substr(24) + R"(","task_id":")" + id +
                                       R"(","kind":"image","name":"p.png","local_path":"assets/)" + id + "/" + file +
                                       R"(","position":0,"created_at":"c"}])";
  return R"({"id":")" + id + R"(","title":"t","note":"","is_completed":false,"remind_enabled":true,"priority":0,)"
         R"("category":"other","created_at":"c","attachments":)" + att + "}";
}

std::string document(const std::string& tasks) {
  return R"({"version":3,"app":"lumbrook","exported_at":"x","tasks":[)" + tasks + R"(],"folders":[],"settings":null})";
}

// The store as a user had it: one task with its picture.
void seed(test::AppFixture& fx) {
  fx.exec(std::string("INSERT INTO tasks (id, title, created_at) VALUES ('") + kMine + "', 'mine', 'c')");
  fx.exec(std::string("INSERT INTO task_attachment (id, task_id, kind, name, local_path, position, created_at) "
                      "VALUES ('e0e0e0e0-0000-4000-8000-000000000001', '") + kMine + "', 'image', 'p.png', 'assets/" +
          kMine + "/p.png', 0, 'c')");
  // The row's local_path is relative to the tasks folder, hence the extra tasks step here.
  test::write_file(fx.data_dir() / "tasks" / "assets" / kMine / "p.png", "my bytes");
}

// Holds only when the journal and the staging folder are both gone, as after a finished import and
// after a dropped one.
bool import_traces_gone(const fs::path& root) {
  return !fs::exists(root / "import-journal.json") && !fs::exists(import_staging_dir(root));
}

// The archive's own copy of a file the user has would replace it; the
// database step then refuses the document (a task id given twice): the
// user's bytes stay.
TEST(ImportStaging, ARefusedImportLeavesEveryFileAsItWas) {
  test::AppFixture fx;
  seed(fx);
  test::TempDir tmp;
  fs::path archive = tmp.path() / "b.zip";
  // kMine comes twice, first naming the picture the archive also carries and then without one, so
  // a user's file is at stake when the repeated id fails.
  test::write_zip(archive, {{"backup.json", document(task_json(kMine, "p.png") + "," + task_json(kMine))},
                            {std::string("tasks/assets/") + kMine + "/p.png", "their bytes"}});
  auto r = import_backup_from(fx.app(), archive);
  ASSERT_FALSE(r);
  EXPECT_EQ(text_of(fx.data_dir() / "tasks" / "assets" / kMine / "p.png"), "my bytes");
  EXPECT_EQ(fx.scalar("SELECT title FROM tasks"), "mine");
  EXPECT_TRUE(import_traces_gone(fx.data_dir()));
}

// What a kill leaves once the rows of an import are committed (or not yet):
// staged files, the journal and, when committed, its mark. The next start
// completes the first and drops the second.
TEST(ImportStaging, TheNextStartCompletesACommittedImportAndDropsAnOther) {
  for (bool was_committed : {true, false}) {
    SCOPED_TRACE(was_committed ? "committed" : "not committed");
    test::AppFixture fx;
    seed(fx);
    fs::path root = fx.data_dir();
    test::write_file(import_staging_dir(root) / "tasks" / "assets" / kTheirs / "n.png", "new bytes");
    // A staged copy cut off midway; it must go with the staging folder.
    test::write_file(import_staging_dir(root) / "tasks" / "assets" / kTheirs / "half.png.part", "cut");
    ImportJournal journal;
    journal.id = "journal-1";
    journal.aside = "orphaned-assets-test";
    AppSettings settings;
    settings.language = "de";
    journal.settings = settings_to_json_value(settings);
    Block block;
    block.id = "k1";
    block.w = block.h = 10;
    journal.boards = parse_json(inspiration_list_text({Inspiration{kBoard, "board", "c", "u", {}, {block}}})).value();
    ASSERT_TRUE(write_import_journal(root, journal));
    if (was_committed) {
      RestoreData data;
      data.doc = read_backup_file(document(task_json(kTheirs, "n.png"))).value();
      // Passing the journal's id puts the mark in the database along with the rows. Without this
      // step the journal stands alone, and the next start must treat the import as never having
      // happened.
      ASSERT_TRUE(fx.with_db([&](Database& db) { return restore_rows(db, data, journal.id); }));
    }

    fx.restart();

    EXPECT_TRUE(import_traces_gone(root));
    std::string language = to_compact(settings_to_json_value(fx.with_db([](Database& db) { return load_settings(db); }))
                                          .at("language"));
    std::lock_guard lock(board_store_lock());
    auto boards = load_inspiration_store(root / "inspiration").inspirations;
    if (was_committed) {
      EXPECT_EQ(text_of(root / "tasks" / "assets" / kTheirs / "n.png"), "new bytes");
      // The committed document holds only the task kTheirs, so kMine's folder belongs to no row
      // and is moved to the folder the journal named as aside.
      EXPECT_EQ(text_of(root / "backups" / "orphaned-assets-test" / kMine / "p.png"), "my bytes");
      EXPECT_EQ(language, "\"de\"");
      ASSERT_EQ(boards.size(), 1u);
      EXPECT_EQ(boards[0].iid, kBoard);
    } else {
      EXPECT_EQ(fx.scalar("SELECT title FROM tasks"), "mine");
      EXPECT_EQ(text_of(root / "tasks" / "assets" / kMine / "p.png"), "my bytes");
      EXPECT_FALSE(fs::exists(root / "tasks" / "assets" / kTheirs));
      EXPECT_NE(language, "\"de\"");
      EXPECT_TRUE(boards.empty());
    }
  }
}

// Undoing an import with its before-import copy brings the rows back and
// the files they name, which the import had moved aside.
TEST(ImportStaging, TheBeforeImportCopyBringsBackTheFilesItsRowsName) {
  test::AppFixture fx;
  seed(fx);
  test::TempDir tmp;
  fs::path doc = tmp.path() / "other.json";
  test::write_file(doc, document(task_json(kTheirs)));
  ASSERT_TRUE(import_backup_from(fx.app(), doc));
  // The import replaced the user's task, so its picture folder has left assets; without this check
  // the restore below could pass on a file that never moved.
  ASSERT_FALSE(fs::exists(fx.data_dir() / "tasks" / "assets" / kMine));

  fs::path before;
  // One import has run, so one copy can match, whatever order the iterator gives.
  for (const auto& e : fs::directory_iterator(fx.data_dir() / "backups"))
    if (e.path().filename().string().starts_with("before-import-")) before = e.path();
  ASSERT_FALSE(before.empty());
  auto undone = import_backup_from(fx.app(), before);
  ASSERT_TRUE(undone) << undone.error();
  EXPECT_EQ(fx.scalar("SELECT title FROM tasks"), "mine");
  EXPECT_EQ(text_of(fx.data_dir() / "tasks" / "assets" / kMine / "p.png"), "my bytes");
}

}  // namespace import_journal_cases
}  // namespace vq
