#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/active_handle.h"
#include "frame/time_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "weapons/skill_prop.h"

namespace engine {
class GameObject;
}

namespace dispeller {

class Charactor;
class Skill;

/// A weapon slot: a component on the hero's object, listed in the hero's `Equipments`. It holds
/// the weapon's values (`Props`) and level and fires on its own cooldown by creating a fired
/// skill from the template "skill/" + `SkillKey`.
///
/// Subclasses set `SkillKey` in their constructor (the plain "1007" or the evolved "1003s") and
/// choose a volley by overriding `VolleySpacing()`. The base does everything else:
///  - `Equip` loads the table row, parses the level config, applies the level's growth and
///    starts the cooldown cycle, so the first shot comes one full cooldown after equipping.
///  - The cooldown cycle is a per-frame entry in scheduler lane `Equipment` (held by `funcstr`);
///    each pass compares `CD()` (re-evaluated every pass) with the time since the last shot.
///  - `ShootSkill` fires nothing while the hero is dead or dying; otherwise it creates one fired
///    skill (kept in `skill`), sends it and, with a volley, schedules n − 1 more shots spaced by
///    `VolleySpacing()` (n = base + growth + the hero's `Copy`).
/// A slot is used once: `Remove` stops it for good; adding the weapon again makes a new slot.
/// Destroying the component removes its scheduler entries. Times are game-clock seconds.
class Equipment : public engine::Component {
 public:
  Equipment();
  ~Equipment() override;

  /// True between a successful `Equip` and `Remove`.
  bool isEquiped = false;
  /// Weapon key of this slot ("1007", or an evolved "1003s"); set by the subclass.
  std::string SkillKey;
  /// The hero carrying the slot; empty before `Equip` and after `Remove`.
  engine::Ref<Charactor> character;
  /// The weapon's values, shared with every fired skill of this slot.
  std::shared_ptr<SkillProp> Props = std::make_shared<SkillProp>();
  /// The fired skill of the first shot of the latest cycle (volley shots are not kept).
  engine::Ref<Skill> skill;
  /// Parsed level config string.
  dispeller::SkillLevelConfig SkillLevelConfig;
  int32_t Level = 0;
  /// Number of increment blocks plus one.
  int32_t MaxLevel = 0;
  /// A pending one-shot shot (the aura slot's); empty otherwise.
  ActiveHandle ShootingSkillKey;
  /// Game time of the last shot of the cycle; the current time at construction and at `Equip`.
  float time = 0;
  /// The cooldown entry; empty when none runs.
  ActiveHandle funcstr;

  /// Loads the row and the level's growth, then starts the cooldown cycle. Returns false, with
  /// an error line naming the key and the column, when the row is missing or a numeric cell is
  /// no integer: the slot then stays unequipped and never fires.
  virtual bool Equip(Charactor* character, int32_t level);
  /// Stops the cooldown cycle and any pending volley; forgets the hero. Fired skills in flight
  /// run to their end.
  virtual void Remove();
  /// Creates and sends a fired skill (plus the volley); false when none was created (hero dead
  /// or dying, no hero, template missing).
  virtual bool ShootSkill();
  /// Joins the cooldown cycle (lane `Equipment`) and returns the handle that owns it.
  virtual ActiveHandle NormalInCD();
  /// `Level` + 1 and the growth of the new level; returns the new level. No upper bound.
  virtual int32_t LevelUp();
  /// `Level` − 1 when above 0, then the growth of the level; returns the level.
  virtual int32_t LevelDown();
  /// Rebuilds size-dependent effects; only the aura slot does anything, so the base is empty on
  /// purpose.
  virtual void UpdateRange() {}
  /// Rebuilds size-dependent effects `delay` game seconds later (after the hero's fall); only
  /// the aura slot does anything (empty here on purpose).
  virtual void LateUpdateRange(float /*delay*/) {}

  /// Cooldown in seconds: (base − growth) ms shortened by the hero's CDR (counted up to 50).
  float CD() const;
  /// Whether `elapsed` seconds since the last shot reach `CD()`, read now.
  bool CooldownOver(float elapsed) const;
  /// The scene object of `skill`, or null when there is no live fired skill.
  engine::GameObject* SkillObject() const;

  /// Cell of column `property` in table "skill", row `SkillKey` (an evolved key reads its first
  /// four characters, the plain row). Empty text, with the table's error line, when missing.
  std::string GetSettingValue(std::string_view property) const;
  /// Parses `Props->LevelConfigStr` into `SkillLevelConfig` and sets `MaxLevel`; data errors are
  /// logged.
  void LoadSkillConfig();
  /// Base and summed growth of every value at `level` (levels above `MaxLevel` give its growth).
  std::map<SkillUpgradeType, SkillGrowthInfo> GetSkillGrowthInfo(int32_t level);
  /// Writes the growth of `level` into `Props` (bases untouched) and returns it.
  SkillProp& UpdateGrowthProps(int32_t level);

  void OnDestroy() override;

  /// The row key that `key` reads: "1003s" → "1003".
  static std::string RowKeyOf(std::string_view key);

 protected:
  /// Seconds between the shots of a volley; 0 (the default) means one fired skill per cycle.
  virtual float VolleySpacing() const { return 0; }
  /// Called on every fired skill between its creation and its `Send` (the evolved thunder
  /// recolours its strike here).
  virtual void BeforeSend(Skill& /*fired*/) {}
  /// One later shot of a volley; by default one more fired skill from the same template, when
  /// the slot still has a live hero.
  virtual void ShootVolleyShot();

  /// Equip without the cooldown: loads the row into `Props` (growth zeroed), sets `character`,
  /// `isEquiped` and `Level`, parses the level config and applies the level's growth. The aura
  /// slot, which has no cooldown cycle, uses this from its own `Equip`.
  bool LoadEquipData(Charactor* character, int32_t level);
  /// `time` = now and `funcstr` = `NormalInCD()` (replacing a running cycle).
  void StartCooldown();
  /// Creates one fired skill from "skill/" + `SkillKey`, calls `BeforeSend` and `Send(hero)`.
  /// Null when the slot has no live hero or the template could not be made.
  Skill* FireSkill();
  /// Schedules `shots` later shots `VolleySpacing()` apart (nothing when `shots` ≤ 0).
  void StartVolley(int32_t shots);

 private:
  /// Reads the row's texts and integer bases into `Props`; false on a malformed row.
  bool LoadRow();
  void RemoveScheduled();

  std::vector<ActiveHandle> volleyKeys_;
};

}  // namespace dispeller
