#pragma once
#include <cstddef>
#include <deque>

#include "platform/engine/log.h"

namespace Zelk {

/// The most recent log lines of the program, kept from services start-up on for the in-game log
/// viewer. Main thread only, like the log sink it listens to.
class LogHistory {
 public:
  static constexpr size_t kCapacity = 500;

  /// Starts listening to the log sink; a second call does nothing.
  static void Start();
  /// Stops listening and forgets the lines (a new services start in tests).
  static void Stop();

  static const std::deque<engine::LogLine>& Lines();
  /// Grows by one with every line seen, so a viewer can tell that something changed.
  static size_t Version();
};

}  // namespace Zelk
