#pragma once
// A scripted HTTP/1.1 server for tests, on 127.0.0.1 only, at a port the
// system picks. Each accepted connection reads one request, records it, and
// plays the next step of the script (the last step repeats). Connections run
// on threads of their own, so a held connection does not block the next.
// Nothing here ever talks to another address.
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/online/tests/support/loopback_socket.h"

// What the server does with one connection once it has read the request.
struct TFakeHttpStep {
  enum class Kind {
    kAnswer,    // status, Content-Length and body, then close
    kCutShort,  // announces declared_length bytes, sends body, then closes
    kSilent,    // sends nothing and waits until the client closes
    kHold,      // sends the header and body, then waits until the client closes
    kTrickle,   // announces declared_length bytes, then sends one every trickle_interval until the client closes
  };
  Kind kind = Kind::kAnswer;
  int status = 200;
  std::string body;
  size_t declared_length = 0;  // Content-Length of kCutShort and kHold
  std::string extra_headers;   // whole header lines, each ending in "\r\n"
  std::chrono::milliseconds trickle_interval{0};

  static TFakeHttpStep Answer(int status, std::string body) {
    return {Kind::kAnswer, status, std::move(body), 0, std::string(), {}};
  }
  static TFakeHttpStep Redirect(int status, const std::string& location, std::string body) {
    return {Kind::kAnswer, status, std::move(body), 0, "Location: " + location + "\r\n", {}};
  }
  static TFakeHttpStep CutShort(std::string sent, size_t declared_length) {
    return {Kind::kCutShort, 200, std::move(sent), declared_length, std::string(), {}};
  }
  static TFakeHttpStep Silent() { return {Kind::kSilent, 0, std::string(), 0, std::string(), {}}; }
  static TFakeHttpStep Hold(std::string sent, size_t declared_length) {
    return {Kind::kHold, 200, std::move(sent), declared_length, std::string(), {}};
  }
  static TFakeHttpStep Trickle(size_t declared_length, std::chrono::milliseconds interval) {
    return {Kind::kTrickle, 200, std::string(), declared_length, std::string(), interval};
  }
};

// A request as the server read it.
struct TSeenHttpRequest {
  std::string method;
  std::string target;  // as sent: path and query, or the absolute form through a proxy
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  bool HasHeader(std::string_view name) const { return FindHeader(name) != nullptr; }
  // The value of the first header of that name (any case); empty when absent.
  std::string Header(std::string_view name) const {
    const std::string* value = FindHeader(name);
    return value ? *value : std::string();
  }

 private:
  const std::string* FindHeader(std::string_view name) const {
    for (const auto& [key, value] : headers) {
      if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return &value;
    }
    return nullptr;
  }
};

// A port on 127.0.0.1 that refuses connections: bound, so no one else takes
// it while the test runs, but never listening.
class TClosedPort {
 public:
  TClosedPort() { fd_ = BindLoopbackSocket(false, &port_); }
  ~TClosedPort() { close(fd_); }
  TClosedPort(const TClosedPort&) = delete;
  TClosedPort& operator=(const TClosedPort&) = delete;

  int Port() const { return port_; }
  std::string Url(std::string_view path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class TFakeHttpServer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TFakeHttpServer(std::vector<TFakeHttpStep> script = {TFakeHttpStep::Answer(200, "")})
      : script_(std::move(script)) {
    if (script_.empty()) script_.push_back(TFakeHttpStep::Answer(200, ""));
    stop_fd_ = eventfd(0, EFD_CLOEXEC);
    if (stop_fd_ < 0) std::abort();
    listen_fd_ = BindLoopbackSocket(true, &port_);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~TFakeHttpServer() {
    const uint64_t one = 1;
    (void)!write(stop_fd_, &one, sizeof one);
    acceptor_.join();
    for (Connection& connection : connections_) connection.thread.join();
    close(listen_fd_);
    close(stop_fd_);
  }
  TFakeHttpServer(const TFakeHttpServer&) = delete;
  TFakeHttpServer& operator=(const TFakeHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(std::string_view path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

  std::vector<TSeenHttpRequest> Requests() const {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
  }
  int Connections() const {
    std::lock_guard<std::mutex> hold(lock_);
    return accepted_;
  }
  // True once `count` requests were read, false after the timeout.
  bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, timeout, [&] { return requests_.size() >= count; });
  }
  // True once the client has closed `count` silent or held connections.
  bool WaitForClientCloses(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, timeout, [&] { return client_closes_.size() >= count; });
  }
  // When the client closed each silent or held connection, in order.
  std::vector<Clock::time_point> ClientCloseTimes() const {
    std::lock_guard<std::mutex> hold(lock_);
    return client_closes_;
  }

 private:
  static constexpr size_t kMaxHeaderBytes = 64 * 1024;
  static constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;

  // Waits until fd is ready for `events` or the server stops; false on stop.
  bool WaitFor(int fd, short events) const {
    pollfd fds[2] = {{fd, events, 0}, {stop_fd_, POLLIN, 0}};
    while (true) {
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return false;
      if (fds[0].revents) return true;
    }
  }

  void AcceptLoop() {
    while (WaitFor(listen_fd_, POLLIN)) {
      const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      size_t index;
      {
        std::lock_guard<std::mutex> hold(lock_);
        index = static_cast<size_t>(accepted_++);
      }
      const TFakeHttpStep& step = script_[std::min(index, script_.size() - 1)];
      JoinFinishedConnections();
      auto done = std::make_shared<std::atomic<bool>>(false);
      connections_.push_back({std::thread([this, fd, &step, done] {
                                Serve(fd, step);
                                close(fd);
                                done->store(true);
                              }),
                              done});
    }
  }

  // A long run (a benchmark) must not pile up ended threads.
  void JoinFinishedConnections() {
    auto finished = std::partition(connections_.begin(), connections_.end(),
                                   [](const Connection& c) { return !c.done->load(); });
    for (auto it = finished; it != connections_.end(); ++it) it->thread.join();
    connections_.erase(finished, connections_.end());
  }

  // Reads one request; false when the client closed or sent something that
  // is not one.
  bool ReadRequest(int fd, TSeenHttpRequest* request) const {
    std::string data;
    size_t header_end;
    while ((header_end = data.find("\r\n\r\n")) == std::string::npos) {
      if (data.size() > kMaxHeaderBytes || !ReadSome(fd, &data)) return false;
    }
    std::string_view head(data.data(), header_end);
    size_t line_end = head.find("\r\n");
    std::string_view request_line = head.substr(0, line_end);
    const size_t space1 = request_line.find(' ');
    const size_t space2 = request_line.rfind(' ');
    if (space1 == std::string_view::npos || space2 <= space1) return false;
    request->method = std::string(request_line.substr(0, space1));
    request->target = std::string(request_line.substr(space1 + 1, space2 - space1 - 1));
    while (line_end != std::string_view::npos && line_end < head.size()) {
      const size_t start = line_end + 2;
      line_end = head.find("\r\n", start);
      std::string_view line = head.substr(start, line_end == std::string_view::npos ? line_end : line_end - start);
      const size_t colon = line.find(':');
      if (colon == std::string_view::npos) return false;
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      request->headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    const size_t length = std::strtoull(request->Header("Content-Length").c_str(), nullptr, 10);
    if (length > kMaxBodyBytes) return false;
    data.erase(0, header_end + 4);
    while (data.size() < length) {
      if (!ReadSome(fd, &data)) return false;
    }
    request->body = data.substr(0, length);
    return true;
  }

  bool ReadSome(int fd, std::string* data) const {
    if (!WaitFor(fd, POLLIN)) return false;
    char block[16384];
    const ssize_t got = recv(fd, block, sizeof block, 0);
    if (got <= 0) return false;
    data->append(block, static_cast<size_t>(got));
    return true;
  }

  bool SendAll(int fd, std::string_view bytes) const {
    while (!bytes.empty()) {
      if (!WaitFor(fd, POLLOUT)) return false;
      const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // Waits until the client closes the connection (or the server stops) and
  // records when.
  void AwaitClientClose(int fd) {
    std::string ignored;
    while (ReadSome(fd, &ignored)) ignored.clear();
    std::lock_guard<std::mutex> hold(lock_);
    client_closes_.push_back(Clock::now());
    changed_.notify_all();
  }

  // One byte of the announced body at each interval, until the client
  // closes (recorded as for a held connection) or the server stops.
  void Trickle(int fd, const TFakeHttpStep& step) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    for (size_t sent = 0; sent < step.declared_length; ++sent) {
      if (poll(fds, 2, static_cast<int>(step.trickle_interval.count())) < 0) continue;
      if (fds[1].revents) return;
      if (fds[0].revents) break;
      if (send(fd, "x", 1, MSG_NOSIGNAL) != 1) break;
    }
    AwaitClientClose(fd);
  }

  void Serve(int fd, const TFakeHttpStep& step) {
    TSeenHttpRequest request;
    if (!ReadRequest(fd, &request)) return;
    {
      std::lock_guard<std::mutex> hold(lock_);
      requests_.push_back(std::move(request));
      changed_.notify_all();
    }
    if (step.kind == TFakeHttpStep::Kind::kSilent) {
      AwaitClientClose(fd);
      return;
    }
    const size_t length = step.kind == TFakeHttpStep::Kind::kAnswer ? step.body.size() : step.declared_length;
    const std::string head = "HTTP/1.1 " + std::to_string(step.status) + (step.status < 400 ? " OK" : " Error") +
                             "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(length) +
                             "\r\nConnection: close\r\n" + step.extra_headers + "\r\n";
    if (!SendAll(fd, head) || !SendAll(fd, step.body)) return;
    if (step.kind == TFakeHttpStep::Kind::kHold) {
      AwaitClientClose(fd);
      return;
    }
    if (step.kind == TFakeHttpStep::Kind::kTrickle) {
      Trickle(fd, step);
      return;
    }
    shutdown(fd, SHUT_WR);
  }

  std::vector<TFakeHttpStep> script_;
  int listen_fd_ = -1;
  int stop_fd_ = -1;
  int port_ = 0;
  struct Connection {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::thread acceptor_;
  std::vector<Connection> connections_;  // touched by the acceptor thread only, then by the destructor

  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  int accepted_ = 0;
  std::vector<TSeenHttpRequest> requests_;
  std::vector<Clock::time_point> client_closes_;
};
