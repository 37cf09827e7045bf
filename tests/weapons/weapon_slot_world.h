#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/layer_wiring.h"
#include "battlefield/charactor.h"
#include "battlefield/gaming_data_manager.h"
#include "battlefield/my_scene_manager.h"
#include "data/calculate_center.h"
#include "data/csv_table.h"
#include "data/game_config_manager.h"
#include "frame/active_manager.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "support/test_world.h"
#include "weapons/equipment.h"
#include "weapons/my_resource_manager.h"
#include "weapons/skill.h"

/// A fired skill that only records that it was sent.
struct RecordingSkill : dispeller::Skill {
  static inline int sent = 0;
  static inline std::vector<RecordingSkill*> sentSkills;
  dispeller::Unit* sponsor = nullptr;
  RecordingSkill() { isCheckingOutScreen = false; }
  void Send(dispeller::Unit* from) override {
    sponsor = from;
    ++sent;
    sentSkills.push_back(this);
  }
};

/// A slot with a chosen key and volley spacing.
class RecordingSlot : public dispeller::Equipment {
 public:
  float spacing = 0;
  void SetKey(std::string key) { SkillKey = std::move(key); }

 protected:
  float VolleySpacing() const override { return spacing; }
};

/// A world for weapon slots: scheduler, a running game clock at 0, the resource loader, a hero
/// (a bare `Charactor` on the battlefield manager), the test skill template "skill/9001" under a
/// temporary resource root, and the table "skill" replaced by `SkillRows()` for the test.
/// Frames step 0.25 s, an exact binary fraction.
class WeaponSlotWorld : public TestWorld {
 protected:
  static constexpr float kStep = 0.25f;

  /// Rows of the test table; "9001" fires every 1 s, "9002" carries a broken Damage cell.
  virtual std::string SkillRows() const {
    return "Key,Name,Name_cn,Name_en,Description,MaxLevel,LevelConfigStr,Damage,CD,Range,"
           "ShootSpeed,Duration,BulletCount,PenetrateCount\n"
           "9001,Probe,探针,Probe,A test weapon.,8,dam=5&cd=100/rag=10/dam=5&blc=1,10,1000,30,"
           "400,1500,2,1\n"
           "9002,Broken,坏,Broken,A broken row.,8,dam=1,ten,1000,0,0,0,1,0\n";
  }

  void SetUp() override {
    TestWorld::SetUp();
    RecordingSkill::sent = 0;
    RecordingSkill::sentSkills.clear();
    dispeller::WireLayers();  // the hooks between the layers, as the boot installs them
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Register<RecordingSkill>("RecordingSkill");
    assets_.emplace();
    std::filesystem::create_directories(assets_->Path() / "skill");
    assets_->Write("skill/9001.json",
                   R"({"name": "Probe", "layer": 5, "components": [{"type": "RecordingSkill"}]})");
    assets_->Write("skill/9003.json", R"({"name": "NoSkill", "layer": 5})");
    engine::Resources::SetRoot(assets_->Path());

    auto& tables = dispeller::GameConfigManager::Instance().tables;
    tables["skill"] = dispeller::CsvTable(SkillRows());

    using engine::GameObject;
    scheduler = GameObject::Create("ActiveManager")->AddComponent<dispeller::ActiveManager>();
    GameObject::Create("MyResourceManager")->AddComponent<dispeller::MyResourceManager>();
    scene = GameObject::Create("MySceneManager")->AddComponent<dispeller::MySceneManager>();
    hero = GameObject::Create("dispeller")->AddComponent<dispeller::Charactor>();
    scene->charactor = hero->RefAs<dispeller::Charactor>();
    dispeller::TimeManager::Instance().StartUpdate();
    // The run's statistics manager installs its own source when it is created; make it first.
    dispeller::GamingDataManager::Instance();
    SetStatistics({});
  }

  void TearDown() override {
    TestWorld::TearDown();
    assets_.reset();
  }

  static void SetStatistics(dispeller::HeroStatistics stats) {
    dispeller::CalculateCenter::SetStatisticsSource([stats] { return stats; });
  }

  /// A new slot on the hero's object with `key`, not yet equipped.
  RecordingSlot* NewSlot(const std::string& key = "9001", float spacing = 0) {
    auto* slot = hero->gameObject()->AddComponent<RecordingSlot>();
    slot->SetKey(key);
    slot->spacing = spacing;
    return slot;
  }

  static void Steps(int n) { Frames(n, kStep); }

  dispeller::ActiveManager* scheduler = nullptr;
  dispeller::MySceneManager* scene = nullptr;
  dispeller::Charactor* hero = nullptr;

 private:
  std::optional<testing_support::TempFolder> assets_;
};
