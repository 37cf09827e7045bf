#pragma once
#include "platform/engine/component.h"

namespace engine {

/// Clips everything below its object to the object's rectangle, in drawing and in hit tests
/// (a scrolling list's viewport). Assumes no rotation between the mask and its canvas.
class RectMask : public Component {};

}  // namespace engine
