/*
 * Binds a loopback listener to a port the kernel picks, then has a worker thread accept
 * connections, read each request head, record its path and send back the handler's string
 * unchanged. The free functions build such strings. The test thread and the worker share the path
 * list under a mutex, and the stop flag and connection count as atomics. The handler runs on the
 * worker, so what it captures must outlive the server, whose destructor joins that thread.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for fetch tests: one thread, one
// connection at a time, answers from a handler, and gives up after a bounded
// number of requests or seconds so a broken test cannot hang.
//
//   test::LocalPageServer server([](const std::string& path) { return test::html_response("<title>T</title>"); });
//   fetch(server.url("/"));
#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vq::test {

// `headers` must be empty or whole lines that each end in CRLF, because the format adds only the
// blank line after them.
inline std::string http_response(int status, const std::string& headers, const std::string& body) {
  return fmt::format("HTTP/1.1 {} X\r\nContent-Length: {}\r\nConnection: close\r\n{}\r\n{}", status, body.size(),
                     headers, body);
}
inline std::string html_response(const std::string& body) {
  return http_response(200, "Content-Type: text/html\r\n", body);
}
inline std::string redirect_response(const std::string& location) {
  return http_response(302, fmt::format("Location: {}\r\n", location), "");
}

class LocalPageServer {
 public:
  using Handler = std::function<std::string(const std::string& path)>;

  explicit LocalPageServer(Handler handler, int max_requests = 20,
                           std::chrono::seconds limit = std::chrono::seconds(20))
      : handler_(std::move(handler)), max_requests_(max_requests), deadline_(std::chrono::steady_clock::now() + limit) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one it was.
    addr.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, when the listener is already open: a client may connect at once and wait in
    // the backlog.
    thread_ = std::thread([this] { serve(); });
  }
  ~LocalPageServer() {
    // serve() looks at this flag between polls of 50 ms. The listener is closed after the join
    // because the thread still polls it.
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  LocalPageServer(const LocalPageServer&) = delete;
  LocalPageServer& operator=(const LocalPageServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::string url(const std::string& path) const { return fmt::format("http://127.0.0.1:{}{}", port_, path); }
  // Paths of the requests served so far, in order.
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Connections accepted, requests or not.
  int connections() const { return connections_.load(); }

 private:
  void serve() {
    while (!stop_ && std::chrono::steady_clock::now() < deadline_ && connections_ < max_requests_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int conn = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) continue;
      // Counted before the request is read, so a silent connection also uses up one of
      // max_requests_.
      ++connections_;
      answer(conn);
      ::close(conn);
    }
  }

  void answer(int conn) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd p{conn, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return;
      ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) return;
      request.append(buf, static_cast<size_t>(n));
    }
    // For "GET /page HTTP/1.1" the spaces are at 3 and 9, so 5 characters from index 4 give
    // "/page".
    auto first_space = request.find(' ');
    auto second_space = request.find(' ', first_space + 1);
    std::string path = request.substr(first_space + 1, second_space - first_space - 1);
    {
      // Recorded before the answer goes out, so a client that has its response finds the path in
      // requests().
      std::lock_guard lock(mutex_);
      requests_.push_back(path);
    }
    std::string response = handler_(path);
    size_t sent = 0;
    while (sent < response.size()) {
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer into
      // an error instead of a SIGPIPE that would end the test process.
      ssize_t n = ::send(conn, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;  // the client may stop reading at its cap
      sent += static_cast<size_t>(n);
    }
  }

  Handler handler_;
  int max_requests_;
  std::chrono::steady_clock::time_point deadline_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace vq::test
