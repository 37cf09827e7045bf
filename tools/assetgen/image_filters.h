#pragma once
#include "assetgen/affine.h"
#include "assetgen/color.h"
#include "assetgen/image.h"

namespace assetgen {

/// Draws `src` over `dst` through the map `srcToDst`. Each target pixel samples the source
/// bilinearly; when the map shrinks, several samples per pixel are averaged so that small
/// icons made from the large emoji bitmaps stay smooth instead of aliased.
void DrawTransformed(Image& dst, const Image& src, const Affine& srcToDst);

/// Turns the hue of every pixel (emoji recolouring: a blue slime from a green one).
void ShiftHue(Image& image, float degrees);
/// Blends every pixel's colour towards `tint` by `amount` (0..1), keeping its alpha.
void Tint(Image& image, const Color& tint, float amount);
/// Scales the RGB channels (brightness) and pushes colours from or to grey (saturation 1 keeps).
void AdjustColor(Image& image, float brightness, float saturation);

/// A solid-coloured ring of `width` pixels around the picture's shape, drawn behind it.
Image WithOutline(const Image& image, const Color& color, float width);
/// A blurred, offset, coloured copy of the picture's shape drawn behind it.
Image WithDropShadow(const Image& image, const Color& color, float dx, float dy, int blur);

/// Separable box blur of every channel, `radius` pixels, `passes` times (3 passes ≈ Gaussian).
void BoxBlur(Image& image, int radius, int passes);

}  // namespace assetgen
