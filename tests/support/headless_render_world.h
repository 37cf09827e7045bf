#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/asset_paths.h"
#include "platform/backend/backend.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/resources.h"
#include "support/test_world.h"

/// A test world over the built assets with a headless renderer and the silent audio device, so
/// that pictures are decoded and frames can be drawn and read back. Subclasses register the
/// components their content needs in `RegisterComponents()`.
class HeadlessRenderWorld : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    engine::Resources::SetRoot(DISPELLER_ASSETS_DIR);
    engine::BackendOptions options;
    options.headless = true;
    options.fontPath = dispeller::FindFont(DISPELLER_ASSETS_DIR).value_or("").string();
    std::string error;
    backend_ = engine::Backend::Create(options, error);
    ASSERT_TRUE(backend_) << error;
    engine::SetRenderDevice(&backend_->renderer());
    engine::SetAudioDevice(&backend_->audio());
    engine::RegisterEngineComponents();
    RegisterComponents();
  }
  void TearDown() override {
    TestWorld::TearDown();  // also lets go of the devices
    backend_.reset();
  }
  virtual void RegisterComponents() {}

  std::unique_ptr<engine::Backend> backend_;
};
