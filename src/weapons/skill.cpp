#include "weapons/skill.h"

#include "battlefield/screen_projection.h"
#include "battlefield/unit.h"
#include "frame/active_manager.h"
#include "platform/engine/game_object.h"

namespace dispeller {

Skill::~Skill() = default;

void Skill::ChangePartColor(engine::Color) {}

void Skill::InitSkill(const std::string& key, std::shared_ptr<SkillProp> props) {
  skillKey = key;
  Props = std::move(props);
  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) return;
  if (!checkFunc.empty()) scheduler->RemoveActive(checkFunc);
  engine::Ref<Skill> self = RefAs<Skill>();
  auto entryKey = std::make_shared<std::string>();
  checkFunc = scheduler->JoinPerFrame(
      [self, entryKey] {
        Skill* skill = self.get();
        if (!skill) {
          if (ActiveManager* s = ActiveManager::Instance()) s->RemoveActive(*entryKey);
          return;
        }
        if (skill->isCheckingOutScreen) skill->CheckOutScreen();
      },
      ActiveType::Attacked);
  *entryKey = checkFunc;
}

void Skill::Dispose() {
  disposed = true;
  Dispose(true);
}

void Skill::Dispose(bool disposing) {
  if (!checkFunc.empty()) {
    if (ActiveManager* scheduler = ActiveManager::Instance()) scheduler->RemoveActive(checkFunc);
    checkFunc.clear();
  }
  if (disposing && gameObject() && !gameObject()->IsDestroyed())
    engine::GameObject::Destroy(gameObject());
}

void Skill::OnInvesible() { Dispose(); }

void Skill::CheckOutScreen() {
  if (disposed) return;
  std::optional<engine::Vector2> screen = MapObjectToScreen(gameObject());
  if (!screen || !IsBeyondScreen(*screen, side)) return;
  if (!checkFunc.empty()) {
    if (ActiveManager* scheduler = ActiveManager::Instance()) scheduler->RemoveActive(checkFunc);
    checkFunc.clear();
  }
  disposed = true;
  OnInvesible();
}

engine::Vector2 Skill::Position() const {
  engine::GameObject* object = gameObject();
  return object ? object->rect.anchoredPosition : engine::Vector2{0, 0};
}

void Skill::OnDestroy() {
  // The off-screen entry must not outlive the object it checks.
  if (!checkFunc.empty()) {
    if (ActiveManager* scheduler = ActiveManager::Instance()) scheduler->RemoveActive(checkFunc);
    checkFunc.clear();
  }
}

}  // namespace dispeller
