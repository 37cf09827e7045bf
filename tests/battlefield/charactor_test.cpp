/*
 * Checks the hero alone, made from the built tables with no map view: being hit, dying and
 * reviving, regenerating, walking and gathering pickups. Hits come in as GetHurt events and the
 * per-frame work runs as scheduler routines, so a test can change the manager's lists or the
 * shared PlayerProperty, step the frames and read the outcome back. Two clocks matter: Steps moves
 * engine frames, while TimeManager::time stands still during a pause. Sounds are read from
 * RecordingAudio, and shown damage from the text copies under the map object.
 */
#include "battlefield/charactor.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/layer_wiring.h"
#include "audio/audio_manager.h"
#include "battlefield/blend_text.h"
#include "battlefield/charactor_factory.h"
#include "battlefield/gaming_data_manager.h"
#include "battlefield/monster.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/player_property.h"
#include "battlefield/projectile_motion.h"
#include "data/game_config_manager.h"
#include "frame/active_manager.h"
#include "frame/frame_world.h"
#include "frame/gaming_event_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/resources.h"
#include "profile/statistics.h"
#include "view/base_view.h"
#include "view/ui_manager.h"

using namespace dispeller;
using engine::GameObject;
using engine::Vector2;

namespace {

/// Records which clips play and which voices are stopped; every clip lasts 0.5 s.
class RecordingAudio : public engine::AudioDevice {
 public:
  std::vector<std::string> played;
  std::set<int> playing;
  // Voice id to clip name. Entries stay after a voice stops, so Playing can look up every id in
  // the playing set.
  std::map<int, std::string> voices;

  std::shared_ptr<engine::AudioClip> LoadClip(const std::string&) override {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->length = 0.5f;
    clip->deviceHandle = 1;
    return clip;
  }
  void PlayMusic(const engine::AudioClip&, bool) override {}
  void StopMusic() override {}
  int PlayEffect(const engine::AudioClip& clip, bool, float) override {
    played.push_back(clip.name);
    // Ids count up from 1 and are not reused. Only StopEffect takes one out of the set, so a clip
    // that has run its 0.5 s still counts as playing here.
    playing.insert(++last_);
    voices[last_] = clip.name;
    return last_;
  }
  void StopEffect(int voice) override { playing.erase(voice); }
  bool IsEffectPlaying(int voice) override { return playing.contains(voice); }
  void SetVolumes(float, float) override {}

  int Plays(const std::string& name) const {
    return static_cast<int>(std::count(played.begin(), played.end(), "Audio/" + name));
  }
  bool Playing(const std::string& name) const {
    for (int voice : playing)
      if (voices.at(voice) == "Audio/" + name) return true;
    return false;
  }

 private:
  int last_ = 0;
};

/// Stands in for the chest view: records its openings; closing is the test's business.
class ProbeChestView : public BaseView {
 public:
  // Opening only adds to this list and does nothing to the game clock, so the clock stays paused
  // until a test resumes it.
  std::vector<ParamArgs> openings;
  void Open(const ParamArgs& args) override { openings.push_back(args); }
  void Close() override {}
};

/// The hero from the built content, on a battlefield without a map view: a scheduler with a
/// running game clock, the frame-loop registry, the battlefield manager and a number template
/// "txt" under the object "map". Frames step 1/64 s unless a test says otherwise.
class CharactorTest : public FrameWorld {
 protected:
  static constexpr float kDt = 1.0f / 64;

  void SetUp() override {
    FrameWorld::SetUp();
    dispeller::WireLayers();  // the hooks between the layers, as the boot installs them
    engine::RegisterEngineComponents();
    // The recorder goes in before the hero is made, and as a member of the fixture it is there for
    // as long as a test body can play a sound.
    engine::SetAudioDevice(&audio);
    engine::Resources::SetRoot(DISPELLER_ASSETS_DIR);
    GameConfigManager::Instance().LoadConfig("Data/", "charactor");
    GameConfigManager::Instance().LoadConfig("Data/", "charactor_res");

    MakeRegistry();
    scheduler = MakeScheduler();
    scene = GameObject::Create("MySceneManager")->AddComponent<MySceneManager>();
    map = GameObject::Create("map");
    GameObject* txt = GameObject::Create("txt", map);
    // There is no map view to supply the template, so BlendText is handed one directly; copies
    // land next to it under the map object, where Numbers finds them.
    BlendText::Instance().prototype = txt->AddComponent<engine::Text>()->RefAs<engine::Text>();
    txt->SetActive(false);

    hero = CharactorFactory::Product("dispeller", {});
    ASSERT_NE(hero, nullptr);
    scene->charactor = hero->RefAs<Charactor>();
    // No free revival and one advert revival is the starting point; the death tests set their own
    // counts from here.
    hero->RebirthChance = 0;
    hero->ADRebirthChance = 1;
    scheduler->StartUpdate();
    Steps(1, kDt);
  }
  static void Bonus(std::map<std::string, float> values) {
    // The source keeps its own copy of the map, so the argument may be a temporary. A name that is
    // not listed reads as 0.
    PlayerProperty::SetBonusSource([values](const std::string& name) {
      auto it = values.find(name);
      return it == values.end() ? 0.0f : it->second;
    });
  }

  Monster* MakeMonster(int damage) {
    auto* monster = GameObject::Create("monster")->AddComponent<Monster>();
    monster->Props().Damage = damage;
    return monster;
  }
  void Hit(Monster* monster) { GamingEventManager::Instance().SendEvent("GetHurt", {monster}); }

  /// Numbers shown so far (copies of the template), oldest first.
  std::vector<engine::Text*> Numbers() const {
    std::vector<engine::Text*> out;
    for (const auto& child : map->children())
      if (child->name == "txt(Clone)") out.push_back(child->GetComponent<engine::Text>());
    return out;
  }
  void ClearNumbers() {
    for (engine::Text* number : Numbers()) GameObject::Destroy(number->gameObject());
  }

  /// A pickup lying at `position`; the handle reads as empty once it is collected.
  static engine::Ref<GameObject> Pickup(const std::string& name, Vector2 position) {
    GameObject* object = GameObject::Create(name);
    object->rect.anchoredPosition = position;
    return object->ref();
  }
  Vector2 HeroPosition() const { return hero->gameObject()->rect.anchoredPosition; }
  // Experience points and drop items are placed relative to this point, 50 above the hero's
  // position; chests are placed relative to the position itself.
  Vector2 PickCenter() const { return HeroPosition() + hero->ShootCenterOffset; }
  static float Now() { return TimeManager::time; }
  /// Steps until the game clock has advanced by `seconds` (at `kDt` a step).
  static void Advance(float seconds) {
    // Needs a running game clock: while it is paused the time stands still and this loop would not
    // end, so paused tests count Frames or Steps instead. Only whole frames pass, so 0.11 s takes
    // 8 steps, which is 0.125 s.
    float end = TimeManager::time + seconds;
    while (TimeManager::time < end) Steps(1, kDt);
  }

  RecordingAudio audio;
  ActiveManager* scheduler = nullptr;
  MySceneManager* scene = nullptr;
  GameObject* map = nullptr;
  Charactor* hero = nullptr;

 private:
};

TEST_F(CharactorTest, CreationReadsTheTablesAndStandsFacingLeft) {
  const CharactorProp& props = hero->Props();
  EXPECT_EQ(hero->unitKey, "dispeller");
  EXPECT_EQ(props.Name, "Dispeller");
  EXPECT_FLOAT_EQ(props.MaxHP(), 150);
  EXPECT_FLOAT_EQ(props.HP(), 150);
  EXPECT_FLOAT_EQ(props.MoveSpeed, 280);
  EXPECT_FLOAT_EQ(hero->Size(), 140);
  EXPECT_EQ(hero->ShootCenterOffset, (Vector2{0, 50}));
  EXPECT_EQ(hero->MoveDirction, (Vector2{-1, 0}));
  EXPECT_TRUE(hero->FaceLeft);
  EXPECT_EQ(hero->SelfState, State::Idel);
  EXPECT_EQ(hero->walkSprites.size(), 4u);
  EXPECT_EQ(hero->standSprites.size(), 2u);
  ASSERT_TRUE(hero->image && hero->shadow && hero->LevelUpPart && hero->healthBar);
  EXPECT_EQ(hero->image->gameObject()->rect.sizeDelta, (Vector2{140, 140}));
  EXPECT_EQ(hero->shadow->gameObject()->rect.anchoredPosition, (Vector2{0, 50}));
  EXPECT_FALSE(hero->image->flatTint());
  EXPECT_TRUE(hero->standFunc.IsValid());
  for (const ActiveHandle* routine : {&hero->expFunc, &hero->dropItemFunc, &hero->chestFunc})
    ASSERT_NE(routine->Get(), nullptr);
  EXPECT_EQ(hero->expFunc.Get()->type, ActiveType::Pick);
  EXPECT_EQ(hero->haFunc.Get()->type, ActiveType::Charactor);

  // The built content carries every part the hero looks for.
  // A magnet picked up just before the last run ended does not carry over.
  PlayerProperty::Instance().MagnentBuff = 50;
  // The capture starts after SetUp's hero, so it holds only what making the second hero logs; an
  // empty error list means no part was reported missing.
  engine::LogCapture log;
  Charactor* another = CharactorFactory::Product("dispeller", {});
  ASSERT_NE(another, nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  EXPECT_FLOAT_EQ(PlayerProperty::Instance().MagnentBuff, 1);
  GameObject::Destroy(another->gameObject());
}

TEST_F(CharactorTest, ContactHitsGoThroughArmourAndShield) {
  struct Case {
    const char* name;
    int damage;
    float armor;
    float shield;
    float hpLoss;
    float shieldAfter;
    bool broken;
    const char* shown;  // nullptr: no number
  };
  // Armour is rounded up and taken off first: 10 with 2.3 gives 10 - 3 = 7. What is left is at
  // least 1, then the shield takes its share, so 7 against a shield of 5 costs 2 hit points. The
  // number shows the 7 from before the shield, and appears whenever the shield ends at 0, even
  // when no hit point is lost.
  const Case cases[] = {
      {"armour rounded up", 10, 2.3f, 0, 7, 0, true, "7"},
      {"at least one", 3, 3, 0, 1, 0, true, "1"},
      {"no shield", 7, 0, 0, 7, 0, true, "7"},
      {"shield absorbs", 7, 0, 20, 0, 13, false, nullptr},
      {"shield breaks", 7, 0, 5, 2, 0, true, "7"},
      {"shield exactly used up", 7, 0, 7, 0, 0, true, "7"},
  };
  int broken = 0;
  GamingEventManager::Instance().RegisterEvent("ShieldBroken", [&](const ParamArgs&) { ++broken; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bonus({{"Armor", c.armor}});
    PlayerProperty::Instance().Shield = c.shield;
    hero->Props().SetHP(100);
    // The counter and the numbers start fresh for each case. No frame runs inside the loop, so the
    // number is still at its starting point, 60 above the hero, when it is checked.
    broken = 0;
    ClearNumbers();

    Hit(MakeMonster(c.damage));

    EXPECT_FLOAT_EQ(hero->Props().HP(), 100 - c.hpLoss);
    EXPECT_FLOAT_EQ(PlayerProperty::Instance().Shield, c.shieldAfter);
    EXPECT_EQ(broken, c.broken ? 1 : 0);
    std::vector<engine::Text*> numbers = Numbers();
    if (c.shown) {
      ASSERT_EQ(numbers.size(), 1u);
      EXPECT_EQ(numbers[0]->text, c.shown);
      EXPECT_EQ(numbers[0]->color, engine::Color::red());
      EXPECT_EQ(numbers[0]->gameObject()->rect.anchoredPosition, HeroPosition() + Vector2(0, 60));
    } else {
      EXPECT_TRUE(numbers.empty());
    }
  }
}

TEST_F(CharactorTest, OnlyMonstersHurtAndNotWhileDead) {
  engine::Image* other = map->AddComponent<engine::Image>();
  // A component that is no monster and a null attacker both go straight to Attacked; neither may
  // cost a hit point.
  hero->Attacked(other, 20);
  hero->Attacked(nullptr, 20);
  EXPECT_FLOAT_EQ(hero->Props().HP(), 150);

  hero->isDeadly = true;
  Hit(MakeMonster(50));
  EXPECT_FLOAT_EQ(hero->Props().HP(), 150);
}

TEST_F(CharactorTest, HitFlashesRedBrieflyAndTheHurtSoundNeverOverlaps) {
  Monster* monster = MakeMonster(5);
  Hit(monster);
  EXPECT_TRUE(hero->image->flatTint());
  EXPECT_EQ(hero->image->tintColor(), engine::Color::red());
  Hit(monster);  // while the first hurt sound still plays
  EXPECT_EQ(audio.Plays("CharactorGetHurt"), 1);

  Advance(0.11f);
  EXPECT_FALSE(hero->image->flatTint());
  EXPECT_EQ(hero->image->tintColor(), engine::Color::white());
  EXPECT_FALSE(hero->colorFunc.IsValid());

  Advance(0.5f);  // the clip (0.5 s) is over
  Hit(monster);
  EXPECT_EQ(audio.Plays("CharactorGetHurt"), 2);
  EXPECT_FLOAT_EQ(hero->Props().HP(), 135);
}

TEST_F(CharactorTest, FreeRevivalThenAdvertOfferThenFinalDeath) {
  std::vector<ParamArgs> gameOvers;
  GamingEventManager::Instance().RegisterEvent(
      "GameOver", [&](const ParamArgs& args) { gameOvers.push_back(args); });
  hero->RebirthChance = 1;
  // 1000 against 150 hit points kills in one hit, so each hit on the living hero below is one
  // death.
  Monster* killer = MakeMonster(1000);

  // First death: a free revival 2 s later with full hit points.
  Hit(killer);
  EXPECT_TRUE(hero->isDeadly);
  EXPECT_EQ(hero->RebirthChance, 0);
  EXPECT_TRUE(scene->RebirthSign.IsValid());
  // For a death that can be undone the routines are only halted and keep their handles; the final
  // death below removes them, and the handles go empty.
  EXPECT_FALSE(hero->expFunc.Get()->isActiving);
  EXPECT_TRUE(gameOvers.empty());
  Advance(1.9f);
  // Were this hit counted, it would use up the advert revival that the second death needs.
  Hit(killer);  // monsters' hits are ignored meanwhile
  EXPECT_TRUE(hero->isDeadly);
  EXPECT_FLOAT_EQ(hero->image->color.a, 0);  // the picture has faded out
  // 1.9 s and 0.2 s together pass the 2 s mark.
  Advance(0.2f);
  EXPECT_FALSE(hero->isDeadly);
  EXPECT_FLOAT_EQ(hero->Props().HP(), 150);
  EXPECT_FLOAT_EQ(hero->image->color.a, 1);
  EXPECT_FLOAT_EQ(hero->shadow->color.a, 1);
  EXPECT_FALSE(scene->RebirthSign.IsValid());
  EXPECT_TRUE(hero->expFunc.Get()->isActiving);
  EXPECT_TRUE(hero->haFunc.Get()->isActiving);

  // Second death: the fake death with the advert offer, which nothing resumes by itself.
  Hit(killer);
  EXPECT_TRUE(hero->isDeadly);
  EXPECT_EQ(hero->ADRebirthChance, 0);
  ASSERT_EQ(gameOvers.size(), 1u);
  EXPECT_FALSE(ParamArg(gameOvers[0], 0, true, "GameOver"));
  EXPECT_TRUE(ParamArg(gameOvers[0], 1, false, "GameOver"));
  Advance(3);
  EXPECT_TRUE(hero->isDeadly);

  // The end screen's revive button.
  hero->Rebirth();
  EXPECT_FALSE(hero->isDeadly);
  EXPECT_FLOAT_EQ(hero->Props().HP(), 150);

  // Third death: nothing left, the final death.
  Hit(killer);
  ASSERT_EQ(gameOvers.size(), 2u);
  EXPECT_FALSE(ParamArg(gameOvers[1], 0, true, "GameOver"));
  EXPECT_FALSE(ParamArg(gameOvers[1], 1, false, "GameOver"));
  EXPECT_FALSE(hero->expFunc.IsValid());
  EXPECT_FALSE(hero->haFunc.IsValid());
  EXPECT_EQ(scheduler->LaneCount(ActiveType::Pick), 0u);
}

TEST_F(CharactorTest, WithoutRevivalsDeathIsFinalAndTheHeroGoesAfterItsFade) {
  std::vector<ParamArgs> gameOvers;
  GamingEventManager::Instance().RegisterEvent(
      "GameOver", [&](const ParamArgs& args) { gameOvers.push_back(args); });
  hero->ADRebirthChance = 0;
  Hit(MakeMonster(1000));
  ASSERT_EQ(gameOvers.size(), 1u);
  EXPECT_FALSE(ParamArg(gameOvers[0], 1, false, "GameOver"));
  EXPECT_TRUE(hero->isDeadly);
  EXPECT_FALSE(scene->RebirthSign.IsValid());
  EXPECT_FLOAT_EQ(hero->healthBar->gameObject()->Size().x, 0);

  // Engine time: the hero goes even while the end screen has paused the game clock.
  TimeManager::Instance().Pause();
  // 96 frames of 1/64 s make 1.5 s, and after 94 of them the hero must still be active. Advance
  // cannot be used here, because the game clock is paused.
  Frames(64 + 32 - 2, kDt);  // just short of 1.5 s
  EXPECT_TRUE(hero->gameObject()->activeSelf());
  Frames(2, kDt);
  EXPECT_FALSE(hero->gameObject()->activeSelf());
}

TEST_F(CharactorTest, RegenerationTicksEveryTenSecondsAndShowsOnlyRealChanges) {
  PlayerProperty::Instance().Level = 5;  // 1.4 hit points a tick
  float start = hero->lastAbilityTime;
  Advance(10.1f);
  EXPECT_GT(hero->lastAbilityTime, start + 10);  // the tick moved on at full hit points
  EXPECT_TRUE(Numbers().empty());

  hero->Props().SetHP(75);
  float tick = hero->lastAbilityTime;
  // This stays short of the next tick: the last one came about 0.1 s ago at most, so 9.5 s more
  // keeps under 10.
  Advance(9.5f);
  EXPECT_FLOAT_EQ(hero->Props().HP(), 75);
  EXPECT_NEAR(hero->healthBar->gameObject()->Size().x, hero->healthBarMaxLength * 0.5f, 1e-3);
  // Aims 10.2 s past the last tick, not past now. The next tick has then just fallen and its
  // number is still there to read; a number is gone within 0.6875 s.
  Advance(tick + 10.2f - Now());
  EXPECT_NEAR(hero->Props().HP(), 76.4f, 1e-4);
  ASSERT_EQ(Numbers().size(), 1u);
  EXPECT_EQ(Numbers()[0]->text, "1.4");
  EXPECT_EQ(Numbers()[0]->color, (engine::Color{0, 1, 0, 1}));

  // A tick that fills up shows only what it added.
  hero->Props().SetHP(149.5f);
  ClearNumbers();
  Advance(10.1f);
  ASSERT_EQ(Numbers().size(), 1u);
  EXPECT_EQ(Numbers()[0]->text, "0.5");
  EXPECT_NEAR(hero->healthBar->gameObject()->Size().x, hero->healthBarMaxLength, 1e-3);
}

TEST_F(CharactorTest, MovesBySpeedTimesGameDeltaAndFacesItsDirection) {
  // No frame runs in this test, so the deltas set by hand are the ones Move uses.
  TimeManager::deltaTime = 0.25f;
  // The stick's length does not count, only its direction: -3 moves the hero by 70, not 210.
  hero->Move({-3, 0});
  EXPECT_EQ(HeroPosition(), (Vector2{-70, 0}));  // 280 × 0.25
  EXPECT_TRUE(hero->FaceLeft);
  EXPECT_EQ(hero->image->gameObject()->rect.localEulerAngles, (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(hero->SelfState, State::Moving);
  EXPECT_TRUE(hero->isMoving);
  EXPECT_FALSE(hero->standFunc.IsValid());
  EXPECT_TRUE(audio.Playing("CharactorWalk"));

  // (3, 4) has length 5, so the direction is (0.6, 0.8) and the step of 70 becomes (42, 56),
  // starting from x = -70.
  hero->Move({3, 4});
  EXPECT_NEAR(HeroPosition().x, -70 + 42, 1e-3);
  EXPECT_NEAR(HeroPosition().y, 56, 1e-3);
  EXPECT_FALSE(hero->FaceLeft);
  // The picture faces left when unturned, so facing right is half a turn about y.
  EXPECT_EQ(hero->image->gameObject()->rect.localEulerAngles, (engine::Vector3{0, 180, 0}));
  EXPECT_NEAR(hero->MoveDirction.x, 0.6f, 1e-6);
  // A second Move while walking lets the running sound go on and starts no other.
  EXPECT_EQ(audio.Plays("CharactorWalk"), 1);

  // A centred stick keeps position, heading and last direction.
  hero->Move({0, 0});
  EXPECT_NEAR(hero->MoveDirction.x, 0.6f, 1e-6);
  EXPECT_FALSE(hero->FaceLeft);

  // Paused clock: no step.
  Vector2 before = HeroPosition();
  TimeManager::deltaTime = 0;
  hero->Move({1, 0});
  EXPECT_EQ(HeroPosition(), before);

  // Lying dead: still "moving", but it does not go anywhere.
  TimeManager::deltaTime = 0.25f;
  hero->isDeadly = true;
  hero->Move({1, 0});
  EXPECT_EQ(HeroPosition(), before);
  EXPECT_EQ(hero->SelfState, State::Moving);

  hero->StopMove();
  EXPECT_EQ(hero->SelfState, State::Idel);
  EXPECT_FALSE(hero->isMoving);
  EXPECT_FALSE(audio.Playing("CharactorWalk"));
  EXPECT_TRUE(hero->standFunc.IsValid());
}

TEST_F(CharactorTest, WalkingAnimationHoldsFrameZeroForTwoPeriodsThenCycles) {
  TimeManager::deltaTime = 0;
  hero->Move({-1, 0});
  std::vector<size_t> frames;
  // 40 frames are 0.625 s, past the third change at 0.4 s. Only changes are recorded, so how many
  // frames a picture stays does not matter.
  for (int i = 0; i < 40; ++i) {
    Steps(1, kDt);
    auto it = std::find(hero->walkSprites.begin(), hero->walkSprites.end(), hero->image->sprite);
    // A picture outside the walking set would give index 4, one past the end, and fail the checks
    // below.
    size_t frame = static_cast<size_t>(it - hero->walkSprites.begin());
    if (frames.empty() || frames.back() != frame) frames.push_back(frame);
  }
  // Changes every 0.1 s after the first 0.2 s: 0, then 1, 2, 3, 0, 1, ...
  ASSERT_GE(frames.size(), 4u);
  EXPECT_EQ(frames[0], 0u);
  EXPECT_EQ(frames[1], 1u);
  EXPECT_EQ(frames[2], 2u);
  EXPECT_EQ(frames[3], 3u);
}

TEST_F(CharactorTest, StatisticsReachTheHeroBeforeTheLanesAndLevelUpsGrowIt) {
  // Both values act as percentages on the base: 280 becomes 420 and 150 becomes 225.
  Bonus({{"MoveSpeed", 50}, {"MaxHP", 50}});
  hero->Props().SetHP(130);
  Steps(1, kDt);
  EXPECT_FLOAT_EQ(hero->Props().MoveSpeed, 420);
  EXPECT_FLOAT_EQ(hero->Props().MaxHP(), 225);
  EXPECT_FLOAT_EQ(hero->Props().HP(), 205);  // kept its missing 20

  // A level adds 5 to the base maximum, 150 to 155, and the bonus of 50 stays out of that figure.
  GamingDataManager::Instance().CharactorLevelUp();
  EXPECT_FLOAT_EQ(hero->Props().BaseMaxHP(), 155);
  EXPECT_TRUE(hero->LevelUpPart->isPlaying());
  EXPECT_EQ(audio.Plays("CharactorLevelUp"), 1);
}

TEST_F(CharactorTest, WalkSoundStopsWhileTheClockIsPaused) {
  hero->Move({1, 0});
  ASSERT_TRUE(audio.Playing("CharactorWalk"));
  TimeManager::Instance().Pause();
  // Pausing ends the voice rather than holding it, so resuming starts a new one and the count of
  // plays goes to 2; isPauseSound remembers that there is one to restart.
  EXPECT_FALSE(audio.Playing("CharactorWalk"));
  EXPECT_TRUE(hero->isPauseSound);
  TimeManager::Instance().Resume();
  EXPECT_TRUE(audio.Playing("CharactorWalk"));
  EXPECT_EQ(audio.Plays("CharactorWalk"), 2);

  // Released during the pause: nothing to resume.
  TimeManager::Instance().Pause();
  // StopMove has to clear that memory as well, or Resume would start the walking sound for a hero
  // standing still.
  hero->StopMove();
  TimeManager::Instance().Resume();
  EXPECT_FALSE(audio.Playing("CharactorWalk"));
}

TEST_F(CharactorTest, DestroyedHeroLeavesNoListenerOrHookBehind) {
  // The managers outlive the hero, so an event or hook left registered would be called on a
  // destroyed object.
  GameObject::Destroy(hero->gameObject());
  EXPECT_EQ(GamingEventManager::Instance().SendEvent("GetHurt", {MakeMonster(5)}), 0);
  EXPECT_EQ(dispeller::Charactor::Current(), nullptr);  // the hooks reach no hero any more
  Steps(2, kDt);
  EXPECT_EQ(scheduler->LaneCount(ActiveType::Pick), 0u);
  EXPECT_EQ(scheduler->LaneCount(ActiveType::Charactor), 0u);
  GamingDataManager::Instance().CharactorLevelUp();  // the level-up hooks are gone too
}

TEST_F(CharactorTest, AWaveOfAttractedPointsLeavesTheOthersLyingInTheirOrder) {
  Vector2 center = PickCenter();
  std::vector<engine::Ref<GameObject>> near, far;
  for (int i = 0; i < 4; ++i) {
    // 50 away is inside the reach of 100 but beyond the collecting distance of 30, so in the one
    // step these take flight without being picked up; 300 is out of reach.
    near.push_back(Pickup("ExpPoint#E=1", center + Vector2{static_cast<float>(i), 50}));
    far.push_back(Pickup("ExpPoint#E=1", center + Vector2{static_cast<float>(i), 300}));
  }
  engine::Ref<GameObject> gone = Pickup("ExpPoint#E=1", center + Vector2{0, 300});
  // Near, far and destroyed entries are mixed, so a fault in taking some out of the middle would
  // show up as a changed order or a skipped neighbour.
  scene->expPoints = {far[0], near[0], near[1], gone, far[1], near[2], far[2], near[3], far[3]};
  GameObject::Destroy(gone.get());
  Steps(1, kDt);
  EXPECT_EQ(hero->flyingExpPoints, (std::vector<engine::Ref<GameObject>>{near[0], near[1], near[2], near[3]}));
  EXPECT_EQ(scene->expPoints, far);
}

TEST_F(CharactorTest, ExperiencePointsFlyToThePickupCentreAndGiveWhatTheirNameSays) {
  Vector2 center = PickCenter();
  // 99 and 101 sit on either side of the reach of 100.
  engine::Ref<GameObject> near = Pickup("ExpPoint#E=7", center + Vector2{0, 99});
  engine::Ref<GameObject> far = Pickup("ExpPoint#E=9", center + Vector2{0, 101});
  scene->expPoints = {near, far};
  Steps(1, kDt);
  ASSERT_EQ(hero->flyingExpPoints.size(), 1u);
  EXPECT_EQ(hero->flyingExpPoints[0].get(), near.get());
  ASSERT_EQ(scene->expPoints.size(), 1u);
  auto* motion = near->GetComponent<SkillMovement>();
  ASSERT_NE(motion, nullptr);
  EXPECT_EQ(motion->MovementType, SkillMovementType::ToObject);
  EXPECT_FLOAT_EQ(motion->MoveSpeed, 500);
  EXPECT_EQ(motion->TargetOffset, hero->ShootCenterOffset);

  // At 500 a second, 0.25 s covers 125, more than the 69 that bring the point from 99 to within
  // 30.
  Advance(0.25f);
  EXPECT_FALSE(near.IsValid());
  EXPECT_TRUE(hero->flyingExpPoints.empty());
  EXPECT_EQ(PlayerProperty::Instance().Experence, 7);
  EXPECT_EQ(audio.Plays("GetDropItem"), 1);
  EXPECT_TRUE(far.IsValid());
}

TEST_F(CharactorTest, CollectionNeedsLessThanThirtyAndAReadableName) {
  struct Case {
    const char* name;
    float distance;
    bool collected;
    int experience;
  };
  // The distance must be below 30: 29.9 is collected, 30 is not. A number that is missing, has a
  // letter after it or is negative gives 0, yet the point is still used up.
  const Case cases[] = {
      {"ExpPoint#E=12", 29.9f, true, 12}, {"ExpPoint#E=12", 30, false, 0},
      {"ExpPoint#E=", 0, true, 0},        {"ExpPoint#E=3x", 0, true, 0},
      {"ExpPoint#E=-4", 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.distance));
    PlayerProperty::Instance().Experence = 0;
    engine::Ref<GameObject> point = Pickup(c.name, PickCenter() + Vector2{c.distance, 0});
    // The list is filled by hand and the pass called directly, so neither flight nor frames play a
    // part.
    hero->flyingExpPoints = {point};
    hero->ExpPointPass();
    EXPECT_EQ(point.IsValid(), !c.collected);
    EXPECT_EQ(PlayerProperty::Instance().Experence, c.experience);
    if (point.IsValid()) GameObject::Destroy(point.get());
  }

  // A point whose lifetime ended leaves the list; the others wait for the next pass.
  engine::Ref<GameObject> gone = Pickup("ExpPoint#E=1", PickCenter());
  engine::Ref<GameObject> ready = Pickup("ExpPoint#E=2", PickCenter());
  hero->flyingExpPoints = {gone, ready};
  GameObject::Destroy(gone.get());
  PlayerProperty::Instance().Experence = 0;
  hero->ExpPointPass();
  EXPECT_EQ(hero->flyingExpPoints.size(), 1u);
  EXPECT_TRUE(ready.IsValid());
  hero->ExpPointPass();
  EXPECT_FALSE(ready.IsValid());
  EXPECT_EQ(PlayerProperty::Instance().Experence, 2);
}

TEST_F(CharactorTest, DropItemsHealPayAndMagnetise) {
  hero->Props().SetHP(50);
  // One pass clears the whole list. Together the three items give 30 hit points and 500 gold, and
  // each is taken with the pickup sound.
  for (const char* name : {"DropItem_1", "DropItem_2", "DropItem_9"})
    hero->flyingDropItems.push_back(Pickup(name, PickCenter()));
  hero->DropItemPass();
  EXPECT_FLOAT_EQ(hero->Props().HP(), 80);
  EXPECT_EQ(Statistics::Instance().Gold, 500);
  EXPECT_TRUE(hero->flyingDropItems.empty());
  EXPECT_EQ(audio.Plays("GetDropItem"), 3);

  // The drop-item radius ignores the magnet buff.
  PlayerProperty::Instance().MagnentBuff = 50;
  // 150 would be well inside a reach multiplied by 50, so staying in the list shows the buff was
  // left out.
  engine::Ref<GameObject> far = Pickup("DropItem_1", PickCenter() + Vector2{150, 0});
  scene->dropItems = {far};
  hero->DropItemPass();
  EXPECT_EQ(scene->dropItems.size(), 1u);
}

TEST_F(CharactorTest, TwoMagnetsWithinASecondEachScheduleTheirOwnReset) {
  PlayerProperty& stats = PlayerProperty::Instance();
  engine::Ref<GameObject> first = Pickup("DropItem_3", PickCenter());
  scene->dropItems = {first};
  // An experience point far outside the normal reach, inside the magnet's fiftyfold one.
  engine::Ref<GameObject> distant = Pickup("ExpPoint#E=1", PickCenter() + Vector2{3000, 0});
  scene->expPoints = {distant};

  while (first.IsValid()) Steps(1, kDt);
  float firstPickup = Now();
  EXPECT_FLOAT_EQ(stats.MagnentBuff, 50);
  // The reach is now 100 × 50 = 5000, so the point at 3000 takes flight; at 500 a second it is
  // still on its way when the test ends.
  Steps(1, kDt);
  EXPECT_EQ(hero->flyingExpPoints.size(), 1u);

  // The second magnet comes about half a second after the first, while the first buff still runs,
  // so its own reset falls due later.
  Advance(0.5f);
  engine::Ref<GameObject> second = Pickup("DropItem_3", PickCenter());
  scene->dropItems = {second};
  while (second.IsValid()) Steps(1, kDt);
  EXPECT_FLOAT_EQ(stats.MagnentBuff, 50);

  // The first reset comes one second after the first pickup, whatever the second did.
  while (Now() + kDt < firstPickup + 1) Steps(1, kDt);
  EXPECT_FLOAT_EQ(stats.MagnentBuff, 50);
  // The loop stopped one step short of the first reset. This step reaches it, though the second
  // magnet's reset is still about half a second away.
  Steps(1, kDt);
  EXPECT_FLOAT_EQ(stats.MagnentBuff, 1);
  // The second reset runs too and finds the value at 1 already; the empty lane shows that neither
  // is left waiting.
  Advance(1);
  EXPECT_FLOAT_EQ(stats.MagnentBuff, 1);
  EXPECT_EQ(scheduler->LaneCount(ActiveType::LateDo), 0u);
}

TEST_F(CharactorTest, ChestsOpenOneAPassAndOnlyWhileTheClockRuns) {
  auto* view = GameObject::Create("OpenChestView")->AddComponent<ProbeChestView>();
  GameObject::Create("DarkBackground", view->gameObject())->AddComponent<engine::Image>();
  GameObject::Create("Fitter", view->gameObject());
  view->viewName = "OpenChestView";
  UIManager::Instance().views["OpenChestView"] = view->RefAs<BaseView>();

  engine::Ref<GameObject> gold = Pickup("Chest_0", HeroPosition() + Vector2{49, 0});
  engine::Ref<GameObject> normal = Pickup("Chest_1", HeroPosition() + Vector2{0, -10});
  engine::Ref<GameObject> outside = Pickup("Chest_1", HeroPosition() + Vector2{50, 0});
  // A chest has to be nearer than 50 to the hero's position: 49 is in reach, 50 is not. Among
  // those in reach the order of the list decides, so Chest_0 at 49 opens before Chest_1 at 10. The
  // number in the name goes to the view as its first argument.
  scene->chests = {outside, gold, normal};

  Steps(1, kDt);
  ASSERT_EQ(view->openings.size(), 1u);
  EXPECT_EQ(ParamArg(view->openings[0], 0, -1, "OpenChestView"), 0);
  EXPECT_FALSE(gold.IsValid());
  EXPECT_FALSE(TimeManager::Instance().updating);
  Steps(5, kDt);
  EXPECT_EQ(view->openings.size(), 1u);  // paused: the other one waits
  EXPECT_TRUE(normal.IsValid());

  TimeManager::Instance().Resume();  // the chest view closes
  Steps(1, kDt);
  ASSERT_EQ(view->openings.size(), 2u);
  EXPECT_EQ(ParamArg(view->openings[1], 0, -1, "OpenChestView"), 1);
  EXPECT_FALSE(normal.IsValid());
  EXPECT_TRUE(outside.IsValid());
  EXPECT_EQ(scene->chests.size(), 1u);
}

TEST_F(CharactorTest, WithoutAChestViewTheChestIsLoggedAndTheGameGoesOn) {
  engine::LogCapture log;
  engine::Ref<GameObject> chest = Pickup("Chest_1", HeroPosition());
  scene->chests = {chest};
  Steps(1, kDt);
  // The chest is used up although no view could open, and the clock must not stay paused, since
  // there is no view to resume it.
  EXPECT_FALSE(chest.IsValid());
  EXPECT_TRUE(TimeManager::Instance().updating);
  std::vector<std::string> errors = log.Errors();
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
    return line.find("OpenChestView") != std::string::npos;
  }));
  float before = Now();
  Steps(2, kDt);
  EXPECT_GT(Now(), before);
}

}  // namespace
