/*
 * Checks the backup document from both sides: write_backup_json turns a BackupFile into pretty
 * JSON, and read_backup_file turns text back into one or gives an error. validate_backup is a
 * separate step after reading, as the reader accepts documents by shape and leaves the app name,
 * version range and titles to it. The helpers build one well-filled document and one minimal text
 * for the tests to vary. The last tests bound what the reader will build from deep or crowded
 * input.
 */
#include "data/backup_document.hpp"

#include <gtest/gtest.h>

#include "data/data_texts.hpp"

using namespace vq;

namespace {

Task task(std::string id, std::string title) {
  Task t;
  t.id = std::move(id);
  t.title = std::move(title);
  t.due_date = "2024-07-10";
  t.repeat_type = "daily";
  t.created_at = "2024-07-01T08:00:00.000Z";
  return t;
}

// Leaves inspirations, canvases, assets and orphaned_assets unset, so a test can check that unset
// members leave no key in the text.
BackupFile full_document() {
  BackupFile doc;
  doc.version = kSnapshotVersion;
  doc.app = "lumbrook";
  doc.exported_at = "2024-07-10T07:00:00.000Z";
  doc.tasks = {task("t1", "写周报")};
  TaskAttachment a;
  a.id = "a1";
  a.task_id = "t1";
  a.kind = "link";
  a.name = "site";
  a.url = "https://example.org";
  a.created_at = "2024-07-01T08:00:00.000Z";
  doc.tasks[0].attachments = {a};
  doc.folders = {Folder{3, "Home", "personal", std::nullopt, 0, "2024-07-01T08:00:00.000Z"}};
  doc.settings = AppSettings{};
  doc.ideas = Json::array({Json{{"id", "i1"}, {"title", "x"}}});
  // One exception skips a day and the other moves it, so between them the optional members are
  // seen both unset and set.
  TaskException skipped;
  skipped.task_id = "t1";
  skipped.date = "2024-07-12";
  skipped.is_skipped = true;
  TaskException moved;
  moved.task_id = "t1";
  moved.date = "2024-07-13";
  moved.moved_to = "2024-07-15";
  moved.remind_enabled = false;
  moved.notified_at = "2024-07-15T09:00";
  doc.exceptions = std::vector<TaskException>{skipped, moved};
  return doc;
}

// Has neither folders nor settings, which the writer does put out, so reading it shows their
// defaults.
const char* kMinimal = R"({"version":2,"app":"lumbrook","exported_at":"x","tasks":[]})";

}  // namespace

TEST(BackupDocument, WritesPrettyJsonAndReadsItBackUnchanged) {
  auto text = write_backup_json(full_document());
  ASSERT_TRUE(text.ok()) << text.error();
  // The first 46 bytes cover the brace, two whole members and the start of the third key, enough
  // to fix the order and the indent.
  EXPECT_EQ(text->substr(0, 46), "{\n  \"version\": 2,\n  \"app\": \"lumbrook\",\n  \"expo");
  EXPECT_NE(text->find("\"title\": \"写周报\""), std::string::npos);  // UTF-8 as is
  EXPECT_EQ(text->back(), '}');
  EXPECT_EQ(text->find("\"assets\""), std::string::npos);
  EXPECT_EQ(text->find("\"inspirations\""), std::string::npos);

  auto read = read_backup_file(*text);
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_TRUE(read->exceptions);
  ASSERT_EQ(read->exceptions->size(), 2u);
  EXPECT_EQ((*read->exceptions)[1].moved_to, "2024-07-15");
  // An empty optional does not equal false, so this also shows that the flag was stored and not
  // dropped as a default.
  EXPECT_EQ((*read->exceptions)[1].remind_enabled, false);
  EXPECT_EQ(read->tasks[0].attachments.size(), 1u);
  // Writing the result again must give the same bytes, which covers the members not compared one
  // by one above.
  EXPECT_EQ(write_backup_json(*read).value(), *text);
}

// The document is written a piece at a time; the file is still the pretty
// print of the whole tree, members in order.
TEST(BackupDocument, TheTextIsThePrettyPrintOfTheWholeDocument) {
  auto doc = full_document();
  // The brackets, commas and quotes inside the title would upset the layout if the writer took
  // them for structure.
  doc.tasks.push_back(task("t2", "引号 \"q\" {[,:]}"));
  doc.tasks[1].note = "第一行\n第二行 \\ \x01";
  doc.inspirations = Json::array({Json{{"iid", "b1"}, {"blocks", Json::array()}}});
  doc.ideas = Json::array({Json{{"id", "i1"}, {"tags", Json::array()}}});
  // A list that is set but empty is written as [], unlike one that is unset, which gets no key.
  doc.canvases = Json::array();
  doc.assets = {{"a1", "tasks/t1/a1.png"}};
  doc.orphaned_assets = "orphaned-1";
  // The members are listed in the order the writer uses, because the two texts are compared whole.
  // An asset becomes an object with id and entry.
  Json tree = {{"version", doc.version},
               {"app", doc.app},
               {"exported_at", doc.exported_at},
               {"tasks", doc.tasks},
               {"folders", doc.folders},
               {"settings", settings_to_json_value(*doc.settings)},
               {"inspirations", *doc.inspirations},
               {"ideas", *doc.ideas},
               {"canvases", *doc.canvases},
               {"assets", Json::array({{{"id", "a1"}, {"entry", "tasks/t1/a1.png"}}})},
               {"exceptions", *doc.exceptions},
               {"orphaned_assets", "orphaned-1"}};
  EXPECT_EQ(write_backup_json(doc).value(), to_pretty(tree));
}

TEST(BackupDocument, AnEmptyDataSetHasOnlyTheFixedMembers) {
  BackupFile doc;
  doc.version = 2;
  doc.app = "lumbrook";
  doc.exported_at = "t";
  // folders and settings are written even with nothing in them, as [] and null, while the other
  // optional lists are left out.
  EXPECT_EQ(write_backup_json(doc).value(),
            "{\n  \"version\": 2,\n  \"app\": \"lumbrook\",\n  \"exported_at\": \"t\",\n  \"tasks\": [],\n"
            "  \"folders\": [],\n  \"settings\": null\n}");
}

TEST(BackupDocument, OptionalMembersTakeTheirDefaults) {
  auto doc = read_backup_file(kMinimal);
  ASSERT_TRUE(doc.ok()) << doc.error();
  EXPECT_TRUE(doc->folders.empty());
  EXPECT_FALSE(doc->settings);
  EXPECT_FALSE(doc->ideas);
  EXPECT_FALSE(doc->canvases);
  EXPECT_FALSE(doc->inspirations);
  EXPECT_TRUE(doc->assets.empty());
  EXPECT_FALSE(doc->exceptions);  // older documents: the stored exceptions stay as they are

  auto ideas = read_backup_file(R"({"version":2,"app":"lumbrook","exported_at":"x","tasks":[],"ideas":[],)"
                                R"("canvases":null,"assets":[{"id":"a","entry":"e","extra":1},["b","f"]],"zzz":{}})");
  ASSERT_TRUE(ideas.ok()) << ideas.error();
  // An empty list stays an empty list, but null reads as not given. Code that uses ideas has to
  // tell these two apart.
  EXPECT_EQ(ideas->ideas, Json::array());
  EXPECT_FALSE(ideas->canvases);
  // An asset may be an object or an array in field order. The unknown members `extra` and `zzz`
  // are ignored.
  EXPECT_EQ(ideas->assets, (std::vector<BackupAsset>{{"a", "e"}, {"b", "f"}}));

  // The whole document may be an array too, in the order version, app, exported_at, tasks,
  // folders, settings; the members after those are simply left out.
  auto array_form = read_backup_file(R"([3,"lumbrook","x",[],[],null])");
  ASSERT_TRUE(array_form.ok()) << array_form.error();
  EXPECT_EQ(array_form->version, 3);
}

TEST(BackupDocument, ReaderRefusesBrokenDocumentsWithTheReadersText) {
  struct Case {
    const char* text;
    const char* error;
  };
  // When several members are missing, the first in document order is named: the first text lacks
  // app as well, but reports `version`. 2147483648 is 2^31, one past the i32 maximum. assets and
  // folders may be absent, yet null is refused for them.
  for (const auto& c : std::vector<Case>{
           {R"({"exported_at":"x","tasks":[]})", "missing field `version`"},
           {R"({"version":2,"exported_at":"x"})", "missing field `app`"},
           {R"({"version":2,"app":"lumbrook","exported_at":"x"})", "missing field `tasks`"},
           {R"({"version":2.5,"app":"lumbrook","exported_at":"x","tasks":[]})",
            "invalid type: floating point `2.5`, expected i32"},
           {R"({"version":2147483648,"app":"lumbrook","exported_at":"x","tasks":[]})",
            "invalid value: integer `2147483648`, expected i32"},
           {R"({"version":2,"app":"lumbrook","exported_at":"x","tasks":[],"assets":null})",
            "invalid type: null, expected a sequence"},
           {R"({"version":2,"app":"lumbrook","exported_at":"x","tasks":[],"folders":null})",
            "invalid type: null, expected a sequence"},
           {R"({"version":2,"app":"lumbrook","exported_at":"x","tasks":[],"assets":[{"id":"a"}]})",
            "missing field `entry`"},
           {R"({"version":2,"app":"lumbrook","exported_at":"x","tasks":[],"exceptions":[{"task_id":"t"}]})",
            "missing field `date`"},
           {R"({"version":2,"version":3,"app":"lumbrook","exported_at":"x","tasks":[]})", "duplicate field `version`"},
       }) {
    auto r = read_backup_file(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.error) << c.text;
  }
  // Text after the document is an error, and so is a valid JSON value that is no record.
  EXPECT_FALSE(read_backup_file(std::string(kMinimal) + " x").ok());
  EXPECT_FALSE(read_backup_file("\"lumbrook\"").ok());
  // The idea lists are kept as trees and copied: a document nested past the
  // readers' limit is refused before that.
  const int n = 100000;
  // The brackets are balanced, so the depth is the only thing to refuse.
  auto deep = read_backup_file(R"({"version":2,"app":"lumbrook","exported_at":"x","tasks":[],"ideas":)" +
                               std::string(n, '[') + std::string(n, ']') + "}");
  EXPECT_EQ(deep.error(), "nesting deeper than 512 levels");
}

TEST(BackupDocument, ValidationKnowsOnlyItsTwoTexts) {
  struct Case {
    const char* app;
    int version;
    const char* title;
    const char* error;  // empty: passes
  };
  // Versions 1 to 3 pass, with 0 and 4 as the nearest refused values. The app name is compared
  // with its case. A title of one space passes because only an empty one counts as incomplete.
  for (const auto& c : std::vector<Case>{{"lumbrook", 1, "t", ""},
                                         {"lumbrook", 0, "t", "备份文件格式不正确"},
                                         {"lumbrook", -1, "t", "备份文件格式不正确"},
                                         {"lumbrook", 3, " ", ""},
                                         {"lumbrook", 4, "t", "备份文件格式不正确"},
                                         {"Lumbrook", 2, "t", "备份文件格式不正确"},
                                         {"lumbrook", 2, "", "备份文件数据不完整"}}) {
    BackupFile doc;
    doc.app = c.app;
    doc.version = c.version;
    // The title under test sits in the second task, so a check that stopped after the first would
    // miss it.
    doc.tasks = {task("ok", "fine"), task("t2", c.title)};
    auto s = validate_backup(doc);
    EXPECT_EQ(s.ok() ? std::string() : s.error(), c.error) << c.app << " " << c.version << " '" << c.title << "'";
  }
}

// A tree is bounded by its text whatever the shape: a text of empty
// containers, numbers or short strings is refused once the tree it builds
// passes the budget, where it once took gigabytes; the default budget reads
// the same text to its own verdict.
TEST(BackupDocument, ATreePastItsBudgetIsRefused) {
  // Each item is tiny in text but becomes a value of its own in the tree, so the tree grows much
  // faster than the text.
  for (std::string item : {"[]", "{}", "0", "\"x\"", R"({"k":[]})"}) {
    SCOPED_TRACE(item);
    std::string text = "[";
    for (int i = 0; i < 20000; ++i) text += item + ",";
    // The closing 0 follows the last comma, which keeps the array valid JSON. With "[]" as the
    // item the text is 60003 bytes long.
    text += "0]";
    auto small = read_backup_file(text, DocumentReadBudget{2, 1 << 16});
    ASSERT_FALSE(small);
    EXPECT_EQ(small.error(), texts::kBackupDocumentTooComplex);
    // This read fails as well, since the first array item is no valid version. The test therefore
    // asks only for a different error, which shows that the budget was not the cause.
    auto unbounded = read_backup_file(text);
    ASSERT_FALSE(unbounded);
    EXPECT_NE(unbounded.error(), texts::kBackupDocumentTooComplex);
  }
}
