// Canvases and the board file through velquist-invoke, as a script would
// drive them, and what a kill -9 in the middle of a save leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/data_dir.hpp"
#include "base/files.hpp"
#include "base/ids.hpp"
#include "inspiration/board_records.hpp"
#include "support/invoke_runner.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

// A small RGBA image encoded as PNG, as the whiteboard page would send it.
std::string encode_png(unsigned width, unsigned height) {
  // The pixels follow a fixed pattern: each byte is its index times 7, cut to eight bits, so byte
  // 37 holds 259 - 256 = 3. The same size therefore gives the same picture on each run.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
  // A first call with no buffer only reports how many bytes are needed; the second call writes
  // into a string of that size. A failed write returns an empty string, which the caller has to
  // check for.
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return "";
  // The second call sets `size` to the bytes it really wrote, so the string is cut to them and
  // carries no padding after the PNG's end.
  out.resize(size);
  return out;
}

// Width and height of a PNG file that decodes whole; none otherwise.
std::optional<std::pair<unsigned, unsigned>> decode_png(const fs::path& file) {
  // Reading goes in two steps: the first takes only the header, which is enough for width and
  // height, and the second decodes the pixels. A file cut off after its header passes the first
  // and fails the second, so it counts as no image.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
  // Set after the header is read, because that read fills in the file's own format, and before the
  // buffer is made, because PNG_IMAGE_SIZE works from the format.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return std::nullopt;
  return std::pair{image.width, image.height};
}

// The last JSON line of the output is taken as the reply and earlier lines are ignored. Output
// without a JSON line gives a null Json.
Json reply_of(const std::string& out) {
  auto lines = test::json_lines(out);
  return lines.empty() ? Json() : lines.back();
}

// The input holds one command per line, so the JSON has to be compact and end in a newline.
std::string line(const std::string& cmd, const Json& args) {
  return to_compact(Json{{"cmd", cmd}, {"args", args}}) + "\n";
}

TEST(CanvasThroughInvoke, CanvasLifecycle) {
  test::TempDir home;
  auto data = home.path() / kAppIdentifier;
  // Each call is a run of its own over the same home, so whatever a later call sees of an earlier
  // one has come through the files on disk.
  auto call = [&](const std::string& cmd, const Json& args, const std::string& env = "") {
    auto input = home.path() / "call.jsonl";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // next one hands the file to the program.
    std::ofstream(input, std::ios::trunc) << line(cmd, args);
    return reply_of(test::invoke(home, "< " + test::shell_quote(input), "", env));
  };
  auto created = call("canvas_create", {{"title", "白板"}});
  ASSERT_TRUE(created["ok"].get<bool>()) << created;
  std::string id = created["value"]["id"];

  // In a raw string the escapes stay as typed, so the scene itself contains backslashes and quotes
  // that are escaped once more on their way through the command line's JSON.
  std::string scene = R"({"type":"scene","elements":[{"text":"中文 \u00e9 \\ \" end"}],"files":{}})";
  // The trailing blanks would be lost if the scene were parsed and printed again; the comparison
  // with `scene` below asks for the very same text.
  scene += std::string(100000, ' ');
  ASSERT_TRUE(call("canvas_save_json", {{"id", id}, {"canvasJson", scene}})["ok"].get<bool>());
  EXPECT_EQ(call("canvas_get", {{"id", id}})["value"]["canvas_json"].get<std::string>(), scene);

  auto copy = call("canvas_duplicate", {{"id", id}});
  ASSERT_TRUE(copy["ok"].get<bool>()) << copy;
  EXPECT_EQ(copy["value"]["title"], "白板 副本");
  EXPECT_EQ(copy["value"]["canvas_json"].get<std::string>(), scene);
  EXPECT_EQ(call("canvas_rename", {{"id", id}, {"title", "计划"}})["value"]["title"], "计划");

  std::string png = encode_png(31, 17);
  ASSERT_FALSE(png.empty());
  // The path to write to is handed over in VELQUIST_INVOKE_DIALOG, not in the arguments, and the
  // reply must name that same path.
  auto target = home.path() / "export.png";
  auto exported = call("canvas_export_png", {{"fileName", "计划"}, {"dataBase64", base64_encode(png)}},
                       "VELQUIST_INVOKE_DIALOG=" + test::shell_quote(target));
  ASSERT_TRUE(exported["ok"].get<bool>()) << exported;
  EXPECT_EQ(exported["value"], target.string());
  auto size = decode_png(target);
  ASSERT_TRUE(size);
  // The sides differ, so a swapped width and height would show here.
  EXPECT_EQ(*size, (std::pair{31u, 17u}));

  auto asset = call("canvas_asset_save", {{"canvasId", id}, {"name", "p.png"}, {"dataBase64", base64_encode(png)}});
  ASSERT_TRUE(asset["ok"].get<bool>()) << asset;
  // The reply gives the asset's path relative to the inspiration folder.
  ASSERT_TRUE(fs::exists(data / "inspiration" / asset["value"].get<std::string>()));

  // Over 32 MiB: refused, the stored scene untouched.
  auto big = home.path() / "big.jsonl";
  // 32 MiB is 32 * 1024 * 1024 = 33554432 bytes; this scene is a single byte longer.
  std::ofstream(big) << line("canvas_save_json", {{"id", id}, {"canvasJson", std::string(33554433, 'x')}});
  auto refused = reply_of(test::invoke(home, "< " + test::shell_quote(big)));
  EXPECT_EQ(refused["error"], "画布内容超过 32MB 上限，保存被拒绝");
  EXPECT_EQ(call("canvas_get", {{"id", id}})["value"]["canvas_json"].get<std::string>(), scene);

  auto deleted = call("canvas_delete", {{"id", id}});
  ASSERT_TRUE(deleted["ok"].get<bool>()) << deleted;
  EXPECT_EQ(call("canvas_get", {{"id", id}})["error"], "画布不存在");
  EXPECT_FALSE(fs::exists(data / "inspiration" / "assets" / id));
}

// The file's inode: a whole-file save replaces it.
ino_t inode_of(const fs::path& file) {
  struct stat st {};
  // A file that is not there counts as inode 0, so its first creation is seen as a change too.
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Starts velquist-invoke reading `input`, waits until it has replaced
// `watched` (its saves are under way, however slow its start), lets it run
// for `delay` more and kills it hard. True when the kill landed while it ran.
bool run_and_kill(const test::TempDir& home, const fs::path& input, const fs::path& watched,
                  std::chrono::milliseconds delay) {
  // Read before the fork; taken later, it could already be the replaced file's inode, and the wait
  // below would miss the first save.
  const ino_t before = inode_of(watched);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    ::setenv("HOME", home.path().c_str(), 1);
    int in = ::open(input.c_str(), O_RDONLY);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(in, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(VELQUIST_INVOKE_PATH, VELQUIST_INVOKE_PATH, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // An upper limit for the wait, so that a program that runs on without saving cannot hang the
  // test.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // The wait ends when the watched file is replaced, when the time is up or when the child has
  // ended by itself. In the last case this waitpid has already collected the child.
  while (inode_of(watched) == before && std::chrono::steady_clock::now() < give_up &&
         ::waitpid(pid, nullptr, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(delay);
  ::kill(pid, SIGKILL);
  // Starts at 0 because the waitpid below fails and leaves it alone when the loop has already
  // collected the child; 0 reads as a normal exit, so the function then returns false.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(CanvasThroughInvoke, KillDuringSavesLeavesOldOrNewNeverTorn) {
  test::TempDir home;
  auto data = home.path() / kAppIdentifier;
  auto setup = home.path() / "setup.jsonl";
  std::ofstream(setup) << line("inspiration_create", {{"title", "b"}}) << line("canvas_create", {{"title", "c"}});
  // The board's iid is read from the second reply line and the canvas id from the last.
  auto replies = test::json_lines(test::invoke(home, "< " + test::shell_quote(setup)));
  std::string iid = replies[1]["value"]["iid"];
  std::string canvas = replies.back()["value"]["id"];

  // Every save rewrites the whole growing board file and a 2 MB scene.
  const std::string scene_a(2 << 20, 'a'), scene_b(2 << 20, 'b');
  // Each save's line is written once and repeated: 400 fresh 2 MB encodings
  // would cost the test more than the saves it watches.
  const std::string save_a = line("canvas_save_json", {{"id", canvas}, {"canvasJson", scene_a}});
  const std::string save_b = line("canvas_save_json", {{"id", canvas}, {"canvasJson", scene_b}});
  auto input = home.path() / "saves.jsonl";
  {
    // The inner block closes the stream, so the whole input is on disk before the first run reads
    // it.
    std::ofstream out(input);
    // Adding a block and saving the scene take turns, with scene a on even rounds and b on odd
    // ones. Neighbouring saves thus differ, and a mix of the two would match neither.
    for (int i = 0; i < 400; ++i) {
      Json block{{"id", std::to_string(i)},
                 {"kind", "text"},
                 {"x", i},
                 {"y", 0},
                 {"w", 30},
                 {"h", 30},
                 {"text", std::string(20000, static_cast<char>('a' + i % 26))}};
      out << line("inspiration_block_add", {{"iid", iid}, {"block", block}});
      out << (i % 2 ? save_b : save_a);
    }
  }
  auto document = data / "inspiration" / "inspirations.json";
  size_t last_blocks = 0;
  // Every round replays the input from its start over the data the last kill left behind; nothing
  // is reset. The delays spread the kills from right after the first replacement to 800 ms later.
  for (int delay : {0, 30, 100, 250, 500, 800}) {
    ASSERT_TRUE(run_and_kill(home, input, document, std::chrono::milliseconds(delay)))
        << "the saves had ended before the kill after " << delay << " ms";
    auto text = read_file(document);
    ASSERT_TRUE(text.ok());
    // A board file cut short fails to parse here, and the length check below catches a block that
    // lost part of its text.
    auto store = parse_inspiration_store(text.value());
    ASSERT_TRUE(store.ok()) << "torn board file after " << delay << " ms: " << store.error();
    ASSERT_EQ(store->inspirations.size(), 1u);
    for (const auto& b : store->inspirations[0].blocks) ASSERT_EQ(b.text.size(), 20000u);
    // The highest count over all rounds is kept, for the check after the loop that blocks were
    // stored at all.
    last_blocks = std::max(last_blocks, store->inspirations[0].blocks.size());

    auto check = home.path() / "check.jsonl";
    std::ofstream(check, std::ios::trunc) << line("canvas_get", {{"id", canvas}});
    // A fresh run has to open what the killed one left, so this also shows that the data is still
    // usable after the kill.
    auto got = reply_of(test::invoke(home, "< " + test::shell_quote(check)));
    ASSERT_TRUE(got["ok"].get<bool>()) << "canvas lost after " << delay << " ms";
    std::string stored = got["value"]["canvas_json"];
    // "{}" is accepted for a canvas that neither scene had reached when the kill came. Otherwise
    // the text must be one of the two scenes in full.
    EXPECT_TRUE(stored == "{}" || stored == scene_a || stored == scene_b) << "torn scene after " << delay << " ms";
  }
  EXPECT_GT(last_blocks, 0u);  // the kills did land in the middle of the saves
}

}  // namespace
