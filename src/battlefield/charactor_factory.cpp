/*
 * Builds the hero in a fixed order: scene object, component, health bar, then `Init` and
 * `InitInfo`, so the bar is already attached and named when the hero looks for its parts.
 */
#include "battlefield/charactor_factory.h"

#include "battlefield/charactor.h"
#include "frame/easy_logger.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"

namespace dispeller {

Charactor* CharactorFactory::Product(const std::string& charactorKey, const ParamArgs&) {
  engine::GameObject* object = engine::Instantiate("charactor");
  if (!object) {
    EasyLogger::LogError("英雄无法创建：缺少模板 charactor");
    return nullptr;
  }
  auto* hero = object->AddComponent<Charactor>();
  // A missing bar template is tolerated: the hero is still made.
  if (engine::GameObject* bar = engine::Instantiate("Prefabs/Item/HealthBar", object)) {
    // The hero finds its bar under the name an instantiated copy carries.
    bar->name = "HealthBar(Clone)";
  }
  hero->Init();
  hero->InitInfo(charactorKey, "");
  return hero;
}

}  // namespace dispeller
