// velquist-fetch: one web fetch for the program, which starts it with the
// request as arguments (base/fetch_wire.hpp) and reads the result from its
// standard output. Installed beside the program or under libexec/velquist.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <span>
#include <string>

#include "base/fetch_wire.hpp"
#include "fetch/curl_get.hpp"

int main(int argc, char** argv) {
  auto request = vq::parse_fetch_request(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  if (!request) {
    std::fputs("velquist-fetch: for the program's own use: URL MAX_BODY TIMEOUT_MS PRIVATE_PORT\n", stderr);
    return 2;
  }
  std::string out =
      vq::encode_fetch_result(vq::curl_get(request->url, request->max_body, request->timeout, request->private_port));
  for (std::size_t done = 0; done < out.size();) {
    ssize_t n = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 1;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}
