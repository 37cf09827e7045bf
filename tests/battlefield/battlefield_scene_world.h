#pragma once
#include <string>
#include <vector>

#include "app/layer_wiring.h"
#include "audio/audio_manager.h"
#include "battlefield/charactor.h"
#include "battlefield/charactor_factory.h"
#include "battlefield/gaming_data_manager.h"
#include "battlefield/map_view.h"
#include "battlefield/monster.h"
#include "battlefield/monster_factory.h"
#include "battlefield/monster_generate.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/player_property.h"
#include "data/game_config_manager.h"
#include "frame/active_manager.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "frame/update_manager.h"
#include "platform/device/device_info.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/tween_manager.h"
#include "support/test_world.h"
#include "ui/ui_components.h"
#include "view/ui_manager.h"
#include "weapons/equipment_manager.h"
#include "weapons/skill.h"

/// A fired skill that does nothing but exist: what buildings and monsters take hits from.
struct ProbeSkill : dispeller::Skill {
  void Send(dispeller::Unit*) override {}
};

/// The battlefield of a run on the built assets: "UICamera", the scheduler and the frame-loop
/// registry, the real "MapView" (and optionally "GamingView") opened through the view manager,
/// the battlefield manager, and a running game clock. Frames step 0.25 s (exact binary
/// fractions, so clock comparisons are exact); nothing is placed until a test asks for it.
class BattlefieldSceneWorld : public TestWorld {
 protected:
  static constexpr float kStep = 0.25f;

  void SetUp() override {
    TestWorld::SetUp();
    // The hooks between the layers, as the boot installs them.
    dispeller::WireLayers();
    // Not a development build, and no data folder of the user's touched.
    SetDevelopmentBuild(false);
    engine::RegisterEngineComponents();
    dispeller::RegisterUiComponents();
    engine::Resources::SetRoot(DISPELLER_ASSETS_DIR);
    for (const char* table : {"monster", "charactor", "charactor_res", "configs"})
      dispeller::GameConfigManager::Instance().LoadConfig("Data", table);

    using engine::GameObject;
    GameObject* camera = GameObject::Create("UICamera");
    camera->layer = 5;
    camera->AddComponent<engine::Camera>()->cullingMask = 1u << 5;
    camera->AddComponent<engine::AudioSource>();
    GameObject::Create("ActiveManager")->AddComponent<dispeller::ActiveManager>();
    GameObject::Create("UpdateManager")->AddComponent<dispeller::UpdateManager>();
    scene = GameObject::Create("MySceneManager")->AddComponent<dispeller::MySceneManager>();
    map = dynamic_cast<dispeller::MapView*>(
        dispeller::UIManager::Instance().OpenView("MapView", 10, {1}));
    scene->mapView = map ? map->RefAs<dispeller::MapView>() : nullptr;
    dispeller::TimeManager::Instance().StartUpdate();
  }


  /// Opens the HUD too (boss marks, progress bar).
  void OpenHud() { dispeller::UIManager::Instance().OpenView("GamingView", 25); }

  /// The hero, placed on the map at `position`, as the level load makes it.
  dispeller::Charactor* PlaceHero(engine::Vector2 position = {0, 0}) {
    dispeller::Charactor* hero = dispeller::CharactorFactory::Product("dispeller", {});
    if (!hero) return nullptr;
    scene->charactor = hero->RefAs<dispeller::Charactor>();
    map->PutOnMap(hero->gameObject(), position);
    return hero;
  }

  /// A walking monster of row `key` listed on the battlefield at `position`.
  dispeller::Monster* PlaceMonster(engine::Vector2 position, const std::string& key = "1") {
    dispeller::MonsterProp props = dispeller::MonsterGenerate::Instance().ReadMonsterProps(key, 0);
    dispeller::Monster* monster = dispeller::MonsterFactory::Product(
        props.Name, {std::to_string(scene->monster_count), props});
    if (!monster) return nullptr;
    scene->monster_count += 1;
    scene->monsters.push_back(monster->RefAs<dispeller::Monster>());
    map->PutOnMap(monster->gameObject(), position);
    return monster;
  }

  static void Steps(int n) { Frames(n, kStep); }

  /// Development-build behaviour (`--debug`) on or off for the process.
  static void SetDevelopmentBuild(bool on) {
    std::string error;
    platform::DeviceInfo::Configure({DataFolder().Path(), "", on}, error);
  }
  static const testing_support::TempFolder& DataFolder() {
    // The device info keeps its folder for the process, so the folder outlives every test.
    static testing_support::TempFolder data;
    return data;
  }

  /// Names of the live objects in a pickup list.
  static std::vector<std::string> Names(const std::vector<engine::Ref<engine::GameObject>>& list) {
    std::vector<std::string> names;
    for (const auto& ref : list)
      if (ref) names.push_back(ref->name);
    return names;
  }

  /// A seed whose first draw of `Random::Range(lo, hi)` is `wanted`; the state is left at that
  /// seed, so the next draw is that one.
  static bool SeedForFirstDraw(int lo, int hi, int wanted) {
    for (uint32_t seed = 1; seed < 10000; ++seed) {
      engine::Random::InitState(seed);
      if (engine::Random::Range(lo, hi) != wanted) continue;
      engine::Random::InitState(seed);
      return true;
    }
    return false;
  }

  dispeller::MySceneManager* scene = nullptr;
  dispeller::MapView* map = nullptr;
};
