// The page channel's message reader, the sender check and the reply and
// event texts made from what a page sent.
#include "app/args.hpp"
#include "fuzz_support.hpp"
#include "platform/page_channel.hpp"

using namespace vq;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto text = fuzz::as_text(data, size);
  auto call = platform::parse_page_call(text);
  if (!call) return 0;
  fuzz::require(!call->command.empty(), "a call names its command");
  // A page can name any view address and token; only ours with its token pass.
  constexpr std::string_view kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  auto check = platform::check_sender(call->command, kToken, call->token);
  fuzz::require(check != platform::SenderCheck::Accepted || platform::is_app_origin_uri(call->command),
                "foreign origin refused");
  check = platform::check_sender("velquist://app/index.html", kToken, call->token);
  fuzz::require((check == platform::SenderCheck::Accepted) == (call->token == kToken), "token compared exactly");
  // Replies and events carry the page's values as data.
  auto reply = platform::reply_message(call->id, true, JsonOut(call->args));
  fuzz::require(parse_json(reply).ok(), "reply is JSON");
  if (platform::is_valid_event_name(call->command)) {
    auto event = platform::event_message(call->command, JsonOut(call->args));
    fuzz::require(parse_json(event).ok(), "event is JSON");
  }
  static_cast<void>(read_arg<arg::Id>(call->command, "id", Payload{call->args}));
  return 0;
}
