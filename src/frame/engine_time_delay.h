#pragma once
#include <functional>

namespace dispeller {

/// Runs `action` once after `delaySeconds` of engine time through the frame-loop registry
/// (`UpdateManager::LateDo`: the first update pass strictly later than that). Without a registry
/// (tool runs, logic tests without the frame spine) the engine's delayed call takes over, so the
/// action is never lost.
void LateDoOnEngineTime(std::function<void()> action, float delaySeconds);

}  // namespace dispeller
