// The refusals the program promises against hostile input, through the real
// command table on a temporary data folder (and, for the page channel, the
// reader and sender check the GTK shell runs on every message).
//
// Refusals tested closer to their code, not repeated here: every address
// class the fetch guard refuses and redirect counting (tests/base/
// http_fetch_test.cpp), each `open_path` refusal (tests/shell/
// open_path_test.cpp), the asset scheme's containment (tests/platform/
// asset_scope_test.cpp), navigation away and a foreign frame's calls in a
// real web view (tests/desktop/run.sh with foreign_frame.html), archives
// with bad ids, sizes past the limits and asset rows outside the assets
// (tests/data/backup_import_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/http_fetch.hpp"
#include "inspiration/canvas_records.hpp"
#include "platform/page_channel.hpp"
#include "support/app_fixture.hpp"
#include "support/local_page_server.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_builder.hpp"

namespace vq {
namespace {

namespace fs = std::filesystem;

// Every file under `root` with its size, `skip` left out.
std::set<std::string> tree(const fs::path& root, const fs::path& skip) {
  std::set<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    out.insert(it->path().string() + (it->is_regular_file() ? ":" + std::to_string(it->file_size()) : "/"));
  }
  return out;
}

// A valid value for an argument, so that only the id under test can fail.
Json plausible(const ArgInfo& arg) {
  if (arg.key == "dataBase64") return "aGk=";
  if (arg.key == "ext") return "png";
  if (arg.key == "name" || arg.key == "fileName") return "a.png";
  if (arg.key == "url") return "https://example.org/";
  if (arg.type == "string") return "x";
  if (arg.type == "number") return 1;
  if (arg.type == "boolean") return false;
  if (arg.type.ends_with("[]")) return Json::array();
  if (arg.type == "TaskInput" || arg.type == "OccurrenceInput") return {{"title", "x"}};
  if (arg.type == "FolderInput") return {{"name", "x"}, {"category", "work"}};
  if (arg.type == "Block")
    return {{"id", "k"}, {"kind", "text"}, {"x", 0.0}, {"y", 0.0}, {"w", 1.0}, {"h", 1.0}, {"text", ""}};
  return Json::object();
}

bool names_a_record(const ArgInfo& arg) {
  const std::string& k = arg.key;
  return (arg.type == "string" || arg.type == "string[]") &&
         (k == "id" || k == "ids" || k == "iid" || k == "bid" || k.ends_with("Id") || k.ends_with("Ids"));
}

// Commands whose id is data for a page, never a path or a query: an
// occurrence's "id~date" handed to the widget, a toast card's key (an unknown
// one is nothing to dismiss), the canvas the whiteboard window is to load
// (its page asks for it by the checked commands). They answer, and nothing
// changes.
const std::set<std::string> kIdsAsData{"open_task_detail", "reminder_toast_dismiss", "inspiration_open_canvas"};

// Any other command that takes an id (UUID-checked or the board store's own)
// and is handed one with path parts answers with an error. None writes a
// file, inside the data folder or outside it.
TEST(HostileInputs, IdsWithPathPartsAreRefusedByEveryCommand) {
  test::AppFixture app;
  auto data = app.data_dir();
  auto root = data.parent_path().parent_path();
  const std::vector<std::string> hostile{"../../../escape",
                                         "..",
                                         ".",
                                         "",
                                         "a/b",
                                         "/tmp/escape",
                                         "..\\escape",
                                         std::string("ab\0cd", 5),
                                         "00000000-0000-4000-8000-000000000000/.."};
  auto before = tree(root, data / "data.db");
  int calls = 0;
  for (const auto& [name, def] : app.app().commands().all()) {
    for (const auto& target : def.args) {
      if (!names_a_record(target)) continue;
      for (const auto& id : hostile) {
        Json args = Json::object();
        for (const auto& arg : def.args)
          args[arg.key] = &arg == &target ? (arg.type == "string[]" ? Json::array({id}) : Json(id)) : plausible(arg);
        auto r = app.call(name, args);
        ++calls;
        EXPECT_EQ(r.ok, kIdsAsData.count(name) == 1)
            << name << " `" << target.key << "` = " << id << " answered " << r.value.dump();
      }
    }
  }
  EXPECT_GT(calls, 100);
  // Folders the program makes for itself (backups, inspiration) do not count.
  for (const auto& entry : tree(root, data / "data.db")) {
    if (entry.find("/data.db") != std::string::npos) continue;
    bool inside = entry.rfind(data.string() + "/", 0) == 0;
    if (!before.count(entry) && (!inside || entry.back() != '/')) ADD_FAILURE() << "written: " << entry;
  }
}

struct Refusal {
  const char* what;
  std::string command;
  Json args;
  std::string error;  // the start of the error text
};

// Oversize values and fetches of the machine itself or the local network.
TEST(HostileInputs, CommandsRefuse) {
  test::AppFixture app;
  auto task = app.call("create_task", {{"input", {{"title", "t"}}}}).value["id"].get<std::string>();
  auto link = app.call("task_attachment_add_link", {{"taskId", task}, {"url", "https://example.org/"}});
  ASSERT_TRUE(link.ok) << link.error();
  auto link_id = link.value["id"].get<std::string>();
  auto idea = app.call("idea_create", {{"content", "c"}}).value["id"].get<std::string>();
  auto canvas = app.call("canvas_create", {{"title", "w"}}).value["id"].get<std::string>();
  std::string over_32mb(kMaxSceneBytes + 1, ' ');
  std::string base64_over_32mb(44739248, 'A');  // decodes to more than 32 MiB

  // A page on 127.0.0.1 that tests may reach on its own port; its redirect
  // leads to another local port, refused on that hop.
  test::LocalPageServer other([](const std::string&) { return test::html_response("<title>inner</title>"); });
  test::LocalPageServer server([&](const std::string&) { return test::redirect_response(other.url("/")); });
  set_private_fetch_port(server.port());

  std::vector<Refusal> refusals{
      {"scene past 32 MiB", "canvas_save_json", {{"id", canvas}, {"canvasJson", over_32mb}}, "画布内容超过 32MB"},
      {"task file past 32 MiB",
       "task_attachment_add_blob",
       {{"taskId", task}, {"name", "a.png"}, {"ext", "png"}, {"dataBase64", base64_over_32mb}},
       "文件超过 32MB"},
      {"canvas picture past 32 MiB",
       "canvas_asset_save",
       {{"canvasId", canvas}, {"name", "a.png"}, {"dataBase64", base64_over_32mb}},
       "文件超过 32MB"},
      {"folder name past its limit",
       "create_folder",
       {{"input", {{"name", std::string(51, 'x')}, {"category", "work"}}}},
       "文件夹名称过长"},
  };
  for (const std::string host : {"127.0.0.1", "localhost", "10.0.0.1", "192.168.1.1", "172.16.0.1", "169.254.169.254",
                                 "[::1]", "[fe80::1]", "[::ffff:127.0.0.1]", "0.0.0.0"}) {
    refusals.push_back({"link title",
                        "task_attachment_fetch_title",
                        {{"attachmentId", link_id}, {"url", "http://" + host + ":9/"}},
                        "请求失败"});
  }
  refusals.push_back({"redirect to a private address",
                      "task_attachment_fetch_title",
                      {{"attachmentId", link_id}, {"url", server.url("/")}},
                      "请求失败"});

  for (const auto& c : refusals) {
    auto r = app.call(c.command, c.args);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.error().rfind(c.error, 0), 0u) << c.what << ": " << r.error();
  }
  set_private_fetch_port(0);
  EXPECT_EQ(other.connections(), 0) << "the redirect's target is never reached";
  // The preview image of an idea's link goes through the same guard.
  auto idea_link = app.call("attachment_add_link", {{"ideaId", idea}, {"url", "http://169.254.169.254/latest/"}});
  ASSERT_TRUE(idea_link.ok) << idea_link.error();
  auto image = app.call("attachment_fetch_link_image", {{"attachmentId", idea_link.value["id"]}});
  ASSERT_TRUE(image.ok) << image.error();
  EXPECT_TRUE(image.value.is_null()) << "refused: no preview";
  EXPECT_EQ(app.scalar("SELECT title FROM tasks WHERE id = '" + task + "'"), "t");
}

// A backup archive whose entries lead out of the data folder is refused by
// the import command as a whole: nothing written anywhere, nothing restored.
TEST(HostileInputs, BackupArchivesThatLeadOutAreRefused) {
  const std::string doc =
      R"({"version":3,"app":"lumbrook","exported_at":"2026-01-01T00:00:00+00:00","tasks":[{"id":)"
      R"("11111111-1111-4111-8111-111111111111","title":"restored","created_at":"2026-01-01T00:00:00+00:00"}],)"
      R"("folders":[],"settings":null})";
  const std::string asset = "tasks/assets/11111111-1111-4111-8111-111111111111/";
  struct Case {
    const char* what;
    test::ZipEntry entry;
    const char* error;
  } cases[] = {
      {"zip-slip", {"../../evil.txt", "x"}, "备份包含不安全的路径："},
      {"zip-slip inside the assets", {asset + "../../../../evil.txt", "x"}, "备份包含不安全的路径："},
      {"absolute name", {"/tmp/velquist-evil.txt", "x"}, "备份包含不安全的路径："},
      {"drive letter", {"C:/evil.txt", "x"}, "备份包含不安全的路径："},
      {"backslash parent step", {"tasks\\assets\\..\\..\\..\\evil.txt", "x"}, "备份包含不安全的路径："},
      {"symbolic link", {asset + "a.png", "/etc/passwd", true}, "备份包含符号链接："},
      {"symbolic link to a folder", {"tasks/assets", "/", true}, "备份包含符号链接："},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::AppFixture app;
    ASSERT_TRUE(app.call("create_task", {{"input", {{"title", "mine"}}}}).ok);
    auto root = app.data_dir().parent_path().parent_path();
    test::TempDir tmp;
    fs::path archive = tmp.path() / "hostile.zip";
    test::write_zip(archive, {{"backup.json", doc}, c.entry});
    auto before = tree(root, app.data_dir() / "data.db");
    auto beside = tree(tmp.path(), {});
    app.platform().queue_dialog_answer(std::vector<fs::path>{archive});
    auto r = app.call("backup_import");
    ASSERT_TRUE(r.ok) << r.error();
    EXPECT_EQ(r.value.value("ok", true), false);
    EXPECT_EQ(r.value.value("error", "").rfind(c.error, 0), 0u) << r.value.dump();
    // The day's snapshot at start-up may land at any moment.
    auto startup_snapshot = [](const std::string& e) {
      return e.ends_with("/backups/") || e.find("/backups/snapshot-") != std::string::npos;
    };
    auto after = tree(root, app.data_dir() / "data.db");
    std::erase_if(after, startup_snapshot);
    std::erase_if(before, startup_snapshot);
    EXPECT_EQ(after, before);
    EXPECT_EQ(tree(tmp.path(), {}), beside);
    EXPECT_FALSE(fs::exists("/tmp/velquist-evil.txt"));
    EXPECT_EQ(app.scalar("SELECT group_concat(title) FROM tasks"), "mine");
  }
}

// What the GTK shell does with every message a page posts: read it, then
// check the sender. A call counts only from our origin with the view's token
// (a foreign frame never has it); no message may crash the reader.
TEST(HostileInputs, ThePageChannelRefuses) {
  const std::string token = platform::new_view_token();
  const std::string ours = "velquist://app/index.html#/widget";
  auto call = [&](const std::string& t) { return R"({"id":1,"cmd":"list_tasks","args":{},"token":")" + t + R"("})"; };
  auto deep = [](int depth) {
    return R"({"id":1,"cmd":"x","args":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
  };
  struct Case {
    const char* what;
    std::string view_uri;
    std::string message;
    bool read;      // the reader accepts the text
    bool accepted;  // and the sender check lets it through
  } cases[] = {
      {"our page with its token", ours, call(token), true, true},
      {"a foreign frame (no token)", ours, R"({"id":1,"cmd":"list_tasks","args":{}})", true, false},
      {"another view's token", ours, call(platform::new_view_token()), true, false},
      {"a token cut short", ours, call(token.substr(0, 63)), true, false},
      {"a web page", "https://evil.example/", call(token), true, false},
      {"a look-alike origin", "velquist://app.evil/x", call(token), true, false},
      {"a file", "file:///tmp/x.html", call(token), true, false},
      {"a blank view", "about:blank", call(token), true, false},
      {"nesting past 512 levels", ours, deep(513), false, false},
      {"nesting 100000 levels", ours, deep(100000), false, false},
      {"a key given twice", ours, R"({"id":1,"id":2,"cmd":"x","token":")" + token + R"("})", false, false},
      {"not JSON", ours, std::string("\xff\xfe{", 3), false, false},
  };
  for (const auto& c : cases) {
    auto parsed = platform::parse_page_call(c.message);
    EXPECT_EQ(parsed.ok(), c.read) << c.what;
    if (!parsed) continue;
    bool accepted = platform::check_sender(c.view_uri, token, parsed->token) == platform::SenderCheck::Accepted;
    EXPECT_EQ(accepted, c.accepted) << c.what;
  }
}

}  // namespace
}  // namespace vq
