/*
 * Turns the shared template into a ready building: the component is attached, `Init` binds its
 * pictures, and `InitInfo` then stores the keys, so a caller receives either a fully set up
 * building or null.
 */
#include "battlefield/building_factory.h"

#include "battlefield/building.h"
#include "frame/easy_logger.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"

namespace dispeller {

Building* BuildingFactory::Product(const std::string& buildingKey, const ParamArgs& args) {
  engine::GameObject* object = engine::Instantiate(kTemplate);
  if (!object) {
    EasyLogger::LogError(std::string("建筑创建失败：") + kTemplate);
    return nullptr;
  }
  auto* building = object->AddComponent<Building>();
  building->Init();
  building->InitInfo(buildingKey, ParamArg<std::string>(args, 0, "", "BuildingFactory"));
  return building;
}

}  // namespace dispeller
