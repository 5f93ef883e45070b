#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vq {
// Fills bytes from the kernel's random source (getrandom); throws if it fails.
// Not OpenSSL's generator: setting that up costs the program about a
// megabyte, and nothing else here needs OpenSSL set up.
void random_bytes(std::span<unsigned char> bytes);
// Random version-4 UUID, lower-case hyphenated.
std::string new_uuid();
// The store's id form: 8-4-4-4-12 hexadecimal digits joined by hyphens. Ids
// name folders and files, so anything else is refused before it reaches them.
bool is_uuid_text(std::string_view text);
std::string base64_encode(std::string_view bytes);
// Standard alphabet with padding; white space refused like any other stray byte.
std::optional<std::string> base64_decode(std::string_view text);
}  // namespace vq
