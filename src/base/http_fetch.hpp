#pragma once
// One GET of a user-given web address, as link previews make it: a fresh
// client per call (no cookies, no connection reuse), a browser User-Agent,
// 8 seconds for the whole request unless the caller gives another, http and https only (redirects included,
// at most 5), the body read up to a cap, and connections only to public
// addresses: every resolved address of every hop is checked before the
// socket is opened. Proxies from the environment are not used, since the
// address check must see the real peer. Each fetch runs in a helper process
// (velquist-fetch, base/fetch_wire.hpp), so the web client and its TLS
// libraries never load in the program itself.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vq {

inline constexpr std::string_view kPreviewUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0.0.0 "
    "Safari/537.36";

struct HttpResponse {
  std::string body;  // at most the cap; the rest was not read
  bool truncated = false;
  std::string content_type;  // as the server sent it, possibly empty
  std::string final_url;     // after redirects
};

struct HttpGetResult {
  enum class Failure { None, Request, Read };
  Failure failure = Failure::None;
  std::string error;  // the client's words when failure != None
  std::optional<HttpResponse> response;
};

// After trimming: 8 to 2048 bytes, no white space or control characters, and
// "http://" or "https://" in any letter case.
bool is_http_url(std::string_view text);

inline constexpr std::chrono::milliseconds kFetchTimeout{8000};

inline constexpr const char* kFetchHelperName = "velquist-fetch";

// Never throws. A status of 400 or more is a Request failure; a transfer that
// breaks off once the final response's headers have come (a stalled or cut
// body) is a Read failure.
HttpGetResult http_get(std::string_view url, std::size_t max_body, std::chrono::milliseconds timeout = kFetchTimeout);

// Tests that serve pages on 127.0.0.1 let fetches reach non-public
// addresses on this one port (0, the default: none); the program never does.
void set_private_fetch_port(std::uint16_t port);
std::uint16_t private_fetch_port();

// How long past the request's timeout the helper may take (its start, its
// answer) before it is killed.
inline constexpr std::chrono::milliseconds kFetchHelperGrace{10000};

// The helper to start instead of the one found beside the program (or under
// ../libexec/velquist from it, as installed), and its grace; tests only (an
// empty path: the one found).
void set_fetch_helper(const std::filesystem::path& helper, std::chrono::milliseconds grace = kFetchHelperGrace);

}  // namespace vq
