#pragma once
#include <cstdint>
#include <string>

#include "frame/param_action.h"

namespace dispeller {

/// Owns one listener of the event bus: `Listen` registers it, `Cancel` or the handle's end
/// takes it off again. A handle whose bus has been replaced since does nothing, so it never
/// cancels a listener of the new bus that happens to have the same key. Move-only.
class EventListenerHandle {
 public:
  EventListenerHandle() = default;
  EventListenerHandle(EventListenerHandle&& other) noexcept;
  EventListenerHandle& operator=(EventListenerHandle&& other) noexcept;
  EventListenerHandle(const EventListenerHandle&) = delete;
  EventListenerHandle& operator=(const EventListenerHandle&) = delete;
  ~EventListenerHandle() { Cancel(); }

  /// Cancels what this handle holds, then registers `action` for `eventKey`.
  void Listen(const std::string& eventKey, ParamAction action);
  void Cancel();
  bool IsListening() const { return !key_.empty(); }
  /// The bus's key of the listener; empty when none is held.
  const std::string& key() const { return key_; }

 private:
  uint64_t bus_ = 0;  // GamingEventManager::InstanceNumber() of the bus listened to
  std::string event_;
  std::string key_;
};

}  // namespace dispeller
