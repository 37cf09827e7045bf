#pragma once
#include <cstdint>
#include <string>

#include "frame/lazy_singleton.h"
#include "platform/engine/graphic.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
}

namespace dispeller {

/// Floating numbers over the battlefield (damage, healing). Each number is a copy of the map
/// view's inactive number template `txt`, made under the template's parent (the map layer), so
/// `pos` is in map units. It rises 40 over 0.3 s, then to +60 over 0.3 s while fading out over
/// 0.35 s, and is destroyed when the fade ends. The tweens run on engine time: numbers keep
/// rising while the game clock is paused.
class BlendText : public LazySingleton<BlendText> {
 public:
  /// Font size of the damage numbers.
  static constexpr int kDamageFontSize = 30;

  /// The map view's number template; looked up again whenever it is gone (the map view is
  /// rebuilt every run).
  engine::Ref<engine::Text> prototype;

  /// Shows `damageString` at `pos`; returns the number's object (owned by the scene; it is
  /// destroyed by its own fade), or null after an error line when there is no template.
  engine::GameObject* GenerateNumber(engine::Vector2 pos, int fontSize, engine::Color color,
                                     const std::string& damageString);
  /// Size 30, white unless `color` is given.
  engine::GameObject* GenerateNumberByDamage(engine::Vector2 pos, const std::string& damage);
  engine::GameObject* GenerateNumberByDamage(engine::Vector2 pos, const std::string& damage,
                                             engine::Color color);
  /// The same with an integer shown in decimal.
  engine::GameObject* GenerateNumberByDamage(engine::Vector2 pos, int32_t damage);
  engine::GameObject* GenerateNumberByDamage(engine::Vector2 pos, int32_t damage,
                                             engine::Color color);

 private:
  friend class LazySingleton<BlendText>;
  BlendText() = default;
  /// The live template, refreshed from the map view when needed.
  engine::Text* Prototype();
};

}  // namespace dispeller
