#pragma once
#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/frame_loop.h"

namespace testing_support {

/// An HTTP server on 127.0.0.1 with a free port, serving on its own thread for the life of the
/// object. It records every request it gets.
class LoopbackServer {
 public:
  struct Received {
    std::string method, path, target, contentType, body;  // target: the path as sent
  };

  LoopbackServer() { port_ = server_.bind_to_any_port("127.0.0.1"); }
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// Answers every request to `path` with `handler`, after recording it. Call before Start.
  void Route(const std::string& path,
             std::function<void(const httplib::Request&, httplib::Response&)> handler) {
    auto record = [this, handler](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex_);
        received_.push_back({request.method, request.path, request.target,
                             request.get_header_value("Content-Type"), request.body});
      }
      handler(request, response);
    };
    server_.Get(path, record);
    server_.Post(path, record);
  }
  void Start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<Received> Requests() {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Received> received_;
};

/// Steps frames (each drains the main-thread dispatcher) until `done` or `seconds` of wall time
/// passed; the network answers in real time, not engine time.
inline bool StepFramesUntil(const std::function<bool()>& done, double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine::FrameLoop::Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

/// A port on 127.0.0.1 that nothing listens on (bound, then released).
inline int ClosedPort() {
  httplib::Server probe;
  return probe.bind_to_any_port("127.0.0.1");
}

}  // namespace testing_support
