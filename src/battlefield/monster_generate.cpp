/*
 * Decides which monsters enter a run, when and where, and gives each its figures from the monster
 * table. `ReadConfig` must have filled the name index before names can be resolved; `InitGenerate`
 * then resets the run, and `GenerateMonster` starts the timers and registers `GenerateUpdate` as a
 * per-frame entry. Each pass turns game time into generate names, names into row keys, and keys
 * into records that go through the factory. `Enlist` then counts, lists and places the result. The
 * chapter runs through it all: it shifts tiers, pack sizes, boss strength, experience and the
 * number of bosses.
 */
#include "battlefield/monster_generate.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "audio/audio_manager.h"
#include "battlefield/charactor.h"
#include "battlefield/hud_hooks.h"
#include "battlefield/map_view.h"
#include "battlefield/monster.h"
#include "battlefield/monster_factory.h"
#include "battlefield/my_scene_manager.h"
#include "data/calculate_center.h"
#include "data/game_config_manager.h"
#include "data/table_text.h"
#include "frame/active_manager.h"
#include "frame/easy_logger.h"
#include "frame/time_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/screen.h"

namespace dispeller {

namespace {

constexpr const char* kTable = "monster";
constexpr std::string_view kWalkingPrefix = "normal_";

engine::Vector2 ScreenSize() {
  return {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
}

// Without a scene the map origin stands in for the hero, so the geometry still has a centre to
// work from.
engine::Vector2 HeroPosition() {
  MySceneManager* scene = MySceneManager::Instance();
  return scene ? scene->HeroPosition() : engine::Vector2{0, 0};
}

// A numeric cell of table "monster"; a malformed one logs the row and column, reads 0 and
// clears `clean`.
template <class T>
T ReadNumber(const CsvTable& table, const std::string& key, const char* column, bool& clean) {
  const std::string text = table.GetCell(key, column);
  std::optional<T> value;
  if constexpr (std::is_integral_v<T>)
    value = TableText::ParseInt32(text);
  else
    value = TableText::ParseDecimal(text);
  if (!value) {
    EasyLogger::LogError("怪物表数据错误：行 " + key + "，列 " + column + "：\"" + text + "\"");
    clean = false;
    return T{};
  }
  return *value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Table

void MonsterGenerate::ReadConfig() {
  GameConfigManager& configs = GameConfigManager::Instance();
  const CsvTable& table = configs.GetConfig(kTable);
  monsterMaxNumber = table.GetRowCount();
  GenerateNameToKey.clear();
  // Cached records hold pointers to the table and its cells, so they are dropped together with the
  // old name index.
  propsCache_.clear();
  // Row keys are the texts "1" to the row count, both ends included. A gap in the numbering costs
  // only that row, because the loop goes on after reporting it.
  for (int32_t i = 1; i <= monsterMaxNumber; ++i) {
    const std::string key = std::to_string(i);
    if (!table.HasKey(key)) {
      EasyLogger::LogError("怪物表缺少行：" + key);
      continue;
    }
    const std::string generate = table.GetCell(key, "Generate");
    if (generate.empty() || generate == CsvTable::BlankCell) {
      EasyLogger::LogError("怪物表的行没有 Generate：" + key);
      continue;
    }
    // Names are unique per row; a repeated one is reported and the later row takes it.
    if (GenerateNameToKey.contains(generate))
      EasyLogger::LogError("怪物表的 Generate 重复：" + generate + "（行 " + key + "）");
    GenerateNameToKey[generate] = key;
  }
  // Tiers are compared as numbers, since the map's text order would put "normal_9" after
  // "normal_60". A name whose suffix does not parse is passed over.
  lastWalkingTier = 0;
  for (const auto& [name, key] : GenerateNameToKey)
    if (name.starts_with(kWalkingPrefix))
      if (std::optional<int32_t> tier = TableText::ParseInt32(name.substr(kWalkingPrefix.size())))
        lastWalkingTier = std::max(lastWalkingTier, *tier);
}

std::string MonsterGenerate::WalkingName(int32_t tier) {
  // With no walking rows known there is nothing to hold at, so the name is built as asked and the
  // lookup deals with it. With a last tier of 60, tier 60 passes through here and tier 61 becomes
  // "normal_60" below.
  if (lastWalkingTier <= 0 || tier <= lastWalkingTier)
    return std::string(kWalkingPrefix) + std::to_string(tier);
  const std::string last = std::string(kWalkingPrefix) + std::to_string(lastWalkingTier);
  // The spawning routine asks for this name on each pass, so the flag keeps the notice from
  // repeating every frame.
  if (!walkingHeld_) {
    walkingHeld_ = true;
    EasyLogger::Log("行走怪物已到表中最高一级：" + std::string(kWalkingPrefix) +
                    std::to_string(tier) + " 沿用 " + last);
  }
  return last;
}

std::string MonsterGenerate::GetMonsterKeyByGenerateName(const std::string& GenerateName) {
  // `find` is used rather than `operator[]`, which would insert an empty key for an unknown name
  // and make the next lookup appear to succeed.
  auto it = GenerateNameToKey.find(GenerateName);
  if (it != GenerateNameToKey.end()) return it->second;
  EasyLogger::LogError("找不到 GenerateName：" + GenerateName);
  return {};
}

void MonsterGenerate::LogRowError(const std::string& monsterKey) const {
  EasyLogger::LogError("怪物表中没有这一行：" + monsterKey);
}

MonsterProp MonsterGenerate::ReadMonsterProps(const std::string& monsterKey,
                                              int32_t ExpDropLevelDown) {
  // The table is looked up once: it stays where it is for the manager's life.
  const CsvTable& table = GameConfigManager::Instance().GetConfig(kTable);
  // A record read without an error line is kept, so the next monster of the same row copies it
  // instead of reading the cells again. It stays good while the row's cells are the ones it was
  // read from (a table loaded again has cells of its own).
  const std::string* nameCell = table.FindCell(monsterKey, "Name");
  // The chapter is part of the key because boss health and damage are scaled by it; the same row
  // read in another chapter can give a different record.
  PropsKey key{monsterKey, ExpDropLevelDown, chapter};
  if (nameCell) {
    auto it = propsCache_.find(key);
    // Addresses are compared, not texts: the hit counts only if the record came from this very
    // table and this very cell.
    if (it != propsCache_.end() && it->second.table == &table && it->second.nameCell == nameCell)
      return it->second.props;
  }
  bool clean = true;
  MonsterProp props = ReadRowProps(table, monsterKey, ExpDropLevelDown, clean);
  // A record with a logged error is not kept, so the next read goes back to the cells and reports
  // the problem again.
  if (clean && nameCell && table.HasColumn("Generate"))
    propsCache_[std::move(key)] = CachedProps{&table, nameCell, props};
  return props;
}

MonsterProp MonsterGenerate::ReadRowProps(const CsvTable& table, const std::string& monsterKey,
                                          int32_t ExpDropLevelDown, bool& clean) {
  MonsterProp props;
  if (!table.HasKey(monsterKey)) {
    LogRowError(monsterKey);
    clean = false;
    return props;
  }
  props.Name = table.GetCell(monsterKey, "Name");
  props.GenerateName = table.GetCell(monsterKey, "Generate");
  // "flyBig_3" splits into the family "flyBig" and tier 3. Without an underscore `substr` takes
  // the whole name as the family and the tier stays 1, as it does when the suffix is not a number.
  const size_t split = props.GenerateName.find('_');
  const std::string prefix = props.GenerateName.substr(0, split);
  int32_t tier = 1;
  if (split != std::string::npos)
    tier = TableText::ParseInt32(props.GenerateName.substr(split + 1)).value_or(1);
  const bool boss = prefix == "boss";

  props.Size = static_cast<float>(ReadNumber<int32_t>(table, monsterKey, "Size", clean));
  float maxHp = ReadNumber<float>(table, monsterKey, "MaxHp", clean);
  // The division is between integers, so the bonus climbs in steps: chapters 1 to 6 add nothing, 7
  // to 13 give 1.3 times the health, and 14 gives 1.6 times.
  if (boss) maxHp *= 1 + 0.3f * static_cast<float>(chapter / 7);
  props.SetBaseMaxHP(maxHp);
  // Current health is taken from `MaxHP()`, so the base maximum has to be set first.
  props.SetHP(props.MaxHP());

  props.MaterialRadius = ReadNumber<float>(table, monsterKey, "RealRadius", clean);
  props.Damage = ReadNumber<int32_t>(table, monsterKey, "AD", clean);
  // This also steps by whole tens of chapters. In chapter 10 an "AD" of 15 becomes 1.5 × 15 =
  // 22.5, which is floored to 22.
  if (boss)
    props.Damage = static_cast<int32_t>(std::floor((1 + 0.5f * static_cast<float>(chapter / 10)) *
                                                   static_cast<float>(props.Damage)));

  props.AttackCD = ReadNumber<float>(table, monsterKey, "AttackSpeed", clean);
  props.SetBaseMoveSpeed(ReadNumber<float>(table, monsterKey, "MoveSpeed", clean));

  // Later chapters carry the experience of a lower tier of the same family.
  std::string expKey = monsterKey;
  if (ExpDropLevelDown > 0) {
    // "normal_10" with 2 levels down reads its experience from "normal_8"; "normal_2" with 5 down
    // stops at "normal_1".
    const std::string lower = prefix + "_" + std::to_string(std::max(tier - ExpDropLevelDown, 1));
    std::string found = GetMonsterKeyByGenerateName(lower);
    // When the lower tier has no row, the monster keeps its own row's experience, and the record
    // is marked so that it is not cached.
    if (!found.empty()) expKey = found;
    else clean = false;
  }
  props.ExpDrop = ReadNumber<int32_t>(table, expKey, "ExpDrop", clean);
  return props;
}

// ---------------------------------------------------------------------------------------------
// Run

std::function<std::optional<MonsterGenerate::RunChapter>()> MonsterGenerate::RunningChapter;

void MonsterGenerate::InitGenerate() {
  // An unset hook and a hook that returns nothing are treated alike: `chapter` and `EndTime` keep
  // their present values.
  if (const std::optional<RunChapter> run = RunningChapter ? RunningChapter() : std::nullopt) {
    chapter = run->chapter;
    EndTime = run->endTime;
  }
  autoGenerateMonster = false;
  generateLoopTime = 0;
  nowGenerateName = "normal_1";
  nowFlyName = "fly_1";
  nowFlyBigName = "flyBig_1";
  nowFlyStrongName = "flyStrong_1";
  bossCount = 0;
  // The entry of an earlier run is taken out here, so two spawning routines cannot both drive this
  // object.
  generateFunc_.Remove();
  walkingHeld_ = false;
  // Comes after `chapter` has been refreshed, because the number of bosses depends on it.
  InitBossCreateItems(chapter + 1, EndTime);
}

void MonsterGenerate::InitBossCreateItems(int32_t count, int32_t /*EndTime*/) {
  BossCreateItems.clear();
  for (int32_t i = 1; i <= count; ++i) {
    BossCreateItem item;
    // Dividing by `count + 1` keeps bosses off both ends of the run: two bosses come at 1/3 and
    // 2/3, not at 0 or 1.
    item.progress = static_cast<float>(i) / static_cast<float>(count + 1);
    BossCreateItems.push_back(item);
    if (HudHooks::CreateBossIcon) HudHooks::CreateBossIcon(item.progress);
  }
}

void MonsterGenerate::GenerateMonster() {
  const float now = TimeManager::time;
  // All four timers start from now, so the first pack of each kind waits out its full interval
  // instead of arriving at once.
  lastNormalTime = lastFlyTime = lastFlyBigTime = lastFlyStrongTime = now;
  timeShifting = 0;
  autoGenerateMonster = true;
  generateLoopTime = kWalkingInterval;

  // A chapter without a positive end time would otherwise divide by zero below.
  const float end = EndTime > 0 ? static_cast<float>(EndTime) : 1.0f;
  const int flyTier = std::clamp(static_cast<int>(std::ceil(now / end)) * 5, 1, 5);
  nowFlyName = "fly_" + std::to_string(flyTier);
  nowFlyBigName = "flyBig_" + std::to_string(std::min(chapter, 5));
  // Odd chapters use tier 1 and even chapters tier 2.
  nowFlyStrongName = "flyStrong_" + std::to_string((chapter - 1) % 2 + 1);

  // Packs grow with both time and chapter: at 250 seconds in chapter 2 this gives 2 + 2 + 3 = 7
  // monsters. `GenerateUpdate` repeats the same three formulas after each pack, so a change here
  // belongs there too.
  FlyCount = static_cast<int32_t>(std::floor(now / 120)) + chapter + 3;
  FlyBigCount = static_cast<int32_t>(std::floor(now / 240)) + chapter + 1;
  FlyStrongCount = static_cast<int32_t>(std::floor(now / 480)) + chapter;

  ActiveManager* scheduler = ActiveManager::Instance();
  if (!scheduler) {
    EasyLogger::LogError("怪物生成未启动：没有 ActiveManager");
    return;
  }
  // The handle is kept so that `InitGenerate` can remove the entry; the callback captures `this`.
  generateFunc_ = {scheduler,
                   scheduler->JoinPerFrame([this] { GenerateUpdate(); }, ActiveType::Create)};
}

void MonsterGenerate::GenerateUpdate() {
  const float t = TimeManager::time;
  // At 45 seconds in chapter 3 the tier is 2 + 3 - 1 = 4. At time zero in chapter 1 the sum is 0,
  // which the lower bound raises to 1.
  nowGenerateName = WalkingName(
      std::max(static_cast<int>(std::ceil(t / generateChangeTime)) + chapter - 1, 1));

  if (autoGenerateMonster) {
    if (t - lastNormalTime > generateLoopTime + timeShifting) {
      CreateAMonsterRandomByGenerateName(nowGenerateName);
      lastNormalTime = t;
      // A new jitter is drawn after each spawn and holds until the next. With an interval of 0.5
      // it lies within ±0.25, so the wait is between 0.25 and 0.75 seconds.
      timeShifting = engine::Random::Range(-0.5f * generateLoopTime, 0.5f * generateLoopTime);
    }
    if (t - lastFlyTime > flyMonsterGenerateTime) {
      CreateAWaveOfFlyingMonsteByGenerateNamer(nowFlyName, FlyCount);
      lastFlyTime = t;
      // The size is worked out after the spawn, so each pack has the size fixed when the previous
      // one of its kind came, or at the start of spawning.
      FlyCount = static_cast<int32_t>(std::floor(t / 120)) + chapter + 3;
    }
    if (t - lastFlyBigTime > flyBigMonsterGenerateTime) {
      CreateAWaveOfFlyingMonsteByGenerateNamer(nowFlyBigName, FlyBigCount);
      lastFlyBigTime = t;
      FlyBigCount = static_cast<int32_t>(std::floor(t / 240)) + chapter + 1;
    }
    if (t - lastFlyStrongTime > flyStrongMonsterGenerateTime) {
      CreateAWaveOfFlyingMonsteByGenerateNamer(nowFlyStrongName, FlyStrongCount);
      lastFlyStrongTime = t;
      FlyStrongCount = static_cast<int32_t>(std::floor(t / 480)) + chapter;
    }
  }

  // Bosses and the progress bar stand outside the `autoGenerateMonster` test, so switching
  // ordinary spawning off does not stop them. Without an end time progress stays 0 and no boss is
  // due.
  const float progress = EndTime > 0 ? t / static_cast<float>(EndTime) : 0.0f;
  if (HudHooks::SetProgressBar) HudHooks::SetProgressBar(progress);
  for (BossCreateItem& item : BossCreateItems) {
    if (item.isCreated || !(progress > item.progress)) continue;
    // Raised before the call because boss numbers start at 1. If a long frame passes several
    // marks, each due boss is made in the same pass with its own number.
    bossCount += 1;
    CreateABoss(bossCount);
    if (HudHooks::ShowBossIncoming) HudHooks::ShowBossIncoming();
    // Set whether or not the boss could be made, so a missing boss row is not tried again every
    // frame.
    item.isCreated = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Spawning

Monster* MonsterGenerate::ProductAMonster(const std::string& monsterKey) {
  MySceneManager* scene = MySceneManager::Instance();
  if (!scene) {
    EasyLogger::LogError("怪物创建失败：没有 MySceneManager");
    return nullptr;
  }
  // Integer division lowers the experience by one tier every two chapters: none in chapters 1 and
  // 2, one in 3 and 4, two in 5 and 6.
  MonsterProp props = ReadMonsterProps(monsterKey, (chapter - 1) / 2);
  if (props.Name.empty()) return nullptr;  // the row error is logged
  // The prefab is chosen by the row's "Name", not by its key. The object key is the count before
  // `Enlist` raises it, so making and enlisting must alternate or two monsters would share a key.
  return MonsterFactory::Product(props.Name, std::to_string(scene->monster_count), &props);
}

void MonsterGenerate::Enlist(Monster* monster, engine::Vector2 position) {
  MySceneManager* scene = MySceneManager::Instance();
  // Uses the scene without a test: callers pass a monster from `ProductAMonster`, which returns
  // null when there is no scene. Without a map view the monster is still counted and listed, only
  // not placed.
  scene->monster_count += 1;
  scene->monsters.push_back(monster->RefAs<Monster>());
  if (MapView* map = scene->mapView.get()) map->PutOnMap(monster->gameObject(), position);
}

Monster* MonsterGenerate::CreateAMonsterRandom(const std::string& monsterKey) {
  Monster* monster = ProductAMonster(monsterKey);
  if (!monster) return nullptr;
  float angle;
  MySceneManager* scene = MySceneManager::Instance();
  Charactor* hero = scene->charactor.get();
  if (hero && hero->isMoving) {
    // The offset is drawn in whole degrees and added to the direction of movement, so monsters
    // appear in the hero's path.
    angle = CalculateCenter::ToAnglesFromV2(hero->MoveDirction) +
            static_cast<float>(engine::Random::Range(-kAheadSpread, kAheadSpread + 1));
  } else {
    angle = static_cast<float>(engine::Random::Range(0, 360));
  }
  Enlist(monster, EdgePoint(HeroPosition(), angle, ScreenSize()));
  return monster;
}

Monster* MonsterGenerate::CreateAMonsterRandomByGenerateName(const std::string& generateName) {
  std::string key = GetMonsterKeyByGenerateName(generateName);
  // A walking name without a row falls back to the key used last, so the stream of walking
  // monsters can go on. Flying packs and bosses have no such fallback and are skipped.
  if (key.empty()) key = lastMonsterKey;
  lastMonsterKey = key;
  return CreateAMonsterRandom(key);
}

void MonsterGenerate::CreateAWaveOfFlyingMonster(const std::string& monsterKey,
                                                 int32_t monsterNumber) {
  // Checked once up front, so an unknown row gives one error line rather than one for each member
  // of the pack.
  if (!GameConfigManager::Instance().GetConfig(kTable).HasKey(monsterKey)) {
    LogRowError(monsterKey);
    return;
  }
  EasyLogger::Log("生成飞行怪：" + std::to_string(monsterNumber) + " 个！");
  const engine::Vector2 hero = HeroPosition();
  const engine::Vector2 center =
      EdgePoint(hero, static_cast<float>(engine::Random::Range(0, 360)), ScreenSize());
  // Must come before `reserve`, where a negative count cast to `size_t` would turn into an
  // enormous one.
  if (monsterNumber <= 0) return;

  std::vector<Monster*> pack;
  pack.reserve(static_cast<size_t>(monsterNumber));
  if (Monster* first = ProductAMonster(monsterKey)) {
    Enlist(first, center);
    pack.push_back(first);
  }
  // One direction is shared by the whole pack, so members fly in parallel and keep their formation
  // instead of converging on the hero.
  const engine::Vector2 direction = hero - center;
  for (const engine::Vector2& offset : PackRingOffsets(monsterNumber)) {
    Monster* member = ProductAMonster(monsterKey);
    // A member that could not be made leaves a gap in the ring; the others keep their places.
    if (!member) continue;
    Enlist(member, center + offset);
    pack.push_back(member);
  }
  for (Monster* member : pack) member->Fly(direction);
}

void MonsterGenerate::CreateAWaveOfFlyingMonsteByGenerateNamer(const std::string& generateName,
                                                               int32_t monsterNumber) {
  const std::string key = GetMonsterKeyByGenerateName(generateName);
  if (key.empty()) return;
  CreateAWaveOfFlyingMonster(key, monsterNumber);
  // Played once per pack, whatever its size, and not at all for an unknown name.
  AudioManager::Instance().PlaySound("MonsterFly", false);
}

void MonsterGenerate::CreateABoss(int32_t count) {
  // Boss 7 uses tier 7 and boss 8 wraps to tier 1. Adding `kBossTiers` before the second remainder
  // keeps the result in 1 to 7 for counts below 1 as well, since a C++ remainder can be negative:
  // 0 gives 7.
  const int32_t tier = ((count - 1) % kBossTiers + kBossTiers) % kBossTiers + 1;
  const std::string key = GetMonsterKeyByGenerateName("boss_" + std::to_string(tier));
  if (key.empty()) return;
  CreateAMonsterRandom(key);
  EasyLogger::Log("生成 BOSS：" + key);
}

// ---------------------------------------------------------------------------------------------
// Geometry

engine::Vector2 MonsterGenerate::EdgePoint(engine::Vector2 center, float angle,
                                           engine::Vector2 screenSize) {
  const engine::Vector2 dir = CalculateCenter::ToV2FromAngle(angle);
  const float w = screenSize.x;
  const float h = screenSize.y;
  float s;
  // The smaller ratio tells which edge the ray meets first. A vertical ray is caught by the first
  // test; for a horizontal one the division by zero yields infinity, so the width is used.
  if (dir.x == 0 || std::abs(h / dir.y) < std::abs(w / dir.x))
    s = h / std::abs(dir.y);
  else
    s = w / std::abs(dir.x);
  // `s` spans the whole screen, hence the half. On a 1920 × 1080 screen a horizontal ray ends 1920
  // × 1.1 / 2 = 1056 from the centre, 96 beyond the edge.
  return center + dir * (s * kEdgePush / 2);
}

std::vector<engine::Vector2> MonsterGenerate::PackRingOffsets(
    int32_t monsterNumber, const std::vector<float>& startAngles) {
  std::vector<engine::Vector2> offsets;
  // One member stands in the centre and needs no offset, so a pack of one gives an empty list.
  int32_t remaining = monsterNumber - 1;
  for (int32_t ring = 1; remaining > 0; ++ring) {
    // Ten monsters leave nine for the rings: six on the first at radius 70, 60 degrees apart, and
    // three on the second at radius 140, 120 degrees apart.
    const int32_t inRing = std::min(6 * ring, remaining);
    // Whole degrees only: seven on a ring stand 51 apart, and the last gap is 54.
    const int32_t spacing = 360 / inRing;
    const size_t index = static_cast<size_t>(ring - 1);
    // A start drawn within one spacing is enough, as a larger turn of an even ring would only
    // repeat the same positions.
    const float start = index < startAngles.size()
                            ? startAngles[index]
                            : engine::Random::Range(0.0f, static_cast<float>(spacing));
    const float radius = kPackRingRadius * static_cast<float>(ring);
    for (int32_t j = 0; j < inRing; ++j)
      offsets.push_back(
          CalculateCenter::ToPositionFromAngle(radius, start + static_cast<float>(j * spacing)));
    remaining -= inRing;
  }
  return offsets;
}

}  // namespace dispeller
