/*
 * Exercises link previews, from resolving addresses and finding the image tag up to the commands
 * that fetch a page, download its image and store it in the inspiration folder. The fixture serves
 * pages from a loopback server, which the fetcher refuses until a PrivatePortScope opens its port,
 * so a test that expects a download must hold that scope first. A fetch answers with the stored
 * path, with null when there is no preview, or with an error, and the row's local_path shows what
 * was really recorded.
 */
#include "inspiration/link_preview.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "base/files.hpp"
#include "base/http_fetch.hpp"
#include "base/ids.hpp"
#include "support/app_fixture.hpp"
#include "support/local_page_server.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

// Opens one local port to the fetcher for as long as the object lives. Closing it in the
// destructor also covers a failed ASSERT, which returns early and would otherwise leave the port
// open for later tests.
struct PrivatePortScope {
  explicit PrivatePortScope(std::uint16_t port) { set_private_fetch_port(port); }
  ~PrivatePortScope() { set_private_fetch_port(0); }
};

TEST(LinkPreview, ResolvesAgainstThePageAddress) {
  struct Case {
    const char *page, *address, *resolved;
  } cases[] = {
      {"https://site/a/b/page.html", "img/x.png", "https://site/a/b/img/x.png"},
      {"https://site/a/b/page.html", "/img/x.png", "https://site/img/x.png"},
      {"https://site/a/b/page.html", "//cdn/x.png", "https://cdn/x.png"},
      {"https://site/a/b/page.html", "HTTPS://cdn/X.png", "HTTPS://cdn/X.png"},
      {"https://site", "x.png", "https://site/x.png"},
      {" https://site/page ", "x.png", "https://site/x.png"},
      {"https://site/a?q=/b", "x.png", "https://site/a?q=/x.png"},  // a "/" in the query counts too
  };
  // A relative address replaces what follows the last "/" of the page address, and a bare host
  // gets a "/" first. Blanks around the page address are dropped, while an address with its own
  // scheme comes back unchanged, capitals included.
  for (const auto& c : cases) EXPECT_EQ(resolve_preview_address(c.page, c.address), c.resolved) << c.address;
  // Without a scheme the page address is no base to resolve against.
  EXPECT_FALSE(resolve_preview_address("site/page", "x.png"));
}

TEST(LinkPreview, FindsTheImageTagNotItsSiblings) {
  struct Case {
    const char* page;
    std::optional<std::string> address;
  } cases[] = {
      {R"(<meta property="og:image:width" content="640"><meta property="og:image" content=" /a.png ">)", "/a.png"},
      {R"(<meta property="og:image:alt" content="A cat"><meta name="twitter:image" content="/t.png">)", "/t.png"},
      {R"(<META PROPERTY="OG:IMAGE" CONTENT="/Up.PNG">)", "/Up.PNG"},
      {R"(<meta property="og:image" content=x.png><meta name="twitter:image" content='/t.png'>)", "/t.png"},
      {R"(<meta property="og:image" content="">)", std::nullopt},
      {R"(<title>x</title> og:image content="/a.png")", std::nullopt},  // no ">" after it: stop
  };
  // The whole property name must match, or "og:image:width" would give "640" as an address. Tag
  // and attribute names match in any case, but the value keeps its capitals and loses only its
  // outer blanks. An unquoted content value is passed over, so the search goes on to
  // twitter:image.
  for (const auto& c : cases) EXPECT_EQ(find_preview_image_address(c.page), c.address) << c.page;
}

TEST(LinkPreview, ContentTypes) {
  EXPECT_EQ(preview_image_extension("image/jpeg; name=x"), "jpg");
  EXPECT_EQ(preview_image_extension("IMAGE/PJPEG"), "jpg");
  EXPECT_EQ(preview_image_extension("image/svg+xml"), "svg");
  // "image/png2" shows that the whole type is compared, not just its beginning; parameters after
  // ";" and letter case do not matter.
  for (const char* refused : {"image/avif", "", "text/html", "image/png2"})
    EXPECT_FALSE(preview_image_extension(refused)) << refused;
}

class LinkPreviewCommands : public ::testing::Test {
 protected:
  // Writes the row by SQL, so a test can set a local_path or url of its choice. The ASSERTs leave
  // only the lambda: the id is returned even if the insert failed.
  std::string add_link(const std::string& url, const std::optional<std::string>& local_path = std::nullopt) {
    std::string id = new_uuid();
    app.with_db([&](Database& db) {
      auto st = db.prepare(
          "INSERT INTO inspiration_attachment (id, idea_id, kind, name, local_path, url, position, created_at) "
          "VALUES (?1, ?2, 'link', 'l', ?3, ?4, 0, 'c')");
      ASSERT_TRUE(st.ok());
      ASSERT_TRUE(st->bind(1, id).bind(2, idea).bind(3, local_path).bind(4, url).run().ok());
    });
    return id;
  }
  test::CallResult fetch(const std::string& id) {
    return app.call("attachment_fetch_link_image", {{"attachmentId", id}});
  }
  std::string local_path(const std::string& id) {
    return app.scalar("SELECT local_path FROM inspiration_attachment WHERE id = '" + id + "'");
  }
  fs::path dir() { return app.data_dir() / "inspiration"; }

  test::AppFixture app;
  std::string idea = new_uuid();
  // A PNG signature with filler behind it, so storing a preview cannot depend on decoding the
  // picture.
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";
  // Declared after png because the handler reads it through this: members are destroyed in reverse
  // order, so the server goes before the bytes it serves.
  test::LocalPageServer server{[this](const std::string& path) {
    if (path == "/page")
      return test::html_response(R"(<meta property="og:title" content="A &amp; B">)"
                                 R"(<meta property="og:image:width" content="9">)"
                                 R"(<meta property="og:image" content="img/p.png">)");
    if (path == "/img/p.png") return test::http_response(200, "Content-Type: image/png\r\n", png);
    if (path == "/big") return test::html_response(R"(<meta property="og:image" content="/big.png">)");
    // 5 * 1024 * 1024 + 1 bytes, too large to be taken as a preview.
    if (path == "/big.png") return test::http_response(200, "Content-Type: image/png\r\n", std::string(5242881, 'x'));
    if (path == "/avif") return test::html_response(R"(<meta property="og:image" content="/a.avif">)");
    if (path == "/a.avif") return test::http_response(200, "Content-Type: image/avif\r\n", "x");
    if (path == "/empty") return test::html_response(R"(<meta property="og:image" content="/e.png">)");
    if (path == "/e.png") return test::http_response(200, "Content-Type: image/png\r\n", "");
    // The page's own address is allowed once the port is open, so only a check of the redirect
    // target can refuse this one.
    if (path == "/to-private") return test::redirect_response("http://10.0.0.1/x.png");
    // Here the page loads and its image address is the one that must be refused, being link-local.
    if (path == "/metadata")
      return test::html_response(R"(<meta property="og:image" content="http://169.254.169.254/latest">)");
    return test::http_response(404, "", "");
  }};
};

TEST_F(LinkPreviewCommands, TitleOnlyFromALocalPageWhenTheTestOptsIn) {
  auto refused = app.call("inspiration_fetch_link_title", {{"url", server.url("/page")}});
  EXPECT_TRUE(refused.error().starts_with("请求失败: 不允许访问本机或局域网地址")) << refused.error();
  // No connection at all: the address is refused before anything is sent.
  EXPECT_EQ(server.connections(), 0);
  PrivatePortScope scope(server.port());
  // The title comes back with its "&amp;" decoded.
  EXPECT_EQ(app.call("inspiration_fetch_link_title", {{"url", server.url("/page")}}).value, "A & B");
}

TEST_F(LinkPreviewCommands, StoresThePreviewAndReplacesTheFormerOne) {
  auto outside = app.data_dir().parent_path() / "mine.png";
  std::ofstream(outside) << "keep";
  auto id = add_link(server.url("/page"), outside.string());
  auto refused = fetch(id);  // a loopback page: no preview
  ASSERT_TRUE(refused.ok) << refused.error();
  EXPECT_TRUE(refused.value.is_null());
  // A null answer leaves the row alone, so the former path is not lost.
  EXPECT_EQ(local_path(id), outside.string());

  PrivatePortScope scope(server.port());
  auto first = fetch(id);
  ASSERT_TRUE(first.ok) << first.error();
  std::string stored = first.value.get<std::string>();
  // The stored path is relative to the inspiration folder, grouped by idea.
  EXPECT_TRUE(stored.starts_with("assets/" + idea + "/") && stored.ends_with(".png")) << stored;
  EXPECT_EQ(local_path(id), stored);
  EXPECT_EQ(read_file(dir() / stored).value(), png);
  EXPECT_TRUE(fs::exists(outside));  // a former path outside the archive stays

  auto second = fetch(id);
  ASSERT_TRUE(second.ok) << second.error();
  // The same image fetched again still gets a new name, so the old file can be deleted without
  // touching the new one.
  EXPECT_NE(second.value, first.value);
  EXPECT_FALSE(fs::exists(dir() / stored));  // the former preview inside the archive goes
  // The command sends no event; the caller learns the path from the answer.
  EXPECT_TRUE(app.take_event_names().empty());
}

// Every way of having no preview answers null and stores nothing; only a
// missing attachment or one that is no link is an error.
TEST_F(LinkPreviewCommands, NoPreviewAnswersNullAndStoresNothing) {
  PrivatePortScope scope(server.port());
  for (const char* path : {"/big", "/avif", "/metadata", "/missing", "/empty", "/to-private"}) {
    auto id = add_link(server.url(path));
    auto r = fetch(id);
    ASSERT_TRUE(r.ok) << path << ": " << r.error();
    EXPECT_TRUE(r.value.is_null()) << path << ": " << r.value.dump();
    // "<null>" is how the fixture's scalar spells an SQL NULL.
    EXPECT_EQ(local_path(id), "<null>");
  }
  // The links share one idea, so a single look after the loop covers them. The folder may exist as
  // long as it is empty.
  EXPECT_FALSE(fs::exists(dir() / "assets" / idea) && !fs::is_empty(dir() / "assets" / idea));

  EXPECT_EQ(fetch(new_uuid()).error(), "附件不存在");
  // An id that is no UUID gets the same answer as an unknown one.
  EXPECT_EQ(fetch("../x").error(), "附件不存在");
  std::string image = new_uuid();
  app.exec("INSERT INTO inspiration_attachment (id, idea_id, kind, name, position, created_at) VALUES ('" + image +
           "', '" + idea + "', 'image', 'i', 0, 'c')");
  // This row is no link either, but it has no url and answers null; the 'file' row below has one
  // and gets the error.
  auto none = fetch(image);
  ASSERT_TRUE(none.ok) << none.error();
  EXPECT_TRUE(none.value.is_null());
  std::string odd = new_uuid();
  app.exec("INSERT INTO inspiration_attachment (id, idea_id, kind, name, url, position, created_at) VALUES ('" + odd +
           "', '" + idea + "', 'file', 'f', '" + server.url("/page") + "', 0, 'c')");
  EXPECT_EQ(fetch(odd).error(), "仅链接附件可挂预览图");
}

}  // namespace
