#pragma once
// The wire format between a page and the host, and the checks on who sent a
// call. Toolkit-free so it can be tested without a web view.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace vq::platform {

// Our own origin: every window loads its page from here.
inline constexpr std::string_view kAppScheme = "velquist";
inline constexpr std::string_view kAppOrigin = "velquist://app";
inline constexpr std::string_view kAssetScheme = "velquist-asset";
// The name of the script message handler the pages post to.
inline constexpr std::string_view kMessageHandler = "velquist";

struct PageCall {
  std::int64_t id = 0;
  std::string command;
  Json args;  // as sent; {} when the page sent none or null
  std::string token;
};

// Reads `{"id":N,"cmd":"...","args":{...},"token":"..."}`.
Result<PageCall> parse_page_call(std::string_view text);

enum class SenderCheck { Accepted, ForeignOrigin, BadToken };

// A call counts only when the view's top document is on our origin and the
// call carries the token given to that view alone.
SenderCheck check_sender(std::string_view view_uri, std::string_view view_token, std::string_view call_token);
const char* sender_check_text(SenderCheck check);

// True for velquist://app/... (and nothing that merely starts alike, such as
// velquist://app.evil/ or velquist://application/).
bool is_app_origin_uri(std::string_view uri);
// velquist://app/<page><route>
std::string app_page_uri(std::string_view page, std::string_view route);

// 32 random bytes as hex.
std::string new_view_token();
bool tokens_equal(std::string_view a, std::string_view b);

// Runs first in the top frame of every page on our origin.
std::string identity_script(std::string_view label, std::string_view token);

// The texts handed to window.__velquistHost.deliver().
// Text already written becomes the message in its own buffer; one with this
// much spare capacity becomes it without moving to a new one.
inline constexpr std::size_t kMessageFrameBytes = 128;
std::string reply_message(std::int64_t id, bool ok, JsonOut value);
std::string event_message(std::string_view event, JsonOut payload);

// Event names pages may send: letters, digits and - / : _ only.
bool is_valid_event_name(std::string_view name);

}  // namespace vq::platform
