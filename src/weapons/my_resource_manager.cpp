/*
 * Turns keys into resource paths and loads from them; for skills it also checks the copy and
 * initialises it, so a caller gets either a skill ready for Send or null.
 */
#include "weapons/my_resource_manager.h"

#include "frame/easy_logger.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "weapons/skill.h"

namespace dispeller {

Skill* MyResourceManager::LoadSkillSync(const std::string& skillKey,
                                        std::shared_ptr<SkillProp> props) {
  const std::string path = kSkillPath + skillKey;
  engine::GameObject* copy = engine::Instantiate(path);
  if (!copy) return nullptr;  // Instantiate has named the path
  Skill* fired = copy->GetComponent<Skill>();
  if (!fired) {
    EasyLogger::LogError("技能模板缺少技能组件：" + path);
    // The copy already exists at this point, so it must be destroyed here or it would stay behind
    // with no owner.
    engine::GameObject::Destroy(copy);
    return nullptr;
  }
  fired->InitSkill(skillKey, std::move(props));
  return fired;
}

std::shared_ptr<engine::Sprite> MyResourceManager::LoadSkillIconSync(const std::string& skillKey) {
  // Key "1005" gives the path "SkillIcon/1005".
  return LoadSpriteSync(kSkillIconPath + skillKey);
}

std::shared_ptr<engine::Sprite> MyResourceManager::LoadBonusIconSync(const std::string& bonusName) {
  return LoadSpriteSync(kBonusIconPath + bonusName);
}

std::shared_ptr<engine::Sprite> MyResourceManager::LoadSpriteSync(const std::string& path) {
  return engine::Resources::LoadSprite(path);
}

}  // namespace dispeller
