/*
 * Drives monster spawning by hand and checks what appears, when and where. A typical test places a
 * hero, resets the singleton generator with StartRun, then calls PassAt with rising game times;
 * new monsters are appended to scene->monsters, where they are counted by generate name or
 * measured from the hero. Many expected figures are read from the monster table itself, so they
 * follow a change in its values. The clock, the generator and the scene are shared state, and a
 * pass happens only when a test asks for one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "battlefield_scene_world.h"
#include "platform/engine/log.h"
#include "ui/gaming_view.h"

using dispeller::Monster;
using dispeller::MonsterGenerate;
using dispeller::MonsterProp;
using dispeller::TimeManager;
using engine::Vector2;

namespace {

class MonsterGenerateTest : public BattlefieldSceneWorld {
 protected:
  void SetUp() override {
    BattlefieldSceneWorld::SetUp();
    // Spawning passes are driven by hand at chosen game times; the scheduler never runs them.
    TimeManager::DropInstance();
    TimeManager::Instance();
  }

  MonsterGenerate& Generate() { return MonsterGenerate::Instance(); }

  /// A run of `chapter` reset and started at game time 0.
  MonsterGenerate& StartRun(int chapter) {
    // The chapter, EndTime and the clock are set before the two calls that derive names, pack
    // sizes and boss marks from them. Chapter 1 lasts 300 s, chapter 3 lasts 540 s. Monsters of an
    // earlier run are not removed here; a test that needs an empty scene clears it.
    MonsterGenerate& generate = Generate();
    generate.chapter = chapter;
    generate.EndTime = chapter * 120 + 180;
    TimeManager::time = 0;
    generate.InitGenerate();
    generate.GenerateMonster();
    return generate;
  }

  /// One spawning pass at game time `t`.
  void PassAt(float t) {
    // A large jump in time is still one pass: going from 0 to 10 s spawns one walking monster, not
    // one for each interval skipped.
    TimeManager::time = t;
    Generate().GenerateUpdate();
  }

  static std::string Cell(const std::string& key, const char* column) {
    return dispeller::GameConfigManager::Instance().GetConfigValue("monster", key, column);
  }
  std::string KeyOf(const std::string& generateName) {
    return Generate().GetMonsterKeyByGenerateName(generateName);
  }

  /// Live monsters by generate name.
  std::map<std::string, int> CountByName() const {
    std::map<std::string, int> counts;
    for (const auto& ref : scene->monsters)
      if (ref) counts[ref->Props().GenerateName] += 1;
    return counts;
  }

  /// Angle in degrees of a point seen from the hero, in (−180, 180].
  static float AngleFrom(Vector2 hero, Vector2 p) {
    return std::atan2(p.y - hero.y, p.x - hero.x) * 180.0f / 3.14159265f;
  }
};

// ---------------------------------------------------------------------------------------------
// Figures

TEST_F(MonsterGenerateTest, ReadConfigMapsEveryGenerateNameToItsRow) {
  MonsterGenerate& generate = Generate();
  EXPECT_EQ(generate.monsterMaxNumber,
            dispeller::GameConfigManager::Instance().GetConfigRowCount("monster"));
  // Keys are the consecutive numbers from 1. The round trip through the name also fails if two
  // rows share one.
  for (int i = 1; i <= generate.monsterMaxNumber; ++i)
    EXPECT_EQ(KeyOf(Cell(std::to_string(i), "Generate")), std::to_string(i));
  engine::LogCapture capture;
  EXPECT_EQ(KeyOf("normal_999"), "");
  EXPECT_TRUE(capture.Contains("找不到 GenerateName：normal_999"));
}

TEST_F(MonsterGenerateTest, BossesGrowWithLateChaptersAndExperienceComesFromLowerTiers) {
  PlaceHero();
  const std::string boss = KeyOf("boss_1");
  const float hp = std::stof(Cell(boss, "MaxHp"));
  const int ad = std::stoi(Cell(boss, "AD"));
  struct Case {
    int chapter;
    float hpFactor;
    float adFactor;
  };
  // Health gains 0.3 of the base from chapter 7 and again from 14; damage gains 0.5 from 10 and
  // again from 20. The cases sit on those steps, with 6 just before the first.
  for (const Case& c : {Case{6, 1, 1}, Case{7, 1.3f, 1}, Case{10, 1.3f, 1.5f}, Case{14, 1.6f, 1.5f},
                        Case{20, 1.6f, 2}}) {
    SCOPED_TRACE(c.chapter);
    Generate().chapter = c.chapter;
    MonsterProp props = Generate().ReadMonsterProps(boss, 0);
    EXPECT_FLOAT_EQ(props.MaxHP(), hp * c.hpFactor);
    EXPECT_FLOAT_EQ(props.HP(), props.MaxHP());
    EXPECT_EQ(props.Damage, static_cast<int>(std::floor(ad * c.adFactor)));
  }

  Generate().chapter = 1;
  const std::string normal5 = KeyOf("normal_5");
  MonsterProp plain = Generate().ReadMonsterProps(normal5, 0);
  EXPECT_EQ(plain.Name, Cell(normal5, "Name"));
  EXPECT_EQ(plain.GenerateName, "normal_5");
  EXPECT_FLOAT_EQ(plain.Size, std::stof(Cell(normal5, "Size")));
  EXPECT_FLOAT_EQ(plain.MaterialRadius, std::stof(Cell(normal5, "RealRadius")));
  EXPECT_FLOAT_EQ(plain.MoveSpeed, std::stof(Cell(normal5, "MoveSpeed")));
  EXPECT_FLOAT_EQ(plain.AttackCD, std::stof(Cell(normal5, "AttackSpeed")));
  EXPECT_EQ(plain.ExpDrop, std::stoi(Cell(normal5, "ExpDrop")));
  // The second argument says how many tiers down the experience is taken from: 5 − 2 gives
  // normal_3, and 5 − 9 is held at normal_1.
  EXPECT_EQ(Generate().ReadMonsterProps(normal5, 2).ExpDrop,
            std::stoi(Cell(KeyOf("normal_3"), "ExpDrop")));
  // Never below tier 1.
  EXPECT_EQ(Generate().ReadMonsterProps(normal5, 9).ExpDrop,
            std::stoi(Cell(KeyOf("normal_1"), "ExpDrop")));
  // A row that does not exist gives an empty record and an error, and no monster.
  engine::LogCapture capture;
  EXPECT_EQ(Generate().ReadMonsterProps("monster_01", 0).Name, "");
  EXPECT_EQ(Generate().ProductAMonster("monster_01"), nullptr);
  EXPECT_FALSE(capture.Errors().empty());
}

// Monsters of one row copy the record read for the first; a table loaded again is read again,
// and a row with a malformed cell reports it for every monster, not only the first.
TEST_F(MonsterGenerateTest, RecordsFollowTheTableTheyAreReadFrom) {
  auto& tables = dispeller::GameConfigManager::Instance().tables;
  const std::string header = "Key,Name,Generate,MaxHp,AD,AttackSpeed,MoveSpeed,Size,RealRadius,ExpDrop\n";
  tables["monster"] = dispeller::CsvTable(header + "1,Slime_1,normal_1,9,1,1000,120,90,41,1");
  EXPECT_FLOAT_EQ(Generate().ReadMonsterProps("1", 0).MaxHP(), 9);
  EXPECT_FLOAT_EQ(Generate().ReadMonsterProps("1", 0).MaxHP(), 9);

  tables["monster"] = dispeller::CsvTable(header + "1,Slime_1,normal_1,25,1,1000,120,90,41,1");
  EXPECT_FLOAT_EQ(Generate().ReadMonsterProps("1", 0).MaxHP(), 25);

  tables["monster"] = dispeller::CsvTable(header + "1,Slime_1,normal_1,x,1,1000,120,90,41,1");
  for (int read = 0; read < 2; ++read) {
    // A new capture per read, so the message of the first read cannot satisfy the second. The
    // malformed cell itself counts as 0.
    engine::LogCapture capture;
    EXPECT_FLOAT_EQ(Generate().ReadMonsterProps("1", 0).MaxHP(), 0);
    EXPECT_TRUE(capture.Contains("怪物表数据错误：行 1，列 MaxHp")) << read;
  }
}

// ---------------------------------------------------------------------------------------------
// Schedule

TEST_F(MonsterGenerateTest, WalkingTierRisesEveryThirtySecondsFromTheChapter) {
  PlaceHero();
  StartRun(1);
  PassAt(0.5f);
  EXPECT_TRUE(scene->monsters.empty());  // not yet at 0.5 s exactly
  // 0.5 + 1/128, exact in a float: the first spawn needs strictly more than half a second.
  PassAt(0.5078125f);
  ASSERT_EQ(scene->monsters.size(), 1u);
  EXPECT_EQ(scene->monsters[0]->Props().GenerateName, "normal_1");
  EXPECT_EQ(scene->monsters[0]->objKey, "0");

  struct Case {
    int chapter;
    float t;
    const char* name;
  };
  // The tier is chapter − 1 + ⌈t / 30⌉. In chapter 1, 30 s still gives 1, 45 s gives ⌈1.5⌉ = 2 and
  // 299 s gives 10; chapter 2 at 0 s gives 1 and moves to 2 right after.
  const Case cases[] = {{1, 30, "normal_1"}, {1, 45, "normal_2"},    {1, 299, "normal_10"},
                        {2, 0, "normal_1"},  {2, 0.25f, "normal_2"}, {4, 10, "normal_4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRun(c.chapter);
    PassAt(c.t);
    EXPECT_EQ(Generate().nowGenerateName, c.name);
  }

  // Chapter 4 at 10 s: tier 4 with the experience of tier 3.
  scene->monsters.clear();
  StartRun(4);
  PassAt(10);
  ASSERT_EQ(scene->monsters.size(), 1u);
  const Monster* monster = scene->monsters[0].get();
  EXPECT_EQ(monster->Props().GenerateName, "normal_4");
  EXPECT_EQ(monster->Props().ExpDrop, std::stoi(Cell(KeyOf("normal_3"), "ExpDrop")));
}

// Late chapters ask for walking tiers beyond the table's last row: they stay at the last one,
// with one notice per run and no error line.
TEST_F(MonsterGenerateTest, TiersBeyondTheTableStayAtTheLastOneWithOneNotice) {
  PlaceHero();
  const int32_t lastWalking = Generate().lastWalkingTier;
  ASSERT_EQ(KeyOf("normal_" + std::to_string(lastWalking + 1)).empty(), true);
  engine::LogCapture capture;
  // This chapter's walkers start one tier past the last row.
  const int chapter = lastWalking + 1;
  MonsterGenerate& generate = StartRun(chapter);
  // By 89.5 s the tier asked for has risen to three past the last row, so the single notice must
  // hold over changing tiers, not just repeats of one.
  for (float t = 0.5f; t < 90; t += 0.5f) PassAt(t);
  EXPECT_TRUE(capture.Errors().empty()) << capture.Errors().front();
  EXPECT_EQ(generate.nowGenerateName, "normal_" + std::to_string(lastWalking));
  EXPECT_EQ(CountByName().count("normal_" + std::to_string(lastWalking + 1)), 0u);
  EXPECT_GT(CountByName()["normal_" + std::to_string(lastWalking)], 0);
  const auto notices = [&] {
    int n = 0;
    for (const std::string& text : capture.Texts())
      n += text.find("行走怪物已到表中最高一级：normal_") != std::string::npos;
    return n;
  };
  EXPECT_EQ(notices(), 1);
  // A new run notices again, once.
  StartRun(chapter);
  for (float t = 0.5f; t < 90; t += 0.5f) PassAt(t);
  EXPECT_EQ(notices(), 2);
}

TEST_F(MonsterGenerateTest, WalkingSpawnsComeAQuarterToThreeQuartersOfASecondApart) {
  PlaceHero();
  StartRun(1);
  std::vector<float> spawnTimes;
  // Passes every 1/64 s up to 6.25 s; the times are exact in a float. With at most about 0.77 s
  // between spawns, at least six must occur.
  for (int i = 1; i <= 400; ++i) {
    const size_t before = scene->monsters.size();
    PassAt(i / 64.0f);
    for (size_t n = before; n < scene->monsters.size(); ++n)
      if (scene->monsters[n]->Props().GenerateName.rfind("normal_", 0) == 0)
        spawnTimes.push_back(i / 64.0f);
  }
  ASSERT_GE(spawnTimes.size(), 6u);
  for (size_t i = 1; i < spawnTimes.size(); ++i) {
    EXPECT_GT(spawnTimes[i] - spawnTimes[i - 1], 0.25f - 1e-6f);
    EXPECT_LE(spawnTimes[i] - spawnTimes[i - 1], 0.75f + 1.0f / 64);
  }
}

TEST_F(MonsterGenerateTest, PackTiersFollowTheChapter) {
  struct Case {
    int chapter;
    const char* flyBig;
    const char* flyStrong;
  };
  // In these cases flyBig follows the chapter up to 5 and then stays there; flyStrong alternates,
  // 1 for odd chapters and 2 for even ones.
  const Case cases[] = {{1, "flyBig_1", "flyStrong_1"},
                        {2, "flyBig_2", "flyStrong_2"},
                        {3, "flyBig_3", "flyStrong_1"},
                        {6, "flyBig_5", "flyStrong_2"},
                        {9, "flyBig_5", "flyStrong_1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chapter);
    MonsterGenerate& generate = StartRun(c.chapter);
    EXPECT_EQ(generate.nowFlyName, "fly_1");
    EXPECT_EQ(generate.nowFlyBigName, c.flyBig);
    EXPECT_EQ(generate.nowFlyStrongName, c.flyStrong);
    EXPECT_EQ(generate.FlyCount, c.chapter + 3);
    EXPECT_EQ(generate.FlyBigCount, c.chapter + 1);
    EXPECT_EQ(generate.FlyStrongCount, c.chapter);
  }
}

TEST_F(MonsterGenerateTest, FirstPacksOfChapterOneComeJustAfterTheirTimersWithTheirSizes) {
  PlaceHero();
  StartRun(1);
  struct Pack {
    float t;
    std::string name;
    int size;
  };
  std::vector<Pack> packs;
  engine::LogCapture capture;
  // Forty seconds in quarter-second passes. It ends before the first boss, due after 100 s, so
  // only flying packs can appear next to the walkers.
  for (int i = 1; i <= 40 * 4; ++i) {
    const float t = i / 4.0f;
    std::map<std::string, int> before = CountByName();
    PassAt(t);
    // Compares the counts around the pass; a name not seen before reads as 0 in before. Walkers
    // are left out, as they come all the time.
    for (auto [name, count] : CountByName())
      if (name.rfind("normal_", 0) != 0 && count > before[name])
        packs.push_back({t, name, count - before[name]});
  }
  // A pack needs strictly more than its interval since the last of its kind: with 15 s for fly, 15
  // itself is too early, so 15.25, and from there 30.25 is too early, so 30.5.
  ASSERT_EQ(packs.size(), 4u);  // fly at 15.25 and 30.5, flyBig at 26.25, flyStrong at 37.25
  EXPECT_EQ(packs[0].name, "fly_1");
  EXPECT_EQ(packs[0].t, 15.25f);
  EXPECT_EQ(packs[0].size, 4);
  EXPECT_EQ(packs[1].name, "flyBig_1");
  EXPECT_EQ(packs[1].t, 26.25f);
  EXPECT_EQ(packs[1].size, 2);
  EXPECT_EQ(packs[2].name, "fly_1");
  EXPECT_EQ(packs[2].t, 30.5f);
  EXPECT_EQ(packs[3].name, "flyStrong_1");
  EXPECT_EQ(packs[3].t, 37.25f);
  EXPECT_EQ(packs[3].size, 1);
  EXPECT_TRUE(capture.Contains("生成飞行怪：4 个！"));
  EXPECT_TRUE(capture.Contains("生成飞行怪：2 个！"));
  EXPECT_TRUE(capture.Contains("生成飞行怪：1 个！"));
}

TEST_F(MonsterGenerateTest, FlyPackGrowsFromTheSecondPackAfterTwoMinutes) {
  PlaceHero();
  MonsterGenerate& generate = StartRun(1);
  // The pack sizes are those computed after the previous pack of the kind.
  generate.lastFlyTime = 105;
  // The 15 s since 105 have run out. This pack still has the 4 computed at the start; only
  // afterwards is the count raised to 5.
  PassAt(120.5f);  // computed from here on: ⌊120.5 / 120⌋ + 4 = 5
  EXPECT_EQ(generate.FlyCount, 5);
  EXPECT_EQ(CountByName()["fly_1"], 4);
  PassAt(135.75f);
  EXPECT_EQ(CountByName()["fly_1"], 9);
}

TEST_F(MonsterGenerateTest, BossesComeAtEvenFractionsOfTheChapterWithMarksOnTheHud) {
  // The HUD is opened before StartRun because starting a run adds the boss marks to it, as
  // siblings of BossIcon.
  OpenHud();
  PlaceHero();
  auto* hud =
      dynamic_cast<dispeller::GamingView*>(dispeller::UIManager::Instance().GetView("GamingView"));
  ASSERT_NE(hud, nullptr);
  const int marksBefore = hud->BossIcon->parent()->childCount();
  MonsterGenerate& generate = StartRun(3);
  ASSERT_EQ(generate.BossCreateItems.size(), 4u);
  // A chapter has chapter + 1 bosses at i / (chapter + 2) of the run: 1/5 to 4/5 in chapter 3, 1/3
  // and 2/3 in chapter 1.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(generate.BossCreateItems[i].progress, (i + 1) / 5.0f);
  EXPECT_EQ(hud->BossIcon->parent()->childCount(), marksBefore + 4);

  StartRun(1);  // 300 s, bosses at 1/3 and 2/3
  engine::LogCapture capture;
  PassAt(100);
  EXPECT_EQ(generate.bossCount, 0);  // exactly at the mark: not yet
  PassAt(100.25f);
  EXPECT_EQ(generate.bossCount, 1);
  EXPECT_TRUE(capture.Contains("生成 BOSS：" + KeyOf("boss_1")));
  EXPECT_TRUE(hud->BossIncoming->gameObject()->activeSelf());
  EXPECT_EQ(hud->Txt_Progress->text, "33%");
  // One pass well beyond the mark at 200 s brings the second boss; the pass at 299 finds none
  // left.
  PassAt(250);
  EXPECT_EQ(generate.bossCount, 2);
  PassAt(299);
  EXPECT_EQ(generate.bossCount, 2);  // each boss once
  EXPECT_EQ(CountByName()["boss_2"], 1);
}

TEST_F(MonsterGenerateTest, BossTiersStartAgainAfterSeven) {
  PlaceHero();
  StartRun(1);
  engine::LogCapture capture;
  // The tier wraps as (n − 1) mod 7 + 1: 8 gives 1 while 7 stays 7, where a plain n mod 7 would
  // give 0.
  Generate().CreateABoss(8);
  EXPECT_TRUE(capture.Contains("生成 BOSS：" + KeyOf("boss_1")));
  Generate().CreateABoss(7);
  EXPECT_TRUE(capture.Contains("生成 BOSS：" + KeyOf("boss_7")));
  EXPECT_EQ(CountByName(), (std::map<std::string, int>{{"boss_1", 1}, {"boss_7", 1}}));
}

// ---------------------------------------------------------------------------------------------
// Placement

TEST_F(MonsterGenerateTest, EdgePointLeavesTheScreenRectangleTenPercentFurther) {
  const Vector2 screen{1080, 1920};
  struct Case {
    float angle;
    Vector2 expected;
  };
  // Half the screen plus a tenth is 594 by 1056. At 45° the ray meets the side edge first, so x =
  // 594 and y equals it; the result is then relative to the hero's position.
  for (const Case& c : {Case{0, {594, 0}}, Case{90, {0, 1056}}, Case{180, {-594, 0}},
                        Case{270, {0, -1056}}, Case{45, {594, 594}}}) {
    SCOPED_TRACE(c.angle);
    const Vector2 p = MonsterGenerate::EdgePoint({100, 200}, c.angle, screen);
    EXPECT_NEAR(p.x, 100 + c.expected.x, 0.05f);
    EXPECT_NEAR(p.y, 200 + c.expected.y, 0.05f);
  }
}

TEST_F(MonsterGenerateTest, PackRingsHoldSixTimesTheirNumberEvenlySpaced) {
  struct Case {
    int size;
    std::vector<int> perRing;  // members on rings 1, 2, ...
  };
  // The first member stands at the centre and has no offset. Ring r takes up to 6r members: 20
  // leaves 19, split into 6, 12 and a last 1.
  for (const Case& c :
       {Case{1, {}}, Case{7, {6}}, Case{9, {6, 2}}, Case{10, {6, 3}}, Case{20, {6, 12, 1}}}) {
    SCOPED_TRACE(c.size);
    // Start angles of 0 for three rings take the randomness out, so exact positions can be
    // compared.
    const std::vector<Vector2> offsets = MonsterGenerate::PackRingOffsets(c.size, {0, 0, 0});
    ASSERT_EQ(offsets.size(), static_cast<size_t>(c.size - 1));
    size_t index = 0;
    for (size_t ring = 0; ring < c.perRing.size(); ++ring) {
      const int count = c.perRing[ring];
      // Members share the full circle by their real number, not the ring's capacity: 2 on ring 2
      // stand 180° apart. The counts used here divide 360 evenly.
      const float spacing = static_cast<float>(360 / count);
      for (int j = 0; j < count; ++j, ++index) {
        const Vector2 p = offsets[index];
        EXPECT_NEAR(p.magnitude(), 70.0f * (ring + 1), 0.01f);
        const Vector2 expected{std::cos(j * spacing * 3.14159265f / 180) * 70.0f * (ring + 1),
                               std::sin(j * spacing * 3.14159265f / 180) * 70.0f * (ring + 1)};
        EXPECT_NEAR(p.x, expected.x, 0.05f);
        EXPECT_NEAR(p.y, expected.y, 0.05f);
      }
    }
  }
  // Each ring starts at a random angle within its spacing.
  for (int i = 0; i < 20; ++i) {
    // Of 10 members, offsets 0 to 5 are ring 1 and 6 to 8 are ring 2. Three members are 120°
    // apart, hence the upper limit.
    const Vector2 first = MonsterGenerate::PackRingOffsets(10)[6];  // first member of ring 2
    const float angle = std::atan2(first.y, first.x) * 180 / 3.14159265f;
    EXPECT_GE(angle, -0.01f);
    EXPECT_LE(angle, 120.01f);
  }
}

TEST_F(MonsterGenerateTest, APackFliesFromTheEdgeTowardsTheHeroAroundItsFirstMember) {
  PlaceHero({200, 100});
  StartRun(1);
  engine::LogCapture capture;
  Generate().CreateAWaveOfFlyingMonster(KeyOf("fly_1"), 10);
  EXPECT_TRUE(capture.Contains("生成飞行怪：10 个！"));
  ASSERT_EQ(scene->monsters.size(), 10u);
  EXPECT_EQ(scene->monster_count, 10);
  const Vector2 center = scene->monsters[0]->GetCenterPosition();
  // The centre lies where the ray from the hero leaves the screen, 10 % further out.
  const Vector2 fromHero = center - Vector2{200, 100};
  // Which edge is hit depends on the random angle, so one of the two coordinates must sit at its
  // limit.
  EXPECT_TRUE(std::abs(std::abs(fromHero.x) - 594) < 0.5f ||
              std::abs(std::abs(fromHero.y) - 1056) < 0.5f);
  std::map<int, int> byRadius;
  for (size_t i = 0; i < scene->monsters.size(); ++i) {
    const Monster* m = scene->monsters[i].get();
    EXPECT_EQ(m->objKey, std::to_string(i));
    EXPECT_TRUE(m->isFlying);
    // Rounded so that float error does not split one ring over several keys; the expected 1, 6 and
    // 3 are the centre, a full ring 1 and the rest on ring 2.
    byRadius[static_cast<int>(std::lround((m->GetCenterPosition() - center).magnitude()))] += 1;
  }
  EXPECT_EQ(byRadius, (std::map<int, int>{{0, 1}, {70, 6}, {140, 3}}));
}

TEST_F(MonsterGenerateTest, SpawnsLieAheadOfAMovingHeroAndAllAroundAStandingOne) {
  dispeller::Charactor* hero = PlaceHero({50, -50});
  ASSERT_NE(hero, nullptr);
  StartRun(1);
  const std::string key = KeyOf("normal_1");

  hero->isMoving = true;
  hero->MoveDirction = {1, 0};
  float lowest = 180, highest = -180;
  for (int i = 0; i < 120; ++i) {
    Monster* m = Generate().CreateAMonsterRandom(key);
    ASSERT_NE(m, nullptr);
    const float angle = AngleFrom({50, -50}, m->GetCenterPosition());
    lowest = std::min(lowest, angle);
    highest = std::max(highest, angle);
  }
  EXPECT_GE(lowest, -30.01f);
  EXPECT_LE(highest, 30.01f);
  EXPECT_LT(lowest, -20);  // both sides of straight ahead are used
  EXPECT_GT(highest, 20);

  hero->isMoving = false;
  int quadrants[4] = {0, 0, 0, 0};
  for (int i = 0; i < 120; ++i) {
    const float angle =
        AngleFrom({50, -50}, Generate().CreateAMonsterRandom(key)->GetCenterPosition());
    // Shifts the angle to 0–360 and takes quarters; 180° itself gives 4, which the modulo brings
    // back to 0.
    quadrants[static_cast<int>(std::floor((angle + 180) / 90)) % 4] += 1;
  }
  for (int q : quadrants) EXPECT_GT(q, 10);
}

TEST_F(MonsterGenerateTest, AWalkingNameWithoutARowReusesTheLastKey) {
  PlaceHero();
  StartRun(1);
  ASSERT_NE(Generate().CreateAMonsterRandomByGenerateName("normal_3"), nullptr);
  engine::LogCapture capture;
  Monster* reused = Generate().CreateAMonsterRandomByGenerateName("normal_999");
  ASSERT_NE(reused, nullptr);
  EXPECT_TRUE(capture.Contains("找不到 GenerateName：normal_999"));
  EXPECT_EQ(reused->Props().GenerateName, "normal_3");
  EXPECT_EQ(Generate().lastMonsterKey, KeyOf("normal_3"));
  // Packs have no such fallback.
  Generate().CreateAWaveOfFlyingMonsteByGenerateNamer("fly_999", 4);
  // Still the two walkers: the pack whose name has no row adds nothing.
  EXPECT_EQ(scene->monsters.size(), 2u);
}

}  // namespace
