#pragma once
// What the program and its fetch helper (velquist-fetch) say to each other:
// the request as the helper's arguments, the result as length-prefixed
// fields on its standard output. Both ends are built from this one file.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/http_fetch.hpp"

namespace vq {

struct FetchRequest {
  std::string url;
  std::size_t max_body = 0;
  std::chrono::milliseconds timeout{0};
  std::uint16_t private_port = 0;
};

// The helper's arguments after its own name, and back.
std::vector<std::string> fetch_request_args(const FetchRequest& request);
std::optional<FetchRequest> parse_fetch_request(std::span<const char* const> args);

std::string encode_fetch_result(const HttpGetResult& result);
// Nothing for a text that is cut short, carries more than the fields, or
// holds a field out of its range.
std::optional<HttpGetResult> decode_fetch_result(std::string_view text);

}  // namespace vq
