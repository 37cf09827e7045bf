#pragma once
#include <string>
#include <vector>

#include "frame/event_listener_handle.h"
#include "platform/engine/ref.h"
#include "weapons/skill.h"

namespace engine {
class ParticleSystem;
}

namespace dispeller {

/// The shield: adds its amount (`Damage` base + growth, no percentage) to the hero's damage
/// shield (`PlayerProperty::Shield`) for `Duration` seconds while its effect follows the hero.
/// It ends when the time is up or when the hero's shield breaks ("ShieldBroken"); its ending
/// takes its own amount back off the shield (never below 0) and leaves the effect on the hero
/// for 2 more seconds.
///
/// Template "skill/1015": `particles` lists the effect's particle systems.
class ShieldSkill : public Skill {
 public:
  /// Game seconds the effect stays on the hero after the ending.
  static constexpr float kFadeTime = 2;

  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  ActiveHandle funcKey;
  /// The "ShieldBroken" listener; empty when none is registered.
  EventListenerHandle EventActionKey;
  /// Game time of `Send`.
  float startTime = 0;

  void Send(Unit* sponsor) override;
  using Skill::Dispose;
  /// Sets `disposed`, stops listening, takes its amount back off the hero's shield and removes
  /// the tick; with `disposing` also destroys the object. The amount is taken away only once.
  void Dispose(bool disposing) override;

  /// Follow the hero; end when `Duration` has passed.
  void Tick();
  /// The listener: unless already ending, stops the particles and ends.
  void OnShieldBroken();

  /// A shield destroyed without its ending (the run's teardown) stops listening.
  void OnDestroy() override;

 private:
  /// `Dispose(false)`, then 2 s on the hero and `Dispose()`.
  void Ending();
  /// Whether the amount has been taken off the hero's shield.
  bool released_ = false;
  /// The 2 s on the hero after the ending.
  ActiveHandle fadeKey_;
};

}  // namespace dispeller
