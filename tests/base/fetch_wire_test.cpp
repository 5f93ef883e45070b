#include "base/fetch_wire.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/http_fetch.hpp"

using namespace vq;

namespace {

HttpGetResult answer(HttpGetResult::Failure failure, std::string error, std::optional<HttpResponse> response) {
  HttpGetResult r;
  r.failure = failure;
  r.error = std::move(error);
  r.response = std::move(response);
  return r;
}

// Points fetches at another helper for the length of a test.
class HelperScope {
 public:
  explicit HelperScope(const std::filesystem::path& helper, std::chrono::milliseconds grace = kFetchHelperGrace) {
    set_fetch_helper(helper, grace);
  }
  ~HelperScope() { set_fetch_helper({}); }
};

// This process's children of that name, zombies included, from /proc.
int children_named(const std::string& name) {
  int found = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (comm) state ppid ...": comm may hold spaces, so read from its ")".
    auto open = line.find('(');
    auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == ::getpid() && line.substr(open + 1, close - open - 1) == name) ++found;
  }
  return found;
}

}  // namespace

TEST(FetchWire, ResultsComeBackAsTheyWent) {
  using F = HttpGetResult::Failure;
  const HttpGetResult cases[] = {
      answer(F::None, "", HttpResponse{std::string("a\0b:12:\xff", 8), true, "", "https://x.test/a?b=1"}),
      answer(F::None, "", HttpResponse{"", false, "text/html; charset=utf-8", "http://x.test/"}),
      answer(F::Request, "Could not resolve host: x.test", std::nullopt),
      answer(F::Read, "transfer closed", std::nullopt),
  };
  for (const auto& sent : cases) {
    auto got = decode_fetch_result(encode_fetch_result(sent));
    ASSERT_TRUE(got) << sent.error;
    EXPECT_EQ(got->failure, sent.failure);
    EXPECT_EQ(got->error, sent.error);
    ASSERT_EQ(got->response.has_value(), sent.response.has_value());
    if (!sent.response) continue;
    EXPECT_EQ(got->response->body, sent.response->body);
    EXPECT_EQ(got->response->truncated, sent.response->truncated);
    EXPECT_EQ(got->response->content_type, sent.response->content_type);
    EXPECT_EQ(got->response->final_url, sent.response->final_url);
  }
}

TEST(FetchWire, BrokenAnswersAreRefused) {
  std::string whole = encode_fetch_result(
      answer(HttpGetResult::Failure::None, "", HttpResponse{"<title>x</title>", false, "text/html", "http://x.test/"}));
  const std::string broken[] = {
      "",
      whole.substr(0, whole.size() - 1),  // cut short
      whole + "0:",                       // more than the fields
      "1:9" + whole.substr(3),            // no such failure
      "1:0" + std::string("0:") + "1:2",  // a flag neither 0 nor 1
      "99999999999999999999999:x",        // a length past any text
      "-1:0",
  };
  for (const auto& text : broken) EXPECT_FALSE(decode_fetch_result(text)) << text;
}

TEST(FetchWire, RequestArgumentsRoundTripAndRefuseOthers) {
  FetchRequest sent{"https://x.test/a b", 1 << 20, std::chrono::milliseconds(8000), 4321};
  auto args = fetch_request_args(sent);
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  auto got = parse_fetch_request(argv);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->url, sent.url);
  EXPECT_EQ(got->max_body, sent.max_body);
  EXPECT_EQ(got->timeout, sent.timeout);
  EXPECT_EQ(got->private_port, sent.private_port);

  const std::vector<std::array<const char*, 4>> refused = {
      {"u", "10", "0", "0"},        // no time to fetch in
      {"u", "10", "-5", "0"},       // nor a time before now
      {"u", "10", "100", "70000"},  // no such port
      {"u", "ten", "100", "0"},     // words for numbers
      {"u", "10 ", "100", "0"},     // nothing around a number
  };
  for (const auto& r : refused) EXPECT_FALSE(parse_fetch_request(r)) << r[1] << " " << r[2] << " " << r[3];
  const char* three[] = {"u", "10", "100"};
  EXPECT_FALSE(parse_fetch_request(three));
}

// Whatever becomes of the helper, the caller gets a failed request back.
TEST(FetchWire, AHelperThatFailsIsAFailedRequest) {
  const std::pair<const char*, const char*> cases[] = {
      {"/nonexistent/velquist-fetch", "cannot start the fetch helper"},
      {"/bin/false", "the fetch helper failed"},
      {"/bin/echo", "unreadable"},  // prints its arguments: no answer
  };
  for (const auto& [helper, error] : cases) {
    HelperScope scope(helper);
    auto r = http_get("http://example.invalid/", 1024);
    EXPECT_EQ(r.failure, HttpGetResult::Failure::Request) << helper;
    EXPECT_NE(r.error.find(error), std::string::npos) << helper << ": " << r.error;
    EXPECT_FALSE(r.response) << helper;
  }
}

// A helper that never answers is killed once the request's time and the
// grace are up, so a worker is never held for good.
TEST(FetchWire, AHelperThatHangsIsKilled) {
  auto dir = std::filesystem::path(::testing::TempDir()) / "hanging-fetch-helper";
  std::filesystem::create_directories(dir);
  auto helper = dir / "velquist-fetch";
  {
    std::ofstream script(helper);
    script << "#!/bin/sh\nexec sleep infinity\n";  // never ends unless killed
  }
  std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
  HelperScope scope(helper, std::chrono::milliseconds(100));
  auto r = http_get("http://example.invalid/", 1024, std::chrono::milliseconds(100));
  EXPECT_EQ(r.failure, HttpGetResult::Failure::Request);
  EXPECT_NE(r.error.find("no answer in time"), std::string::npos) << r.error;
  // Killed and reaped: no "sleep" child of this process is left, running or dead.
  EXPECT_EQ(children_named("sleep"), 0);
  std::filesystem::remove_all(dir);
}
