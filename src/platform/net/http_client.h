#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// One HTTP exchange to make. Only "http" and "https" addresses are accepted; redirects are not
/// followed.
struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  /// Seconds to wait for the connection (TLS handshake included).
  double connectTimeoutSeconds = 10;
  /// Seconds the whole exchange may take, connection included.
  double totalTimeoutSeconds = 30;
};

/// What came back. `transportOk` is false when no answer arrived (refused, unreachable, TLS
/// failure, timeout, body too large); `error` then says why. An HTTP error status is a
/// transport success with that status.
struct HttpResponse {
  bool transportOk = false;
  std::string error;
  long status = 0;
  std::string body;
};

/// Sends requests off the main thread and hands each answer to the main thread through the
/// main-thread dispatcher, so no frame waits on the network.
class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  virtual ~HttpClient() = default;
  /// Starts `request`; `onMainThread` receives the answer during a later frame. Callable from
  /// the main thread only.
  virtual void Send(HttpRequest request, Callback onMainThread) = 0;

  /// Blocks until every request sent so far has its answer queued for the main thread, or
  /// `maxSeconds` passed; false on the time limit.
  virtual bool WaitUntilIdle(double maxSeconds) = 0;

  /// The process-wide client (libcurl), created on first use.
  static HttpClient& Instance();
  /// WaitUntilIdle on the process-wide client, if one was ever created. The headless runner
  /// calls it after every frame, so in a headless run an answer always arrives in the frame
  /// after its request, whatever the network's speed: runs stay repeatable.
  static bool WaitForProcessClient(double maxSeconds);
  /// Largest answer body kept; a longer one fails the exchange.
  static constexpr size_t kMaxBodyBytes = 1 << 20;
};

/// The scheme, host and path of an address, without user info, query or fragment: what a log
/// line may show of it.
std::string LoggableUrl(const std::string& url);

/// Percent-encodes every byte outside the unreserved set (letters, digits, "-._~").
std::string EscapeUrlPart(const std::string& text);

}  // namespace platform
