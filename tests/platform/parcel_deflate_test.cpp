#include "platform/parcel_deflate.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace vq::platform;

namespace {

// What the page does: the stretches joined, inflated as one raw deflate
// stream that must end exactly where they do.
std::optional<std::string> inflate_joined(const std::vector<std::string>& stretches) {
  std::string joined;
  for (const auto& s : stretches) joined += s;
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(joined.data());
  z.avail_in = static_cast<uInt>(joined.size());
  std::string out;
  int rc = Z_OK;
  while (rc == Z_OK) {
    char buffer[1 << 16];
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

// Task-list-like text of at least `bytes`.
std::string tasks_text(std::size_t bytes) {
  std::string out = R"({"tasks":[)";
  for (int i = 0; out.size() < bytes; ++i)
    out += R"({"id":"task-)" + std::to_string(i) + R"(","title":"任务 )" + std::to_string(i * 7919 % 1000) +
           R"(","dueDate":"2024-05-)" + std::to_string(10 + i % 20) + R"(","isDone":)" + (i % 3 ? "true" : "false") +
           "},";
  return out;
}

std::string noise(std::size_t bytes) {
  std::string out(bytes, '\0');
  std::uint32_t x = 12345;
  for (char& c : out) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  return out;
}

}  // namespace

TEST(ParcelDeflate, TheStretchesInflateAsOneStreamToTheText) {
  struct Case {
    const char* what;
    std::string text;
    unsigned threads;
    std::size_t stretches;
  };
  const Case cases[] = {
      {"nothing", "", 4, 1},
      {"a short text", R"({"tasks":[],"exceptions":[]})", 4, 1},
      {"below a stretch's least size", tasks_text(900'000), 8, 1},
      {"split unevenly over four threads", tasks_text(5'000'007), 4, 4},
      {"fewer stretches than threads", tasks_text(2'500'000), 8, 2},
      {"one thread", tasks_text(3'000'000), 1, 1},
      {"bytes that do not compress", noise(3'500'000), 3, 3},
  };
  for (const auto& c : cases) {
    auto stretches = deflate_in_stretches(c.text, c.threads);
    EXPECT_EQ(stretches.size(), c.stretches) << c.what;
    EXPECT_EQ(inflate_joined(stretches), c.text) << c.what;
  }
}

TEST(ParcelDeflate, ATaskListGoesInAFractionOfItsSize) {
  const std::string text = tasks_text(4'000'000);
  std::size_t sent = 0;
  for (const auto& s : deflate_in_stretches(text, 4)) sent += s.size();
  EXPECT_LT(sent, text.size() / 4);
}
