/*
 * Animates the showcase: Start hooks the button and launches an endless tween once, then Update
 * derives the camera position and the image fill from absolute engine time, so no error builds up
 * between frames. An unset reference just skips its own effect.
 */
#include "app/engine_showcase.h"

#include <cmath>
#include <numbers>

#include "platform/engine/component_registry.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"

namespace dispeller {

void EngineShowcase::Start() {
  if (button) {
    button->AddListener([this] {
      ++clicks_;
      if (clickCounter) clickCounter->text = "点击次数 Clicks: " + std::to_string(clicks_);
    });
  }
  StartPulse();
}

void EngineShowcase::StartPulse() {
  if (!pulse) return;
  engine::Tweens::Scale(pulse.get(), 1.35f, 0.6f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void EngineShowcase::Update() {
  const float t = static_cast<float>(engine::Time::time);
  // A period of zero or less leaves the camera where it is and avoids a division by zero. With
  // radius 240 and period 6, t = 1.5 is a quarter turn and gives about (0, 240).
  if (worldCamera && cameraPeriod > 0) {
    const float angle = 2 * std::numbers::pi_v<float> * t / cameraPeriod;
    worldCamera->SetPosition({cameraRadius * std::cos(angle), cameraRadius * std::sin(angle)});
  }
  // Maps the sine from -1..1 to a fill of 0..1.
  if (fillImage) fillImage->SetFillAmount(0.5f + 0.5f * std::sin(t * 1.5f));
}

void RegisterEngineShowcase() {
  engine::ComponentRegistry::Register<EngineShowcase>("EngineShowcase")
      .Field("worldCamera", &EngineShowcase::worldCamera)
      .Field("fillImage", &EngineShowcase::fillImage)
      .Field("clickCounter", &EngineShowcase::clickCounter)
      .Field("button", &EngineShowcase::button)
      .Field("pulse", &EngineShowcase::pulse)
      .Field("cameraRadius", &EngineShowcase::cameraRadius)
      .Field("cameraPeriod", &EngineShowcase::cameraPeriod);
}

}  // namespace dispeller
