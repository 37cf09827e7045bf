#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/copy_on_write.h"
#include "platform/engine/math.h"
#include "platform/engine/render_device.h"
#include "platform/engine/sprite.h"

namespace engine {

struct DrawContext;

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

/// The settings of a graphic that its copies almost always share: how it blends and catches
/// rays, the flat tint and, for an image, how it is filled. Held once per distinct value (see
/// CopyOnWrite).
struct GraphicSettings {
  Color tintColor = Color::white();
  /// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 starts at the bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Portion shown when filled, 0..1.
  float fillAmount = 1;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillClockwise = true;
  /// Keeps the sprite's proportions inside the rectangle.
  bool preserveAspect = false;
  bool raycastTarget = true;
  bool flatTint = false;
  bool additive = false;
  uint8_t unused = 0;  // named, so that the byte-wise comparison never meets padding
};
static_assert(sizeof(GraphicSettings) == sizeof(Color) + 16);

/// Something drawn in a canvas: a colour, whether it catches pointer rays, and a flat tint
/// (the hit flash: the picture drawn in one colour keeping its shape).
class Graphic : public Component {
 public:
  Color color = Color::white();

  /// Whether pointer rays stop at it.
  bool raycastTarget() const { return settings_->raycastTarget; }
  void SetRaycastTarget(bool catches) { Change(&GraphicSettings::raycastTarget, catches); }
  /// When set, the picture is drawn in `tintColor` only, keeping its alpha.
  bool flatTint() const { return settings_->flatTint; }
  void SetFlatTint(bool flat) { Change(&GraphicSettings::flatTint, flat); }
  /// Additive blending (glows, sparks).
  bool additive() const { return settings_->additive; }
  void SetAdditive(bool add) { Change(&GraphicSettings::additive, add); }
  /// The colour of the flat tint.
  const Color& tintColor() const { return settings_->tintColor; }
  void SetTintColor(const Color& tint) { Change(&GraphicSettings::tintColor, tint); }

  /// Emits this graphic's quads; `toScreen` maps this object's pivot space to screen pixels
  /// (origin top left), `alpha` is the product of the opacity groups above it.
  virtual void Draw(DrawContext& context) = 0;
  Graphic* AsGraphic() override { return this; }
  /// Whether a point in this object's pivot space hits it.
  virtual bool Raycast(Vector2 localPoint) const;

 protected:
  const GraphicSettings& settings() const { return settings_.get(); }
  template <class M>
  void Change(M GraphicSettings::*member, const M& value) {
    GraphicSettings changed = settings_.get();
    changed.*member = value;
    settings_.Set(changed);
  }

 private:
  CopyOnWrite<GraphicSettings> settings_;
};

/// A sprite (or flat colour when none) stretched over the object's rectangle.
class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;

  ImageType type() const { return settings().type; }
  void SetType(ImageType imageType) { Change(&GraphicSettings::type, imageType); }
  FillMethod fillMethod() const { return settings().fillMethod; }
  void SetFillMethod(FillMethod method) { Change(&GraphicSettings::fillMethod, method); }
  /// See GraphicSettings.
  int fillOrigin() const { return settings().fillOrigin; }
  void SetFillOrigin(int origin) { Change(&GraphicSettings::fillOrigin, origin); }
  float fillAmount() const { return settings().fillAmount; }
  void SetFillAmount(float amount) { Change(&GraphicSettings::fillAmount, amount); }
  bool fillClockwise() const { return settings().fillClockwise; }
  void SetFillClockwise(bool clockwise) { Change(&GraphicSettings::fillClockwise, clockwise); }
  bool preserveAspect() const { return settings().preserveAspect; }
  void SetPreserveAspect(bool preserve) { Change(&GraphicSettings::preserveAspect, preserve); }

  /// Loads the sprite by resource path ("UI/Common/button").
  void SetSprite(const std::string& path);
  void SetNativeSize();
  void Draw(DrawContext& context) override;
};

/// A texture drawn with a chosen rectangle of texture coordinates; coordinates beyond [0, 1]
/// repeat the texture (the endless ground).
class RawImage : public Graphic {
 public:
  std::shared_ptr<Sprite> texture;
  /// In texture units; (0, 0, 1, 1) shows the texture once.
  Rect uvRect{0, 0, 1, 1};
  /// The most repeats per axis and the farthest offset drawn: every repeat is a quad, and far
  /// from 0 a float can no longer count whole texture units. A rectangle outside is not drawn.
  static constexpr float kMaxTiling = 64;
  static constexpr float kMaxOffset = 10000;
  static bool TilingInRange(const Rect& uv);
  void Draw(DrawContext& context) override;
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

/// A text label in Noto Sans CJK (Latin and Chinese), wrapped to the rectangle's width.
class Text : public Graphic {
 public:
  std::string text;
  /// When set, `text` is the string table's text of this key in the current language, looked up
  /// again whenever the language changes. Code that writes `text` itself leaves it empty.
  std::string key;
  int fontSize = 36;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// Wraps long lines at the rectangle's width.
  bool wrap = true;
  /// A dark outline for legibility over the battlefield.
  bool outline = false;
  Color outlineColor{0, 0, 0, 0.8f};

  Text() { SetRaycastTarget(false); }
  void Awake() override { Localize(); }
  void Draw(DrawContext& context) override;
  /// Shows the text of `textKey` from now on.
  void SetKey(std::string textKey);
  /// Brings `text` up to date with `key` and the current language.
  void Localize();
  /// Size of the rendered text in pixels (0 without a render device).
  Vector2 PreferredSize() const;

 private:
  unsigned localizedVersion_ = 0;
};

/// What a graphic needs while it draws.
struct DrawContext {
  DrawList* list = nullptr;
  /// Object pivot space to screen pixels, origin top left, y down.
  Affine2 toScreen;
  /// Size of the object's rectangle and the rectangle itself in pivot space.
  Rect localRect;
  float alpha = 1;
};

}  // namespace engine
