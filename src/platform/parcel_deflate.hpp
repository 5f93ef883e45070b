#pragma once
// A parcel's text compressed for its way to the page: WebKit hands a custom
// scheme's body to the web process 8 KiB at a time, one message each, so a
// 55 MB task list took some 6,700 of them. Compressed as raw deflate on
// several threads, one stretch of the text each, every stretch a whole
// stream of its own: the page inflates them side by side in workers, as
// inflating 60 MB took its one thread over a second
// (web/src/bridge/inflate.ts). The text is JSON and goes in ASCII
// (ascii_json.hpp), which the page decodes and parses faster.
#include <string>
#include <string_view>
#include <vector>

namespace vq::platform {

// The compressed stretches of `json` in ASCII, in order, each a raw deflate
// stream; at most `threads` of them, none when the compressor fails.
std::vector<std::string> deflate_json_in_stretches(std::string_view json, unsigned threads);

}  // namespace vq::platform
