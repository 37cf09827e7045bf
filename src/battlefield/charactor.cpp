/*
 * Runs the hero: table values, movement and animation, pickups, regeneration, contact hits, death
 * and rebirth. `Init` binds the object's parts and enters the per-frame passes in the scheduler;
 * `InitInfo` comes after it, because it sizes and draws on the bound images. Hits arrive through
 * the "GetHurt" event, wear down the shield and then the health, and at zero health `nearlyDead`
 * chooses between a rebirth and the final death. A fall that can be undone puts the passes to
 * sleep so that `Rebirth` can wake them, while the final death removes them.
 */
#include "battlefield/charactor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "audio/audio_manager.h"
#include "battlefield/blend_text.h"
#include "battlefield/drop_item_type.h"
#include "battlefield/gaming_data_manager.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/player_property.h"
#include "battlefield/projectile_motion.h"
#include "battlefield/weapon_hooks.h"
#include "data/game_config_manager.h"
#include "data/table_text.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/part_lookup.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/resources.h"
#include "platform/engine/tween.h"
#include "view/ui_manager.h"
#include "view/view_ani_type.h"

namespace dispeller {
namespace {

// Pickups carry their content in their object name: "ExpPoint#E=25" is worth 25 experience, and
// the number after the other two prefixes is the type of the drop item or chest. Whatever names
// the pickups must keep to these prefixes.
constexpr std::string_view kExpPrefix = "ExpPoint#E=";
constexpr std::string_view kDropItemPrefix = "DropItem_";
constexpr std::string_view kChestPrefix = "Chest_";
constexpr const char* kChestView = "OpenChestView";
constexpr int kChestViewOrder = 30;
constexpr int kNumberFontSize = 30;
constexpr engine::Color kHealColor{0, 1, 0, 1};

/// The hero of the running level: the newest one made.
engine::Ref<Charactor>& CurrentHero() {
  static engine::Ref<Charactor> current;
  return current;
}

// May be null, so each caller checks it before joining an entry.
ActiveManager* Scheduler() { return ActiveManager::Instance(); }

/// The integer written after `prefix` in a pickup's name; empty when the name has another form.
std::optional<int32_t> NameNumber(std::string_view name, std::string_view prefix) {
  if (!TableText::StartsWith(name, prefix)) return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  // The first character must be a digit, so a sign or a space after the prefix counts as another
  // form: "DropItem_2" gives 2, "DropItem_-2" gives nothing.
  if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.front())))
    return std::nullopt;
  return TableText::ParseInt32(digits);
}

engine::Vector2 PositionOf(const engine::GameObject& object) {
  return object.rect.anchoredPosition;
}

/// Erases every handle to `object` (and every empty handle) from `list`.
void EraseFrom(std::vector<engine::Ref<engine::GameObject>>& list,
               const engine::GameObject* object) {
  std::erase_if(list, [object](const engine::Ref<engine::GameObject>& item) {
    engine::GameObject* live = item.get();
    return !live || live == object;
  });
}

/// The hit-point change of a regeneration tick as shown: one decimal, shortest form.
std::string OneDecimal(float value) {
  // Rounds on the tenfold value: 2.34 becomes 23.4, then 23, and is shown as 2.3.
  return EasyLogger::FloatText(std::round(value * 10.0f) / 10.0f);
}

// A cell that is not a decimal number is logged and counts as 0, so one bad cell does not stop the
// hero from loading.
float TableFloat(const std::string& key, const char* column) {
  std::string cell = GameConfigManager::Instance().GetConfigValue("charactor", key, column);
  if (auto value = TableText::ParseDecimal(cell)) return *value;
  EasyLogger::LogError(std::string("英雄表格数值错误：") + key + " " + column + " = " + cell);
  return 0;
}

// Works like `TableFloat`; an unreadable cell counts as false.
bool TableBool(const std::string& key, const char* column) {
  std::string cell = GameConfigManager::Instance().GetConfigValue("charactor", key, column);
  if (auto value = TableText::ParseBool(cell)) return *value;
  EasyLogger::LogError(std::string("英雄表格数值错误：") + key + " " + column + " = " + cell);
  return false;
}

}  // namespace

Charactor::Charactor() = default;

Charactor::~Charactor() = default;

void Charactor::Init() {
  engine::GameObject* object = gameObject();
  if (!object) return;

  image = engine::ComponentRefAt<engine::Image>(object, "icon");
  shadow = engine::ComponentRefAt<engine::Image>(object, "shadow");
  LevelUpPart = engine::ComponentRefAt<engine::ParticleSystem>(object, "LevelUpPart");
  engine::GameObject* bar = engine::PartAt(object, "HealthBar(Clone)");
  if (bar && bar->childCount() > 0) {
    engine::GameObject* fill = bar->GetChild(0);
    healthBarRT = fill->ref();
    if (auto* fillImage = fill->GetComponent<engine::Image>())
      healthBar = fillImage->RefAs<engine::Image>();
    // The width found here is what `SetHealthBar` later treats as full health, so the bar must
    // still have its full length when `Init` runs.
    healthBarMaxLength = fill->Size().x;
  } else if (bar) {
    EasyLogger::LogError("英雄缺少部件：HealthBar(Clone) 没有血条");
  }

  // Each hero image carries its own tint; the hit flash switches it on.
  if (image) SetWhite(false);

  // The magnet's reset is a scheduler entry, which the end of a run drops: a run that ended
  // within a magnet's second would hand its fiftyfold reach to the next one.
  PlayerProperty::Instance().MagnentBuff = 1;

  // The scheduler and the event listener may outlive the hero. Their closures therefore hold this
  // handle instead of `this` and do nothing once it comes back null.
  auto self = RefAs<Charactor>();
  if (ActiveManager* scheduler = Scheduler()) {
    // Wraps a member function as a scheduler entry, so the four passes below share one check for a
    // hero that is gone.
    auto entry = [self](void (Charactor::*pass)()) {
      return [self, pass] {
        if (Charactor* hero = self.get()) (hero->*pass)();
      };
    };
    expFunc = {scheduler, scheduler->JoinPerFrame(entry(&Charactor::ExpPointPass), ActiveType::Pick)};
    dropItemFunc = {scheduler,
                    scheduler->JoinPerFrame(entry(&Charactor::DropItemPass), ActiveType::Pick)};
    chestFunc = {scheduler, scheduler->JoinPerFrame(entry(&Charactor::ChestPass), ActiveType::Pick)};
    // Starting from the present time makes the first regeneration wait a full period.
    lastAbilityTime = TimeManager::time;
    haFunc = {scheduler,
              scheduler->JoinPerFrame(entry(&Charactor::AbilityPass), ActiveType::Charactor)};
  } else {
    EasyLogger::LogError("英雄无法加入行动调度器：调度器不存在");
    lastAbilityTime = TimeManager::time;
  }

  getHurtListener.Listen("GetHurt", [self](const ParamArgs& args) {
    Charactor* hero = self.get();
    // A fallen hero takes no contact hits. The test stands here and not in `Attacked`, so a direct
    // caller of `Attacked` has to make it itself.
    if (!hero || hero->isDeadly) return;
    hero->Attacked(ParamArg<Monster*>(args, 0, nullptr, "GetHurt"), kContactKnockBack);
  });

  // The newest hero replaces the one before it, and `Current` returns this one from now on.
  CurrentHero() = RefAs<Charactor>();
}

// Fills the stats from the hero's row, resets the run's counters and sets the starting look. An
// unknown key is logged but does not end the method.
void Charactor::InitInfo(const std::string& charactorKey, const std::string&) {
  unitKey = charactorKey;
  CharactorProp& props = Props();
  GameConfigManager& tables = GameConfigManager::Instance();
  if (!tables.GetConfig("charactor").HasKey(charactorKey))
    EasyLogger::LogError("英雄表格中没有这个英雄：" + charactorKey);

  props.Name = tables.GetConfigValue("charactor", charactorKey, "Name");
  SetSize(std::round(TableFloat(charactorKey, "Size")));
  props.SetBaseMaxHP(std::round(TableFloat(charactorKey, "MaxHp")));
  props.SetBaseHealAbility(TableFloat(charactorKey, "HealAbility"));
  props.CDDown = TableFloat(charactorKey, "CD");
  props.AttackRangeBonus = TableFloat(charactorKey, "AttackRange");
  KeepTime = TableFloat(charactorKey, "KeepTime");
  Copy = TableBool(charactorKey, "Copy");
  props.SetBaseMoveSpeed(TableFloat(charactorKey, "MoveSpeed"));
  CollectRange = TableFloat(charactorKey, "CollectRange");
  props.LuckyValue = static_cast<int32_t>(std::round(TableFloat(charactorKey, "LuckyValue")));
  Revieve = TableBool(charactorKey, "Revieve");

  props.Experence = props.ExperenceBonus = 0;
  CoinBuff = Coin = 0;
  // Has to follow the base maximum set above, since the hero starts with its health at that
  // maximum.
  props.SetHP(props.MaxHP());
  Level = 1;

  // Points left, in keeping with `FaceLeft` being set to true at the end, so a hero that has not
  // moved yet has a usable direction.
  MoveDirction = {-1, 0};
  ShootCenterOffset = {0, 50};

  // Reads a list of picture names parted by '/': for hero "h", the cell "a/b" loads
  // "character/h/a" and "character/h/b". A picture that fails to load is left out and the later
  // frames move up. An empty cell leaves the list empty, which `ShowFrame` and `AnimationPass`
  // both accept.
  auto loadSprites = [&](const char* column, std::vector<std::shared_ptr<engine::Sprite>>& out) {
    out.clear();
    std::string names = tables.GetConfigValue("charactor_res", charactorKey, column);
    if (TableText::Trim(names).empty()) {
      EasyLogger::LogError(std::string("英雄没有动画帧：") + charactorKey + " " + column);
      return;
    }
    for (std::string_view name : TableText::Split(names, '/')) {
      auto sprite = engine::Resources::LoadSprite("character/" + charactorKey + "/" +
                                                  std::string(TableText::Trim(name)));
      if (sprite) out.push_back(std::move(sprite));
    }
  };
  loadSprites("Pics_Walk", walkSprites);
  loadSprites("Pics_Stand", standSprites);

  float size = Size();
  if (image) image->gameObject()->rect.sizeDelta = {size, size};
  if (engine::GameObject* object = gameObject()) object->rect.sizeDelta = {size, size};
  if (shadow) shadow->gameObject()->rect.anchoredPosition = {0, 50};
  // Serves as a fallback: `PlayStand` replaces it with the first standing frame, but when there
  // are no standing sprites this walking frame stays visible.
  ShowFrame(walkSprites, 0);
  PlayStand();
  SelfState = State::Idel;
  FaceLeft = true;
}

// ---- Movement and animation ----

void Charactor::Move(engine::Vector2 dirction) {
  // The animation changes over only on the first call after standing, so calling this every frame
  // while the stick is held does not restart the walk.
  if (SelfState == State::Idel) {
    StopPlayStand();
    PlayMove();
  }
  // A centred stick gives no direction: the hero keeps its heading and last direction.
  engine::Vector2 unit = dirction.normalized();
  if (!isDeadly && !(unit == engine::Vector2{0, 0})) {
    // The unit vector goes on, not the raw input, so how far the stick is pushed makes no
    // difference: (3, 4) and (6, 8) both give (0.6, 0.8).
    Unit::Move(unit);
    MoveDirction = unit;
    if (image) {
      // The pictures face left as drawn, and half a turn about the vertical axis makes them face
      // right. A purely vertical direction has x = 0 and counts as right.
      image->gameObject()->rect.localEulerAngles =
          dirction.x < 0 ? engine::Vector3{0, 0, 0} : engine::Vector3{0, 180, 0};
    }
    FaceLeft = dirction.x < 0;
  }
  SelfState = State::Moving;
}

// Mirrors the change in `Move`. The walk must stop before the standing animation starts, because
// both use `frameIndex_` and `lastFrameTime_`.
void Charactor::StopMove() {
  SelfState = State::Idel;
  StopPlayMove();
  PlayStand();
}

void Charactor::ShowFrame(const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
                          size_t index) {
  // An index beyond the list, and so any index into an empty list, leaves the current picture as
  // it is.
  if (image && index < sprites.size()) image->sprite = sprites[index];
}

// One step of either animation, called every frame by the entry of `PlayMove` or `PlayStand`. It
// shows the frame at the counter and then moves the counter on, wrapping at the end: with three
// sprites the steps show 0, 1, 2, 0. Time is read from the game clock, so while that stands still
// the frame does too.
void Charactor::AnimationPass(const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
                              float period) {
  if (sprites.empty()) return;
  if (TimeManager::time - lastFrameTime_ <= period) return;
  // The counter starts at frame 0, which is already shown: it stays for two periods at first.
  if (frameIndex_ >= sprites.size()) frameIndex_ = 0;
  ShowFrame(sprites, frameIndex_);
  frameIndex_ = (frameIndex_ + 1) % sprites.size();
  lastFrameTime_ = TimeManager::time;
}

void Charactor::PlayMove() {
  // Takes out an earlier walk entry first. Otherwise a second call would leave two entries
  // advancing the same frame counter.
  StopPlayMove();
  ShowFrame(walkSprites, 0);
  frameIndex_ = 0;
  lastFrameTime_ = TimeManager::time;
  if (ActiveManager* scheduler = Scheduler()) {
    moveFunc = {scheduler, scheduler->JoinPerFrame(
                               [self = RefAs<Charactor>()] {
                                 if (Charactor* hero = self.get())
                                   hero->AnimationPass(hero->walkSprites,
                                                       hero->walkAnimationUpdateTime);
                               },
                               ActiveType::Charactor)};
  }
  walkSound.Play("CharactorWalk", true);
  // Has to be set after `StopPlayMove`, which clears it.
  isMoving = true;
}

void Charactor::StopPlayMove() {
  isMoving = false;
  // Forgets a paused walk sound, so that `ResumeWalkSound` does not bring it back after the walk
  // has ended.
  isPauseSound = false;
  moveFunc.Remove();
  walkSound.Stop();
}

void Charactor::PlayStand() {
  StopPlayStand();
  ShowFrame(standSprites, 0);
  frameIndex_ = 0;
  lastFrameTime_ = TimeManager::time;
  if (ActiveManager* scheduler = Scheduler()) {
    standFunc = {scheduler, scheduler->JoinPerFrame(
                                [self = RefAs<Charactor>()] {
                                  if (Charactor* hero = self.get())
                                    hero->AnimationPass(hero->standSprites,
                                                        hero->standAnimationUpdateTime);
                                },
                                ActiveType::Charactor)};
  }
}

void Charactor::StopPlayStand() { standFunc.Remove(); }

void Charactor::PauseWalkSound() {
  // Only a sound that is really playing is noted as paused; for a standing hero the later resume
  // then has nothing to do.
  if (!walkSound.IsPlaying()) return;
  walkSound.Stop();
  isPauseSound = true;
}

void Charactor::ResumeWalkSound() {
  if (!isPauseSound) return;
  isPauseSound = false;
  // Starts the sound afresh, since pausing stopped it, and only if the hero is still walking and
  // nothing has started it in the meantime.
  if (isMoving && !walkSound.IsPlaying()) walkSound.Play("CharactorWalk", true);
}

// ---- Pickups ----

engine::Vector2 Charactor::PickCenter() const {
  // Pickups fly to this point and are measured against it: a hero at (100, 200) with the offset
  // (0, 50) collects around (100, 250).
  engine::GameObject* object = gameObject();
  return (object ? PositionOf(*object) : engine::Vector2{}) + ShootCenterOffset;
}

// Sets numbers 10 units below the top edge of a picture centred on the hero's position: a size of
// 120 gives 60 - 10 = 50 units above it.
engine::Vector2 Charactor::NumberPosition() const {
  engine::GameObject* object = gameObject();
  return (object ? PositionOf(*object) : engine::Vector2{}) +
         engine::Vector2{0, Size() * 0.5f - 10};
}

namespace {

/// Step 1 of a pickup routine: false when a flying pickup has gone (it leaves the list and the
/// routine ends for this pass); otherwise the pickups within collection reach go to `marked`.
bool MarkArrived(std::vector<engine::Ref<engine::GameObject>>& flying,
                 std::vector<engine::Ref<engine::GameObject>>& marked, engine::Vector2 center) {
  marked.clear();
  for (size_t i = 0; i < flying.size(); ++i) {
    engine::GameObject* item = flying[i].get();
    if (!item) {
      // Erasing shifts the entries behind it, so the scan ends here instead of going on. Each pass
      // drops at most one such entry, and whatever was already marked is thrown away by the
      // `clear` at the next call.
      flying.erase(flying.begin() + static_cast<std::ptrdiff_t>(i));
      return false;
    }
    if (engine::Vector2::Distance(PositionOf(*item), center) < Charactor::kCollectDistance)
      marked.push_back(flying[i]);
  }
  return true;
}

/// Step 3: the lying pickups within `radius` of `center` start flying to the hero.
void Attract(std::vector<engine::Ref<engine::GameObject>>& lying,
             std::vector<engine::Ref<engine::GameObject>>& flying,
             std::vector<engine::Ref<engine::GameObject>>& scratch, engine::Vector2 center,
             float radius, Charactor& hero) {
  scratch.clear();
  for (const auto& handle : lying) {
    engine::GameObject* item = handle.get();
    if (!item || engine::Vector2::Distance(PositionOf(*item), center) >= radius) continue;
    // The handle joins the flying list at once but leaves `lying` only after the loop, because
    // erasing from the list being walked would break the iteration.
    flying.push_back(handle);
    auto* motion = item->AddComponent<SkillMovement>();
    motion->MovementType = SkillMovementType::ToObject;
    motion->BaseMoveSpeed = Charactor::kPickupFlySpeed;
    // The flight follows the hero's object and not a fixed point, with the same offset as
    // `PickCenter`, so it ends where `MarkArrived` measures.
    motion->TargetTransform = hero.gameObject()->ref();
    motion->TargetOffset = hero.ShootCenterOffset;
    motion->StartMovement();
    scratch.push_back(handle);
  }
  // When nothing was attracted, the list stays untouched, and entries already gone wait there for
  // a later call that does attract something.
  if (scratch.empty()) return;
  // One pass over the lying pickups rather than one per attracted pickup (a kill wave attracts
  // thousands at once): it takes what erasing them one by one takes, the attracted pickups and
  // every entry already gone, and keeps the others in their order.
  static thread_local std::vector<const engine::GameObject*> attracted;
  attracted.clear();
  for (const auto& handle : scratch)
    if (const engine::GameObject* item = handle.get()) attracted.push_back(item);
  // The binary search below needs sorted pointers.
  std::sort(attracted.begin(), attracted.end());
  std::erase_if(lying, [](const engine::Ref<engine::GameObject>& entry) {
    const engine::GameObject* live = entry.get();
    return !live || std::binary_search(attracted.begin(), attracted.end(), live);
  });
}

}  // namespace

// Steps in order: find the arrived points, credit and destroy them, then attract new ones. A newly
// attracted point is therefore not credited before the next pass.
void Charactor::ExpPointPass() {
  engine::Vector2 center = PickCenter();
  if (!MarkArrived(flyingExpPoints, RemovingExpPoints, center)) return;

  // Walks the separate list of marked handles, which makes it possible to erase from
  // `flyingExpPoints` inside the loop.
  for (const auto& handle : RemovingExpPoints) {
    engine::GameObject* item = handle.get();
    if (!item) continue;
    if (auto amount = NameNumber(item->name, kExpPrefix))
      GamingDataManager::Instance().AddExperence(*amount);
    else
      EasyLogger::LogError("经验点名称无法解析：" + item->name);
    AudioManager::Instance().PlaySound("GetDropItem");
    EraseFrom(flyingExpPoints, item);
    engine::GameObject::Destroy(item);
  }
  RemovingExpPoints.clear();

  MySceneManager* scene = MySceneManager::Instance();
  if (!scene) return;
  const GamingDataManager& data = GamingDataManager::Instance();
  // `Magnent` is a percentage on top of the base radius: 100 doubles it. The magnet's buff then
  // multiplies the result, and 1 means no buff.
  float radius = (1 + data.Magnent() / 100) * kPickupRadius * data.MagnentBuff();
  Attract(scene->expPoints, flyingExpPoints, RemovingMapExpPoints, center, radius, *this);
  RemovingMapExpPoints.clear();
}

// Follows the same three steps as `ExpPointPass`, with `CollectDropItem` applying the effect
// before the object is destroyed.
void Charactor::DropItemPass() {
  engine::Vector2 center = PickCenter();
  if (!MarkArrived(flyingDropItems, RemovingDropItems, center)) return;

  for (const auto& handle : RemovingDropItems) {
    engine::GameObject* item = handle.get();
    if (!item) continue;
    CollectDropItem(item);
    EraseFrom(flyingDropItems, item);
    engine::GameObject::Destroy(item);
  }
  RemovingDropItems.clear();

  MySceneManager* scene = MySceneManager::Instance();
  if (!scene) return;
  // Leaves out `MagnentBuff`: a magnet widens the reach for experience points but not for drop
  // items.
  float radius = (1 + GamingDataManager::Instance().Magnent() / 100) * kPickupRadius;
  Attract(scene->dropItems, flyingDropItems, RemovingMapDropItems, center, radius, *this);
  RemovingMapDropItems.clear();
}

void Charactor::CollectDropItem(engine::GameObject* item) {
  std::optional<int32_t> type = NameNumber(item->name, kDropItemPrefix);
  AudioManager::Instance().PlaySound("GetDropItem");
  switch (static_cast<DropItemType>(type.value_or(0))) {
    case DropItemType::Healthy:
      EasyLogger::Log("得到回血");
      HPAdd(kDropItemHeal);
      break;
    case DropItemType::Gold:
      EasyLogger::Log("得到金币");
      GamingDataManager::Instance().AddGold(kDropItemGold);
      break;
    case DropItemType::MagnentBuff:
      EasyLogger::Log("得到磁铁");
      // Kept in the shared run stats, where `ExpPointPass` picks it up through
      // `GamingDataManager`. The one-shot below sets it back to 1.
      PlayerProperty::Instance().MagnentBuff = kMagnentBuffValue;
      if (ActiveManager* scheduler = Scheduler()) {
        scheduler->JoinOneShot([] { PlayerProperty::Instance().MagnentBuff = 1; },
                               ActiveType::LateDo, kMagnentBuffTime);
      } else {
        // Without a scheduler nothing could end the buff later, so it is taken back at once.
        PlayerProperty::Instance().MagnentBuff = 1;
      }
      break;
    default:
      EasyLogger::LogError("掉落道具名称无法解析：" + item->name);
      break;
  }
}

// Opens at most one chest per pass: the first in the list within reach, not the nearest. The
// distance is taken from the hero's own position, without the offset that `PickCenter` adds.
void Charactor::ChestPass() {
  MySceneManager* scene = MySceneManager::Instance();
  engine::GameObject* object = gameObject();
  if (!scene || !object) return;
  engine::Vector2 position = PositionOf(*object);
  float reach = Props().MaterialRadius + kChestReachExtra;
  engine::GameObject* chest = nullptr;
  for (const auto& handle : scene->chests) {
    engine::GameObject* candidate = handle.get();
    if (candidate && engine::Vector2::Distance(PositionOf(*candidate), position) < reach) {
      chest = candidate;
      break;
    }
  }
  if (!chest) return;

  // The clock stops under the view's own name before the view opens, and the failure branch below
  // resumes it under that same name.
  TimeManager::Instance().Pause(kChestView);
  std::optional<int32_t> type = NameNumber(chest->name, kChestPrefix);
  if (!type) EasyLogger::LogError("宝箱名称无法解析：" + chest->name);
  BaseView* view = UIManager::Instance().OpenViewAni(kChestView, kChestViewOrder,
                                                     ViewAniType::ChainDown, {type.value_or(0)});
  if (!view) {
    // Only the chest view resumes the clock; without it the run would stay frozen.
    EasyLogger::LogError(std::string("宝箱界面无法打开，游戏继续：") + kChestView);
    TimeManager::Instance().Resume(kChestView);
  }
  EraseFrom(scene->chests, chest);
  engine::GameObject::Destroy(chest);
}

// ---- Regeneration and health ----

void Charactor::AbilityPass() {
  CharactorProp& props = Props();
  if (TimeManager::time - lastAbilityTime > kRegenerationPeriod) {
    float before = props.HP();
    props.SetHP(before + GamingDataManager::Instance().HA());
    // Measured after the change, so the number shows what was really gained. A hero whose health
    // did not move gets no number.
    float change = props.HP() - before;
    if (change != 0)
      BlendText::Instance().GenerateNumber(NumberPosition(), kNumberFontSize, kHealColor,
                                           OneDecimal(change));
    lastAbilityTime = TimeManager::time;
  }
  // The test for a positive maximum avoids a division by zero; the bar is then empty.
  SetHealthBar(props.MaxHP() > 0 ? props.HP() / props.MaxHP() : 0);
}

// Shows the amount passed in, whereas regeneration shows the measured change.
void Charactor::HPAdd(int healthAdd) {
  Props().SetHP(Props().HP() + static_cast<float>(healthAdd));
  BlendText::Instance().GenerateNumber(NumberPosition(), kNumberFontSize, kHealColor,
                                       std::to_string(healthAdd));
}

void Charactor::SetHealthBar(float progress) {
  engine::GameObject* bar = healthBarRT.get();
  if (!bar) return;
  // With a full length of 200 and a progress of 0.25 the target is 50; if the bar now measures 80,
  // the size delta drops by 30.
  float width = healthBarMaxLength * progress;
  // Only the width changes: the size delta takes up the difference to the current width.
  bar->rect.sizeDelta.x += width - bar->Size().x;
}

// ---- Contact hits ----

void Charactor::Attacked(engine::Component* item, float) {
  // A null component fails this cast as well, so a "GetHurt" event without a monster has no
  // effect.
  auto* monster = dynamic_cast<Monster*>(item);
  if (!monster) return;

  PlayerProperty& stats = PlayerProperty::Instance();
  // Armour is subtracted directly, and a hit always costs at least 1: damage 30 against armour 5
  // leaves 25, damage 5 against armour 10 leaves 1.
  int32_t damage = monster->Props().Damage - GamingDataManager::Instance().Armor();
  if (damage < 2) damage = 1;

  // Kept because the subtraction below changes the shield, while the health loss depends on what
  // it held before the hit.
  float shieldBefore = stats.Shield;
  if (stats.Shield > 0) stats.Shield -= static_cast<float>(damage);
  if (stats.Shield <= 0) GamingEventManager::Instance().SendEvent("ShieldBroken");
  // A shield that holds takes the whole hit: no sound, no number, no flash and no loss of health.
  if (stats.Shield > 0) return;

  // Keeps a crowd of monsters from stacking the sound: it plays again only after its callback has
  // set the flag back.
  if (isHurtSoundOver) {
    isHurtSoundOver = false;
    AudioManager::Instance().PlaySound("CharactorGetHurt", [self = RefAs<Charactor>()] {
      if (Charactor* hero = self.get()) hero->isHurtSoundOver = true;
    });
  }

  // The shield's remainder still counts: 25 damage against a shield of 10 costs 15 health. Without
  // a shield the full 25 go through.
  float loss =
      shieldBefore > 0 ? static_cast<float>(damage) - shieldBefore : static_cast<float>(damage);
  Props().SetHP(Props().HP() - loss);
  // The subtraction can leave the shield below zero, -15 in that example; storing 0 clears the
  // remainder from the shared stats.
  stats.Shield = 0;

  BlendText::Instance().GenerateNumberByDamage(NumberPosition(), damage, engine::Color::red());

  if (Props().HP() <= 0) {
    nearlyDead();
    return;
  }

  // Cancels the timer of an earlier flash, which would otherwise switch the new one off too soon.
  colorFunc.Remove();
  SetWhite(true);
  if (image) image->SetTintColor(engine::Color::red());
  if (ActiveManager* scheduler = Scheduler()) {
    colorFunc = {scheduler, scheduler->JoinOneShot(
                                [self = RefAs<Charactor>()] {
                                  Charactor* hero = self.get();
                                  if (!hero) return;
                                  hero->colorFunc.Release();  // this entry ends by its timing
                                  hero->SetWhite(false);
                                },
                                ActiveType::Attacked, kHitFlashTime)};
  }
}

void Charactor::SetWhite(bool on) {
  engine::Image* picture = image.get();
  if (!picture) return;
  picture->SetFlatTint(on);
  // Switching off also clears the red left by a hit, so the picture returns to its own colours.
  if (!on) picture->SetTintColor(engine::Color::white());
}

// ---- Death chain ----

void Charactor::nearlyDead() {
  // The pass that redraws the bar sleeps or is removed in every branch below, so the bar has to be
  // emptied here.
  SetHealthBar(0);
  // The free chances go first and raise the hero after a delay. The second kind only lays it down
  // and reports "GameOver" with an extra true, without scheduling a `Rebirth`. With neither left
  // the death is final.
  if (RebirthChance > 0) {
    --RebirthChance;
    LateRebirth();
  } else if (ADRebirthChance > 0) {
    --ADRebirthChance;
    FakeDead();
    GamingEventManager::Instance().SendEvent("GameOver", {false, true});
  } else {
    Dead();
  }
}

void Charactor::StartFades() {
  if (engine::Image* picture = image.get()) engine::Tweens::Fade(picture, 0, kPictureFadeTime);
  if (engine::Image* under = shadow.get()) engine::Tweens::Fade(under, 0, kShadowFadeTime);
}

void Charactor::StopFades() {
  if (engine::Image* picture = image.get())
    engine::Tweens::Kill(picture->gameObject(), engine::TweenProperty::Alpha);
  if (engine::Image* under = shadow.get())
    engine::Tweens::Kill(under->gameObject(), engine::TweenProperty::Alpha);
}

// Lays the hero down in a way that can be undone: it stays in the scene under a rebirth sign,
// fades out, and its passes sleep instead of being removed, so the same handles can be woken.
void Charactor::FakeDead() {
  isDeadly = true;
  if (MySceneManager* scene = MySceneManager::Instance()) {
    if (engine::GameObject* object = gameObject()) scene->CreateARebirthSign(PositionOf(*object));
  }
  // The aura is rebuilt when the free revival's delay has passed.
  if (WeaponHooks::LateUpdateSkillRange) WeaponHooks::LateUpdateSkillRange(2);
  SetWhite(false);
  StartFades();
  for (const ActiveHandle* routine : {&expFunc, &dropItemFunc, &chestFunc, &haFunc})
    routine->Sleep();
}

// Returns the index of the new slot, so 2 when two were already filled. The result is -1, with the
// list unchanged, when the item is null, the hook is not set or the hook gives no slot.
int32_t Charactor::AddEquipment(Equipment* item, int32_t level) {
  if (!item || !WeaponHooks::EquipSlot) return -1;
  std::optional<engine::Ref<Equipment>> slot = WeaponHooks::EquipSlot(*item, *this, level);
  if (!slot) return -1;
  Equipments.push_back(std::move(*slot));
  return static_cast<int32_t>(Equipments.size()) - 1;
}

void Charactor::LateRebirth() {
  FakeDead();
  if (ActiveManager* scheduler = Scheduler()) {
    scheduler->JoinOneShot(
        [self = RefAs<Charactor>()] {
          if (Charactor* hero = self.get()) hero->Rebirth();
        },
        ActiveType::LateDo, kRebirthDelay);
  }
}

void Charactor::Rebirth() {
  // Has to be cleared before the aura is rebuilt at the end, since a hero that still counts as
  // dead gets none.
  isDeadly = false;
  Props().SetHP(Props().MaxHP());
  // The fades must end before the alphas are restored; a tween still running would pull them back
  // towards 0.
  StopFades();
  if (engine::Image* picture = image.get()) {
    picture->color.a = 1;
    engine::Color tint = picture->tintColor();
    tint.a = 1;
    picture->SetTintColor(tint);
  }
  if (engine::Image* under = shadow.get()) under->color.a = 1;
  if (MySceneManager* scene = MySceneManager::Instance()) scene->RemoveRebirthSign();
  for (const ActiveHandle* routine : {&expFunc, &dropItemFunc, &chestFunc, &haFunc})
    routine->Awake();
  // The fall's delayed aura rebuild comes due in the same pass as a free revival but in an
  // earlier lane, while the hero still lies dead, and so makes no aura: rebuild it now.
  if (WeaponHooks::UpdateSkillRange) WeaponHooks::UpdateSkillRange();
}

void Charactor::Dead() {
  GamingEventManager::Instance().SendEvent("GameOver", {false});
  isDeadly = true;
  // Takes the pickup, chest and regeneration passes out of the scheduler but leaves the object in
  // place, because the fades still need it.
  Dispose(false);
  SetWhite(false);
  StartFades();
  // Lets only the first call start the delayed switch-off.
  if (deactivating_) return;
  deactivating_ = true;
  // The hero is passed as a parameter and not captured: the closure is a temporary that ends with
  // this statement, while parameters are kept in the coroutine's own frame across the wait.
  StartCoroutine([](Charactor* hero) -> engine::Routine {
    co_await engine::WaitSeconds(kDeadDeactivateDelay);
    if (engine::GameObject* object = hero->gameObject()) object->SetActive(false);
  }(this));
}

// Empty on purpose: the run level lives in `PlayerProperty`; kept for the unit interface.
void Charactor::LevelUp() {}

// Only makes the object active again; health, `isDeadly`, the fades and the removed passes stay as
// they are.
void Charactor::Revive() {
  if (engine::GameObject* object = gameObject()) object->SetActive(true);
}

void Charactor::PlayLevelUp() {
  if (engine::ParticleSystem* particles = LevelUpPart.get()) {
    particles->gameObject()->SetActive(true);
    // Stopping first makes the effect start over when two level-ups follow closely.
    particles->Stop();
    particles->Play();
  }
  AudioManager::Instance().PlaySound("CharactorLevelUp");
}

// ---- Disposal and hooks ----

void Charactor::RemoveRoutines() {
  for (ActiveHandle* routine : {&expFunc, &dropItemFunc, &chestFunc, &haFunc}) routine->Remove();
}

// With false the object lives on without its passes, as `Dead` needs; with true it is destroyed
// too.
void Charactor::Dispose(bool dispose) {
  isDisposed = false;
  RemoveRoutines();
  if (dispose) engine::GameObject::Destroy(gameObject());
}

void Charactor::Dispose() { Dispose(true); }

void Charactor::OnDestroy() {
  getHurtListener.Cancel();
  // Nothing of a destroyed hero may run or sound again; the handles would see to it when the
  // component is freed, but that may be later than its destruction.
  RemoveRoutines();
  // `RemoveRoutines` does not cover these three: the walking and standing animations and the end
  // of the hit flash.
  for (ActiveHandle* entry : {&moveFunc, &standFunc, &colorFunc}) entry->Remove();
  walkSound.Stop();
}

// Null when no hero was made yet or the newest one is gone, so callers have to check.
Charactor* Charactor::Current() { return CurrentHero().get(); }

// Copies the run's extra health and speed into the hero's stats. The values are handed over at the
// moment of the call, so it has to run again after they change.
void Charactor::RefreshFromRun() {
  const GamingDataManager& data = GamingDataManager::Instance();
  Props().SetMaxHPUp(data.ExtraMaxHP());
  Props().SetMoveSpeedUp(data.ExtraMoveSpeed());
}

// Builds on the current base, so gains add up: 100 raised twice by 20 gives 140.
void Charactor::GainBaseMaxHP(float amount) { Props().SetBaseMaxHP(Props().BaseMaxHP() + amount); }

}  // namespace dispeller
