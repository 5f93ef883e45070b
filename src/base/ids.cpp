#include "base/ids.hpp"

#include <fmt/format.h>
#include <glib.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace vq {

void random_bytes(std::span<unsigned char> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("random source failed");
    done += static_cast<std::size_t>(n);
  }
}

std::string new_uuid() {
  std::array<unsigned char, 16> b{};
  random_bytes(b);
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < b.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out += fmt::format("{:02x}", b[i]);
  }
  return out;
}

bool is_uuid_text(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

// GLib's coder writes straight into the string: an attachment's text is not
// copied once more.
std::string base64_encode(std::string_view bytes) {
  // What g_base64_encode_step and g_base64_encode_close may write at most.
  std::string out((bytes.size() / 3 + 1) * 4 + 4 + 5, '\0');
  gint state = 0;
  gint save = 0;
  gsize n = g_base64_encode_step(reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), FALSE, out.data(), &state,
                                 &save);
  n += g_base64_encode_close(FALSE, out.data() + n, &state, &save);
  out.resize(n);
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // "=" only as the one or two last characters: the decoder below would
  // take one in the middle as data and hand back garbage.
  size_t pad = 0;
  while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  for (char c : text.substr(0, text.size() - pad)) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (!ok) return std::nullopt;
  }
  std::string out(3 * (text.size() / 4), '\0');
  gint state = 0;
  guint save = 0;
  gsize n = g_base64_decode_step(text.data(), text.size(), reinterpret_cast<guchar*>(out.data()), &state, &save);
  out.resize(n);
  return out;
}

}  // namespace vq
