#pragma once
#include <memory>
#include <string>

#include "frame/singleton_mono.h"

namespace engine {
class Sprite;
}

namespace dispeller {

class Skill;
class SkillProp;

/// Loads the weapons' effect templates and the icons by resource path. A component singleton
/// on the bootstrap's scene object "MyResourceManager"; `Instance()` is null until it exists.
class MyResourceManager : public SingletonMono<MyResourceManager> {
 public:
  /// Resource folders of the effect templates and icons.
  static constexpr const char* kSkillPath = "skill/";
  static constexpr const char* kSkillIconPath = "SkillIcon/";
  static constexpr const char* kBonusIconPath = "Bonus/";

  /// A new copy of the template "skill/" + `skillKey` (a root object; the skill's `Send` places
  /// it on the map), whose `Skill` component has been given `InitSkill(skillKey, props)`.
  /// Every call makes a new copy. Null, with an error line naming the path, when the template
  /// is missing or carries no `Skill` (the copy is then destroyed).
  Skill* LoadSkillSync(const std::string& skillKey, std::shared_ptr<SkillProp> props);
  /// The picture "SkillIcon/" + `skillKey`.
  std::shared_ptr<engine::Sprite> LoadSkillIconSync(const std::string& skillKey);
  /// The picture "Bonus/" + `bonusName`.
  std::shared_ptr<engine::Sprite> LoadBonusIconSync(const std::string& bonusName);
  /// The picture at `path`.
  std::shared_ptr<engine::Sprite> LoadSpriteSync(const std::string& path);
};

}  // namespace dispeller
