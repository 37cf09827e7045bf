/*
 * Acts as a local attribution SDK: Start derives the device ids from the install seed, and
 * TrackEvent writes each event as a JSON line to the outbox file instead of sending it. The
 * getters answer from what Start stored, so they give nothing useful before it has succeeded.
 * GetGoogleAdId replies on a thread of its own, and the destructor waits for those threads.
 */
#include "platform/sdk/attribution_sdk.h"

#include <openssl/evp.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/sdk/analytics_outbox.h"

namespace platform {
namespace {

// Hex MD5 of `text`: a stable, id-shaped value derived from the install's seed.
std::string HexDigest(std::string_view text) {
  // MD5 gives 16 bytes, so the result has 32 characters, the length that the cuts in Start count
  // on.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xF]);
  }
  return out;
}

std::string UtcNow() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  // The format yields 20 characters plus the terminator, which fits.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

}  // namespace

AttributionSdk::~AttributionSdk() {
  std::lock_guard lock(workersMutex_);
  for (auto& worker : workers_) {
    // Blocks until each callback handed to GetGoogleAdId has returned, so a callback must not wait
    // for the thread that destroys this object.
    if (worker.joinable()) worker.join();
  }
}

bool AttributionSdk::Start(Options options) {
  // A second call changes nothing: its options are ignored and the ids stay as they were.
  if (started_) return true;
  if (options.appToken.empty()) {
    // Only the log function is taken over, so the refusal can be reported. Start may be called
    // again with a token.
    options_.log = options.log;
    Log("Attribution SDK: no app token configured, not started");
    return false;
  }
  options_ = std::move(options);
  startTime_ = options_.clock ? options_.clock() : 0.0;
  // The prefixes make the two ids differ, while the same seed gives the same ids on each run.
  adid_ = HexDigest("adid:" + options_.installSeed);
  std::string g = HexDigest("gaid:" + options_.installSeed);
  // Cuts the 32 digits into groups of 8, 4, 4, 4 and 12, the usual UUID layout.
  googleAdId_ = g.substr(0, 8) + "-" + g.substr(8, 4) + "-" + g.substr(12, 4) + "-" +
                g.substr(16, 4) + "-" + g.substr(20, 12);
  started_ = true;
  Log(std::string("Attribution SDK started, environment ") +
      (options_.environment == AttributionEnvironment::Sandbox ? "sandbox" : "production"));
  return true;
}

std::filesystem::path AttributionSdk::OutboxPath() const {
  if (options_.dataFolder.empty()) return {};
  return options_.dataFolder / kOutboxFileName;
}

bool AttributionSdk::TrackEvent(std::string_view eventToken, const Params& callbackParams) {
  if (!started_) {
    Log("Attribution SDK: event dropped, the SDK is not started");
    return false;
  }
  const std::filesystem::path outbox = OutboxPath();
  if (outbox.empty()) {
    Log("Attribution SDK: event dropped, no data folder for the analytics outbox");
    return false;
  }
  // The ordered type writes the fields in the order they are added here.
  nlohmann::ordered_json event;
  event["environment"] =
      options_.environment == AttributionEnvironment::Sandbox ? "sandbox" : "production";
  event["event_token"] = std::string(eventToken);
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  // Each parameter becomes a two-element array, so a repeated key would not overwrite an earlier
  // one as it would in an object.
  for (const auto& [key, value] : callbackParams) params.push_back({key, value});
  event["callback_params"] = std::move(params);
  event["time"] = UtcNow();
  // An indent of -1 puts the event on one line, and newlines inside strings are escaped, so the
  // one added at the end is the only real one.
  std::string line;
  try {
    // Invalid UTF-8 is replaced rather than letting one bad parameter lose the event.
    line = event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  } catch (const std::exception& e) {
    Log(std::string("Attribution SDK: event dropped, ") + e.what());
    return false;
  }
  std::string error;
  if (!AppendOutboxLine(outbox, line, error)) {
    Log("Attribution SDK: cannot append to " + outbox.string() + ": " + error);
    return false;
  }
  return true;
}

std::optional<std::string> AttributionSdk::Adid() const {
  if (!started_) return std::nullopt;
  // Without a clock the elapsed time is zero, so a positive delay never ends. With a start at 10
  // and a delay of 2, the id is withheld at 11.5 and given at 12.
  const double now = options_.clock ? options_.clock() : startTime_;
  if (now - startTime_ < options_.deviceIdDelaySeconds) return std::nullopt;
  return adid_;
}

std::optional<std::string> AttributionSdk::AttributionNetwork() const {
  if (!started_) return std::nullopt;
  return std::string("Organic");
}

void AttributionSdk::GetGoogleAdId(std::function<void(std::string)> onWorkerThread) {
  // Copied on the calling thread, so the worker uses no member of this object. Before Start the
  // callback receives an empty string.
  std::string answer = started_ ? googleAdId_ : std::string();
  std::lock_guard lock(workersMutex_);
  workers_.emplace_back([callback = std::move(onWorkerThread), answer = std::move(answer)] {
    if (callback) callback(answer);
  });
}

void AttributionSdk::Log(std::string_view text) const {
  if (options_.log) options_.log(text);
}

}  // namespace platform
