/*
 * Runs title fetches against small local servers to fix which addresses may be reached, how
 * redirects are followed and how much of a page is read. Local addresses are refused by default,
 * so a test that wants an answer first opens its server's port through a scope object. That
 * permission is shared by the whole process and lasts until the scope ends. Failures are compared
 * by the start of their message, as the rest varies with the cause.
 */
#include "base/http_fetch.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include "base/page_title.hpp"
#include "base/public_address.hpp"
#include "support/local_page_server.hpp"

using namespace vq;

namespace {

// Lets fetches reach one local server for the length of a test.
class PrivatePortScope {
 public:
  explicit PrivatePortScope(std::uint16_t port) { set_private_fetch_port(port); }
  // Goes back to 0, not to an earlier port, so two of these must not be nested.
  ~PrivatePortScope() { set_private_fetch_port(0); }
};

// Folds both outcomes into one string, so a single comparison also shows the error when a title
// was expected.
std::string title_or_error(std::string_view url) {
  auto r = fetch_link_title(url);
  return r ? r.value() : "error: " + r.error();
}

bool public_text(const char* text) {
  sockaddr_in v4{};
  sockaddr_in6 v6{};
  if (inet_pton(AF_INET, text, &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    return is_public_address(reinterpret_cast<sockaddr*>(&v4), sizeof v4);
  }
  // Text that is not IPv4 lands here. A mistyped address must fail at this point: left as zeros it
  // would read as "::", which is itself blocked, and the typo would pass unnoticed.
  EXPECT_EQ(inet_pton(AF_INET6, text, &v6.sin6_addr), 1) << text;
  v6.sin6_family = AF_INET6;
  return is_public_address(reinterpret_cast<sockaddr*>(&v6), sizeof v6);
}

}  // namespace

TEST(PublicAddress, LoopbackPrivateAndLinkLocalAreNot) {
  for (const char* blocked : {"127.0.0.1",
                              "127.5.5.5",
                              "0.0.0.0",
                              "10.1.2.3",
                              "172.16.0.1",
                              "172.31.255.255",
                              "192.168.1.1",
                              "169.254.169.254",
                              "100.64.0.1",
                              "224.0.0.1",
                              "255.255.255.255",
                              "::",
                              "::1",
                              "fe80::1",
                              "fc00::1",
                              "fd12::1",
                              "ff02::1",
                              "::ffff:127.0.0.1",
                              "::ffff:10.0.0.1",
                              "::127.0.0.1",
                              "64:ff9b::a00:1",
                              "2002:c0a8:101::1"})
    EXPECT_FALSE(public_text(blocked)) << blocked;
  for (const char* open : {"8.8.8.8", "172.32.0.1", "100.128.0.1", "93.184.216.34", "2606:4700::1111", "::ffff:8.8.8.8",
                           "2002:0808:0808::1"})
    EXPECT_TRUE(public_text(open)) << open;
}

TEST(HttpFetch, LocalPagesAreRefusedUnlessATestOptsIn) {
  test::LocalPageServer server([](const std::string&) { return test::html_response("<title>Secret</title>"); });
  for (const auto& url : {server.url("/"), "http://localhost:" + std::to_string(server.port()) + "/"}) {
    auto r = fetch_link_title(url);
    EXPECT_EQ(r.error().rfind("请求失败: ", 0), 0u) << url << ": " << r.error();
  }
  // An error alone could also come after connecting; the count shows the refusal came first.
  EXPECT_EQ(server.connections(), 0) << "nothing may even connect";

  // The same server now answers, so the refusals above were due to its address and not to a broken
  // page.
  PrivatePortScope allow(server.port());
  EXPECT_EQ(title_or_error(server.url("/")), "Secret");
}

TEST(HttpFetch, RedirectsAreCheckedAtEveryHopAndCounted) {
  // Declared before the server whose handler refers to it, so it is destroyed after that one.
  test::LocalPageServer other([](const std::string&) { return test::html_response("<title>Inner</title>"); });
  test::LocalPageServer server([&](const std::string& path) {
    if (path.rfind("/hop/", 0) == 0) {
      int left = std::stoi(path.substr(5));
      return left == 0 ? test::html_response("<title>Arrived</title>")
                       : test::redirect_response("/hop/" + std::to_string(left - 1));
    }
    if (path == "/to-other") return test::redirect_response(other.url("/"));
    if (path == "/to-ftp") return test::redirect_response("ftp://127.0.0.1/x");
    if (path == "/to-file") return test::redirect_response("file:///etc/passwd");
    return test::http_response(404, "", "gone");
  });
  PrivatePortScope allow(server.port());

  // Five redirects, from /hop/5 down to /hop/0, are still followed; a sixth fails the request.
  EXPECT_EQ(title_or_error(server.url("/hop/5")), "Arrived");
  EXPECT_EQ(title_or_error(server.url("/hop/6")).rfind("error: 请求失败: ", 0), 0u);
  // The other local server is a different private address: refused on the hop.
  EXPECT_EQ(title_or_error(server.url("/to-other")).rfind("error: 请求失败: ", 0), 0u);
  EXPECT_EQ(other.connections(), 0);
  for (const char* path : {"/to-ftp", "/to-file", "/missing"})
    EXPECT_EQ(title_or_error(server.url(path)).rfind("error: 请求失败: ", 0), 0u) << path;
  EXPECT_EQ(title_or_error("ftp://127.0.0.1/"), "error: 仅支持 http(s) 链接");
}

TEST(HttpFetch, ReadsAtMostTheCap) {
  std::string filler(kMaxPageBytes - 100, 'x');
  test::LocalPageServer server([&](const std::string& path) {
    // The title starts at least 100 bytes past the cap: the filler ends 100 short of it and 200
    // more follow.
    if (path == "/late") return test::html_response(filler + std::string(200, 'y') + "<title>Too late</title>");
    return test::html_response("<title>Early</title>" + filler + std::string(200000, 'z'));
  });
  PrivatePortScope allow(server.port());
  EXPECT_EQ(title_or_error(server.url("/late")), "error: 页面未提供标题");
  auto page = fetch_page_html(server.url("/early"));
  ASSERT_TRUE(page) << page.error();
  EXPECT_EQ(page->size(), kMaxPageBytes);
  EXPECT_EQ(title_or_error(server.url("/early")), "Early");
}

TEST(HttpFetch, InvalidUtf8BecomesReplacementCharacters) {
  test::LocalPageServer server(
      [](const std::string&) { return test::html_response("<title>\xD6\xD0\xCE\xC4</title>"); });
  PrivatePortScope allow(server.port());
  // None of the four bytes is followed by a continuation byte, so each becomes its own U+FFFD.
  EXPECT_EQ(title_or_error(server.url("/")), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}
