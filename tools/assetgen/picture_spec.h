#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "assetgen/color.h"
#include "assetgen/shape.h"

namespace assetgen {

/// A glyph of the emoji font placed in a box of the picture.
struct EmojiLayer {
  enum class Anchor { Center, Bottom };
  std::vector<char32_t> codePoints;
  float cx = 0.0f, cy = 0.0f, w = 0.0f, h = 0.0f;  ///< The box the glyph is fitted into.
  float scale = 1.0f;      ///< Share of the box the glyph fills (aspect ratio kept).
  Anchor anchor = Anchor::Center;  ///< Bottom: the glyph stands on the box's bottom edge.
  bool flip = false;       ///< Mirror left to right.
  float rotation = 0.0f;   ///< Degrees, clockwise.
  float hue = 0.0f;        ///< Hue turn in degrees.
  std::optional<Color> tint;
  float tintAmount = 0.5f;
  float brightness = 1.0f;
  float saturation = 1.0f;
};

struct Outline {
  Color color;
  float width = 2.0f;
};

struct DropShadow {
  Color color{0.0f, 0.0f, 0.0f, 0.5f};
  float dx = 0.0f, dy = 4.0f;
  int blur = 3;
};

/// One layer of a picture, drawn over the layers before it.
struct PictureLayer {
  std::variant<Shape, EmojiLayer> content;
  std::optional<Outline> outline;
  std::optional<DropShadow> shadow;
  float opacity = 1.0f;
};

/// One output of a picture entry: the resource path and the pose the layers are drawn in.
/// Poses make walk cycles from one drawing: the body bobs up, squashes and leans about the
/// picture's pivot (by default the middle of its bottom edge, where the feet are).
struct FramePose {
  std::string path;
  float bob = 0.0f;     ///< Pixels upwards.
  float squash = 1.0f;  ///< Height factor; the width widens to keep the volume.
  float lean = 0.0f;    ///< Degrees, clockwise.
  float dx = 0.0f;      ///< Pixels to the right.
};

struct PictureSpec {
  int width = 0;
  int height = 0;
  float pivotX = 0.0f;
  float pivotY = 0.0f;
  std::vector<PictureLayer> layers;
  std::vector<FramePose> frames;  ///< At least one; each is written as its own PNG.
};

}  // namespace assetgen
