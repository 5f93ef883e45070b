/*
 * Turns the text of a page's message into a call, decides whether its sender may be heard, and
 * writes the texts that go back. parse_page_call checks only the shape of a message; check_sender
 * compares the token it carried with the view's own, of the kind new_view_token makes and
 * identity_script hands to the page. Replies and events share wrap, which closes the object their
 * heads open. No state is kept between calls.
 */
#include "platform/page_channel.hpp"

#include <fmt/format.h>

#include "base/ids.hpp"
#include "base/json_read.hpp"

namespace vq::platform {

Result<PageCall> parse_page_call(std::string_view text) {
  auto parsed = parse_json(text);
  if (!parsed) return parsed.take_error();
  const Json& m = parsed.value();
  if (!m.is_object()) return err("call is not an object");
  PageCall call;
  auto id = m.find("id");
  if (id == m.end() || !id->is_number_integer()) return err("call id missing or not an integer");
  call.id = id->get<std::int64_t>();
  auto cmd = m.find("cmd");
  if (cmd == m.end() || !cmd->is_string() || cmd->get_ref<const std::string&>().empty())
    return err("call command missing");
  call.command = cmd->get<std::string>();
  auto token = m.find("token");
  // A missing or non-string token is no parse error: it stays empty, and check_sender then answers
  // BadToken.
  if (token != m.end() && token->is_string()) call.token = token->get<std::string>();
  // Arguments that are not an object still reach the dispatcher, which
  // answers them with its missing-key text: every call gets its one reply.
  auto args = m.find("args");
  call.args = args == m.end() || args->is_null() ? Json::object() : *args;
  return call;
}

bool is_app_origin_uri(std::string_view uri) {
  std::string prefix = std::string(kAppOrigin) + "/";
  return uri.starts_with(prefix);
}

SenderCheck check_sender(std::string_view view_uri, std::string_view view_token, std::string_view call_token) {
  if (!is_app_origin_uri(view_uri)) return SenderCheck::ForeignOrigin;
  // The empty test is needed because tokens_equal finds two empty strings equal, so a view without
  // a token would accept a call without one.
  if (view_token.empty() || !tokens_equal(view_token, call_token)) return SenderCheck::BadToken;
  return SenderCheck::Accepted;
}

const char* sender_check_text(SenderCheck check) {
  switch (check) {
    case SenderCheck::Accepted:
      return "accepted";
    case SenderCheck::ForeignOrigin:
      return "the view is not on our origin";
    case SenderCheck::BadToken:
      return "wrong or missing token";
  }
  return "refused";
}

std::string app_page_uri(std::string_view page, std::string_view route) {
  std::string uri(kAppOrigin);
  uri += '/';
  uri += page;
  uri += route;
  return uri;
}

std::string new_view_token() {
  unsigned char bytes[32];
  random_bytes(bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (unsigned char b : bytes) {
    // High half first: 0xaf becomes "af", so 32 bytes give 64 characters.
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xf]);
  }
  return out;
}

bool tokens_equal(std::string_view a, std::string_view b) {
  // No early exit on the first differing byte: timing must not reveal a prefix.
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  // Bits set in diff are never cleared, so a length mismatch stays one. Past the end of b a zero
  // stands in, which keeps the read in bounds.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
  return diff == 0;
}

std::string identity_script(std::string_view label, std::string_view token) {
  Json identity = Json::object();
  identity["label"] = label;
  identity["token"] = token;
  return "window.__VELQUIST__ = Object.freeze(" + to_compact(identity) + ");";
}

namespace {

// Ready-made text gets the head put in front in its own buffer: a task list
// is the size of the store, and fresh memory for a copy is what costs most.
std::string wrap(std::string head, JsonOut value) {
  std::string out;
  if (auto* text = std::get_if<JsonText>(&value)) {
    out = std::move(text->compact);
    out.insert(0, head);
    out += text->beside;
  } else {
    out = std::move(head);
    out += to_compact(std::get<Json>(value));
  }
  out += '}';
  return out;
}

}  // namespace

std::string reply_message(std::int64_t id, bool ok, JsonOut value) {
  // ParcelStore::put recognises a reply by this exact start and reads the id up to its comma, so
  // key order and spacing matter. Id 7 with a null value gives
  // {"kind":"reply","id":7,"ok":true,"value":null}.
  return wrap(fmt::format(R"({{"kind":"reply","id":{},"ok":{},"value":)", id, ok), std::move(value));
}

std::string event_message(std::string_view event, JsonOut payload) {
  return wrap(fmt::format(R"({{"kind":"event","event":{},"payload":)", to_compact(Json(event))), std::move(payload));
}

// ParcelStore::put relies on this set too: as a name holds no quote or backslash, the next quote
// in the message ends it.
bool is_valid_event_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
              c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace vq::platform
