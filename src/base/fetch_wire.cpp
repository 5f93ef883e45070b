/*
 * Turns a fetch request into four arguments and a fetch result into one string, and reads both
 * back strictly. Each result field is written as its length, a colon and its bytes, so page
 * content needs no escaping. Writer and reader must keep the same field order, since fields carry
 * no names.
 */
#include "base/fetch_wire.hpp"

#include <charconv>

namespace vq {
namespace {

// The whole text must be a number that fits the type: "12x", "+5" and, for a 16-bit port, "70000"
// all give nothing.
template <typename Number>
std::optional<Number> read_number(std::string_view text) {
  Number n{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return n;
}

void put_field(std::string& out, std::string_view field) {
  out += std::to_string(field.size());
  out += ':';
  out += field;
}

// Takes "<length>:<bytes>" off the front of text.
std::optional<std::string> take_field(std::string_view& text) {
  auto colon = text.find(':');
  // Twenty digits hold the largest 64-bit length. The length is compared with the bytes left, not
  // added to the offset, so a huge one cannot wrap around. From "3:abc1:0", 3 is within the 6
  // bytes left, "abc" is returned and "1:0" remains.
  if (colon == std::string_view::npos || colon > 20) return std::nullopt;
  auto length = read_number<std::size_t>(text.substr(0, colon));
  if (!length || *length > text.size() - colon - 1) return std::nullopt;
  std::string field(text.substr(colon + 1, *length));
  text.remove_prefix(colon + 1 + *length);
  return field;
}

std::optional<bool> take_flag(std::string_view& text) {
  auto field = take_field(text);
  if (!field || (*field != "0" && *field != "1")) return std::nullopt;
  return *field == "1";
}

}  // namespace

std::vector<std::string> fetch_request_args(const FetchRequest& request) {
  return {request.url, std::to_string(request.max_body), std::to_string(request.timeout.count()),
          std::to_string(request.private_port)};
}

std::optional<FetchRequest> parse_fetch_request(std::span<const char* const> args) {
  if (args.size() != 4) return std::nullopt;
  auto max_body = read_number<std::size_t>(args[1]);
  auto timeout = read_number<std::int64_t>(args[2]);
  auto port = read_number<std::uint16_t>(args[3]);
  if (!max_body || !timeout || *timeout <= 0 || !port) return std::nullopt;
  return FetchRequest{args[0], *max_body, std::chrono::milliseconds(*timeout), *port};
}

// Failure code 0 with an empty error and no response becomes "1:00:1:0".
std::string encode_fetch_result(const HttpGetResult& result) {
  std::string out;
  const HttpResponse* r = result.response ? &*result.response : nullptr;
  out.reserve(64 + result.error.size() + (r ? r->body.size() + r->content_type.size() + r->final_url.size() : 0));
  put_field(out, std::to_string(static_cast<int>(result.failure)));
  put_field(out, result.error);
  put_field(out, r ? "1" : "0");
  if (r) {
    put_field(out, r->truncated ? "1" : "0");
    put_field(out, r->content_type);
    put_field(out, r->final_url);
    put_field(out, r->body);
  }
  return out;
}

std::optional<HttpGetResult> decode_fetch_result(std::string_view text) {
  HttpGetResult result;
  auto failure = take_field(text);
  // Each field is taken only if the one before it was, so checking the last covers them all.
  auto error = failure ? take_field(text) : std::nullopt;
  auto has_response = error ? take_flag(text) : std::nullopt;
  if (!has_response) return std::nullopt;
  auto code = read_number<int>(*failure);
  // Codes above Read are refused, so an enumerator placed after it needs this bound moved.
  if (!code || *code < 0 || *code > static_cast<int>(HttpGetResult::Failure::Read)) return std::nullopt;
  result.failure = static_cast<HttpGetResult::Failure>(*code);
  result.error = std::move(*error);
  if (*has_response) {
    auto truncated = take_flag(text);
    auto type = truncated ? take_field(text) : std::nullopt;
    auto final_url = type ? take_field(text) : std::nullopt;
    auto body = final_url ? take_field(text) : std::nullopt;
    if (!body) return std::nullopt;
    result.response = HttpResponse{std::move(*body), *truncated, std::move(*type), std::move(*final_url)};
  }
  if (!text.empty()) return std::nullopt;
  return result;
}

}  // namespace vq
