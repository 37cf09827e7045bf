#pragma once
#include "assetgen/ground_spec.h"
#include "assetgen/image.h"

namespace assetgen {

/// Paints the seamless ground texture a ground entry describes; the result is size × size pixels and
/// its right edge continues into its left edge (and bottom into top).
Image PaintGround(const GroundSpec& spec);

}  // namespace assetgen
