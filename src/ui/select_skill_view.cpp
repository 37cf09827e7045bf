/*
 * Draws weighted weapon and passive-item offers, shows each as a card copied from a hidden
 * template, and applies the one the player confirms. Open starts a draw: the candidates come from
 * the levels held by EquipmentManager and Bonus, and each drawn index becomes a card whose
 * reference goes into one of two lists. Tapping a card only records the selection; the confirm
 * click applies it, starts the closing animation and hands control to GamingDataManager. The flag
 * isUpgraded ties these steps together, because once it is set, taps, confirms and late advert
 * rewards are ignored until the next Open. Cards outlive the confirm and are destroyed when the
 * animation ends, on a reroll, or by an Open that comes first.
 */
#include "ui/select_skill_view.h"

#include <map>

#include "audio/audio_manager.h"
#include "battlefield/gaming_data_manager.h"
#include "data/random_weight_list.h"
#include "data/table_text.h"
#include "frame/easy_logger.h"
#include "frame/engine_time_delay.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/layout_group.h"
#include "platform/engine/part_lookup.h"
#include "platform/engine/strings.h"
#include "progression/bonus.h"
#include "ui/display_texts.h"
#include "ui/view_refs.h"
#include "weapons/equipment.h"
#include "weapons/equipment_manager.h"
#include "weapons/skill_prop.h"
#include "weapons/template_part_copy.h"

namespace dispeller {
namespace {

// Opacity of a card's "Bg" while it is not selected; SelectCard raises the tapped card to 1.
constexpr float kUnselectedAlpha = 0.5f;

// Parts of a card by their path under it ("Txt_Name/UpgradeLevel").
constexpr const char* kUpgradeLevel = "Txt_Name/UpgradeLevel";
// Used both to find the row template inside SkillItem and to hide the row that each cloned card
// inherits from it.
constexpr const char* kUpgradeRow = "UpgradeList/UpgradeItem";

// Like the helpers below, it does nothing when the part is not found, so a layout may omit a part
// without stopping the rest of the card from being filled.
void SetActive(engine::GameObject* parent, std::string_view path, bool active) {
  if (engine::GameObject* object = engine::PartAt(parent, path)) object->SetActive(active);
}

void SetText(engine::GameObject* parent, std::string_view path, const std::string& text) {
  if (auto* label = engine::ComponentAt<engine::Text>(parent, path)) label->text = text;
}

void SetIcon(engine::GameObject* parent, std::string_view path,
             std::shared_ptr<engine::Sprite> sprite) {
  if (auto* image = engine::ComponentAt<engine::Image>(parent, path)) image->sprite = std::move(sprite);
}

// Changes only the alpha, so the background keeps its own tint.
void SetBgAlpha(engine::GameObject* card, float alpha) {
  if (auto* image = engine::ComponentAt<engine::Image>(card, "Bg")) image->color.a = alpha;
}

// Seconds of a millisecond value in the general decimal form (1500 gives "1.5").
std::string SecondsText(int32_t milliseconds) {
  return engine::Strings::Format(
      "unit.seconds",
      {Bonus::ToStringFromData(static_cast<float>(milliseconds) / 1000.0f, BonusType::none)});
}

// Builds the string key from the type's name, so an upgrade type needs a string under "upgrade."
// plus that name.
std::string RowName(SkillUpgradeType type) {
  return engine::Strings::Get("upgrade." + std::string(SkillUpgradeTypeName(type)));
}

// Label, before and after texts of one row of changes of a weapon's next level.
struct ChangeRow {
  std::string name, before, after;
};

// The shield's "damage" is what it absorbs, and its card says so.
ChangeRow DescribeChange(EquipmentType weapon, SkillUpgradeType type, int32_t b, int32_t g,
                         int32_t c) {
  const auto plain = [](int32_t v) { return std::to_string(v); };
  const auto percent = [](int32_t v) { return "+" + std::to_string(v) + "%"; };
  switch (type) {
    case SkillUpgradeType::Damage:
      return {weapon == EquipmentType::Shield ? engine::Strings::Get("upgrade.ShieldAbsorb")
                                              : RowName(type),
              plain(b + g), plain(b + g + c)};
    // Growth shortens a cooldown, so it is subtracted. With b=2000, g=500 and c=500 the row goes
    // from 1.5 to 1 second.
    case SkillUpgradeType::CD:
      return {RowName(type), SecondsText(b - g), SecondsText(b - g - c)};
    case SkillUpgradeType::Range:
    case SkillUpgradeType::Duration:
    // These rows show only the growth as a percentage and leave the base out: g=10 and c=10 give
    // "+10%" then "+20%".
    case SkillUpgradeType::ShootSpeed:
      return {RowName(type), percent(g), percent(g + c)};
    default:
      return {RowName(type), plain(b + g), plain(b + g + c)};
  }
}

}  // namespace

// Names the layout that CopyTemplatePart is given for cards and rows; an empty viewName falls back
// to the default name.
std::string SelectSkillView::LayoutPath() const {
  return "UI/" + (viewName.empty() ? std::string("SelectSkillView") : viewName);
}

void SelectSkillView::Awake() {
  BaseView::Awake();
  if (auto* b = Btn_Select.get()) b->AddListener([this] { OnSelectClicked(); });
  if (auto* b = Btn_Rerandom.get()) b->AddListener([this] { OnRerandomClicked(); });
  // The template and the marker start hidden; only copies of the template are ever shown, and the
  // marker appears once a card is tapped.
  if (auto* card = SkillItem.get()) card->SetActive(false);
  if (auto* marker = Choose.get()) marker->SetActive(false);
}

void SelectSkillView::SetTakesInput(bool takesInput) {
  if (auto* group = inputGroup.get()) group->interactable = group->blocksRaycasts = takesInput;
}

void SelectSkillView::Open(const ParamArgs&) {
  SetTakesInput(true);
  gameObject()->SetActive(true);
  // Both buttons are enabled before the draw, because RefreshEmptyState may turn the reroll off
  // again when nothing can be offered.
  SetInteractable(Btn_Rerandom, true);
  SetInteractable(Btn_Select, true);
  // Opened again before an answered choice finished sliding out: its cards go first.
  if (isUpgraded) ClearSkillUpgrades();
  // Reset only after the check above has read the old value. Left true, it would make card taps,
  // the confirm and the reroll return at once.
  isUpgraded = false;
  if (auto* card = SkillItem.get()) card->SetActive(false);
  if (auto* marker = Choose.get()) marker->SetActive(false);
  RandomSkillUpgrades(3);
}

// Only input stops here. The cards stay visible while the view slides out and are removed in
// OnCloseAniComplete.
void SelectSkillView::Close() { SetTakesInput(false); }

void SelectSkillView::OnCloseAniComplete() {
  gameObject()->SetActive(false);
  ClearSkillUpgrades();
}

std::vector<SkillChoiceCandidate> SelectSkillView::CollectCandidates() {
  std::vector<SkillChoiceCandidate> candidates;
  const EquipmentManager& roster = EquipmentManager::Instance();
  const auto ownedWeapons = static_cast<int32_t>(roster.GetActivingEquipmentItems().size());
  for (const auto& [type, level] : roster.GetEquipmentLevels()) {
    const int32_t max = roster.GetEquipmentMaxLevel(type);
    // At the weapon limit, level-0 weapons drop out while owned ones below their maximum can still
    // be offered.
    if (level >= max || (level == 0 && ownedWeapons >= SkillCountLimit)) continue;
    // The further an owned weapon is from its maximum, the likelier it is drawn. With a maximum of
    // 8, level 2 weighs 6/8 = 0.75 and level 7 weighs 0.125, which is less than the fixed 0.2 of a
    // new weapon.
    const float weight = level > 0 ? static_cast<float>(max - level) / static_cast<float>(max)
                                   : 0.2f;
    candidates.push_back({type, BonusType::none, weight, level > 0});
  }
  const Bonus& bonus = Bonus::Instance();
  const int32_t ownedBonuses = bonus.GetActivingBonusCount();
  for (const auto& [type, level] : bonus.GetBonusLevels()) {
    const int32_t max = bonus.GetBonusMaxLevel(type);
    if (level >= max || (level == 0 && ownedBonuses >= BonusCountLimit)) continue;
    // Unlike for weapons, the divisor is a fixed 6 and not the item's own maximum. With a maximum
    // of 5, level 2 weighs 3 * 0.7 / 6 = 0.35, against 0.15 for a new item.
    const float weight = level > 0 ? static_cast<float>(max - level) * 0.7f / 6.0f : 0.15f;
    candidates.push_back({EquipmentType::none, type, weight, level > 0});
  }
  return candidates;
}

// Adds cards without removing any, so a caller that wants a fresh set must run ClearSkillUpgrades
// first, as the reroll does.
void SelectSkillView::RandomSkillUpgrades(int32_t randomCount) {
  EasyLogger::Log(" * 随机 " + std::to_string(randomCount) +
                  " 个技能（技能、技能升级、道具或道具升级）");
  const std::vector<SkillChoiceCandidate> candidates = CollectCandidates();
  std::vector<int32_t> picks;
  if (!candidates.empty()) {
    // Weights are pushed in candidate order, so a drawn index can be used directly on the
    // candidates.
    std::vector<float> weights;
    for (const auto& candidate : candidates) weights.push_back(candidate.weight);
    picks = RandomWeightList(weights).GetRandomIndexsNonredundant(randomCount);
  } else {
    // Nothing left to offer: every draw comes back empty.
    picks.assign(static_cast<size_t>(std::max(randomCount, 0)), -1);
  }
  for (int32_t index : picks) {
    // An index outside the list counts as an empty draw: it is logged and skipped, and the
    // remaining draws still get their cards.
    if (index < 0 || index >= static_cast<int32_t>(candidates.size())) {
      EasyLogger::LogError("未获得技能或技能升级！");
      continue;
    }
    const SkillChoiceCandidate& chosen = candidates[static_cast<size_t>(index)];
    if (chosen.equipment != EquipmentType::none)
      CreateASkillItem(chosen.equipment, chosen.isUpgrade);
    else
      CreateABonusItem(chosen.bonus, chosen.isUpgrade);
  }
  // Runs after the cards exist, so the new ones are dimmed too and the draw starts with nothing
  // selected.
  ReSelect();
  RefreshEmptyState();
}

void SelectSkillView::RefreshEmptyState() {
  // Judged by the cards actually created, so a draw whose cards could not be cloned also counts as
  // empty. The select button stays enabled, since it is the way out of an empty choice.
  const bool empty = selectingEquipments.empty() && selectingBonuses.empty();
  if (auto* text = Txt_NoChoice.get()) text->SetActive(empty);
  if (empty) SetInteractable(Btn_Rerandom, false);
}

// Returns null when the template, the layout or the copy is missing; the callers then add nothing
// to the card lists.
engine::GameObject* SelectSkillView::CloneCard() {
  engine::GameObject* templateCard = SkillItem.get();
  engine::GameObject* layout = SkillItemsLayout.get();
  if (!templateCard || !layout) {
    EasyLogger::LogError("SelectSkillView 缺少卡片模板或布局");
    return nullptr;
  }
  engine::GameObject* card = CopyTemplatePart(LayoutPath(), *gameObject(), *templateCard, layout);
  if (!card) return nullptr;
  card->rect = templateCard->rect;
  // The copy brings the template's own upgrade row along. It is hidden because the rows shown are
  // separate copies, added later beside it.
  SetActive(card, kUpgradeRow, false);
  // The template is kept inactive, so the finished copy is switched on explicitly.
  card->SetActive(true);
  return card;
}

engine::GameObject* SelectSkillView::CreateASkillItem(EquipmentType type, bool isUpgrade) {
  EquipmentManager& roster = EquipmentManager::Instance();
  EasyLogger::Log("随机到技能：" + roster.GetName(type) + ", " +
                  (isUpgrade ? "【升级】" : "【新技能！】"));
  engine::GameObject* card = CloneCard();
  if (!card) return nullptr;
  const int32_t level = roster.GetEquipmentLevel(type);
  const int32_t max = roster.GetEquipmentMaxLevel(type);
  engine::GameObject* upgradeLevel = engine::PartAt(card, kUpgradeLevel);
  SetActive(upgradeLevel, "Img_EvolutionIcon", false);
  if (isUpgrade) {
    // The up mark and "Txt_MAX" exclude each other. With a maximum of 8, level 6 shows the mark
    // for 7, while level 7 shows "Txt_MAX" for 8.
    SetActive(card, "Img_Up", level + 1 < max);
    SetActive(card, "UpgradeList", true);
    if (upgradeLevel) upgradeLevel->SetActive(true);
    SetActive(card, "Txt_Description", false);
    SetActive(card, "Txt_New", false);
    SetText(upgradeLevel, "Txt_Before", std::to_string(level));
    SetText(upgradeLevel, "Txt_After", std::to_string(level + 1));
    SetActive(upgradeLevel, "Txt_MAX", level + 1 == max);
    CreateUpgradeInfoUI(type, engine::PartAt(card, "UpgradeList"), card);
  } else {
    SetActive(card, "Img_Up", false);
    SetActive(card, "UpgradeList", false);
    if (upgradeLevel) upgradeLevel->SetActive(false);
    SetActive(card, "Txt_Description", true);
    SetActive(card, "Txt_New", true);
  }
  SetIcon(card, "Img_Icon", roster.GetSprite(type));
  SetText(card, "Txt_Name", DisplayTexts::WeaponName(type));
  SetText(card, "Txt_Description", DisplayTexts::WeaponDescription(type));
  if (auto* button = card->GetComponent<engine::Button>())
    button->AddListener([this, ref = card->ref(), type] {
      SelectCard(ref.get(), type, BonusType::none);
    });
  // ReSelect, ClearSkillUpgrades and the empty check work from this list, so a card left out of it
  // would be neither dimmed nor destroyed.
  selectingEquipments.push_back(card->ref());
  return card;
}

void SelectSkillView::CreateUpgradeInfoUI(EquipmentType type, engine::GameObject* layout,
                                          engine::GameObject* UIObject) {
  EquipmentManager& roster = EquipmentManager::Instance();
  Equipment* slot = roster.GetEquipment(type);
  engine::GameObject* rowTemplate = SkillItem.get() ? engine::PartAt(SkillItem.get(), kUpgradeRow)
                                                    : nullptr;
  if (!slot || !layout || !UIObject || !rowTemplate) return;
  const int32_t level = roster.GetEquipmentLevel(type);
  // Changes are stored under the level they lead to, so a weapon at level 3 reads entry 4. Without
  // such an entry the card gets no rows.
  auto changes = slot->SkillLevelConfig.find(level + 1);
  if (changes == slot->SkillLevelConfig.end()) return;
  // Taken at the current level, so it supplies the "before" side of each row, and the parsed
  // change is added to it for "after".
  const auto growth = slot->GetSkillGrowthInfo(level);
  for (const auto& [kind, item] : changes->second) {
    const auto value = TableText::ParseInt32(TableText::Trim(item.sourceData));
    // A change that is not a whole number loses only its own row; the others are still built.
    if (!value) {
      EasyLogger::LogError("升级信息数据错误：" + roster.GetName(type) + " " + item.sourceData);
      continue;
    }
    auto info = growth.find(kind);
    // A kind with no growth data counts from zero, so a plain change of 5 reads "0" then "5".
    const int32_t b = info == growth.end() ? 0 : info->second.baseData;
    const int32_t g = info == growth.end() ? 0 : info->second.growthData;
    engine::GameObject* row = CopyTemplatePart(LayoutPath(), *gameObject(), *rowTemplate, layout);
    if (!row) return;
    row->rect = rowTemplate->rect;
    row->SetActive(true);
    const ChangeRow texts = DescribeChange(type, kind, b, g, *value);
    SetText(row, "Txt_Name", texts.name);
    SetText(row, "Txt_Before", texts.before);
    SetText(row, "Txt_After", texts.after);
  }
}

engine::GameObject* SelectSkillView::CreateABonusItem(BonusType type, bool isUpgrade) {
  Bonus& bonus = Bonus::Instance();
  EasyLogger::Log("随机到道具：" + bonus.GetBonusName(type) + ", " +
                  (isUpgrade ? "【升级】" : "【新道具！】"));
  engine::GameObject* card = CloneCard();
  if (!card) return nullptr;
  const int32_t level = bonus.GetBonusLevel(type);
  const int32_t max = bonus.GetBonusMaxLevel(type);
  engine::GameObject* upgradeLevel = engine::PartAt(card, kUpgradeLevel);
  SetActive(upgradeLevel, "Img_EvolutionIcon", false);
  if (isUpgrade) {
    SetActive(card, "Img_Up", true);
    SetActive(card, "Txt_New", false);
    if (upgradeLevel) upgradeLevel->SetActive(true);
    SetText(upgradeLevel, "Txt_Before", std::to_string(level));
    SetText(upgradeLevel, "Txt_After", std::to_string(level + 1));
    SetActive(upgradeLevel, "Txt_MAX", level + 1 == max);
  } else {
    SetActive(card, "Img_Up", false);
    if (upgradeLevel) upgradeLevel->SetActive(false);
    SetActive(card, "Txt_New", true);
    const EquipmentType weapon = bonus.GetEvolutionSkill(type);
    EquipmentManager& roster = EquipmentManager::Instance();
    // The hint appears only on a new item whose evolution weapon the hero already has active.
    if (weapon != EquipmentType::none && roster.IsEquipmentActive(weapon) && upgradeLevel) {
      // The evolution mark sits inside the level line, which a new item hides; show the line
      // with only the mark, at its start, so the hint stays visible without a bare "Lv.".
      upgradeLevel->SetActive(true);
      for (const char* part : {"Txt_Lv", "Txt_Before", "Txt_After", "Txt_MAX", "Img_Arrow"})
        SetActive(upgradeLevel, part, false);
      SetActive(upgradeLevel, "Img_EvolutionIcon", true);
      if (engine::GameObject* mark = engine::PartAt(upgradeLevel, "Img_EvolutionIcon"))
        mark->rect.anchoredPosition.x = 0;
      SetIcon(upgradeLevel, "Img_EvolutionIcon", roster.GetSprite(weapon));
    }
  }
  const std::string stat = BonusTypeName(type);
  SetIcon(card, "Img_Icon", bonus.GetBonusSprite(type));
  SetText(card, "Txt_Name", DisplayTexts::BonusName(type));
  SetText(card, "Txt_Description",
          DisplayTexts::StatEffect(stat, bonus.GetBonusUpgradedData(type) - bonus.GetBonusData(type)));
  // The effect text is shown as the name of the row built below, so the description line stays
  // hidden.
  SetActive(card, "Txt_Description", false);
  if (engine::GameObject* list = engine::PartAt(card, "UpgradeList")) {
    list->SetActive(true);
    engine::GameObject* rowTemplate = SkillItem.get() ? engine::PartAt(SkillItem.get(), kUpgradeRow)
                                                      : nullptr;
    if (engine::GameObject* row = rowTemplate ? CopyTemplatePart(LayoutPath(), *gameObject(),
                                                                 *rowTemplate, list)
                                              : nullptr) {
      row->rect = rowTemplate->rect;
      row->SetActive(true);
      // The label gets the gain and the two columns get the totals: with data 10 now and 15 after
      // the upgrade, the label is built from 5 and the columns from 10 and 15.
      SetText(row, "Txt_Name",
              DisplayTexts::StatEffect(stat, bonus.GetBonusUpgradedData(type) - bonus.GetBonusData(type)));
      SetText(row, "Txt_Before", Bonus::ToStringFromData(bonus.GetBonusData(type), type));
      SetText(row, "Txt_After", Bonus::ToStringFromData(bonus.GetBonusUpgradedData(type), type));
    }
  }
  if (auto* button = card->GetComponent<engine::Button>())
    button->AddListener([this, ref = card->ref(), type] {
      SelectCard(ref.get(), EquipmentType::none, type);
    });
  selectingBonuses.push_back(card->ref());
  return card;
}

// Leaves the marker alone: SelectCard moves it straight afterwards, and ClearSkillUpgrades hides
// it.
void SelectSkillView::ReSelect() {
  for (auto* cards : {&selectingEquipments, &selectingBonuses})
    for (auto& card : *cards) SetBgAlpha(card.get(), kUnselectedAlpha);
  SelectedEquipment = EquipmentType::none;
  SelectedBonus = BonusType::none;
}

void SelectSkillView::SelectCard(engine::GameObject* card, EquipmentType equipment,
                                 BonusType bonus) {
  if (isUpgraded || !card) return;
  // Undoes the disabling done by a confirm click that found no selection.
  SetInteractable(Btn_Select, true);
  AudioManager::Instance().PlaySound("ButtonClip");
  // Must come before the highlight and the assignment below, since it dims every card and clears
  // both selections.
  ReSelect();
  engine::GameObject* bg = engine::PartAt(card, "Bg");
  if (engine::GameObject* marker = Choose.get(); marker && bg && marker->parent()) {
    // The cards may not have been laid out yet this frame.
    if (auto* layout = SkillItemsLayout.get() ? SkillItemsLayout->GetComponent<engine::LayoutGroup>()
                                              : nullptr)
      layout->Arrange();
    const engine::Vector2 bgSize = bg->Size();
    // Centre of "Bg" measured from its pivot. With pivot.x 0 and width 200 this is 100; with
    // pivot.x 0.5 it is 0.
    const engine::Vector2 centreInBg{(0.5f - bg->rect.pivot.x) * bgSize.x,
                                     (0.5f - bg->rect.pivot.y) * bgSize.y};
    // "Bg" and the marker have different parents, so the point goes through canvas space into the
    // space of the marker's parent.
    const engine::Vector2 centre = marker->parent()->LocalToCanvas().Inverse().Apply(
        bg->LocalToCanvas().Apply(centreInBg));
    const engine::Vector2 parentSize = marker->parent()->Size();
    const engine::Vector2 parentPivot = marker->parent()->rect.pivot;
    engine::RectTransform& r = marker->rect;
    // With both anchors on one point, sizeDelta is the marker's real size and anchoredPosition
    // counts from the parent's centre.
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    const engine::Vector2 anchorPoint{(0.5f - parentPivot.x) * parentSize.x,
                                      (0.5f - parentPivot.y) * parentSize.y};
    // anchoredPosition places the pivot, not the centre, so the offset between them is taken off.
    // With centre.x 120, anchorPoint.x 0, pivot.x 0 and width 100, x becomes 70 and the marker
    // spans 70 to 170.
    r.anchoredPosition = {centre.x - anchorPoint.x - (0.5f - r.pivot.x) * r.sizeDelta.x,
                          centre.y - anchorPoint.y - (0.5f - r.pivot.y) * r.sizeDelta.y};
    marker->SetActive(true);
  }
  SetBgAlpha(card, 1.0f);
  // Only one of the two is set, because ReSelect cleared both; OnSelectClicked relies on that to
  // know what to upgrade.
  if (equipment != EquipmentType::none) SelectedEquipment = equipment;
  else SelectedBonus = bonus;
}

void SelectSkillView::OnSelectClicked() {
  if (isUpgraded) return;
  SetInteractable(Btn_Select, false);
  AudioManager::Instance().PlaySound("ButtonClip");
  const bool noCards = selectingEquipments.empty() && selectingBonuses.empty();
  if (SelectedEquipment != EquipmentType::none) {
    EquipmentManager::Instance().UpgradeEquipment(SelectedEquipment);
  } else if (SelectedBonus != BonusType::none) {
    Bonus::Instance().UpgradeBonus(SelectedBonus);
  } else if (!noCards) {
    // Cards are shown but none is selected: the view stays open and the select button stays off
    // until a card is tapped or a reroll is asked for.
    return;
  }
  // Set before OnChoiceTaken, which may open this view again at once; Open reads the flag to know
  // that the old cards must go.
  isUpgraded = true;
  CloseSelfAni(ViewAniType::ChainUp);
  // Opens the next waiting choice, if any, else lets the battle go on.
  GamingDataManager::Instance().OnChoiceTaken();
}

void SelectSkillView::OnRerandomClicked() {
  if (isUpgraded) return;
  SetInteractable(Btn_Select, true);
  SetInteractable(Btn_Rerandom, false);
  // The reroll button stays off for 0.1 seconds of engine time. The callback holds only the
  // button's reference, so it does not depend on the view still existing.
  LateDoOnEngineTime([ref = Btn_Rerandom] {
    if (auto* b = ref.get()) b->interactable = true;
  }, 0.1f);
  AudioManager::Instance().PlaySound("ButtonClip");
  // Calling an empty std::function throws, so without an installed service the click ends here and
  // the current cards stay.
  if (!ShowRewardedAdvert) {
    EasyLogger::LogError("重新随机失败：没有激励广告服务");
    return;
  }
  ShowRewardedAdvert("RandomSkill", [self = RefAs<SelectSkillView>()] {
    SelectSkillView* view = self.get();
    // The advert may pay after the choice was made or the run ended; then there is nothing to
    // redraw.
    if (!view || view->isUpgraded) return;
    EasyLogger::Log("111");  // kept on purpose: the log marks a paid reroll
    // Old cards go first, as the draw only adds; otherwise three more would join those already
    // shown.
    view->ClearSkillUpgrades();
    view->RandomSkillUpgrades(3);
  });
}

// Leaves isUpgraded and "Txt_NoChoice" as they are; Open resets the first and the next draw
// updates the second.
void SelectSkillView::ClearSkillUpgrades() {
  for (auto* cards : {&selectingEquipments, &selectingBonuses}) {
    for (auto& card : *cards)
      if (engine::GameObject* object = card.get()) engine::GameObject::Destroy(object);
    cards->clear();
  }
  SelectedEquipment = EquipmentType::none;
  SelectedBonus = BonusType::none;
  if (auto* marker = Choose.get()) marker->SetActive(false);
}

}  // namespace dispeller
