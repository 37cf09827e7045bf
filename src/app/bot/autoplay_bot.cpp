/*
 * Drives one chapter run by sending pointer events to the engine, and gathers the run's figures as
 * it goes. Act, called before a frame's logic, sends taps or a joystick drag; Observe, called
 * after it, samples the game and looks for stalls. Both depend on a phase that goes from Home to
 * Playing once the start tap is sent, and to Done when the home screen is back after a recorded
 * end or when a stall is declared. Taps and joystick share one finger, so a drag is lifted before
 * a tap goes out.
 */
#include "app/bot/autoplay_bot.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <set>

#include "app/bot/card_rule.h"
#include "app/game_boot.h"
#include "app/input_script.h"
#include "battlefield/charactor.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/player_property.h"
#include "flow/game_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/ui_renderer.h"
#include "profile/player.h"
#include "profile/statistics.h"
#include "progression/bonus.h"
#include "ui/chapter_end_view.h"
#include "ui/open_chest_view.h"
#include "ui/select_skill_view.h"
#include "view/ui_manager.h"
#include "weapons/equipment_manager.h"

namespace dispeller {
namespace {

using engine::Vector2;

constexpr int kFinger = 0;
// The joystick is pressed in the lower middle of the screen, where no button lies, and the
// finger drags this many pixels towards the wanted direction.
constexpr float kPadHeightShare = 0.3f;
constexpr float kDragLength = 200;
// A new drag is sent only when the direction turned by more than about three degrees.
constexpr float kSameDirection = 0.9986f;
// The wandering walk keeps a direction for a random 1 to 3 game seconds.
constexpr float kWanderMin = 1, kWanderMax = 3;
// Errors past this count are dropped, so the record holds the first ones, not the latest.
constexpr size_t kMaxErrors = 5;
// Frames between two steering decisions.
constexpr int kSteerEvery = 3;
// Lines written at the error level in normal play, which are no fault of the run: the services'
// attribution result, the advert platform's events and the end of a rewarded advert, and a chest
// that finds no weapon left to upgrade (the game logs the line, and the chest still pays).
constexpr std::string_view kServiceNotices[] = {"Attribution: Organic", "OnAdPlatformEvent:",
                                                "播放完激励广告"};
constexpr std::string_view kGameNotices[] = {"未获得技能升级！"};

double WallNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Null covers three cases: no view under that name, a view that is not active on screen, or one of
// another type. The handlers take it as "not shown".
template <typename View>
View* ShownView(const char* name) {
  BaseView* view = UIManager::Instance().GetView(name);
  if (!view || !view->gameObject()->activeInHierarchy()) return nullptr;
  return dynamic_cast<View*>(view);
}

// An object without a Button component passes as long as it is active; a button that is present
// can still refuse through IsInteractable.
bool Clickable(const engine::GameObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  const auto* button = object->GetComponent<engine::Button>();
  return !button || button->IsInteractable();
}

// This label is the link from a card object to its weapon or bonus: HandleLevelUp compares it with
// the roster's and the bonuses' view names.
std::string CardName(const engine::GameObject& card) {
  const engine::GameObject* name = card.FindDeep("Txt_Name");
  const auto* text = name ? name->GetComponent<engine::Text>() : nullptr;
  return text ? text->text : std::string();
}

std::string ShownViewNames() {
  std::string names;
  for (const auto& [name, view] : UIManager::Instance().views)
    if (view && view->gameObject()->activeInHierarchy()) names += (names.empty() ? "" : ", ") + name;
  return names.empty() ? "none" : names;
}

// The test advert lies on its own top-level canvas.
bool AdvertShown() {
  for (engine::Canvas* canvas : engine::CanvasesInDrawOrder())
    if (canvas->gameObject()->name == "TestAdvertView" && canvas->gameObject()->activeInHierarchy())
      return true;
  return false;
}

bool IsNotice(const std::string& text) {
  for (std::string_view notice : kServiceNotices)
    if (text.starts_with(notice)) return true;
  // The game's lines carry its frame-grouping prefix first.
  for (std::string_view notice : kGameNotices)
    if (text.ends_with(notice)) return true;
  return false;
}

}  // namespace

AutoplayBot::AutoplayBot(BotMode mode, bool acceptAdverts, uint32_t seed)
    : mode_(mode), acceptAdverts_(acceptAdverts), random_(seed) {
  record_.seed = seed;
  record_.mode = BotModeName(mode);
  wallStart_ = WallNow();
  // The listener captures `this`, so the destructor has to remove it; otherwise a later log line
  // would call into a destroyed bot.
  logListener_ = engine::Log::AddListener([this](const engine::LogLine& line) {
    if (line.level != engine::LogLevel::Error || IsNotice(line.text)) return;
    if (record_.errors.size() < kMaxErrors) record_.errors.push_back(line.text);
  });
}

AutoplayBot::~AutoplayBot() { engine::Log::RemoveListener(logListener_); }

// ---------------------------------------------------------------------------------------------
// Input

bool AutoplayBot::CanTap() const { return engine::Time::time - lastTap_ >= kTapGap; }

// Refuses without sending anything when the last tap is under 0.2 s old or the object has no
// screen centre. After a tap at 10.0 s the next one passes from about 10.2 s; lastTap_ starts far
// in the past, so the first is not held back.
bool AutoplayBot::Tap(const engine::GameObject& object) {
  if (!CanTap()) return false;
  std::optional<Vector2> centre = ScreenCentreOf(object);
  if (!centre) return false;
  // The drag uses the same finger id, so its Up must come before the tap's Down.
  ReleaseJoystick();
  engine::Input::PushPointer({engine::PointerAction::Down, kFinger, *centre});
  engine::Input::PushPointer({engine::PointerAction::Up, kFinger, *centre});
  lastTap_ = engine::Time::time;
  return true;
}

// False does not tell a hidden or disabled button from a tap that came too soon; callers simply
// try again on a later frame.
bool AutoplayBot::TapButton(const std::string& name) {
  engine::GameObject* button = FindClickObject(name);
  return Clickable(button) && Tap(*button);
}

// Presses at the pad point if the finger is up, then drags 200 pixels along `direction`, which
// should have about unit length. On a 1080 by 1920 screen the pad is (540, 576), and direction (1,
// 0) puts the finger at (740, 576).
void AutoplayBot::HoldJoystick(Vector2 direction) {
  const Vector2 pad{engine::Screen::width * 0.5f, engine::Screen::height * kPadHeightShare};
  if (!fingerDown_) {
    engine::Input::PushPointer({engine::PointerAction::Down, kFinger, pad});
    fingerDown_ = true;
    lastDirection_ = {};
  } else if (direction.x * lastDirection_.x + direction.y * lastDirection_.y > kSameDirection) {
    // For unit vectors the dot product is the cosine of the turn: 2 degrees gives 0.9994 and is
    // skipped, 5 degrees gives 0.9962 and is sent. lastDirection_ stays as it was, so slow turns
    // add up until they pass the limit.
    return;
  }
  fingerAt_ = pad + direction * kDragLength;
  engine::Input::PushPointer({engine::PointerAction::Move, kFinger, fingerAt_});
  lastDirection_ = direction;
}

// Does nothing when the finger is up, so the handlers may call it each frame. The Up goes to the
// last dragged position, which HoldJoystick sets in the same call as the press.
void AutoplayBot::ReleaseJoystick() {
  if (!fingerDown_) return;
  engine::Input::PushPointer({engine::PointerAction::Up, kFinger, fingerAt_});
  fingerDown_ = false;
}

// ---------------------------------------------------------------------------------------------
// Acting

void AutoplayBot::Act() {
  if (phase_ == Phase::Done) return;
  if (AdvertShown()) {
    // An advert plays; it closes by itself in a headless run.
    ReleaseJoystick();
    return;
  }
  // A view that claims the frame suppresses steering, so no new drag follows its taps.
  if (HandleViews()) return;
  if (phase_ == Phase::Playing && TimeManager::Instance().isUpdating) Steer();
}

bool AutoplayBot::HandleViews() {
  if (ShownView<BaseView>("MainView")) {
    ReleaseJoystick();
    // The phase changes only if the tap was really sent; otherwise the start is tried again next
    // frame. The coin count is taken here as the baseline for coinsEarned.
    if (phase_ == Phase::Home && TapButton("Btn_Start")) {
      phase_ = Phase::Playing;
      startedAt_ = engine::Time::time;
      coinsAtStart_ = Player::Instance().playerInfo.Coin;
      record_.chapter = Player::Instance().playerInfo.Chapter;
      endTime_ = GameManager::EndTimeOf(record_.chapter);
    } else if (phase_ == Phase::Playing && record_.ended) {
      // Requiring a recorded end keeps a home screen that is still visible just after the start
      // tap from counting as the return. With 1200 coins at the start and 1450 now, 250 are
      // recorded.
      record_.coinsEarned = Player::Instance().playerInfo.Coin - coinsAtStart_;
      phase_ = Phase::Done;
    }
    return true;
  }
  if (phase_ != Phase::Playing) return false;
  // The topmost view first: the level-up choice lies above the chest screen.
  return HandleEndScreen() || HandleLevelUp() || HandleChest();
}

bool AutoplayBot::HandleLevelUp() {
  auto* view = ShownView<SelectSkillView>("SelectSkillView");
  if (!view) {
    levelUpShown_ = cardTapped_ = false;
    return false;
  }
  ReleaseJoystick();
  if (!levelUpShown_) {
    levelUpShown_ = true;
    cardTapped_ = false;
  }
  // The choice is read from the view, not assumed from an earlier tap, so a card tap that had no
  // effect is repeated. Picking a card and confirming it therefore take separate frames.
  const bool chosen =
      view->SelectedEquipment != EquipmentType::none || view->SelectedBonus != BonusType::none;
  std::vector<CardOffer> offers;
  // `offers` and `cards` must grow together: PickCard returns an index into the first that is used
  // on the second. A card whose name matches nothing enters neither.
  std::vector<engine::GameObject*> cards;
  EquipmentManager& roster = EquipmentManager::Instance();
  for (const auto& ref : view->selectingEquipments) {
    engine::GameObject* card = ref.get();
    if (!card) continue;
    const std::string name = CardName(*card);
    for (EquipmentType type : roster.GetEquipmentTypeViewList())
      if (roster.GetViewName(type) == name) {
        offers.push_back({type, BonusType::none, roster.IsEquipmentActive(type)});
        cards.push_back(card);
        break;
      }
  }
  Bonus& bonus = Bonus::Instance();
  for (const auto& ref : view->selectingBonuses) {
    engine::GameObject* card = ref.get();
    if (!card) continue;
    const std::string name = CardName(*card);
    for (int32_t i = 1; i <= kBonusTypeCount; ++i) {
      const auto type = static_cast<BonusType>(i);
      if (bonus.GetBonusViewName(type) == name) {
        // A level above 0 means the bonus is already owned, which makes this card an upgrade.
        offers.push_back({EquipmentType::none, type, bonus.GetBonusLevel(type) > 0});
        cards.push_back(card);
        break;
      }
    }
  }
  if (!chosen && !offers.empty()) {
    const CardRuleContext context{
        .ownsWeapon = [&roster](EquipmentType type) { return roster.IsEquipmentActive(type); },
        .evolutionOf = [&bonus](BonusType type) { return bonus.GetEvolutionSkill(type); }};
    if (std::optional<size_t> pick = PickCard(offers, context); pick && Clickable(cards[*pick]))
      cardTapped_ = Tap(*cards[*pick]) || cardTapped_;
    return true;
  }
  // Reached once the view holds a choice, and also when no card was recognised, so the bot still
  // presses the button instead of waiting.
  TapButton("Btn_Select");
  return true;
}

bool AutoplayBot::HandleChest() {
  auto* view = ShownView<OpenChestView>("OpenChestView");
  if (!view) {
    chestShown_ = false;
    return false;
  }
  ReleaseJoystick();
  if (!chestShown_) {
    // The flag counts a chest once per showing, although this handler runs on each frame the view
    // is up.
    chestShown_ = true;
    (view->chestType == OpenChestView::kGoldChest ? record_.goldChests : record_.normalChests)++;
  }
  // A closed chest is opened first; then OK is preferred, and the advert choice is tried when OK
  // cannot be tapped. If OK failed because of the tap gap, the second tap fails for the same
  // reason, so the fallback does not fire by mistake.
  if (!view->isOpen) {
    TapButton("Btn_Chest");
  } else if (!TapButton("Btn_OK")) {
    TapButton(acceptAdverts_ ? "Btn_ADToGet" : "Btn_NoThanks");
  }
  return true;
}

bool AutoplayBot::HandleEndScreen() {
  auto* view = ShownView<ChapterEndView>("ChapterEndView");
  if (!view) return false;
  ReleaseJoystick();
  // Recorded before the taps, since a tap may close the view. Repeated calls overwrite the same
  // fields, so after a rebirth the later end screen replaces the earlier figures.
  RecordEnd();
  if (acceptAdverts_ && TapButton("Btn_Rebirth")) return true;
  if (!TapButton("Btn_Continue")) TapButton("Btn_Home");
  return true;
}

// The counter advances only on frames that reach steering, so a pause does not use up the cycle;
// decisions fall on counts 0, 3, 6 and so on.
void AutoplayBot::Steer() {
  // A player reacts every few frames, not every frame; the steering between holds its drag.
  if (steerFrames_++ % kSteerEvery != 0) return;
  Vector2 direction;
  switch (mode_) {
    case BotMode::Idle:
      return;
    case BotMode::Wander:
      direction = WanderDirection();
      break;
    case BotMode::Kite:
      direction = KiteDirection(ReadScene());
      break;
  }
  // A direction close to zero means standing still, which is done by lifting the finger.
  if (direction.magnitude() < 0.5f)
    ReleaseJoystick();
  else
    HoldJoystick(direction);
}

Vector2 AutoplayBot::WanderDirection() {
  // Measured on the game clock. The angle is drawn before the duration; swapping the two draws
  // would change the walk a given seed produces.
  if (TimeManager::time >= wanderUntil_) {
    std::uniform_real_distribution<float> angle(0, 2 * std::numbers::pi_v<float>);
    std::uniform_real_distribution<float> hold(kWanderMin, kWanderMax);
    const float a = angle(random_);
    wanderDirection_ = {std::cos(a), std::sin(a)};
    wanderUntil_ = TimeManager::time + hold(random_);
  }
  return wanderDirection_;
}

SteeringScene AutoplayBot::ReadScene() {
  SteeringScene scene;
  MySceneManager* battlefield = MySceneManager::Instance();
  if (!battlefield) return scene;
  scene.hero = battlefield->HeroPosition();
  if (Charactor* hero = battlefield->charactor.get()) {
    scene.heroRadius = hero->Props().MaterialRadius;
    const float maxHp = hero->Props().MaxHP();
    scene.health = maxHp > 0 ? hero->Props().HP() / maxHp : 0;
  }
  // Scenes are read every third steering frame, so the time since lastPositions_ is estimated as
  // three current frames. At 1/60 s that is 0.05 s, and a flying foe that moved 10 units gets a
  // speed of 200 per second.
  const float dt = TimeManager::deltaTime * kSteerEvery;
  std::map<std::string, Vector2> positions;
  for (const auto& ref : battlefield->monsters) {
    Monster* monster = ref.get();
    if (!monster || monster->isDeadly) continue;
    SteeringFoe foe;
    foe.position = monster->gameObject()->rect.anchoredPosition;
    foe.radius = monster->Props().MaterialRadius;
    // TrackBosses recognises bosses by the same name prefix; the two tests need to stay alike.
    foe.boss = monster->Props().GenerateName.starts_with("boss");
    foe.flying = monster->isFlying;
    if (foe.flying) {
      auto last = lastPositions_.find(monster->objKey);
      if (last != lastPositions_.end() && dt > 0)
        foe.velocity = (foe.position - last->second) * (1 / dt);
      positions.emplace(monster->objKey, foe.position);
    }
    scene.foes.push_back(foe);
  }
  // Replacing the whole map drops monsters that are gone. A flying foe absent from the previous
  // reading gets no computed velocity until the next one.
  lastPositions_ = std::move(positions);
  for (const auto& ref : battlefield->expPoints)
    if (engine::GameObject* point = ref.get()) scene.pickups.push_back(point->rect.anchoredPosition);
  for (const auto& ref : battlefield->dropItems)
    if (engine::GameObject* item = ref.get()) scene.pickups.push_back(item->rect.anchoredPosition);
  for (const auto& ref : battlefield->chests)
    if (engine::GameObject* chest = ref.get()) scene.chests.push_back(chest->rect.anchoredPosition);
  return scene;
}

// ---------------------------------------------------------------------------------------------
// Observing

void AutoplayBot::Observe() {
  if (phase_ == Phase::Done) return;
  const double now = engine::Time::time;
  if (phase_ == Phase::Home) {
    // This compares engine time itself, not time since the bot was made.
    if (now > kBootTime) Stall("the home screen offered no start button");
    return;
  }
  if (TimeManager::Instance().isUpdating) {
    // -1 marks "not waiting"; the next paused frame without an advert stores its start time here.
    waitingSince_ = -1;
    record_.gameSeconds += TimeManager::deltaTime;
    Sample();
    TrackBosses();
    if (PlayerProperty::Instance().Level >= 2 && !record_.firstLevelUpSeconds)
      record_.firstLevelUpSeconds = TimeManager::time;
  } else if (!AdvertShown()) {
    // Paused: a view is up. One that answers the bot's taps resumes the clock within seconds.
    if (waitingSince_ < 0) waitingSince_ = now;
    // The message depends on whether a tap went out since the pause began: none means no view
    // offered anything to tap, otherwise the taps failed to resume the clock.
    if (now - waitingSince_ > kStallTime)
      Stall(std::string(lastTap_ < waitingSince_ ? "the game clock is paused and no view answers"
                                                 : "the game clock stays paused although the bot taps") +
            " (views shown: " + ShownViewNames() + ")");
  }
  // Counted in engine time from the start tap, pauses included: a chapter of 300 s may take 900 s.
  if (now - startedAt_ > endTime_ + kOvertime) Stall("the run did not end");
  record_.wallSeconds = WallNow() - wallStart_;
}

void AutoplayBot::Sample() {
  const auto second = static_cast<size_t>(std::max(0.0f, TimeManager::time));
  MySceneManager* battlefield = MySceneManager::Instance();
  Charactor* hero = battlefield ? battlefield->charactor.get() : nullptr;
  // Keeps one entry per game second, indexed by that second. With three entries and the clock at
  // 5.2, seconds 3, 4 and 5 are all filled with the current values, and further frames in second 5
  // add nothing.
  while (record_.alive.size() <= second) {
    record_.alive.push_back(battlefield ? static_cast<int>(battlefield->monsters.size()) : 0);
    const float maxHp = hero ? hero->Props().MaxHP() : 0;
    record_.healthFraction.push_back(maxHp > 0 ? hero->Props().HP() / maxHp : 0);
    record_.levels.push_back(PlayerProperty::Instance().Level);
  }
}

void AutoplayBot::TrackBosses() {
  MySceneManager* battlefield = MySceneManager::Instance();
  if (!battlefield) return;
  std::set<std::string> living;
  for (const auto& ref : battlefield->monsters) {
    Monster* monster = ref.get();
    if (!monster || monster->isDeadly || !monster->Props().GenerateName.starts_with("boss"))
      continue;
    living.insert(monster->objKey);
    // emplace succeeds only for a key not seen before, and the size taken before push_back is the
    // new entry's index.
    if (bossIndex_.emplace(monster->objKey, record_.bosses.size()).second)
      record_.bosses.push_back({TimeManager::time, std::nullopt});
  }
  // A known boss missing from the living set gets the current time as its death, once; this covers
  // bosses marked deadly as well as those no longer listed.
  for (const auto& [key, index] : bossIndex_)
    if (!living.contains(key) && !record_.bosses[index].died)
      record_.bosses[index].died = TimeManager::time;
}

void AutoplayBot::RecordEnd() {
  auto* view = ShownView<ChapterEndView>("ChapterEndView");
  if (!view) return;
  record_.ended = true;
  record_.victory = view->isVictory;
  RecordProgress();
}

void AutoplayBot::RecordProgress() {
  record_.survivalSeconds = TimeManager::time;
  record_.level = PlayerProperty::Instance().Level;
  record_.kills = Statistics::Instance().KillMonster;
  record_.gold = Statistics::Instance().Gold;
  // Cleared because this can run many times in a run; without it the weapons would pile up as
  // duplicates.
  record_.weapons.clear();
  record_.evolved.clear();
  EquipmentManager& roster = EquipmentManager::Instance();
  for (const auto& item : roster.GetActivingEquipmentItems()) {
    if (!item) continue;
    const EquipmentType type = item->type;
    record_.weapons.push_back(roster.GetName(type));
    if (roster.IsEquipmentRevolution(type)) record_.evolved.push_back(roster.GetName(type));
  }
}

// Skipped when the run has not started, or when RecordEnd or Stall has already taken the figures.
void AutoplayBot::RecordCutOff() {
  if (phase_ == Phase::Playing && !record_.ended && record_.stall.empty()) RecordProgress();
}

void AutoplayBot::Stall(const std::string& reason) {
  record_.stall = reason;
  // After a recorded end the end screen's figures are kept, for instance when the home screen does
  // not come back.
  if (!record_.ended) RecordProgress();
  record_.wallSeconds = WallNow() - wallStart_;
  ReleaseJoystick();
  // Done makes both Act and Observe return at once, so the joystick has to be released before this
  // point.
  phase_ = Phase::Done;
}

}  // namespace dispeller
