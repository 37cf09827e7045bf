/*
 * Runs an enemy's life from table row to removal. `Init` finds the parts and attaches the
 * `MonsterMove`, and `InitInfo` then fills the properties and starts the chase; a flyer swaps that
 * chase for its own scheduler entry in `Fly`. Hits enter through `Attacked`, which either runs the
 * `AttackedAni` push or leads through `Dead` to loot and the death effect. Two flags steer all of
 * this: `isDisposed` is true while the monster is live, contrary to its name, and `isDeadly` is
 * true once it has left play. `Dispose(bool)` flips both, and later steps test them.
 */
#include "battlefield/monster.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "audio/audio_manager.h"
#include "battlefield/blend_text.h"
#include "battlefield/charactor.h"
#include "battlefield/monster_move.h"
#include "battlefield/monster_step.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/screen_projection.h"
#include "battlefield/weapon_hooks.h"
#include "data/calculate_center.h"
#include "data/game_config_manager.h"
#include "data/table_text.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/time_manager.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/part_lookup.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/random.h"
#include "platform/engine/sprite_animator.h"
#include "platform/engine/tween.h"
#include "profile/game_settings.h"
#include "profile/statistics.h"

namespace dispeller {
namespace {

constexpr const char* kMonsterTable = "monster";
constexpr const char* kHealthBarTemplate = "Prefabs/Item/BossHealthBar";
constexpr const char* kHealthBarName = "BossHealthBar(Clone)";


}  // namespace

Monster::Monster() = default;

Monster::~Monster() = default;

// Allocates on first use, so code that only reads tests `rare_` directly instead of calling this.
Monster::RareParts& Monster::Rare() {
  if (!rare_) rare_ = std::make_unique<RareParts>();
  return *rare_;
}

// Must run before `InitInfo`: without a `monsterMove`, `StartMove` silently does nothing. The hero
// may be null here when no scene or hero exists yet.
void Monster::Init() {
  engine::GameObject* object = gameObject();
  if (auto* icon = engine::ComponentAt<engine::Image>(object, "icon")) {
    image = icon->RefAs<engine::Image>();
    ImagePos = icon->gameObject()->rect.anchoredPosition;
    // The picture's own tint, starting off.
    icon->SetFlatTint(false);
  }
  if (auto* animator = object->GetComponentInChildren<engine::SpriteAnimator>(true))
    animator_ = animator->RefAs<engine::SpriteAnimator>();

  Unit* hero = nullptr;
  if (MySceneManager* scene = MySceneManager::Instance()) hero = scene->charactor.get();
  monsterMove = object->AddComponent<MonsterMove>();
  monsterMove->Init(this, hero);
}

// A missing row is logged and the monster still starts, with default properties. A cell that does
// not parse is logged and counts as 0, so one bad column does not stop the rest.
void Monster::InitInfo(const std::string& monsterKey, const std::string& objKey_) {
  GameConfigManager& config = GameConfigManager::Instance();
  const CsvTable& table = config.GetConfig(kMonsterTable);
  MonsterProp props;
  if (!table.HasKey(monsterKey)) {
    EasyLogger::LogError("怪物表中找不到：" + monsterKey);
  } else {
    auto cell = [&](const char* column) { return table.GetCell(monsterKey, column); };
    auto number = [&](const char* column) {
      std::string text = cell(column);
      if (auto value = TableText::ParseDecimal(text)) return *value;
      EasyLogger::LogError("怪物表数值错误：" + monsterKey + " " + column + " = " + text);
      return 0.0f;
    };
    auto integer = [&](const char* column) {
      std::string text = cell(column);
      if (auto value = TableText::ParseInt32(text)) return *value;
      EasyLogger::LogError("怪物表数值错误：" + monsterKey + " " + column + " = " + text);
      return int32_t{0};
    };
    props.Name = cell("Name");
    props.GenerateName = cell("Generate");
    props.Size = static_cast<float>(integer("Size"));
    props.SetBaseMaxHP(number("MaxHp"));
    // Read back after the base maximum is set, so the monster starts at full hit points.
    props.SetHP(props.MaxHP());
    props.MaterialRadius = number("RealRadius");
    props.Damage = integer("AD");
    props.AttackCD = number("AttackSpeed");
    props.SetBaseMoveSpeed(number("MoveSpeed"));
    props.ExpDrop = integer("ExpDrop");
  }
  InitInfo(monsterKey, objKey_, props);
}

void Monster::InitInfo(const std::string& monsterKey, const std::string& objKey_,
                       const MonsterProp& inputProps) {
  unitKey = monsterKey;
  objKey = objKey_;
  // Stored before the next two calls, which read size, name and hit points from it. `ApplySize`
  // must also precede the health bar, whose scale is derived from the object's.
  Props() = inputProps;
  ApplySize();
  ShowBossHealthBar();
  if (moving) StopMove();
  StartMove();
}

void Monster::ApplySize() {
  engine::GameObject* object = gameObject();
  // Size 150 gives scale 1.5, so the 130-unit square appears 195 units wide.
  const float scale = Size() / 100;
  object->rect.sizeDelta = {kDisplaySize, kDisplaySize};
  object->rect.localScale = {scale, scale, 1};
}

void Monster::Start() {
  ApplySize();
  ShowBossHealthBar();
}

void Monster::ShowBossHealthBar() {
  engine::GameObject* object = gameObject();
  engine::GameObject* bar = object->FindChild(kHealthBarName);
  if (!TableText::StartsWith(Props().GenerateName, "boss")) {
    if (bar) bar->SetActive(false);
    if (rare_) rare_->healthFill = {};
    return;
  }
  if (!bar) {
    bar = engine::Instantiate(kHealthBarTemplate, object);
    if (!bar) {
      EasyLogger::LogError(std::string("BOSS 血条无法创建：缺少模板 ") + kHealthBarTemplate);
      return;
    }
    bar->name = kHealthBarName;
  }
  bar->SetActive(true);
  // The boss is drawn scaled up; its bar keeps one size for every boss.
  const float scale = object->rect.localScale.x;
  // Cancels the parent's scale: at 1.5 the bar gets about 0.667, and the product is 1. A scale of
  // 0 is left alone to avoid dividing by it.
  if (scale > 0) bar->rect.localScale = {1 / scale, 1 / scale, 1};
  engine::GameObject* fill = bar->FindChild("bar");
  RareParts& rare = Rare();
  rare.healthFill = fill ? fill->ref() : engine::Ref<engine::GameObject>();
  // Taken only once, because `UpdateHealthBar` overwrites this width. Reading it again after
  // damage would take a shortened bar for the full one.
  if (fill && rare.healthFillWidth <= 0) rare.healthFillWidth = fill->rect.sizeDelta.x;
  UpdateHealthBar();
}

void Monster::UpdateHealthBar() {
  engine::GameObject* fill = rare_ ? rare_->healthFill.get() : nullptr;
  if (!fill) return;
  const float max = Props().MaxHP();
  // 30 of 120 hit points give 0.25, a quarter of the full width. Overkill leaves negative hit
  // points, which clamp to 0 and hide the fill.
  const float share = max > 0 ? std::clamp(Props().HP() / max, 0.0f, 1.0f) : 0.0f;
  fill->rect.sizeDelta.x = rare_->healthFillWidth * share;
  fill->SetActive(share > 0);
}

void Monster::Move(engine::Vector2 dirction) { Move(dirction, dirction.magnitude()); }

[[gnu::noinline]] void Monster::StartWalking() {
  // A flyer keeps its flying animation.
  if (!isFlying) PlayAnimation("monster_1");
  moving = true;
}

MonsterMove* Monster::Mover() const {
  return monsterMove && !monsterMove->IsDestroyed() ? monsterMove : nullptr;
}

void Monster::StartMove() {
  if (MonsterMove* move = Mover()) move->StartMove();
}

// `moving` is cleared even without a usable mover, so the flag cannot stay set after a stop.
void Monster::StopMove() {
  if (MonsterMove* move = Mover()) move->StopMove();
  moving = false;
}

void Monster::Fly(engine::Vector2 dir) {
  isFlying = true;
  StopMove();
  // Drops an earlier flight entry, so calling `Fly` twice does not step the monster twice per
  // frame.
  StopFly();
  RareParts& rare = Rare();
  rare.flyLastAttackTime = 0;
  if (ActiveManager* scheduler = ActiveManager::Instance()) {
    // The entry captures a reference rather than `this`, so a pass that comes after the monster is
    // gone finds null and returns.
    engine::Ref<Monster> self = RefAs<Monster>();
    rare.FlyFunc = {scheduler, scheduler->JoinPerFrame(
                                   [self, dir] {
                                     Monster* monster = self.get();
                                     if (!monster) return;
                                     MonsterMove* move = monster->Mover();
                                     MonsterMove::TryContactHit(
                                         monster, move ? move->charactor() : nullptr,
                                         monster->rare_->flyLastAttackTime);
                                     monster->Move(dir);
                                     // Comes last because it may dispose of the monster, which
                                     // also removes this very entry.
                                     monster->CheckOutScreen();
                                   },
                                   ActiveType::GetHurt)};
  }
  // A random point of the state's first second, so a pack does not flap in step. (The engine
  // has no colliders, so there is none to disable.)
  float offset = 0;
  // Dividing by the state's length turns seconds into a normalized offset: 0.5 s into a 2 s state
  // is 0.25. Without such a state the offset stays 0.
  if (engine::SpriteAnimator* animator = animator_.get()) {
    for (const engine::SpriteAnimationState& state : animator->states())
      if (state.name == "monster_move" && state.Length() > 0)
        offset = static_cast<float>(engine::Random::Range(0.0f, 1.0f) / state.Length());
  }
  PlayAnimation("monster_move", offset);
}

void Monster::StopFly() {
  if (rare_) rare_->FlyFunc.Remove();
}

void Monster::CheckOutScreen() {
  // A dying monster pushed off screen is left alone, so its death effect can finish and destroy
  // the object.
  if (isDeadly) return;
  std::optional<engine::Vector2> screen = MapObjectToScreen(gameObject());
  if (screen && IsBeyondScreen(*screen, side)) Dispose();
}

void Monster::Attacked(engine::Component* item, float attackLength) {
  if (isDeadly) return;
  const std::optional<SkillHit> skill = WeaponHooks::HitOf(item);
  if (!skill) return;
  engine::GameObject* object = gameObject();
  const engine::Vector2 position = object->rect.anchoredPosition;

  Props().SetHP(Props().HP() - static_cast<float>(skill->damage));
  UpdateHealthBar();
  if (GameSettings::Instance().damageNumbers)
    BlendText::Instance().GenerateNumberByDamage(position + engine::Vector2{0, Size() * 0.5f - 10},
                                                 skill->damage);
  // The previous hit routine must be stopped, or its end would clear the new flash early and
  // restart the chase in the middle of the new push.
  if (attackedAniCor.IsValid()) {
    StopCoroutine(attackedAniCor);
    attackedAniCor = {};
  }
  // Pushed away from the skill.
  const engine::Vector2 away = (skill->position - position).normalized();
  if (Props().HP() <= 0) {
    engine::Tweens::Kill(object, engine::TweenProperty::AnchoredPosition);
    // `away` points from the monster to the skill, hence the minus: with the monster at (0, 0) and
    // the skill at (100, 0) it is (1, 0), and the push ends at (-50, 0). The older position tween
    // is killed first so that the two do not compete.
    engine::Tweens::MoveAnchored(object, position - away * kDeathKnockBack, kKnockBackTime);
    Dead();
    return;
  }
  AudioManager::Instance().PlaySound("MonsterHit");
  attackedAniCor = StartCoroutine(AttackedAni(position - away * attackLength, isFlying));
}

// The chase is paused during the push, since its steps would also write the anchored position.
// Flyers pass `keepMoving` and keep both path and speed. The parameters are taken by value because
// the routine outlives the call.
engine::Routine Monster::AttackedAni(engine::Vector2 target, bool keepMoving) {
  if (!isBeFrozen) SetWhite(true, engine::Color::white());
  if (!keepMoving) {
    StopMove();
    engine::GameObject* object = gameObject();
    engine::Tweens::Kill(object, engine::TweenProperty::AnchoredPosition);
    engine::Tweens::MoveAnchored(object, target, kKnockBackTime);
  }
  co_await engine::WaitSeconds(kHitFlashTime);
  // Cleared before any return below, so a later hit does not try to stop a finished routine.
  attackedAniCor = {};
  // False here means the monster died or was removed during the wait; it must neither chase again
  // nor have its look changed.
  if (!isDisposed) co_return;
  // The frost flag is read again after the wait, because frost may have started meanwhile and its
  // tint must stay.
  if (!isBeFrozen) SetWhite(false, engine::Color::white());
  if (!keepMoving) StartMove();
}

// `Dispose(false)` comes first: it takes the monster out of play but keeps the object, whose
// position the loot needs and which the death effect still shows. It also sets `isDeadly`, which
// makes `BeFrozenAni` below stop the animation completely.
void Monster::Dead() {
  Dispose(false);
  Statistics::Instance().KillMonster += 1;
  DropLoot();
  if (isBeFrozen) {
    // Held still in its frost look until the frost ends, which starts the death effect.
    BeFrozenAni();
    return;
  }
  StartDeathEffect();
}

void Monster::DropLoot() {
  MySceneManager* scene = MySceneManager::Instance();
  if (!scene) {
    EasyLogger::LogError("怪物掉落失败：MySceneManager 不存在");
    return;
  }
  const engine::Vector2 position = gameObject()->rect.anchoredPosition;
  if (TableText::StartsWith(Props().GenerateName, "boss")) {
    scene->CreateAChest(position);
    // The integer range excludes its upper end, so the + 1 makes 6 coins possible.
    scene->CreateAPieceCoin(position, engine::Random::Range(kBossCoinsMin, kBossCoinsMax + 1));
  } else if (CalculateCenter::ProbabilityRandomResult(ChestProbabilly)) {
    scene->CreateAChest(position);
  } else {
    scene->CreateAExpPoint(position, Props().ExpDrop);
  }
}

// Reached from `Dead` and, for a frozen monster, from `CancelFrozenAni`. The flag makes a second
// call harmless, so the effect and the object's destruction are started once.
void Monster::StartDeathEffect() {
  if (deathEffectStarted_) return;
  deathEffectStarted_ = true;
  // As a routine of this component would: nothing for a destroyed one.
  if (IsDestroyed()) return;
  ShowDeathEffect();
  deathEndPending_ = true;
  // The scene manager is asked first to time the end; if there is none or it declines, the monster
  // waits on its own routine. Both use the same delay.
  MySceneManager* scene = MySceneManager::Instance();
  if (!scene || !scene->EndDeathEffectLater(*this, kDeathEffectTime))
    StartCoroutine(DeathEffectEnd());
}

void Monster::ShowDeathEffect() {
  SetWhite(false, engine::Color::white());
  engine::GameObject* object = gameObject();
  if (engine::Image* picture = image.get()) engine::Tweens::Fade(picture, 0, kPictureFadeTime);
  if (auto* picture = engine::ComponentAt<engine::Image>(object, "shadow"))
    engine::Tweens::Fade(picture, 0, kShadowFadeTime);
  AudioManager::Instance().PlaySound("MonsterDead");
  // Looked up only now: the effect's parts are built on first need, which for most monsters is
  // never.
  if (engine::GameObject* effect = engine::PartAt(object, "death")) {
    effect->SetActive(true);
    if (engine::GameObject* first = effect->GetChild(0))
      if (auto* particles = first->GetComponent<engine::ParticleSystem>()) particles->Play();
  }
}

engine::Routine Monster::DeathEffectEnd() {
  co_await engine::WaitSeconds(kDeathEffectTime);
  EndDeathEffect();
}

void Monster::EndDeathEffect() {
  deathEndPending_ = false;
  engine::GameObject* object = gameObject();
  if (!object) return;
  if (engine::GameObject* effect = object->FindChild("death")) effect->SetActive(false);
  engine::GameObject::Destroy(object);
}

// The flags change before anything is stopped, so code run from here on already sees the monster
// as out of play. A false `isDisposed` also keeps `OnDestroy` from removing it from the scene's
// list a second time.
void Monster::Dispose(bool dispose) {
  isDisposed = false;
  isDeadly = true;
  StopMove();
  StopFly();
  if (MySceneManager* scene = MySceneManager::Instance()) scene->RemoveMonster(this);
  if (dispose && gameObject() && !gameObject()->IsDestroyed())
    engine::GameObject::Destroy(gameObject());
}

void Monster::Dispose() { Dispose(true); }

void Monster::BeFrozenAni() {
  SetWhite(true, kFrostColor);
  SetAnimatorSpeed(isDeadly ? 0.0f : kFrozenAnimatorSpeed);
}

void Monster::CancelFrozenAni() {
  SetWhite(false, engine::Color::white());
  if (isDisposed) SetAnimatorSpeed(1);
  // This is the death effect that `Dead` put off. A live monster skips it and just gets its normal
  // speed back above.
  if (isDeadly && gameObject() && !gameObject()->IsDestroyed()) StartDeathEffect();
}

// The pointer leads into the object itself, so it is valid only as long as that object; ask again
// instead of keeping it.
engine::RectTransform* Monster::GetUiTransform() {
  engine::GameObject* object = gameObject();
  return object && !object->IsDestroyed() && !IsDestroyed() ? &object->rect : nullptr;
}

// Without an object the result is (0, 0), which a caller cannot tell from a monster at the origin.
engine::Vector2 Monster::GetCenterPosition() const {
  engine::GameObject* object = gameObject();
  return object ? object->rect.anchoredPosition : engine::Vector2{0, 0};
}

void Monster::OnDisable() { deathEndPending_ = false; }

void Monster::OnDestroy() {
  StopMove();
  StopFly();
  // Still true only when the object was destroyed without `Dispose`; the list entry then has to be
  // removed here.
  if (isDisposed)
    if (MySceneManager* scene = MySceneManager::Instance()) scene->RemoveMonster(this);
}

void Monster::SetWhite(bool on, engine::Color color) {
  if (engine::Image* picture = image.get()) {
    picture->SetFlatTint(on);
    picture->SetTintColor(color);
  }
}

void Monster::SetAnimatorSpeed(float speed) {
  if (engine::SpriteAnimator* animator = animator_.get()) animator->speed = speed;
}

void Monster::PlayAnimation(const std::string& state, float normalizedOffset) {
  engine::SpriteAnimator* animator = animator_.get();
  if (!animator) return;
  // The default of -1 means no offset was asked for; 0 is a real offset and takes the other
  // branch.
  if (normalizedOffset < 0)
    animator->Play(state);
  else
    animator->Play(state, normalizedOffset);
}

}  // namespace dispeller
