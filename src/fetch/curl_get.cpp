/*
 * Performs one HTTP GET with libcurl, capping the decoded body and checking the address of a
 * connection before its socket is opened. The callbacks share a Transfer on curl_get's stack:
 * on_header marks when a successful response has begun, on_body collects bytes up to the cap, and
 * open_checked_socket records a refused address. Afterwards curl_get reads those marks to tell a
 * failed request from a response that broke off, and to treat a body cut at the cap as a success.
 */
#include "fetch/curl_get.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>
#include <mutex>

#include "base/base_texts.hpp"
#include "base/public_address.hpp"
#include "base/text_trim.hpp"

namespace vq {
namespace {

constexpr long kMaxRedirects = 5;

// Global set-up must not run from several threads at once; call_once makes later callers wait for
// the first.
void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  CURL* curl = nullptr;
  std::size_t max_body = 0;
  HttpResponse response;
  bool body_started = false;
  std::uint16_t private_port = 0;  // non-public peers allowed on this port only
  std::string refused_address;     // set when a connection was refused
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  t->body_started = true;
  // The body never exceeds max_body, so this cannot wrap. With a cap of 100 and 90 bytes held, a
  // chunk of 20 adds 10 and marks the response truncated; a chunk of exactly 10 fits unmarked.
  std::size_t room = t->max_body - t->response.body.size();
  if (n > room) {
    t->response.body.append(data, room);
    t->response.truncated = true;
    return 0;  // stop reading: the cap is reached, which is no error
  }
  t->response.body.append(data, n);
  return n;
}

// The end of a final response's headers: what breaks off from here on is a
// failed read of that response, not a failed request.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  // The blank line that ends the headers arrives as its own call, also for redirects; the status
  // test below lets only a 2xx response count as begun.
  if (n <= 2 && (n == 0 || data[0] == '\r' || data[0] == '\n')) {
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200 && status < 300) t->body_started = true;
  }
  return n;
}

// An unknown family gives 0, which never matches, as the caller compares only when private_port is
// not 0.
std::uint16_t port_of(const curl_sockaddr* a) {
  if (a->family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&a->addr)->sin_port);
  if (a->family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&a->addr)->sin6_port);
  return 0;
}

std::string address_text(const curl_sockaddr* a) {
  char buf[INET6_ADDRSTRLEN] = {};
  if (a->family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&a->addr)->sin_addr, buf, sizeof buf);
  else if (a->family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&a->addr)->sin6_addr, buf, sizeof buf);
  return buf[0] ? buf : "?";
}

// Called for every connection curl opens, redirect hops included, with the
// address it is about to connect to: the one place where the check cannot be
// bypassed by DNS answers that change between lookups.
curl_socket_t open_checked_socket(void* user, curlsocktype purpose, curl_sockaddr* address) {
  auto* t = static_cast<Transfer*>(user);
  if (purpose != CURLSOCKTYPE_IPCXN) return CURL_SOCKET_BAD;
  bool allowed = is_public_address(&address->addr, static_cast<socklen_t>(address->addrlen)) ||
                 (t->private_port != 0 && port_of(address) == t->private_port);
  if (!allowed) {
    t->refused_address = address_text(address);
    return CURL_SOCKET_BAD;
  }
  return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

HttpGetResult curl_get(std::string_view url, std::size_t max_body, std::chrono::milliseconds timeout,
                       std::uint16_t private_port) {
  init_curl_once();
  HttpGetResult result;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    result.failure = HttpGetResult::Failure::Request;
    result.error = "cannot start the HTTP client";
    return result;
  }
  Transfer t;
  t.curl = curl.get();
  t.max_body = max_body;
  t.private_port = private_port;
  std::string target(trim_view(url));
  char error_buffer[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, target.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  // Keeps libcurl from using signals for its timeouts, which matters when transfers run on several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROXY, "");
  // A connection is closed after its transfer, so a redirect to the same host opens a new one and
  // is checked again.
  curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
  // A status of 400 or above becomes an error, and since on_header marks only 2xx, it ends as
  // Failure::Request.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, kPreviewUserAgent.data());  // a literal: NUL-terminated
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");                  // the cap counts decoded bytes
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, open_checked_socket);
  curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &t);

  CURLcode code = curl_easy_perform(c);
  // Stopping in on_body makes curl report a write error; together with `truncated` that means the
  // cap was reached, and the part read so far is returned as a response.
  bool capped = code == CURLE_WRITE_ERROR && t.response.truncated;
  if (code != CURLE_OK && !capped) {
    // Tested first, because curl itself would report only a failed connection.
    if (!t.refused_address.empty()) {
      result.failure = HttpGetResult::Failure::Request;
      result.error = fmt::format("{} ({})", texts::kLocalAddressRefused, t.refused_address);
      return result;
    }
    result.failure = t.body_started ? HttpGetResult::Failure::Read : HttpGetResult::Failure::Request;
    result.error = error_buffer[0] ? error_buffer : curl_easy_strerror(code);
    return result;
  }
  // This string and the effective URL below belong to the curl handle, so both are copied before
  // it is cleaned up.
  const char* type = nullptr;
  if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) t.response.content_type = type;
  const char* effective = nullptr;
  if (curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
    t.response.final_url = effective;
  result.response = std::move(t.response);
  return result;
}

}  // namespace vq
