#include "weapons/held_item_rows.h"

#include <algorithm>
#include <string>

#include "frame/easy_logger.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/layout_group.h"

namespace dispeller {
namespace {

constexpr float kWrapGap = 12;

void ClearRow(const ItemRow& row) {
  if (!row.showing) return;
  for (auto& item : *row.showing)
    if (engine::GameObject* object = item.get()) engine::GameObject::Destroy(object);
  row.showing->clear();
}

// A copy of the row's template: the item picture from `templatePath` with the rectangle and
// name of the layout's template object, shown as the last item of the row.
engine::GameObject* MakeItem(const ItemRow& row, const char* templatePath) {
  if (!row.layout || !row.itemTemplate || !row.showing) {
    EasyLogger::LogError(std::string("物品栏缺少布局或模板：") + templatePath);
    return nullptr;
  }
  engine::GameObject* item = engine::Instantiate(templatePath, row.layout);
  if (!item) return nullptr;  // the engine has logged the missing template
  item->rect = row.itemTemplate->rect;
  item->name = row.itemTemplate->name;
  item->SetActive(true);
  row.showing->push_back(item->ref());
  return item;
}

void SetChildActive(engine::GameObject* item, const char* name, bool active) {
  if (engine::GameObject* child = item->FindChild(name)) child->SetActive(active);
}

// An item without a picture shows no icon rather than a flat square.
void SetIcon(engine::GameObject* item, const std::shared_ptr<engine::Sprite>& icon) {
  engine::GameObject* child = item->FindChild("Img_Icon");
  if (!child) return;
  if (auto* image = child->GetComponent<engine::Image>()) image->sprite = icon;
  child->SetActive(icon != nullptr);
}

void SetLevel(engine::GameObject* item, int32_t level, bool shown) {
  engine::GameObject* child = item->FindChild("Txt_Level");
  if (!child) return;
  child->SetActive(shown);
  if (auto* text = child->GetComponent<engine::Text>()) text->text = std::to_string(level);
}

// A row without a layout container of its own wraps: items from the top left, as many per line
// as the row's width holds.
void ArrangeWhenWrapping(const ItemRow& row) {
  if (!row.layout || !row.showing || row.layout->GetComponent<engine::LayoutGroup>()) return;
  const float width = row.layout->Size().x;
  int index = 0;
  for (auto& ref : *row.showing) {
    engine::GameObject* item = ref.get();
    if (!item) continue;
    const engine::Vector2 size = item->Size();
    const int perLine = std::max(1, static_cast<int>((width + kWrapGap) / (size.x + kWrapGap)));
    item->rect.anchorMin = item->rect.anchorMax = {0, 1};
    item->rect.pivot = {0, 1};
    item->rect.anchoredPosition = {static_cast<float>(index % perLine) * (size.x + kWrapGap),
                                   -static_cast<float>(index / perLine) * (size.y + kWrapGap)};
    ++index;
  }
}

// Lays out the items and shows the row's hint "Txt_Empty", when it has one, only while it
// holds no item.
void FinishRow(const ItemRow& row) {
  ArrangeWhenWrapping(row);
  if (row.layout && row.showing) SetChildActive(row.layout, "Txt_Empty", row.showing->empty());
}

}  // namespace

std::vector<HeldWeapon> HeldItems::CurrentWeapons() {
  return Weapons ? Weapons() : std::vector<HeldWeapon>{};
}

std::vector<HeldBonus> HeldItems::CurrentBonuses() {
  return Bonuses ? Bonuses() : std::vector<HeldBonus>{};
}

void FillWeaponRow(const ItemRow& row, const std::vector<HeldWeapon>& weapons,
                   WeaponRowStyle style) {
  EasyLogger::Log("EquipmentItems : " + std::to_string(weapons.size()));
  ClearRow(row);
  for (const HeldWeapon& weapon : weapons) {
    engine::GameObject* item = MakeItem(row, kSkillItemTemplate);
    if (!item) return;
    SetIcon(item, weapon.icon);
    const bool hud = style == WeaponRowStyle::Hud;
    SetLevel(item, weapon.level, !hud || !weapon.isEvolution);
    SetChildActive(item, "Img_Evolution", weapon.isEvolution);
    SetChildActive(item, "EvolutionStar", hud && weapon.isEvolution);
  }
  FinishRow(row);
}

void FillBonusRow(const ItemRow& row, const std::vector<HeldBonus>& bonuses) {
  ClearRow(row);
  for (const HeldBonus& bonus : bonuses) {
    if (bonus.level <= 0) continue;
    engine::GameObject* item = MakeItem(row, kBonusItemTemplate);
    if (!item) return;
    SetIcon(item, bonus.icon);
    SetLevel(item, bonus.level, true);
  }
  FinishRow(row);
}

}  // namespace dispeller
