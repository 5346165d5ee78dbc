#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for download tests: each path answers with a fixed
// status, headers and body, after a delay, or never at all. Each connection gets a thread
// of its own; all stop with the object.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttp {
 public:
  struct Route {
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // "Name: value"
    bool silent = false;               // accepts, reads the request, never answers
    int delayMs = 0;                   // waits this long before answering
  };
  static Route Answer(int status, std::string body, std::vector<std::string> headers = {}, int delayMs = 0) {
    Route r;
    r.status = status;
    r.body = std::move(body);
    r.headers = std::move(headers);
    r.delayMs = delayMs;
    return r;
  }
  static Route Redirect(const std::string& to) { return Answer(302, "", {"Location: " + to}); }
  static Route Silent() {
    Route r;
    r.silent = true;
    return r;
  }

  LoopbackHttp() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = -1;
      return;
    }
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackHttp() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (auto& t : connections_) t.join();
    if (fd_ >= 0) ::close(fd_);
  }
  LoopbackHttp(const LoopbackHttp&) = delete;
  LoopbackHttp& operator=(const LoopbackHttp&) = delete;

  bool Ok() const { return fd_ >= 0; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void Add(const std::string& path, Route r) {
    std::lock_guard<std::mutex> lock(m_);
    routes_[path] = std::move(r);
  }
  // Paths requested so far, in order.
  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> lock(m_);
    return requests_;
  }

 private:
  // Waits for `fd` to be readable, checking for a stop every 50 ms.
  bool WaitReadable(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      const int n = ::poll(&p, 1, 50);
      if (n > 0) return true;
      if (n < 0) return false;
    }
    return false;
  }
  void Serve() {
    while (!stop_) {
      if (!WaitReadable(fd_)) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      connections_.emplace_back([this, c] {
        Respond(c);
        ::close(c);
      });
    }
  }
  void Respond(int c) {
    std::string req;
    char buf[2048];
    while (req.find("\r\n\r\n") == std::string::npos && req.size() < 16384) {
      if (!WaitReadable(c)) return;
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      req.append(buf, static_cast<size_t>(n));
    }
    const size_t sp1 = req.find(' ');
    const size_t sp2 = req.find(' ', sp1 + 1);
    const std::string path = sp1 == std::string::npos ? "" : req.substr(sp1 + 1, sp2 - sp1 - 1);
    Route r;
    {
      std::lock_guard<std::mutex> lock(m_);
      requests_.push_back(path);
      auto it = routes_.find(path.substr(0, path.find('?')));
      if (it == routes_.end()) {
        r.status = 404;
        r.body = "not here";
      } else {
        r = it->second;
      }
    }
    for (int waited = 0; waited < r.delayMs && !stop_; waited += 10) ::usleep(10000);
    if (r.silent) {
      // Hold the connection open until the client gives up or the server stops.
      while (!stop_) {
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0 && ::recv(c, buf, sizeof buf, 0) <= 0) return;
      }
      return;
    }
    std::string out = "HTTP/1.0 " + std::to_string(r.status) + " Answer\r\n";
    out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    for (const auto& h : r.headers) out += h + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += r.body;
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::send(c, out.data() + done, out.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<std::thread> connections_;  // touched by the accepting thread only
  mutable std::mutex m_;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requests_;
};
