#pragma once
// The web client itself (libcurl), run only inside the fetch helper
// (velquist-fetch): the program's http_get hands each fetch to that helper,
// so neither the client nor its TLS libraries are ever loaded in the program.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/http_fetch.hpp"

namespace vq {

// http_get's fetch as the header of base/http_fetch.hpp describes it;
// non-public peers are reached only on private_port (0: none).
HttpGetResult curl_get(std::string_view url, std::size_t max_body, std::chrono::milliseconds timeout,
                       std::uint16_t private_port);

}  // namespace vq
