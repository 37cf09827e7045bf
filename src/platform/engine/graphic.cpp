/*
 * Turns images, tiled textures and text labels into coloured, textured quads in the draw context's
 * list. Each Draw gets its colour from DrawColor, lays out boxes in the object's own space with y
 * up, and passes them to EmitBox, which maps them to the screen and adds them. Only the radial
 * fill adds its quads directly, because its pieces are not boxes. Texture 0 stands in when there
 * is no valid sprite. Text first brings its string up to date with the language, then has the
 * render device turn it into a texture.
 */
#include "platform/engine/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/strings.h"

namespace engine {
namespace {

// Texture coordinates of a sprite's region: u0,v0 top left, u1,v1 bottom right.
struct UvBox {
  // The defaults span the whole texture; Text counts on this when it passes an empty box.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

UvBox SpriteUv(const Sprite* sprite) {
  if (!sprite || sprite->textureWidth <= 0 || sprite->textureHeight <= 0) return {};
  float w = static_cast<float>(sprite->textureWidth), h = static_cast<float>(sprite->textureHeight);
  return {sprite->region.x / w, sprite->region.y / h, (sprite->region.x + sprite->region.width) / w,
          (sprite->region.y + sprite->region.height) / h};
}

// Emits the axis-aligned local box [x0,x1]×[y0,y1] (y up) with the texture box uv.
void EmitBox(DrawContext& ctx, TextureId tex, float x0, float y0, float x1, float y1, UvBox uv,
             Color color, bool additive, bool flat) {
  // Callers rely on this: nine-slice cells without width or height simply vanish here.
  if (x1 <= x0 || y1 <= y0) return;
  // Clockwise from the top left as seen with y up; the texture corners below must keep the same
  // order.
  Vector2 corners[4] = {ctx.toScreen.Apply({x0, y1}), ctx.toScreen.Apply({x1, y1}),
                        ctx.toScreen.Apply({x1, y0}), ctx.toScreen.Apply({x0, y0})};
  Vector2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
  ctx.list->AddQuad(tex, corners, uvs, color, additive, flat);
}

// A flat tint replaces the colour but still takes the graphic's own alpha, so a half-faded picture
// stays half-faded while tinted.
Color DrawColor(const Graphic& g, float alpha) {
  const bool flat = g.flatTint();
  Color c = flat ? g.tintColor() : g.color;
  c.a *= alpha * (flat ? g.color.a : 1.0f);
  return c;
}

// Point on the rectangle's border in the direction `angle` (radians, 0 = right) from its centre.
Vector2 BorderPoint(const Rect& r, float angle) {
  Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  float dx = std::cos(angle), dy = std::sin(angle);
  // Distances along the ray to the vertical and horizontal sides; the nearer one is the border. A
  // ray parallel to a side gets a huge distance instead of a division by zero. For a 100×40 box at
  // angle 0, tx is 50 and ty 1e9, giving the middle of the right side.
  float tx = std::fabs(dx) > 1e-6f ? (r.width * 0.5f) / std::fabs(dx) : 1e9f;
  float ty = std::fabs(dy) > 1e-6f ? (r.height * 0.5f) / std::fabs(dy) : 1e9f;
  float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

bool Graphic::Raycast(Vector2) const { return true; }

void Image::SetSprite(const std::string& path) { sprite = Resources::LoadSprite(path); }

void Image::SetNativeSize() {
  if (sprite) gameObject()->rect.sizeDelta = sprite->size();
}

void Image::Draw(DrawContext& ctx) {
  Color c = DrawColor(*this, ctx.alpha);
  if (c.a <= 0.001f) return;
  const GraphicSettings& fill = settings();
  // An invalid sprite counts as none, so the aspect and nine-slice steps below are skipped too.
  const Sprite* s = sprite && sprite->IsValid() ? sprite.get() : nullptr;
  TextureId tex = s ? s->texture : 0;
  UvBox uv = SpriteUv(s);
  Rect r = ctx.localRect;

  if (fill.preserveAspect && s && s->region.width > 0 && s->region.height > 0) {
    float aspect = s->region.width / s->region.height;
    // A square sprite in a 200×100 rectangle becomes 100 wide and moves right by 50, so it stays
    // centred.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }

  if (fill.type == ImageType::Sliced && s && s->HasBorder()) {
    // Nine-slice: corners keep their pixel size, edges and centre stretch.
    float xs[4] = {r.x, r.x + s->borderLeft, r.x + r.width - s->borderRight, r.x + r.width};
    float ys[4] = {r.y, r.y + s->borderBottom, r.y + r.height - s->borderTop, r.y + r.height};
    // When the borders overlap, both inner lines meet in the middle and the centre strip
    // disappears: width 30 with borders of 20 gives lines at 20 and 10, both moved to 15.
    if (xs[1] > xs[2]) xs[1] = xs[2] = r.x + r.width * 0.5f;
    if (ys[1] > ys[2]) ys[1] = ys[2] = r.y + r.height * 0.5f;
    float tw = static_cast<float>(s->textureWidth), th = static_cast<float>(s->textureHeight);
    float us[4] = {uv.u0, (s->region.x + s->borderLeft) / tw,
                   (s->region.x + s->region.width - s->borderRight) / tw, uv.u1};
    // v grows downwards in the texture: the bottom row of the image is the largest v.
    float vs[4] = {uv.v1, (s->region.y + s->region.height - s->borderBottom) / th,
                   (s->region.y + s->borderTop) / th, uv.v0};
    for (int yi = 0; yi < 3; ++yi)
      for (int xi = 0; xi < 3; ++xi)
        EmitBox(ctx, tex, xs[xi], ys[yi], xs[xi + 1], ys[yi + 1],
                {us[xi], vs[yi + 1], us[xi + 1], vs[yi]}, c, additive(), flatTint());
    return;
  }

  // Also takes sliced images that have no border or no sprite.
  if (fill.type != ImageType::Filled || fill.fillAmount >= 1.0f) {
    EmitBox(ctx, tex, r.x, r.y, r.x + r.width, r.y + r.height, uv, c, additive(), flatTint());
    return;
  }
  float amount = Clamp01(fill.fillAmount);
  if (amount <= 0) return;
  switch (fill.fillMethod) {
    case FillMethod::Horizontal: {
      float w = r.width * amount;
      // The texture is cut by the same share as the rectangle, so the picture is uncovered rather
      // than squeezed.
      float du = (uv.u1 - uv.u0) * amount;
      if (fill.fillOrigin == 1)
        EmitBox(ctx, tex, r.x + r.width - w, r.y, r.x + r.width, r.y + r.height,
                {uv.u1 - du, uv.v0, uv.u1, uv.v1}, c, additive(), flatTint());
      else
        EmitBox(ctx, tex, r.x, r.y, r.x + w, r.y + r.height, {uv.u0, uv.v0, uv.u0 + du, uv.v1}, c,
                additive(), flatTint());
      break;
    }
    case FillMethod::Vertical: {
      float h = r.height * amount;
      float dv = (uv.v1 - uv.v0) * amount;
      if (fill.fillOrigin == 1)
        EmitBox(ctx, tex, r.x, r.y + r.height - h, r.x + r.width, r.y + r.height,
                {uv.u0, uv.v0, uv.u1, uv.v0 + dv}, c, additive(), flatTint());
      else
        EmitBox(ctx, tex, r.x, r.y, r.x + r.width, r.y + h, {uv.u0, uv.v1 - dv, uv.u1, uv.v1}, c,
                additive(), flatTint());
      break;
    }
    case FillMethod::Radial360: {
      // A fan from the centre, starting at the origin side, sweeping `amount` of a turn.
      const float kPi = 3.14159265358979f;
      // Origin 1 gives angle 0 (right), 2 gives a quarter turn up (top), 3 a half turn (left).
      float start = (-0.5f + 0.5f * static_cast<float>(fill.fillOrigin % 4)) * kPi;  // 0 = bottom
      // With y up, angles grow counterclockwise, hence the minus for clockwise.
      float sweep = amount * 2 * kPi * (fill.fillClockwise ? -1.0f : 1.0f);
      // Each step spans at most 7.5 degrees: a quarter turn takes 12.
      int steps = std::max(2, static_cast<int>(std::ceil(amount * 48)));
      Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
      auto uvOf = [&](Vector2 p) {
        float fx = (p.x - r.x) / r.width, fy = (p.y - r.y) / r.height;
        return Vector2{uv.u0 + (uv.u1 - uv.u0) * fx, uv.v1 - (uv.v1 - uv.v0) * fy};
      };
      Vector2 prev = BorderPoint(r, start);
      for (int i = 1; i <= steps; ++i) {
        Vector2 next = BorderPoint(r, start + sweep * static_cast<float>(i) / steps);
        // The centre is given twice, which folds the quad into a triangle.
        Vector2 corners[4] = {ctx.toScreen.Apply(centre), ctx.toScreen.Apply(prev),
                              ctx.toScreen.Apply(next), ctx.toScreen.Apply(centre)};
        Vector2 uvs[4] = {uvOf(centre), uvOf(prev), uvOf(next), uvOf(centre)};
        ctx.list->AddQuad(tex, corners, uvs, c, additive(), flatTint());
        prev = next;
      }
      break;
    }
  }
}

// Limits are inclusive. NaN fails every comparison, so it is rejected as well.
bool RawImage::TilingInRange(const Rect& uv) {
  auto within = [](float value, float low, float high) { return value >= low && value <= high; };
  return within(uv.x, -kMaxOffset, kMaxOffset) && within(uv.y, -kMaxOffset, kMaxOffset) &&
         within(uv.width, 0, kMaxTiling) && within(uv.height, 0, kMaxTiling);
}

void RawImage::Draw(DrawContext& ctx) {
  Color c = DrawColor(*this, ctx.alpha);
  if (c.a <= 0.001f) return;
  TextureId tex = texture && texture->IsValid() ? texture->texture : 0;
  Rect r = ctx.localRect;
  if (uvRect.width <= 0 || uvRect.height <= 0 || r.width <= 0 || r.height <= 0) return;
  // Must come before the casts to int below, which need values an int can hold. It also caps the
  // work at 65 units per axis, reached when 64 repeats start between whole units.
  if (!TilingInRange(uvRect)) return;
  // Split at whole texture units so repeating works on every renderer; u grows right,
  // v (layout units) grows up while texture rows grow down. Counting whole units keeps the
  // loops bounded by the tiling limit.
  float u0 = uvRect.x, u1 = uvRect.x + uvRect.width;
  float v0 = uvRect.y, v1 = uvRect.y + uvRect.height;
  const int firstU = static_cast<int>(std::floor(u0)), lastU = static_cast<int>(std::ceil(u1));
  const int firstV = static_cast<int>(std::floor(v0)), lastV = static_cast<int>(std::ceil(v1));
  for (int iu = firstU; iu < lastU; ++iu) {
    const float cu = static_cast<float>(iu);
    // The part of this unit inside the rectangle. From u 0.25 with width 1.5, the pieces are 0.25
    // to 1 and 1 to 1.75, each covering half the width.
    float a = std::max(u0, cu), b = std::min(u1, cu + 1.0f);
    // A width too small to change u0 when added leaves nothing to draw.
    if (b <= a) continue;
    for (int iv = firstV; iv < lastV; ++iv) {
      const float cv = static_cast<float>(iv);
      float d = std::max(v0, cv), e = std::min(v1, cv + 1.0f);
      if (e <= d) continue;
      float x0 = r.x + (a - u0) / uvRect.width * r.width;
      float x1 = r.x + (b - u0) / uvRect.width * r.width;
      float y0 = r.y + (d - v0) / uvRect.height * r.height;
      float y1 = r.y + (e - v0) / uvRect.height * r.height;
      // Subtracting the unit brings coordinates back to 0..1, and v is flipped: layout 0 to 0.25
      // becomes texture rows 0.75 to 1.
      EmitBox(ctx, tex, x0, y0, x1, y1, {a - cu, 1.0f - (e - cv), b - cu, 1.0f - (d - cv)}, c,
              additive(), flatTint());
    }
  }
}

void Text::SetKey(std::string textKey) {
  key = std::move(textKey);
  // Forgets the old key's version, or Localize would see an unchanged language and keep the old
  // text. This needs 0 to differ from the current Strings::Version().
  localizedVersion_ = 0;
  Localize();
}

void Text::Localize() {
  // Without a key, text written directly is left alone. The version check keeps the call in every
  // Draw cheap.
  if (key.empty() || localizedVersion_ == Strings::Version()) return;
  text = Strings::Get(key);
  localizedVersion_ = Strings::Version();
}

// Measures the text as it stands, without calling Localize and without a wrap width.
Vector2 Text::PreferredSize() const {
  RenderDevice* device = GetRenderDevice();
  if (!device || text.empty()) return {};
  return device->MeasureText(text, fontSize, bold);
}

void Text::Draw(DrawContext& ctx) {
  Localize();
  RenderDevice* device = GetRenderDevice();
  if (!device || text.empty()) return;
  Color c = DrawColor(*this, ctx.alpha);
  if (c.a <= 0.001f) return;
  Rect r = ctx.localRect;
  // Anchors are numbered row by row, three to a row: MiddleRight is 5, so column 2, row 1.
  int column = static_cast<int>(alignment) % 3;
  int row = static_cast<int>(alignment) / 3;
  TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  // At least 1 when wrapping, since 0 is what is passed for no wrapping.
  int wrapWidth = wrap ? static_cast<int>(std::max(1.0f, r.width)) : 0;
  TextTexture tt = device->RenderText(text, fontSize, align, wrapWidth, bold);
  if (!tt.texture) return;
  float w = static_cast<float>(tt.width), h = static_cast<float>(tt.height);
  float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
  // y is the bottom edge: a text 40 high in a rectangle 100 high starts 60 up for the upper row,
  // 30 for the middle, 0 for the lower.
  float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
  if (outline) {
    Color oc = outlineColor;
    // The outline fades together with the text.
    oc.a *= c.a;
    float o = std::max(1.0f, fontSize / 16.0f);
    const Vector2 offsets[4] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}};
    // Four shifted copies go in before the text so that it lies on top of them.
    for (Vector2 off : offsets)
      EmitBox(ctx, tt.texture, x + off.x, y + off.y, x + w + off.x, y + h + off.y, {}, oc, false,
              true);
  }
  EmitBox(ctx, tt.texture, x, y, x + w, y + h, {}, c, additive(), flatTint());
}

}  // namespace engine
