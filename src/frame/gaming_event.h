#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "frame/param_action.h"

namespace dispeller {

/// One event of the bus: its name and its listeners in registration order.
struct GamingEvent {
  struct Listener {
    std::string key;
    ParamAction action;
    bool cancelled = false;  // cancelled while the event was being sent; dropped afterwards
  };

  std::string EventKey;
  /// Raised by one for every listener; listener keys are its decimal text ("1", "2", ...),
  /// never reused within the event.
  int64_t ActionKeyCount = 0;
  /// A deque: registering during a send never moves the listener being called.
  std::deque<Listener> actions;
  /// Sends of this event in progress (a listener may send it again).
  int sending = 0;
  size_t cancelledCount = 0;

  size_t ListenerCount() const { return actions.size() - cancelledCount; }
};

}  // namespace dispeller
