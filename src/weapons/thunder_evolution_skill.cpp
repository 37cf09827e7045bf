#include "weapons/thunder_evolution_skill.h"

#include "audio/audio_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/particle_system.h"
#include "weapons/skill_part_helpers.h"

namespace dispeller {

void ThunderEvolutionSkill::Send(Unit* sponsor) {
  if (engine::GameObject* bolt = PartObj.get()) bolt->SetActive(false);
  funcKeys.clear();
  if (!PlaceOnTarget(sponsor)) return;
  SendAThunder(0, color);
  // The ending one-shot leaves the list as it runs: its own timing ends it, so the disposal must
  // not ask the scheduler to remove it a second time.
  const size_t ending = funcKeys.size();
  funcKeys.push_back(JoinOnce(
      [this, ending] {
        if (ending < funcKeys.size()) funcKeys[ending].Release();
        Dispose();
      },
      ActiveType::LateDo, kLifetime));
}

void ThunderEvolutionSkill::SendAThunder(float delay, engine::Color boltColor) {
  funcKeys.push_back(JoinOnce(
      [this, boltColor] {
        engine::GameObject* self = gameObject();
        // The copy is made inactive: its effects take the colour before they start.
        CopyPart(*this, PartObj.get(), self, [boltColor](engine::GameObject& bolt) {
          for (const auto& child : bolt.children())
            if (auto* effect = child->GetComponent<engine::ParticleSystem>())
              effect->startColor = boltColor;
        });
        AudioManager::Instance().PlaySound("Skill_1011");
        funcKeys.push_back(JoinOnce([this] { StrikeArea(); }, ActiveType::Skill, kStrikeDelay));
      },
      ActiveType::Skill, delay));
}

void ThunderEvolutionSkill::Dispose(bool disposing) {
  for (ActiveHandle& entry : funcKeys) entry.Remove();  // in joining order
  funcKeys.clear();
  ThunderSkill::Dispose(disposing);
}

}  // namespace dispeller
