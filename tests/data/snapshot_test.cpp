/*
 * Tests the daily snapshot: what write_daily_snapshot puts into the backups folder, when it leaves
 * today's file alone and which older files it deletes. Tests fill the app through its commands or
 * drop placeholder files into the folder, run the writer, then read the file back with the backup
 * reader or compare the folder's names. Where a test expects a new file it adds a task first,
 * since an empty data set creates none.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

#include "base/files.hpp"
#include "data/daily_snapshot.hpp"
#include "support/app_fixture.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

// Every test starts with its own app and an existing backups folder, so files can be placed there
// before the first snapshot.
class Snapshots : public ::testing::Test {
 protected:
  void SetUp() override {
    backups = fx.data_dir() / "backups";
    fs::create_directories(backups);
  }

  // Built on snapshot_file_name and the current clock, so no test spells out today's date.
  fs::path today_file() { return backups / snapshot_file_name(std::chrono::system_clock::now()); }
  void touch(const std::string& name) { std::ofstream(backups / name) << "{}"; }
  // Sorted because directory iteration has no set order; folders are listed as well as files.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(backups)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // A daily series with one skipped day fills two tables, tasks and task_exceptions, so a snapshot
  // has both to carry.
  std::string add_series() {
    auto r =
        fx.call("create_task", {{"input", {{"title", "gym"}, {"due_date", "2024-07-01"}, {"repeat_type", "daily"}}}});
    EXPECT_TRUE(r.ok) << r.error();
    std::string id = r.value["id"];
    EXPECT_TRUE(fx.call("skip_occurrence", {{"id", id}, {"date", "2024-07-03"}}).ok);
    return id;
  }

  test::AppFixture fx;
  fs::path backups;
};

TEST_F(Snapshots, ASnapshotIsABackupDocumentThatReadsBack) {
  auto id = add_series();
  write_daily_snapshot(fx.app());
  auto text = read_file(today_file());
  ASSERT_TRUE(text.ok()) << text.error();
  // These 18 characters are the brace, a line break and the indented version line, which pins both
  // the number and the two-space layout.
  EXPECT_EQ(text->substr(0, 18), "{\n  \"version\": 2,\n");
  EXPECT_EQ(text->find("\"assets\""), std::string::npos);
  EXPECT_EQ(text->find("\"inspirations\""), std::string::npos);

  auto doc = read_backup_file(*text);
  ASSERT_TRUE(doc.ok()) << doc.error();
  EXPECT_TRUE(validate_backup(doc.value()).ok());
  ASSERT_EQ(doc->tasks.size(), 1u);
  EXPECT_EQ(doc->tasks[0].id, id);
  ASSERT_TRUE(doc->settings);
  // The skipped day survives a snapshot.
  ASSERT_TRUE(doc->exceptions);
  ASSERT_EQ(doc->exceptions->size(), 1u);
  EXPECT_EQ((*doc->exceptions)[0].date, "2024-07-03");
  EXPECT_TRUE((*doc->exceptions)[0].is_skipped);
}

TEST_F(Snapshots, NoTasksWritesNoNewFileButReplacesTodaysOne) {
  write_daily_snapshot(fx.app());
  EXPECT_FALSE(fs::exists(today_file()));

  // The placeholder {} holds no tasks, so an empty data set may replace it; the next test has the
  // opposite case.
  touch(today_file().filename().string());
  write_daily_snapshot(fx.app());
  auto doc = read_backup_file(read_file(today_file()).value());
  ASSERT_TRUE(doc.ok()) << doc.error();
  EXPECT_TRUE(doc->tasks.empty());
}

// A database emptied under the running program reads as an empty data set;
// the day's snapshot of what it held stays.
TEST_F(Snapshots, AnEmptyDataSetNeverReplacesTodaysSnapshotThatHoldsData) {
  auto id = add_series();
  write_daily_snapshot(fx.app());
  fx.exec("DELETE FROM task_exceptions; DELETE FROM tasks; DELETE FROM folders;");
  write_daily_snapshot(fx.app());
  auto doc = read_backup_file(read_file(today_file()).value());
  ASSERT_TRUE(doc.ok()) << doc.error();
  ASSERT_EQ(doc->tasks.size(), 1u);
  EXPECT_EQ(doc->tasks[0].id, id);
}

// A day's snapshot reads one task, exception and scene at a time; the file
// is still the whole document, byte for byte as written in one piece.
TEST_F(Snapshots, ScenesAreWrittenInPlaceOneAtATime) {
  auto series = add_series();
  // Attachments are read with each task: two, in position order, not insertion order.
  fx.exec(
      fmt::format("INSERT INTO task_attachment (id, task_id, kind, name, url, position, created_at) VALUES "
                  "('l2', '{0}', 'link', 'second', 'https://example.org/2', 1, '2024-07-01T08:00:00.000Z'), "
                  "('l1', '{0}', 'link', 'first', 'https://example.org/1', 0, '2024-07-01T08:00:00.000Z');",
                  series));
  // The first scene mixes non-ASCII text, escaped quotes and a control character, the second is
  // one long run that is not JSON, and the third is a bare object: each must come back as the same
  // string.
  const std::string scenes[] = {"{\"t\":\"中 \\\"q\\\" \x01 velquist-scene-\"}", std::string(200000, 'x'), "{}"};
  for (const auto& scene : scenes) {
    auto id = fx.call("canvas_create", {{"title", "c"}}).value["id"].get<std::string>();
    ASSERT_TRUE(fx.call("canvas_save_json", {{"id", id}, {"canvasJson", scene}}).ok);
  }
  write_daily_snapshot(fx.app());
  auto text = read_file(today_file()).value();
  auto doc = read_backup_file(text);
  ASSERT_TRUE(doc.ok()) << doc.error();
  // Given the file's own exported_at, since another time stamp would alone make the two texts
  // differ.
  auto whole = fx.app().state().with_db([&](Database& db) { return snapshot_document(db, doc->exported_at); });
  ASSERT_TRUE(whole.ok()) << whole.error();
  // Compared inside EXPECT_TRUE so that a failure does not print both texts, each over 200000
  // characters long.
  EXPECT_TRUE(text == write_backup_json(whole.value()).value()) << "the file differs from the whole document";
  ASSERT_EQ(doc->tasks.size(), 1u);
  ASSERT_EQ(doc->tasks[0].attachments.size(), 2u);
  EXPECT_EQ(doc->tasks[0].attachments[0].id, "l1");
  ASSERT_TRUE(doc->canvases && doc->canvases->size() == 3);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ((*doc->canvases)[i]["canvas_json"], scenes[i]) << i;
}

TEST_F(Snapshots, OnlyTheSevenGreatestSnapshotNamesRemain) {
  for (int day = 1; day <= 9; ++day) touch("snapshot-2024010" + std::to_string(day) + ".json");
  touch("snapshot-old.json");       // sorts after today's name: kept, not counted
  touch("Snapshot-20000101.json");  // not ours
  touch("snapshot-20000101.JSON");  // not ours
  touch("notes.txt");
  fs::create_directories(backups / "snapshot-19990101.json");  // a folder is never deleted
  add_series();
  write_daily_snapshot(fx.app());

  std::string today = today_file().filename().string();
  // Today's file and the six greatest dates before it, 20240109 down to 20240104, make seven, so
  // 20240103 to 20240101 are deleted.
  std::vector<std::string> expected{"Snapshot-20000101.json", "notes.txt",
                                    "snapshot-19990101.json", "snapshot-20000101.JSON",
                                    "snapshot-20240104.json", "snapshot-20240105.json",
                                    "snapshot-20240106.json", "snapshot-20240107.json",
                                    "snapshot-20240108.json", "snapshot-20240109.json",
                                    "snapshot-old.json",      today};
  // Byte order, as names() sorts: a capital S comes before a lowercase n or s.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names(), expected);
}

// Names a clock once set ahead left sort after today's: they neither push
// today's snapshot out nor count against the days kept before it.
TEST_F(Snapshots, NamesAheadOfTheClockPushNothingOut) {
  for (int day = 1; day <= 7; ++day) touch("snapshot-2099010" + std::to_string(day) + ".json");
  for (int day = 1; day <= 9; ++day) touch("snapshot-2024010" + std::to_string(day) + ".json");
  add_series();
  write_daily_snapshot(fx.app());

  auto kept = names();
  EXPECT_TRUE(fs::exists(today_file()));
  EXPECT_EQ(kept.size(), 7u + 7u) << "the seven ahead, today's and the six days before it";
  for (int day = 1; day <= 7; ++day)
    EXPECT_TRUE(fs::exists(backups / ("snapshot-2099010" + std::to_string(day) + ".json"))) << day;
  EXPECT_TRUE(fs::exists(backups / "snapshot-20240104.json"));
  EXPECT_FALSE(fs::exists(backups / "snapshot-20240103.json"));
}

TEST_F(Snapshots, AFailedWriteLeavesOlderSnapshotsAlone) {
  for (int day = 1; day <= 9; ++day) touch("snapshot-2024010" + std::to_string(day) + ".json");
  add_series();
  fs::create_directories(today_file() / "in-the-way");  // the written file cannot be put in place
  write_daily_snapshot(fx.app());
  // Nine dated files plus the folder at today's path make ten; pruning after the failed write
  // would have removed some of the nine.
  EXPECT_EQ(names().size(), 10u);
}

}  // namespace
