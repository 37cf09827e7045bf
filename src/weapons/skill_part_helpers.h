#pragma once
#include <functional>

#include "weapons/skill.h"

namespace engine {
class GameObject;
}

namespace dispeller {

/// Moves the fired skill to its sponsor's position plus the sponsor's `ShootCenterOffset`
/// (what "following the hero" means for auras, books and shields). Nothing when the sponsor or
/// the skill's object is gone.
void FollowSponsor(Skill& skill);

/// Multiplies the scale of `object`'s first child by `factor` (the visible ring or slash that
/// templates put first). Nothing when there is no child.
void ScaleFirstChild(engine::GameObject* object, float factor);

/// Game object of a target (a monster or building component), or null when it is gone.
engine::GameObject* TargetObject(IAttackTarget& target);

/// An active copy of `prototype`, an object kept (usually inactive) in the skill's own template
/// "skill/" + `skillKey`, under `parent`. `prepare` runs on the copy before it is activated, so
/// effects can be set up before they start playing. Null (after an error line) when it cannot be
/// made.
engine::GameObject* CopyPart(const Skill& skill, const engine::GameObject* prototype,
                             engine::GameObject* parent,
                             const std::function<void(engine::GameObject&)>& prepare = {});

}  // namespace dispeller
