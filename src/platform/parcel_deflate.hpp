#pragma once
// A parcel's text compressed for its way to the page: WebKit hands a custom
// scheme's body to the web process 8 KiB at a time, one message each, so a
// 55 MB task list took some 6,700 of them. Compressed as raw deflate on
// several threads, one stretch of the text each; every stretch but the last
// ends on a flush to a byte boundary and only the last ends the stream, so
// their concatenation is one raw deflate stream, which the page inflates with
// DecompressionStream('deflate-raw') (web/src/bridge/hostTransport.ts).
#include <string>
#include <string_view>
#include <vector>

namespace vq::platform {

// The compressed stretches of `text` in order, at most `threads` of them;
// none when the compressor fails.
std::vector<std::string> deflate_in_stretches(std::string_view text, unsigned threads);

}  // namespace vq::platform
