#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/sprite.h"

namespace engine {
class GameObject;
}

namespace dispeller {

/// One held weapon as the item rows show it.
struct HeldWeapon {
  /// The weapon's icon ("SkillIcon/" + weapon key; the same before and after evolution).
  std::shared_ptr<engine::Sprite> icon;
  int32_t level = 0;
  bool isEvolution = false;
};

/// One passive item as the item rows show it.
struct HeldBonus {
  std::shared_ptr<engine::Sprite> icon;
  int32_t level = 0;
};

/// Where the HUD and the pause menu read what the hero holds, installed at boot: `Weapons` reads
/// the weapon roster (its active entries in the order they were added, with `GetSprite` as the
/// icon) and `Bonuses` the passive items (every kind in enumeration order with its level, 0 for
/// kinds not taken). While a source is not installed its row stays empty.
struct HeldItems {
  static inline std::function<std::vector<HeldWeapon>()> Weapons;
  static inline std::function<std::vector<HeldBonus>()> Bonuses;

  /// The installed source's answer, or nothing.
  static std::vector<HeldWeapon> CurrentWeapons();
  static std::vector<HeldBonus> CurrentBonuses();
};

/// The layout's part of a row: the container, the hidden template object that gives every item
/// its rectangle, and the items shown now. A container with a `LayoutGroup` lays the items out
/// in one line; one without wraps them into lines from its top left, 12 px apart. A child
/// "Txt_Empty" of the container, when there is one, is shown only while the row is empty.
struct ItemRow {
  engine::GameObject* layout = nullptr;
  engine::GameObject* itemTemplate = nullptr;
  std::vector<engine::Ref<engine::GameObject>>* showing = nullptr;
};

/// Item templates; each has "Img_Icon" and "Txt_Level", the weapon item also "Img_Evolution"
/// and "EvolutionStar".
inline constexpr const char* kSkillItemTemplate = "UI/Templates/SkillItem";
inline constexpr const char* kBonusItemTemplate = "UI/Templates/BonusItem";

/// How a weapon row marks an evolved weapon: the HUD hides its level and shows the evolution
/// mark and star; the pause menu shows the level always and the mark without the star.
enum class WeaponRowStyle { Hud, PauseMenu };

/// Rebuilds a weapon row from `weapons`: logs "EquipmentItems : " + count, destroys the items
/// shown and makes one item per weapon, in order.
void FillWeaponRow(const ItemRow& row, const std::vector<HeldWeapon>& weapons,
                   WeaponRowStyle style);
/// Rebuilds a passive-item row from `bonuses`, skipping those at level 0.
void FillBonusRow(const ItemRow& row, const std::vector<HeldBonus>& bonuses);

}  // namespace dispeller
