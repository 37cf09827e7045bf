/*
 * Renders a picture for one pose by painting its layers in order onto a transparent canvas. The
 * pose becomes a single transform shared by the layers, so shapes and emoji move together. Each
 * layer is drawn alone, given its outline and shadow, and then blended over the result.
 */
#include "assetgen/picture_painter.h"

#include <algorithm>
#include <stdexcept>

#include "assetgen/affine.h"
#include "assetgen/image_filters.h"
#include "assetgen/shape_painter.h"

namespace assetgen {
namespace {

// Squashes first, then leans, both about the pivot, and shifts last. A squash of 0.8 gives a
// height factor of 0.8 and a width factor of 1 + 0.2 * 0.7 = 1.14. The bob is negated because y
// grows downwards.
Affine PoseTransform(const PictureSpec& spec, const FramePose& pose) {
  const float sy = pose.squash;
  const float sx = 1.0f + (1.0f - pose.squash) * 0.7f;
  return Affine::Translate(pose.dx, -pose.bob) *
         Affine::About(spec.pivotX, spec.pivotY, Affine::Rotate(pose.lean) * Affine::Scale(sx, sy));
}

void PaintEmoji(Image& target, const EmojiLayer& layer, const Affine& pose, EmojiFont* font) {
  if (font == nullptr) throw std::runtime_error("an emoji layer needs the emoji font");
  Image glyph = font->Render(layer.codePoints);
  if (layer.hue != 0.0f) ShiftHue(glyph, layer.hue);
  if (layer.tint) Tint(glyph, *layer.tint, layer.tintAmount);
  if (layer.brightness != 1.0f || layer.saturation != 1.0f) {
    AdjustColor(glyph, layer.brightness, layer.saturation);
  }
  const float gw = static_cast<float>(glyph.Width());
  const float gh = static_cast<float>(glyph.Height());
  // The smaller ratio keeps the whole glyph inside the box: a 128x128 glyph in a 64x32 box at
  // scale 0.9 gets 0.25 * 0.9 = 0.225.
  const float fit = layer.scale * std::min(layer.w / gw, layer.h / gh);
  const bool bottom = layer.anchor == EmojiLayer::Anchor::Bottom;
  const float ax = layer.cx;
  const float ay = bottom ? layer.cy + layer.h * 0.5f : layer.cy;
  // Read from right to left: the glyph's centre, or bottom middle, moves to the origin, so
  // mirroring, scaling and turning happen about that point before it lands on the anchor.
  const Affine place = Affine::Translate(ax, ay) * Affine::Rotate(layer.rotation) *
                       Affine::Scale(layer.flip ? -fit : fit, fit) *
                       Affine::Translate(-gw * 0.5f, bottom ? -gh : -gh * 0.5f);
  DrawTransformed(target, glyph, pose * place);
}

}  // namespace

Image PaintPicture(const PictureSpec& spec, const FramePose& pose, EmojiFont* font) {
  Image picture(spec.width, spec.height);
  const Affine transform = PoseTransform(spec, pose);
  for (const PictureLayer& layer : spec.layers) {
    Image drawn(spec.width, spec.height);
    if (const auto* shape = std::get_if<Shape>(&layer.content)) {
      PaintShape(drawn, *shape, transform);
    } else {
      PaintEmoji(drawn, std::get<EmojiLayer>(layer.content), transform, font);
    }
    // The shadow comes after the outline so that it is cast by the outlined layer.
    if (layer.outline) drawn = WithOutline(drawn, layer.outline->color, layer.outline->width);
    if (layer.shadow) {
      drawn = WithDropShadow(drawn, layer.shadow->color, layer.shadow->dx, layer.shadow->dy,
                             layer.shadow->blur);
    }
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) picture.BlendOver(x, y, drawn.At(x, y), layer.opacity);
    }
  }
  return picture;
}

}  // namespace assetgen
