/*
 * Covers making a task from an idea: the idea's files are copied into a folder of the new task,
 * its links are carried over, and the two then live apart. Either the archived copy or the
 * original source is enough to make a task's copy; with neither, the attachment is kept as a mere
 * record. A refused request must leave no task, no attachment row, no file and no event.
 */
#include <gtest/gtest.h>

#include "inspiration/idea_fixture.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

using test::IdeaTest;

class TaskFromIdea : public IdeaTest {
 protected:
  test::CallResult make_task(const std::string& idea_id, const std::string& title = "任务") {
    return app.call("create_task_from_idea",
                    {{"input", {{"title", title}, {"note", "n"}, {"category", "work"}, {"folder_id", nullptr}}},
                     {"ideaId", idea_id}});
  }
};

}  // namespace

TEST_F(TaskFromIdea, TheTaskGetsItsOwnCopiesOfTheIdeasFilesAndLinks) {
  auto idea = create_idea("idea");
  auto added = add_files(idea, {source("photo.PNG", "img"), source("doc.txt", "doc"), source("gone.png", "g")}).value;
  ASSERT_TRUE(app.call("attachment_add_link", {{"ideaId", idea}, {"url", "https://a.example"}, {"title", "站点"}}).ok);
  // The third: its archived copy is gone, but its source is there.
  fs::remove(file_of(added[2]));
  // The second: its source is gone, its archived copy is there.
  fs::remove(sources / "doc.txt");
  // Drops the events of the setup, so that the check below sees only what creating the task sent.
  app.take_events();

  auto r = make_task(idea);
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["title"], "任务");
  EXPECT_EQ(r.value["category"], "work");
  // The answer shows no attachments although copies were made; they are read from list_tasks
  // below.
  EXPECT_EQ(r.value["attachments"], Json::array());
  // One event for the whole creation, not one for each copied file.
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"tasks:updated"});

  std::string task_id = r.value["id"];
  // Stays null when no listed task has the id, which the ASSERT after the loop catches.
  Json task;
  auto listed = app.call("list_tasks").value;
  for (const auto& t : listed["tasks"])
    if (t["id"] == task_id) task = t;
  ASSERT_FALSE(task.is_null()) << "appears in list_tasks";
  const auto& copies = task["attachments"];
  // Three files and one link, in the idea's order.
  ASSERT_EQ(copies.size(), 4u);
  auto tasks_dir = app.data_dir() / "tasks";
  for (int i = 0; i < 3; ++i) {
    std::string local = copies[i]["local_path"];
    // rfind from position 0 is a prefix test. The path must carry the new task's id, not the
    // idea's.
    EXPECT_EQ(local.rfind("assets/" + task_id + "/", 0), 0u) << local;
    EXPECT_EQ(copies[i]["position"], i);
  }
  // "photo.PNG" counts as an image despite its capital extension.
  EXPECT_EQ(copies[0]["kind"], "image");
  EXPECT_EQ(test::read_text(tasks_dir / copies[0]["local_path"].get<std::string>()), "img");
  EXPECT_EQ(test::read_text(tasks_dir / copies[1]["local_path"].get<std::string>()), "doc");
  // "g" can only have come from the source, since the archived copy was removed.
  EXPECT_EQ(test::read_text(tasks_dir / copies[2]["local_path"].get<std::string>()), "g");
  // The source path is carried over even though that file no longer exists.
  EXPECT_EQ(copies[1]["source_path"], (sources / "doc.txt").string());
  EXPECT_EQ(copies[3]["kind"], "link");
  EXPECT_EQ(copies[3]["url"], "https://a.example");
  EXPECT_EQ(copies[3]["name"], "站点");
  EXPECT_EQ(copies[3]["local_path"], nullptr);

  // Independent: deleting the task leaves the idea's files.
  ASSERT_TRUE(app.call("delete_task", {{"id", task_id}}).ok);
  EXPECT_TRUE(fs::exists(file_of(added[0])));
  // The idea still lists all four attachments after the task is deleted.
  EXPECT_EQ(app.call("idea_get", {{"id", idea}}).value["attachments"].size(), 4u);
}

TEST_F(TaskFromIdea, AnImageWithNeitherFileBecomesAFileWithoutCopy) {
  auto idea = create_idea("idea");
  auto added = add_files(idea, {source("p.png")}).value;
  fs::remove(file_of(added[0]));
  fs::remove(sources / "p.png");
  auto r = make_task(idea);
  ASSERT_TRUE(r.ok) << r.error();
  auto copy = app.call("task_attachment_list", {{"taskId", r.value["id"]}}).value[0];
  // With nothing left to copy the kind changes from image to file, and source_path alone tells
  // where the picture was.
  EXPECT_EQ(copy["kind"], "file");
  EXPECT_EQ(copy["local_path"], nullptr);
  EXPECT_EQ(copy["source_path"], (sources / "p.png").string());
}

TEST_F(TaskFromIdea, FailuresLeaveNoTaskAndNoFile) {
  auto idea = create_idea("idea");
  ASSERT_TRUE(add_files(idea, {source("p.png")}).ok);
  app.take_events();
  auto tasks_before = count("tasks");
  // A snapshot of the paths on disk, compared after both refusals.
  auto files_before = tree();
  EXPECT_EQ(make_task(test::kUnknownId).error(), "灵感不存在或已删除");
  // The idea has a file to copy, so a title checked only after copying would leave that file
  // behind.
  EXPECT_EQ(make_task(idea, "  ").error(), "任务标题不能为空");
  EXPECT_EQ(count("tasks"), tasks_before);
  EXPECT_EQ(count("task_attachment"), "0");
  // An empty folder of the refused task may stay behind; no file does.
  auto after = tree();
  for (const auto& p : after)
    if (!files_before.count(p)) {
      EXPECT_TRUE(fs::is_directory(p)) << p;
    }
  EXPECT_TRUE(app.take_events().empty());
}
