#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/net/http_client.h"

namespace platform {

/// HttpClient over libcurl. One worker thread runs the requests in order; TLS peer and host
/// verification stay on. Destroying the client aborts the exchange in flight and drops the
/// answers not yet delivered.
class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Send(HttpRequest request, Callback onMainThread) override;
  bool WaitUntilIdle(double maxSeconds) override;

  /// The libcurl version line ("libcurl/7.88.1 OpenSSL/3.0.11 ...").
  static std::string Version();

 private:
  struct Job {
    HttpRequest request;
    Callback callback;
  };
  void WorkerLoop();
  HttpResponse Perform(const HttpRequest& request);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  size_t unanswered_ = 0;  // sent, answer not yet queued
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::atomic<bool> abort_{false};  // read by the transfer in flight
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::thread worker_;
};

}  // namespace platform
