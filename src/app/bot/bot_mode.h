#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace dispeller {

/// How the autoplay bot steers: `Kite` plays sensibly (keeps away from the horde, collects,
/// circles the bosses), `Idle` stands still, `Wander` walks blind in random directions.
enum class BotMode { Kite, Idle, Wander };

inline std::optional<BotMode> ParseBotMode(std::string_view name) {
  if (name == "kite") return BotMode::Kite;
  if (name == "idle") return BotMode::Idle;
  if (name == "wander") return BotMode::Wander;
  return std::nullopt;
}

inline std::string BotModeName(BotMode mode) {
  switch (mode) {
    case BotMode::Kite: return "kite";
    case BotMode::Idle: return "idle";
    case BotMode::Wander: return "wander";
  }
  return "kite";
}

}  // namespace dispeller
