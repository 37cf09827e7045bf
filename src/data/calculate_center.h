#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/math.h"

namespace dispeller {

class GameConfigManager;

/// The hero's run statistics that the weapon formulas read: percentages as floats, `Copy` as
/// extra projectiles.
struct HeroStatistics {
  float ExtraDamage = 0;
  float CDR = 0;
  float ExtraRange = 0;
  float ExtraDuration = 0;
  int32_t Copy = 0;
};

/// The game's shared formulas: the experience curve, weapon values after the hero's statistics,
/// angle conversions and the probability helpers. All weapon arithmetic is single precision.
class CalculateCenter {
 public:
  /// Supplies the current statistics at the moment of each formula call.
  using StatisticsSource = std::function<HeroStatistics()>;

  /// The single instance, created (and its experience curve read) on first use.
  static CalculateCenter& Instance();
  /// Forgets the instance; the next `Instance()` reads the curve again (the process-wide reset).
  static void DropInstance();

  /// Installs the source of the hero's statistics (the run's experience manager does so);
  /// an empty source means no statistics, all zero.
  static void SetStatisticsSource(StatisticsSource source);
  static bool HasStatisticsSource();
  static HeroStatistics CurrentStatistics();

  /// Reads the experience curve from table "configs", row "LevelUpExp", column "ConfigStr".
  void Init();
  void Init(GameConfigManager& configs);

  /// Cumulative experience thresholds; entry 0 is 0.
  std::vector<int32_t> LevelUpConfig{0};

  /// The cumulative experience threshold of `level`; levels past the table keep the last one.
  int32_t GetLevelUpExp(int32_t level) const;

  /// Damage of one hit, in hit points (halves round to the even neighbour).
  int32_t GetSingleDamage(int32_t Damage_skill_base, int32_t Damage_skill_growth) const;
  /// Cooldown in the table's unit (milliseconds); the growth is subtracted, CDR counts up to 50 %.
  float GetCD(int32_t CD_skill_base, int32_t CD_skill_growth) const;
  /// Range in map units.
  float GetRange(int32_t Range_skill_base, int32_t Range_skill_growth) const;
  /// Scale factor of area effects.
  float GetRangeScale(int32_t Range_skill_growth) const;
  /// Duration in the table's unit (milliseconds).
  float GetSkillDuration(int32_t Duration_skill_base, int32_t Duration_skill_growth) const;
  /// Projectiles per shot.
  int32_t GetBulletCount(int32_t BulletCount_skill_base, int32_t BulletCount_skill_growth) const;

  /// The same formulas with the statistics given explicitly.
  static int32_t GetSingleDamage(const HeroStatistics& stats, int32_t base, int32_t growth);
  static float GetCD(const HeroStatistics& stats, int32_t base, int32_t growth);
  static float GetRange(const HeroStatistics& stats, int32_t base, int32_t growth);
  static float GetRangeScale(const HeroStatistics& stats, int32_t growth);
  static float GetSkillDuration(const HeroStatistics& stats, int32_t base, int32_t growth);
  static int32_t GetBulletCount(const HeroStatistics& stats, int32_t base, int32_t growth);

  /// Angle of a direction in degrees, counter-clockwise from +x, in (−90, 270].
  static float ToAnglesFromV2(engine::Vector2 v);
  /// Unit vector of an angle in degrees (single precision, no special cases).
  static engine::Vector2 ToV2FromAngle(float angle);
  /// Point at `radius` around the origin in the direction of `angle` degrees.
  static engine::Vector2 ToPositionFromAngle(float radius, float angle);

  /// A random success with probability `probability`; no draw at 0 or below and at 1 or above.
  static bool ProbabilityRandomResult(float probability);
  /// 0.5 at luck 0, 1 at luck 100.
  static float LuckToProbability(float luck);
};

}  // namespace dispeller
