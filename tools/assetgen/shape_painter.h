#pragma once
#include "assetgen/affine.h"
#include "assetgen/image.h"
#include "assetgen/shape.h"

namespace assetgen {

/// Draws the shape over the image. `transform` moves the shape from its own coordinates onto
/// the picture (walk-cycle squash and bob); edges are anti-aliased by signed distance.
void PaintShape(Image& image, const Shape& shape, const Affine& transform = {});

/// Signed distance in pixels from (x, y) to the polygon's edge: negative inside.
float PolygonDistance(const std::vector<std::pair<float, float>>& vertices, float x, float y);

}  // namespace assetgen
