#pragma once
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

/// Where tracked events are meant to go: the live dashboard or the testing one.
enum class AttributionEnvironment { Production, Sandbox };

/// Stand-in for the attribution and analytics SDK. Events are not sent anywhere: each one is
/// appended to "analytics-outbox.jsonl" in the data folder as one JSON object per line:
///   {"environment":"sandbox","event_token":"abc123","callback_params":[["id","Rebirth"]],
///    "time":"2026-01-01T00:00:00Z"}
/// The app token is never written or logged. The device id (adid) becomes known a short while
/// after Start, the attribution is always "Organic", and the advertising id is answered on a
/// worker thread, as the real SDK does.
class AttributionSdk {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  struct Options {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Production;
    /// Folder of the outbox; empty means there is nowhere to write (events are dropped with an
    /// error line).
    std::filesystem::path dataFolder;
    /// Stable per-install text the ids are derived from (the device's unique identifier).
    std::string installSeed;
    /// Seconds after Start until the adid is known.
    double deviceIdDelaySeconds = 2.0;
    /// Clock the delay is measured on (engine time in the game).
    std::function<double()> clock;
    /// The SDK's own log lines (main thread only).
    std::function<void(std::string_view)> log;
  };

  AttributionSdk() = default;
  ~AttributionSdk();
  AttributionSdk(const AttributionSdk&) = delete;
  AttributionSdk& operator=(const AttributionSdk&) = delete;

  /// Starts the SDK once; a second call is ignored. An empty app token refuses to start.
  bool Start(Options options);
  bool IsStarted() const { return started_; }

  /// Appends one event. False, with a log line, when not started or the outbox cannot be written.
  bool TrackEvent(std::string_view eventToken, const Params& callbackParams);

  /// The SDK's device id once the start-up delay has passed; none before.
  std::optional<std::string> Adid() const;
  /// The attribution network once started; none before.
  std::optional<std::string> AttributionNetwork() const;
  /// Answers the advertising id on a worker thread (never the caller's thread). The answer is
  /// empty when the SDK is not started.
  void GetGoogleAdId(std::function<void(std::string)> onWorkerThread);

  static constexpr std::string_view kOutboxFileName = "analytics-outbox.jsonl";
  std::filesystem::path OutboxPath() const;

 private:
  void Log(std::string_view text) const;

  Options options_;
  bool started_ = false;
  double startTime_ = 0.0;
  std::string adid_;
  std::string googleAdId_;
  std::mutex workersMutex_;
  std::vector<std::thread> workers_;
};

}  // namespace platform
