/*
 * Checks the two steps that turn a JSON text into what a page receives: the escaping to ASCII, and
 * the raw deflate of that ASCII in stretches, split among threads. The helpers make texts of a
 * chosen size and kind, and the inflating helper plays the page's part. The main check is a round
 * trip: a text goes through deflate_json_in_stretches, each stretch is inflated on its own, and
 * the joined result must equal what append_ascii_json makes of the whole text at once. A cut
 * between stretches may therefore leave no trace.
 */
#include "platform/parcel_deflate.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ascii_json.hpp"

using namespace vq::platform;

namespace {

// What the page does: each stretch inflated as a raw deflate stream that
// must end exactly where the stretch does, the texts joined.
std::optional<std::string> inflate_each(const std::vector<std::string>& stretches) {
  std::string out;
  // Taken by value because next_in wants a pointer that is not const, which data() gives only on a
  // copy that can be written.
  for (auto stretch : stretches) {
    z_stream z{};
    // The negative window size tells zlib to expect raw deflate, with no header or checksum, and a
    // window of 2^15 bytes. zlib reads the allocator fields here, so z has to be zeroed first.
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(stretch.data());
    z.avail_in = static_cast<uInt>(stretch.size());
    int rc = Z_OK;
    // Ends on Z_STREAM_END or on an error. A stretch cut short cannot loop forever: once no input
    // is left and no progress is possible, inflate answers Z_BUF_ERROR.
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
  }
  return out;
}

// Task-list-like text of at least `bytes`.
std::string tasks_text(std::size_t bytes) {
  // The array is never closed and the last item keeps its comma, so this is not whole JSON. The
  // tests use it only where the text need not parse.
  std::string out = R"({"tasks":[)";
  for (int i = 0; out.size() < bytes; ++i)
    out += R"({"id":"task-)" + std::to_string(i) + R"(","title":"任务 )" + std::to_string(i * 7919 % 1000) +
           R"(","dueDate":"2024-05-)" + std::to_string(10 + i % 20) + R"(","isDone":)" + (i % 3 ? "true" : "false") +
           "},";
  return out;
}

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string noise(std::size_t bytes) {
  std::string out(bytes, '\0');
  std::uint32_t x = 12345;
  // The top byte is taken because the low bits of such a generator repeat after short periods,
  // which deflate could exploit. The fixed seed gives the same bytes on every run.
  for (char& c : out) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  return out;
}

std::string ascii(std::string_view json) {
  std::string out;
  append_ascii_json(json, out);
  return out;
}

}  // namespace

TEST(AsciiJson, EscapesWhatIsNotAsciiAsAPageDecoderReadsIt) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"ASCII as it is", R"({"a":"b\\u4e00 \"c\"","n":[1,2]})", R"({"a":"b\\u4e00 \"c\"","n":[1,2]})"},
      {"two, three and four bytes", "\"é任😀\"", R"("\u00e9\u4efb\ud83d\ude00")"},
      {"after an escaped backslash", "\"\\\\任\"", R"("\\\u4efb")"},
      {"a stray continuation byte", "a\x80\x62", R"(a\ufffdb)"},
      {"a sequence cut short by ASCII", "\xe4\xbb\"", R"(\ufffd")"},
      {"a sequence cut short at the end", "x\xf0\x9f\x98", R"(x\ufffd)"},
      {"an overlong form, byte by byte", "\xc0\xaf", R"(\ufffd\ufffd)"},
      {"a surrogate, byte by byte", "\xed\xa0\x80", R"(\ufffd\ufffd\ufffd)"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", R"(\ufffd\ufffd\ufffd\ufffd)"},
      {"a lead byte after a lead byte", "\xe4\xe4\xbb\xbb", R"(\ufffd\u4efb)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ascii(c.in), c.out) << c.what;

  const std::string doc = R"({"title":"任务 \\ \"写\" 😀","note":"é\n第二行","n":[1,"ü"]})";
  EXPECT_EQ(nlohmann::json::parse(ascii(doc)), nlohmann::json::parse(doc));
}

TEST(ParcelDeflate, EachStretchInflatesToItsPartOfTheTextInAscii) {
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
      {"stretches cut inside characters", repeated("任", 1'400'001), 4, 4},
  };
  for (const auto& c : cases) {
    auto stretches = deflate_json_in_stretches(c.text, c.threads);
    EXPECT_EQ(stretches.size(), c.stretches) << c.what;
    EXPECT_EQ(inflate_each(stretches), ascii(c.text)) << c.what;
  }
}

TEST(ParcelDeflate, ATaskListGoesInAFractionOfItsSize) {
  const std::string text = tasks_text(4'000'000);
  std::size_t sent = 0;
  for (const auto& s : deflate_json_in_stretches(text, 4)) sent += s.size();
  // Measured against the text before escaping, although escaping makes each Chinese character
  // longer before it is deflated.
  EXPECT_LT(sent, text.size() / 4);
}
