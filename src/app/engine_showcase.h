#pragma once
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/graphic.h"
#include "platform/engine/ref.h"

namespace dispeller {

/// Drives the engine showcase layout ("UI/EngineShowcase"): circles the world camera over the
/// world canvas, sweeps a filled image, counts button clicks and pulses a badge with a tween,
/// so one screenshot shows every UI facility at work.
class EngineShowcase : public engine::Component {
 public:
  engine::Ref<engine::Camera> worldCamera;
  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::Text> clickCounter;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> pulse;
  /// Radius of the camera's circle in world units and seconds per turn.
  float cameraRadius = 240;
  float cameraPeriod = 6;

  void Start() override;
  void Update() override;

 private:
  void StartPulse();
  int clicks_ = 0;
};

void RegisterEngineShowcase();

}  // namespace dispeller
