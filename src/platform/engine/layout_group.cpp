/*
 * Places active children in two passes: the first sums their sizes and the spacing, the second
 * walks a cursor along the axis and writes each child's rect. ContentLength makes the same sum
 * with the padding added.
 */
#include "platform/engine/layout_group.h"

#include <vector>

#include "platform/engine/game_object.h"

namespace engine {

float LayoutGroup::ContentLength() const {
  const bool horizontal = axis == LayoutAxis::Horizontal;
  float total = horizontal ? paddingLeft + paddingRight : paddingTop + paddingBottom;
  int count = 0;
  for (auto& child : gameObject()->children()) {
    if (!child->activeSelf()) continue;
    const Vector2 s = child->Size();
    total += horizontal ? s.x : s.y;
    ++count;
  }
  // Without the test, an empty group would subtract one spacing.
  if (count > 1) total += spacing * static_cast<float>(count - 1);
  return total;
}

void LayoutGroup::Arrange() {
  GameObject* self = gameObject();
  Vector2 size = self->Size();
  std::vector<GameObject*> items;
  float total = 0;
  for (auto& child : self->children()) {
    if (!child->activeSelf()) continue;
    items.push_back(child.get());
    Vector2 s = child->Size();
    total += axis == LayoutAxis::Horizontal ? s.x : s.y;
  }
  if (items.empty()) return;
  total += spacing * static_cast<float>(items.size() - 1);
  bool horizontal = axis == LayoutAxis::Horizontal;
  float available = horizontal ? size.x - paddingLeft - paddingRight : size.y - paddingTop - paddingBottom;
  // With 100 available, 60 needed and alignment 0.5 the row starts 20 in. Content that is too long
  // makes this negative, so a centred row spills equally over both ends.
  float cursor = (available - total) * alignment;
  for (GameObject* item : items) {
    RectTransform& r = item->rect;
    Vector2 s = item->Size();
    // Anchor every child at the parent's centre so the position is independent of its anchors.
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    // The size was read before the anchors changed and is written back here.
    r.sizeDelta = s;
    if (horizontal) {
      float left = -size.x * 0.5f + paddingLeft + cursor;
      // Unequal padding shifts the centre line by half the difference: bottom 10 and top 4 raise
      // it by 3.
      float crossCentre = (paddingBottom - paddingTop) * 0.5f;
      r.anchoredPosition = {left + s.x * r.pivot.x, crossCentre + (r.pivot.y - 0.5f) * s.y};
      cursor += s.x + spacing;
    } else {
      // With y growing upwards, a larger cursor means a lower top edge.
      float top = size.y * 0.5f - paddingTop - cursor;
      float crossCentre = (paddingLeft - paddingRight) * 0.5f;
      r.anchoredPosition = {crossCentre + (r.pivot.x - 0.5f) * s.x, top - s.y * (1 - r.pivot.y)};
      cursor += s.y + spacing;
    }
  }
}

}  // namespace engine
