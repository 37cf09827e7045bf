#pragma once
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event_system.h"
#include "platform/engine/ref.h"
#include "ui/scroll_list.h"

namespace dispeller {

/// A list that scrolls up and down under the finger, with a little inertia. Sits on the viewport
/// (an object with a `RectMask` and a raycast target, so drags anywhere on it arrive here);
/// `content` is its child anchored at the top, usually holding a vertical `LayoutGroup`, whose
/// height is fitted to its rows every frame.
class ScrollView : public engine::Component,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler,
                   public ScrollList {
 public:
  /// Share of the inertial speed kept after one second.
  static constexpr float kDecelerationRate = 0.135f;

  engine::Ref<engine::GameObject> content;

  /// Fits the content, runs the inertia and keeps the content inside its range.
  void LateUpdate() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  /// Pixels the content is scrolled up from its top position, 0 to `MaxOffset()`.
  float Offset() const;
  void SetOffset(float offset);
  /// How far the content can scroll: its height beyond the viewport's, or 0.
  float MaxOffset() const;

  engine::Vector2 normalizedPosition() const override;
  engine::Vector2 velocity() const override { return {0, velocity_}; }
  void StopMovement() override { velocity_ = 0; }
  void AddValueChangedListener(std::function<void(engine::Vector2)> listener) override;

 private:
  void FitContent();
  bool dragging_ = false;
  float velocity_ = 0;
  std::vector<std::function<void(engine::Vector2)>> listeners_;
};

}  // namespace dispeller
