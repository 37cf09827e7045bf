#pragma once
#include "assetgen/emoji_font.h"
#include "assetgen/image.h"
#include "assetgen/picture_spec.h"

namespace assetgen {

/// Draws a picture's layers in one pose. `font` may be null for pictures without emoji layers;
/// throws std::runtime_error when an emoji layer needs it or its glyph is missing.
Image PaintPicture(const PictureSpec& spec, const FramePose& pose, EmojiFont* font);

}  // namespace assetgen
