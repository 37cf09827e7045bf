#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/battlefield_scene_world.h"
#include "battlefield/building.h"
#include "battlefield/player_property.h"
#include "data/game_config_manager.h"
#include "weapons/equipment.h"
#include "weapons/equipment_factory.h"
#include "weapons/my_resource_manager.h"
#include "weapons/skill_prop.h"
#include "weapons/weapon_families.h"

/// The battlefield of a run with the weapon families registered, the table "skill" and the
/// resource loader, and the hero at the origin (shoot centre (0, 50)). Fired skills come from the
/// built templates; their values are given per test.
class WeaponFieldWorld : public BattlefieldSceneWorld {
 protected:
  void SetUp() override {
    BattlefieldSceneWorld::SetUp();
    dispeller::RegisterAreaWeapons();
    dispeller::RegisterGroundWeapons();
    dispeller::GameConfigManager::Instance().LoadConfig("Data", "skill");
    engine::GameObject::Create("MyResourceManager")->AddComponent<dispeller::MyResourceManager>();
    // The run's statistics manager feeds the weapon formulas; made first, as in a run.
    dispeller::GamingDataManager::Instance();
    hero = PlaceHero({0, 0});
    ASSERT_NE(hero, nullptr);
  }

  void TearDown() override {
    dispeller::PlayerProperty::SetBonusSource({});
    BattlefieldSceneWorld::TearDown();
  }

  /// The hero's statistics from passive items, by name ("Range", "Copy", ...).
  static void SetBonus(std::function<float(const std::string&)> bonus) {
    dispeller::PlayerProperty::SetBonusSource(std::move(bonus));
  }

  /// Weapon values: 1 hit point per hit, the given range, duration (ms), projectile count and
  /// speed.
  static std::shared_ptr<dispeller::SkillProp> Values(int range, int durationMs = 0, int count = 1,
                                                      int speed = 0) {
    auto props = std::make_shared<dispeller::SkillProp>();
    props->Damage_skill_base() = 1;
    props->Range_skill_base() = range;
    props->Duration_skill_base() = durationMs;
    props->BulletCount_skill_base() = count;
    props->ShootSpeed_skill_base() = speed;
    return props;
  }

  /// The fired skill of template "skill/" + `key`, made and sent as a slot does.
  template <class T>
  T* Fire(const std::string& key, std::shared_ptr<dispeller::SkillProp> props) {
    auto* resources = dispeller::MyResourceManager::Instance();
    dispeller::Skill* made = resources ? resources->LoadSkillSync(key, std::move(props)) : nullptr;
    T* skill = dynamic_cast<T*>(made);
    if (!skill) return nullptr;
    skill->Send(hero);
    return skill;
  }

  /// A monster standing still at `position` with collision radius `radius` and 1000 hit points,
  /// so that it survives the weapons' table damage (hits still push it by their knock-back).
  dispeller::Monster* MonsterAt(engine::Vector2 position, float radius = 41) {
    dispeller::Monster* monster = PlaceMonster(position);
    if (!monster) return nullptr;
    monster->Props().MaterialRadius = radius;
    monster->Props().SetBaseMoveSpeed(0);
    monster->Props().SetBaseMaxHP(1000);
    monster->Props().SetHP(1000);
    return monster;
  }

  /// A standing building at `position`.
  dispeller::Building* BuildingAt(engine::Vector2 position) {
    scene->CreateABuilding(0, 1);
    if (scene->buildings.empty()) return nullptr;
    dispeller::Building* building = scene->buildings.back().get();
    building->gameObject()->rect.anchoredPosition = position;
    return building;
  }

  /// Hit points a monster has lost.
  static int Lost(const dispeller::Monster& monster) {
    return static_cast<int>(monster.Props().MaxHP() - monster.Props().HP());
  }

  /// The live fired skills of type `T` on the map.
  template <class T>
  std::vector<T*> SkillsOnMap() const {
    std::vector<T*> found;
    engine::GameObject* ground = map ? map->groud.get() : nullptr;
    if (!ground) return found;
    for (const auto& child : ground->children())
      if (!child->IsDestroyed())
        if (T* skill = child->GetComponent<T>()) found.push_back(skill);
    return found;
  }

  engine::Vector2 ShootCenter() const {
    return hero->gameObject()->rect.anchoredPosition + hero->ShootCenterOffset;
  }

  dispeller::Charactor* hero = nullptr;
};
