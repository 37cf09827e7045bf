#pragma once
#include <functional>
#include <string>

namespace dispeller {

/// Shows a rewarded advert for a placement and calls the reward once it paid; returns whether
/// the advert is on screen (the services facade `SDK::showrv`).
using RewardedAdvertShow =
    std::function<bool(const std::string& placement, std::function<void()> reward)>;

/// Points the three rewarded uses at `show`: the end screen's revive ("Rebirth"), the level-up
/// reroll ("RandomSkill") and the gold chest ("GetGoldChest"). An advert that does not start is
/// logged with its placement and changes nothing.
void InstallRewardedAdverts(RewardedAdvertShow show);
/// Clears the three hooks.
void UninstallRewardedAdverts();

}  // namespace dispeller
