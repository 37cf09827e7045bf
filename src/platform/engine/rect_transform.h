#pragma once
#include "platform/engine/math.h"

namespace engine {

/// Placement of a scene object inside its parent's rectangle, as UI layouts describe it:
/// anchors (fractions of the parent rectangle), an anchored position of the pivot relative to
/// the anchor point, a size delta added to the anchored span, scale and Euler rotation about the
/// pivot. Units are the canvas's units (logical pixels on screen canvases, map units on the
/// world canvas); y grows upwards.
struct RectTransform {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  Vector2 pivot{0.5f, 0.5f};
  Vector3 localScale{1, 1, 1};
  /// Degrees. z turns in the plane; 180 about y mirrors horizontally, about x vertically.
  Vector3 localEulerAngles{0, 0, 0};

  /// Size of this rectangle inside a parent of the given size.
  Vector2 SizeIn(Vector2 parentSize) const {
    return (anchorMax - anchorMin).Scale(parentSize) + sizeDelta;
  }
  /// Rectangle relative to this object's own pivot, for a parent of the given size.
  Rect LocalRect(Vector2 parentSize) const {
    Vector2 s = SizeIn(parentSize);
    return {-s.x * pivot.x, -s.y * pivot.y, s.x, s.y};
  }
  /// Transform from this object's pivot-relative space into its parent's pivot-relative space.
  Affine2 LocalToParent(Vector2 parentSize, Vector2 parentPivot) const {
    Vector2 mid = anchorMin + (anchorMax - anchorMin).Scale(pivot);
    Vector2 anchorPoint = (mid - parentPivot).Scale(parentSize);
    Vector2 position = anchorPoint + anchoredPosition;
    float mirrorX = std::cos(localEulerAngles.y * 3.14159265358979f / 180.0f);
    float mirrorY = std::cos(localEulerAngles.x * 3.14159265358979f / 180.0f);
    Affine2 m = Affine2::Translate(position);
    if (localEulerAngles.z != 0) m = m * Affine2::Rotate(localEulerAngles.z);
    return m * Affine2::ScaleBy({localScale.x * mirrorX, localScale.y * mirrorY});
  }
  /// Fills the parent: anchors at the corners, no size delta.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
};

}  // namespace engine
