/*
 * Runs backup import from end to end: documents are built as JSON text, placed bare or in a zip,
 * given to import_backup_from on a fresh app fixture, and judged by the error text, the database
 * rows and the files on disk. The first group covers refusals and where restored files end up. The
 * second covers the staging folder, the journal and the before-import copies, with a restart in
 * place of the start after a kill. The last watches which file names are flushed to disk. Helpers
 * such as document exist in two of the namespaces and take different text, so a test must use the
 * one of its own group.
 */
#include "data/backup_import.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <set>

#include "base/files.hpp"
#include "base/record_json.hpp"
#include "data/backup_archive.hpp"
#include "data/backup_restore.hpp"
#include "data/daily_snapshot.hpp"
#include "data/import_journal.hpp"
#include "inspiration/board_store.hpp"
#include "settings/settings_store.hpp"
#include "support/app_fixture.hpp"
#include "support/temp_dir.hpp"
#include "support/write_file.hpp"
#include "support/zip_builder.hpp"

namespace vq {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTaskId = "11111111-1111-4111-8111-111111111111";
constexpr const char* kAttId = "22222222-2222-4222-8222-222222222222";

// Takes tasks as a complete JSON array. The extra text is pasted in just before the closing brace,
// so it has to begin with a comma, as in ,"canvases":[...]; without one the whole document would
// fail to parse and a test would see the wrong refusal.
std::string document(const std::string& tasks, const std::string& extra = "") {
  return R"({"version":3,"app":"lumbrook","exported_at":"2026-01-01T00:00:00+00:00","tasks":)" + tasks +
         R"(,"folders":[],"settings":null)" + extra + "}";
}

// Returns an array with one task, not a bare object, ready for document(). An empty local_path
// means no attachment at all. Neither argument is escaped, which lets a case pass "../../evil" as
// it stands but rules out quotes and backslashes in them.
std::string one_task(const std::string& id = kTaskId, const std::string& local_path = "") {
  std::string att = local_path.empty() ? "[]"
                                       : std::string(R"([{"id":")") + kAttId + R"(","task_id":")" + id +
                                             R"(","kind":"image","name":"a.png","local_path":")" + local_path +
                                             R"(","position":0,"created_at":"2026-01-01T00:00:00+00:00"}])";
  return std::string(R"([{"id":")") + id +
         R"(","title":"restored","note":"","is_completed":false,"remind_enabled":true,"priority":0,)"
         R"("category":"other","created_at":"2026-01-01T00:00:00+00:00","attachments":)" +
         att + "}]";
}

// Lists folders as well as files, relative to root, so even an empty folder left by a refused
// import changes the result. Sorting is needed because directory iteration has no fixed order and
// callers compare whole lists. A root that cannot be opened gives an empty list, through the error
// code.
std::vector<std::string> files_under(const fs::path& root) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
    std::string name = it->path().lexically_relative(root).generic_string();
    if (name.find("snapshot-") == std::string::npos) out.push_back(name);  // the start-up thread's
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The limits come last so that a case can write {} for the default ones and name its own just
// where a cap is what it tries.
struct HostileCase {
  const char* what;
  std::vector<test::ZipEntry> entries;
  ArchiveLimits limits;
};

// Each archive is refused as a whole: nothing lands beside the data folder or
// in it, and the stored task stays. Entries that lead out of the folder
// (parent steps, absolute names, drives, links) are in
// tests/program/hostile_inputs_test.cpp, through the import command.
TEST(BackupImport, HostileArchivesAreRefusedBeforeAnythingIsWritten) {
  const std::string asset = std::string("tasks/assets/") + kTaskId + "/";
  const std::string good_doc = document(one_task());
  // The three cases with limits each pass one cap: 4096 bytes of content against 1024, three
  // entries against 2, and a document of some hundred bytes against 64. In each of them the other
  // numbers leave room, so the cap named in the title is the one that refuses. The other cases use
  // the default limits and differ from a good archive in their ids, paths or entries.
  const std::vector<HostileCase> cases = {
      {"owner not an id", {{"backup.json", good_doc}, {"tasks/assets/not-an-id/a.png", "x"}}, {}},
      {"nested deeper", {{"backup.json", good_doc}, {asset + "sub/a.png", "x"}}, {}},
      {"task id not an id", {{"backup.json", document(one_task("../../evil"))}}, {}},
      {"canvas id not an id",
       {{"backup.json", document(one_task(), R"(,"canvases":[{"id":"../../x","title":"t","created_at":"c",)"
                                             R"("updated_at":"u","canvas_json":"{}"}])")}},
       {}},
      {"board id leads out",
       {{"backup.json", document(one_task(), R"(,"inspirations":[{"iid":"../../x","title":"t","created_at":"c",)"
                                             R"("updated_at":"u"}])")}},
       {}},
      {"attachment path outside assets", {{"backup.json", document(one_task(kTaskId, "../../../evil.png"))}}, {}},
      {"attachment under another owner",
       {{"backup.json", document(one_task(kTaskId, "assets/33333333-3333-4333-8333-333333333333/a.png"))}},
       {}},
      {"asset row outside assets",
       {{"backup.json",
         document(one_task(), std::string(R"(,"assets":[{"id":")") + kAttId + R"(","entry":"../evil.png"}])")}},
       {}},
      {"size cap", {{"backup.json", good_doc}, {asset + "big.bin", std::string(4096, '\0')}}, {1024, 100}},
      {"entry count cap", {{"backup.json", good_doc}, {asset + "a", "1"}, {asset + "b", "2"}}, {1 << 20, 2}},
      {"document size cap", {{"backup.json", good_doc}}, {1 << 20, 100, 64}},
      {"no document", {{asset + "a.png", "x"}}, {}},
      {"a named file in a temporary file's form",
       {{"backup.json", document(one_task(kTaskId, std::string("assets/") + kTaskId + "/pic.12345-1.tmp"))},
        {asset + "pic.12345-1.tmp", "x"}},
       {}},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::AppFixture fx;
    fx.exec("INSERT INTO tasks (id, title, created_at) VALUES ('44444444-4444-4444-8444-444444444444', 'mine', 'x')");
    fs::create_directories(fx.data_dir() / "backups");  // the start-up snapshot's, whenever it runs
    // The parent is listed too, since a path with one step too many would land beside the data
    // folder, where a look inside it finds nothing. Both lists hold names and no contents.
    fs::path outside = fx.data_dir().parent_path();
    auto before_outside = files_under(outside);
    auto before_inside = files_under(fx.data_dir());
    test::TempDir tmp;
    fs::path archive = tmp.path() / "hostile.zip";
    test::write_zip(archive, c.entries);

    auto r = import_backup_from(fx.app(), archive, c.limits);
    EXPECT_FALSE(r);
    EXPECT_EQ(files_under(outside), before_outside);
    EXPECT_EQ(files_under(fx.data_dir()), before_inside);
    // group_concat joins the titles of however many rows there are, so one comparison covers two
    // failures: a lost row gives no "mine", and an added one gives "mine,restored".
    EXPECT_EQ(fx.scalar("SELECT group_concat(title) FROM tasks"), "mine");
  }
}

// A bare document past the cap is refused before it is read, as one in an archive is.
TEST(BackupImport, ADocumentPastTheCapIsRefusedUnread) {
  test::AppFixture fx;
  test::TempDir tmp;
  fs::path doc = tmp.path() / "backup.json";
  std::ofstream(doc) << document(one_task());
  ArchiveLimits limits;
  limits.max_document_bytes = 64;
  auto r = import_backup_from(fx.app(), doc, limits);
  ASSERT_FALSE(r);
  // The exact text matters: a document that had been read and refused for another reason would
  // also leave no row, but would not give this error.
  EXPECT_EQ(r.error(), kDocumentTooLargeText);
  EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM tasks"), "0");
  EXPECT_TRUE(import_backup_from(fx.app(), doc)) << "the production cap takes a real document";
}

// A document whose tree would pass its budget is refused in the program's
// words by either route, before anything is written.
TEST(BackupImport, ADocumentPastItsMemoryBudgetIsRefused) {
  // Gives 20,001 empty arrays in a text of 60,004 bytes. Each costs three characters to write yet
  // becomes a value of its own in the parsed tree, so the tree is large while the text stays small
  // enough to pass the size cap and reach the budget.
  std::string tasks = "[";
  for (int i = 0; i < 20000; ++i) tasks += "[],";
  tasks += "[]]";
  ArchiveLimits limits;
  limits.document_budget = DocumentReadBudget{2, 1 << 16};
  for (bool archive : {true, false}) {
    SCOPED_TRACE(archive ? "archive" : "bare document");
    test::AppFixture fx;
    fx.exec("INSERT INTO tasks (id, title, created_at) VALUES ('44444444-4444-4444-8444-444444444444', 'mine', 'x')");
    fs::create_directories(fx.data_dir() / "backups");  // the start-up snapshot's, whenever it runs
    auto before = files_under(fx.data_dir());
    test::TempDir tmp;
    fs::path path = tmp.path() / (archive ? "backup.zip" : "backup.json");
    if (archive)
      test::write_zip(path, {{"backup.json", document(tasks)}});
    else
      std::ofstream(path) << document(tasks);
    auto r = import_backup_from(fx.app(), path, limits);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), texts::kBackupDocumentTooComplex);
    EXPECT_EQ(files_under(fx.data_dir()), before);
    EXPECT_EQ(fx.scalar("SELECT group_concat(title) FROM tasks"), "mine");
  }
}

// Canvases the store would not hold together are refused before any row is written.
TEST(BackupImport, CanvasesPastTheStoresTotalAreRefused) {
  test::AppFixture fx;
  test::TempDir tmp;
  fs::path doc = tmp.path() / "backup.json";
  // The canvas_json is exactly ten characters, which puts the edge between the caps of 9 and 10
  // used below. Only that field can be what is counted, for the title and dates alone would pass
  // 10. The text need not be a valid scene: the import at the cap stores it as a row.
  std::string canvas =
      R"({"id":"6f9619ff-8b86-4d11-b42d-00c04fc964ff","title":"board","created_at":"2024-01-01T00:00:00+08:00",)"
      R"("updated_at":"2024-01-01T00:00:00+08:00","canvas_json":"0123456789"})";
  std::ofstream(doc) << document(one_task(), R"(,"canvases":[)" + canvas + "]");
  ArchiveLimits limits;
  limits.max_canvas_total_bytes = 9;
  auto r = import_backup_from(fx.app(), doc, limits);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), texts::kCanvasesTooLargeToImport);
  EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM tasks"), "0");
  limits.max_canvas_total_bytes = 10;
  ASSERT_TRUE(import_backup_from(fx.app(), doc, limits)) << "a total at the cap is taken";
  EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM project_canvas"), "1");
}

// Ideas, canvases and boards keep their files in one folder per id: two
// records under one id would take each other's files when one is deleted.
TEST(BackupImport, RecordsSharingAnAssetFolderIdAreRefused) {
  const std::string id = "77777777-7777-4777-8777-777777777777";
  const std::string idea =
      R"([{"id":")" + id +
      R"(","title":"i","content":"","tags":[],"created_at":"c","updated_at":"u","attachments":[]}])";
  const std::string canvas =
      R"([{"id":")" + id + R"(","title":"c","created_at":"c","updated_at":"u","canvas_json":"{}"}])";
  const std::string board = R"({"iid":")" + id + R"(","title":"b","created_at":"c","updated_at":"u"})";
  // Tasks are left out of the pairs because their files lie under tasks/assets, while these three
  // kinds share inspiration/assets. The one task in each document has an id of its own, so the
  // refusal comes from the lists added here.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"idea and canvas", R"(,"ideas":)" + idea + R"(,"canvases":)" + canvas},
      {"canvas and board", R"(,"canvases":)" + canvas + R"(,"inspirations":[)" + board + "]"},
      {"idea and board", R"(,"ideas":)" + idea + R"(,"inspirations":[)" + board + "]"},
      {"board twice", R"(,"inspirations":[)" + board + "," + board + "]"},
  };
  for (const auto& [what, lists] : cases) {
    SCOPED_TRACE(what);
    test::AppFixture fx;
    fx.exec("INSERT INTO tasks (id, title, created_at) VALUES ('44444444-4444-4444-8444-444444444444', 'mine', 'x')");
    test::TempDir tmp;
    fs::path archive = tmp.path() / "shared.zip";
    test::write_zip(archive, {{"backup.json", document(one_task(), lists)}});
    auto r = import_backup_from(fx.app(), archive);
    ASSERT_FALSE(r);
    // The separator is the full-width colon that goes with the Chinese text, not an ASCII one, and
    // the shared id follows it directly.
    EXPECT_EQ(r.error(), std::string(texts::kBackupSharedIds) + "：" + id);
    EXPECT_EQ(fx.scalar("SELECT group_concat(title) FROM tasks"), "mine");
  }
}

// Every attachment row an archive brings finds its file there by the exact
// entry name, or nothing is imported and the first missing entry is named.
// A link's preview image is never packed: its row does not need one.
TEST(BackupImport, RowsWhoseFilesTheArchiveLacksAreRefused) {
  const std::string lower_task = "abcdef01-1111-4111-8111-111111111111";
  const std::string upper_task = "ABCDEF01-1111-4111-8111-111111111111";
  const std::string idea = "55555555-5555-4555-8555-555555555555";
  // Everything but the kind is the same for each call, so when "image" is refused and "link" is
  // imported, the kind alone makes the difference.
  auto ideas = [&](const std::string& kind) {
    return R"(,"ideas":[{"id":")" + idea +
           R"(","title":"i","content":"","tags":[],"created_at":"c","updated_at":"u","attachments":[)"
           R"({"id":"66666666-6666-4666-8666-666666666666","idea_id":")" +
           idea + R"(","kind":")" + kind + R"(","name":"p.png","local_path":"assets/)" + idea +
           R"(/p.png","position":0,"created_at":"c"}]}])";
  };
  const std::string own_entry = std::string("tasks/assets/") + kTaskId + "/a.png";
  struct Case {
    const char* what;
    std::string doc;
    std::vector<test::ZipEntry> files;
    std::string missing;  // empty: imported
  };
  // In the first case the row's local_path is of another machine and the assets list leads from
  // the attachment id to an entry, which the zip does not hold. In the second, row and entry
  // differ only in the case of the folder name: a lookup on a file system that ignores case would
  // find the file, a comparison of entry names does not.
  const std::vector<Case> cases = {
      {"asset row naming an entry the archive lacks",
       document(one_task(kTaskId, "/another/machine/a.png"),
                R"(,"assets":[{"id":")" + std::string(kAttId) + R"(","entry":")" + own_entry + R"("}])"),
       {},
       own_entry},
      {"owner folder in another letter case",
       document(one_task(lower_task, "assets/" + lower_task + "/a.png")),
       {{"tasks/assets/" + upper_task + "/a.png", "png"}},
       "tasks/assets/" + lower_task + "/a.png"},
      {"idea attachment without asset entries",
       document("[]", ideas("image")),
       {},
       "inspiration/assets/" + idea + "/p.png"},
      {"a link's preview image", document("[]", ideas("link")), {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::AppFixture fx;
    fx.exec("INSERT INTO tasks (id, title, created_at) VALUES ('44444444-4444-4444-8444-444444444444', 'mine', 'x')");
    fs::create_directories(fx.data_dir() / "backups");  // the start-up snapshot's, whenever it runs
    auto before = files_under(fx.data_dir());
    test::TempDir tmp;
    fs::path archive = tmp.path() / "backup.zip";
    std::vector<test::ZipEntry> entries = {{"backup.json", c.doc}};
    entries.insert(entries.end(), c.files.begin(), c.files.end());
    test::write_zip(archive, entries);
    auto r = import_backup_from(fx.app(), archive);
    if (c.missing.empty()) {
      // The streamed part is evaluated only when the expectation fails, so error() is not asked of
      // a result that succeeded.
      EXPECT_TRUE(r) << r.error();
      continue;
    }
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), std::string(texts::kBackupLacksFile) + "：" + c.missing);
    EXPECT_EQ(files_under(fx.data_dir()), before) << "nothing written, not even the before-import copy";
    EXPECT_EQ(fx.scalar("SELECT group_concat(title) FROM tasks"), "mine");
  }
}

TEST(BackupImport, TruncatedArchiveIsRefused) {
  test::AppFixture fx;
  test::TempDir tmp;
  fs::path archive = tmp.path() / "cut.zip";
  test::write_zip(archive, {{"backup.json", document(one_task())},
                            {"tasks/assets/" + std::string(kTaskId) + "/a.png", std::string(20000, 'a')}});
  // A zip keeps its central directory at the end of the file, so dropping the second half removes
  // the list of entries, whatever size the content was packed to. The document itself may still
  // lie whole in the first half, and must not be used.
  fs::resize_file(archive, fs::file_size(archive) / 2);
  auto r = import_backup_from(fx.app(), archive);
  ASSERT_FALSE(r);
  // The program's own words first, libzip's after them.
  EXPECT_EQ(r.error().rfind(std::string(texts::kArchiveDamaged) + ": ", 0), 0u) << r.error();
  EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM tasks"), "0");
}

// A date the rules would quietly drop is refused, and the database's own
// text comes after the program's.
TEST(BackupImport, RefusalsAreInTheProgramsWords) {
  std::string weekly = one_task();
  // Puts the repeat fields just before the title of the only task, and ends them with a comma so
  // that the object stays valid JSON. Month 13 has the right form but names no date, so a check of
  // the digits and dashes would not be enough.
  weekly.insert(weekly.find(R"("title")"),
                R"("repeat_type":"weekly","repeat_weekdays":[1,3],"due_date":"2026-13-45",)");
  // one_task() returns "[A]"; cutting one character off each end gives "A", and the pieces are
  // joined to "[A,A]". Both carry the same id, and the expected detail shows that the database's
  // unique constraint is what catches it, after the document itself was accepted.
  const std::string twice =
      "[" + one_task().substr(1, one_task().size() - 2) + "," + one_task().substr(1, one_task().size() - 2) + "]";
  struct Refusal {
    const char* what;
    std::string tasks;
    std::string head;
    std::string detail;
  };
  for (const auto& c :
       std::vector<Refusal>{{"weekly with a bad date", weekly, "日期无效，应为 YYYY-MM-DD", ""},
                            {"id twice", twice, "导入失败，原数据未改动: ", "UNIQUE constraint failed"}}) {
    SCOPED_TRACE(c.what);
    test::AppFixture fx;
    test::TempDir tmp;
    fs::path doc = tmp.path() / "backup.json";
    std::ofstream(doc) << document(c.tasks);
    auto r = import_backup_from(fx.app(), doc);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().rfind(c.head, 0), 0u) << r.error();
    EXPECT_NE(r.error().find(c.detail), std::string::npos) << r.error();
    EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM tasks"), "0");
    for (const auto& name : files_under(fx.data_dir()))
      EXPECT_EQ(name.find("before-import-"), std::string::npos) << "a copy of a data set that never changed: " << name;
  }
}

TEST(BackupImport, FoldersUnderNewerFoldersAndMissingParents) {
  std::vector<Folder> in = {{1, "child", "work", 3, 0, "t"},
                            {2, "orphan", "work", 99, 0, "t"},
                            {3, "parent", "work", std::nullopt, 0, "t"},
                            {4, "loop-a", "work", 5, 0, "t"},
                            {5, "loop-b", "work", 4, 0, "t"}};
  // The expected order follows from taking the input in turn and placing a missing parent first.
  // Folder 1 calls for 3, giving 3, 1. Folder 2 names 99, which is not there, so it becomes a
  // root. Folder 4 calls for 5, which calls for 4 again: 5 loses its parent and goes out first,
  // then 4 under it. No folder is dropped, and each one that keeps a parent comes after it.
  auto out = folders_parents_first(in);
  std::vector<std::int64_t> order;
  std::map<std::int64_t, std::optional<std::int64_t>> parent;
  for (const auto& f : out) {
    order.push_back(f.id);
    parent[f.id] = f.parent_id;
  }
  EXPECT_EQ(order, (std::vector<std::int64_t>{3, 1, 2, 5, 4}));
  EXPECT_EQ(parent[1], 3);
  EXPECT_EQ(parent[2], std::nullopt);  // its parent is not in the backup
  EXPECT_EQ(parent[5], std::nullopt);  // a loop is cut at the first folder met again
  EXPECT_EQ(parent[4], 5);
}

TEST(BackupImport, BackslashNamesAndOtherFoldersInAnArchive) {
  test::AppFixture fx;
  test::TempDir tmp;
  // The upper-case extension is part of the test: a file taken for a bare document because of it
  // would fail to parse.
  fs::path archive = tmp.path() / "backup.ZIP";
  std::string doc = document(one_task(kTaskId, std::string("assets/") + kTaskId + "/b.png"));
  // The document names the picture with forward slashes and the entry has backslashes, so the row
  // finds its file only if the entry name is brought to the same form first. An entry outside the
  // asset folders is passed over, whereas a malformed one under tasks/assets makes the whole
  // archive refused.
  test::write_zip(archive, {{"backup.json", doc},
                            {std::string("tasks\\assets\\") + kTaskId + "\\b.png", "png"},
                            {"notes/readme.txt", "ignored"}});
  auto r = import_backup_from(fx.app(), archive);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(read_file(fx.data_dir() / "tasks" / "assets" / kTaskId / "b.png").value(), "png");
  EXPECT_FALSE(fs::exists(fx.data_dir() / "notes"));
  EXPECT_EQ(fx.scalar("SELECT local_path FROM task_attachment"), std::string("assets/") + kTaskId + "/b.png");
}

// Only the files a record names are written: beside a task's picture and a
// canvas's, entries no row or scene names (a large one, one under a folder
// no record owns, one named like a write's temporary file) are skipped, and
// the import still succeeds.
TEST(BackupImport, OnlyEntriesARecordNamesAreWritten) {
  const std::string canvas = "77777777-7777-4777-8777-777777777777";
  const std::string task_dir = std::string("tasks/assets/") + kTaskId + "/";
  const std::string canvas_dir = "inspiration/assets/" + canvas + "/";
  // The scene is JSON held inside a JSON string, so its quotes need a backslash in the document.
  // The raw literals keep those backslashes as written; without them the string value would end at
  // the first inner quote.
  const std::string scene = R"({\"elements\":[{\"id\":\"el-1\",\"customData\":{\"kind\":\"file\",)"
                            R"(\"path\":\"assets/)" +
                            canvas + R"(/pic.png\"}}]})";
  const std::string canvases = R"(,"canvases":[{"id":")" + canvas +
                               R"(","title":"c","created_at":"c","updated_at":"u","canvas_json":")" + scene + R"("}])";
  test::AppFixture fx;
  test::TempDir tmp;
  fs::path archive = tmp.path() / "backup.zip";
  // The entry a.png.4242-1.tmp does no harm here because no record names it. The same form of name
  // is refused in the hostile cases, where an attachment row asks for it. The large entry is 4 MiB
  // of zeros.
  test::write_zip(archive,
                  {{"backup.json", document(one_task(kTaskId, "assets/" + std::string(kTaskId) + "/a.png"), canvases)},
                   {task_dir + "a.png", "named"},
                   {task_dir + "unnamed.bin", std::string(4 << 20, '\0')},
                   {task_dir + "a.png.4242-1.tmp", "x"},
                   {"tasks/assets/33333333-3333-4333-8333-333333333333/stray.bin", "x"},
                   {canvas_dir + "pic.png", "picture"},
                   {canvas_dir + "stray.png", "x"}});
  auto r = import_backup_from(fx.app(), archive);
  ASSERT_TRUE(r) << r.error();
  std::vector<std::string> files;
  // Folders are filtered out, so this compares files alone; files_under has sorted the names,
  // which puts inspiration before tasks.
  for (const auto& name : files_under(fx.data_dir()))
    if (name.find("assets/") != std::string::npos && fs::is_regular_file(fx.data_dir() / name)) files.push_back(name);
  EXPECT_EQ(files, (std::vector<std::string>{canvas_dir + "pic.png", task_dir + "a.png"}));
}

// An attachment whose file the archive holds under another task's folder gets
// its own copy; when that copy cannot be made, nothing is restored.
TEST(BackupImport, CopyUnderTheOwnersFolderOrNothing) {
  const std::string other = "33333333-3333-4333-8333-333333333333";
  // The local_path is no help on this machine, so the assets list is the only way from the row to
  // its file. The entry lies under a folder whose id belongs to no task in the document, hence the
  // need for a copy under the task that does own the row.
  const std::string doc =
      document(one_task(kTaskId, "/another/machine/a.png"),
               R"(,"assets":[{"id":")" + std::string(kAttId) + R"(","entry":"tasks/assets/)" + other + R"(/a.png"}])");
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "blocked" : "free");
    test::AppFixture fx;
    test::TempDir tmp;
    fs::path archive = tmp.path() / "backup.zip";
    test::write_zip(archive, {{"backup.json", doc}, {"tasks/assets/" + other + "/a.png", "png"}});
    fs::path own = fx.data_dir() / "tasks" / "assets" / kTaskId;
    if (blocked) {
      // A plain file where the folder should be makes the copy fail for whichever user runs the
      // test; taking away write permission would not stop root.
      fs::create_directories(own.parent_path());
      std::ofstream(own) << "a file where the folder would go";
    }
    auto r = import_backup_from(fx.app(), archive);
    if (blocked) {
      ASSERT_FALSE(r);
      EXPECT_NE(r.error().find("复制附件失败"), std::string::npos) << r.error();
      // Both tables are checked, as a task row without its attachment would also be a half-done
      // restore.
      EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM tasks"), "0");
      EXPECT_EQ(fx.scalar("SELECT COUNT(*) FROM task_attachment"), "0");
    } else {
      ASSERT_TRUE(r) << r.error();
      EXPECT_EQ(read_file(own / "a.png").value(), "png");
      EXPECT_EQ(fx.scalar("SELECT local_path FROM task_attachment"), std::string("assets/") + kTaskId + "/a.png");
      for (const auto& name : files_under(fx.data_dir()))
        EXPECT_EQ(name.find(other), std::string::npos) << "the archive's copy no record names: " << name;
    }
  }
}

// Records of a crafted archive that name one file each get a copy of their
// own (the import used to keep one file for all, and deleting one record
// deleted the file under the others): two rows of one task; an idea's
// attachment, a canvas's scene and a board's block. The record whose folder
// holds the file keeps it.
TEST(BackupImport, RecordsNamingOneFileEachGetTheirOwnCopy) {
  const std::string task_dir = std::string("tasks/assets/") + kTaskId + "/";
  const std::string second_att = "23232323-2323-4323-8323-232323232323";
  // The rows differ in id and position only and name one and the same file. The position is what
  // the queries below use to tell them apart once their paths have changed.
  auto row = [&](const std::string& id, int position) {
    return R"({"id":")" + id + R"(","task_id":")" + kTaskId +
           R"(","kind":"image","name":"a.png","local_path":"assets/)" + kTaskId + R"(/a.png","position":)" +
           std::to_string(position) + R"(,"created_at":"c"})";
  };
  const std::string task = std::string(R"([{"id":")") + kTaskId +
                           R"(","title":"t","note":"","is_completed":false,"remind_enabled":true,"priority":0,)"
                           R"("category":"other","created_at":"c","attachments":[)" +
                           row(kAttId, 0) + "," + row(second_att, 1) + "]}]";
  const std::string idea = "55555555-5555-4555-8555-555555555555";
  const std::string canvas = "77777777-7777-4777-8777-777777777777";
  const std::string board = "88888888-8888-4888-8888-888888888888";
  const std::string shared = "assets/" + idea + "/f.png";
  // Each record names the idea's file in its own way: the idea by local_path, the canvas by an
  // escaped path within its scene, and the board by no path at all. Its block bl-1 is tied to the
  // file through the assets list, where the id is the block's and the entry has the "inspiration/"
  // prefix that the other two leave out.
  const std::string lists = R"(,"ideas":[{"id":")" + idea +
                            R"(","title":"i","content":"","tags":[],"created_at":"c","updated_at":"u","attachments":[)"
                            R"({"id":"66666666-6666-4666-8666-666666666666","idea_id":")" +
                            idea + R"(","kind":"image","name":"f.png","local_path":")" + shared +
                            R"(","position":0,"created_at":"c"}]}],"canvases":[{"id":")" + canvas +
                            R"(","title":"c","created_at":"c","updated_at":"u","canvas_json":"{\"elements\":[)"
                            R"({\"id\":\"el-1\",\"customData\":{\"kind\":\"file\",\"path\":\")" +
                            shared + R"(\"}}]}"}],"inspirations":[{"iid":")" + board +
                            R"(","title":"b","created_at":"c","updated_at":"u","blocks":[)"
                            R"({"id":"bl-1","kind":"image","x":0,"y":0,"w":10,"h":10}]}],)"
                            R"("assets":[{"id":"bl-1","entry":"inspiration/)" +
                            shared + R"("}])";
  test::AppFixture fx;
  test::TempDir tmp;
  fs::path archive = tmp.path() / "backup.zip";
  test::write_zip(
      archive, {{"backup.json", document(task, lists)}, {task_dir + "a.png", "png"}, {"inspiration/" + shared, "pic"}});
  auto r = import_backup_from(fx.app(), archive);
  ASSERT_TRUE(r) << r.error();
  auto data = fx.data_dir();

  // Two rows of one task: each its own file; a delete of one leaves the other's.
  auto first = fx.scalar("SELECT local_path FROM task_attachment WHERE position = 0");
  auto second = fx.scalar("SELECT local_path FROM task_attachment WHERE position = 1");
  EXPECT_EQ(first, std::string("assets/") + kTaskId + "/a.png");
  // The first row keeps the name from the archive and the second gets another one within the same
  // task folder, so telling the owners apart by folder is not enough here.
  EXPECT_NE(second, first);
  EXPECT_TRUE(second.starts_with(std::string("assets/") + kTaskId + "/")) << second;
  EXPECT_EQ(read_file(data / "tasks" / second).value(), "png");
  // Deletes the row at position 0, the one that kept the archive's name. Its file has to go from
  // the disk with it, while the bytes of the other row stay.
  ASSERT_TRUE(fx.call("task_attachment_delete", Json{{"attachmentId", kAttId}}).ok);
  EXPECT_FALSE(fs::exists(data / "tasks" / first));
  EXPECT_EQ(read_file(data / "tasks" / second).value(), "png");

  // The idea keeps the file its folder holds; the canvas and the board name
  // copies in theirs.
  EXPECT_EQ(fx.scalar("SELECT local_path FROM inspiration_attachment"), shared);
  auto scene = parse_json(fx.scalar("SELECT canvas_json FROM project_canvas")).value();
  auto canvas_path = scene["elements"][0]["customData"]["path"].get<std::string>();
  EXPECT_TRUE(canvas_path.starts_with("assets/" + canvas + "/")) << canvas_path;
  auto boards = load_inspiration_store(data / "inspiration").inspirations;
  ASSERT_EQ(boards.size(), 1u);
  // A loaded board gives its block's path in full, so it is compared with the data folder in front
  // and read as it is. Attachment rows and canvas scenes hold paths relative to tasks or
  // inspiration, which the other checks have to add.
  auto block_path = fs::path(boards[0].blocks.at(0).path.value());
  EXPECT_EQ(block_path.parent_path(), data / "inspiration" / "assets" / board);
  EXPECT_EQ(read_file(block_path).value(), "pic");

  // The deletes run from the board to the idea, and after each the file of a record still present
  // is read. The idea's delete takes away the file the three records had named, so the last read
  // succeeds only if the canvas really has bytes of its own.
  ASSERT_TRUE(fx.call("inspiration_delete", Json{{"iid", board}}).ok);
  EXPECT_FALSE(fs::exists(block_path));
  EXPECT_EQ(read_file(data / "inspiration" / shared).value(), "pic");
  ASSERT_TRUE(fx.call("idea_delete", Json{{"id", idea}}).ok);
  EXPECT_FALSE(fs::exists(data / "inspiration" / shared));
  EXPECT_EQ(read_file(data / "inspiration" / canvas_path).value(), "pic");
}

// Two rows whose files the archive holds under other folders by one name get
// a copy each, never one over the other.
TEST(BackupImport, CopiesFromOtherFoldersNeverShareAName) {
  const std::string second_att = "23232323-2323-4323-8323-232323232323";
  const std::string x = "33333333-3333-4333-8333-333333333333";
  const std::string y = "44444444-4444-4444-8444-444444444444";
  // The local_path is the same in both rows and lies on another machine, so which file belongs to
  // which row is known from the assets list alone.
  auto row = [&](const std::string& id, int position) {
    return R"({"id":")" + id + R"(","task_id":")" + kTaskId +
           R"(","kind":"image","name":"a.png","local_path":"/another/machine/a.png","position":)" +
           std::to_string(position) + R"(,"created_at":"c"})";
  };
  const std::string task = std::string(R"([{"id":")") + kTaskId +
                           R"(","title":"t","note":"","is_completed":false,"remind_enabled":true,"priority":0,)"
                           R"("category":"other","created_at":"c","attachments":[)" +
                           row(kAttId, 0) + "," + row(second_att, 1) + "]}]";
  // Both entries end in a.png and neither lies in the task's folder. Named after their entries,
  // both copies would become a.png under kTaskId, so one of them needs a different name.
  const std::string assets = R"(,"assets":[{"id":")" + std::string(kAttId) + R"(","entry":"tasks/assets/)" + x +
                             R"(/a.png"},{"id":")" + second_att + R"(","entry":"tasks/assets/)" + y + R"(/a.png"}])";
  test::AppFixture fx;
  test::TempDir tmp;
  fs::path archive = tmp.path() / "backup.zip";
  test::write_zip(archive, {{"backup.json", document(task, assets)},
                            {"tasks/assets/" + x + "/a.png", "one"},
                            {"tasks/assets/" + y + "/a.png", "two"}});
  auto r = import_backup_from(fx.app(), archive);
  ASSERT_TRUE(r) << r.error();
  auto first = fx.scalar("SELECT local_path FROM task_attachment WHERE position = 0");
  auto second = fx.scalar("SELECT local_path FROM task_attachment WHERE position = 1");
  EXPECT_NE(first, second);
  // The contents differ so that a swap is seen as well: the row at position 0 must hold the bytes
  // from the first folder, not just some file of its own.
  EXPECT_EQ(read_file(fx.data_dir() / "tasks" / first).value(), "one");
  EXPECT_EQ(read_file(fx.data_dir() / "tasks" / second).value(), "two");
}

// A restored idea keeps the source path it recorded, yet that path is no
// file a page may read: only the data folder's and what the user gave.
TEST(BackupImport, ImportedSourcePathsAreNotReadable) {
  test::AppFixture fx;
  test::TempDir tmp;
  // The file exists and this process can read it, so the refusal at the end comes from the rule on
  // paths and not from a file that is missing.
  fs::path secret = tmp.path() / "secret.txt";
  std::ofstream(secret) << "private";
  const std::string idea = "55555555-5555-4555-8555-555555555555";
  // The row has a source_path and no local_path. Such a row needs no file from the backup, which
  // is why a bare document with it is imported without complaint.
  std::string ideas = R"(,"ideas":[{"id":")" + idea +
                      R"(","title":"i","content":"","tags":[],"created_at":"c","updated_at":"u","attachments":[)"
                      R"({"id":"66666666-6666-4666-8666-666666666666","idea_id":")" +
                      idea + R"(","kind":"file","name":"secret.txt","source_path":")" + secret.string() +
                      R"(","position":0,"created_at":"c"}]}])";
  fs::path doc = tmp.path() / "backup.json";
  std::ofstream(doc) << document("[]", ideas);
  auto r = import_backup_from(fx.app(), doc);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(fx.scalar("SELECT source_path FROM inspiration_attachment"), secret.string());
  EXPECT_EQ(fx.call("inspiration_read_file_base64", Json{{"path", secret.string()}}).error(), "无权读取该文件");
}

}  // namespace
}  // namespace vq

namespace vq {
// Named, not anonymous: the unity build compiles this file with others.
namespace import_journal_cases {

namespace fs = std::filesystem;

constexpr const char* kMine = "a0a0a0a0-0000-4000-8000-000000000001";
constexpr const char* kTheirs = "b0b0b0b0-0000-4000-8000-000000000001";
constexpr const char* kBoard = "c0c0c0c0-0000-4000-8000-000000000001";

// Gives a missing file a text of its own, so a comparison fails with a readable value instead of
// asking a failed result for its content.
std::string text_of(const fs::path& p) {
  auto r = read_file(p);
  return r ? r.value() : "<missing>";
}

// Returns one bare object, to be joined with commas for this group's document(). The attachment id
// takes the last twelve characters of the task id, from index 24 on: kMine ending in 000000000001
// gives e0e0e0e0-...-000000000001, the id that seed() stores too. Two tasks that both have a file
// therefore need different endings, or their attachment ids collide.
std::string task_json(const std::string& id, const std::string& file = "") {
  std::string att = file.empty() ? "[]"
                                 : R"([{"id":"e0e0e0e0-0000-4000-8000-)" + id.substr(24) + R"(","task_id":")" + id +
                                       R"(","kind":"image","name":"p.png","local_path":"assets/)" + id + "/" + file +
                                       R"(","position":0,"created_at":"c"}])";
  return R"({"id":")" + id +
         R"(","title":"t","note":"","is_completed":false,"remind_enabled":true,"priority":0,)"
         R"("category":"other","created_at":"c","attachments":)" +
         att + "}";
}

// Adds the square brackets itself, unlike the helper of the same name in the first group, so it
// takes objects and not an array.
std::string document(const std::string& tasks) {
  return R"({"version":3,"app":"lumbrook","exported_at":"x","tasks":[)" + tasks + R"(],"folders":[],"settings":null})";
}

// The store as a user had it: one task with its picture.
void seed(test::AppFixture& fx) {
  fx.exec(std::string("INSERT INTO tasks (id, title, created_at) VALUES ('") + kMine + "', 'mine', 'c')");
  fx.exec(std::string("INSERT INTO task_attachment (id, task_id, kind, name, local_path, position, created_at) "
                      "VALUES ('e0e0e0e0-0000-4000-8000-000000000001', '") +
          kMine + "', 'image', 'p.png', 'assets/" + kMine + "/p.png', 0, 'c')");
  test::write_file(fx.data_dir() / "tasks" / "assets" / kMine / "p.png", "my bytes");
}

// Looks for the journal and the staging folder both, since either one left behind would mean an
// import that was neither completed nor dropped.
bool import_traces_gone(const fs::path& root) {
  return !fs::exists(root / "import-journal.json") && !fs::exists(import_staging_dir(root));
}

// The archive's own copy of a file the user has would replace it; the
// database step then refuses the document (a task id given twice): the
// user's bytes stay.
TEST(ImportStaging, ARefusedImportLeavesEveryFileAsItWas) {
  test::AppFixture fx;
  seed(fx);
  // Seven earlier copies: a refused import neither adds one nor prunes one.
  std::vector<std::string> copies;
  // The names run from second 1 to second 7 of one minute, so they are built in sorted order and
  // can be compared with the sorted listing at the end without sorting them again.
  for (int i = 1; i <= 7; ++i) {
    copies.push_back("before-import-2024010100000" + std::to_string(i) + ".json");
    test::write_file(fx.data_dir() / "backups" / copies.back(), "{}");
  }
  test::TempDir tmp;
  fs::path archive = tmp.path() / "b.zip";
  // The first object names p.png, so the file is wanted and its place is the very path of the
  // user's picture. The second repeats the id without a file, which the database refuses only when
  // the rows are written. A file moved into place before that step would already have replaced "my
  // bytes".
  test::write_zip(archive, {{"backup.json", document(task_json(kMine, "p.png") + "," + task_json(kMine))},
                            {std::string("tasks/assets/") + kMine + "/p.png", "their bytes"}});
  auto r = import_backup_from(fx.app(), archive);
  ASSERT_FALSE(r);
  EXPECT_EQ(text_of(fx.data_dir() / "tasks" / "assets" / kMine / "p.png"), "my bytes");
  EXPECT_EQ(fx.scalar("SELECT title FROM tasks"), "mine");
  EXPECT_TRUE(import_traces_gone(fx.data_dir()));
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(fx.data_dir() / "backups"))
    if (e.path().filename().string().starts_with("before-import-")) kept.push_back(e.path().filename().string());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, copies);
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
    // The state is laid out by hand, in the form an import cut short would leave: one complete
    // staged file and one still under its .part name. The half-written one must vanish with the
    // staging folder in either case.
    test::write_file(import_staging_dir(root) / "tasks" / "assets" / kTheirs / "n.png", "new bytes");
    test::write_file(import_staging_dir(root) / "tasks" / "assets" / kTheirs / "half.png.part", "cut");
    // The journal carries what the database rows do not: the settings, the boards, and the name of
    // the folder under backups for files that are moved aside.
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
      // Passes the journal's id along with the rows. This call is the only difference between the
      // two rounds, so what it leaves in the database is all the next start has to tell a
      // committed import from one that was not.
      ASSERT_TRUE(fx.with_db([&](Database& db) { return restore_rows(db, data, journal.id); }));
    }

    fx.restart();

    EXPECT_TRUE(import_traces_gone(root));
    // The value is compared as JSON text, which is why the expected language has quotes around it.
    std::string language =
        to_compact(settings_to_json_value(fx.with_db([](Database& db) { return load_settings(db); })).at("language"));
    std::lock_guard lock(board_store_lock());
    auto boards = load_inspiration_store(root / "inspiration").inspirations;
    if (was_committed) {
      EXPECT_EQ(text_of(root / "tasks" / "assets" / kTheirs / "n.png"), "new bytes");
      // The restored rows replaced the user's task, so no row names its picture any longer. The
      // folder is moved under the journal's aside name and not deleted, which keeps a way back.
      EXPECT_EQ(text_of(root / "backups" / "orphaned-assets-test" / kMine / "p.png"), "my bytes");
      EXPECT_EQ(language, "\"de\"");
      ASSERT_EQ(boards.size(), 1u);
      EXPECT_EQ(boards[0].iid, kBoard);
    } else {
      EXPECT_EQ(fx.scalar("SELECT title FROM tasks"), "mine");
      EXPECT_EQ(text_of(root / "tasks" / "assets" / kMine / "p.png"), "my bytes");
      // The staged file must not reach the assets when its rows were never committed, or it would
      // lie there with no record to name it.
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
  // Makes sure the import really took the picture's folder away; if it had stayed, the last check
  // would pass without anything being brought back.
  ASSERT_FALSE(fs::exists(fx.data_dir() / "tasks" / "assets" / kMine));

  // Looked up before the second import, while there is a single copy to find. That copy is a JSON
  // document without files, so the picture can come only from where the first import put it.
  fs::path before;
  for (const auto& e : fs::directory_iterator(fx.data_dir() / "backups"))
    if (e.path().filename().string().starts_with("before-import-")) before = e.path();
  ASSERT_FALSE(before.empty());
  auto undone = import_backup_from(fx.app(), before);
  ASSERT_TRUE(undone) << undone.error();
  EXPECT_EQ(fx.scalar("SELECT title FROM tasks"), "mine");
  EXPECT_EQ(text_of(fx.data_dir() / "tasks" / "assets" / kMine / "p.png"), "my bytes");
}

// Before-import copies a clock once set ahead named after today's: the copy
// this import writes is never the one pruned.
TEST(ImportStaging, AnImportKeepsItsOwnBeforeImportCopyBesideNamesAheadOfTheClock) {
  test::AppFixture fx;
  seed(fx);
  fs::path backups = fx.data_dir() / "backups";
  // Keeping the seven highest names would keep just these seven: nine copies would exist, the new
  // one and that of 2024 would sort below 2099, and both would be pruned.
  for (int i = 1; i <= 7; ++i)
    test::write_file(backups / ("before-import-2099010100000" + std::to_string(i) + ".json"), "{}");
  test::write_file(backups / "before-import-20240101000000.json", "{}");
  test::TempDir tmp;
  fs::path doc = tmp.path() / "other.json";
  test::write_file(doc, document(task_json(kTheirs)));
  ASSERT_TRUE(import_backup_from(fx.app(), doc));

  std::vector<std::string> own;
  for (const auto& e : fs::directory_iterator(backups)) {
    std::string name = e.path().filename().string();
    // The stamp of the new copy is not known to the test, so it is found by leaving out the names
    // planted above.
    if (name.starts_with("before-import-") && !name.starts_with("before-import-2099") &&
        name != "before-import-20240101000000.json")
      own.push_back(name);
  }
  ASSERT_EQ(own.size(), 1u) << "the copy this import wrote";
  // The user's title shows that the copy was taken before the rows were replaced; the imported
  // task is called "t".
  EXPECT_NE(read_file(backups / own[0]).value().find("mine"), std::string::npos);
  EXPECT_TRUE(fs::exists(backups / "before-import-20240101000000.json")) << "two of seven counted";
  EXPECT_TRUE(fs::exists(backups / "before-import-20990101000007.json"));
}

// Imports in one second (a script's) each keep their own before-import
// copy: a later one never writes over the copy an earlier one left, the one
// way back past that import.
TEST(ImportStaging, ACopyOfTheSameSecondIsNeverReplaced) {
  test::AppFixture fx;
  seed(fx);
  fs::path backups = fx.data_dir() / "backups";
  // This second's names and the next ones', whenever the import below runs.
  auto now = std::chrono::system_clock::now();
  // Takes the names of the current second and the four after it. An import that runs within that
  // time finds its plain name in use and has to choose another one.
  std::vector<fs::path> earlier;
  for (int s = 0; s < 5; ++s) {
    earlier.push_back(backups / ("before-import-" + backup_time_stamp(now + std::chrono::seconds(s)) + ".json"));
    test::write_file(earlier.back(), "earlier");
  }
  test::TempDir tmp;
  fs::path doc = tmp.path() / "other.json";
  test::write_file(doc, document(task_json(kTheirs)));
  ASSERT_TRUE(import_backup_from(fx.app(), doc));
  std::vector<fs::path> own;
  for (const auto& e : fs::directory_iterator(backups))
    if (e.path().filename().string().starts_with("before-import-") &&
        std::find(earlier.begin(), earlier.end(), e.path()) == earlier.end())
      own.push_back(e.path());
  for (const auto& p : earlier) EXPECT_EQ(text_of(p), "earlier") << p;
  ASSERT_EQ(own.size(), 1u);
  EXPECT_NE(text_of(own[0]).find("mine"), std::string::npos);
}

}  // namespace import_journal_cases
}  // namespace vq

namespace vq {
// Named, not anonymous: the unity build compiles this file with others.
namespace file_sync_cases {

namespace fs = std::filesystem;

// The names of the files flushed to disk while it lives.
class SyncedNames {
 public:
  SyncedNames() {
    // Keeps the file name without its folder, so two files of one name cannot be told apart. The
    // test therefore uses names that occur once. The lock is there because the flush may come from
    // a thread other than the one asking has().
    set_file_sync_observer([this](const fs::path& p) {
      std::lock_guard lock(mutex_);
      names_.insert(p.filename().string());
    });
  }
  // The observer holds this object's address, so it has to be removed before the members go; a
  // later flush would otherwise write into a destroyed set.
  ~SyncedNames() { set_file_sync_observer(nullptr); }
  bool has(const std::string& name) {
    std::lock_guard lock(mutex_);
    return names_.contains(name);
  }

 private:
  std::mutex mutex_;
  std::set<std::string> names_;
};

// A file renamed into place must hold its bytes after a power cut: each one
// is flushed under its temporary name first.
TEST(FileSync, ImportedFilesAndTheDataFolderCopyAreOnDiskBeforeTheirRename) {
  const std::string task = "a2a2a2a2-0000-4000-8000-000000000001";
  test::AppFixture fx;
  test::TempDir tmp;
  fs::path archive = tmp.path() / "b.zip";
  const std::string tasks = R"([{"id":")" + task +
                            R"(","title":"t","note":"","is_completed":false,"remind_enabled":true,"priority":0,)"
                            R"("category":"other","created_at":"c","attachments":[{"id":"e2e2e2e2-0000-4000-8000-)"
                            R"(000000000001","task_id":")" +
                            task + R"(","kind":"image","name":"p.png","local_path":"assets/)" + task +
                            R"(/extracted.png","position":0,"created_at":"c"}]}])";
  test::write_zip(archive, {{"backup.json", R"({"version":3,"app":"lumbrook","exported_at":"x","tasks":)" + tasks +
                                                R"(,"folders":[],"settings":null})"},
                            {"tasks/assets/" + task + "/extracted.png", "bytes"}});
  // Lies beside b.zip in the temporary folder, so the tree copied further down has a file with a
  // name of its own to look for.
  std::ofstream((tmp.path() / "copied.txt").string()) << "tree";

  // Created after the input files are written, so only what the import and the tree copy flush is
  // recorded.
  SyncedNames synced;
  ASSERT_TRUE(import_backup_from(fx.app(), archive));
  // The .part ending is the proof of order: after the rename the file would have been seen as
  // extracted.png.
  EXPECT_TRUE(synced.has("extracted.png.part"));
  // The target is beside the source, not inside it, where the copy would become part of the tree
  // being walked. That also puts it outside the temporary folder, so the test removes it by hand.
  ASSERT_TRUE(copy_folder_tree(tmp.path(), tmp.path().parent_path() / (tmp.path().filename().string() + "-copy")));
  EXPECT_TRUE(synced.has("copied.txt.part"));
  fs::remove_all(tmp.path().parent_path() / (tmp.path().filename().string() + "-copy"));
}

}  // namespace file_sync_cases
}  // namespace vq
