/*
 * Fills a weapon's row in a list with its picture, texts and maximum level, and with its evolution
 * if it has one. FillSkillInfoItem asks EvolutionOf which passive item leads to the evolution, and
 * shows either the evolution part or the part saying there is none. Nothing is stored here: weapon
 * and item data are read from their managers on each call.
 */
#include "ui/skill_info_item.h"

#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/strings.h"
#include "progression/bonus.h"
#include "ui/display_texts.h"
#include "weapons/equipment_manager.h"

namespace dispeller {
namespace {

// The evolved form's name: the string of the weapon's key with this after it.
constexpr const char* kWeaponTextPrefix = "weapon.";
constexpr const char* kEvolvedKeySuffix = "s";

// Searches by name below the row, so the part's exact place does not matter, and skips it when
// absent.
void SetText(engine::GameObject& item, std::string_view name, const std::string& text) {
  if (engine::GameObject* object = item.FindDeep(name))
    if (auto* label = object->GetComponent<engine::Text>()) label->text = text;
}

void SetIcon(engine::GameObject& item, std::string_view name,
             std::shared_ptr<engine::Sprite> sprite) {
  if (engine::GameObject* object = item.FindDeep(name))
    if (auto* image = object->GetComponent<engine::Image>()) image->sprite = std::move(sprite);
}

void SetActive(engine::GameObject& item, std::string_view name, bool active) {
  if (engine::GameObject* object = item.FindDeep(name)) object->SetActive(active);
}

}  // namespace

// Expects a real weapon: given none, it could match an item that has no evolution weapon.
std::optional<WeaponEvolution> EvolutionOf(EquipmentType type) {
  const Bonus& items = Bonus::Instance();
  for (BonusType bonus : kBonusTypes) {
    // The link is stored on the item's side, so the items are searched for the weapon; the first
    // match in kBonusTypes order wins.
    if (items.GetEvolutionSkill(bonus) != type) continue;
    // A weapon with key "Abc" looks up "weapon.Abcs".
    const std::string evolvedName =
        kWeaponTextPrefix + EquipmentManager::Instance().GetSkillKey(type) + kEvolvedKeySuffix;
    return WeaponEvolution{bonus, engine::Strings::Has(evolvedName)
                                      ? engine::Strings::Get(evolvedName)
                                      : DisplayTexts::WeaponName(type)};
  }
  return std::nullopt;
}

void FillSkillInfoItem(engine::GameObject& item, EquipmentType type) {
  const EquipmentManager& roster = EquipmentManager::Instance();
  SetIcon(item, "Img_Icon", roster.GetSprite(type));
  SetText(item, "Txt_Name", DisplayTexts::WeaponName(type));
  SetText(item, "Txt_Description", DisplayTexts::WeaponDescription(type));
  SetText(item, "Txt_MaxLevel", engine::Strings::Format("main.maxLevel", {std::to_string(roster.GetEquipmentMaxLevel(type))}));
  const std::optional<WeaponEvolution> evolution = EvolutionOf(type);
  // Both parts are set on every call, so a row filled earlier for another weapon switches over
  // correctly.
  SetActive(item, "Evolution", evolution.has_value());
  SetActive(item, "Txt_NoEvolution", !evolution);
  // Texts under the hidden evolution part are left untouched; they are rewritten before that part
  // matters again.
  if (!evolution) return;
  const Bonus& items = Bonus::Instance();
  SetIcon(item, "Img_BonusIcon", items.GetBonusSprite(evolution->bonus));
  SetText(item, "Txt_BonusName", DisplayTexts::BonusName(evolution->bonus));
  // The evolved form keeps the weapon's picture; the glow and star behind it mark it.
  SetIcon(item, "Img_EvolutionIcon", roster.GetSprite(type));
  SetText(item, "Txt_EvolutionName", evolution->evolvedName);
}

}  // namespace dispeller
