#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "battlefield/unit_prop.h"
#include "frame/active_handle.h"
#include "frame/lazy_singleton.h"
#include "platform/engine/math.h"

namespace dispeller {

class CsvTable;
class Monster;

/// One scheduled boss of a run.
struct BossCreateItem {
  /// Fraction of the chapter's duration after which the boss comes.
  float progress = 0;
  bool isCreated = false;
};

/// The wave and boss spawner: which monsters enter the battlefield, when, where and with what
/// figures. A walking monster about every 0.5 s (tier rising every 30 s and with the chapter),
/// three kinds of flying packs every 15, 26 and 37 s, and `chapter` + 1 bosses evenly spread
/// over the chapter. Monsters appear just outside the visible area, ahead of a moving hero.
///
/// Monsters are addressed by generate name (family prefix "normal_", "fly_", "flyBig_",
/// "flyStrong_" or "boss_" followed by the tier); their figures come from table "monster",
/// whose row keys are "1".."N".
///
/// Created on first use (reading the table then) and reused for every run: `InitGenerate` and
/// `GenerateMonster` run at each level load; the spawning routine belongs to the run and goes
/// with the scheduler's end-of-run cleanup. Main thread only.
class MonsterGenerate : public LazySingleton<MonsterGenerate> {
 public:
  /// Game seconds per walking tier.
  static constexpr float generateChangeTime = 30;
  /// Game seconds between two flying packs of each kind.
  static constexpr float flyMonsterGenerateTime = 15;
  static constexpr float flyBigMonsterGenerateTime = 26;
  static constexpr float flyStrongMonsterGenerateTime = 37;
  /// Game seconds between walking spawns once spawning runs (before the jitter).
  static constexpr float kWalkingInterval = 0.5f;
  /// Spread of a walking spawn's direction around the hero's movement, in degrees.
  static constexpr int kAheadSpread = 30;
  /// How much further than the screen edge monsters appear (1.1 = 10 %).
  static constexpr float kEdgePush = 1.1f;
  /// Ring spacing of a flying pack in map units; ring k holds 6 × k monsters.
  static constexpr float kPackRingRadius = 70;
  /// Boss tiers in the table; the eighth boss of a run uses tier 1 again.
  static constexpr int kBossTiers = 7;

  /// Number of rows of table "monster".
  int32_t monsterMaxNumber = 0;
  /// Spawning on (set by `GenerateMonster`).
  bool autoGenerateMonster = false;
  /// Interval of walking spawns; 0.5 once spawning runs.
  float generateLoopTime = 0;
  /// Generate names of the next walking monster and of the three flying packs.
  std::string nowGenerateName = "normal_1";
  std::string nowFlyName = "fly_1";
  std::string nowFlyBigName = "flyBig_1";
  std::string nowFlyStrongName = "flyStrong_1";
  /// Row key of the last walking monster spawned, used when a walking name has no row. Kept
  /// across runs.
  std::string lastMonsterKey = "monster_01";
  /// Size of the next pack of each kind.
  int32_t FlyCount = 4;
  int32_t FlyBigCount = 1;
  int32_t FlyStrongCount = 1;
  /// Bosses spawned in this run.
  int32_t bossCount = 0;
  /// Generate name → row key of table "monster".
  std::map<std::string, std::string> GenerateNameToKey;
  /// Highest walking tier the table holds ("normal_60": 60); 0 without walking rows.
  int32_t lastWalkingTier = 0;
  /// The run's boss schedule.
  std::vector<BossCreateItem> BossCreateItems;

  /// Game-clock timers of the spawning routine and the jitter of the next walking spawn.
  float lastNormalTime = 0;
  float lastFlyTime = 0;
  float lastFlyBigTime = 0;
  float lastFlyStrongTime = 0;
  float timeShifting = 0;

  /// The running chapter and its end time in game seconds, as the game flow knows them.
  struct RunChapter {
    int32_t chapter = 1;
    int32_t endTime = 300;
  };
  /// Installed at boot: the running game's chapter, or nothing without a running game.
  static std::function<std::optional<RunChapter>()> RunningChapter;

  /// The run's chapter and its end time in game seconds (`chapter` × 120 + 180). `InitGenerate`
  /// takes both from `RunningChapter`; without a running game (tools, tests) they keep the values
  /// set here.
  int32_t chapter = 1;
  int32_t EndTime = 300;

  /// `monsterMaxNumber`, `GenerateNameToKey` and `lastWalkingTier` from table "monster". A missing key
  /// or an empty "Generate" logs an error and the row is left out; a repeated name logs an error
  /// and the later row takes it.
  void ReadConfig();
  /// The walking monster's generate name at `tier`. The walking tier climbs with the chapter
  /// without end; past the table's last row it stays there, with one notice line per run.
  std::string WalkingName(int32_t tier);
  /// Resets for a new run and builds the boss schedule (`chapter` + 1 bosses).
  void InitGenerate();
  /// Starts spawning at the current game time: timers, pack names and sizes, then the spawning
  /// routine as a per-frame entry in the scheduler lane `Create`.
  void GenerateMonster();
  /// One pass of the spawning routine (what the `Create` entry runs).
  void GenerateUpdate();

  /// The row key of a generate name, or empty text after the error "找不到 GenerateName：" + name.
  std::string GetMonsterKeyByGenerateName(const std::string& GenerateName);
  /// A monster's figures from row `monsterKey`; bosses are stronger in late chapters, and the
  /// experience is that of `ExpDropLevelDown` tiers lower in the same family (never below tier
  /// 1). An unknown row gives an empty record after an error line.
  MonsterProp ReadMonsterProps(const std::string& monsterKey, int32_t ExpDropLevelDown);
  /// A new monster from row `monsterKey`, not yet counted, listed or placed; its object key is
  /// the battlefield's current `monster_count`. Null when it cannot be made.
  Monster* ProductAMonster(const std::string& monsterKey);
  /// Spawns one monster at the screen edge, ahead of a moving hero (±30°), anywhere around a
  /// standing one. Returns it, or null when it could not be made.
  Monster* CreateAMonsterRandom(const std::string& monsterKey);
  /// The same by generate name; a name without a row reuses `lastMonsterKey`.
  Monster* CreateAMonsterRandomByGenerateName(const std::string& generateName);
  /// A flying pack of `monsterNumber` at a random edge point, flying towards the hero: one in
  /// the centre, the others on rings of radius 70 × k holding 6 × k each.
  void CreateAWaveOfFlyingMonster(const std::string& monsterKey, int32_t monsterNumber);
  void CreateAWaveOfFlyingMonsteByGenerateNamer(const std::string& generateName,
                                                int32_t monsterNumber);
  /// Spawns boss number `bossCount` of the run ("boss_" + ((bossCount − 1) mod 7 + 1)).
  void CreateABoss(int32_t bossCount);
  /// `bossCount` bosses at progress i / (bossCount + 1), each with its mark on the HUD.
  void InitBossCreateItems(int32_t bossCount, int32_t EndTime);

  /// Where the ray from `center` in the direction of `angle` degrees leaves a screen-sized
  /// rectangle (`screenSize`, centred on `center`), pushed 10 % further out.
  static engine::Vector2 EdgePoint(engine::Vector2 center, float angle, engine::Vector2 screenSize);
  /// Offsets from the pack centre of the members after the first, ring by ring; `startAngles`
  /// gives each ring's starting angle (degrees) and is drawn from [0, spacing] when empty.
  static std::vector<engine::Vector2> PackRingOffsets(int32_t monsterNumber,
                                                      const std::vector<float>& startAngles = {});

 private:
  friend class LazySingleton<MonsterGenerate>;
  MonsterGenerate() = default;
  void Init() { ReadConfig(); }
  /// Counts, lists and places a made monster.
  void Enlist(Monster* monster, engine::Vector2 position);
  void LogRowError(const std::string& monsterKey) const;
  /// `ReadMonsterProps` from the cells; `clean` turns false when a line was logged.
  MonsterProp ReadRowProps(const CsvTable& table, const std::string& monsterKey,
                           int32_t ExpDropLevelDown, bool& clean);

  /// Records read without an error, by row key, experience tiers down and chapter, with the
  /// table and the row's "Name" cell they were read from.
  using PropsKey = std::tuple<std::string, int32_t, int32_t>;
  struct CachedProps {
    const CsvTable* table = nullptr;
    const std::string* nameCell = nullptr;
    MonsterProp props;
  };
  std::map<PropsKey, CachedProps> propsCache_;

  /// The generation entry (lane `Create`); it calls into this object, so it goes with it.
  ActiveHandle generateFunc_;
  /// The walking tier has been held at the last row in this run (noticed once).
  bool walkingHeld_ = false;
};

}  // namespace dispeller
