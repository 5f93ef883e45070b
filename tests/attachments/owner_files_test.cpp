// The shared flow that adds picked files or pasted data to an owner
// (attachments/owner_files.hpp), through the commands of each owner: a task
// and an idea make the same promise. What is particular to one owner is
// tested beside it (tests/tasks/attachment_*_test.cpp,
// tests/inspiration/idea_attachments_test.cpp).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

#include "base/files.hpp"
#include "base/ids.hpp"
#include "support/app_fixture.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

using test::CallResult;
// 32 * 1024 * 1024 bytes. The limit is inclusive: a file of exactly this size is accepted, one
// byte more is refused.
constexpr std::uintmax_t k32MiB = 33554432;

// Everything in which the two owners differ, so that each test body is written once. The instances
// are filled by position: a new field needs its value at the same place in both.
struct Owner {
  const char* label;
  const char* area;          // the owner's folder in the data folder
  const char* table;         // its attachment rows
  const char* owner_column;  // of that table
  const char* add_files;     // the commands and their owner key
  const char* add_blob;
  const char* id_key;
  const char* event;    // what the owner's pages hear after a change
  const char* missing;  // the refusal for an owner that does not exist
  const char* create;   // a command making an owner, with its arguments
  const char* create_args;
  // GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw
  // bytes of the struct.
  friend void PrintTo(const Owner& owner, std::ostream* out) { *out << owner.label; }
};

const Owner kTask{"task",
                  "tasks",
                  "task_attachment",
                  "task_id",
                  "task_attachment_add_files",
                  "task_attachment_add_blob",
                  "taskId",
                  "tasks:updated",
                  "任务不存在",
                  "create_task",
                  R"({"input":{"title":"t"}})"};
const Owner kIdea{"idea",
                  "inspiration",
                  "inspiration_attachment",
                  "idea_id",
                  "attachment_add_files",
                  "attachment_add_blob",
                  "ideaId",
                  "inspiration:store:changed",
                  "灵感不存在",
                  "idea_create",
                  R"({"title":"idea","content":""})"};

// Each test runs once per owner, with a fresh app and one existing owner whose id is in `id`.
// Picked files are made in `sources`, beside the data folder, so they count as the user's own.
class OwnerFiles : public ::testing::TestWithParam<Owner> {
 protected:
  void SetUp() override {
    auto r = app.call(owner().create, Json::parse(owner().create_args));
    ASSERT_TRUE(r.ok) << r.error();
    id = r.value["id"].get<std::string>();
    area = app.data_dir() / owner().area;
    sources = app.data_dir().parent_path() / "sources";
    fs::create_directories(sources);
    // Made up front so that a call creating it could not show up as a difference in tree().
    fs::create_directories(area / "assets");
    // Drops the events of creating the owner; tests then see only those of their own calls.
    app.take_events();
  }
  const Owner& owner() const { return GetParam(); }

  fs::path source(const std::string& name, const std::string& content = "data") {
    auto p = sources / name;
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the path is handed on.
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  // A sparse file of exactly `size` bytes.
  fs::path sized(const std::string& name, std::uintmax_t size) {
    auto p = source(name, "");
    fs::resize_file(p, size);
    return p;
  }
  // Link rows, which take a place in the owner's list without a file.
  void insert_rows(const std::string& owner_id, int n, int first_position = 0) {
    // Writes straight to the table, past the commands and their limit. Positions run from
    // first_position: 45 rows from 0 take 0 to 44.
    for (int i = 0; i < n; ++i)
      app.exec(
          fmt::format("INSERT INTO {} (id, {}, kind, name, url, position, created_at) "
                      "VALUES ('{}', '{}', 'link', 'l', 'https://a.example', {}, 'c')",
                      owner().table, owner().owner_column, new_uuid(), owner_id, first_position + i));
  }
  // Every file and folder under the data folder's parent but the database
  // and the start-up snapshot, which change on their own.
  std::set<std::string> tree() {
    std::set<std::string> out;
    // Starting at the parent also covers `sources` and would reveal a file written by an id such
    // as "../escape". Only paths are compared, not contents.
    for (const auto& e : fs::recursive_directory_iterator(app.data_dir().parent_path())) {
      auto name = e.path().filename().string();
      // A prefix test, which also skips the database's companions such as data.db-wal.
      if (name.rfind("data.db", 0) == 0 || name.rfind("snapshot-", 0) == 0) continue;
      out.insert(e.path().string());
    }
    return out;
  }
  // Counts the rows of all owners in this table, as text, so rows under an unknown id are
  // included.
  std::string rows() { return app.scalar(std::string("SELECT COUNT(*) FROM ") + owner().table); }
  fs::path file_of(const Json& attachment) { return area / attachment["local_path"].get<std::string>(); }

  // The id is a parameter, not the fixture's own, so that unknown and malformed ids can be sent
  // too.
  CallResult add_files(const std::string& owner_id, const std::vector<fs::path>& paths) {
    Json list = Json::array();
    for (const auto& p : paths) list.push_back(p.string());
    return app.call(owner().add_files, {{owner().id_key, owner_id}, {"paths", list}});
  }
  CallResult add_blob(const std::string& owner_id, const std::string& name, const std::string& ext,
                      const std::string& data) {
    // Encodes the data itself; a test of broken Base64 has to call the command directly.
    return app.call(owner().add_blob,
                    {{owner().id_key, owner_id}, {"name", name}, {"ext", ext}, {"dataBase64", base64_encode(data)}});
  }
  // A call that must fail with `text` and leave files, folders, rows and events as they were.
  void refused(const std::function<CallResult()>& call, const std::string& text) {
    // The call comes in as a function so that these snapshots are taken before it runs. Events of
    // earlier successful calls must be drained beforehand, or the last check here reports them.
    auto before_tree = tree();
    auto before_rows = rows();
    auto r = call();
    EXPECT_EQ(r.error(), text);
    EXPECT_EQ(tree(), before_tree) << text;
    EXPECT_EQ(rows(), before_rows) << text;
    EXPECT_TRUE(app.take_events().empty()) << text;
  }

  test::AppFixture app;
  std::string id;
  fs::path area;
  fs::path sources;
};

}  // namespace

TEST_P(OwnerFiles, FilesAreCopiedIntoTheOwnersFolderAfterItsList) {
  // One row at position 7 makes the batch start at 8, not at the row count of 1; its four files
  // take 8 to 11.
  insert_rows(id, 1, 7);
  auto notes = source("notes.txt", "hello");
  auto photo = source("IMG_01.JPG", "jpeg");
  auto readme = source("README", "text");
  auto r = add_files(id, {notes, photo, readme, notes});
  ASSERT_TRUE(r.ok) << r.error();
  // One event for the whole batch, not one per file.
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{owner().event});
  ASSERT_EQ(r.value.size(), 4u);

  const auto& text = r.value[0];
  EXPECT_EQ(text["kind"], "file");
  EXPECT_EQ(text["name"], "notes.txt");
  EXPECT_EQ(text["source_path"], notes.string());
  EXPECT_TRUE(text["url"].is_null());
  auto local = text["local_path"].get<std::string>();
  EXPECT_EQ(local.rfind("assets/" + id + "/", 0), 0u) << local;
  // 36 characters is the text form of a UUID: 32 hex digits and 4 hyphens.
  EXPECT_EQ(fs::path(local).stem().string().size(), 36u) << "a copy is named by a new id";
  EXPECT_EQ(fs::path(local).extension(), ".txt");
  EXPECT_EQ(read_file(file_of(text)).value(), "hello");

  EXPECT_EQ(r.value[1]["kind"], "image");
  // The extension is stored in lower case, and .JPG still counts as an image.
  EXPECT_EQ(fs::path(r.value[1]["local_path"].get<std::string>()).extension(), ".jpg");
  EXPECT_EQ(r.value[2]["kind"], "file");
  // README has no extension, so its copy's name is the id followed by a bare dot.
  EXPECT_EQ(r.value[2]["local_path"].get<std::string>().back(), '.');
  EXPECT_NE(r.value[3]["local_path"], text["local_path"]) << "the same file twice gives two copies";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.value[i]["position"], 8 + i);
  // The batch shares one timestamp, so order within it must come from position.
  EXPECT_EQ(r.value[0]["created_at"], r.value[3]["created_at"]);
  EXPECT_TRUE(fs::exists(notes)) << "the user's file stays";
}

TEST_P(OwnerFiles, ABatchIsRefusedBeforeAnythingIsCopied) {
  auto ok = source("ok.txt");
  auto folder = sources / "folder";
  fs::create_directories(folder);
  auto missing = sources / "missing.txt";
  auto too_big = sized("big.bin", k32MiB + 1);
  refused([&] { return add_files(id, {}); }, "没有可添加的文件");
  // A good file stands before the bad one: copying while checking would leave it behind, and
  // refused() would see it in the tree.
  refused([&] { return add_files(id, {ok, folder, ok}); }, "暂不支持文件夹导入：" + folder.string());
  refused([&] { return add_files(id, {ok, missing}); }, "文件不存在：" + missing.string());
  refused([&] { return add_files(id, {ok, too_big}); }, "文件超过 32MB，无法添加：" + too_big.string());

  auto exact = sized("exact.bin", k32MiB);
  auto r = add_files(id, {exact});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(fs::file_size(file_of(r.value[0])), k32MiB);
}

TEST_P(OwnerFiles, AFileThatReportsNoSizeIsCopiedToItsEnd) {
  // Files under /proc say 0 bytes and have content: the copy must not be empty.
  const fs::path proc_file = "/proc/version";
  auto content = read_file(proc_file).value();
  ASSERT_FALSE(content.empty());
  // Confirms the premise: if the file reported a real size, the test would no longer cover the
  // case.
  ASSERT_EQ(fs::file_size(proc_file), 0u);
  auto r = add_files(id, {proc_file});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(read_file(file_of(r.value[0])).value(), content);
}

TEST_P(OwnerFiles, TheLimitOfFiftyCountsTheWholeBatch) {
  insert_rows(id, 45);
  std::vector<fs::path> six;
  for (int i = 0; i < 6; ++i) six.push_back(source("f" + std::to_string(i) + ".txt"));
  // 45 + 6 = 51 is over the limit, so none of the six is added, not even the five that would fit.
  refused([&] { return add_files(id, six); }, "附件总数超过上限 50");
  six.pop_back();
  auto r = add_files(id, six);
  ASSERT_TRUE(r.ok) << r.error();
  // With five files the total is exactly 50, and the last gets position 49. From here on a single
  // file or paste is one too many.
  EXPECT_EQ(r.value[4]["position"], 49);
  app.take_events();
  auto one_more = source("one-more.png");
  refused([&] { return add_files(id, {one_more}); }, "附件总数超过上限 50");
  refused([&] { return add_blob(id, "x", "png", "png"); }, "附件总数超过上限 50");
}

TEST_P(OwnerFiles, AMissingOwnerLosesOnlyTheCopiesOfThisCall) {
  // A folder and rows already under the id (a canvas's pictures, or rows of
  // an owner since deleted) are not the call's to remove.
  const std::string ghost = test::kUnknownId;
  auto folder = area / "assets" / ghost;
  fs::create_directories(folder);
  std::ofstream(folder / "earlier.png") << "x";
  // These two rows stay below the limit of 50, so the refusal comes from the missing owner and not
  // from the count.
  insert_rows(ghost, 2);
  auto a = source("a.png"), b = source("b.txt");
  refused([&] { return add_files(ghost, {a, b}); }, owner().missing);
  refused([&] { return add_blob(ghost, "x", "txt", "data"); }, owner().missing);
  EXPECT_TRUE(fs::exists(folder / "earlier.png"));

  // With the folder gone, a paste for the unknown owner must not bring it back.
  fs::remove_all(folder);
  refused([&] { return add_blob(ghost, "x", "png", "png"); }, owner().missing);
  EXPECT_FALSE(fs::exists(folder)) << "the owner is checked before a file is written";
}

TEST_P(OwnerFiles, AFailedInsertLeavesNoCopiesAndNoRows) {
  // Fails the insert at position 1 only. In the batch of two, the first row has gone in at 0 by
  // then, so it must be rolled back and both copies removed.
  app.exec(
      fmt::format("CREATE TRIGGER refuse_second BEFORE INSERT ON {} WHEN NEW.position = 1 "
                  "BEGIN SELECT RAISE(ABORT, 'disk on fire'); END",
                  owner().table));
  auto a = source("a.txt");
  refused([&] { return add_files(id, {a, a}); }, "disk on fire");
  // Fills position 0 so that the paste below gets 1 and meets the trigger as well.
  ASSERT_TRUE(add_files(id, {a}).ok);  // position 0
  app.take_events();
  refused([&] { return add_blob(id, "x", "txt", "data"); }, "disk on fire");
}

// The id becomes a folder name under assets, so separators, dot names, absolute paths and the
// empty text are refused. The error wording is not fixed here, which is why refused() is not used.
TEST_P(OwnerFiles, UnsafeOwnerIdsNeverReachTheFileSystem) {
  auto a = source("a.txt");
  for (const std::string bad : {"", ".", "..", "../escape", "a/b", "a\\b", "/tmp"}) {
    auto before = tree();
    EXPECT_FALSE(add_files(bad, {a}).ok) << bad;
    EXPECT_FALSE(add_blob(bad, "x", "txt", "data").ok) << bad;
    EXPECT_EQ(tree(), before) << bad;
  }
  EXPECT_EQ(rows(), "0");
}

TEST_P(OwnerFiles, PastedDataIsCheckedThenArchived) {
  // The name keeps its blanks while the extension is lowered. The escape ends after 89, as P is no
  // hex digit, so the data is four bytes.
  auto r = add_blob(id, "  剪贴板图片 ", "PNG", "\x89PNG");
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["kind"], "image");
  EXPECT_EQ(r.value["name"], "  剪贴板图片 ");
  EXPECT_TRUE(r.value["source_path"].is_null());
  EXPECT_EQ(fs::path(r.value["local_path"].get<std::string>()).extension(), ".png");
  EXPECT_EQ(read_file(file_of(r.value)).value(), "\x89PNG");
  EXPECT_EQ(app.take_event_names(), std::vector<std::string>{owner().event});
  EXPECT_EQ(add_blob(id, "t", "txt", "t").value["kind"], "file");
  app.take_events();

  // An inner dot, nothing at all, a leading dot, nine letters, and a blank inside.
  for (const char* ext : {"tar.gz", "", ".png", "abcdefghi", "p g"})
    refused([&] { return add_blob(id, "x", ext, "data"); }, "不支持的文件扩展名");
  refused([&] { return add_blob(id, "x", "txt", ""); }, "文件数据为空");
  refused(
      [&] {
        // Four symbols are a valid Base64 length, so it is the alphabet that fails. The helper
        // would have encoded them into valid data.
        return app.call(owner().add_blob,
                        {{owner().id_key, id}, {"name", "x"}, {"ext", "txt"}, {"dataBase64", "@@@@"}});
      },
      "图片数据解码失败: invalid Base64 (length, symbol or padding)");
}

TEST_P(OwnerFiles, PastedFilesKeepTheirOwnExtension) {
  struct Case {
    const char* name;
    const char* ext;
    const char* stored;
    const char* kind;
  };
  // "bin" gives way to the extension in the name: report.DOCX is stored as .docx. Without one in
  // the name, "bin" stays, and a specific extension such as md wins over the name's .txt. The kind
  // follows the stored extension, so photo.png becomes an image.
  for (const auto& c : std::vector<Case>{{"report.DOCX", "bin", ".docx", "file"},
                                         {"clip", "bin", ".bin", "file"},
                                         {"photo.png", "bin", ".png", "image"},
                                         {"notes.txt", "md", ".md", "file"}}) {
    auto r = add_blob(id, c.name, c.ext, "data");
    ASSERT_TRUE(r.ok) << r.error();
    EXPECT_EQ(fs::path(r.value["local_path"].get<std::string>()).extension(), c.stored) << c.name;
    EXPECT_EQ(r.value["kind"], c.kind) << c.name;
  }
}

TEST_P(OwnerFiles, PastedDataOfAtMost32MiB) {
  refused([&] { return add_blob(id, "x", "bin", std::string(k32MiB + 1, 'a')); }, "文件超过 32MB，无法添加");
  // Encoded, this is 44739244 characters, well above the limit; that it passes shows the decoded
  // bytes are what counts.
  auto r = add_blob(id, "x", "bin", std::string(k32MiB, 'a'));
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(fs::file_size(file_of(r.value)), k32MiB);
}

// The label becomes the suffix of each test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Owners, OwnerFiles, ::testing::Values(kTask, kIdea),
                         [](const auto& param_info) { return std::string(param_info.param.label); });
