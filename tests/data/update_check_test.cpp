/*
 * Checks version comparison, the choice of the update server's base address, the answers of the
 * `update_check` command and the check made at start. The command runs inside an AppFixture and
 * talks to a LocalPageServer that returns canned replies. Two pieces of state belong to the whole
 * process: the VELQUIST_UPDATE_BASE variable and the private fetch port. A test that needs them
 * sets both before the request and resets them afterwards, so that later tests start from the
 * defaults.
 */
#include "data/update_check.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/http_fetch.hpp"
#include "support/app_fixture.hpp"
#include "support/local_page_server.hpp"

namespace vq {
namespace {

TEST(UpdateCheck, VersionsCompareByNumberedPieces) {
  struct Case {
    const char* remote;
    bool newer;
  };
  for (const auto& c : std::vector<Case>{{"v1.4.1", true},
                                         {"1.4", false},
                                         {"1.4.0.1", true},
                                         {"2.0.0-beta", true},
                                         {"1.4.0-rc", false},
                                         {"Vv1.5.0", false},
                                         {"vV1.5.0", true},
                                         {"1.3.99", false},
                                         {"99999999999999999999999.0", false}}) {
    EXPECT_EQ(is_newer_version(c.remote, "1.4.0"), c.newer) << c.remote;
  }
  // Pieces compare as numbers: 10 is above 9, although as text "1.10" sorts before "1.9".
  EXPECT_TRUE(is_newer_version("1.10.0", "1.9.5"));
}

TEST(UpdateCheck, BaseComesFromTheEnvironmentWithoutTrailingSlashes) {
  ::setenv("VELQUIST_UPDATE_BASE", "  https://example.org/up///  ", 1);
  // The surrounding spaces and all three trailing slashes are gone.
  EXPECT_EQ(update_base(), "https://example.org/up");
  ::setenv("VELQUIST_UPDATE_BASE", " // ", 1);
  // Nothing is left of " // " once spaces and slashes are stripped, so a built-in address must be
  // used. Only its scheme is checked here.
  EXPECT_TRUE(update_base().starts_with("https://"));
  ::unsetenv("VELQUIST_UPDATE_BASE");
}

// One canned reply and the expected outcome. A set `error` decides alone; without one, `offer`
// tells an update from a null answer.
struct ServedCase {
  const char* what;
  std::string response;
  std::optional<std::string> error;  // none: the offer or null below
  bool offer = false;
};

TEST(UpdateCheck, AnswersFromTheServer) {
  test::AppFixture fx;
  // A status such as 404 or 500 counts as a network error, while a 200 whose content cannot be
  // used counts as a server error. The cut-off body promises 100 bytes and sends 10.
  const std::vector<ServedCase> cases = {
      {"newer", test::http_response(200, "", R"({"version":"1.5.0","url":"https://x/dl","notes":""})"), {}, true},
      {"same", test::http_response(200, "", R"({"version":"1.4.0","url":"https://x/dl"})"), {}, false},
      {"missing", test::http_response(404, "", "nope"), "update_error:network"},
      {"server error", test::http_response(500, "", "{}"), "update_error:network"},
      {"garbage", test::http_response(200, "", "<html>"), "update_error:server"},
      {"blank version", test::http_response(200, "", R"({"version":" ","url":"https://x/dl"})"), "update_error:server"},
      // The page opens the address: only a secure web address is one.
      {"script address", test::http_response(200, "", R"({"version":"1.5.0","url":"javascript:alert"})"),
       "update_error:server"},
      {"local file", test::http_response(200, "", R"({"version":"1.5.0","url":"file:///etc/passwd"})"),
       "update_error:server"},
      {"program path", test::http_response(200, "", R"({"version":"1.5.0","url":"/usr/bin/xterm"})"),
       "update_error:server"},
      {"plain http", test::http_response(200, "", R"({"version":"1.5.0","url":"http://x/dl"})"), "update_error:server"},
      // The response came and its body broke off: a failed read, not a failed request.
      {"body cut off", "HTTP/1.1 200 X\r\nContent-Length: 100\r\nConnection: close\r\n\r\n{\"version\"",
       "update_error:server"},
      {"headers only", "HTTP/1.1 200 X\r\nContent-Length: 50\r\nConnection: close\r\n\r\n", "update_error:server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own server, so the port has to be passed on again every time round.
    test::LocalPageServer server([&](const std::string&) { return c.response; });
    // Lets the fetch reach this plain http server. PlainHttpIsRefusedOutsideTests leaves it out
    // and gets an error.
    set_private_fetch_port(server.port());
    ::setenv("VELQUIST_UPDATE_BASE", server.url("/").c_str(), 1);
    auto r = fx.call("update_check");
    // Reset before the checks, because a failing ASSERT leaves the test at once and would keep the
    // port set for later tests.
    set_private_fetch_port(0);
    if (c.error) {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error(), *c.error);
    } else if (c.offer) {
      ASSERT_TRUE(r.ok) << r.error();
      // Compared as text, so the order of the fields counts as well as their values.
      EXPECT_EQ(to_compact(r.value), R"({"current":"1.4.0","version":"1.5.0","url":"https://x/dl","notes":""})");
    } else {
      ASSERT_TRUE(r.ok) << r.error();
      // Being up to date is a success with a null value, not an error.
      EXPECT_TRUE(r.value.is_null());
    }
  }
  ::unsetenv("VELQUIST_UPDATE_BASE");
}

// The server would offer 9.0.0, so a request that got through would succeed. The private fetch
// port is deliberately not set here.
TEST(UpdateCheck, PlainHttpIsRefusedOutsideTests) {
  test::AppFixture fx;
  test::LocalPageServer server(
      [](const std::string&) { return test::http_response(200, "", R"({"version":"9.0.0","url":"https://x/dl"})"); });
  ::setenv("VELQUIST_UPDATE_BASE", server.url("").c_str(), 1);
  EXPECT_EQ(fx.call("update_check").error(), "update_error:network");
  ::unsetenv("VELQUIST_UPDATE_BASE");
}

// First the claim is tried alone with a fixed time, then the real start-up check runs against a
// server.
TEST(UpdateCheck, StartUpCheckAnnouncesAndThrottlesToOncePerDay) {
  test::AppFixture fx;
  auto now = static_cast<std::int64_t>(std::time(nullptr));
  struct Stamp {
    std::string value;
    bool due;
  };
  // The limit is inclusive: an age of 86399 seconds is not due, 86400 is. A stamp 500 seconds
  // ahead is not due, and text that is no number counts as due.
  for (const auto& s : std::vector<Stamp>{{std::to_string(now - 86399), false},
                                          {std::to_string(now + 500), false},
                                          {std::to_string(now - 86400), true},
                                          {"", true},
                                          {"soon", true}}) {
    // The row may be left from the round before, so the insert must be able to overwrite it.
    fx.exec("INSERT INTO settings (key, value) VALUES ('last_update_check', '" + s.value +
            "') ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    EXPECT_EQ(claim_startup_check(fx.app(), now), s.due) << s.value;
    if (s.due) {
      // A successful claim writes the new stamp itself, before any request is made.
      EXPECT_EQ(fx.scalar("SELECT value FROM settings WHERE key = 'last_update_check'"), std::to_string(now));
    }
  }

  // The last claim above stored `now`, which would make the start-up check not due.
  fx.exec("DELETE FROM settings WHERE key = 'last_update_check'");
  test::LocalPageServer server([](const std::string&) {
    return test::http_response(200, "", R"({"version":"1.4.1","url":"https://x/dl","notes":"n"})");
  });
  set_private_fetch_port(server.port());
  ::setenv("VELQUIST_UPDATE_BASE", server.url("").c_str(), 1);
  // Drops earlier events, so that only those of the check are searched.
  fx.take_events();
  start_startup_update_check(fx.app());
  // The event is sent from the worker, not through the main loop: poll it.
  std::vector<platform::RecordedEvent> seen;
  auto announced = [&] {
    return std::any_of(seen.begin(), seen.end(), [](const auto& e) { return e.event == "update:available"; });
  };
  // Gives the worker up to 20 seconds but stops at the first announcement. The steady clock keeps
  // the limit independent of changes to the system time.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       !announced() && std::chrono::steady_clock::now() < until;) {
    for (auto& e : fx.take_events()) seen.push_back(std::move(e));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Only after polling, since the worker needs the port while it fetches.
  set_private_fetch_port(0);
  ::unsetenv("VELQUIST_UPDATE_BASE");
  auto it = std::find_if(seen.begin(), seen.end(), [](const auto& e) { return e.event == "update:available"; });
  ASSERT_NE(it, seen.end());
  // A second start within the day makes no request.
  EXPECT_FALSE(claim_startup_check(fx.app(), static_cast<std::int64_t>(std::time(nullptr))));
}

}  // namespace
}  // namespace vq
