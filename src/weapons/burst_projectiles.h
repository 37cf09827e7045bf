#pragma once
#include <vector>

#include "platform/engine/ref.h"

namespace engine {
class GameObject;
}

namespace dispeller {

class Skill;

/// The projectile list of a burst weapon: the child objects a fired skill moves and hit-tests.
using BurstProjectiles = std::vector<engine::Ref<engine::GameObject>>;

/// One projectile: a copy of `bulletItem` (an object of the fired skill's template), active, a
/// child of the fired skill with scale 1, rotation 0 and position (0, 0). Null when no copy can
/// be made (the reason is logged).
engine::GameObject* MakeBurstProjectile(Skill& owner, const engine::GameObject* bulletItem);
/// Takes every inactive (or already gone) projectile off `projectiles` and destroys it.
void DropInactiveProjectiles(BurstProjectiles& projectiles);
/// Deactivates the first active projectile (in list order) that lies more than `owner.side`
/// pixels beyond the screen; true when one was found. The walk stops there, so a list sheds at
/// most one projectile per tick.
bool DeactivateFirstOffScreen(const Skill& owner, const BurstProjectiles& projectiles);
/// Destroys every projectile and empties the list.
void DestroyProjectiles(BurstProjectiles& projectiles);

}  // namespace dispeller
