// An attachment's copy reaches the disk before the row that promises it:
// every fsync of this test binary is watched, and so are the commits of the
// program's connection.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>

#include "base/ids.hpp"
#include "support/app_fixture.hpp"

namespace {

std::mutex g_mutex;
bool g_recording = false;
std::vector<std::string> g_steps;  // "sync <path>" and "commit", in order

void record(std::string step) {
  std::lock_guard lock(g_mutex);
  if (g_recording) g_steps.push_back(std::move(step));
}

}  // namespace

// Takes the place of the C library's fsync for the whole test binary; it
// forwards every call, and notes which file was flushed while a test records.
extern "C" int fsync(int fd) {
  using Fn = int (*)(int);
  static Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "fsync"));
  char target[4096];
  auto n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
  if (n > 0) record("sync " + std::string(target, static_cast<std::size_t>(n)));
  return real(fd);
}

namespace vq {
namespace {

class AttachmentSync : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = fx.call("create_task", {{"input", {{"title", "t"}}}});
    ASSERT_TRUE(r.ok) << r.error();
    task = r.value["id"].get<std::string>();
    tasks_dir = fs::canonical(fx.data_dir()) / "tasks";
    fx.with_db([](Database& db) {
      sqlite3_commit_hook(
          db.raw(),
          [](void*) {
            record("commit");
            return 0;
          },
          nullptr);
    });
  }
  void TearDown() override {
    fx.with_db([](Database& db) { sqlite3_commit_hook(db.raw(), nullptr, nullptr); });
  }

  // Runs the call while recording; the steps up to the first commit.
  std::vector<std::string> steps_before_commit(const std::string& name, const Json& args, std::string& local_path) {
    {
      std::lock_guard lock(g_mutex);
      g_steps.clear();
      g_recording = true;
    }
    auto r = fx.call(name, args);
    std::vector<std::string> steps;
    {
      std::lock_guard lock(g_mutex);
      g_recording = false;
      steps = g_steps;
    }
    EXPECT_TRUE(r.ok) << r.error();
    const Json& row = r.value.is_array() ? r.value[0] : r.value;
    local_path = row.value("local_path", "");
    auto commit = std::find(steps.begin(), steps.end(), "commit");
    EXPECT_NE(commit, steps.end()) << "the row was committed";
    return {steps.begin(), commit};
  }
  bool synced(const std::vector<std::string>& steps, const fs::path& path) {
    return std::find(steps.begin(), steps.end(), "sync " + path.string()) != steps.end();
  }

  test::AppFixture fx;
  std::string task;
  fs::path tasks_dir;
};

TEST_F(AttachmentSync, CopyAndFolderAreFlushedBeforeTheRowIsCommitted) {
  auto source = fx.data_dir().parent_path() / "notes.txt";
  std::ofstream(source) << "notes";
  std::string local;
  auto files = steps_before_commit("task_attachment_add_files",
                                   {{"taskId", task}, {"paths", Json::array({source.string()})}}, local);
  ASSERT_FALSE(local.empty());
  EXPECT_TRUE(synced(files, tasks_dir / local)) << "the copy";
  EXPECT_TRUE(synced(files, tasks_dir / "assets" / task)) << "its name in the task's folder";
  EXPECT_TRUE(synced(files, tasks_dir / "assets")) << "the task's folder, made by this call";

  auto blob = steps_before_commit(
      "task_attachment_add_blob",
      {{"taskId", task}, {"name", "clip"}, {"ext", "png"}, {"dataBase64", base64_encode("png")}}, local);
  EXPECT_TRUE(synced(blob, tasks_dir / local)) << "the pasted file";
  EXPECT_TRUE(synced(blob, tasks_dir / "assets" / task));
}

// An idea is an owner like a task: its files and pasted data take the same way.
TEST_F(AttachmentSync, AnIdeasCopiesAreFlushedBeforeTheirRowsAsATasksAre) {
  auto idea = fx.call("idea_create", {{"title", "i"}, {"content", ""}});
  ASSERT_TRUE(idea.ok) << idea.error();
  const std::string id = idea.value["id"].get<std::string>();
  const fs::path ideas_dir = fs::canonical(fx.data_dir()) / "inspiration";
  auto source = fx.data_dir().parent_path() / "idea-notes.txt";
  std::ofstream(source) << "notes";
  std::string local;
  auto files =
      steps_before_commit("attachment_add_files", {{"ideaId", id}, {"paths", Json::array({source.string()})}}, local);
  EXPECT_TRUE(synced(files, ideas_dir / local)) << "the copy";
  EXPECT_TRUE(synced(files, ideas_dir / "assets" / id)) << "its name in the idea's folder";

  auto blob = steps_before_commit(
      "attachment_add_blob", {{"ideaId", id}, {"name", "clip"}, {"ext", "png"}, {"dataBase64", base64_encode("png")}},
      local);
  EXPECT_TRUE(synced(blob, ideas_dir / local)) << "the pasted file";
  EXPECT_TRUE(synced(blob, ideas_dir / "assets" / id)) << "its name in the idea's folder";
}

}  // namespace
}  // namespace vq
