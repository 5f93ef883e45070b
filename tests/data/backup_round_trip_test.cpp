#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>

#include "base/files.hpp"
#include "data/backup_archive.hpp"
#include "data/backup_export.hpp"
#include "inspiration/board_store.hpp"
#include "settings/settings_record.hpp"
#include "settings/settings_store.hpp"
#include "support/app_fixture.hpp"
#include "support/temp_dir.hpp"
#include "support/write_file.hpp"

namespace vq {
namespace {

namespace fs = std::filesystem;

// These ids also serve as folder names under `assets`, so a row and the files it owns must be
// built from the same constant.
constexpr const char* kTask = "aaaaaaaa-0000-4000-8000-000000000001";
constexpr const char* kSeries = "aaaaaaaa-0000-4000-8000-000000000002";
constexpr const char* kIdea = "bbbbbbbb-0000-4000-8000-000000000001";
constexpr const char* kCanvas = "dddddddd-0000-4000-8000-000000000001";
constexpr const char* kBoard = "ffffffff-0000-4000-8000-000000000001";

// Every row of every table the backup carries, as text.
std::map<std::string, std::string> tables(test::AppFixture& fx) {
  std::map<std::string, std::string> out;
  for (const char* table : {"tasks", "task_attachment", "task_exceptions", "folders", "inspiration",
                            "inspiration_attachment", "project_canvas"}) {
    // Builds the select expression from the table's own column list, so a new column is compared
    // without a change here. Columns `id` and `title` give `quote(id) || '|' || quote(title)`. The
    // quoting matters: a bare NULL would turn the whole joined row into NULL and `group_concat`
    // would drop it, while `quote` also keeps NULL apart from an empty text.
    std::string columns = fx.scalar(std::string("SELECT group_concat('quote(' || name || ')', ' || ''|'' || ') "
                                                "FROM pragma_table_info('") +
                                    table + "')");
    // Sorting the rendered rows makes the result independent of the order in which an import
    // inserts them.
    out[table] =
        fx.scalar("SELECT group_concat(r, char(10)) FROM (SELECT " + columns + " AS r FROM " + table + " ORDER BY 1)");
  }
  // Settings are compared as the loaded record, not as raw rows, so a difference in how they are
  // stored does not count, but a difference in what the app reads does.
  out["settings"] = to_compact(settings_to_json_value(fx.with_db([](Database& db) { return load_settings(db); })));
  return out;
}

// Maps each file's path relative to `root`, such as `tasks/assets/<id>/a.png`, to its bytes, so
// comparing two maps shows a missing, added, renamed or altered file alike.
std::map<std::string, std::string> files(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const char* area : {"tasks", "inspiration"}) {
    std::error_code ec;
    // With an error code the constructor gives an end iterator for a missing area instead of
    // throwing, so an absent folder simply adds nothing.
    for (auto it = fs::recursive_directory_iterator(root / area, ec); it != fs::recursive_directory_iterator(); ++it)
      if (it->is_regular_file())
        out[it->path().lexically_relative(root).generic_string()] = read_file(it->path()).value();
  }
  return out;
}

// The same two snapshot helpers run before the wipe and after the import. The wipe between them is
// what shows that the data came out of the archive and was not just left in place.
TEST(BackupRoundTrip, ExportWipeImportGivesTheSameStoresAndFiles) {
  test::AppFixture fx;
  // Folder 1 sits under folder 2, made later: restored in document order it
  // would name a parent that does not exist yet.
  fx.exec(
      "INSERT INTO folders (id, name, category, parent_id, sort_order, created_at) VALUES "
      "(2, 'newer parent', 'work', NULL, 1, '2026-01-02'), (3, 'top', 'personal', NULL, 0, '2026-01-01')");
  fx.exec(
      "INSERT INTO folders (id, name, category, parent_id, sort_order, created_at) VALUES "
      "(4, 'older child', 'work', 2, 0, '2026-01-03')");
  // Gives the chain 2, 4, 3 from the top down. Folder 3 now names a parent with a higher id that
  // was inserted after it, so restoring in id order would reach 3 before 4 exists. It has to be an
  // update, since 4 is not there when 3 is inserted.
  fx.exec("UPDATE folders SET parent_id = 4 WHERE id = 3");
  fx.exec(std::string("INSERT INTO tasks (id, title, note, due_date, due_time, remind_times, priority, category, "
                      "folder_id, created_at) VALUES ('") +
          kTask +
          "', 'with files', 'n', '2026-02-01', '09:00', '09:00,09:15', 2, 'work', 4, '2026-01-05T10:00:00+08:00')");
  fx.exec(std::string("INSERT INTO tasks (id, title, due_date, repeat_type, repeat_weekdays, category, created_at) "
                      "VALUES ('") +
          kSeries + "', 'series', '2026-01-01', 'weekly', '1,3', 'personal', '2026-01-06')");
  // One exception leaves `title` and `moved_to` NULL and the other fills them, so both forms have
  // to come back as they were.
  fx.exec(std::string("INSERT INTO task_exceptions (task_id, date, is_done, is_skipped, title, moved_to) VALUES ('") +
          kSeries + "', '2026-01-05', 1, 0, NULL, NULL), ('" + kSeries +
          "', '2026-01-07', 0, 0, 'moved', '2026-01-08')");
  std::string copy = std::string("assets/") + kTask + "/c0ffee00-0000-4000-8000-000000000000.png";
  fx.exec(std::string("INSERT INTO task_attachment (id, task_id, kind, name, local_path, position, created_at) VALUES "
                      "('cccccccc-0000-4000-8000-000000000001', '") +
          kTask + "', 'image', 'pic.png', '" + copy + "', 0, 't'), ('cccccccc-0000-4000-8000-000000000002', '" + kTask +
          "', 'link', 'site', NULL, 1, 't')");
  // The link attachment has a URL and a NULL `local_path`, so it is restored as a row with no file
  // behind it.
  fx.exec("UPDATE task_attachment SET url = 'https://example.com' WHERE kind = 'link'");
  // The length is given because the text holds a NUL after its fourth byte: built from the pointer
  // alone, the string would stop there and the test would no longer cover binary content.
  test::write_file(fx.data_dir() / "tasks" / copy, std::string("\x89PNG\0bytes", 10));

  std::string idea_copy = std::string("assets/") + kIdea + "/d00d0000-0000-4000-8000-000000000000.txt";
  fx.exec(std::string("INSERT INTO inspiration (id, title, content, tags, created_at, updated_at) VALUES ('") + kIdea +
          "', 'idea', 'body', '[\"a\",\"b\"]', '2026-01-01', '2026-01-02')");
  fx.exec(std::string("INSERT INTO inspiration_attachment (id, idea_id, kind, name, local_path, position, created_at) "
                      "VALUES ('eeeeeeee-0000-4000-8000-000000000001', '") +
          kIdea + "', 'file', 'notes.txt', '" + idea_copy + "', 0, 't')");
  test::write_file(fx.data_dir() / "inspiration" / idea_copy, "idea file");

  // A canvas with a picture in its own folder and a file element naming a
  // file elsewhere on the disk; a board with an image block.
  test::TempDir elsewhere;
  test::write_file(elsewhere.path() / "report.pdf", "pdf bytes");
  std::string scene = std::string(R"({"elements":[{"id":"el-1","type":"image","fileId":"assets/)") + kCanvas +
                      R"(/pic.png"},{"id":"el-2","customData":{"kind":"file","path":")" +
                      (elsewhere.path() / "report.pdf").string() + R"("}}]})";
  fx.exec(std::string("INSERT INTO project_canvas (id, title, created_at, updated_at, canvas_json) VALUES ('") +
          kCanvas + "', 'board', '2026-01-01', '2026-01-02', '" + scene + "')");
  // Canvas and board pictures share `inspiration/assets` with the ideas' files, told apart by the
  // owner's id as the folder name.
  test::write_file(fx.data_dir() / "inspiration" / "assets" / kCanvas / "pic.png", "canvas picture");
  fs::path block_file = fx.data_dir() / "inspiration" / "assets" / kBoard / "img.png";
  test::write_file(block_file, "board picture");
  {
    Block image;
    image.id = "block-1";
    image.kind = BlockKind::Image;
    image.w = image.h = 100;
    // A block records an absolute path, unlike the relative `local_path` of the attachment rows.
    // The import goes back into the same data folder, so the same path is valid again afterwards.
    image.path = block_file.string();
    Inspiration board{kBoard, "old board", "2026-01-01", "2026-01-02", {}, {image}};
    // The lock covers the save and is released at the end of this scope, before the app calls that
    // follow.
    std::lock_guard lock(board_store_lock());
    ASSERT_TRUE(save_inspiration_store(fx.data_dir() / "inspiration", InspirationStore{1, {board}}));
  }

  // The patch mixes text, a number, a flag and a list, so each kind of value has to survive the
  // trip.
  ASSERT_TRUE(fx.call("update_settings", Json{{"patch",
                                               {{"dock", "left"},
                                                {"opacity", 0.5},
                                                {"language", "de"},
                                                {"dnd_enabled", true},
                                                {"dnd_start", "21:00"},
                                                {"focus_categories", {"work"}}}}})
                  .ok);

  // Both snapshots must be taken after the last change to the data and before the export, or they
  // would not describe what the archive holds.
  auto rows_before = tables(fx);
  auto files_before = files(fx.data_dir());
  test::TempDir out;
  fs::path archive = out.path() / "backup.zip";
  fx.platform().queue_dialog_answer(std::vector<fs::path>{archive});
  auto exported = fx.call("backup_export");
  ASSERT_TRUE(exported.ok);
  // There are two levels of result: the outer `ok` says that the call was answered, the inner one
  // whether the export succeeded. A cancelled or failed export still has a true outer `ok`, so
  // both are checked.
  ASSERT_EQ(exported.value.at("ok"), true) << exported.value.dump();

  // Wiped: rows, files and settings.
  fx.exec(
      "DELETE FROM tasks; DELETE FROM task_attachment; DELETE FROM task_exceptions; DELETE FROM folders; "
      "DELETE FROM inspiration; DELETE FROM inspiration_attachment; DELETE FROM project_canvas; "
      "DELETE FROM settings");
  fs::remove_all(fx.data_dir() / "tasks");
  fs::remove_all(fx.data_dir() / "inspiration");
  // Drains the events raised so far, so that the names read at the end come from the import.
  fx.take_events();

  fx.platform().queue_dialog_answer(std::vector<fs::path>{archive});
  auto imported = fx.call("backup_import");
  ASSERT_TRUE(imported.ok);
  // Compares the whole value, so an extra key beside `ok` would fail here too.
  ASSERT_EQ(imported.value, Json({{"ok", true}})) << imported.value.dump();

  EXPECT_EQ(tables(fx), rows_before);
  // The file the canvas names outside the data folder was not packed: its
  // path came back as text only.
  auto files_after = files(fx.data_dir());
  EXPECT_EQ(files_after, files_before);
  auto events = fx.take_event_names();
  // Looks for each name anywhere in the list: neither the order nor further events matter.
  for (const char* e : {"tasks:updated", "folders:updated", "inspiration:store:changed", "settings:changed"})
    EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
}

TEST(BackupRoundTrip, SafetySnapshotHasItsOwnNameAndUnownedFoldersAreMovedAside) {
  test::AppFixture fx;
  fx.exec(std::string("INSERT INTO tasks (id, title, created_at) VALUES ('") + kTask + "', 'before', 't')");
  // No row has this id, which makes the folder unowned. The import must move it under `backups`
  // with its content whole, not delete it.
  test::write_file(fx.data_dir() / "tasks" / "assets" / "ffffffff-0000-4000-8000-000000000009" / "lost.png", "keep me");
  test::TempDir tmp;
  fs::path doc = tmp.path() / "snap.json";
  // A bare JSON document is imported here in place of a zip. Its empty lists replace the existing
  // rows, which is why the task count is 0 at the end.
  test::write_file(doc, R"({"version":2,"app":"lumbrook","exported_at":"x","tasks":[],"folders":[],"settings":null})");
  fx.platform().queue_dialog_answer(std::vector<fs::path>{doc});
  ASSERT_EQ(fx.call("backup_import").value, Json({{"ok", true}}));

  std::vector<fs::path> safety, aside;
  // The search is recursive and goes by file name, so the test does not depend on where under
  // `backups` the folder ends up.
  for (const auto& e : fs::recursive_directory_iterator(fx.data_dir() / "backups")) {
    std::string name = e.path().filename().string();
    if (name.starts_with("before-import-")) safety.push_back(e.path());
    if (name == "lost.png") aside.push_back(e.path());
  }
  // Has to be an assertion that stops the test, since the next line reads the first element.
  ASSERT_EQ(safety.size(), 1u);
  std::string kept = read_file(safety[0]).value();
  // `before` is the title of the task that the import removes. It is sought in the snapshot's
  // content, so the `before-import-` in the file name cannot satisfy the check.
  EXPECT_NE(kept.find("before"), std::string::npos);
  EXPECT_NE(kept.find("\"inspirations\""), std::string::npos) << "the board store, which an import may replace";
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(read_file(aside[0]).value(), "keep me");
  EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM tasks"), "0");
}

TEST(BackupExport, AFailedExportLeavesTheEarlierFileAlone) {
  test::TempDir tmp;
  fs::path target = tmp.path() / "backup.zip";
  test::write_file(target, "earlier archive");
  // `gone.png` is never created, so packing fails on that entry. The error must begin the reason
  // with the entry's name in the archive, and neither a changed target nor a `.tmp` file beside it
  // may remain.
  auto s = write_backup_zip(target, "{}", {{tmp.path() / "gone.png", "tasks/assets/x/gone.png"}});
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("tasks/assets/x/gone.png: "), std::string::npos) << s.error();
  EXPECT_EQ(read_file(target).value(), "earlier archive");
  EXPECT_FALSE(fs::exists(tmp.path() / "backup.zip.tmp"));
}

TEST(BackupExport, CancelledDialogWritesNothing) {
  test::AppFixture fx;
  // No dialog answer is queued, which the export takes as a cancel.
  auto r = fx.call("backup_export");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(to_compact(r.value), R"({"ok":false,"error":"canceled"})");
}

}  // namespace
}  // namespace vq

namespace vq {
// Named, not anonymous: the unity build compiles this file with others.
namespace export_cases {

namespace fs = std::filesystem;

// Declared again with other values: inside `export_cases` these names hide the ones of the
// anonymous namespace above.
constexpr const char* kTask = "a1a1a1a1-0000-4000-8000-000000000001";
constexpr const char* kIdea = "b1b1b1b1-0000-4000-8000-000000000001";
constexpr const char* kCanvas = "c1c1c1c1-0000-4000-8000-000000000001";
constexpr const char* kBoard = "d1d1d1d1-0000-4000-8000-000000000001";

// A board with one image block at `path`.
void save_image_board(test::AppFixture& fx, const std::string& path) {
  Block image;
  image.id = "block-1";
  image.kind = BlockKind::Image;
  image.w = image.h = 10;
  image.path = path;
  std::lock_guard lock(board_store_lock());
  // A failed assertion returns from this helper only; the calling test records the failure and
  // carries on.
  ASSERT_TRUE(save_inspiration_store(fx.data_dir() / "inspiration",
                                     InspirationStore{1, {Inspiration{kBoard, "b", "c", "u", {}, {image}}}}));
}

// One row per owner, each naming a file in its own folder of the archive:
// a task's and an idea's attachment, a canvas element, a board block.
void add_one_file_per_owner(test::AppFixture& fx) {
  // Writes rows and the board store but none of the files they name. The caller decides what lies
  // at each `f.png`: a plain file, a file behind a link, or a FIFO.
  fx.exec(std::string("INSERT INTO tasks (id, title, created_at) VALUES ('") + kTask + "', 't', 'c')");
  fx.exec(std::string("INSERT INTO task_attachment (id, task_id, kind, name, local_path, position, created_at) "
                      "VALUES ('e1e1e1e1-0000-4000-8000-000000000011', '") +
          kTask + "', 'file', 'f', 'assets/" + kTask + "/f.png', 0, 'c')");
  fx.exec(std::string("INSERT INTO inspiration (id, title, content, tags, created_at, updated_at) VALUES ('") + kIdea +
          "', 'i', '', '[]', 'c', 'u')");
  fx.exec(std::string("INSERT INTO inspiration_attachment (id, idea_id, kind, name, local_path, position, "
                      "created_at) VALUES ('e1e1e1e1-0000-4000-8000-000000000012', '") +
          kIdea + "', 'file', 'f', 'assets/" + kIdea + "/f.png', 0, 'c')");
  fx.exec(std::string("INSERT INTO project_canvas (id, title, created_at, updated_at, canvas_json) VALUES ('") +
          kCanvas + R"(', 'c', 'c', 'u', '{"elements":[{"id":"el-1","customData":{"kind":"file","path":"assets/)" +
          kCanvas + R"(/f.png"}}]}'))");
  // The board's path is absolute while the three before it are relative to their area, so both
  // forms are covered.
  save_image_board(fx, (fx.data_dir() / "inspiration" / "assets" / kBoard / "f.png").string());
}

// An export of `fx`: its document and the bytes of every file it packs.
struct Exported {
  std::string document;
  std::vector<std::string> files;
};
// Exports, reads the archive back, unpacks it and collects the bytes. The files come in directory
// order, which is unspecified, so a caller that compares several must sort them first. The checks
// are `EXPECT` ones because a function that returns a value cannot use `ASSERT`.
Exported export_of(test::AppFixture& fx) {
  test::TempDir out;
  fs::path archive = out.path() / "backup.zip";
  EXPECT_TRUE(export_backup_to(fx.app(), archive));
  auto contents = read_backup_zip(archive);
  EXPECT_TRUE(contents) << contents.error();
  // The failed check above does not stop the function, so this return keeps the missing contents
  // from being used.
  if (!contents) return {};
  // Unpacks into a subfolder so that the walk below does not count `backup.zip` itself.
  fs::create_directories(out.path() / "x");
  EXPECT_TRUE(extract_backup_entries(archive, out.path() / "x", contents->entries));
  Exported exported{contents->document, {}};
  for (const auto& e : fs::recursive_directory_iterator(out.path() / "x"))
    if (e.is_regular_file()) exported.files.push_back(read_file(e.path()).value());
  return exported;
}

// A write's temporary file in a canvas's folder is none of its pictures:
// neither one a kill left nor one still being written is packed; a name
// merely like one is.
TEST(BackupExport, PacksNoTemporaryFile) {
  test::AppFixture fx;
  fs::path folder = fx.data_dir() / "inspiration" / "assets" / kCanvas;
  test::write_file(folder / "picture.png", "picture");
  // Has the number pattern in the middle but ends in `.txt`, so it counts as an ordinary file.
  test::write_file(folder / "notes.1-2.tmp.txt", "notes");
  for (const char* name : {"picture.png.2147483646-0.tmp", "picture.png.1-7.tmp"})
    test::write_file(folder / name, "cut short");
  // Carries this process's own id, so it looks like a write whose process is still running.
  test::write_file(folder / ("picture.png." + std::to_string(::getpid()) + "-3.tmp"), "being written");
  // The canvas has no elements, so its pictures are packed for lying in its folder, not because an
  // element names them.
  fx.exec(std::string("INSERT INTO project_canvas (id, title, created_at, updated_at, canvas_json) VALUES ('") +
          kCanvas + "', 'c', 'c', 'u', '{\"elements\":[]}')");

  auto exported = export_of(fx);
  std::sort(exported.files.begin(), exported.files.end());
  EXPECT_EQ(exported.files, (std::vector<std::string>{"notes", "picture"}));
}

// Paths an imported archive could have recorded, each naming a private file
// outside the data folder (directly or through a link inside an asset
// folder): the export keeps them as text and packs none of their bytes,
// while the data folder's own copies are packed.
TEST(BackupExport, PacksOnlyFilesOfTheDataFoldersOwnArchives) {
  test::AppFixture fx;
  test::TempDir home;
  fs::path secret = home.path() / "id_ed25519";
  test::write_file(secret, "PRIVATE KEY");
  std::string s = secret.string();

  fs::path own = fx.data_dir() / "tasks" / "assets" / kTask / "own.png";
  test::write_file(own, "own bytes");
  fs::create_directories(fx.data_dir() / "inspiration" / "assets" / kCanvas);
  // The recorded path `assets/<task>/link.png` looks like one of the data folder's own; the file
  // proves to be outside only once the link is resolved.
  fs::create_symlink(secret, fx.data_dir() / "tasks" / "assets" / kTask / "link.png");
  fx.exec(std::string("INSERT INTO tasks (id, title, created_at) VALUES ('") + kTask + "', 't', 'c')");
  // Three cases in one insert: a `source_path` with no local copy, a local copy that is a link,
  // and a real local copy. The last one alone may be packed.
  fx.exec(std::string("INSERT INTO task_attachment (id, task_id, kind, name, local_path, source_path, position, "
                      "created_at) VALUES ('e1e1e1e1-0000-4000-8000-000000000001', '") +
          kTask + "', 'file', 'key', NULL, '" + s + "', 0, 'c'), ('e1e1e1e1-0000-4000-8000-000000000002', '" + kTask +
          "', 'image', 'link', 'assets/" + kTask +
          "/link.png', NULL, 1, 'c'), "
          "('e1e1e1e1-0000-4000-8000-000000000003', '" +
          kTask + "', 'image', 'own', 'assets/" + kTask + "/own.png', NULL, 2, 'c')");
  fx.exec(std::string("INSERT INTO inspiration (id, title, content, tags, created_at, updated_at) VALUES ('") + kIdea +
          "', 'i', '', '[]', 'c', 'u')");
  fx.exec(std::string("INSERT INTO inspiration_attachment (id, idea_id, kind, name, source_path, position, "
                      "created_at) VALUES ('e1e1e1e1-0000-4000-8000-000000000004', '") +
          kIdea + "', 'file', 'key', '" + s + "', 0, 'c')");
  fx.exec(std::string("INSERT INTO project_canvas (id, title, created_at, updated_at, canvas_json) VALUES ('") +
          kCanvas + R"(', 'c', 'c', 'u', '{"elements":[{"id":"el-1","customData":{"kind":"file","path":")" + s +
          R"("}}]}'))");
  save_image_board(fx, s);

  auto exported = export_of(fx);
  EXPECT_EQ(exported.files, std::vector<std::string>{"own bytes"});
  // The document is searched as well, since the bytes could leave inside the JSON without being a
  // packed file.
  EXPECT_EQ(exported.document.find("PRIVATE KEY"), std::string::npos);
  EXPECT_NE(exported.document.find(s), std::string::npos) << "the recorded paths stay as text";
}

// A link in the archive's place, or in an owner's folder's place, leads out
// of the data folder: no owner's export follows it. The same files in the
// data folder itself are packed, one for each owner.
TEST(BackupExport, FollowsNoLinkOutOfTheArchives) {
  // `Nothing` is the control: its four packed files show that the zeros of the other two cases
  // come from the links and not from a faulty setup.
  enum class Linked { Nothing, OwnerFolders, Archives };
  const std::pair<const char*, std::vector<const char*>> areas[] = {{"tasks", {kTask}},
                                                                    {"inspiration", {kIdea, kCanvas, kBoard}}};
  for (Linked linked : {Linked::Nothing, Linked::OwnerFolders, Linked::Archives}) {
    test::AppFixture fx;
    test::TempDir outside;
    add_one_file_per_owner(fx);
    // `place` becomes a link to a new folder outside of the same name.
    auto link_out = [&](const fs::path& place) {
      fs::path target = outside.path() / place.filename();
      fs::create_directories(target);
      // The old entry has to go first, as a link cannot be created over an existing path. The
      // parent is then created because nothing may have made `assets` yet.
      fs::remove_all(place);
      fs::create_directories(place.parent_path());
      fs::create_directory_symlink(target, place);
    };
    for (const auto& [area, owners] : areas) {
      fs::path assets = fx.data_dir() / area / "assets";
      // Links are made before the file is written, so the write below passes through them. The
      // path stays the same in all three cases and only the place where the bytes land differs.
      if (linked == Linked::Archives) link_out(assets);
      for (const char* owner : owners) {
        if (linked == Linked::OwnerFolders) link_out(assets / owner);
        test::write_file(assets / owner / "f.png", "bytes");
      }
    }
    // Four is one task plus an idea, a canvas and a board. The export itself must still succeed
    // with links present, as `export_of` checks; the linked files are left out without an error.
    EXPECT_EQ(export_of(fx).files.size(), linked == Linked::Nothing ? 4u : 0u) << static_cast<int>(linked);
  }
}

// An archived copy that is no file (a FIFO put in its place) fails the
// export by its entry: skipping it would answer ok for an incomplete backup.
TEST(BackupExport, AnAttachmentThatIsNoFileFailsTheExport) {
  test::AppFixture fx;
  // Only the task's path gets something on disk below. The other rows name files that do not
  // exist, yet the error expected is the one for the task's entry.
  add_one_file_per_owner(fx);
  fs::path fifo = fx.data_dir() / "tasks" / "assets" / kTask / "f.png";
  fs::create_directories(fifo.parent_path());
  // Opening a FIFO for reading normally blocks until a writer appears, so the export has to check
  // the file's type before it opens it, or this test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  test::TempDir out;
  fs::path archive = out.path() / "backup.zip";
  fx.platform().queue_dialog_answer(std::vector<fs::path>{archive});
  auto r = fx.call("backup_export");
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value.at("ok"), false);
  // `value` with a default gives an empty text if there is no error key, so the comparison fails
  // with a message instead of throwing.
  EXPECT_EQ(r.value.value("error", ""), std::string("tasks/assets/") + kTask + "/f.png: not a regular file");
  EXPECT_FALSE(fs::exists(archive));
}
}  // namespace export_cases
}  // namespace vq
