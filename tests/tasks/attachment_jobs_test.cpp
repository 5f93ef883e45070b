/*
 * Drives the commands that add files, pasted data and page titles to a task, and checks the reply,
 * the table rows, the copies on disk and the events. The fixture gives each test one task, a
 * folder for source files and an emptied event list. Failures mostly go through refused(), which
 * compares files and rows before and after the call and expects no events. A test must therefore
 * take the events of a successful call before it uses refused() again.
 */
#include "tasks/attachment_jobs.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "base/files.hpp"
#include "base/http_fetch.hpp"
#include "base/ids.hpp"
#include "support/app_fixture.hpp"
#include "support/local_page_server.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

using test::CallResult;
// 32 × 1024 × 1024 bytes, the largest size the tests expect to be accepted; one byte more is
// refused.
constexpr std::uintmax_t k32MiB = 33554432;

// Lets title fetches reach one local server for the length of a test.
struct PrivatePortScope {
  explicit PrivatePortScope(std::uint16_t port) { set_private_fetch_port(port); }
  // Puts the setting back however the test ends, since it is shared by the whole process.
  ~PrivatePortScope() { set_private_fetch_port(0); }
};

class AttachmentJobs : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = app.call("create_task", {{"input", {{"title", "t"}}}});
    ASSERT_TRUE(r.ok) << r.error();
    task = r.value["id"].get<std::string>();
    tasks_dir = app.data_dir() / "tasks";
    // Lies beside the data folder under the same parent, so files_on_disk() covers the user's
    // files as well as the copies.
    sources = app.data_dir().parent_path() / "sources";
    fs::create_directories(sources);
    fs::create_directories(tasks_dir);
    app.take_events();
  }
  fs::path source(const std::string& name, const std::string& content = "data") {
    auto p = sources / name;
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  // A sparse file of exactly `size` bytes.
  fs::path sized(const std::string& name, std::uintmax_t size) {
    auto p = source(name, "");
    fs::resize_file(p, size);
    return p;
  }
  // Fills positions 0 to n - 1 directly in the table, past the checks of the commands. That allows
  // rows under an id that has no task.
  void insert_rows(const std::string& task_id, int n) {
    for (int i = 0; i < n; ++i)
      app.exec(
          fmt::format("INSERT INTO task_attachment (id, task_id, kind, name, position, created_at) "
                      "VALUES ('{}', '{}', 'link', 'l', {}, 'c')",
                      new_uuid(), task_id, i));
  }
  // What lies under the data folder's parent, leaving out the database and
  // the start-up snapshot, which change on their own. Folders only with
  // `with_folders` (a failed job may leave its task's empty folder).
  std::set<std::string> files_on_disk(bool with_folders = false) {
    // A set, because directory iteration has no fixed order and two listings must compare equal
    // when nothing changed.
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(app.data_dir().parent_path())) {
      auto name = e.path().filename().string();
      // Compares the start of the name only, so companions such as "data.db-wal" are left out too.
      if (name.rfind("data.db", 0) == 0 || name.rfind("snapshot-", 0) == 0) continue;
      if (with_folders || !e.is_directory()) out.insert(e.path().string());
    }
    return out;
  }
  // The count comes back as text, so tests compare it with "0", not 0.
  std::string rows() { return app.scalar("SELECT COUNT(*) FROM task_attachment"); }
  CallResult add_files(const std::string& task_id, const std::vector<fs::path>& paths) {
    Json list = Json::array();
    for (const auto& p : paths) list.push_back(p.string());
    return app.call("task_attachment_add_files", {{"taskId", task_id}, {"paths", list}});
  }
  CallResult add_blob(const std::string& task_id, const std::string& name, const std::string& ext,
                      const std::string& data) {
    // Encodes the data here, so tests pass raw bytes. A test for broken base64 has to call the
    // command itself.
    return app.call("task_attachment_add_blob",
                    {{"taskId", task_id}, {"name", name}, {"ext", ext}, {"dataBase64", base64_encode(data)}});
  }
  // A call that must fail with `text` and leave files, rows and events as they were.
  void refused(const std::function<CallResult()>& call, const std::string& text) {
    // Taken without folders, so an empty task folder left by the failed call does not count as a
    // difference.
    auto before_files = files_on_disk();
    auto before_rows = rows();
    auto r = call();
    EXPECT_EQ(r.error(), text);
    EXPECT_EQ(files_on_disk(), before_files) << text;
    EXPECT_EQ(rows(), before_rows) << text;
    EXPECT_TRUE(app.take_events().empty()) << text;
  }

  test::AppFixture app;
  std::string task;
  fs::path tasks_dir;
  fs::path sources;
};

}  // namespace

TEST_F(AttachmentJobs, AddFilesCopiesEveryKindAndKeepsTheOriginalPath) {
  auto notes = source("notes.txt", "hello");
  auto photo = source("Photo.JPG", "jpeg");
  // The same file is listed twice on purpose: each entry must get its own copy, so that deleting
  // one attachment cannot break the other.
  auto r = add_files(task, {notes, photo, notes});
  ASSERT_TRUE(r.ok) << r.error();
  ASSERT_EQ(r.value.size(), 3u);
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"tasks:updated"});

  const auto& text = r.value[0];
  EXPECT_EQ(text["kind"], "file");
  EXPECT_EQ(text["name"], "notes.txt");
  EXPECT_EQ(text["source_path"], notes.string());
  EXPECT_TRUE(text["url"].is_null());
  auto local = text["local_path"].get<std::string>();
  // The stored path is relative to the tasks folder and sorted by task, which is why the test
  // joins it to tasks_dir before reading the copy.
  EXPECT_EQ(local.rfind("assets/" + task + "/", 0), 0u) << local;
  EXPECT_EQ(local.substr(local.size() - 4), ".txt");
  std::ifstream copy(tasks_dir / local);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "hello");

  EXPECT_EQ(r.value[1]["kind"], "image");
  // The extension is stored in lower case, "JPG" as ".jpg". The offset comes from the first path's
  // length, which works because both stored paths are equally long.
  EXPECT_EQ(r.value[1]["local_path"].get<std::string>().substr(local.size() - 4), ".jpg");
  EXPECT_NE(r.value[2]["local_path"], text["local_path"]) << "the same file twice gives two copies";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.value[i]["position"], i);
  // The first and last entries carry the same time: the batch is stamped once, not file by file.
  EXPECT_EQ(r.value[0]["created_at"], r.value[2]["created_at"]);
  EXPECT_TRUE(fs::exists(notes)) << "the user's file stays";
}

// In the mixed lists the good file comes first. If copying began before the whole list was
// checked, ok.txt would leave a copy behind and refused() would notice it.
TEST_F(AttachmentJobs, AddFilesRefusesBeforeCopyingAnything) {
  auto ok = source("ok.txt");
  auto folder = sources / "folder";
  fs::create_directories(folder);
  auto missing = sources / "missing.txt";
  auto too_big = sized("big.bin", k32MiB + 1);
  refused([&] { return add_files(task, {}); }, "没有可添加的文件");
  refused([&] { return add_files(task, {ok, folder}); }, "暂不支持文件夹导入：" + folder.string());
  refused([&] { return add_files(task, {ok, missing}); }, "文件不存在：" + missing.string());
  refused([&] { return add_files(task, {ok, too_big}); }, "文件超过 32MB，无法添加：" + too_big.string());

  // Exactly at the limit the file is accepted and copied in full.
  auto exact = sized("exact.bin", k32MiB);
  auto r = add_files(task, {exact});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(fs::file_size(tasks_dir / r.value[0]["local_path"].get<std::string>()), k32MiB);
}

TEST_F(AttachmentJobs, AFileThatReportsNoSizeIsCopiedToItsEnd) {
  // Files under /proc say 0 bytes and have content: the copy must not be empty.
  const fs::path proc_file = "/proc/version";
  auto content = read_file(proc_file).value();
  ASSERT_FALSE(content.empty());
  // Confirms the premise of the test: a copy loop that trusted the reported size would stop at 0
  // bytes.
  ASSERT_EQ(fs::file_size(proc_file), 0u);
  auto r = add_files(task, {proc_file});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(read_file(tasks_dir / r.value[0]["local_path"].get<std::string>()).value(), content);
}

// With 49 rows present, two files would make 51, so both are refused and not just the second. One
// file makes 50 and fits, at position 49.
TEST_F(AttachmentJobs, TheLimitOfFiftyCountsTheWholeBatch) {
  insert_rows(task, 49);
  auto a = source("a.txt");
  auto b = source("b.txt");
  refused([&] { return add_files(task, {a, b}); }, "附件总数超过上限 50");
  auto r = add_files(task, {a});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value[0]["position"], 49);
  app.take_events();
  // Pasted data counts against the same limit as files.
  refused([&] { return add_blob(task, "x", "png", "png"); }, "附件总数超过上限 50");
}

TEST_F(AttachmentJobs, AFailedTaskCheckKeepsEarlierAttachments) {
  // Rows and a copy left under an id that is no (longer a) task.
  const std::string ghost = "0b5c1c1e-4a8e-4a55-9a0e-5d3f0e1c2b3a";
  // A failed job has to clean up only what it made itself. If it removed the task's whole folder,
  // earlier.png would be lost with it.
  fs::create_directories(tasks_dir / "assets" / ghost);
  std::ofstream(tasks_dir / "assets" / ghost / "earlier.png") << "x";
  insert_rows(ghost, 2);
  auto a = source("a.txt");
  refused([&] { return add_files(ghost, {a}); }, "任务不存在");
  refused([&] { return add_blob(ghost, "x", "txt", "data"); }, "任务不存在");
  EXPECT_TRUE(fs::exists(tasks_dir / "assets" / ghost / "earlier.png"));
}

TEST_F(AttachmentJobs, AFailedInsertLeavesNoCopiesAndNoRows) {
  // Makes the insert at position 1 fail. In the batch of two, the row at position 0 has gone in by
  // then, so it must be rolled back and the copies of both files removed.
  app.exec(
      "CREATE TRIGGER refuse_second BEFORE INSERT ON task_attachment WHEN NEW.position = 1 "
      "BEGIN SELECT RAISE(ABORT, 'disk on fire'); END");
  auto a = source("a.txt");
  refused([&] { return add_files(task, {a, a}); }, "disk on fire");
  // Takes position 0, so that the pasted data below gets position 1 and runs into the trigger.
  add_files(task, {a});  // position 0
  app.take_events();
  refused([&] { return add_blob(task, "x", "txt", "data"); }, "disk on fire");
}

TEST_F(AttachmentJobs, UnsafeTaskIdsNeverReachTheFileSystem) {
  auto a = source("a.txt");
  for (const std::string id : {"", ".", "..", "../escape", "a/b", "a\\b", "/tmp"}) {
    // Folders are included here: an id such as "../escape" must not even create an empty folder.
    // The message is left open, as only the refusal matters.
    auto before = files_on_disk(true);
    EXPECT_FALSE(add_files(id, {a}).ok) << id;
    EXPECT_FALSE(add_blob(id, "x", "txt", "data").ok) << id;
    EXPECT_EQ(files_on_disk(true), before) << id;
  }
  EXPECT_EQ(rows(), "0");
}

TEST_F(AttachmentJobs, AddBlobChecksDataThenExtension) {
  // The name is kept with its spaces, while the extension "PNG" is stored as ".png" and makes the
  // kind an image.
  auto r = add_blob(task, "  剪贴板图片 ", "PNG", "\x89PNG");
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["kind"], "image");
  EXPECT_EQ(r.value["name"], "  剪贴板图片 ");
  EXPECT_TRUE(r.value["source_path"].is_null());
  auto local = r.value["local_path"].get<std::string>();
  EXPECT_EQ(local.substr(local.size() - 4), ".png");
  EXPECT_TRUE(fs::exists(tasks_dir / local));
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"tasks:updated"});

  // Refused are an extension with a dot inside, an empty one, one of nine letters and one with a
  // space.
  for (const char* ext : {"tar.gz", "", "abcdefghi", "p g"})
    refused([&] { return add_blob(task, "x", ext, "data"); }, "不支持的文件扩展名");
  refused([&] { return add_blob(task, "x", "txt", ""); }, "文件数据为空");
  refused([&] { return add_blob(test::kUnknownId, "x", "txt", "data"); }, "任务不存在");
  // Calls the command directly, because add_blob would encode the text properly. "@" is not in the
  // base64 alphabet, and only the start of the message is compared because the decoder's detail
  // follows.
  auto bad =
      app.call("task_attachment_add_blob", {{"taskId", task}, {"name", "x"}, {"ext", "txt"}, {"dataBase64", "@@@@"}});
  EXPECT_EQ(bad.error().rfind("图片数据解码失败: ", 0), 0u) << bad.error();
}

TEST_F(AttachmentJobs, PastedFilesKeepTheirOwnExtension) {
  struct Case {
    const char* name;
    const char* ext;
    const char* stored;
    const char* kind;
  };
  // "bin" gives way to the extension in the name, so report.DOCX is stored as .docx. It stays when
  // the name has none, as with "clip". A specific extension such as "md" wins over the name's
  // .txt. The kind follows the stored extension, which makes photo.png an image.
  for (const auto& c : std::vector<Case>{{"report.DOCX", "bin", ".docx", "file"},
                                         {"clip", "bin", ".bin", "file"},
                                         {"photo.png", "bin", ".png", "image"},
                                         {"notes.txt", "md", ".md", "file"}}) {
    auto r = add_blob(task, c.name, c.ext, "data");
    ASSERT_TRUE(r.ok) << r.error();
    auto local = r.value["local_path"].get<std::string>();
    EXPECT_EQ(local.substr(local.rfind('.')), c.stored) << c.name;
    EXPECT_EQ(r.value["kind"], c.kind) << c.name;
  }
}

TEST_F(AttachmentJobs, BlobSizeBoundary) {
  // Both sizes encode to 44739244 base64 characters, so the length of the text alone cannot tell
  // them apart: the limit applies to the decoded bytes. The message names no path, as pasted data
  // has none.
  refused([&] { return add_blob(task, "x", "bin", std::string(k32MiB + 1, 'a')); }, "文件超过 32MB，无法添加");
  auto r = add_blob(task, "x", "bin", std::string(k32MiB, 'a'));
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(fs::file_size(tasks_dir / r.value["local_path"].get<std::string>()), k32MiB);
}

TEST_F(AttachmentJobs, FetchTitleRenamesTheLinkWithThePageTitle) {
  // The handler ignores the path and gives every request the same page, so the test depends on the
  // count of requests, not on their targets.
  test::LocalPageServer server([](const std::string&) {
    return test::html_response(R"(<meta property="og:title" content="周报 &amp; 计划"><title>x</title>)");
  });
  // Declared after the server, whose port it needs. The optional lets the test end the permission
  // before the scope does.
  std::optional<PrivatePortScope> allow(std::in_place, server.port());
  auto link = app.call("task_attachment_add_link", {{"taskId", task}, {"url", server.url("/page")}});
  ASSERT_TRUE(link.ok) << link.error();
  app.take_events();

  auto r = app.call("task_attachment_fetch_title", {{"attachmentId", link.value["id"]}, {"url", server.url("/page")}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value, "周报 & 计划");
  EXPECT_EQ(app.scalar("SELECT name FROM task_attachment"), "周报 & 计划");
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{"tasks:updated"});

  // An unknown attachment costs a request but changes nothing: the error comes after the fetch,
  // and no event is sent.
  r = app.call("task_attachment_fetch_title", {{"attachmentId", test::kUnknownId}, {"url", server.url("/page")}});
  EXPECT_EQ(r.error(), "附件不存在");
  EXPECT_TRUE(app.take_events().empty());
  EXPECT_EQ(server.requests().size(), 2u) << "the page was fetched before the row was looked up";
  allow.reset();

  // The same link worked above, so the refusal comes from the withdrawn port alone. The count
  // still at 2 shows that no further request was served.
  r = app.call("task_attachment_fetch_title", {{"attachmentId", link.value["id"]}, {"url", server.url("/page")}});
  EXPECT_EQ(r.error().rfind("请求失败: ", 0), 0u) << r.error();
  EXPECT_EQ(server.requests().size(), 2u);
}
