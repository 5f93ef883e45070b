/*
 * Sends one command per table row and compares the answer with an exact text. The arguments are
 * parsed from JSON, the command runs against a new app, and a refusal must also leave no event and
 * an unchanged task list. The rows go from name lookup through missing and mistyped arguments to
 * fields inside record arguments; a few valid calls reach the command body, which then gives its
 * own answer.
 */
#include <gtest/gtest.h>

#include "support/app_fixture.hpp"

using namespace vq;

namespace {

// The label becomes the end of the test name, so it has to be unique and made of letters, digits
// and underscores.
struct DispatchCase {
  const char* label;
  const char* command;
  const char* args;   // JSON text
  const char* error;  // exact answer; nullptr when the call succeeds
};
// GoogleTest finds this by argument lookup and uses it in failure output; without it the struct
// would be printed as raw bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.command << " " << c.args; }

class TaskDispatch : public ::testing::TestWithParam<DispatchCase> {
 protected:
  test::AppFixture app;
};

}  // namespace

TEST_P(TaskDispatch, AnswersWithTheExactText) {
  const auto& c = GetParam();
  auto before = app.call("list_tasks").value;
  // The parser throws on malformed text, so a row can hold odd arguments but has to be well-formed
  // JSON.
  auto r = app.call(c.command, Json::parse(c.args));
  if (c.error) {
    EXPECT_FALSE(r.ok);
    // The whole text is compared, so a change in wording or quoting breaks the row.
    EXPECT_EQ(r.error(), c.error);
    EXPECT_TRUE(app.take_events().empty());
    EXPECT_EQ(app.call("list_tasks").value, before);
  } else {
    // A successful row checks only that the call went through, not what it returned.
    EXPECT_TRUE(r.ok) << r.error();
  }
}

// Names match exactly, so the trailing blank shows up as two spaces in the message. Arguments are
// checked in the command's own order: with id missing and patch wrong, id is reported. An optional
// argument may be absent or null, but a wrong type is still refused. A number with a fraction part
// is no integer, even 3.0. The last row is one above the largest 64-bit integer, so it is an
// invalid value rather than an invalid type.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskDispatch,
    ::testing::Values(
        DispatchCase{"known_name", "list_tasks", "{}", nullptr},
        DispatchCase{"unrelated_keys_ignored", "list_tasks", R"({"x":1,"y":[null]})", nullptr},
        DispatchCase{"miscased_name", "List_tasks", "{}", "Command List_tasks not found"},
        DispatchCase{"near_name", "list_task", "{}", "Command list_task not found"},
        DispatchCase{"trailing_blank", "list_tasks ", "{}", "Command list_tasks  not found"},
        DispatchCase{"missing_key", "delete_task", "{}",
                     "invalid args `id` for command `delete_task`: command delete_task missing required key id"},
        DispatchCase{"not_an_object", "delete_task", "[]",
                     "invalid args `id` for command `delete_task`: command delete_task missing required key id"},
        DispatchCase{"number_for_text", "delete_task", R"({"id":5})",
                     "invalid args `id` for command `delete_task`: invalid type: integer `5`, expected a string"},
        DispatchCase{"fraction_for_integer", "move_folder", R"({"id":3.0})",
                     "invalid args `id` for command `move_folder`: invalid type: floating point `3.0`, expected i64"},
        DispatchCase{"integer_runs_the_body", "move_folder", R"({"id":3})", "文件夹不存在"},
        DispatchCase{"optional_absent", "snooze_task", R"({"id":"00000000-0000-4000-8000-000000000000"})",
                     "任务不存在"},
        DispatchCase{"optional_null", "snooze_task", R"({"id":"00000000-0000-4000-8000-000000000000","minutes":null})",
                     "任务不存在"},
        DispatchCase{"optional_wrong_type", "snooze_task",
                     R"({"id":"00000000-0000-4000-8000-000000000000","minutes":"5"})",
                     "invalid args `minutes` for command `snooze_task`: invalid type: string \"5\", expected i64"},
        DispatchCase{
            "flag_as_number", "toggle_task", R"({"id":"00000000-0000-4000-8000-000000000000","completed":1})",
            "invalid args `completed` for command `toggle_task`: invalid type: integer `1`, expected a boolean"},
        DispatchCase{"first_argument_reported", "update_task", R"({"patch":"bad"})",
                     "invalid args `id` for command `update_task`: command update_task missing required key id"},
        DispatchCase{"first_bad_optional_reported", "move_folder", R"({"id":1,"newParentId":"a","newCategory":5})",
                     "invalid args `newParentId` for command `move_folder`: invalid type: string \"a\", expected i64"},
        DispatchCase{"missing_key_names_it_twice", "task_attachment_list", "{}",
                     "invalid args `taskId` for command `task_attachment_list`: command task_attachment_list missing "
                     "required key taskId"},
        DispatchCase{"record_not_an_object", "update_task",
                     R"({"id":"00000000-0000-4000-8000-000000000000","patch":null})",
                     "invalid args `patch` for command `update_task`: invalid type: null, expected struct TaskPatch"},
        DispatchCase{"record_missing_field", "create_task", R"({"input":{"note":"n"}})",
                     "invalid args `input` for command `create_task`: missing field `title`"},
        DispatchCase{
            "record_field_type", "create_task", R"({"input":{"title":"t","priority":1.5}})",
            "invalid args `input` for command `create_task`: invalid type: floating point `1.5`, expected i64"},
        DispatchCase{"record_list_element", "create_task", R"({"input":{"title":"t","remind_times":[9]}})",
                     "invalid args `input` for command `create_task`: invalid type: integer `9`, expected a string"},
        DispatchCase{"occurrence_record", "update_occurrence",
                     R"({"id":"00000000-0000-4000-8000-000000000000","date":"d","fields":[]})",
                     "invalid args `fields` for command `update_occurrence`: invalid type: sequence, expected struct "
                     "OccurrenceInput"},
        DispatchCase{"folder_record", "create_folder", R"({"input":{"name":"n"}})",
                     "invalid args `input` for command `create_folder`: missing field `category`"},
        DispatchCase{"integer_too_large", "rename_folder", R"({"id":9223372036854775808,"name":"n"})",
                     "invalid args `id` for command `rename_folder`: invalid value: integer `9223372036854775808`, "
                     "expected i64"}),
    [](const auto& param_info) { return std::string(param_info.param.label); });
