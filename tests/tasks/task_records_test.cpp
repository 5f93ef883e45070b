/*
 * Checks how tasks, exceptions, folders and reminder toasts are turned into JSON, and how tasks
 * and folders are read back, including the exact error texts. The JSON tree printed by to_compact
 * is the reference: it is compared with literal text first, and later the direct payload writers
 * have to match it byte for byte. One filled sample task serves the writing, round-trip and writer
 * tests. The comma-separated column texts for weekdays and reminder times are covered as well.
 */
#include "tasks/task_records.hpp"

#include <gtest/gtest.h>

#include "tasks/task_columns.hpp"
#include "tasks/task_records_read.hpp"
#include "tasks/task_records_text.hpp"

using namespace vq;

namespace {

// Mixes set and unset fields, so that one sample shows both real values and nulls in the output.
Task full_task() {
  Task t;
  t.id = "0b5c1c1e-4a8e-4a55-9a0e-5d3f0e1c2b3a";
  // Covers quotes, a line break, multi-byte text and a control character. The hex escape stands
  // last because it would swallow any hex digit that followed it.
  t.title = "a \"quoted\"\nline 中文\x01";
  t.due_date = "2024-05-06";
  t.due_time = "09:00";
  // Empty text has to be written as "" and not as null.
  t.note = "";
  t.repeat_type = "weekly";
  t.repeat_weekdays = std::vector<std::int64_t>{1, 3};
  t.remind_times = std::vector<std::string>{"09:00", "18:30"};
  t.priority = 2;
  t.category = "work";
  t.folder_id = 7;
  t.created_at = "2024-05-01T08:15:30.123Z";
  TaskAttachment a;
  a.id = "att-1";
  a.task_id = t.id;
  a.kind = "link";
  a.name = "site";
  a.url = "https://example.org";
  a.position = 3;
  a.created_at = "2024-05-01T08:15:31.000Z";
  t.attachments.push_back(a);
  return t;
}

}  // namespace

TEST(TaskRecordsJson, TaskIsWrittenWithEveryKeyInOrder) {
  EXPECT_EQ(to_compact(Json(full_task())),
            R"({"id":"0b5c1c1e-4a8e-4a55-9a0e-5d3f0e1c2b3a","title":"a \"quoted\"\nline 中文\u0001",)"
            R"("due_date":"2024-05-06","end_date":null,"due_time":"09:00","note":"","is_completed":false,)"
            R"("remind_enabled":true,"notified_at":null,"snooze_until":null,"repeat_type":"weekly",)"
            R"("repeat_weekdays":[1,3],"repeat_monthday":null,"remind_times":["09:00","18:30"],"priority":2,)"
            R"("category":"work","folder_id":7,"created_at":"2024-05-01T08:15:30.123Z","completed_at":null,)"
            R"("attachments":[{"id":"att-1","task_id":"0b5c1c1e-4a8e-4a55-9a0e-5d3f0e1c2b3a","kind":"link",)"
            R"("name":"site","source_path":null,"local_path":null,"url":"https://example.org","position":3,)"
            R"("created_at":"2024-05-01T08:15:31.000Z"}]})");
}

TEST(TaskRecordsJson, EmptyListsAreArraysAbsentListsAreNull) {
  Task t{};
  // A list that is present but empty is different from one that was never set, and the output has
  // to keep them apart.
  t.remind_times = std::vector<std::string>{};
  Json j = t;
  EXPECT_EQ(to_compact(j["remind_times"]), "[]");
  EXPECT_EQ(to_compact(j["repeat_weekdays"]), "null");
  EXPECT_EQ(to_compact(j["attachments"]), "[]");
  EXPECT_EQ(to_compact(j["folder_id"]), "null");
}

TEST(TaskRecordsJson, ExceptionFolderToastAndPayloads) {
  TaskException e;
  e.task_id = "t";
  e.date = "2024-05-06";
  // An empty time is written as "" while the untouched fields are null, so a reader can tell an
  // empty value from no value.
  e.due_time = "";
  EXPECT_EQ(to_compact(Json(e)),
            R"({"task_id":"t","date":"2024-05-06","is_done":false,"is_skipped":false,"title":null,"due_time":"",)"
            R"("note":null,"priority":null,"category":null,"remind_enabled":null,"moved_to":null,"notified_at":null,)"
            R"("snooze_until":null})");
  // Set to false is not the same as unset, which the output above shows as null.
  e.remind_enabled = false;
  EXPECT_EQ(to_compact(Json(e)["remind_enabled"]), "false");

  // The values are matched to the fields by position, so reordering the struct would silently
  // change what is tested. The toast below is built the same way.
  Folder f{4, "家", "personal", std::nullopt, 0, "2024-05-01T08:15:30.123Z"};
  EXPECT_EQ(to_compact(Json(f)), R"({"id":4,"name":"家","category":"personal","parent_id":null,"sort_order":0,)"
                                 R"("created_at":"2024-05-01T08:15:30.123Z"})");

  ReminderToast r{"t", "x", "09:00", "2024-05-06", std::nullopt, 1, "work", std::nullopt};
  EXPECT_EQ(to_compact(reminder_toasts_json({r})),
            R"([{"id":"t","title":"x","due_time":"09:00","due_date":"2024-05-06","occurrence_date":null,)"
            R"("priority":1,"category":"work","repeat_type":null}])");

  EXPECT_EQ(to_compact(tasks_payload({}, {})), R"({"tasks":[],"exceptions":[]})");
  EXPECT_EQ(to_compact(folders_payload({})), R"({"folders":[]})");
  EXPECT_EQ(to_compact(reminder_toasts_json({})), "[]");
}

TEST(TaskRecordsRead, WrittenTasksReadBackUnchanged) {
  // The reader expects a list of tasks, so the single sample is wrapped in an array.
  Json array = Json::array({Json(full_task())});
  auto back = deserialize_task(array);
  ASSERT_TRUE(back.ok()) << back.error();
  // Comparing the JSON forms covers each written key, including those that are null.
  EXPECT_EQ(Json(back.value()), array);
}

// The name ends up in the test name, so it can hold only letters, digits and underscores and must
// be unique.
struct ReadCase {
  const char* name;
  const char* json;
  const char* error;  // nullptr: reads
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class TaskRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TaskRead, ReadsOrFailsWithReaderText) {
  auto doc = parse_json(GetParam().json);
  // Broken JSON stops here, so the error compared below comes from the record reader and not from
  // the parser.
  ASSERT_TRUE(doc.ok()) << doc.error();
  auto r = deserialize_task(doc.value());
  if (GetParam().error) {
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), GetParam().error);
  } else {
    EXPECT_TRUE(r.ok()) << r.error();
  }
}

// These six keys are enough for a task to be read. The braces are left out so that the text can be
// wrapped where it is used.
constexpr const char* kMinimal =
    R"("id":"i","title":"t","note":"","is_completed":false,"remind_enabled":true,"created_at":"c")";

// A task may also come as an array in field order. With 19 values only the attachments at the end
// are missing, and they default to empty; with 18 completed_at is missing too and the record is
// refused. Unknown keys are skipped whatever they hold. Priority and attachments may be absent but
// not null: a default replaces a missing key, not a wrong value.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskRead,
    ::testing::Values(
        ReadCase{"extra_key_of_any_value",
                 R"([{"id":"i","title":"t","note":"","is_completed":false,)"
                 R"("remind_enabled":true,"created_at":"c","extra":{"a":[1,null]}}])",
                 nullptr},
        ReadCase{"missing_note",
                 R"([{"id":"i","title":"t","is_completed":false,"remind_enabled":true,"created_at":"c"}])",
                 "missing field `note`"},
        ReadCase{"attachments_null",
                 R"([{"id":"i","title":"t","note":"","is_completed":false,"remind_enabled":true,)"
                 R"("created_at":"c","attachments":null}])",
                 "invalid type: null, expected a sequence"},
        ReadCase{"priority_null",
                 R"([{"id":"i","title":"t","note":"","is_completed":false,"remind_enabled":true,)"
                 R"("created_at":"c","priority":null}])",
                 "invalid type: null, expected i64"},
        ReadCase{"priority_fraction",
                 R"([{"id":"i","title":"t","note":"","is_completed":false,"remind_enabled":true,)"
                 R"("created_at":"c","priority":1.5}])",
                 "invalid type: floating point `1.5`, expected i64"},
        ReadCase{"array_19_values",
                 R"([["i","t",null,null,null,"",false,true,null,null,null,null,null,null,0,"work",null,"c",null]])",
                 nullptr},
        ReadCase{"array_18_values",
                 R"([["i","t",null,null,null,"",false,true,null,null,null,null,null,null,0,"work",null,"c"]])",
                 "invalid length 18, expected struct Task with 20 elements"},
        ReadCase{"array_3_values", R"([["i","t",null]])", "invalid length 4, expected struct Task with 20 elements"},
        ReadCase{"not_a_record", R"([5])", "invalid type: integer `5`, expected struct Task"},
        ReadCase{"not_a_list", R"({"id":"i"})", "invalid type: map, expected a sequence"},
        ReadCase{"bad_attachment",
                 R"([{"id":"i","title":"t","note":"","is_completed":false,"remind_enabled":true,)"
                 R"("created_at":"c","attachments":[{"id":"a","task_id":"i","kind":"file","name":"n",)"
                 R"("created_at":"c"}]}])",
                 "missing field `position`"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(TaskRecordsRead, AbsentKeysTakeTheirDefaults) {
  // The std::string comes first because two plain character pointers cannot be added.
  auto doc = parse_json(std::string("[{") + kMinimal + "}]").value();
  auto tasks = deserialize_task(doc);
  ASSERT_TRUE(tasks.ok()) << tasks.error();
  const Task& t = tasks->front();
  EXPECT_EQ(t.priority, 0);
  EXPECT_EQ(t.category, "other");
  EXPECT_TRUE(t.attachments.empty());
  EXPECT_FALSE(t.due_date.has_value());

  auto folders = deserialize_folder(parse_json(R"([{"id":3,"name":"n","category":"work","created_at":"c"}])").value());
  ASSERT_TRUE(folders.ok()) << folders.error();
  EXPECT_EQ(folders->front().sort_order, 0);
  EXPECT_FALSE(folders->front().parent_id.has_value());
}

TEST(TaskRecordsRead, RepeatedKeyIsRefusedByTheParser) {
  // The record also lacks required keys, but the repeated title is what gets reported, since the
  // parser refuses the text before a record is read.
  auto doc = parse_json(R"([{"id":"i","title":"a","title":"b"}])");
  ASSERT_FALSE(doc.ok());
  EXPECT_EQ(doc.error(), "duplicate field `title`");
}

TEST(TaskColumns, RemindTimesKeepValidTrimmedPiecesInOrder) {
  using V = std::vector<std::string>;
  // The empty piece and "9:00" are not valid times and are skipped without an error.
  EXPECT_EQ(split_remind_times(std::string("09:00,,9:00, 18:00")), V({"09:00", "18:00"}));
  // Duplicates and order are kept here; sorting and removing repeats is left to normalize_task.
  EXPECT_EQ(split_remind_times(std::string(" 10:00 ,24:00,10:00")), V({"10:00", "10:00"}));
  // Empty text gives an empty list, while an absent column stays absent. The weekday splitter
  // makes the same distinction.
  EXPECT_EQ(split_remind_times(std::string("")), V{});
  EXPECT_EQ(split_remind_times(std::nullopt), std::nullopt);
}

TEST(TaskColumns, WeekdaysKeepNumbersOneToSeven) {
  using V = std::vector<std::int64_t>;
  EXPECT_EQ(split_weekdays(std::string(",1, 3,x,9")), V({1, 3}));
  // Numbers are read more loosely than times: a plus sign and a leading zero are accepted, so "+2"
  // is 2 and "07" is 7. Values outside 1 to 7 and fractions are dropped.
  EXPECT_EQ(split_weekdays(std::string("+2,07,0,8,-1,2.5")), V({2, 7}));
  EXPECT_EQ(split_weekdays(std::string("")), V{});
  EXPECT_EQ(split_weekdays(std::nullopt), std::nullopt);
  EXPECT_EQ(join_weekdays({1, 3, 5}), "1,3,5");
  EXPECT_EQ(join_remind_times({"09:00", "18:30"}), "09:00,18:30");
}

// The direct writer builds the text without a JSON tree, so its escaping and number output have to
// be held to the tree's result.
TEST(TaskRecordsText, OnePassWriterMatchesTheTreeByteForByte) {
  Task plain;
  plain.id = "p";
  // A tab, a backslash, the DEL character and the last control code below the space each test a
  // different branch of escaping.
  plain.title =
      "tab\there \\ back\x7f"
      "\x1f";
  plain.remind_times = std::vector<std::string>{};
  plain.repeat_weekdays = std::vector<std::int64_t>{};
  plain.priority = -1;
  // The smallest 64-bit value has no positive counterpart, so a writer that flips the sign before
  // printing digits would overflow.
  plain.folder_id = std::numeric_limits<std::int64_t>::min();
  plain.completed_at = "\b\f\r";
  TaskException e;
  e.task_id = "p";
  e.date = "2024-05-06";
  e.due_time = "";
  e.priority = 9;
  e.remind_enabled = true;
  TaskException bare;
  // The filled sample, the edge-case task and an untouched default together cover set, empty and
  // absent fields, and more than one element tests the commas.
  std::vector<Task> tasks{full_task(), plain, Task{}};
  std::vector<TaskException> exceptions{e, bare};
  EXPECT_EQ(encode_tasks_payload(tasks, exceptions), to_compact(tasks_payload(tasks, exceptions)));
  EXPECT_EQ(encode_tasks_payload({}, {}), R"({"tasks":[],"exceptions":[]})");

  // Covers a quote in a name, multi-byte text, a parent that is set and one that is not, and a
  // negative sort order.
  std::vector<Folder> folders{{1, "a\"b", "work", std::nullopt, 0, "c"}, {2, "中", "other", 1, -4, ""}};
  EXPECT_EQ(encode_folders_payload(folders), to_compact(folders_payload(folders)));
  EXPECT_EQ(encode_folders_payload({}), R"({"folders":[]})");

  Task broken;
  // The literal is split because b is a hex digit and would be read as part of the escape. The
  // byte 0xFF cannot occur in valid UTF-8.
  broken.title =
      "a\xff"
      "b";
  // Only agreement is required: whatever the tree writes for the invalid byte, the direct writer
  // has to write the same.
  EXPECT_EQ(encode_tasks_payload({broken}, {}), to_compact(tasks_payload({broken}, {})));
}
