/*
 * Scrolls the content by its anchored y, from 0 to MaxOffset, following drags and then the speed
 * they leave behind. Position changes go through SetOffset, which clamps them and tells the
 * listeners. LateUpdate refits the content first, because the range depends on its height.
 */
#include "ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/layout_group.h"
#include "platform/engine/time.h"

namespace dispeller {

void ScrollView::FitContent() {
  engine::GameObject* list = content.get();
  if (!list) return;
  auto* layout = list->GetComponent<engine::LayoutGroup>();
  if (!layout) return;
  engine::RectTransform& r = list->rect;
  // Stretched along the viewport's top edge with the pivot at its own top, so anchored y equals
  // the pixels scrolled and a width delta of 0 means full width.
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 1};
  r.sizeDelta = {0, layout->ContentLength()};
  layout->Arrange();
}

float ScrollView::MaxOffset() const {
  const engine::GameObject* list = content.get();
  if (!list) return 0;
  return std::max(0.0f, list->Size().y - gameObject()->Size().y);
}

float ScrollView::Offset() const {
  const engine::GameObject* list = content.get();
  return list ? list->rect.anchoredPosition.y : 0;
}

void ScrollView::SetOffset(float offset) {
  engine::GameObject* list = content.get();
  if (!list) return;
  const float bounded = std::clamp(offset, 0.0f, MaxOffset());
  // An unchanged position returns before the listeners, so the clamp of every frame stays silent
  // at rest.
  if (bounded == list->rect.anchoredPosition.y && list->rect.anchoredPosition.x == 0) return;
  list->rect.anchoredPosition = {0, bounded};
  const engine::Vector2 position = normalizedPosition();
  for (const auto& listener : listeners_) listener(position);
}

engine::Vector2 ScrollView::normalizedPosition() const {
  const float max = MaxOffset();
  // 1 at the top, 0 at the bottom, as a vertical scroll bar reads.
  return {0, max > 0 ? 1 - Offset() / max : 1};
}

void ScrollView::AddValueChangedListener(std::function<void(engine::Vector2)> listener) {
  listeners_.push_back(std::move(listener));
}

void ScrollView::LateUpdate() {
  FitContent();
  const float dt = engine::Time::deltaTime;
  if (!dragging_ && velocity_ != 0 && dt > 0) {
    SetOffset(Offset() + velocity_ * dt);
    // The power of dt makes the decay independent of frame rate: 0.135 of the speed is left after
    // one second, about 0.37 after half a second.
    velocity_ *= std::pow(kDecelerationRate, dt);
    if (std::fabs(velocity_) < 1 || Offset() <= 0 || Offset() >= MaxOffset()) velocity_ = 0;
  }
  SetOffset(Offset());  // rows added or removed may leave the content out of range
}

void ScrollView::OnBeginDrag(engine::PointerEventData&) {
  dragging_ = true;
  velocity_ = 0;
}

void ScrollView::OnDrag(engine::PointerEventData& e) {
  // Screen y grows upwards: a finger moving up pulls the rows up.
  SetOffset(Offset() + e.delta.y);
  const float dt = engine::Time::deltaTime;
  // Averaging with the previous speed softens jumps: from rest, 10 pixels in 0.02 s give 250
  // rather than 500.
  if (dt > 0) velocity_ = velocity_ * 0.5f + (e.delta.y / dt) * 0.5f;
}

void ScrollView::OnEndDrag(engine::PointerEventData&) { dragging_ = false; }

}  // namespace dispeller
