#include "battlefield/monster.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/layer_wiring.h"
#include "audio/audio_manager.h"
#include "battlefield/charactor.h"
#include "battlefield/map_view.h"
#include "battlefield/monster_factory.h"
#include "battlefield/monster_move.h"
#include "battlefield/my_scene_manager.h"
#include "data/game_config_manager.h"
#include "frame/active_handle.h"
#include "frame/active_manager.h"
#include "frame/frame_world.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite_animator.h"
#include "profile/statistics.h"
#include "weapons/skill.h"

using namespace dispeller;
using engine::GameObject;
using engine::Vector2;

namespace {

// A monster template with the parts the game relies on; the picture sits off centre so the
// mirroring shows.
constexpr const char* kMonsterTemplate = R"({"name": "TestMob", "rect": {"size": [130, 130]},
  "children": [
    {"name": "shadow", "rect": {"size": [80, 20]}, "components": [{"type": "Image"}]},
    {"name": "icon", "rect": {"pos": [12, 6], "size": [130, 130]}, "components": [{"type": "Image"},
      {"type": "SpriteAnimator", "states": [{"name": "monster_1", "fps": 8}, {"name": "monster_move", "fps": 8}]}]},
    {"name": "death", "active": false, "children": [
      {"name": "burst", "components": [{"type": "ParticleSystem", "loop": false, "playOnAwake": false}]}]}
  ]})";

constexpr const char* kMonsterTable =
    "Key,Name,Generate,MaxHp,AD,AttackSpeed,MoveSpeed,Size,RealRadius,ExpDrop\n"
    "7,TestMob,normal_4,33.5,6,900,72.5,150,44,5\n";

/// The only kind of thing monsters take hits from.
class TestSkill : public Skill {
 public:
  void Send(Unit*) override {}
};

/// A battlefield: the game clock running in 0.25 s steps, the scheduler, a camera that shows
/// map units as screen pixels with the hero at the centre, the map view with its number
/// template, the battlefield manager with a hero at (0, 0) and the pickup templates.
// Records the frame in which a routine waiting some engine seconds resumes.
class WaitProbe : public engine::Component {
 public:
  long long resumedAt = -1;
  engine::Routine Wait(float seconds) {
    co_await engine::WaitSeconds(seconds);
    resumedAt = engine::Time::frameCount;
  }
};

class MonsterTest : public FrameWorld {
 protected:
  void SetUp() override {
    FrameWorld::SetUp();
    dispeller::WireLayers();  // a skill's hit reaches the monster through the weapons' hook
    engine::RegisterEngineComponents();
    engine::Random::InitState(11);

    std::filesystem::create_directories(folder_.Path() / "Prefabs");
    std::filesystem::copy(DISPELLER_SOURCE_DIR "/assets/Prefabs/Item",
                          folder_.Path() / "Prefabs/Item",
                          std::filesystem::copy_options::recursive);
    Write("Prefabs/Monster/TestMob.json", kMonsterTemplate);
    Write("Data/monster.csv", kMonsterTable);
    for (const char* sound : {"MonsterHit", "MonsterDead"})
      Write(std::string("Audio/") + sound + ".wav", "silent");
    engine::Resources::SetRoot(folder_.Path());

    GameObject::Create("UICamera")->AddComponent<engine::Camera>();
    MakeScheduler();
    scene = GameObject::Create("MySceneManager")->AddComponent<MySceneManager>();

    GameObject* mapRoot = GameObject::Create("MapView");
    mapRoot->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    map = mapRoot->AddComponent<MapView>();
    GameObject* ground = GameObject::Create("groud", mapRoot);
    GameObject* number = GameObject::Create("txt", ground);
    map->txt = number->AddComponent<engine::Text>()->RefAs<engine::Text>();
    number->SetActive(false);
    map->groud = ground->ref();
    scene->mapView = map->RefAs<MapView>();

    GameObject* heroObject = GameObject::Create("Hero");
    hero = heroObject->AddComponent<Charactor>();
    hero->Props().MaterialRadius = 30;
    map->PutOnMap(heroObject, {0, 0});
    scene->charactor = hero->RefAs<Charactor>();

    hurtListener =
        GamingEventManager::Instance().RegisterEvent("GetHurt", [this](const ParamArgs& args) {
          hits.push_back({TimeManager::time, ParamArg<Monster*>(args, 0, nullptr, "GetHurt")});
        });
    TimeManager::Instance().StartUpdate();
  }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::path file = folder_.Path() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  static MonsterProp Figures(float hp, float speed, float radius = 40,
                             std::string generate = "normal_1") {
    MonsterProp props;
    props.Name = "TestMob";
    props.GenerateName = std::move(generate);
    props.Size = 100;
    props.SetBaseMaxHP(hp);
    props.SetHP(hp);
    props.SetBaseMoveSpeed(speed);
    props.MaterialRadius = radius;
    props.Damage = 5;
    props.ExpDrop = 3;
    return props;
  }

  Monster* Spawn(Vector2 position, const MonsterProp& props) {
    Monster* monster =
        MonsterFactory::Product("TestMob", {std::to_string(scene->monster_count), props});
    EXPECT_NE(monster, nullptr);
    if (!monster) return nullptr;
    ++scene->monster_count;
    scene->monsters.push_back(monster->RefAs<Monster>());
    map->PutOnMap(monster->gameObject(), position);
    return monster;
  }

  TestSkill* MakeSkill(Vector2 position, int damage) {
    GameObject* object = GameObject::Create("skill");
    auto* skill = object->AddComponent<TestSkill>();
    skill->OutDamage = damage;
    map->PutOnMap(object, position);
    return skill;
  }

  static Vector2 PositionOf(const Monster* monster) {
    return monster->gameObject()->rect.anchoredPosition;
  }

  size_t CountDropItems(const std::string& name) const {
    return std::count_if(scene->dropItems.begin(), scene->dropItems.end(),
                         [&](const auto& item) { return item && item->name == name; });
  }

  struct Hit {
    float time;
    Monster* monster;
  };

  testing_support::TempFolder folder_;
  MySceneManager* scene = nullptr;
  MapView* map = nullptr;
  Charactor* hero = nullptr;
  std::string hurtListener;
  std::vector<Hit> hits;
};

TEST_F(MonsterTest, BesideTheHeroItStandsStillAndHitsOnlyAfterItsFirstSecondThenOncePerSecond) {
  // 15 units away: inside the stop distance, well inside the contact distance.
  Monster* monster = Spawn({15, 0}, Figures(10, 100));
  Steps(17);  // 4.25 s of game time

  EXPECT_EQ(PositionOf(monster).x, 15);
  EXPECT_EQ(PositionOf(monster).y, 0);
  ASSERT_GE(hits.size(), 3u);
  EXPECT_GT(hits[0].time, 1.0f);
  EXPECT_LE(hits[0].time, 1.25f);
  for (size_t i = 1; i < hits.size(); ++i) {
    EXPECT_GT(hits[i].time - hits[i - 1].time, 1.0f) << "hit " << i;
    EXPECT_LE(hits[i].time - hits[i - 1].time, 1.25f) << "hit " << i;
  }
  for (const Hit& hit : hits) EXPECT_EQ(hit.monster, monster);
}

TEST_F(MonsterTest, ContactCountsUpToExactlyTheSumOfBothRadii) {
  // Hero radius 30 + monster radius 40; standing monsters (speed 0).
  const struct {
    float distance;
    bool hits;
  } cases[] = {{70, true}, {70.5f, false}};
  for (const auto& c : cases) {
    hits.clear();
    Monster* monster = Spawn({0, c.distance}, Figures(10, 0));
    Steps(6);
    EXPECT_EQ(!hits.empty(), c.hits) << "distance " << c.distance;
    monster->Dispose();
  }
}

// The contact checks of one pass see the hero as each hit left it: a hit whose handler moves
// the hero away, shrinks it or destroys it spares the monsters checked after it in the same
// pass.
TEST_F(MonsterTest, ContactChecksAfterAHitSeeTheHeroAsTheHitLeftIt) {
  const struct {
    const char* name;
    std::function<void(Charactor&)> change;
  } cases[] = {
      {"moved away", [](Charactor& h) { h.gameObject()->rect.anchoredPosition = {1000, 0}; }},
      {"shrunk", [](Charactor& h) { h.Props().MaterialRadius = 0; }},
      // Last: the hero is gone for good.
      {"destroyed", [](Charactor& h) { GameObject::Destroy(h.gameObject()); }},
  };
  for (const auto& c : cases) {
    hero->gameObject()->rect.anchoredPosition = {0, 0};
    hero->Props().MaterialRadius = 30;
    hits.clear();
    // Standing monsters 50 units away: in contact (30 + 40) until the hero changes.
    Monster* first = Spawn({0, 50}, Figures(10, 0));
    Monster* second = Spawn({0, -50}, Figures(10, 0));
    const std::string changer = GamingEventManager::Instance().RegisterEvent(
        "GetHurt", [&](const ParamArgs&) { c.change(*hero); });
    Steps(6);
    GamingEventManager::Instance().CancleRegisterEvent("GetHurt", changer);
    ASSERT_EQ(hits.size(), 1u) << c.name;
    EXPECT_EQ(hits[0].monster, first) << c.name;
    first->Dispose();
    second->Dispose();
  }
}

TEST_F(MonsterTest, ChasesTheHeroFacingItAndStopsAtTheStopDistance) {
  // 40 units/s is 10 units per 0.25 s step: from 200 it lands on 20 exactly and stays there.
  const struct {
    float startX;
    float turnY;
    float pictureX;
  } cases[] = {{200, 0, 12}, {-200, 180, -12}};
  for (const auto& c : cases) {
    Monster* monster = Spawn({c.startX, 0}, Figures(10, 40, 1));
    Steps(4);
    EXPECT_EQ(std::abs(PositionOf(monster).x), 160) << c.startX;
    GameObject* icon = monster->image->gameObject();
    EXPECT_EQ(icon->rect.localEulerAngles.y, c.turnY);
    EXPECT_EQ(icon->rect.anchoredPosition.x, c.pictureX);
    EXPECT_EQ(icon->rect.anchoredPosition.y, 6);
    EXPECT_TRUE(monster->moving);
    EXPECT_EQ(icon->GetComponent<engine::SpriteAnimator>()->currentState(), "monster_1");
    Steps(30);
    EXPECT_EQ(std::abs(PositionOf(monster).x), 20) << c.startX;
    monster->Dispose();
  }
}

// Monsters of one chase pass may chase different heroes (the battlefield's hero when each was
// made): each steps towards its own, whatever the monster before it chased.
TEST_F(MonsterTest, MonstersOfOnePassChaseEachTheirOwnHero) {
  GameObject* otherObject = GameObject::Create("OtherHero");
  auto* other = otherObject->AddComponent<Charactor>();
  map->PutOnMap(otherObject, {0, 400});
  std::vector<std::pair<Monster*, Vector2>> chasers;  // the monster and its hero's position
  for (int i = 0; i < 4; ++i) {
    const bool mine = i % 2 == 0;
    scene->charactor = mine ? hero->RefAs<Charactor>() : other->RefAs<Charactor>();
    chasers.push_back({Spawn({200, 200}, Figures(10, 40)), mine ? Vector2{0, 0} : Vector2{0, 400}});
  }
  scene->charactor = hero->RefAs<Charactor>();
  Steps(4);
  for (const auto& [monster, target] : chasers) {
    const Vector2 at = PositionOf(monster);
    // Straight towards (0, 0) keeps x == y; towards (0, 400) keeps x + y == 400.
    if (target.y == 0)
      EXPECT_FLOAT_EQ(at.x, at.y);
    else
      EXPECT_FLOAT_EQ(at.x + at.y, 400);
    EXPECT_LT(at.x, 200);
  }
}

// A mover moves only the monster on its own object: another is refused with an error line,
// by the component and by its tactic, and nothing is scheduled for it.
TEST_F(MonsterTest, AMoverRefusesAMonsterOnAnotherObject) {
  Monster* monster = Spawn({200, 0}, Figures(10, 40));
  Monster* stranger = Spawn({-200, 0}, Figures(10, 40));
  engine::LogCapture capture;
  MonsterMove* move = monster->monsterMove;
  move->moveTactic.StartMove(hero->RefAs<Unit>(), stranger->RefAs<Monster>(), 40);
  EXPECT_TRUE(capture.Contains("Monster Move Wrong: selff is not the holder's monster!"));
  EXPECT_FALSE(move->moveTactic.funcKey.IsValid());

  auto* loose = GameObject::Create("Loose")->AddComponent<MonsterMove>();
  loose->Init(stranger, hero);
  EXPECT_TRUE(capture.Contains("MonsterMove: the monster is not on this object"));
  EXPECT_EQ(loose->monster(), nullptr);
  EXPECT_EQ(loose->charactor(), hero);
  const Vector2 before = PositionOf(stranger);
  loose->StartMove();  // a chase without a monster: logged, nothing moves
  EXPECT_TRUE(capture.Contains("Monster Move Wrong: selff is null!"));
  EXPECT_EQ(PositionOf(stranger).x, before.x);
}

TEST_F(MonsterTest, KillingHitPushesFiftyUnitsAwayFromTheSkillCountsTheKillAndLeavesLoot) {
  Monster* monster = Spawn({100, 0}, Figures(10, 0, 10));
  TestSkill* skill = MakeSkill({60, 0}, 12);
  engine::Ref<GameObject> object = monster->gameObject()->ref();

  monster->Attacked(skill, 7);

  EXPECT_TRUE(monster->isDeadly);
  EXPECT_FALSE(monster->isDisposed);
  EXPECT_TRUE(scene->monsters.empty());
  EXPECT_EQ(Statistics::Instance().KillMonster, 1);
  EXPECT_EQ(scene->expPoints.size() + scene->chests.size(), 1u);
  EXPECT_TRUE(scene->dropItems.empty());
  // The number: the damage in white, size 30, above the monster.
  GameObject* number = map->groud->FindChild("txt(Clone)");
  ASSERT_NE(number, nullptr);
  auto* label = number->GetComponent<engine::Text>();
  EXPECT_EQ(label->text, "12");
  EXPECT_EQ(label->fontSize, 30);
  EXPECT_TRUE(number->activeSelf());
  EXPECT_EQ(number->rect.anchoredPosition.x, 100);
  EXPECT_EQ(number->rect.anchoredPosition.y, 40);

  Frames(1, 0.05f);
  EXPECT_GT(PositionOf(monster).x, 100);
  EXPECT_LT(PositionOf(monster).x, 150);
  Frames(1, 0.05f);
  EXPECT_FLOAT_EQ(PositionOf(monster).x, 150);
  EXPECT_EQ(PositionOf(monster).y, 0);
  EXPECT_TRUE(monster->gameObject()->FindChild("death")->activeSelf());

  // Further hits on the dying monster change nothing.
  monster->Attacked(skill, 7);
  EXPECT_EQ(Statistics::Instance().KillMonster, 1);
  EXPECT_EQ(scene->expPoints.size() + scene->chests.size(), 1u);

  Steps(7);  // past 1.5 s of engine time
  EXPECT_FALSE(object.IsValid());
}

TEST_F(MonsterTest, SurvivedHitFlashesWhitePushesAndThenChasesAgain) {
  Monster* monster = Spawn({100, 0}, Figures(10, 0, 10));
  TestSkill* skill = MakeSkill({100, -50}, 3);

  monster->Attacked(skill, 20);
  EXPECT_EQ(monster->Props().HP(), 7);
  EXPECT_FALSE(monster->isDeadly);
  EXPECT_TRUE(monster->image->flatTint());
  EXPECT_EQ(monster->image->tintColor(), engine::Color::white());
  EXPECT_TRUE(monster->monsterMove->AttackFunc.key().empty());  // chasing stops while pushed

  Steps(1);
  EXPECT_EQ(PositionOf(monster).x, 100);
  EXPECT_FLOAT_EQ(PositionOf(monster).y, 20);
  EXPECT_FALSE(monster->image->flatTint());
  EXPECT_FALSE(monster->monsterMove->AttackFunc.key().empty());
  EXPECT_EQ(Statistics::Instance().KillMonster, 0);
}

TEST_F(MonsterTest, OnlyFiredSkillsHurt) {
  Monster* monster = Spawn({100, 0}, Figures(10, 0, 10));
  Monster* other = Spawn({300, 0}, Figures(10, 0, 10));
  monster->Attacked(other, 20);
  monster->Attacked(hero, 20);
  monster->Attacked(nullptr, 20);
  EXPECT_EQ(monster->Props().HP(), 10);
  EXPECT_EQ(map->groud->FindChild("txt(Clone)"), nullptr);
}

TEST_F(MonsterTest, FrozenMonsterKilledKeepsItsFrostLookUntilTheFrostEndsThenPlaysItsDeath) {
  Monster* monster = Spawn({100, 0}, Figures(10, 0, 10));
  engine::Ref<GameObject> object = monster->gameObject()->ref();
  auto* animator = monster->image->gameObject()->GetComponent<engine::SpriteAnimator>();
  monster->isBeFrozen = true;
  monster->BeFrozenAni();
  const engine::Color frost{0, 212 / 255.0f, 1, 1};
  EXPECT_TRUE(monster->image->flatTint());
  EXPECT_EQ(monster->image->tintColor(), frost);
  EXPECT_FLOAT_EQ(animator->speed, 0.2f);

  monster->Attacked(MakeSkill({60, 0}, 12), 0);
  EXPECT_TRUE(monster->isDeadly);
  EXPECT_EQ(Statistics::Instance().KillMonster, 1);
  Steps(12);  // 3 s: no death effect while frozen
  ASSERT_TRUE(object.IsValid());
  EXPECT_TRUE(monster->image->flatTint());
  EXPECT_EQ(monster->image->tintColor(), frost);
  EXPECT_EQ(animator->speed, 0);
  EXPECT_FALSE(monster->gameObject()->FindChild("death")->activeSelf());

  monster->CancelFrozenAni();
  monster->isBeFrozen = false;
  EXPECT_FALSE(monster->image->flatTint());
  EXPECT_TRUE(monster->gameObject()->FindChild("death")->activeSelf());
  Steps(7);
  EXPECT_FALSE(object.IsValid());
}

TEST_F(MonsterTest,
       DeathEffectEndsInTheFrameARoutineWaitingItsTimeResumesInAndNotAfterDeactivation) {
  // Frame times that divide the wait, overshoot it, fall a rounding short of it, or exceed it.
  for (const float dt : {1 / 60.0f, 0.1f, 0.3f, 0.25f, std::nextafter(0.25f, 0.0f), 2.0f}) {
    SCOPED_TRACE(dt);
    // Two deaths a frame apart, each beside a routine started with it, and one whose object is
    // inactive for its first frame of waiting.
    WaitProbe* firstProbe = GameObject::Create("probe")->AddComponent<WaitProbe>();
    WaitProbe* secondProbe = GameObject::Create("probe")->AddComponent<WaitProbe>();
    Monster* first = Spawn({100, 0}, Figures(10, 0, 10));
    Monster* second = Spawn({-100, 0}, Figures(10, 0, 10));
    Monster* hidden = Spawn({0, 100}, Figures(10, 0, 10));
    engine::Ref<GameObject> firstObject = first->gameObject()->ref();
    engine::Ref<GameObject> secondObject = second->gameObject()->ref();
    engine::Ref<GameObject> hiddenObject = hidden->gameObject()->ref();
    long long firstGone = -1;
    long long secondGone = -1;
    auto step = [&] {
      Frames(1, dt);
      if (firstGone < 0 && !firstObject.IsValid()) firstGone = engine::Time::frameCount;
      if (secondGone < 0 && !secondObject.IsValid()) secondGone = engine::Time::frameCount;
    };

    first->Attacked(MakeSkill({60, 0}, 12), 0);
    hidden->Attacked(MakeSkill({0, 60}, 12), 0);
    hiddenObject->SetActive(false);
    firstProbe->StartCoroutine(firstProbe->Wait(Monster::kDeathEffectTime));
    step();
    hiddenObject->SetActive(true);
    second->Attacked(MakeSkill({-60, 0}, 12), 0);
    secondProbe->StartCoroutine(secondProbe->Wait(Monster::kDeathEffectTime));
    for (int frame = 0; frame < 400 && secondProbe->resumedAt < 0; ++frame) step();

    EXPECT_EQ(firstGone, firstProbe->resumedAt);
    EXPECT_EQ(secondGone, secondProbe->resumedAt);
    EXPECT_GT(secondGone, 0);
    EXPECT_TRUE(hiddenObject.IsValid());  // its wait stopped, as a routine of its own would
    GameObject::Destroy(hiddenObject.get());
  }
}

TEST_F(MonsterTest, FlyerLeavingTheScreenByMoreThanItsMarginGoesWithoutLootOrKill) {
  // The camera shows map units as pixels with the hero at the centre: x = 1040 is 500 pixels
  // beyond the right edge. 100 units/s is 25 per step.
  Monster* monster = Spawn({990, 0}, Figures(10, 100, 10));
  engine::Ref<GameObject> object = monster->gameObject()->ref();
  monster->Fly({1, 0});
  auto* animator = monster->image->gameObject()->GetComponent<engine::SpriteAnimator>();
  EXPECT_TRUE(monster->isFlying);
  EXPECT_EQ(animator->currentState(), "monster_move");

  Steps(2);  // 1040: exactly at the margin, still there
  ASSERT_TRUE(object.IsValid());
  EXPECT_FLOAT_EQ(PositionOf(monster).x, 1040);
  EXPECT_EQ(animator->currentState(), "monster_move");
  Steps(1);
  EXPECT_FALSE(object.IsValid());
  EXPECT_TRUE(scene->monsters.empty());
  EXPECT_TRUE(scene->expPoints.empty());
  EXPECT_TRUE(scene->chests.empty());
  EXPECT_TRUE(scene->dropItems.empty());
  EXPECT_EQ(Statistics::Instance().KillMonster, 0);
}

TEST_F(MonsterTest, FlyerHitFlashesButKeepsFlying) {
  Monster* monster = Spawn({0, 300}, Figures(10, 100, 10));
  monster->Fly({0, -1});
  monster->Attacked(MakeSkill({0, 200}, 3), 20);
  EXPECT_TRUE(monster->image->flatTint());
  EXPECT_EQ(PositionOf(monster).y, 300);
  Steps(1);
  EXPECT_FLOAT_EQ(PositionOf(monster).y, 275);  // one flight step, no push
  EXPECT_FALSE(monster->image->flatTint());
  Steps(12);
  EXPECT_FALSE(hits.empty());  // it flew through the hero
}

TEST_F(MonsterTest, BossAlwaysDropsAChestAndFourToSixCoinsNeverAnExpPoint) {
  std::set<size_t> coinCounts;
  for (int i = 0; i < 30; ++i) {
    scene->chests.clear();
    scene->dropItems.clear();
    Monster* boss = Spawn({100, 0}, Figures(10, 0, 10, "boss_" + std::to_string(i % 7 + 1)));
    boss->Attacked(MakeSkill({60, 0}, 12), 0);
    EXPECT_EQ(scene->chests.size(), 1u);
    const size_t coins = CountDropItems("DropItem_2");
    EXPECT_EQ(coins, scene->dropItems.size());
    EXPECT_GE(coins, 4u);
    EXPECT_LE(coins, 6u);
    coinCounts.insert(coins);
  }
  EXPECT_TRUE(scene->expPoints.empty());
  EXPECT_EQ(coinCounts, (std::set<size_t>{4, 5, 6}));
  EXPECT_EQ(Statistics::Instance().KillMonster, 30);
}

TEST_F(MonsterTest, ABossCarriesAHealthBarThatFollowsItsHitPoints) {
  auto fillWidth = [](Monster* monster) {
    GameObject* bar = monster->gameObject()->FindChild("BossHealthBar(Clone)");
    if (!bar || !bar->activeSelf()) return -1.0f;
    GameObject* fill = bar->FindChild("bar");
    return fill->activeSelf() ? fill->rect.sizeDelta.x : 0.0f;
  };
  MonsterProp big = Figures(100, 0, 10, "boss_3");
  big.Size = 250;  // drawn two and a half times larger; the bar keeps its size
  Monster* boss = Spawn({300, 0}, big);
  Frames(1);
  const float full = fillWidth(boss);
  ASSERT_GT(full, 0);
  GameObject* bar = boss->gameObject()->FindChild("BossHealthBar(Clone)");
  EXPECT_FLOAT_EQ(bar->rect.localScale.x * boss->gameObject()->rect.localScale.x, 1.0f);
  boss->Attacked(MakeSkill({260, 0}, 25), 0);
  EXPECT_FLOAT_EQ(fillWidth(boss), full * 0.75f);

  // Ordinary monsters have none; a boss object reused for one hides its bar.
  EXPECT_LT(fillWidth(Spawn({-300, 0}, Figures(100, 0))), 0);
  boss->InitInfo("TestMob", "again", Figures(100, 0));
  EXPECT_LT(fillWidth(boss), 0);
}

TEST_F(MonsterTest, OrdinaryMonstersLeaveAnExpPointWithTheirExperienceOrRarelyAChest) {
  for (int i = 0; i < 60; ++i)
    Spawn({100, 0}, Figures(10, 0, 10))->Attacked(MakeSkill({60, 0}, 12), 0);
  EXPECT_EQ(scene->expPoints.size() + scene->chests.size(), 60u);
  EXPECT_GE(scene->expPoints.size(), 50u);
  EXPECT_TRUE(scene->dropItems.empty());
  for (const auto& point : scene->expPoints) EXPECT_EQ(point->name, "ExpPoint#E=3");
}

TEST_F(MonsterTest, WithoutARecordTheMonsterReadsItsTableRowAndKeepsItsSizeOnTheMap) {
  GameObject* object = engine::Instantiate("Prefabs/Monster/TestMob");
  auto* monster = object->AddComponent<Monster>();
  monster->Init();
  monster->InitInfo("7", "42");
  map->PutOnMap(object, {300, 0});  // placing resets the scale
  Steps(1);

  const MonsterProp& p = monster->Props();
  EXPECT_EQ(monster->unitKey, "7");
  EXPECT_EQ(monster->objKey, "42");
  EXPECT_EQ(p.Name, "TestMob");
  EXPECT_EQ(p.GenerateName, "normal_4");
  EXPECT_FLOAT_EQ(p.MaxHP(), 33.5f);
  EXPECT_FLOAT_EQ(p.HP(), 33.5f);
  EXPECT_EQ(p.Damage, 6);
  EXPECT_FLOAT_EQ(p.AttackCD, 900);
  EXPECT_FLOAT_EQ(p.MoveSpeed, 72.5f);
  EXPECT_EQ(p.Size, 150);
  EXPECT_EQ(p.MaterialRadius, 44);
  EXPECT_EQ(p.ExpDrop, 5);
  EXPECT_EQ(object->rect.sizeDelta.x, 130);
  EXPECT_EQ(object->rect.sizeDelta.y, 130);
  EXPECT_FLOAT_EQ(object->rect.localScale.x, 1.5f);
  EXPECT_FLOAT_EQ(object->rect.localScale.y, 1.5f);
  EXPECT_LT(PositionOf(monster).x, 300);  // chasing

  engine::LogCapture capture;
  auto* unknown = engine::Instantiate("Prefabs/Monster/TestMob")->AddComponent<Monster>();
  unknown->Init();
  unknown->InitInfo("99", "43");
  EXPECT_TRUE(capture.Contains("怪物表中找不到：99"));
  EXPECT_EQ(unknown->Props().HP(), 0);
}

TEST_F(MonsterTest, FactoryTakesTheRecordByValueOrSharedAndRejectsAMissingTemplate) {
  auto shared = std::make_shared<MonsterProp>(Figures(25, 0));
  Monster* monster = MonsterFactory::Product("TestMob", {std::string("5"), shared});
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->objKey, "5");
  EXPECT_EQ(monster->unitKey, "TestMob");
  EXPECT_EQ(monster->Props().HP(), 25);
  EXPECT_FALSE(monster->monsterMove->AttackFunc.key().empty());

  engine::LogCapture capture;
  EXPECT_EQ(MonsterFactory::Product("NoSuchMob", {std::string("6"), Figures(25, 0)}), nullptr);
  EXPECT_TRUE(capture.Contains("Prefabs/Monster/NoSuchMob"));
}

TEST_F(MonsterTest, MissingHeroIsLoggedAndTheMonsterWaits) {
  scene->charactor = nullptr;
  engine::LogCapture capture;
  Monster* monster = Spawn({200, 0}, Figures(10, 40));
  Steps(8);
  EXPECT_TRUE(capture.Contains("Monster Move Wrong: target is null!"));
  EXPECT_EQ(PositionOf(monster).x, 200);
  EXPECT_TRUE(hits.empty());
}

// An entry earlier in the chase lane that disposes of a monster leaves the monster's own step
// waiting for its removal in the same pass: that step must see the monster as gone and leave
// it where it was.
TEST_F(MonsterTest, MonsterDisposedEarlierInTheChasePassIsNotMovedByItsWaitingStep) {
  ActiveManager* scheduler = ActiveManager::Instance();
  Monster* monster = nullptr;
  bool disposeNow = false, watchNow = false;
  Vector2 disposedAt, seenAfter;
  // Lane order is join order: this entry, the monster's chase, then the watcher.
  ActiveHandle before = ActiveHandle::Adopt(scheduler->JoinPerFrame(
      [&] {
        if (!disposeNow) return;
        disposeNow = false;
        disposedAt = PositionOf(monster);
        monster->Dispose();
        watchNow = true;
      },
      ActiveType::Monster));
  monster = Spawn({200, 0}, Figures(10, 40));
  ActiveHandle watcher = ActiveHandle::Adopt(scheduler->JoinPerFrame(
      [&] {
        if (!watchNow) return;
        watchNow = false;
        seenAfter = PositionOf(monster);  // destroyed, its memory kept to the frame's end
      },
      ActiveType::Monster));
  Steps(2);
  ASSERT_LT(PositionOf(monster).x, 200);  // it chases
  engine::LogCapture capture;
  disposeNow = true;
  Steps(1);
  EXPECT_FALSE(watchNow);
  EXPECT_EQ(seenAfter.x, disposedAt.x);
  EXPECT_EQ(seenAfter.y, disposedAt.y);
  EXPECT_TRUE(capture.Contains("Monster Move Wrong: selff is null!"));
}

TEST_F(MonsterTest, FiredSkillBeyondItsMarginDisposesOfItselfOnce) {
  // Screen x = map x + 540; the margin is 100 pixels.
  const struct {
    float x;
    bool gone;
  } cases[] = {{-639, false}, {-641, true}, {639, false}, {641, true}};
  for (const auto& c : cases) {
    TestSkill* skill = MakeSkill({c.x, 0}, 1);
    engine::Ref<GameObject> object = skill->gameObject()->ref();
    skill->InitSkill("1007", nullptr);
    Steps(1);
    EXPECT_EQ(!object.IsValid(), c.gone) << c.x;
    if (object) skill->Dispose();
    EXPECT_FALSE(object.IsValid());
  }
}

}  // namespace
