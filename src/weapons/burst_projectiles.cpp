/*
 * Creates, retires and destroys the child objects that a burst weapon flies. Retiring takes two
 * steps: a projectile is first deactivated, by the off-screen check or by its weapon, and a later
 * `DropInactiveProjectiles` destroys it and takes it off the list. A caller can therefore switch
 * projectiles off while walking the list without changing its length.
 */
#include "weapons/burst_projectiles.h"

#include <algorithm>

#include "frame/easy_logger.h"
#include "platform/engine/game_object.h"
#include "weapons/skill.h"
#include "weapons/template_part_copy.h"

namespace dispeller {

engine::GameObject* MakeBurstProjectile(Skill& owner, const engine::GameObject* bulletItem) {
  engine::GameObject* root = owner.gameObject();
  if (!root || !bulletItem) {
    EasyLogger::LogError("技能 " + owner.skillKey + " 没有子弹模板 bulletItem");
    return nullptr;
  }
  // The fired skill's own object is passed as the parent, so the position set below is relative to
  // the skill.
  engine::GameObject* copy = CopyTemplatePart("skill/" + owner.skillKey, *root, *bulletItem, root);
  if (!copy) return nullptr;
  copy->SetActive(true);
  copy->rect.localScale = {1, 1, 1};
  copy->rect.localEulerAngles = {0, 0, 0};
  copy->rect.anchoredPosition = {0, 0};
  return copy;
}

// The partition moves the active projectiles to the front in their old order, and the tail is
// destroyed before it is erased. A list of active A, inactive B, active C becomes A, C, B; B is
// destroyed and A, C remain. An empty reference counts as inactive and is just erased.
void DropInactiveProjectiles(BurstProjectiles& projectiles) {
  auto gone = std::stable_partition(projectiles.begin(), projectiles.end(),
                                    [](const engine::Ref<engine::GameObject>& projectile) {
                                      return projectile && projectile->activeSelf();
                                    });
  for (auto it = gone; it != projectiles.end(); ++it)
    if (engine::GameObject* object = it->get()) engine::GameObject::Destroy(object);
  projectiles.erase(gone, projectiles.end());
}

// Inactive entries are skipped, so a projectile already switched off is not reported a second
// time.
bool DeactivateFirstOffScreen(const Skill& owner, const BurstProjectiles& projectiles) {
  for (const engine::Ref<engine::GameObject>& projectile : projectiles) {
    engine::GameObject* object = projectile.get();
    if (!object || !object->activeSelf() || !owner.IsOffScreen(object)) continue;
    object->SetActive(false);
    return true;
  }
  return false;
}

void DestroyProjectiles(BurstProjectiles& projectiles) {
  for (const engine::Ref<engine::GameObject>& projectile : projectiles)
    if (engine::GameObject* object = projectile.get()) engine::GameObject::Destroy(object);
  projectiles.clear();
}

}  // namespace dispeller
