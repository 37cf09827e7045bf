#pragma once
#include <functional>
#include <string>

namespace Zelk {

/// The device's advertising id, kept in the stored preferences. Nothing in this game uses it.
class GetADID {
 public:
  static constexpr const char* kKey = "GetADID_adid";

  /// What the platform answers: the id and whether ad tracking is enabled for the device. May be
  /// called on any thread.
  using Answer = std::function<void(const std::string& id, bool trackingEnabled)>;
  /// Asks the platform for the advertising id.
  using Source = std::function<void(Answer)>;

  /// The stored id; while none is stored this asks the platform first (GetAdID) and answers
  /// empty.
  static std::string ADID();
  /// Asks the platform; the answer is moved to the main thread and stored only when ad
  /// tracking is enabled and the id is not empty.
  static void GetAdID();

  /// The platform's advertising-id service. The desktop has none: without a source the request
  /// logs that and stores nothing.
  static void SetSource(Source source);
};

}  // namespace Zelk
