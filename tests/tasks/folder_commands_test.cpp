/*
 * Runs the folder commands through the app's call interface and checks the reply, the events sent
 * and the state left behind. Helpers create folders and tasks and empty the event queue after each
 * one, so a test sees just the events of the call it is about. State is mostly read back with
 * list_folders and list_tasks, as a page would see it, and by SQL where rows or files must be
 * gone. The cases keep three rules in view: folders have two levels, a sub-folder shares its
 * parent's list, and a refused call changes nothing.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/app_fixture.hpp"

using namespace vq;

namespace {

using Names = std::vector<std::string>;

class FolderCommands : public ::testing::Test {
 protected:
  // Goes through create_folder itself, so a set-up the rules forbid fails here. Without a parent
  // the key is left out altogether, where other tests send an explicit null.
  std::int64_t folder(const std::string& name, const char* list, std::optional<std::int64_t> parent = {}) {
    Json input{{"name", name}, {"category", list}};
    if (parent) input["parent_id"] = *parent;
    auto r = app.call("create_folder", {{"input", input}});
    EXPECT_TRUE(r.ok) << r.error();
    app.take_events();
    return r.value["id"].get<std::int64_t>();
  }
  std::string task(const char* list, std::optional<std::int64_t> folder_id = {}) {
    Json input{{"title", "t"}, {"category", list}};
    if (folder_id) input["folder_id"] = *folder_id;
    auto r = app.call("create_task", {{"input", input}});
    EXPECT_TRUE(r.ok) << r.error();
    app.take_events();
    return r.value["id"].get<std::string>();
  }
  // Gives a JSON null when the task is not listed, so a check on a field of a missing task can
  // also read null. Tests that expect a null folder_id rely on the task still being there.
  Json task_json(const std::string& id) {
    auto listed = app.call("list_tasks").value;
    for (const auto& t : listed["tasks"])
      if (t["id"] == id) return t;
    return nullptr;
  }
  // A null result stands for a deleted folder, which the delete tests check with is_null().
  Json folder_json(std::int64_t id) {
    auto listed = app.call("list_folders").value;
    for (const auto& f : listed["folders"])
      if (f["id"] == id) return f;
    return nullptr;
  }
  // Takes both lists before and after the call, so a refusal that had already written something
  // shows up as a difference. The queue is emptied first, because events left from set-up would
  // look like events of the refused call.
  void refused(const char* name, const Json& args, const std::string& text) {
    app.take_events();
    auto folders = app.call("list_folders").value;
    auto tasks = app.call("list_tasks").value;
    auto r = app.call(name, args);
    EXPECT_EQ(r.error(), text) << name << " " << args;
    EXPECT_TRUE(app.take_events().empty());
    EXPECT_EQ(app.call("list_folders").value, folders);
    EXPECT_EQ(app.call("list_tasks").value, tasks);
  }
  // A null parent means the first level and a null list means no change of list. The two events
  // are compared in order, tasks before folders, and are expected even when the move alters
  // nothing.
  Json move(std::int64_t id, Json parent, Json list) {
    auto r = app.call("move_folder", {{"id", id}, {"newParentId", parent}, {"newCategory", list}});
    EXPECT_TRUE(r.ok) << r.error();
    EXPECT_EQ(app.take_event_names(), (Names{"tasks:updated", "folders:updated"}));
    return r.value;
  }

  test::AppFixture app;
};

}  // namespace

// The accepted cases come first, because the refusals need the first-level and second-level
// folders they leave behind.
TEST_F(FolderCommands, CreateChecksNameListAndParent) {
  auto r = app.call("create_folder", {{"input", {{"name", "  项目 "}, {"category", "work"}, {"parent_id", nullptr}}}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["name"], "项目");
  EXPECT_TRUE(r.value["parent_id"].is_null());
  EXPECT_EQ(r.value["sort_order"], 0);
  auto events = app.take_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, "folders:updated");
  // The event carries the whole folder list, equal to what list_folders returns, so a page can use
  // it without asking again.
  EXPECT_EQ(events[0].payload, app.call("list_folders").value);

  auto top = r.value["id"].get<std::int64_t>();
  auto sub = folder("sub", "work", top);
  EXPECT_EQ(folder_json(sub)["parent_id"], top);
  // The length limit counts bytes, not characters: 16 + 3 * 3 + 25 = 50 bytes is accepted, while
  // 51 plain letters are refused below. The name made of three-byte characters alone is refused
  // with far fewer than 50 characters.
  folder(std::string(16, 'a') + std::string("\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD") + std::string(25, 'b'), "work");

  struct Case {
    Json input;
    const char* text;
  };
  // Some rows also fix the order of the checks: an unknown list with the unknown parent 999
  // reports the list, so the list is checked before the parent. The blank name ends in an
  // ideographic space, which must be trimmed like a plain one. List names are case-sensitive, so
  // "Work" is not "work".
  for (const auto& c : std::vector<Case>{
           {{{"name", " \xE3\x80\x80"}, {"category", "work"}}, "文件夹名称不能为空"},
           {{{"name", std::string(51, 'x')}, {"category", "work"}}, "文件夹名称过长"},
           {{{"name", "中中中中中中中中中中中中中中中中中"}, {"category", "work"}}, "文件夹名称过长"},
           {{{"name", "x"}, {"category", "Work"}}, "清单无效"},
           {{{"name", "x"}, {"category", "nope"}, {"parent_id", 999}}, "清单无效"},
           {{{"name", "x"}, {"category", "work"}, {"parent_id", 999}}, "目标文件夹不存在"},
           {{{"name", "x"}, {"category", "work"}, {"parent_id", sub}},
            "最多支持 2 层文件夹，不能在二级文件夹下再建子文件夹"},
           {{{"name", "x"}, {"category", "personal"}, {"parent_id", top}}, "子文件夹必须与父文件夹属于同一清单"}})
    refused("create_folder", {{"input", c.input}}, c.text);
}

TEST_F(FolderCommands, RenameTrimsAndIgnoresUnknownIds) {
  auto id = folder("a", "work");
  // The id 999 belongs to no folder, yet the call succeeds and the event is sent all the same; a
  // rename does not report a missing folder.
  for (std::int64_t target : {id, std::int64_t{999}}) {
    auto r = app.call("rename_folder", {{"id", target}, {"name", " b "}});
    ASSERT_TRUE(r.ok) << r.error();
    EXPECT_TRUE(r.value.is_null());
    EXPECT_EQ(app.take_event_names(), Names{"folders:updated"});
  }
  EXPECT_EQ(folder_json(id)["name"], "b");
  refused("rename_folder", {{"id", id}, {"name", std::string(51, 'x')}}, "文件夹名称过长");
}

// With "parent" the tasks go one level up, and from a first-level folder, which has no parent, to
// the root.
TEST_F(FolderCommands, DeleteMovesTasksToTheParentOrTheRoot) {
  auto top = folder("top", "work");
  auto sub1 = folder("s1", "work", top);
  auto sub2 = folder("s2", "work", top);
  auto in_top = task("work", top);
  auto in_sub1 = task("work", sub1);
  auto in_sub2 = task("work", sub2);

  auto r = app.call("delete_folder", {{"id", sub1}, {"taskAction", "parent"}});
  ASSERT_TRUE(r.ok) << r.error();
  // The reply is the number of tasks that were in the deleted folder or below it, not the number
  // of folders.
  EXPECT_EQ(r.value, 1);
  EXPECT_EQ(app.take_event_names(), (Names{"tasks:updated", "folders:updated"}));
  EXPECT_EQ(task_json(in_sub1)["folder_id"], top);

  r = app.call("delete_folder", {{"id", top}, {"taskAction", "parent"}});
  // Three tasks: in_top, in_sub1, which the first delete moved into top, and in_sub2, which sits
  // in the sub-folder s2. That sub-folder goes with its parent, so the folder list ends up empty.
  EXPECT_EQ(r.value, 3);
  for (const auto& id : {in_top, in_sub1, in_sub2}) EXPECT_TRUE(task_json(id)["folder_id"].is_null());
  EXPECT_EQ(app.call("list_folders").value, Json::parse(R"({"folders":[]})"));
  refused("delete_folder", {{"id", top}, {"taskAction", "parent"}}, "文件夹不存在");
}

TEST_F(FolderCommands, DeleteWithAnyOtherActionMovesTasksToTheRoot) {
  // Only the exact word "delete" removes tasks. The capitalised "Delete" falls back to the root
  // like an empty string, so a misspelt action cannot lose any task.
  for (const char* action : {"root", "", "Delete"}) {
    auto top = folder("top", "personal");
    auto sub = folder("sub", "personal", top);
    auto a = task("personal", sub);
    auto r = app.call("delete_folder", {{"id", top}, {"taskAction", action}});
    ASSERT_TRUE(r.ok) << r.error();
    // The one task lies in the sub-folder, so the count covers the folders below the deleted one
    // as well.
    EXPECT_EQ(r.value, 1) << action;
    EXPECT_TRUE(task_json(a)["folder_id"].is_null()) << action;
    EXPECT_TRUE(folder_json(sub).is_null());
  }
  auto empty = folder("e", "work");
  auto r = app.call("delete_folder", {{"id", empty}, {"taskAction", "root"}});
  // A folder without tasks gives 0, and tasks:updated still goes out.
  EXPECT_EQ(r.value, 0);
  EXPECT_EQ(app.take_event_names(), (Names{"tasks:updated", "folders:updated"}));
}

TEST_F(FolderCommands, DeleteWithTasksRemovesTheirRowsAndFilesOnly) {
  auto top = folder("top", "work");
  auto sub = folder("sub", "work", top);
  auto elsewhere = folder("other", "work");
  auto a = task("work", top);
  auto b = task("work", sub);
  auto keep = task("work", elsewhere);
  auto assets = app.data_dir() / "tasks" / "assets";
  // Each task gets an attachment row and a file in a directory named after its id, so that rows
  // and files can be checked apart. The task in the other folder gets the same and must keep all
  // of it.
  for (const auto& id : {a, b, keep}) {
    ASSERT_TRUE(app.call("task_attachment_add_link", {{"taskId", id}, {"url", "https://x.example"}}).ok);
    std::filesystem::create_directories(assets / id);
    std::ofstream(assets / id / "f.png") << "x";
  }
  app.exec("INSERT INTO task_exceptions (task_id, date) VALUES ('" + a + "', '2024-05-06'), ('" + keep +
           "', '2024-05-06')");
  // A restored task whose id is not a plain file name: its rows go, no folder is touched.
  app.exec("INSERT INTO tasks (id, title, category, folder_id, created_at) VALUES ('..', 'odd', 'work', " +
           std::to_string(sub) + ", 'c')");
  app.take_events();

  auto r = app.call("delete_folder", {{"id", top}, {"taskAction", "delete"}});
  ASSERT_TRUE(r.ok) << r.error();
  // The tasks a and b and the odd one with the id "..", which counts although it has no directory
  // of its own.
  EXPECT_EQ(r.value, 3);
  EXPECT_EQ(app.take_event_names(), (Names{"tasks:updated", "folders:updated"}));
  // group_concat joins the ids with commas, so the text equals one id only when exactly one row is
  // left.
  EXPECT_EQ(app.scalar("SELECT group_concat(id) FROM tasks"), keep);
  EXPECT_EQ(app.scalar("SELECT group_concat(task_id) FROM task_attachment"), keep);
  EXPECT_EQ(app.scalar("SELECT group_concat(task_id) FROM task_exceptions"), keep);
  EXPECT_FALSE(std::filesystem::exists(assets / a));
  EXPECT_FALSE(std::filesystem::exists(assets / b));
  EXPECT_TRUE(std::filesystem::exists(assets / keep / "f.png"));
  // The path assets / ".." is the directory above, so using that id as a directory name would have
  // taken the whole assets tree with it.
  EXPECT_TRUE(std::filesystem::exists(assets));
  EXPECT_TRUE(folder_json(elsewhere).is_object());
}

// The steps build on each other: work_sub goes from second level to first, changes its list there,
// then goes under a parent of another list.
TEST_F(FolderCommands, MoveBetweenLevelsAndLists) {
  auto work_top = folder("wt", "work");
  auto work_sub = folder("ws", "work", work_top);
  auto personal_top = folder("pt", "personal");
  auto in_sub = task("work", work_sub);

  // Both arguments null: the folder becomes first-level and keeps its list.
  move(work_sub, nullptr, nullptr);
  EXPECT_TRUE(folder_json(work_sub)["parent_id"].is_null());
  EXPECT_EQ(folder_json(work_sub)["category"], "work");

  move(work_sub, nullptr, "other");
  EXPECT_EQ(folder_json(work_sub)["category"], "other");
  EXPECT_EQ(task_json(in_sub)["category"], "other") << "tasks follow their folder";

  // A first-level folder under a parent of another list takes that list; the
  // list argument has no effect then.
  move(work_sub, personal_top, "work");
  EXPECT_EQ(folder_json(work_sub)["parent_id"], personal_top);
  EXPECT_EQ(folder_json(work_sub)["category"], "personal");
  EXPECT_EQ(task_json(in_sub)["category"], "personal");

  move(work_top, nullptr, "work");  // nothing to change, both events still go out
  // By now work_sub is a second-level folder in "personal". From there it cannot go straight under
  // a parent in "work", though as a first-level folder it could change lists by such a move.
  refused("move_folder", {{"id", work_sub}, {"newParentId", work_top}}, "子文件夹不能跨清单移动");
}

// Each refusal has its own text, so a rule that is checked too late shows up as the wrong message.
// Moving top under its own sub-folder, for one, must name that mistake and not the two-level
// limit, which it would break as well.
TEST_F(FolderCommands, MoveRefusals) {
  auto top = folder("top", "work");
  auto sub = folder("sub", "work", top);
  auto other = folder("other", "work");
  auto other_sub = folder("other-sub", "work", other);
  struct Case {
    Json args;
    const char* text;
  };
  for (const auto& c : std::vector<Case>{
           {{{"id", 999}}, "文件夹不存在"},
           {{{"id", top}, {"newParentId", top}}, "不能移动到自身"},
           {{{"id", top}, {"newParentId", 999}}, "目标文件夹不存在"},
           {{{"id", top}, {"newParentId", sub}}, "不能移动到自己的子文件夹下"},
           {{{"id", sub}, {"newParentId", other_sub}}, "最多支持 2 层文件夹，不能在二级文件夹下再建子文件夹"},
           // Its own sub-folder would land on a third level.
           {{{"id", top}, {"newParentId", other}}, "含有子文件夹的文件夹不能移动到其他文件夹下"},
           {{{"id", top}, {"newCategory", "Work "}}, "清单无效"}})
    refused("move_folder", c.args, c.text);
  // The allowed counterpart: a sub-folder without children may change to another first-level
  // folder of the same list.
  move(sub, other, nullptr);
  EXPECT_EQ(folder_json(sub)["parent_id"], other);
}
