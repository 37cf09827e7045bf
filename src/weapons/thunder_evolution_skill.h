#pragma once
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "weapons/thunder_skill.h"

namespace dispeller {

/// The evolved thunder: as the thunder, but the bolt is a copy of `PartObj` whose particle
/// effects (its direct children) take the colour `color`, and the fired skill is removed 3.5 s
/// after sending. Its slot recolours the volley shots and pairs them (gold, then violet).
///
/// Template "skill/1011s": `PartObj` is the bolt (an inactive child whose direct children carry
/// particle effects), `color` the first bolt's colour.
class ThunderEvolutionSkill : public ThunderSkill {
 public:
  static constexpr float kLifetime = 3.5f;

  engine::Ref<engine::GameObject> PartObj;
  /// The pending entries (one-shots).
  std::vector<ActiveHandle> funcKeys;
  /// Colour of the bolt's particles.
  engine::Color color = engine::Color::white();

  void Send(Unit* sponsor) override;
  void Dispose(bool disposing) override;
  using ThunderSkill::Dispose;
  void ChangePartColor(engine::Color newColor) override { color = newColor; }

  /// After `delay` s: shows a bolt coloured `boltColor`, plays "Skill_1011" and, 0.15 s later,
  /// hits the area.
  void SendAThunder(float delay, engine::Color boltColor);
};

}  // namespace dispeller
