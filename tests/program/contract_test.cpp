// The contract the pages are generated from: the host's own table, events
// and record field lists.
#include "program/contract.hpp"

#include <gtest/gtest.h>

#include <set>

#include "app/event_names.hpp"
#include "program/program_commands.hpp"
#include "settings/settings_record.hpp"

namespace vq {
namespace {

// A name that is not in the list gives a null value. Compared with an expected object, it fails
// the check and prints as null, and reading a key of it with at() throws.
Json find_named(const Json& list, std::string_view name) {
  for (const auto& item : list)
    if (item.at("name") == name) return item;
  return nullptr;
}

// The arguments are an array in the description, so comparing whole entries also checks their
// order. The count of commands is compared with the host's table first, because the cases below
// look at only a few of them.
TEST(Contract, CommandsCarryTheirArgumentsInOrderAndTheirReplies) {
  CommandTable table = program_commands();
  Json contract = describe_contract(table);
  ASSERT_EQ(contract.at("commands").size(), table.names().size());
  struct Case {
    const char* name;
    const char* json;
  };
  // Chosen to cover the different shapes: plain and optional arguments, a list of strings, an
  // async command, a reply of null, a named record or a list of them, and "unknown" as the type of
  // an argument and of a reply.
  const Case cases[] = {
      {"update_task", R"({"name":"update_task","async":false,"args":[{"key":"id","type":"string","optional":false},)"
                      R"({"key":"patch","type":"TaskPatch","optional":false}],"reply":"Task"})"},
      {"snooze_occurrence",
       R"({"name":"snooze_occurrence","async":false,"args":[{"key":"id","type":"string","optional":false},)"
       R"({"key":"date","type":"string","optional":false},{"key":"minutes","type":"number","optional":true}],)"
       R"("reply":"null"})"},
      {"task_attachment_add_files",
       R"({"name":"task_attachment_add_files","async":true,"args":[{"key":"taskId","type":"string","optional":false},)"
       R"({"key":"paths","type":"string[]","optional":false}],"reply":"TaskAttachment[]"})"},
      {"update_settings",
       R"({"name":"update_settings","async":false,"args":[{"key":"patch","type":"unknown","optional":false}],)"
       R"("reply":"AppSettings"})"},
      {"list_tasks", R"({"name":"list_tasks","async":false,"args":[],"reply":"unknown"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(find_named(contract.at("commands"), c.name), Json::parse(c.json)) << c.name;
}

TEST(Contract, EveryEventNameShellOperationAndTheHostsRecords) {
  Json contract = describe_contract(program_commands());
  // The set folds repeated names together, so its size matches only if as many different names are
  // described as kAllEvents holds.
  std::set<std::string> names;
  for (const auto& e : contract.at("events")) names.insert(e.at("name").get<std::string>());
  EXPECT_EQ(names.size(), events::kAllEvents.size()) << "each event once";
  EXPECT_EQ(find_named(contract.at("events"), "inspiration:external:added").at("from"), "host");
  EXPECT_EQ(find_named(contract.at("events"), "window:file-drag").at("from"), "window");

  // Both iterators must come from the same array, which is why the contract is kept in a variable
  // rather than described anew for each. These names lack the "plugin:" that pages put in front
  // when they call.
  std::set<std::string> ops(contract.at("shell_ops").begin(), contract.at("shell_ops").end());
  for (const char* op : {"window|start_dragging", "window|set_title", "event|emit_to", "app|version"})
    EXPECT_TRUE(ops.count(op)) << op;

  // Positions count from zero, so at(11) is the twelfth of the twenty fields. Adding, removing or
  // moving a field of the record means changing the numbers here.
  const Json& task = contract.at("records").at("Task");
  EXPECT_EQ(task.size(), 20u);
  EXPECT_EQ(task.front(), (Json{{"key", "id"}, {"type", "string"}}));
  EXPECT_EQ(task.back(), (Json{{"key", "attachments"}, {"type", "TaskAttachment[]"}}));
  EXPECT_EQ(task.at(11), (Json{{"key", "repeat_weekdays"}, {"type", "number[] | null"}}));
  EXPECT_EQ(contract.at("records").at("TaskException").at(9),
            (Json{{"key", "remind_enabled"}, {"type", "boolean | null"}}));
}

// The pages' AppSettings and SETTINGS_DEFAULTS: every key of the field list,
// in its order, with its type and default.
TEST(Contract, TheSettingsTypeAndDefaultsHaveEveryKey) {
  // Has to outlive the two references below, which point into it.
  Json contract = describe_contract(program_commands());
  const Json& fields = contract.at("records").at("AppSettings");
  const Json& defaults = contract.at("settings_defaults");
  ASSERT_EQ(fields.size(), field_count<AppSettings>);
  ASSERT_EQ(defaults.size(), field_count<AppSettings>);
  // index() is the field's place in the host's list, so the description must follow that order.
  // For the defaults only presence is checked: with the sizes equal, every name present means
  // there is no extra key.
  for_each_field<AppSettings>([&](auto index, const auto& f) {
    EXPECT_EQ(fields.at(index()).at("key"), f.name);
    EXPECT_TRUE(defaults.contains(f.name)) << f.name;
  });
  EXPECT_EQ(fields.at(21), (Json{{"key", "note_anchor_date"}, {"type", "string | null"}}));
  EXPECT_EQ(fields.at(22), (Json{{"key", "note_windows"}, {"type", "NoteWin[]"}}));
  EXPECT_EQ(contract.at("records").at("NoteWin").size(), field_count<NoteWin>);
  EXPECT_EQ(defaults.at("focus_categories"), Json::array({"work", "personal", "other"}));
  // An exact comparison: 0.6 held as a float and then widened would be about 0.60000002 and fail.
  EXPECT_EQ(defaults.at("opacity"), 0.6);
}

}  // namespace
}  // namespace vq
