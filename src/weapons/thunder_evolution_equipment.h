#pragma once
#include <optional>
#include <string>
#include <vector>

#include "frame/active_handle.h"
#include "platform/engine/math.h"
#include "weapons/equipment.h"

namespace dispeller {

/// Slot of the evolved thunder ("skill/1011s"): volleys 0.08 s apart in which every shot after
/// the first strikes in pairs. The first bolt of a cycle keeps the template's colour; each later
/// shot sends a gold bolt at once and a violet one 0.5 s later, so a cycle with projectile count
/// n drops 1 + 2 × (n − 1) bolts.
class ThunderEvolutionEquipment : public Equipment {
 public:
  /// Colour of a volley shot's first bolt, and of its follow-up 0.5 s later.
  static constexpr engine::Color kVolleyColor{0xE2 / 255.0f, 0xB8 / 255.0f, 0x19 / 255.0f, 1};
  static constexpr engine::Color kFollowUpColor{0x38 / 255.0f, 0x00 / 255.0f, 0xB0 / 255.0f, 1};
  /// Game seconds from a volley shot to its follow-up.
  static constexpr float kFollowUpDelay = 0.5f;

  ThunderEvolutionEquipment() { SkillKey = "1011s"; }

  void Remove() override;
  void OnDestroy() override;

 protected:
  float VolleySpacing() const override { return 0.08f; }
  void BeforeSend(Skill& fired) override;
  void ShootVolleyShot() override;

 private:
  /// Sends one bolt recoloured to `color`, when the slot still has a live hero.
  void SendColoured(engine::Color color);
  void RemoveFollowUps();

  std::optional<engine::Color> pendingColor_;
  /// The pending follow-up bolts (lane `Equipment`).
  std::vector<ActiveHandle> followUpKeys_;
};

}  // namespace dispeller
