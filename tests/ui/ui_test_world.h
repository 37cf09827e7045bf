#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/audio_manager.h"
#include "frame/update_manager.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/tween_manager.h"
#include "support/test_world.h"
#include "view/ui_manager.h"

/// A fresh scene with the frame-loop registry, empty view and audio managers, and a resource
/// root of its own in a temporary folder (or the built assets, through `UseBuiltAssets`).
class UiTestWorld : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    engine::TweenManager::KillAll();
    engine::RegisterEngineComponents();
    dispeller::UIManager::DestroyInstance();
    dispeller::AudioManager::DropInstance();
    engine::Resources::SetRoot(folder_.Path());
    engine::GameObject::Create("UpdateManager")->AddComponent<dispeller::UpdateManager>();
  }
  void TearDown() override {
    TestWorld::TearDown();
    engine::TweenManager::KillAll();
    dispeller::UIManager::DestroyInstance();
    dispeller::AudioManager::DropInstance();
    engine::Resources::SetRoot("assets");
  }

  /// Writes a resource file under the temporary root ("UI/Probe.json").
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::path file = folder_.Path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  /// Steps frames until `done` holds (at most `maxFrames`); returns the engine time then.
  template <class Pred>
  static double StepUntil(Pred done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
    return engine::Time::time;
  }

  testing_support::TempFolder folder_;
};
